#include "families.h"
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

std::vector<ControlDef> controls() {
    std::vector<ControlDef> c;
    c.push_back(control(T::Label, "Label47", "Entrada Analógica AIN1(M16)", 1320, 240, 2415, 495));

    // The thermocouple input: its reading in degrees, zero row, span row.
    c.push_back(control(T::Label, "Label18", "?", 120, 1320, 735, 375));
    oneInputRows(c);

    // Cold junction and the pulse generator switch.
    c.push_back(control(T::Label, "Label49", "Junta Fria", 120, 2280, 855, 255));
    c.push_back(control(T::Label, "Label19", "?", 960, 2280, 855, 495));
    c.push_back(
        control(T::CheckBox, "Check2", "Q5 - Gerador Pulsos/Step Motor", 1920, 2280, 2895, 255));

    // The analog output.
    oneOutputFrame(c);

    // Template controls this build keeps but never shows: the Modbus switch
    // and the address row (still filled by the refresh), the clock, the
    // other inputs' buttons, boxes and labels and the state holders.
    c.push_back(hidden(T::CheckBox, "Check1", "Usar Modbus"));
    c.push_back(hidden(T::Label, "Label44", "Endereço  Controlador"));
    c.push_back(hidden(T::Label, "Label45", "0"));
    c.push_back(hidden(T::TextBox, "Text26", "0"));
    c.push_back(hidden(T::Button, "Command27", "Alterar"));
    c.push_back(hidden(T::Button, "Command9", "S"));
    c.push_back(hidden(T::Button, "Command10", "M"));
    c.push_back(hidden(T::Button, "Command11", "H"));
    c.push_back(hidden(T::Button, "Command28", "D"));
    hiddenNumbered(c, T::Button, "Command", 3, 8);
    hiddenTemplateButtons(c, {"Command12", "Command13", "Command14", "Command15", "Command16",
                              "Command17", "Command20", "Command21", "Command22", "Command23",
                              "Command24", "Command25", "Command26"});
    hiddenNumbered(c, T::TextBox, "Text", 3, 16, "0");
    hiddenNumbered(c, T::TextBox, "Text", 19, 25, "0");
    c.push_back(hidden(T::TextBox, "Text27", "0"));
    hiddenNumbered(c, T::Label, "Label", 3, 10);
    hiddenNumbered(c, T::Label, "Label", 12, 16);
    hiddenNumbered(c, T::Label, "Label", 20, 25);
    hiddenNumbered(c, T::Label, "Label", 30, 41);
    hiddenNamed(c, T::Label, {"Label46", "Label11", "Label48", "Label17", "Label26", "Label27"});
    hiddenNumbered(c, T::Label, "Label28_", 0, 8, "{");
    c.push_back(hidden(T::Label, "Label29", "{"));
    return c;
}

std::vector<CommandDef> commands() {
    return {
        value("Command1", 70, "Text1"),
        value("Command2", 71, "Text2"),
        value("Command19", 73, "Text17"),
        value("Command18", 72, "Text18"),
        command("Check2", CommandKind::CheckBox, 74),
        // Hidden, but the check-box sync sets it, and its code 28 goes out
        // to E28, the register it names.
        command("Check1", CommandKind::CheckBox, 28),
    };
}

Profile make() {
    Profile p;
    p.program = QStringLiteral("calr_6do4di1tai");
    p.title = QStringLiteral("Config. Calibração VELOR-R/6DO4DI1TAI");
    p.clientWidth = 5385;
    p.clientHeight = 4890;
    p.controls = controls();
    p.commands = commands();
    p.readings = {read("Label18", M(16), Format::Celsius), read("Label19", M(15), Format::Celsius)};
    p.refresh = oneOutputRefresh();
    p.dispatch = oneOutputDispatch();
    p.sync = {sync("Check1", "Label11"), sync("Check2", "Label48")};
    return p;
}

} // namespace

const Profile& calr_6do4di1tai() {
    static const Profile profile = make();
    return profile;
}

} // namespace velor::cal
