#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

// E28 set: the sync ticks the hidden "Usar Modbus", whose code 28 the write
// tick drops, so nothing goes back.
const bool registered = addBuildCase({
    calr_8do8di3ao2tai2ai,
    {"E70", "E71", "E72", "E73", "E76", "E77", "E78", "E79", "M17", "M18",
     "M19", "E80", "E81", "E82", "E83", "E84", "E85", "E28", "E29", "E74"},
    {"M15", "M20", "M16", "M13", "M14", "M60", "M65", "M66", "M61", "M62", "M63"},
    {{"E28", 1}},
    {},
    {
        {"Command5", "Text5", "1000", {"57 45 50 03 E8 0D"}},
        {"Command6", "Text6", "-1", {"57 45 51 FF FF 0D"}},
        {"Command1", "Text1", "256", {"57 45 46 01 00 0D"}},
        {"Command2", "Text2", "300", {"57 45 47 01 2C 0D"}},
        {"Command3", "Text3", "3", {"57 45 52 00 03 0D"}},
        {"Command4", "Text4", "65535", {"57 45 53 FF FF 0D"}},
        {"Command23", "Text22", "100", {"57 45 54 00 64 0D"}},
        {"Command22", "Text21", "2.5", {"57 45 55 00 02 0D"}},
        {"Command19", "Text17", "420", {"57 45 49 01 A4 0D"}},
        {"Command18", "Text18", "55", {"57 45 48 00 37 0D"}},
        {"Command33", "Text32", "500", {"57 4D 11 01 F4 0D"}},
        {"Command29", "Text29", "340", {"57 45 4D 01 54 0D"}},
        {"Command30", "Text28", "45", {"57 45 4C 00 2D 0D"}},
        {"Command34", "Text33", "-2", {"57 4D 12 FF FE 0D"}},
        {"Command31", "Text31", "1.5", {"57 45 4F 00 02 0D"}},
        {"Command32", "Text30", "3.5", {"57 45 4E 00 04 0D"}},
        {"Command35", "Text34", "32767", {"57 4D 13 7F FF 0D"}},
        {"Command9", "Text9", "30", {"57 4D 42 00 30 0D", "57 4D 41 00 01 0D"}},
        {"Command10", "Text10", "45", {"57 4D 43 00 45 0D", "57 4D 41 00 02 0D"}},
        {"Command11", "Text11", "23", {"57 4D 44 00 23 0D", "57 4D 41 00 03 0D"}},
        {"Command28", "Text27", "25", {"57 4D 45 00 25 0D", "57 4D 41 00 04 0D"}},
        {"Check2", "", "", {"57 45 4A 00 01 0D"}},
        {"Check2", "", "", {"57 45 4A 00 00 0D"}},
    },
});

} // namespace
} // namespace velor::cal::test
