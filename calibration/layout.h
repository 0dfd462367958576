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
// The columns of the compact windows' input rows (button at x 1320).
inline constexpr RowColumns kCompactInputColumns{1320, 2520, 3240};

// One zero or span row: button, value label (caption "0" unless given), text
// box ("0").
void inputRow(std::vector<ControlDef>& c, const RowColumns& columns, const char* button,
              const char* caption, const char* label, const char* text, int top,
              const char* labelCaption = "0");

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

// The four analog inputs down the left of the windows with four inputs, as
// in the canonical window: each a reading label (Label18, Label20, Label9,
// Label33), a "{" (Label28_0, Label28_1, Label29, Label28_8) and its zero
// and span rows (E80/81, E70/71, E82/83, E84/85 buttons Command5/6, 1/2,
// 3/4, 23/22). A build that places its later inputs on its own takes only
// the first `count`.
void fourInputs(std::vector<ControlDef>& c, int count = 4);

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
// The low frame of the compact windows: the 4 mA and 20 mA rows only, the
// value labels at x 720.
inline constexpr FrameLayout kLowOutputFrame{3975, 1455, 1440, 1455, 375, 3000, 735, 285, 720};

// An output frame and its first `count` rows (at most three).
void outputFrame(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                 const char* caption, int left, int top, const FrameRow* rows, int count);

template <std::size_t N>
void outputFrame(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                 const char* caption, int left, int top, const FrameRow (&rows)[N]) {
    static_assert(N >= 1 && N <= 3, "an output frame has one to three rows");
    outputFrame(c, layout, frame, caption, left, top, rows, static_cast<int>(N));
}

// The three output frames AO1 to AO3 of the VELOR-R windows, one above the
// other at x 4560, each with its 4 mA, 20 mA and value rows.
void threeOutputFrames(std::vector<ControlDef>& c);

// The two analog inputs at the top left of the compact windows: each a
// reading label (Label20, Label21), a "{" (members 1 and 2 of Label28) and
// its zero and span rows (Command5 to Command8 with Label5 to Label8 and
// Text5 to Text8).
void compactInputs(std::vector<ControlDef>& c, const char* reading1Caption,
                   const char* reading2Caption);

// Where the parts of the controller-address row stand: the caption
// "Endereço  Controlador" (Label44), the address (Label45, 13.5-point),
// its text box (Text26) and "Alterar" (Command27).
struct AddressRowPlace {
    int captionLeft;
    int captionTop;
    int valueLeft;
    int valueTop;
    int textLeft;
    int textTop;
    int buttonLeft;
    int buttonTop;
    bool border = false; // the address label has a single border
};

void addressRow(std::vector<ControlDef>& c, const AddressRowPlace& place);

// One column of a clock or date block: the shown value (caption "00"), the
// entry below it ("0", 285 high) and its button (375 x 375) below that.
struct ClockColumn {
    const char* label;
    int labelLeft;
    int labelWidth;
    int labelHeight;
    const char* text;
    int left; // entry and button
    int textWidth;
    const char* button;
    const char* caption;
};

// The tops of a clock block's three rows.
struct ClockRows {
    int label;
    int text;
    int button;
};

void clockColumn(std::vector<ControlDef>& c, const ClockRows& rows, const ClockColumn& column);

// The clock row: for the day, hours, minutes and seconds fields, each
// field's value label ("00", 255 x 375) at labelTop, its text box (375 x 285)
// 240 below and its button (375 x 375) 600 below; ":" between hours, minutes
// and seconds. The columns stand as in the canonical window, moved right by
// `shift`.
void clockRow(std::vector<ControlDef>& c, int labelTop, int shift = 0);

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

// A label on the system's highlight-text colour.
inline ControlDef highlighted(ControlDef d) {
    d.highlight = true;
    return d;
}

// Template buttons the compact windows keep hidden, with their text boxes:
// Command1 to Command4 (inputs 3 and 4), Command12 to Command17 and
// Command20 to Command26.
void hiddenSpareButtons(std::vector<ControlDef>& c);

// The small windows with one input and one output frame: the input's zero
// and span rows (Command1, Command2 at x 960, 960 and 1440 down) ...
void oneInputRows(std::vector<ControlDef>& c);
// ... and the output frame "Ajuste Saída Analógica" (480, 3240; 3975 x 1455)
// with its 4 mA and 20 mA rows.
void oneOutputFrame(std::vector<ControlDef>& c);

} // namespace velor::cal::def
