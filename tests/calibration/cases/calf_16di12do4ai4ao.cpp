// The two VELOR-F OEM builds read and write alike; the smaller window shows
// only the rows of inputs 1 and 2 and outputs AO1 and AO2, without the clock.
#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

const QStringList kRefresh = {"E26", "E27", "E72", "E73", "E76", "E77", "E78", "E79",
                              "M37", "M38", "M39", "M40", "E24", "E25", "E30", "E31",
                              "E32", "E33", "E87", "E86", "E28", "E29", "E74"};
const QStringList kReadings = {"M8", "M9", "M13", "M14", "M60", "M65", "M66", "M61", "M62", "M63"};
// Both flags set: Check1 queues 28, then Check2 replaces it with 74 in the
// one queue slot, so only E74 goes back.
const QList<std::pair<QString, int>> kPreset = {{"E28", 1}, {"E74", 1}};
const QStringList kSyncWrites = {"57 45 4A 00 01 0D"};

// Zero and span of the inputs go to E24 to E33, whatever code the button
// queues.
const QList<PressCase> kInputs12 = {
    {"Command5", "Text5", "1000", {"57 45 18 03 E8 0D"}},
    {"Command6", "Text6", "-1", {"57 45 19 FF FF 0D"}},
    {"Command1", "Text1", "13", {"57 45 1A 00 0D 0D"}},
    {"Command2", "Text2", "2", {"57 45 1B 00 02 0D"}},
};
const QList<PressCase> kInputs34 = {
    {"Command3", "Text3", "3", {"57 45 1E 00 03 0D"}},
    {"Command4", "Text4", "4", {"57 45 1F 00 04 0D"}},
    {"Command23", "Text22", "5", {"57 45 20 00 05 0D"}},
    {"Command22", "Text21", "6", {"57 45 21 00 06 0D"}},
};
const QList<PressCase> kOutputs12 = {
    {"Command19", "Text17", "1100", {"57 45 49 04 4C 0D"}},
    {"Command18", "Text18", "2200", {"57 45 48 08 98 0D"}},
    {"Command33", "Text32", "500", {"57 4D 25 01 F4 0D"}},
    {"Command29", "Text29", "1101", {"57 45 4D 04 4D 0D"}},
    {"Command30", "Text28", "2201", {"57 45 4C 08 99 0D"}},
    {"Command34", "Text33", "501", {"57 4D 26 01 F5 0D"}},
};
const QList<PressCase> kOutputs34 = {
    {"Command31", "Text31", "1102", {"57 45 4F 04 4E 0D"}},
    {"Command32", "Text30", "2202", {"57 45 4E 08 9A 0D"}},
    {"Command35", "Text34", "502", {"57 4D 27 01 F6 0D"}},
    {"Command38", "Text36", "1103", {"57 45 57 04 4F 0D"}},
    {"Command37", "Text37", "2203", {"57 45 56 08 9B 0D"}},
    {"Command36", "Text35", "503", {"57 4D 28 01 F7 0D"}},
};
// The sync has ticked "Usar Modbus": a click clears it.
const QList<PressCase> kSwitchAndAddress = {
    {"Check1", "", "", {"57 45 1C 00 00 0D"}},
    {"Command27", "Text26", "7", {"57 45 1D 00 07 0D"}},
};
const QList<PressCase> kClock = {
    {"Command9", "Text9", "30", {"57 4D 42 00 30 0D", "57 4D 41 00 01 0D"}},
    {"Command10", "Text10", "45", {"57 4D 43 00 45 0D", "57 4D 41 00 02 0D"}},
    {"Command11", "Text11", "12", {"57 4D 44 00 12 0D", "57 4D 41 00 03 0D"}},
    {"Command28", "Text27", "25", {"57 4D 45 00 25 0D", "57 4D 41 00 04 0D"}},
};

const bool registeredFour = addBuildCase({
    calf_16di12do4ai4ao,
    kRefresh,
    kReadings,
    kPreset,
    kSyncWrites,
    kInputs12 + kInputs34 + kOutputs12 + kOutputs34 + kSwitchAndAddress + kClock,
});

const bool registeredTwo = addBuildCase({
    calf_8di6do2ai2ao,
    kRefresh,
    kReadings,
    kPreset,
    kSyncWrites,
    kInputs12 + kOutputs12 + kSwitchAndAddress,
});

} // namespace
} // namespace velor::cal::test
