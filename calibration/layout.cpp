#include "layout.h"

#include <QByteArray>
#include <iterator>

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

void outputFrame(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                 const char* caption, int left, int top, std::initializer_list<FrameRow> rows) {
    Q_ASSERT(rows.size() <= std::size(layout.rowTop));
    c.push_back(control(T::Frame, frame, caption, left, top, layout.width, layout.height));
    int i = 0;
    for (const FrameRow& row : rows) {
        c.push_back(control(T::Button, row.button, row.caption, layout.buttonLeft, layout.rowTop[i],
                            layout.buttonWidth, layout.buttonHeight, frame));
        c.push_back(control(T::TextBox, row.text, "0", layout.textLeft, layout.rowTop[i],
                            layout.textWidth, layout.textHeight, frame));
        c.push_back(control(T::Label, row.label, row.labelCaption ? row.labelCaption : row.label,
                            layout.labelLeft, layout.labelTop[i], layout.labelWidth,
                            layout.labelHeight, frame));
        ++i;
    }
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

void hiddenNumbered(std::vector<ControlDef>& c, ControlType type, const char* prefix, int first,
                    int last, const char* caption, const char* frame) {
    for (int n = first; n <= last; ++n) {
        const QByteArray name = QByteArray(prefix) + QByteArray::number(n);
        c.push_back(hidden(type, name.constData(), caption ? caption : name.constData(), frame));
    }
}

} // namespace velor::cal::def
