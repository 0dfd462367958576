/*
 * Defines the calibration profile of the VELOR-M/IHM-MODBUS. Its window shows one analog input
 * with zero and span rows, the Modbus and pulse-generator switches, the controller address and one
 * analog output frame, and keeps the template's other controls hidden. make() joins these controls
 * and commands with a single reading and the shared one-output refresh and dispatch tables, and
 * calm_hmi() builds the profile once and returns it by reference.
 */
#include "families.h"
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

std::vector<ControlDef> controls() {
    std::vector<ControlDef> c;
    c.push_back(control(T::Label, "Label47", "Entrada Analógica AIN1", 1320, 240, 2055, 495));

    // Analog input 1: reading, zero row, span row.
    c.push_back(control(T::Label, "Label18", "?", 240, 1320, 615, 375));
    oneInputRows(c);

    // Modbus and pulse generator / step-motor switches.
    c.push_back(control(T::CheckBox, "Check1", "Usar Modbus", 1920, 1920, 1455, 375));
    c.push_back(
        control(T::CheckBox, "Check2", "Q2 - Gerador Pulsos/Step Motor", 1920, 2280, 2895, 255));

    // Controller address.
    c.push_back(control(T::Label, "Label44", "Endereço  Controlador", 480, 2520, 975, 495));
    // The address display, 13.5-point with a border; Command27 sends code 29 with Text26's value.
    ControlDef address = bordered(control(T::Label, "Label45", "0", 1560, 2640, 615, 375));
    address.pointSize = 13.5;
    c.push_back(address);
    c.push_back(control(T::Button, "Command27", "Alterar", 3360, 2760, 1095, 375));
    c.push_back(control(T::TextBox, "Text26", "0", 2520, 2760, 615, 285));

    // Analog output: its two calibration points.
    oneOutputFrame(c);

    // Template controls this build keeps but never shows.
    hiddenNumbered(c, T::Button, "Command", 3, 17);
    hiddenNumbered(c, T::Button, "Command", 20, 26);
    c.push_back(hidden(T::Button, "Command28", "D"));
    hiddenNumbered(c, T::TextBox, "Text", 3, 16, "0");
    hiddenNumbered(c, T::TextBox, "Text", 19, 25, "0");
    c.push_back(hidden(T::TextBox, "Text27", "0"));
    hiddenNumbered(c, T::Label, "Label", 3, 17);
    hiddenNumbered(c, T::Label, "Label", 19, 27);
    hiddenNumbered(c, T::Label, "Label", 30, 41);
    hiddenNamed(c, T::Label, {"Label46", "Label48"});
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
        value("Command27", 29, "Text26"),
        command("Check1", CommandKind::CheckBox, 28),
        command("Check2", CommandKind::CheckBox, 74),
        // Hidden, so never pressed; the template wires it to the hours code.
        command("Command28", CommandKind::QueueOnly, 68),
    };
}

Profile make() {
    Profile p;
    p.program = QStringLiteral("calm_hmi");
    p.title = QStringLiteral("Config. Calibração VELOR-M/IHM-MODBUS");
    p.clientWidth = 5385;
    p.clientHeight = 4890;
    p.controls = controls();
    p.commands = commands();
    p.readings = {read("Label18", M(15))};
    p.refresh = oneOutputRefresh();
    p.dispatch = oneOutputDispatch();
    // Label11 and Label48, which the two switches follow, are both hidden in controls().
    p.sync = {sync("Check1", "Label11"), sync("Check2", "Label48")};
    return p;
}

} // namespace

// Built once on the first call and returned by reference after that.
const Profile& calm_hmi() {
    static const Profile profile = make();
    return profile;
}

} // namespace velor::cal
