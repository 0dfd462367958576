/*
 * Defines the calibration window of the 8DO8DI3AO3AI build: three analog inputs, three output
 * frames, a visible Modbus switch and address row, the clock and Check2. Buttons send codes with
 * their box's text, and dispatch turns each code into an M or E write. Refresh reads those
 * registers back into the value labels beside each box. The tab order names only the controls a
 * user can reach, and one Profile is built on first use and then shared.
 */
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

std::vector<ControlDef> controls() {
    std::vector<ControlDef> c;
    c.push_back(control(T::Label, "Label47", "Ajuste Entradas Analógicas", 1320, 240, 2415, 495));

    // Analog inputs: reading, brace, zero row, span row. The first two stand
    // as in the canonical window; the third is this build's own.
    fourInputs(c, 2);
    // Shows M14 through the readings table, above input 3's zero and span rows.
    c.push_back(control(T::Label, "Label33", "Label33", 240, 3960, 615, 375));
    // Command23 and Command22 send Text22 and Text21 as codes 82 and 83. The refresh shows E82 and
    // E83 back in Label3 and Label4.
    bracedInput(c, kInputColumns, "Label28_8", 3600,
                {"Command23", "Zero- Ain3", "Label3", "Text22"},
                {"Command22", "Span- Ain3", "Label4", "Text21"});

    // Analog outputs.
    threeOutputFrames(c);

    // Modbus switch and controller address.
    c.push_back(control(T::CheckBox, "Check1", "Usar Modbus", 2640, 4800, 1455, 375));
    // In this row, Command27 sends Text26 under code 29. The dispatch writes E29, and the refresh
    // shows it in Label45.
    addressRow(c, {.captionLeft = 240,
                   .captionTop = 5280,
                   .valueLeft = 1320,
                   .valueTop = 5280,
                   .textLeft = 2160,
                   .textTop = 5400,
                   .buttonLeft = 2880,
                   .buttonTop = 5280});

    // Clock: day, hours, minutes, seconds.
    clockRow(c, 5880);

    // Below the initial client area: reached by enlarging the window or by Tab.
    c.push_back(
        control(T::CheckBox, "Check2", "Q5 - Gerador Pulsos/Step Motor", 240, 8520, 2895, 255));

    // Template controls this build keeps but never shows.
    hiddenTemplateButtons(c, {"Command3", "Command4", "Command7", "Command8", "Command12",
                              "Command13", "Command14", "Command15", "Command16", "Command17",
                              "Command20", "Command21", "Command24", "Command25", "Command26"});
    // Frame4 and its children stay hidden, yet the refresh still fills Label57, Label58 and
    // Label59 from M36, E87 and E86.
    c.push_back(hidden(T::Frame, "Frame4", "Ajuste Saída Analógica AO4"));
    c.push_back(hidden(T::Button, "Command38", "4 mA(340 - 420)", "Frame4"));
    c.push_back(hidden(T::Button, "Command37", "20 mA(45 - 55)", "Frame4"));
    c.push_back(hidden(T::Button, "Command36", "M36(AO4)", "Frame4"));
    for (const char* name : {"Text35", "Text36", "Text37"}) {
        c.push_back(hidden(T::TextBox, name, "0", "Frame4"));
    }
    for (const char* name : {"Label57", "Label58", "Label59"}) {
        c.push_back(hidden(T::Label, name, name, "Frame4"));
    }
    for (const char* name :
         {"Text3", "Text4", "Text7", "Text8", "Text12", "Text13", "Text14", "Text15", "Text16",
          "Text19", "Text20", "Text23", "Text24", "Text25"}) {
        c.push_back(hidden(T::TextBox, name, "0"));
    }
    for (const char* name :
         {"Label7",  "Label8",  "Label9",  "Label10", "Label12", "Label13", "Label14",
          "Label15", "Label16", "Label19", "Label21", "Label23", "Label24", "Label31",
          "Label32", "Label34", "Label35", "Label36", "Label37", "Label38", "Label11",
          "Label48", "Label17", "Label26", "Label27", "Label41"}) {
        c.push_back(hidden(T::Label, name, name));
    }
    c.push_back(hidden(T::Label, "Label49", "Junta Fria"));
    for (const char* name : {"Label29", "Label28_2", "Label28_3", "Label28_4", "Label28_5",
                             "Label28_6", "Label28_7"}) {
        c.push_back(hidden(T::Label, name, "{"));
    }
    return c;
}

