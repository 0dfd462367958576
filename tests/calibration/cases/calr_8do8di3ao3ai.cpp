/*
 * Registers the calibration case for the calr_8do8di3ao3ai build. It lists the registers of the
 * refresh and of the tick-3 readings, in order. E28 is preset to 1, so the check-box sync writes
 * it back as the one frame of the second cycle. It then gives the frames each shown button or box
 * must send.
 */
#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

// Each frame carries the register number, then the typed value as two bytes, high first. For
// example, Command5 with 1000 writes register 0x50 = 80 with 03 E8, and -1 goes out as FF FF.
// Check1 unticks the box the sync ticked, so it writes 0 to E28. Each clock button sends its value
// in BCD (30 as 0x30) to M66 through M69, then its field number 1 to 4 to M65.
const bool registered = addBuildCase({
    calr_8do8di3ao3ai,
    {"E70", "E71", "E72", "E73", "E76", "E77", "E78", "E79", "M17", "M18", "M19", "M36",
     "E80", "E81", "E82", "E83", "E84", "E85", "E87", "E86", "E28", "E29", "E74"},
    {"M15", "M20", "M16", "M14", "M60", "M65", "M66", "M61", "M62", "M63"},
    {{"E28", 1}},
    {"57 45 1C 00 01 0D"},
    {
        {"Command5", "Text5", "1000", {"57 45 50 03 E8 0D"}},
        {"Command6", "Text6", "-1", {"57 45 51 FF FF 0D"}},
        {"Command1", "Text1", "13", {"57 45 46 00 0D 0D"}},
        {"Command2", "Text2", "2", {"57 45 47 00 02 0D"}},
        {"Command23", "Text22", "3", {"57 45 52 00 03 0D"}},
        {"Command22", "Text21", "4", {"57 45 53 00 04 0D"}},
        {"Command19", "Text17", "380", {"57 45 49 01 7C 0D"}},
        {"Command18", "Text18", "50", {"57 45 48 00 32 0D"}},
        {"Command33", "Text32", "500", {"57 4D 11 01 F4 0D"}},
        {"Command29", "Text29", "381", {"57 45 4D 01 7D 0D"}},
        {"Command30", "Text28", "51", {"57 45 4C 00 33 0D"}},
        {"Command34", "Text33", "501", {"57 4D 12 01 F5 0D"}},
        {"Command31", "Text31", "382", {"57 45 4F 01 7E 0D"}},
        {"Command32", "Text30", "52", {"57 45 4E 00 34 0D"}},
        {"Command35", "Text34", "502", {"57 4D 13 01 F6 0D"}},
        {"Command27", "Text26", "7", {"57 45 1D 00 07 0D"}},
        {"Check1", "", "", {"57 45 1C 00 00 0D"}},
        {"Command9", "Text9", "30", {"57 4D 42 00 30 0D", "57 4D 41 00 01 0D"}},
        {"Command10", "Text10", "45", {"57 4D 43 00 45 0D", "57 4D 41 00 02 0D"}},
        {"Command11", "Text11", "12", {"57 4D 44 00 12 0D", "57 4D 41 00 03 0D"}},
        {"Command28", "Text27", "25", {"57 4D 45 00 25 0D", "57 4D 41 00 04 0D"}},
    },
});

} // namespace
} // namespace velor::cal::test
