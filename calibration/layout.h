#pragma once

// Rows and frames that many calibration windows draw the same way, placed by
// each profile at its own columns. Geometry in twips.

#include "profile.h"

#include <initializer_list>
#include <vector>

namespace velor::cal::def {

// Columns and sizes of an input's zero or span row: button, value label,
// text box side by side.
struct RowColumns {
    int button = 1080;
    int label = 2280;
    int text = 3000;
    int buttonWidth = 1095;
    int labelWidth = 615;
    int textWidth = 735;
    int height = 375;
};

// The columns of the canonical window's input rows.
inline constexpr RowColumns kInputColumns{};

// One zero or span row: button, value label (caption "0"), text box ("0").
void inputRow(std::vector<ControlDef>& c, const RowColumns& columns, const char* button,
              const char* caption, const char* label, const char* text, int top);

// The names of one zero or span row and its button's caption.
struct InputRowNames {
    const char* button;
    const char* caption;
    const char* label;
    const char* text;
};

// An input's zero row and, 480 below it, its span row, bracketed by a "{"
// that starts 120 above the zero row and 240 left of the buttons.
void bracedInput(std::vector<ControlDef>& c, const RowColumns& columns, const char* brace,
                 int zeroTop, const InputRowNames& zero, const InputRowNames& span);

// One row of an output frame: its button, text box and value label.
struct FrameRow {
    const char* button;
    const char* caption;
    const char* text;
    const char* label;
    const char* labelCaption = nullptr; // nullptr: the label's own name
};

// Where the rows of an output frame (4 mA, 20 mA, value) stand inside it.
struct FrameLayout {
    int width = 3975;
    int height = 1815;
    int buttonLeft = 1440;
    int buttonWidth = 1455;
    int buttonHeight = 375;
    int textLeft = 3000;
    int textWidth = 735;
    int textHeight = 285;
    int labelLeft = 600;
    int labelWidth = 735;
    int labelHeight = 255;
    int rowTop[3] = {360, 840, 1320};   // buttons and text boxes
    int labelTop[3] = {360, 960, 1440}; // value labels
};

// The canonical window's output frames (buttons 1455 wide at x 1440).
inline constexpr FrameLayout kOutputFrame{};
// The same frame with the wider buttons (1575 wide at x 1320).
inline constexpr FrameLayout kWideOutputFrame{3975, 1815, 1320, 1575};

// An output frame and its three rows.
void outputFrame(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                 const char* caption, int left, int top, const FrameRow (&rows)[3]);

// Hides the named controls, which keep their places (a hidden frame hides
// its members with it).
void hide(std::vector<ControlDef>& c, std::initializer_list<const char*> names);

// Template controls a build keeps but never shows, all of one kind and each
// captioned with its own name unless a caption is given.
void hiddenNamed(std::vector<ControlDef>& c, ControlType type,
                 std::initializer_list<const char*> names, const char* caption = nullptr,
                 const char* frame = "");

// A label with a single border (the address label of several windows).
inline ControlDef bordered(ControlDef d) {
    d.border = true;
    return d;
}

// An output frame with as many rows as given (at most three), each at the
// layout's place for its row: a frame of one output's 4 mA and 20 mA points
// has two.
void outputFrameRows(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                     const char* caption, int left, int top, std::initializer_list<FrameRow> rows);

// The three output frames AO1 to AO3 of the VELOR-R windows, one above the
// other at x 4560, each with its 4 mA, 20 mA and value rows.
void threeOutputFrames(std::vector<ControlDef>& c);

} // namespace velor::cal::def
