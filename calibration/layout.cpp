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

void clockRow(std::vector<ControlDef>& c, int labelTop) {
    constexpr int kFieldSize = 375;
    constexpr int kTextHeight = 285;
    constexpr int kLabelWidth = 255;
    struct Field {
        const char* label;
        const char* text;
        const char* button;
        const char* caption;
        int labelLeft;
        int left;
    };
    const Field fields[] = {{"Label46", "Text27", "Command28", "D", 600, 600},
                            {"Label30", "Text11", "Command11", "H", 1320, 1200},
                            {"Label25", "Text10", "Command10", "M", 1680, 1560},
                            {"Label22", "Text9", "Command9", "S", 2040, 1920}};
    for (const Field& f : fields) {
        c.push_back(control(T::Label, f.label, "00", f.labelLeft, labelTop, kLabelWidth, 375));
        c.push_back(
            control(T::TextBox, f.text, "0", f.left, labelTop + 240, kFieldSize, kTextHeight));
        c.push_back(control(T::Button, f.button, f.caption, f.left, labelTop + 600, kFieldSize,
                            kFieldSize));
    }
    c.push_back(control(T::Label, "Label40", ":", 1560, labelTop, 135, 255));
    c.push_back(control(T::Label, "Label39", ":", 1920, labelTop, 135, 255));
}

void addressRow(std::vector<ControlDef>& c, const AddressRowPlaces& places) {
    c.push_back(control(T::Label, "Label44", "Endereço  Controlador", places.captionLeft,
                        places.top, 975, 495));
    ControlDef address = control(T::Label, "Label45", "0", places.valueLeft, places.top, 615, 375);
    address.pointSize = 13.5;
    address.border = places.border;
    c.push_back(address);
    c.push_back(
        control(T::Button, "Command27", "Alterar", places.buttonLeft, places.buttonTop, 1095, 375));
    c.push_back(control(T::TextBox, "Text26", "0", places.textLeft, places.textTop, 615, 285));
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

void hiddenTemplateButtons(std::vector<ControlDef>& c, std::initializer_list<const char*> names) {
    static const std::pair<const char*, const char*> captions[] = {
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
    for (const char* name : names) {
        const char* caption = name;
        for (const auto& [button, text] : captions) {
            if (qstrcmp(button, name) == 0)
                caption = text;
        }
        c.push_back(hidden(ControlType::Button, name, caption));
    }
}

} // namespace velor::cal::def
