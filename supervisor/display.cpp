/*
 * Turns stored reply texts into what the panel shows. replyReading and entryText cut a field out
 * of a reply at a 1-based position. Readings then become bar geometry, the plotted percent and the
 * comma-decimal readout text; readoutText goes through plotValue, so the readout and the chart
 * always agree.
 */
#include "display.h"

#include "protocol.h"

#include <array>
#include <charconv>
#include <cmath>

namespace velor::pid {

// The replies were checked when they were read (wholeReply): here they are
// only cut.
Reading replyReading(const std::optional<QString>& reply, int p) {
    if (!reply)
        return std::nullopt;
    const auto field = cutReplyAt(reply->toLatin1(), p, ReplyCut::Extent::FiveCharacters);
    if (!field)
        return std::nullopt;
    return leadingNumberOf(*field);
}

std::optional<QString> entryText(const std::optional<QString>& reply, int p) {
    if (!reply)
        return std::nullopt;
    return cutReplyAt(reply->toLatin1(), p, ReplyCut::Extent::BeforeLastCharacter);
}

std::optional<BarGeometry> barGeometry(Reading v, double factor) {
    if (!v)
        return BarGeometry{kBarBaseline, 0};
    // The negated test rejects NaN as well as negative values.
    if (!(*v >= 0))
        return std::nullopt;
    // For example, 1000 (100 %) at factor 5.35 gives a height of 5350 and a top of 7650 − 5350 =
    // 2300 twips.
    const double h = *v * factor;
    return BarGeometry{kBarBaseline - h, h};
}

QString readoutText(Reading v) {
    // The readout shows the number the chart plots.
    const auto shown = plotValue(v);
    if (!shown)
        return {};
    // Adding 0.0 turns -0.0 into +0.0.
    const double t = *shown + 0.0; // no "-0"
    std::array<char, 400> buf{};
    // Fixed format with no precision gives the shortest exact form; for example, 123.4 becomes
    // "123.4", then "123,4".
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), t, std::chars_format::fixed);
    QString text = res.ec == std::errc() ? QString::fromLatin1(buf.data(), res.ptr - buf.data())
                                         : QStringLiteral("0");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    // One-character results such as "5" get no ",0", while "12" becomes "12,0".
    if (text.size() >= 2 && !text.contains(QLatin1Char(',')))
        text.append(QStringLiteral(",0"));
    return text;
}

std::optional<double> plotValue(Reading v) {
    if (!v)
        return std::nullopt;
    return *v / 10;
}

} // namespace velor::pid
