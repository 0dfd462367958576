#include "clockfield.h"

#include <algorithm>

namespace velor::cal {

namespace {

// The whole number of an entry made of decimal digits only, blanks around
// it allowed. Anything beyond three digits (leading zeros aside) is held at
// 1000, past every field's range.
std::optional<int> wholeNumber(const QString& text) {
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    constexpr int kBeyondEveryField = 1000;
    int value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = std::min(value * 10 + (c.unicode() - '0'), kBeyondEveryField);
    }
    return value;
}

} // namespace

std::optional<quint8> clockFieldByte(const QString& text, const ClockField& field) {
    const std::optional<int> value = wholeNumber(text);
    if (!value || *value < field.lowest || *value > field.highest)
        return std::nullopt;
    if (field.digits == ClockDigits::Digit)
        return *value <= 9 ? std::optional<quint8>(static_cast<quint8>(*value)) : std::nullopt;
    if (*value > 99)
        return std::nullopt;
    return static_cast<quint8>((*value / 10) * 16 + *value % 10);
}

QString clockFieldMessage(const QString& text, const ClockField& field) {
    const QString entry = text.trimmed();
    if (entry.isEmpty()) {
        return QStringLiteral("O campo \"%1\" está vazio. Digite um número inteiro de %2 a %3.")
            .arg(field.name)
            .arg(field.lowest)
            .arg(field.highest);
    }
    return QStringLiteral("Valor inválido no campo \"%1\": \"%2\". Digite um número inteiro de "
                          "%3 a %4.")
        .arg(field.name, entry)
        .arg(field.lowest)
        .arg(field.highest);
}

} // namespace velor::cal
