/*
 * Parses a value box's text by hand, so only the forms the header lists are accepted. It skips
 * leading spaces and reads one sign and a hex prefix, then checks the digits one at a time,
 * testing the range after each digit. notAnIntegerMessage formats the rejection text around the
 * original input.
 */
#include "wholenumber.h"

namespace velor::nvedit {

namespace {
// Gives the value of one hexadecimal digit, or -1 for anything else, including non-ASCII
// characters.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}
} // namespace

std::optional<qint32> wholeNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }

    bool hex = false;
    if (i < n && (text.at(i) == QLatin1Char('$') || text.at(i) == QLatin1Char('x') ||
                  text.at(i) == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with nothing after it, such as "-", "$" or "0x", is rejected here; a lone
    // "0" skips the prefix test and is read as decimal.
    if (i >= n)
        return std::nullopt; // no digits

    if (hex) {
        quint64 v = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text.at(i));
            if (d < 0)
                return std::nullopt;
            v = v * 16 + static_cast<quint64>(d);
            // The range is checked after each digit, so "$100000000" fails at its ninth digit
            // before v can grow further.
            if (v > 0xFFFFFFFFull)
                return std::nullopt;
        }
        const auto pattern = static_cast<quint32>(v);
        // Negation is done on the unsigned pattern: "-$1" gives 0xFFFFFFFF, which is -1, and
        // "$80000000" gives -2147483648.
        return static_cast<qint32>(negative ? 0u - pattern : pattern);
    }

    qint64 v = 0;
    // The negative limit is one larger, so "-2147483648" parses; v is 64 bits wide, so the test
    // itself cannot overflow.
    const qint64 limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        // Trailing spaces count as non-digits, so "12 " is rejected.
        if (u < u'0' || u > u'9')
            return std::nullopt;
        v = v * 10 + (u - u'0');
        if (v > limit)
            return std::nullopt;
    }
    return static_cast<qint32>(negative ? -v : v);
}

QString notAnIntegerMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

} // namespace velor::nvedit
