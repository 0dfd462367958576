/*
 * Helpers that append control definitions to a caller's vector, in a fixed order, so later lookups
 * by name (hide) can find them. Positions are absolute numbers or offsets from a given top. Frame
 * rows name their frame as the parent. Hidden controls get a caption that falls back to their own
 * name.
 */
#include "layout.h"

#include <QByteArray>
#include <iterator>

namespace velor::cal::def {

using T = ControlType;

// Pushes exactly three controls, button then label then text box, all on the same top and height.
// The text box always starts with the caption "0".
void inputRow(std::vector<ControlDef>& c, const RowColumns& columns, const char* button,
              const char* caption, const char* label, const char* text, int top,
              const char* labelCaption) {
    c.push_back(control(T::Button, button, caption, columns.button, top, columns.buttonWidth,
                        columns.height));
    c.push_back(control(T::Label, label, labelCaption, columns.label, top, columns.labelWidth,
                        columns.height));
    c.push_back(
        control(T::TextBox, text, "0", columns.text, top, columns.textWidth, columns.height));
}

// The brace sits 240 left of the button column and 120 above the zero row. The span row goes 480
// below the zero row. With zeroTop 960 the brace top is 840 and the span row is at 1440. Seven
// controls in all.
void bracedInput(std::vector<ControlDef>& c, const RowColumns& columns, const char* brace,
                 int zeroTop, const InputRowNames& zero, const InputRowNames& span) {
    c.push_back(def::brace(brace, columns.button - 240, zeroTop - 120));
    inputRow(c, columns, zero.button, zero.caption, zero.label, zero.text, zeroTop);
    inputRow(c, columns, span.button, span.caption, span.label, span.text, zeroTop + 480);
}

// Emits up to four inputs, each as its reading label followed by a braced pair: eight controls per
// input. The count is clamped to the table size, so 6 gives four and 0 or less gives none.
void fourInputs(std::vector<ControlDef>& c, int count) {
    struct Input {
        ControlDef reading;
        const char* brace;
        int zeroTop;
        InputRowNames zero;
        InputRowNames span;
    };
    // Zero rows start at 960, 2280, 3600 and 4800; each span row follows 480 lower.
    const Input inputs[] = {
        {control(T::Label, "Label18", "?", 120, 1200, 735, 375),
         "Label28_0",
         960,
         {"Command5", "Zero- Ain1", "Label5", "Text5"},
         {"Command6", "Span- Ain1", "Label6", "Text6"}},
        {control(T::Label, "Label20", "Label20", 120, 2640, 735, 375),
         "Label28_1",
         2280,
         {"Command1", "Zero- Ain2", "Label1", "Text1"},
         {"Command2", "Span- Ain2", "Label2", "Text2"}},
        {control(T::Label, "Label9", "0", 120, 3840, 615, 375),
         "Label29",
         3600,
         {"Command3", "Zero- Ain3", "Label3", "Text3"},
         {"Command4", "Span- Ain3", "Label4", "Text4"}},
        {control(T::Label, "Label33", "Label33", 240, 5160, 615, 375),
         "Label28_8",
         4800,
         {"Command23", "Zero- Ain4", "Label35", "Text22"},
         {"Command22", "Span- Ain4", "Label34", "Text21"}},
    };
    for (int i = 0; i < count && i < int(std::size(inputs)); ++i) {
        c.push_back(inputs[i].reading);
        bracedInput(c, kInputColumns, inputs[i].brace, inputs[i].zeroTop, inputs[i].zero,
                    inputs[i].span);
    }
}

// The frame control comes first, then each row as button, text box and label, each naming the
// frame. At most three rows are read, whatever count says. A row without labelCaption shows its
// label's name as caption.
void outputFrame(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                 const char* caption, int left, int top, const FrameRow* rows, int count) {
    c.push_back(control(T::Frame, frame, caption, left, top, layout.width, layout.height));
    for (int i = 0; i < count && i < 3; ++i) {
        const FrameRow& row = rows[i];
        c.push_back(control(T::Button, row.button, row.caption, layout.buttonLeft, layout.rowTop[i],
                            layout.buttonWidth, layout.buttonHeight, frame));
        c.push_back(control(T::TextBox, row.text, "0", layout.textLeft, layout.rowTop[i],
                            layout.textWidth, layout.textHeight, frame));
        c.push_back(control(T::Label, row.label, row.labelCaption ? row.labelCaption : row.label,
                            layout.labelLeft, layout.labelTop[i], layout.labelWidth,
                            layout.labelHeight, frame));
    }
}

// The text box and button share the column's left edge. The text box height is fixed at 285, and
// the button is a fixed 375 by 375.
void clockColumn(std::vector<ControlDef>& c, const ClockRows& rows, const ClockColumn& column) {
    c.push_back(control(T::Label, column.label, "00", column.labelLeft, rows.label,
                        column.labelWidth, column.labelHeight));
    c.push_back(
        control(T::TextBox, column.text, "0", column.left, rows.text, column.textWidth, 285));
    c.push_back(
        control(T::Button, column.button, column.caption, column.left, rows.button, 375, 375));
}

// Two inputs whose rows lie 480 apart: Ain1 at 120 and 600, Ain2 at 1080 and 1560. Each has its
// reading label and brace above its zero row.
void compactInputs(std::vector<ControlDef>& c, const char* reading1Caption,
                   const char* reading2Caption) {
    c.push_back(control(T::Label, "Label20", reading1Caption, 480, 480, 615, 375));
    c.push_back(brace("Label28_1", 1080, 0));
    inputRow(c, kCompactInputColumns, "Command5", "Zero- Ain1", "Label5", "Text5", 120);
    inputRow(c, kCompactInputColumns, "Command6", "Span- Ain1", "Label6", "Text6", 600);
    c.push_back(control(T::Label, "Label21", reading2Caption, 480, 1440, 615, 255));
    c.push_back(brace("Label28_2", 1080, 960));
    inputRow(c, kCompactInputColumns, "Command7", "Zero- Ain2", "Label7", "Text7", 1080);
    inputRow(c, kCompactInputColumns, "Command8", "Span- Ain2", "Label8", "Text8", 1560);
}

void addressRow(std::vector<ControlDef>& c, const AddressRowPlace& place) {
    c.push_back(control(T::Label, "Label44", "Endereço  Controlador", place.captionLeft,
                        place.captionTop, 975, 495));
    ControlDef address =
        control(T::Label, "Label45", "0", place.valueLeft, place.valueTop, 615, 375);
    // Only the address value gets a larger point size and the placement's border setting.
    address.pointSize = 13.5;
    address.border = place.border;
    c.push_back(address);
    c.push_back(control(T::TextBox, "Text26", "0", place.textLeft, place.textTop, 615, 285));
    c.push_back(
        control(T::Button, "Command27", "Alterar", place.buttonLeft, place.buttonTop, 1095, 375));
}

// Command1 to Command4 carry the Ain3 and Ain4 captions. The hidden text boxes get "0" as caption
// instead of their names.
void hiddenSpareButtons(std::vector<ControlDef>& c) {
    c.push_back(hidden(T::Button, "Command1", "Zero- Ain3"));
    c.push_back(hidden(T::Button, "Command2", "Span- Ain3"));
    c.push_back(hidden(T::Button, "Command3", "Zero- Ain4"));
    c.push_back(hidden(T::Button, "Command4", "Span- Ain4"));
    c.push_back(hidden(T::Button, "Command17", "Busca parâmetros"));
    hiddenNamed(c, T::Button,
                {"Command12", "Command13", "Command14", "Command15", "Command16", "Command20",
                 "Command21", "Command22", "Command23", "Command24", "Command25", "Command26"});
    hiddenNamed(c, T::TextBox,
                {"Text1", "Text2", "Text3", "Text4", "Text12", "Text13", "Text14", "Text15",
                 "Text16", "Text19", "Text20", "Text21", "Text22", "Text23", "Text24", "Text25"},
                "0");
}

void threeOutputFrames(std::vector<ControlDef>& c) {
    // The three frames share left 4560 and kOutputFrame, with tops 2040 apart: 360, 2400 and 4440.
    outputFrame(c, kOutputFrame, "Frame1", "Ajuste Saída Analógica AO1", 4560, 360,
                {{"Command19", "4 mA(340 - 420)", "Text17", "Label42"},
                 {"Command18", "20 mA(45 - 55)", "Text18", "Label43"},
                 {"Command33", "M17(AO1)", "Text32", "Label54"}});
    outputFrame(c, kOutputFrame, "Frame2", "Ajuste Saída Analógica AO2", 4560, 2400,
                {{"Command29", "4 mA(340 - 420)", "Text29", "Label51"},
                 {"Command30", "20 mA(45 - 55)", "Text28", "Label50"},
                 {"Command34", "M18(AO2)", "Text33", "Label55"}});
    outputFrame(c, kOutputFrame, "Frame3", "Ajuste Saída Analógica AO3", 4560, 4440,
                {{"Command31", "4 mA(340 - 420)", "Text31", "Label53"},
                 {"Command32", "20 mA(45 - 55)", "Text30", "Label52"},
                 {"Command35", "M19(AO3)", "Text34", "Label56"}});
}

void clockRow(std::vector<ControlDef>& c, int labelTop, int shift) {
    // The text row is 240 below the label row and the buttons are 600 below it. A labelTop of 3000
    // gives 3240 and 3600.
    const ClockRows rows{labelTop, labelTop + 240, labelTop + 600};
    // Columns run D, H, M, S from left to right. The H, M and S labels sit 120 right of their text
    // boxes.
    const ClockColumn columns[] = {
        {"Label46", shift + 600, 255, 375, "Text27", shift + 600, 375, "Command28", "D"},
        {"Label30", shift + 1320, 255, 375, "Text11", shift + 1200, 375, "Command11", "H"},
        {"Label25", shift + 1680, 255, 375, "Text10", shift + 1560, 375, "Command10", "M"},
        {"Label22", shift + 2040, 255, 375, "Text9", shift + 1920, 375, "Command9", "S"}};
    for (const ClockColumn& column : columns)
        clockColumn(c, rows, column);
    // The two colons go on the label row at the left edges of the M and S text boxes.
    c.push_back(control(T::Label, "Label40", ":", shift + 1560, labelTop, 135, 255));
    c.push_back(control(T::Label, "Label39", ":", shift + 1920, labelTop, 135, 255));
}

// Every definition with a listed name is hidden, duplicates included. Names that match none are
// ignored.
void hide(std::vector<ControlDef>& c, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString n = QString::fromLatin1(name);
        for (ControlDef& d : c) {
            if (d.name == n)
                d.visible = false;
        }
    }
}

