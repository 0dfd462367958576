/*
 * Each function builds a fresh table on every call. Both dispatch tables set queuedFrom to 30 and
 * codeIsERegister. Their `above` entries are added in the order shown.
 */
#include "families.h"

namespace velor::cal::def {

std::vector<ReadEntry> inputConstantsRefresh() {
    // Ten entries, in the order they are listed.
    return {read("Label1", E(20)), read("Label2", E(21)), read("Label3", E(22)),
            read("Label4", E(23)), read("Label5", E(24)), read("Label6", E(25)),
            read("Label7", E(26)), read("Label8", E(27)), read("Label11", E(28)),
            read("Label45", E(29))};
}

std::vector<ReadEntry> compactReadings() {
    return {read("Label19", M(14)), read("Label20", M(15)), read("Label21", M(16)),
            read("Label22", M(60)), read("Label23", M(65)), read("Label24", M(66)),
            read("Label25", M(61)), read("Label30", M(62)), read("Label46", M(63))};
}

std::vector<CommandDef> compactCommands() {
    return {
        value("Command5", 24, "Text5"),
        value("Command6", 25, "Text6"),
        value("Command7", 26, "Text7"),
        value("Command8", 27, "Text8"),
        command("Check1", CommandKind::CheckBox, 28),
        value("Command27", 29, "Text26"),
        value("Command19", 62, "Text17"),
        value("Command18", 61, "Text18"),
        command("Command29", CommandKind::ValueNoRestart, 70, "Text28"),
    };
}

DispatchTable compactDispatch() {
    DispatchTable t;
    t.queuedFrom = 30;
    t.codeIsERegister = true;
    // Codes 61 and 62 come first, then the clock fields in one-digit form, then code 70. This
    // order is the one the vector keeps.
    t.above = {writeE(61, 7), writeE(62, 8)};
    addClockFields(t.above, ClockDigits::Digit);
    t.above.push_back(writeM(70, 17));
    return t;
}

std::vector<ReadEntry> oneOutputRefresh() {
    return {read("Label1", E(70)),  read("Label2", E(71)),  read("Label43", E(72)),
            read("Label42", E(73)), read("Label11", E(28)), read("Label45", E(29)),
            read("Label48", E(74))};
}

DispatchTable oneOutputDispatch() {
    DispatchTable t;
    t.queuedFrom = 30;
    t.codeIsERegister = true;
    // The loop is inclusive: five entries, each code paired with the same number, from 70 with 70
    // to 74 with 74.
    for (int code = 70; code <= 74; ++code)
        t.above.push_back(writeE(code, code));
    t.above.push_back(writeM(61, 27));
    t.above.push_back(writeM(62, 28));
    // No digits argument is passed here, unlike the compact table, which passes
    // ClockDigits::Digit.
    addClockFields(t.above);
    return t;
}

} // namespace velor::cal::def
