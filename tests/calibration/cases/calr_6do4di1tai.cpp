#include "../profilecases.h"
#include "profiles.h"

namespace velor::cal::test {
namespace {

// E28 set: the sync ticks the hidden "Usar Modbus", and its code 28 writes
// the flag back to E28 unchanged.
const bool registered = addBuildCase({
    calr_6do4di1tai,
    {"E70", "E71", "E72", "E73", "E28", "E29", "E74"},
    {"M16", "M15"},
    {{"E28", 1}},
    {"57 45 1C 00 01 0D"},
    {
        {"Command1", "Text1", "100", {"57 45 46 00 64 0D"}},
        {"Command2", "Text2", "-300", {"57 45 47 FE D4 0D"}},
        {"Command19", "Text17", "380", {"57 45 49 01 7C 0D"}},
        {"Command18", "Text18", "50", {"57 45 48 00 32 0D"}},
        {"Check2", "", "", {"57 45 4A 00 01 0D"}},
        {"Check2", "", "", {"57 45 4A 00 00 0D"}},
    },
});

} // namespace
} // namespace velor::cal::test
