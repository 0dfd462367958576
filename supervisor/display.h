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

// A reading: the value one read brought, or nothing. Nothing stands for a
// read that failed, a reply with no number where its value stands, and a
// value that is no longer read (polling stopped, or the line changed). The
// readout, the bars and the chart all show a reading the same way: a value,
// or for nothing no value at all, never 0 in its place.
using Reading = std::optional<double>;

// The reading of a reply kept whole (none after a failed read), its value
// starting at position p (counting from 1): the leading number of the (up
// to) five characters from p. Nothing when there is no reply, the reply ends
// before p, or those characters hold no number.
Reading replyReading(const std::optional<QString>& reply, int p);

// The value text of a reply for an entry box, its value starting at position
// p: the reply without the letter and register digits before p and without
// its last character. Nothing when there is no reply or it is shorter than p
// characters (a failed or cut-off read): the box is then left alone.
std::optional<QString> entryText(const std::optional<QString>& reply, int p);

struct BarGeometry {
    double top = 0;    // twips
    double height = 0; // twips
    bool operator==(const BarGeometry&) const = default;
};

// A bar for reading v (raw units) at factor twips per unit: its bottom on the
// baseline. No reading gives no bar (height 0). Nothing for a negative value
// (the bar keeps its size).
std::optional<BarGeometry> barGeometry(Reading v, double factor);

// The big readout of reading v: v / 10 in its shortest decimal form with a
// decimal comma, ",0" appended to a text of two or more characters without a
// decimal part (1234 -> "123,4", 120 -> "12,0", 5 -> "0,5", 50 -> "5"). No
// reading shows an empty readout.
QString readoutText(Reading v);

// What the chart plots for reading v: the percent the readout shows (v / 10),
// or nothing, which leaves a gap in the track.
std::optional<double> plotValue(Reading v);

} // namespace velor::pid
