#include "display.h"

#include "protocol.h"

#include <array>
#include <charconv>
#include <cmath>

namespace velor::pid {

// The replies were checked when they were read (wholeReply): here they are
// only cut.
double fieldValue(const QString& text, int p) {
    return leadingNumber(
        cutReplyAt(text.toLatin1(), p, ReplyCut::Extent::FiveCharacters).value_or(QString()));
}

std::optional<QString> entryText(const QString& reply, int p) {
    return cutReplyAt(reply.toLatin1(), p, ReplyCut::Extent::BeforeLastCharacter);
}

std::optional<BarGeometry> barGeometry(double v, double factor) {
    if (!(v >= 0))
        return std::nullopt;
    const double h = v * factor;
    return BarGeometry{kBarBaseline - h, h};
}

QString readoutText(double v) {
    const double t = v / 10 + 0.0; // no "-0"
    std::array<char, 400> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), t, std::chars_format::fixed);
    QString text = res.ec == std::errc() ? QString::fromLatin1(buf.data(), res.ptr - buf.data())
                                         : QStringLiteral("0");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    if (text.size() >= 2 && !text.contains(QLatin1Char(',')))
        text.append(QStringLiteral(",0"));
    return text;
}

double readoutValue(const QString& readout) {
    QString t = readout;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return leadingNumber(t);
}

} // namespace velor::pid
