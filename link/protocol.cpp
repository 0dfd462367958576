/*
 * Turns typed text into the two staged bytes of a register value, builds the byte frames sent to
 * the controller, and checks and cuts their replies. Text passes through leadingNumberOf(), then
 * roundHalfEven() and the -32768..65535 range in typedValue(), then splitValue(). A reply goes to
 * cutReply(), which checks the letter and, when asked, the register through replyMatches().
 * cutReplyAt() then takes the value from replyValuePosition(). The functions share no state.
 */
#include "protocol.h"

#include <cmath>
#include <limits>

namespace velor {

std::optional<double> leadingNumberOf(const QString& text) {
    // Blanks are removed from the whole text before the scan, so they may sit inside the number: "
    // -1 2.5" reads as -12.5.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.append(c);
    }
    qsizetype i = 0;
    const qsizetype n = s.size();
    QString number;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number.append(s[i++]);
    bool digits = false;
    while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
        number.append(s[i++]);
        digits = true;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        number.append(s[i++]);
        while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
            number.append(s[i++]);
            digits = true;
        }
    }
    // A sign or point alone is no number: "-" and "." give nothing, while "5." and ".5" read.
    if (!digits)
        return std::nullopt;
    // An exponent is kept only with digits after it: "12e" and "12e+" both read as 12.
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exponent.append(s[j++]);
        bool expDigits = false;
        while (j < n && s[j] >= QLatin1Char('0') && s[j] <= QLatin1Char('9')) {
            exponent.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            number.append(exponent);
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok) {
        // Only a number beyond a double's range gets here: too large gives an
        // infinity, too small (1e-400) is 0.
        if (!std::isinf(v))
            return 0.0;
        return number.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                   : std::numeric_limits<double>::infinity();
    }
    return v;
}

double leadingNumber(const QString& text) {
    return leadingNumberOf(text).value_or(0.0);
}

double roundHalfEven(double x) {
    if (!std::isfinite(x))
        return x;
    const double r = std::round(x); // halves away from zero
    // Only an exact half goes to the even neighbour. 2.5 gives 2*round(1.25) = 2, 3.5 gives
    // 2*round(1.75) = 4, and -2.5 gives -2.
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return r;
}

std::optional<qint32> typedValue(const QString& text) {
    const std::optional<double> number = leadingNumberOf(text);
    if (!number)
        return std::nullopt;
    const double r = roundHalfEven(*number);
    // The negated test also turns away NaN. Example: -32768.5 rounds to -32768 and is taken, while
    // 65535.5 rounds to 65536 and is refused.
    if (!(r >= kLowestTypedValue && r <= kHighestTypedValue))
        return std::nullopt;
    return static_cast<qint32>(r);
}

ValueBytes splitValue(qint32 x) {
    // Example: -1 gives 0xFF, 0xFF; 70000 (0x11170) keeps 0x1170 and gives 0x11, 0x70.
    const auto u = static_cast<quint32>(x);
    return {static_cast<quint8>((u & 0xFF00u) >> 8), static_cast<quint8>(u & 0xFFu)};
}

std::optional<quint8> stagedByte(const QString& text) {
    // leadingNumber gives 0 for text without a number, so such text stages as byte 0; 255.5 rounds
    // to 256 and is refused.
    const double r = roundHalfEven(leadingNumber(text));
    if (!(r >= 0.0 && r <= 255.0))
        return std::nullopt;
    return static_cast<quint8>(r);
}

QString typedValueMessage(const QString& text) {
    // The two messages differ only in their opening words; text with any leading number gets the
    // range message.
    if (!leadingNumberOf(text)) {
        return QStringLiteral("Valor inválido: \"%1\". Digite um número entre %2 e %3.")
            .arg(text.trimmed())
            .arg(kLowestTypedValue)
            .arg(kHighestTypedValue);
    }
    return valueRangeMessage(text);
}

QString valueRangeMessage(const QString& text) {
    return QStringLiteral("Valor fora da faixa: \"%1\". Digite um número entre %2 e %3.")
        .arg(text.trimmed())
        .arg(kLowestTypedValue)
        .arg(kHighestTypedValue);
}

QByteArray writeFrame(Bank bank, quint8 reg, ValueBytes value) {
    QByteArray f;
    f.append('W').append(bankLetter(bank)).append(char(reg)).append(char(value.high));
    f.append(char(value.low)).append(CR);
    return f;
}

QByteArray readFrame(Bank bank, quint8 reg) {
    QByteArray f;
    f.append('R').append(bankLetter(bank)).append(char(reg)).append(CR);
    return f;
}

QByteArray addressedWriteFrame(Bank bank, quint8 address, quint8 reg, ValueBytes value) {
    QByteArray f;
    f.append('W').append(bankLetter(bank)).append(char(address)).append(char(reg));
    f.append(char(value.high)).append(char(value.low)).append(CR);
    return f;
}

QByteArray addressedReadFrame(Bank bank, quint8 address, quint8 reg) {
    QByteArray f;
    f.append('R').append(bankLetter(bank)).append(char(address)).append(char(reg)).append(CR);
    return f;
}

