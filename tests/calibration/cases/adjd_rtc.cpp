#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

const bool registered = addBuildCase({
    adjd_rtc,
    {"E20", "E21", "E22", "E23", "E24", "E25", "E26", "E27", "E28", "E29"},
    {"M14", "M15", "M16", "M60", "M65", "M66", "M61", "M62", "M63", "M70", "M71",
     "M72", "M33", "M34", "M31", "M32", "M33", "M34", "M36", "M37", "E7",  "E8"},
    {{"E28", 1}},
    {"57 45 1C 00 01 0D"},
    {
        {"Command5", "Text5", "1000", {"57 45 18 03 E8 0D"}},
        {"Command6", "Text6", "-1", {"57 45 19 FF FF 0D"}},
        {"Command7", "Text7", "13", {"57 45 1A 00 0D 0D"}},
        {"Command8", "Text8", "2", {"57 45 1B 00 02 0D"}},
        {"Check1", "", "", {"57 45 1C 00 00 0D"}},
        {"Command27", "Text26", "7", {"57 45 1D 00 07 0D"}},
        // The clock's day field is one plain digit: 3, not the BCD 48.
        {"Command28", "Text27", "3", {"57 4D 45 00 03 0D", "57 4D 41 00 04 0D"}},
        {"Command11", "Text11", "12", {"57 4D 44 00 12 0D", "57 4D 41 00 03 0D"}},
        {"Command10", "Text10", "45", {"57 4D 43 00 45 0D", "57 4D 41 00 02 0D"}},
        {"Command9", "Text9", "30", {"57 4D 42 00 30 0D", "57 4D 41 00 01 0D"}},
        // Off the initial client area: the output frame and M17, which
        // leave their high byte staged for the date button after them.
        {"Command19", "Text17", "380", {"57 45 08 01 7C 0D"}},
        {"Command18", "Text18", "50", {"57 45 07 00 32 0D"}},
        {"Command29", "Text28", "500", {"57 4D 11 01 F4 0D"}},
        // The date in BCD, then its field number.
        {"Command32", "Text30", "25", {"57 4D 49 00 25 0D", "57 4D 41 00 05 0D"}},
        {"Command31", "Text29", "12", {"57 4D 4A 00 12 0D", "57 4D 41 00 06 0D"}},
        {"Command30", "Text31", "24", {"57 4D 4B 00 24 0D", "57 4D 41 00 07 0D"}},
    },
});

} // namespace
} // namespace velor::cal::test
