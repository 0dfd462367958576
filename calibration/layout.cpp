#include "layout.h"

namespace velor::cal::def {

using T = ControlType;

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

void outputFrame(std::vector<ControlDef>& c, const FrameLayout& layout, const char* frame,
                 const char* caption, int left, int top, const FrameRow (&rows)[3]) {
    c.push_back(control(T::Frame, frame, caption, left, top, layout.width, layout.height));
    for (int i = 0; i < 3; ++i) {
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

void clockRow(std::vector<ControlDef>& c, const ClockLayout& layout,
              std::initializer_list<ClockField> fields) {
    for (const ClockField& f : fields) {
        c.push_back(control(T::Label, f.label, "00", f.labelLeft, layout.labelTop,
                            layout.labelWidth, layout.labelHeight));
        c.push_back(control(T::TextBox, f.text, "0", f.left, layout.textTop, layout.buttonSize,
                            layout.textHeight));
        c.push_back(control(T::Button, f.button, f.caption, f.left, layout.buttonTop,
                            layout.buttonSize, layout.buttonSize));
    }
}

void hiddenTemplateButtons(std::vector<ControlDef>& c, std::initializer_list<const char*> names) {
    struct Caption {
        const char* name;
        const char* caption;
    };
    static const Caption captions[] = {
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
        {"Command24", "Limite corrente Inferior(mA)"},
        {"Command25", "Limite corrente Superior(mA)"},
        {"Command26", "Limite corrente Deslig. (mA)"},
    };
    for (const char* name : names) {
        const char* caption = name;
        for (const Caption& known : captions) {
            if (qstrcmp(known.name, name) == 0)
                caption = known.caption;
        }
        c.push_back(hidden(T::Button, name, caption));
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

} // namespace velor::cal::def
