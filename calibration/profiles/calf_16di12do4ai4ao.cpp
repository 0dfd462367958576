// The two VELOR-F OEM builds: four analog inputs and outputs with the clock,
// or two of each without it. Code and tables are the same; the smaller
// window hides the rows it does not have, which are still read.
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

// Selects the program name, the title and which rows the layout hides; commands, readings, refresh
// and dispatch are shared by both.
enum class Variant { FourInputs, TwoInputs };

// Builds every control for both variants, then hides the ones the TwoInputs build lacks. The four
// output frames share left 4560 and step down by 2040 from 360.
std::vector<ControlDef> controls(Variant variant) {
    std::vector<ControlDef> c;
    c.push_back(control(T::Label, "Label47", "Ajuste Entradas Analógicas", 1320, 240, 2415, 495));

    // Analog inputs: reading, brace, zero row, span row.
    fourInputs(c);

    // Analog outputs.
    outputFrame(c, kWideOutputFrame, "Frame1", "Ajuste Saída Analógica AO1", 4560, 360,
                {{"Command19", "4 mA(1000 - 1300)", "Text17", "Label42"},
                 {"Command18", "20 mA(2000 - 2500)", "Text18", "Label43"},
                 {"Command33", "M37(AO1)", "Text32", "Label54"}});
    outputFrame(c, kWideOutputFrame, "Frame2", "Ajuste Saída Analógica AO2", 4560, 2400,
                {{"Command29", "4 mA(1000 - 1300)", "Text29", "Label51"},
                 {"Command30", "20 mA(2000 - 2500)", "Text28", "Label50"},
                 {"Command34", "M38(AO2)", "Text33", "Label55"}});
    outputFrame(c, kWideOutputFrame, "Frame3", "Ajuste Saída Analógica AO3", 4560, 4440,
                {{"Command31", "4 mA(1000 - 1300)", "Text31", "Label53"},
                 {"Command32", "20 mA(2000 - 2500)", "Text30", "Label52"},
                 {"Command35", "M39(AO3)", "Text34", "Label56"}});
    // Its labels start with the captions of the frame above it.
    outputFrame(c, kWideOutputFrame, "Frame4", "Ajuste Saída Analógica AO4", 4560, 6480,
                {{"Command38", "4 mA(1000 - 1300)", "Text36", "Label58", "Label53"},
                 {"Command37", "20 mA(2000 - 2500)", "Text37", "Label59", "Label52"},
                 {"Command36", "M40(AO4)", "Text35", "Label57", "Label56"}});

    // Modbus switch and controller address.
    c.push_back(control(T::CheckBox, "Check1", "Usar Modbus", 2640, 6120, 1455, 375));
    // The address button Command27 sends code 29, written to E29 and read back into Label45.
    addressRow(c, {.captionLeft = 240,
                   .captionTop = 6600,
                   .valueLeft = 1200,
                   .valueTop = 6600,
                   .textLeft = 1920,
                   .textTop = 6720,
                   .buttonLeft = 2760,
                   .buttonTop = 6600});

    // Clock: day, hours, minutes, seconds.
    clockRow(c, 7320, 960);

    // Template controls neither window shows. Check2 still follows E74 at
    // the first sync and writes it back.
    c.push_back(hidden(T::CheckBox, "Check2", "Q5 - Gerador Pulsos/Step Motor"));
    hiddenTemplateButtons(c, {"Command7", "Command8", "Command12", "Command13", "Command14",
                              "Command15", "Command16", "Command17", "Command20", "Command21",
                              "Command24", "Command25", "Command26"});
    hiddenNamed(c, T::TextBox,
                {"Text7", "Text8", "Text12", "Text13", "Text14", "Text15", "Text16", "Text19",
                 "Text20", "Text23", "Text24", "Text25"},
                "0");
    hiddenNamed(c, T::Label, {"Label7",  "Label8",  "Label10", "Label12", "Label13", "Label14",
                              "Label15", "Label16", "Label19", "Label21", "Label31", "Label32",
                              "Label36", "Label37", "Label38", "Label11", "Label48", "Label17",
                              "Label23", "Label24", "Label26", "Label27", "Label41"});
    c.push_back(hidden(T::Label, "Label49", "Junta Fria"));
    hiddenNamed(c, T::Label,
                {"Label28_2", "Label28_3", "Label28_4", "Label28_5", "Label28_6", "Label28_7"},
                "{");

    // Runs after every control it names has been added. Only the layout changes, so the hidden
    // rows keep their readings, refresh entries and commands.
    if (variant == Variant::TwoInputs) {
        // Inputs 3 and 4, outputs AO3 and AO4 and the clock.
        hide(c,
             {"Label9",  "Label29",  "Command3",  "Label3",    "Text3",   "Command4",  "Label4",
              "Text4",   "Label33",  "Label28_8", "Command23", "Label35", "Text22",    "Command22",
              "Label34", "Text21",   "Frame3",    "Frame4",    "Label46", "Text27",    "Command28",
              "Label30", "Text11",   "Command11", "Label25",   "Text10",  "Command10", "Label22",
              "Text9",   "Command9", "Label40",   "Label39"});
    }
    return c;
}

