// COM port naming. On Linux COMn is the link "comN" in the folder named by
// VELOR_COM_DIR when that variable is set, whether or not the link is there
// (a missing or dangling link is a port that does not exist, never another
// device), and /dev/ttyS(n-1) when it is not set; other Unix systems name
// ports the same way. On Windows the native COMn names are used unchanged.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace velor {

constexpr int kFirstComPort = 1;
constexpr int kLastComPort = 16;

// The device path behind COMn, by the rule above. Every tool opens, lists and
// probes COMn through this one function.
QString comDevicePath(int n);

// The COM number of a name such as "COM7" or "com7" (1..255), if it is one.
std::optional<int> comNumber(const QString& name);

// The device to open for a port name: COMn resolved, anything else as given.
QString resolvePortName(const QString& name);

// True when COMn resolves to a device that exists and is a serial device (a
// pseudo-terminal counts; a serial node with no hardware behind it does not).
bool portExists(int n);

// What the kernel's tty class folder (normally /sys/class/tty) says of a
// device name: a UART node is serial unless its type is unknown (0), a node
// with a driver behind it is serial, and nothing is known of anything else
// (pseudo-terminals), which is then probed by opening it.
std::optional<bool> serialByTtyClass(const QString& ttyClassDir, const QString& deviceName);

// The numbers of COM1..COM16 that exist, in order.
QList<int> availableComPorts();

} // namespace velor
