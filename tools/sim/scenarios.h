// Named sets of live behaviour and starting values for the simulated
// controller (the demo a tool is shown against).
#pragma once

#include "simcontroller.h"

#include <QString>
#include <QStringList>

namespace velor::sim {

// Applies a named scenario; false when no scenario has that name.
bool applyScenario(SimController& controller, const QString& name);
QStringList scenarioNames();

} // namespace velor::sim
