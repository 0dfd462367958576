#include "layout.h"

#include <algorithm>

namespace velor::cal::def {

using T = ControlType;

void inputRow(std::vector<ControlDef>& c, const RowColumns& columns, const char* button,
              const char* caption, const char* label, const char* text, int top) {
    c.push_back(control(T::Button, button, caption, columns.button, top, columns.buttonWidth,
                        columns.height));
    c.push_back(
        control(T::Label, label, "0", columns.label, top, columns.labelWidth, columns.height));
    c.push_back(
        control(T::TextBox, text, "0", columns.text, top, columns.textWidth, columns.height));
}

void bracedInput(std::vector<ControlDef>& c, const RowColumns& columns, const char* brace,
                 int zeroTop, const InputRowNames& zero, const InputRowNames& span) {
    c.push_back(def::brace(brace, columns.button - 240, zeroTop - 120));
    inputRow(c, columns, zero.button, zero.caption, zero.label, zero.text, zeroTop);
    inputRow(c, columns, span.button, span.caption, span.label, span.text, zeroTop + 480);
}

namespace {

void frameWithRows(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                   const char* caption, int left, int top, const FrameRow* rows, int count) {
    c.push_back(control(T::Frame, frame, caption, left, top, layout.width, layout.height));
    for (int i = 0; i < count; ++i) {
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

} // namespace

void outputFrame(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                 const char* caption, int left, int top, const FrameRow (&rows)[3]) {
    frameWithRows(c, layout, frame, caption, left, top, rows, 3);
}

void hide(std::vector<ControlDef>& c, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString n = QString::fromLatin1(name);
        for (ControlDef& d : c) {
            if (d.name == n)
                d.visible = false;
        }
    }
}

void hiddenNamed(std::vector<ControlDef>& c, ControlType type,
                 std::initializer_list<const char*> names, const char* caption, const char* frame) {
    for (const char* name : names)
        c.push_back(hidden(type, name, caption ? caption : name, frame));
}

void outputFrameRows(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                     const char* caption, int left, int top, std::initializer_list<FrameRow> rows) {
    Q_ASSERT(rows.size() <= 3);
    frameWithRows(c, layout, frame, caption, left, top, rows.begin(),
                  int(std::min<std::size_t>(rows.size(), 3)));
}

void threeOutputFrames(std::vector<ControlDef>& c) {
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

} // namespace velor::cal::def
