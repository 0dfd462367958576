/*
 * Converts LineSettings to and from the text "baud,parity,data bits,stop bits". settingsText
 * writes parity as a lowercase letter. parseSettingsText accepts spaces around any field and a
 * parity letter in either case. It checks the range of every field and keeps flow, DTR and RTS
 * from base.
 */
#include "serialport.h"

#include <QStringList>

namespace velor {

namespace {
QChar parityLetter(LineSettings::Parity p) {
    switch (p) {
    case LineSettings::Parity::None:
        return QLatin1Char('n');
    case LineSettings::Parity::Even:
        return QLatin1Char('e');
    case LineSettings::Parity::Odd:
        return QLatin1Char('o');
    case LineSettings::Parity::Mark:
        return QLatin1Char('m');
    case LineSettings::Parity::Space:
        return QLatin1Char('s');
    }
    return QLatin1Char('n');
}
} // namespace

// For example, 9600 baud, even parity, 7 data bits and 1 stop bit give "9600,e,7,1"; flow and the
// handshake lines are not included.
QString settingsText(const LineSettings& s) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(s.baudRate)
        .arg(parityLetter(s.parity))
        .arg(s.dataBits)
        .arg(s.stopBits);
}

std::optional<LineSettings> parseSettingsText(const QString& text, const LineSettings& base) {
    const QStringList parts = text.trimmed().split(QLatin1Char(','));
    // Exactly four fields are required, so both "9600,n,8" and "9600,n,8,1," are rejected.
    if (parts.size() != 4)
        return std::nullopt;
    LineSettings s = base;
    bool ok = false;
    const qint64 baud = parts[0].trimmed().toLongLong(&ok);
    // The baud is read as 64-bit, so a huge number fails the range check instead of overflowing.
    // Any value in 50..4000000 fits the qint32 cast below.
    if (!ok || baud < 50 || baud > 4000000)
        return std::nullopt;
    s.baudRate = static_cast<qint32>(baud);
    const QString p = parts[1].trimmed().toLower();
    if (p == QLatin1String("n"))
        s.parity = LineSettings::Parity::None;
    else if (p == QLatin1String("e"))
        s.parity = LineSettings::Parity::Even;
    else if (p == QLatin1String("o"))
        s.parity = LineSettings::Parity::Odd;
    else if (p == QLatin1String("m"))
        s.parity = LineSettings::Parity::Mark;
    else if (p == QLatin1String("s"))
        s.parity = LineSettings::Parity::Space;
    else
        return std::nullopt;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return std::nullopt;
    s.dataBits = bits;
    const int stop = parts[3].trimmed().toInt(&ok);
    if (!ok || (stop != 1 && stop != 2))
        return std::nullopt;
    s.stopBits = stop;
    return s;
}

} // namespace velor