// Input buttons send codes that dispatch remaps: Command1 sends 70, written to E26, and Label1
// refreshes from E26; Command5 sends 80, written to E24. The 4 mA and 20 mA output buttons send
// the number of the E register they write.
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
        value("Command33", 37, "Text32"),
        value("Command29", 77, "Text29"),
        value("Command30", 76, "Text28"),
        value("Command34", 38, "Text33"),
        value("Command31", 79, "Text31"),
        value("Command32", 78, "Text30"),
        value("Command35", 39, "Text34"),
        value("Command38", 87, "Text36"),
        value("Command37", 86, "Text37"),
        value("Command36", 40, "Text35"),
        command("Check1", CommandKind::CheckBox, 28),
        value("Command27", 29, "Text26"),
        value("Command9", 66, "Text9"),
        value("Command10", 67, "Text10"),
        command("Command11", CommandKind::Bcd, 68, "Text11"),
        command("Command28", CommandKind::QueueOnly, 69),
        command("Check2", CommandKind::CheckBox, 74),
    };
}

// The input buttons keep their template codes; the dispatch sends them to
// the registers where these controllers keep the zero and span constants.
DispatchTable dispatch() {
    // Starts from a default table rather than from compactDispatch().
    DispatchTable t;
    // The below entries all use codes under 41; the above entries use 61 or more.
    t.queuedFrom = 41;
    t.below = {writeE(29, 29), writeE(28, 28), writeM(37, 37),
               writeM(38, 38), writeM(39, 39), writeM(40, 40)};
    // Each pair maps a button code to the register written: 82 to E30, 83 to E31, 84 to E32 and 85
    // to E33 for inputs 3 and 4, while output codes map to registers of the same number.
    t.above = {writeE(70, 26), writeE(71, 27), writeE(72, 72), writeE(73, 73), writeE(74, 74),
               writeE(76, 76), writeE(77, 77), writeE(78, 78), writeE(79, 79), writeE(80, 24),
               writeE(81, 25), writeE(82, 30), writeE(83, 31), writeE(84, 32), writeE(85, 33),
               writeE(86, 86), writeE(87, 87), writeM(61, 27), writeM(62, 28)};
    // Appends the clock field entries to the same above list.
    addClockFields(t.above);
    return t;
}

Profile make(Variant variant) {
    Profile p;
    if (variant == Variant::FourInputs) {
        p.program = QStringLiteral("calf_16di12do4ai4ao");
        p.title = QStringLiteral("Config. Calibração VELOR-F/16DI12DO4AI4AO-OEM");
    } else {
        p.program = QStringLiteral("calf_8di6do2ai2ao");
        p.title = QStringLiteral("Config. Calibração VELOR-F/8DI6DO2AI2AO-OEM");
    }
    // Both variants share this 9210 by 8940 client area, so the two-input window keeps the full
    // size around its hidden rows.
    p.clientWidth = 9210;
    p.clientHeight = 8940;
    p.controls = controls(variant);
    p.commands = commands();
    // Label9 and Label33 take M13 and M14 and stay in the list in the two-input build, where both
    // are hidden. Label23 and Label24 are hidden template labels fed from M65 and M66.
    p.readings = {read("Label18", M(8)),  read("Label20", M(9)),  read("Label9", M(13)),
                  read("Label33", M(14)), read("Label22", M(60)), read("Label23", M(65)),
                  read("Label24", M(66)), read("Label25", M(61)), read("Label30", M(62)),
                  read("Label46", M(63))};
    p.refresh = {read("Label1", E(26)),  read("Label2", E(27)),  read("Label43", E(72)),
                 read("Label42", E(73)), read("Label50", E(76)), read("Label51", E(77)),
                 read("Label52", E(78)), read("Label53", E(79)), read("Label54", M(37)),
                 read("Label55", M(38)), read("Label56", M(39)), read("Label57", M(40)),
                 read("Label5", E(24)),  read("Label6", E(25)),  read("Label3", E(30)),
                 read("Label4", E(31)),  read("Label35", E(32)), read("Label34", E(33)),
                 read("Label58", E(87)), read("Label59", E(86)), read("Label11", E(28)),
                 read("Label45", E(29)), read("Label48", E(74))};
    p.dispatch = dispatch();
    // Check1 follows Label11, read from E28, and Check2 follows Label48, read from E74; both
    // labels are hidden.
    p.sync = {sync("Check1", "Label11"), sync("Check2", "Label48")};
    return p;
}

} // namespace

// Each variant has its own static, built by make() on its first call.
const Profile& calf_16di12do4ai4ao() {
    static const Profile profile = make(Variant::FourInputs);
    return profile;
}

const Profile& calf_8di6do2ai2ao() {
    static const Profile profile = make(Variant::TwoInputs);
    return profile;
}

} // namespace velor::cal
