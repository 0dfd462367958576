// What the loop panel shows, as pure functions of the raw reply texts: the
// value fields, the entry-box cut, the bars and the big readout.
#pragma once

#include <QString>
#include <optional>

namespace velor::pid {

// Bars grow upward from this line (twips from the top of the window).
constexpr double kBarBaseline = 7650.0;
// Bar height per raw unit (tenths of a percent).
constexpr double kPvSpBarFactor = 5.35;
constexpr double kOvBarFactor = 3.45;

// The registers of loop N: N plus these offsets.
namespace offset {
constexpr int PV = 24; // M
constexpr int SP = 30; // M
constexpr int OV = 8;  // M
constexpr int GP = 33; // E
constexpr int TI = 37; // E
constexpr int TD = 41; // E
} // namespace offset
// The register the connection probe reads (M).
constexpr int kProbeRegister = 59;
// The register byte of the address read.
constexpr int kAddressRegister = 1;

// A value field of a reply text: the leading number of the (up to) five
// characters of text from position p (counting from 1); 0 when there is no
// number.
double fieldValue(const QString& text, int p);

// The value text of a reply for an entry box, its value starting at position
// p: the reply without the letter and register digits before p and without
// its last character. Nothing when the reply is shorter than p characters (a
// failed or cut-off read): the box is then left alone.
std::optional<QString> entryText(const QString& reply, int p);

struct BarGeometry {
    double top = 0;    // twips
    double height = 0; // twips
    bool operator==(const BarGeometry&) const = default;
};

// A bar for raw value v at factor twips per unit: its bottom on the baseline.
// Nothing for a negative value (the bar keeps its size).
std::optional<BarGeometry> barGeometry(double v, double factor);

// The big readout of raw value v: v / 10 in its shortest decimal form with a
// decimal comma, ",0" appended to a text of two or more characters without a
// decimal part (1234 -> "123,4", 120 -> "12,0", 5 -> "0,5", 50 -> "5").
QString readoutText(double v);

// The number a readout text shows (its comma read as the decimal point).
double readoutValue(const QString& readout);

} // namespace velor::pid
