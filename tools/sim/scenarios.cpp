#include "scenarios.h"

#include "pidloops.h"

#include <functional>
#include <map>

namespace velor::sim {

namespace {

// Readings that wander in the low M registers and a clock that counts: enough
// to make any tool's live display move.
void demo(SimController& c) {
    // M17..M19 hold output values the tools write, so they stay put.
    for (int r : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20})
        c.addBehaviour(
            driftingReading('M', r, 400 + 150 * (r % 4), 60 + 10 * (r % 16), 20000 + 3000 * r));
    c.setM(60, 0);
    c.addBehaviour(countingClock(60, 61, 62));
}

using Scenario = std::function<void(SimController&)>;
const std::map<QString, Scenario>& scenarios() {
    static const std::map<QString, Scenario> table = {
        {QStringLiteral("demo"), demo},
        {QStringLiteral("quiet"), [](SimController&) {}},
        {QStringLiteral("pid"), setUpPidLoops},
    };
    return table;
}

} // namespace

bool applyScenario(SimController& controller, const QString& name) {
    const auto& table = scenarios();
    const auto it = table.find(name);
    if (it == table.end())
        return false;
    it->second(controller);
    return true;
}

QStringList scenarioNames() {
    QStringList names;
    for (const auto& [name, _] : scenarios())
        names.append(name);
    return names;
}

} // namespace velor::sim