// Worked path: Command5 sends Text5 as code 80, the dispatch writes E80, and the refresh shows E80
// in Label5 next to the box.
std::vector<CommandDef> commands() {
    return {
        value("Command5", 80, "Text5"),
        value("Command6", 81, "Text6"),
        value("Command1", 70, "Text1"),
        value("Command2", 71, "Text2"),
        value("Command23", 82, "Text22"),
        value("Command22", 83, "Text21"),
        value("Command19", 73, "Text17"),
        value("Command18", 72, "Text18"),
        value("Command33", 17, "Text32"),
        value("Command29", 77, "Text29"),
        value("Command30", 76, "Text28"),
        value("Command34", 18, "Text33"),
        value("Command31", 79, "Text31"),
        value("Command32", 78, "Text30"),
        value("Command35", 19, "Text34"),
        value("Command27", 29, "Text26"),
        command("Check1", CommandKind::CheckBox, 28),
        value("Command9", 66, "Text9"),
        value("Command10", 67, "Text10"),
        command("Command11", CommandKind::Bcd, 68, "Text11"),
        command("Command28", CommandKind::QueueOnly, 69),
        command("Check2", CommandKind::CheckBox, 74),
    };
}

// Six codes fall under the bound of 40: 17 to 19 and 36 go to M registers of the same number, and
// 28 and 29 go to E28 and E29. This is how Check1 and the address button reach their registers in
// this build.
DispatchTable dispatch() {
    DispatchTable t;
    t.queuedFrom = 40;
    t.below = {writeM(17, 17), writeM(18, 18), writeM(19, 19),
               writeM(36, 36), writeE(29, 29), writeE(28, 28)};
    // Runs to 87, so E86 and E87 (shown by the hidden AO4 labels) are covered as well. Code 75 is
    // skipped as in the range above it.
    for (int code = 70; code <= 87; ++code) {
        if (code != 75) {
            t.above.push_back(writeE(code, code));
        }
    }
    t.above.push_back(writeM(61, 27));
    t.above.push_back(writeM(62, 28));
    addClockFields(t.above);
    return t;
}

Profile make() {
    Profile p;
    p.program = QStringLiteral("calr_8do8di3ao3ai");
    p.title = QStringLiteral("Config. Calibração VELOR-R/8DO8DI3AO3AI");
    p.clientWidth = 8670;
    p.clientHeight = 7125;
    p.controls = controls();
    // The list has 42 entries: input buttons and boxes, the output points, Check1 and the address
    // row, Command28 with Text27, Check2, then the output frames. The hidden Frame4 controls and
    // template buttons are left out.
    p.tabOrder = names(
        {"Command1",  "Command2",  "Command5",  "Command6",  "Command9",  "Command10", "Command11",
         "Text1",     "Text2",     "Text5",     "Text6",     "Text9",     "Text10",    "Text11",
         "Text17",    "Text18",    "Command18", "Command19", "Text21",    "Text22",    "Command22",
         "Command23", "Check1",    "Command27", "Text26",    "Command28", "Text27",    "Check2",
         "Command29", "Command30", "Text28",    "Text29",    "Command31", "Command32", "Text30",
         "Text31",    "Command33", "Text32",    "Command34", "Text33",    "Command35", "Text34"});
    p.commands = commands();
    // Label33, placed with input 3, shows M14, while Label18 and Label20 take M15 and M16.
    p.readings = {read("Label18", M(15)), read("Label19", M(20)), read("Label20", M(16)),
                  read("Label33", M(14)), read("Label22", M(60)), read("Label23", M(65)),
                  read("Label24", M(66)), read("Label25", M(61)), read("Label30", M(62)),
                  read("Label46", M(63))};
    // Pairs each set-point label with the register its button writes. Label11 and Label48 follow
    // E28 and E74, and the sync below mirrors them into Check1 and Check2.
    p.refresh = {read("Label1", E(70)),  read("Label2", E(71)),  read("Label43", E(72)),
                 read("Label42", E(73)), read("Label50", E(76)), read("Label51", E(77)),
                 read("Label52", E(78)), read("Label53", E(79)), read("Label54", M(17)),
                 read("Label55", M(18)), read("Label56", M(19)), read("Label57", M(36)),
                 read("Label5", E(80)),  read("Label6", E(81)),  read("Label3", E(82)),
                 read("Label4", E(83)),  read("Label35", E(84)), read("Label34", E(85)),
                 read("Label58", E(87)), read("Label59", E(86)), read("Label11", E(28)),
                 read("Label45", E(29)), read("Label48", E(74))};
    p.dispatch = dispatch();
    p.sync = {sync("Check1", "Label11"), sync("Check2", "Label48")};
    return p;
}

} // namespace

// Built once on first call, with initialisation that C++ makes thread-safe, then shared by
// reference.
const Profile& calr_8do8di3ao3ai() {
    static const Profile profile = make();
    return profile;
}

} // namespace velor::cal
