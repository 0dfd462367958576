#pragma once

// Rows and frames that many calibration windows draw the same way, placed by
// each profile at its own columns. Geometry in twips.

#include "profile.h"

#include <cstddef>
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
// The columns of the windows whose input buttons stand at x 1320 (reading
// labels at x 480, braces at x 1080).
inline constexpr RowColumns kInputColumnsAt1320{1320, 2520, 3240};

// One zero or span row: button, value label (caption "0"), text box ("0").
void inputRow(std::vector<ControlDef>& c, const RowColumns& columns, const char* button,
              const char* caption, const char* label, const char* text, int top);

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

// An output frame and its first `count` rows (at most three).
void outputFrame(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                 const char* caption, int left, int top, const FrameRow* rows, int count);
template <std::size_t N>
void outputFrame(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                 const char* caption, int left, int top, const FrameRow (&rows)[N]) {
    static_assert(N >= 1 && N <= 3, "an output frame holds one to three rows");
    outputFrame(c, layout, frame, caption, left, top, rows, static_cast<int>(N));
}

// The clock row: for the day, hours, minutes and seconds fields, each
// field's value label ("00", 255 x 375) at labelTop, its text box (375 x 285)
// 240 below and its button (375 x 375) 600 below; ":" between hours, minutes
// and seconds.
void clockRow(std::vector<ControlDef>& c, int labelTop);

// Where the controller address row stands: the caption "Endereço
// Controlador", the address label (13.5-point font), its text box and
// "Alterar".
struct AddressRowPlaces {
    int captionLeft = 0;
    int valueLeft = 0;
    int top = 0; // caption and address label
    int textLeft = 0;
    int textTop = 0;
    int buttonLeft = 0;
    int buttonTop = 0;
    bool border = false; // the address label has a single border
};

// The address row: `Label44`, `Label45` (caption "0"), `Text26` ("0") and
// `Command27` "Alterar".
void addressRow(std::vector<ControlDef>& c, const AddressRowPlaces& places);

// Hides the named controls, which keep their places (a hidden frame hides
// its members with it).
void hide(std::vector<ControlDef>& c, std::initializer_list<const char*> names);

// Template controls a build keeps but never shows, all of one kind and each
// captioned with its own name unless a caption is given.
void hiddenNamed(std::vector<ControlDef>& c, ControlType type,
                 std::initializer_list<const char*> names, const char* caption = nullptr,
                 const char* frame = "");

// Template controls a build keeps but never shows, numbered from first to
// last after a common prefix ("Text", 3, 16: Text3 to Text16), each
// captioned with its own name unless a caption is given.
void hiddenNumbered(std::vector<ControlDef>& c, ControlType type, const char* prefix, int first,
                    int last, const char* caption = nullptr, const char* frame = "");
// Hidden buttons of the window template that a build keeps but never shows,
// each with the template's caption (`Command12` "Span- Ain6", ...).
void hiddenTemplateButtons(std::vector<ControlDef>& c, std::initializer_list<const char*> names);

// A label with a single border (the address label of several windows).
inline ControlDef bordered(ControlDef d) {
    d.border = true;
    return d;
}

} // namespace velor::cal::def
