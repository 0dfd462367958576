// Controller command protocol: frames, read replies and value bytes.
// Pure functions over byte strings; no port, no widgets.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace velor {

constexpr char CR = '\r';

enum class Bank : char { M = 'M', E = 'E' };

inline char bankLetter(Bank b) {
    return static_cast<char>(b);
}

// The two staged bytes of a register value, high byte first on the wire.
struct ValueBytes {
    quint8 high = 0;
    quint8 low = 0;
    bool operator==(const ValueBytes&) const = default;
};

// --- Typed text -------------------------------------------------------------

// The leading decimal number of a text: blanks, tabs and line feeds anywhere
// are skipped, then an optional sign, digits with "." as decimal point and an
// optional exponent are read up to the first character that does not fit.
// A text without such a number reads as 0 ("12abc" -> 12, "1 000" -> 1000).
double leadingNumber(const QString& text);
// The same number, or nothing when the text has none.
std::optional<double> leadingNumberOf(const QString& text);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2).
double roundHalfEven(double x);

// What two register bytes hold: signed or unsigned 16 bits.
constexpr int kLowestTypedValue = -32768;
constexpr int kHighestTypedValue = 65535;

// The leading number of a typed text rounded to an integer ("12abc" is 12,
// "1.5" is 2, "-1" is -1), or nothing when the text has no number at all
// ("", "abc", "-", "$1F") or the number lies outside what two bytes hold
// (-32768..65535). A value is written as typed or not at all.
std::optional<qint32> typedValue(const QString& text);

// Bits 8..15 and 0..7 of a value (negative values as 16-bit two's complement,
// values above 65535 keep their low 16 bits).
ValueBytes splitValue(qint32 x);

// A staged byte kept as decimal text (the hidden staging labels): its leading
// number rounded; nothing unless it is a whole number from 0 to 255.
std::optional<quint8> stagedByte(const QString& text);

// The message shown when typedValue() refuses a text: no number in it, or a
// number outside -32768..65535.
QString typedValueMessage(const QString& text);
// The message for a number outside -32768..65535.
QString valueRangeMessage(const QString& text);

// --- Frames -------------------------------------------------------------------

// "WM"/"WE", register, high, low, CR: always 6 bytes, nothing escaped.
QByteArray writeFrame(Bank bank, quint8 reg, ValueBytes value);
// "RM"/"RE", register, CR: always 4 bytes.
QByteArray readFrame(Bank bank, quint8 reg);

// Addressed forms: the address byte follows the two letters.
QByteArray addressedWriteFrame(Bank bank, quint8 address, quint8 reg, ValueBytes value);
QByteArray addressedReadFrame(Bank bank, quint8 address, quint8 reg);
// "RA", register, CR and "WA", new address, CR (no address byte).
QByteArray addressReadFrame(quint8 reg);
QByteArray addressWriteFrame(quint8 newAddress);

// Padded forms for the radio converter: station byte 1, letters, register,
// [high, low], then 255 up to eight bytes; no CR.
QByteArray paddedWriteFrame(quint8 reg, ValueBytes value);
QByteArray paddedReadFrame(quint8 reg);

// --- Read replies -------------------------------------------------------------

// The most a read collects. The longest reply is a dozen bytes (a letter,
// three register digits, a signed five-digit value, CR); a line that sends
// this many bytes without a CR among them is not answering the read.
constexpr qsizetype kReplyByteLimit = 64;

// The most characters a reply's value takes, and the most digits a register
// value has (65535, or 32768 after a minus sign).
constexpr int kReplyValueWidth = 5;

// Position (from 1) where the value starts in a reply to a read of reg: after
// the bank letter and the register's own digits (one below 10, two below 100,
// three from 100 on).
int replyValuePosition(quint8 reg);

// True when the reply starts with the bank letter and all the register digits
// of the register asked for, and is not the reply of a longer register number
// that begins with those digits: a run of more than five digits right after
// them ("E8700872" answers E87, not E8). A value after a minus sign
// ("E8-32768") is this register's.
bool replyMatches(const QByteArray& reply, char letter, quint8 reg);

// How a tool takes a reply apart. Every reply is cut by cutReply(), or by
// cutReplyAt() when it was kept after its checks; where the tools' rules
// differ, each names its rule with these options.
struct ReplyCut {
    // What the reply must show before its value.
    enum class Check {
        // Nothing: the text was checked when it was read.
        Nothing,
        // The bank letter only; the characters between it and the value
        // need not be the register's digits (the address read).
        Letter,
        // The bank letter and the register asked for (replyMatches).
        Register,
    };
    // How far the value runs from its position.
    enum class Extent {
        // At most five characters: a shorter value keeps its CR and whatever
        // followed it.
        FiveCharacters,
        // Up to the reply's last character (its CR), which is left out.
        BeforeLastCharacter,
        // Nothing is cut off: the reply as it came, from its letter on.
        WholeReply,
    };
    Check check = Check::Register;
    Extent extent = Extent::FiveCharacters;
};

// The value of a reply whose value starts at position p (from 1), as far as
// extent says. Nothing when the reply ends before p.
std::optional<QString> cutReplyAt(const QByteArray& reply, int p, ReplyCut::Extent extent);

// The value of a reply to a read of reg: the checks of `how`, then the value
// from replyValuePosition(reg) as far as its extent says. Nothing when the
// first character is not the letter (unless nothing is checked), when the
// reply ends before the value, or when it does not answer reg.
std::optional<QString> cutReply(const QByteArray& reply, char letter, quint8 reg,
                                ReplyCut how = {});

// The value text of a reply: up to five characters from the value position
// (a shorter value keeps its CR and whatever followed it). Empty when the
// first character is not the letter, when the reply ends before the value, or
// (checkRegister) when it does not match the register asked for (see
// replyMatches).
QString parseReply(const QByteArray& reply, char letter, quint8 reg, bool checkRegister = true);
inline QString parseReply(const QByteArray& reply, Bank bank, quint8 reg,
                          bool checkRegister = true) {
    return parseReply(reply, bankLetter(bank), reg, checkRegister);
}

// --- Shifts ---------------------------------------------------------------------

// Masks of the i+1 lowest bits for i = 0..30, then all 32 bits.
struct OnBits {
    qint32 mask[32];
};
OnBits initOnBits();

// Left shift of a signed 32-bit value by n (1..30) bits within 32 bits, the
// bits moved past bit 31 dropped, read back as signed.
qint32 lShiftLong(qint32 value, int n);

// --- Hex dumps ------------------------------------------------------------------

// Hex dump "57 45 01 0D" for logs and test messages.
QString hexBytes(const QByteArray& bytes);

} // namespace velor