QByteArray addressReadFrame(quint8 reg) {
    QByteArray f("RA");
    f.append(char(reg)).append(CR);
    return f;
}

QByteArray addressWriteFrame(quint8 newAddress) {
    QByteArray f("WA");
    f.append(char(newAddress)).append(CR);
    return f;
}

// Eight bytes: 1, 'W', 'E', reg, high, low, 0xFF, 0xFF.
QByteArray paddedWriteFrame(quint8 reg, ValueBytes value) {
    QByteArray f;
    f.append(char(1)).append('W').append('E').append(char(reg));
    f.append(char(value.high)).append(char(value.low));
    f.append(char(0xFF)).append(char(0xFF));
    return f;
}

QByteArray paddedReadFrame(quint8 reg) {
    QByteArray f;
    f.append(char(1)).append('R').append('E').append(char(reg));
    f.append(QByteArray(4, char(0xFF)));
    return f;
}

int replyValuePosition(quint8 reg) {
    // Example: reg 7 gives 3 ("E7" then the value), reg 87 gives 4, and reg 200 gives 5.
    return reg < 10 ? 3 : reg < 100 ? 4 : 5;
}

bool replyMatches(const QByteArray& reply, char letter, quint8 reg) {
    const int p = replyValuePosition(reg);
    if (reply.size() < p || reply.at(0) != letter)
        return false;
    // mid(1, p - 2) takes exactly as many characters as the register has digits, one to three.
    if (reply.mid(1, p - 2) != QByteArray::number(reg))
        return false;
    // No value has more than five digits: a longer run starts with the
    // remaining digits of a longer register number.
    int run = 0;
    // The loop stops once run passes 5. In "E8700872" read for reg 8, the run from index 2 reaches
    // 6 and the match fails.
    for (qsizetype i = p - 1; i < reply.size() && run <= kReplyValueWidth; ++i) {
        if (reply.at(i) < '0' || reply.at(i) > '9')
            break;
        ++run;
    }
    return run <= kReplyValueWidth;
}

std::optional<QString> cutReplyAt(const QByteArray& reply, int p, ReplyCut::Extent extent) {
    if (p < 1 || reply.size() < p)
        return std::nullopt;
    switch (extent) {
    case ReplyCut::Extent::FiveCharacters:
        return QString::fromLatin1(reply.mid(p - 1, kReplyValueWidth));
    case ReplyCut::Extent::BeforeLastCharacter:
        // Example: "E712345" followed by CR is 8 bytes; with p 3 this gives mid(2, 5), which is
        // "12345".
        return QString::fromLatin1(reply.mid(p - 1, reply.size() - p));
    case ReplyCut::Extent::WholeReply:
        return QString::fromLatin1(reply);
    }
    return std::nullopt;
}

std::optional<QString> cutReply(const QByteArray& reply, char letter, quint8 reg, ReplyCut how) {
    // With Check::Nothing, even an empty reply passes here; cutReplyAt() then refuses it because
    // its size is below p.
    if (how.check != ReplyCut::Check::Nothing && (reply.isEmpty() || reply.at(0) != letter))
        return std::nullopt;
    if (how.check == ReplyCut::Check::Register && !replyMatches(reply, letter, reg))
        return std::nullopt;
    return cutReplyAt(reply, replyValuePosition(reg), how.extent);
}

QString parseReply(const QByteArray& reply, char letter, quint8 reg, bool checkRegister) {
    const ReplyCut how{checkRegister ? ReplyCut::Check::Register : ReplyCut::Check::Letter,
                       ReplyCut::Extent::FiveCharacters};
    return cutReply(reply, letter, reg, how).value_or(QString());
}

OnBits initOnBits() {
    OnBits t{};
    double sum = 0;
    for (int i = 0; i <= 30; ++i) {
        sum += std::ldexp(1.0, i);
        // sum is 2^(i+1)-1, exact in a double. mask[30] is 0x7FFFFFFF, the largest that fits, so
        // all 32 bits are written as -1.
        t.mask[i] = static_cast<qint32>(sum);
    }
    t.mask[31] = -1;
    return t;
}

qint32 lShiftLong(qint32 value, int n) {
    if (n <= 0)
        return value;
    if (n >= 32)
        return 0;
    const OnBits bits = initOnBits();
    const auto u = static_cast<quint32>(value);
    // When bit 31-n is set it becomes bit 31: bits 0..30-n are shifted and the sign bit is set.
    // Example: -1 by 4 keeps 0x07FFFFFF, shifts it to 0x7FFFFFF0 and gives 0xFFFFFFF0, which is
    // -16.
    if (n <= 30 && (u & (1u << (31 - n)))) {
        const quint32 low = u & static_cast<quint32>(bits.mask[30 - n]);
        return static_cast<qint32>((low << n) | 0x80000000u);
    }
    // With n of 31, only bit 0 is kept.
    const quint32 low = n <= 30 ? (u & static_cast<quint32>(bits.mask[31 - n])) : (u & 1u);
    return static_cast<qint32>(low << n);
}

QString hexBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace velor
