#pragma once

// The clock and date fields of the controller as the user types them: a
// whole number within the field's range, written as one byte. Pure functions,
// no widgets.

#include <QString>
#include <optional>

namespace velor::cal {

enum class ClockDigits {
    Bcd,   // two-digit BCD: 23 is written as 0x23
    Digit, // one plain digit
};

// One clock or date field: what the messages call it, the whole numbers it
// takes and how its byte is written.
struct ClockField {
    QString name;
    int lowest = 0;
    int highest = 99;
    ClockDigits digits = ClockDigits::Bcd;
};

// The byte an entry writes into the field: a whole number of decimal digits
// ("5", "05", blanks around it allowed) within the field's range, in
// two-digit BCD ("23" -> 0x23, "5" -> 0x05) or as one plain digit. Nothing
// for any other text: "", "abc", "1.5", "-1", "0x1F" or a number out of
// range.
std::optional<quint8> clockFieldByte(const QString& text, const ClockField& field);

// The message for an entry that clockFieldByte() refuses; it names the field
// and its range.
QString clockFieldMessage(const QString& text, const ClockField& field);

} // namespace velor::cal