// A null caption means each control shows its own name.
void hiddenNamed(std::vector<ControlDef>& c, ControlType type,
                 std::initializer_list<const char*> names, const char* caption, const char* frame) {
    for (const char* name : names)
        c.push_back(hidden(type, name, caption ? caption : name, frame));
}

// Names are the prefix plus the decimal number, inclusive on both ends. Prefix "Text" from 12 to
// 14 gives Text12, Text13 and Text14. When first is above last, nothing is added.
void hiddenNumbered(std::vector<ControlDef>& c, ControlType type, const char* prefix, int first,
                    int last, const char* caption, const char* frame) {
    for (int n = first; n <= last; ++n) {
        const QByteArray name = QByteArray(prefix) + QByteArray::number(n);
        c.push_back(hidden(type, name.constData(), caption ? caption : name.constData(), frame));
    }
}

void hiddenTemplateButtons(std::vector<ControlDef>& c, std::initializer_list<const char*> names) {
    static const std::pair<const char*, const char*> captions[] = {
        {"Command3", "Zero- Ain3"},
        {"Command4", "Span- Ain3"},
        {"Command7", "Zero- Ain2"},
        {"Command8", "Span- Ain2"},
        {"Command12", "Span- Ain6"},
        {"Command13", "Zero-Ain7"},
        {"Command14", "Span- Ain7"},
        {"Command15", "Zero- Ain8"},
        {"Command16", "Span- Ain8"},
        {"Command17", "Busca parâmetros"},
        {"Command20", "Span- Ain9"},
        {"Command21", "Zero- Ain9"},
        {"Command22", "Span- Ain3"},
        {"Command23", "Zero- Ain3"},
        {"Command24", "Limite corrente Inferior(mA)"},
        {"Command25", "Limite corrente Superior(mA)"},
        {"Command26", "Limite corrente Deslig. (mA)"}};
    // A name not in the table keeps its own name as caption. If a name were listed twice, the
    // later entry would win.
    for (const char* name : names) {
        const char* caption = name;
        for (const auto& [button, text] : captions) {
            if (qstrcmp(button, name) == 0)
                caption = text;
        }
        c.push_back(hidden(ControlType::Button, name, caption));
    }
}

void oneInputRows(std::vector<ControlDef>& c) {
    // The braced values set only the leading members; the rest keep their defaults.
    constexpr RowColumns kColumns{960, 2160, 2880};
    inputRow(c, kColumns, "Command1", "Zero- Ain1", "Label1", "Text1", 960);
    inputRow(c, kColumns, "Command2", "Span- Ain1", "Label2", "Text2", 1440);
}

void oneOutputFrame(std::vector<ControlDef>& c) {
    // Only width and height are given; every other frame measure keeps its default. Two rows are
    // passed, so the third slot stays empty.
    constexpr FrameLayout kFrame{.width = 3975, .height = 1455};
    outputFrame(c, kFrame, "Frame1", "Ajuste Saída Analógica", 480, 3240,
                {{"Command19", "4 mA(340 - 420)", "Text17", "Label42"},
                 {"Command18", "20 mA(45 - 55)", "Text18", "Label43"}});
}

} // namespace velor::cal::def
