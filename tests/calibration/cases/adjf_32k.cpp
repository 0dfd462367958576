#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

// Every button's code is the E register it writes.
const bool registered = addBuildCase({
    adjf_32k,
    {"E30", "E31", "E32", "E33", "E24", "E25", "E26", "E27", "E34", "E35", "E36", "E37", "E38",
     "E39", "E40", "E41", "E28", "E29"},
    {"M8", "M9", "M13", "M14", "M15", "M16", "M17", "M18", "M60", "M61", "M62", "M63", "E7", "E8"},
    {{"E28", 1}},
    {"57 45 1C 00 01 0D"},
    {
        {"Command5", "Text5", "1000", {"57 45 18 03 E8 0D"}},
        {"Command6", "Text6", "-1", {"57 45 19 FF FF 0D"}},
        {"Command7", "Text7", "2", {"57 45 1A 00 02 0D"}},
        {"Command8", "Text8", "3", {"57 45 1B 00 03 0D"}},
        {"Command1", "Text1", "4", {"57 45 1E 00 04 0D"}},
        {"Command2", "Text2", "5", {"57 45 1F 00 05 0D"}},
        {"Command3", "Text3", "6", {"57 45 20 00 06 0D"}},
        {"Command4", "Text4", "7", {"57 45 21 00 07 0D"}},
        {"Command13", "Text12", "8", {"57 45 22 00 08 0D"}},
        {"Command12", "Text13", "9", {"57 45 23 00 09 0D"}},
        {"Command15", "Text14", "10", {"57 45 24 00 0A 0D"}},
        {"Command14", "Text15", "11", {"57 45 25 00 0B 0D"}},
        {"Command21", "Text16", "300", {"57 45 26 01 2C 0D"}},
        {"Command20", "Text20", "12", {"57 45 27 00 0C 0D"}},
        {"Command23", "Text19", "13", {"57 45 28 00 0D 0D"}},
        {"Command22", "Text22", "14", {"57 45 29 00 0E 0D"}},
        {"Command27", "Text26", "15", {"57 45 1D 00 0F 0D"}},
        {"Check1", "", "", {"57 45 1C 00 00 0D"}},
    },
});

} // namespace
} // namespace velor::cal::test
