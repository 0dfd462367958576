// VELOR-D-OEM/RTC: two analog inputs, the real-time clock with its date,
// two rows joining two 16-bit registers into one 32-bit value, and an output
// frame with an "M17" button below the initial client area.
#include "families.h"
#include "layout.h"
#include "profiles.h"

namespace velor::cal {

namespace {

using namespace def;
using T = ControlType;

constexpr ClockRows kClockRows{3240, 3480, 3840};

void clockBlock(std::vector<ControlDef>& c) {
    ControlDef heading = control(T::Label, "Label47", "Ajuste RTC", 480, 2880, 2295, 255);
    heading.pointSize = 12;
    heading.bold = true;
    c.push_back(heading);

    const ClockColumn columns[] = {
        // Clock: day field, hours, minutes, seconds.
        {"Label46", 600, 255, 375, "Text27", 600, 375, "Command28", "D"},
        {"Label30", 1440, 255, 375, "Text11", 1320, 375, "Command11", "H"},
        {"Label25", 1800, 255, 375, "Text10", 1680, 375, "Command10", "M"},
        {"Label22", 2160, 255, 375, "Text9", 2040, 375, "Command9", "S"},
        // Date: day, month, year.
        {"Label48", 2880, 375, 255, "Text30", 2760, 495, "Command32", "D"},
        {"Label49", 3360, 375, 255, "Text29", 3240, 495, "Command31", "M"},
        {"Label51", 3840, 375, 255, "Text31", 3720, 495, "Command30", "A"},
    };
    for (const ClockColumn& column : columns)
        clockColumn(c, kClockRows, column);
    c.push_back(control(T::Label, "Label40", ":", 1680, kClockRows.label, 135, 255));
    c.push_back(control(T::Label, "Label39", ":", 2040, kClockRows.label, 135, 255));
    c.push_back(control(T::Label, "Label50", "/", 3120, kClockRows.label, 255, 375));
    c.push_back(control(T::Label, "Label52", "/", 3600, kClockRows.label, 255, 375));
}

// A 32-bit row: its name, the joined value and, right of it, the high and
// the low register each with its name. The value labels are highlighted.
struct JoinedRowPlace {
    const char* name;
    const char* nameCaption;
    const char* value;
    const char* highName;
    const char* highCaption;
    const char* high;
    const char* lowName;
    const char* lowCaption;
    const char* low;
    int top;
};

void joinedRowControls(std::vector<ControlDef>& c, const JoinedRowPlace& row) {
    c.push_back(control(T::Label, row.name, row.nameCaption, 120, row.top, 375, 255));
    c.push_back(highlighted(control(T::Label, row.value, "0", 600, row.top, 975, 255)));
    c.push_back(control(T::Label, row.highName, row.highCaption, 1800, row.top, 375, 255));
    c.push_back(highlighted(control(T::Label, row.high, row.high, 2280, row.top, 615, 255)));
    c.push_back(control(T::Label, row.lowName, row.lowCaption, 3120, row.top, 375, 255));
    c.push_back(highlighted(control(T::Label, row.low, row.low, 3600, row.top, 615, 255)));
}

std::vector<ControlDef> controls() {
    std::vector<ControlDef> c;
    compactInputs(c, "Label20", "Label21");
    c.push_back(control(T::CheckBox, "Check1", "Usar Modbus", 3120, 2040, 1455, 375));
    addressRow(c, {480, 2400, 1560, 2400, 2640, 2520, 3480, 2520});
    clockBlock(c);
    joinedRowControls(c, {"Label65", "L9", "Label53", "Label67", "M34", "Label56", "Label69", "M33",
                          "Label55", 4320});
    joinedRowControls(c, {"Label66", "L10", "Label57", "Label68", "M32", "Label59", "Label70",
                          "M31", "Label60", 4680});

    // Below the initial client area: reached by enlarging the window or by Tab.
    outputFrame(c, kLowOutputFrame, "Frame1", "Ajuste Saída Analógica", 3720, 7080,
                {{"Command19", "4 mA(340 - 420)", "Text17", "Label43"},
                 {"Command18", "20 mA(45 - 55)", "Text18", "Label42"}});
    c.push_back(control(T::Button, "Command29", "M17", 3960, 8640, 1095, 375));
    c.push_back(control(T::TextBox, "Text28", "0", 5400, 8640, 1095, 375));

    // Template controls this build keeps but never shows.
    hiddenSpareButtons(c);
    hiddenNamed(c, T::Label,
                {"Label1",  "Label2",  "Label3",  "Label4",  "Label9",  "Label10", "Label18",
                 "Label12", "Label13", "Label14", "Label15", "Label16", "Label31", "Label32",
                 "Label33", "Label34", "Label35", "Label36", "Label37", "Label38", "Label54",
                 "Label58", "Label11", "Label17", "Label19", "Label23", "Label24", "Label61",
                 "Label62", "Label63", "Label64", "Label41", "Label26", "Label27"});
    hiddenNamed(c, T::Label,
                {"Label28_0", "Label28_3", "Label28_4", "Label28_5", "Label28_6", "Label28_7",
                 "Label28_8", "Label29"},
                "{");
    return c;
}

// The compact window's handlers and the clock and date buttons.
std::vector<CommandDef> commands() {
    std::vector<CommandDef> list = compactCommands();
    list.push_back(command("Command28", CommandKind::QueueOnly, 69));
    list.push_back(command("Command11", CommandKind::Bcd, 68, "Text11"));
    list.push_back(value("Command10", 67, "Text10"));
    list.push_back(value("Command9", 66, "Text9"));
    list.push_back(command("Command32", CommandKind::QueueOnly, 73));
    list.push_back(command("Command31", CommandKind::QueueOnly, 74));
    list.push_back(command("Command30", CommandKind::QueueOnly, 75));
    return list;
}

Profile make() {
    Profile p;
    p.program = QStringLiteral("adjd_rtc");
    p.title = QStringLiteral("Config. Calibração VELOR-D-OEM/RTC");
    p.clientWidth = 5190;
    p.clientHeight = 5160;
    p.controls = controls();
    p.commands = commands();
    p.readings = compactReadings();
    // The date, both halves of L9 and L10, M33 to M37 into hidden labels and
    // the output frame's two points.
    p.readings.insert(p.readings.end(),
                      {read("Label48", M(70)), read("Label49", M(71)), read("Label51", M(72)),
                       read("Label55", M(33)), read("Label56", M(34)), read("Label60", M(31)),
                       read("Label59", M(32)), read("Label62", M(33)), read("Label61", M(34)),
                       read("Label64", M(36)), read("Label63", M(37)), read("Label42", E(7)),
                       read("Label43", E(8))});
    p.joinedRows = {
        {QStringLiteral("Label53"), QStringLiteral("Label56"), QStringLiteral("Label55")},
        {QStringLiteral("Label57"), QStringLiteral("Label59"), QStringLiteral("Label60")}};
    p.refresh = inputConstantsRefresh();
    p.dispatch = compactDispatch();
    // The date: day, month and year, each with its field number for M65.
    p.dispatch.above.push_back(clockSet(73, "Text30", 5, dateDay()));
    p.dispatch.above.push_back(clockSet(74, "Text29", 6, dateMonth()));
    p.dispatch.above.push_back(clockSet(75, "Text31", 7, dateYear()));
    p.sync = {sync("Check1", "Label11")};
    return p;
}

} // namespace

const Profile& adjd_rtc() {
    static const Profile profile = make();
    return profile;
}

} // namespace velor::cal
