#pragma once

// What each calibration build must put on the wire, written down from its
// model's documentation: the first poll cycle's reads and the frames each
// shown control's write tick sends. Each build's file registers its case.

#include "profile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace velor::cal::test {

struct PressCase {
    QString control; // a button or check box the build shows
    QString textBox; // typed into before the press (empty: nothing typed)
    QString typed;
    // The "W" frames that follow within one poll cycle, as hex ("57 45 18 03 E8 0D").
    QStringList frames;
};

struct BuildCase {
    std::function<const Profile&()> profile;
    QStringList refresh;  // registers of the refresh, in order ("E26", "M37", ...)
    QStringList readings; // registers read at tick 3, in order
    // Registers the controller holds before the window opens ({"E28", 1}).
    QList<std::pair<QString, int>> preset;
    // The "W" frames the check-box sync sends back in the second cycle.
    QStringList syncWrites;
    QList<PressCase> presses;
};

// Adds a build's case to the table; returns true so a file can register at
// static initialisation: `const bool registered = addBuildCase(...);`.
bool addBuildCase(const BuildCase& c);
const QList<BuildCase>& buildCases();

} // namespace velor::cal::test
