/*
 * Defines the calibration window of the 8DO8DI3AO2TAI2AI build as one Profile. The Profile holds
 * the controls and their places, and the buttons that send a code together with an entry box's
 * text. It also holds a dispatch table that turns each code into an M or E register write, and
 * label lists filled from M and E registers. make() puts these parts together in one pass, and
 * calr_8do8di3ao2tai2ai() hands out one shared instance.
 */
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

// Visible controls come first, then the hidden template ones. The hidden entries still define
// names the rest of the profile uses: Label11 and Label48 are refresh targets and also the sync
// sources in make().
std::vector<ControlDef> controls() {
    std::vector<ControlDef> c;
    c.push_back(control(T::Label, "Label47", "Ajuste Entradas Analógicas", 1320, 240, 2415, 495));

    // Inputs 1 and 2 read in degrees, 3 and 4 as sent.
    fourInputs(c);

    // Cold junction of the thermocouple inputs.
    c.push_back(control(T::Label, "Label49", "Junta Fria", 120, 6120, 855, 255));
    // Filled in degrees from M20 by the readings table in make().
    c.push_back(control(T::Label, "Label19", "?", 1200, 6120, 855, 495));

    // Analog outputs.
    threeOutputFrames(c);

    // Clock at the lower right: the canonical clock row moved right.
    clockRow(c, 6600, 5040);

    // Sends code 74, which the dispatch writes to E74. The refresh reads E74 back into Label48,
    // and the sync ties this box to that label.
    c.push_back(
        control(T::CheckBox, "Check2", "Q5 - Gerador Pulsos/Step Motor", 4320, 7800, 2895, 255));

    // Template controls this build keeps but never shows: the Modbus switch
    // and the address row (still filled by the refresh), the other inputs'
    // buttons, boxes and labels.
    c.push_back(hidden(T::CheckBox, "Check1", "Usar Modbus"));
    c.push_back(hidden(T::Label, "Label44", "Endereço  Controlador"));
    c.push_back(hidden(T::Label, "Label45", "0"));
    c.push_back(hidden(T::TextBox, "Text26", "0"));
    c.push_back(hidden(T::Button, "Command27", "Alterar"));
    hiddenTemplateButtons(c, {"Command7", "Command8", "Command12", "Command13", "Command14",
                              "Command15", "Command16", "Command17", "Command20", "Command21",
                              "Command24", "Command25", "Command26"});
    hiddenNamed(c, T::TextBox,
                {"Text7", "Text8", "Text12", "Text13", "Text14", "Text15", "Text16", "Text19",
                 "Text20", "Text23", "Text24", "Text25"},
                "0");
    hiddenNamed(c, T::Label, {"Label7",  "Label8",  "Label10", "Label12", "Label13", "Label14",
                              "Label15", "Label16", "Label21", "Label31", "Label32", "Label36",
                              "Label37", "Label38", "Label11", "Label48", "Label17", "Label23",
                              "Label24", "Label41", "Label26", "Label27"});
    hiddenNamed(c, T::Label,
                {"Label28_2", "Label28_3", "Label28_4", "Label28_5", "Label28_6", "Label28_7"},
                "{");
    return c;
}

// Each entry binds a button or check box to a code and, for value entries, to the box whose text
// it sends. Worked path: Command1 sends Text1 under code 70, the dispatch writes E70, and the
// refresh shows E70 in Label1.
std::vector<CommandDef> commands() {
    return {
        value("Command5", 80, "Text5"),
        value("Command6", 81, "Text6"),
        value("Command1", 70, "Text1"),
        value("Command2", 71, "Text2"),
        value("Command3", 82, "Text3"),
        value("Command4", 83, "Text4"),
        value("Command23", 84, "Text22"),
        value("Command22", 85, "Text21"),
        value("Command19", 73, "Text17"),
        value("Command18", 72, "Text18"),
        value("Command33", 17, "Text32"),
        value("Command29", 77, "Text29"),
        value("Command30", 76, "Text28"),
        value("Command34", 18, "Text33"),
        value("Command31", 79, "Text31"),
        value("Command32", 78, "Text30"),
        value("Command35", 19, "Text34"),
        value("Command9", 66, "Text9"),
        value("Command10", 67, "Text10"),
        command("Command11", CommandKind::Bcd, 68, "Text11"),
        command("Command28", CommandKind::QueueOnly, 69),
        command("Check2", CommandKind::CheckBox, 74),
        // Hidden, but the check-box sync sets it: its code is then dropped
        // at the write tick, so E28 is never written.
        command("Check1", CommandKind::CheckBox, 28),
    };
}

DispatchTable dispatch() {
    DispatchTable t;
    // Codes 17, 18, 19 and 28 all fall under this bound, but only 17 to 19 have an entry in below.
    t.queuedFrom = 30;
    t.below = {writeM(17, 17), writeM(18, 18), writeM(19, 19)};
    // Codes 70 to 85 map one to one onto E70 to E85, and code 75 gets no entry. This covers the
    // input codes 80 to 85 and the output codes 70 to 79 sent by commands().
    for (int code = 70; code <= 85; ++code) {
        if (code != 75)
            t.above.push_back(writeE(code, code));
    }
    t.above.push_back(writeM(61, 27));
    t.above.push_back(writeM(62, 28));
    addClockFields(t.above);
    return t;
}

Profile make() {
    Profile p;
    p.program = QStringLiteral("calr_8do8di3ao2tai2ai");
    p.title = QStringLiteral("Config. Calibração VELOR-R/8DO8DI3AO2TAI2AI");
    p.clientWidth = 9000;
    p.clientHeight = 8940;
    p.controls = controls();
    p.commands = commands();
    // Only the first three labels, Label18, Label19 and Label20, are formatted in degrees, from
    // M15, M20 and M16. The rest show raw register values.
    p.readings = {read("Label18", M(15), Format::Celsius),
                  read("Label19", M(20), Format::Celsius),
                  read("Label20", M(16), Format::Celsius),
                  read("Label9", M(13)),
                  read("Label33", M(14)),
                  read("Label22", M(60)),
                  read("Label23", M(65)),
                  read("Label24", M(66)),
                  read("Label25", M(61)),
                  read("Label30", M(62)),
                  read("Label46", M(63))};
    // Each set-point label shows the register its button writes, for example Label5 shows E80
    // written by Command5. Label54 to Label56 show M17 to M19, and the last three entries show
    // E28, E29 and E74.
    p.refresh = {read("Label1", E(70)),  read("Label2", E(71)),  read("Label43", E(72)),
                 read("Label42", E(73)), read("Label50", E(76)), read("Label51", E(77)),
                 read("Label52", E(78)), read("Label53", E(79)), read("Label54", M(17)),
                 read("Label55", M(18)), read("Label56", M(19)), read("Label5", E(80)),
                 read("Label6", E(81)),  read("Label3", E(82)),  read("Label4", E(83)),
                 read("Label35", E(84)), read("Label34", E(85)), read("Label11", E(28)),
                 read("Label45", E(29)), read("Label48", E(74))};
    p.dispatch = dispatch();
    p.sync = {sync("Check1", "Label11"), sync("Check2", "Label48")};
    return p;
}

} // namespace

// Built on the first call, and C++ makes that initialisation thread-safe. Every later call returns
// the same instance by reference.
const Profile& calr_8do8di3ao2tai2ai() {
    static const Profile profile = make();
    return profile;
}

} // namespace velor::cal
