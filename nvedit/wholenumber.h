// Strict whole-number reading of a value box: the text must be one integer
// and nothing else.
#pragma once

#include <QString>
#include <optional>

namespace velor::nvedit {

// Accepts optional leading spaces, an optional "+" or "-", then either
// decimal digits whose value lies in -2147483648..2147483647, or a
// hexadecimal number introduced by "$", "x", "X", "0x" or "0X" that fits in
// 32 bits and is taken as a 32-bit pattern ("$FFFFFFFF" is -1; a "-" in
// front negates it). Nothing may follow the digits. Anything else, the empty
// text included, gives nothing.
std::optional<qint32> wholeNumber(const QString& text);

// The message shown when a value box does not hold a whole number.
QString notAnIntegerMessage(const QString& text);

} // namespace velor::nvedit
