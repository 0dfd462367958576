/*
 * Data-driven Qt tests for the protocol helpers. They cover turning typed text into a 16-bit
 * register value and its two bytes, building plain, addressed and padded frames, and reading a
 * value out of a controller reply. They also cover cutting replies by a check and an extent, the
 * 32-bit shift with its bit-mask table, and serial settings text. Each test pairs a _data method
 * that fills rows with a method that fetches one row's columns and compares them. Frames are built
 * inside the _data method and compared as hex, so a mismatch prints readable bytes.
 */
#include "protocol.h"
#include "serialport.h"

#include <QTest>

using namespace velor;

// These enum types are used as QTest columns and fetched with QFETCH, which needs them registered
// as metatypes.
Q_DECLARE_METATYPE(velor::Bank)
Q_DECLARE_METATYPE(velor::ReplyCut::Check)
Q_DECLARE_METATYPE(velor::ReplyCut::Extent)

class TestProtocol : public QObject {
    Q_OBJECT
private slots:
    void typedValueBytes_data();
    void typedValueBytes();
    void outOfRange_data();
    void outOfRange();
    void stagedBytes_data();
    void stagedBytes();
    void frames_data();
    void frames();
    void parse_data();
    void parse();
    void cut_data();
    void cut();
    void shift_data();
    void shift();
    void onBitsTable();
    void settings_data();
    void settings();
};

// Halves round to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.51 rounds up to 3.
// Parsing keeps the leading number, dropping blanks, tabs and line feeds inside it. The high and
// low columns are the value's two bytes as 16 bits: 300 = 1*256 + 44, and -2 gives 255 and 254.
void TestProtocol::typedValueBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::newRow("2.5 to even below") << "2.5" << 2 << 0 << 2;
    QTest::newRow("3.5 to even above") << "3.5" << 4 << 0 << 4;
    QTest::newRow("-2.5") << "-2.5" << -2 << 255 << 254;
    QTest::newRow("2.51 rounds up") << "2.51" << 3 << 0 << 3;
    QTest::newRow("leading number") << "12abc" << 12 << 0 << 12;
    QTest::newRow("minus one") << "-1" << -1 << 255 << 255;
    QTest::newRow("300") << "300" << 300 << 1 << 44;
    QTest::newRow("blanks inside") << "1 000" << 1000 << 3 << 232;
    QTest::newRow("tabs and line feeds") << "\t1\n2" << 12 << 0 << 12;
    QTest::newRow("exponent") << "1e3" << 1000 << 3 << 232;
    QTest::newRow("bare exponent letter") << "7e" << 7 << 0 << 7;
    QTest::newRow("plus sign") << "+13" << 13 << 0 << 13;
    QTest::newRow("leading point") << ".6" << 1 << 0 << 1;
    QTest::newRow("second point stops") << "1.2.3" << 1 << 0 << 1;
    // Accepted values span -32768 to 65535, so both the signed and the unsigned 16-bit readings
    // fit. -32768 splits into 128 and 0.
    QTest::newRow("16-bit top") << "65535" << 65535 << 255 << 255;
    QTest::newRow("16-bit bottom") << "-32768" << -32768 << 128 << 0;
    // 65534.5 has an even lower neighbour, so it rounds down and stays in range.
    QTest::newRow("half rounds down below the top") << "65534.5" << 65534 << 255 << 254;
    // A magnitude too small for a double reads as 0 in either sign rather than failing.
    QTest::newRow("exponent below a double's range") << "1e-400" << 0 << 0 << 0;
    QTest::newRow("negative, below a double's range") << "-1e-400" << 0 << 0 << 0;
    QTest::newRow("a thousand zeros after the point")
        << QStringLiteral("0.") + QString(1000, QLatin1Char('0')) + QStringLiteral("1") << 0 << 0
        << 0;
}

// Parses the text, requires a value, then checks how that value splits into bytes.
void TestProtocol::typedValueBytes() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, high);
    QFETCH(int, low);
    const auto v = typedValue(text);
    QVERIFY(v.has_value());
    QCOMPARE(*v, value);
    const ValueBytes b = splitValue(*v);
    QCOMPARE(int(b.high), high);
    QCOMPARE(int(b.low), low);
}

// Two kinds of refusal are told apart by the start of the message: text with no number at all, and
// a number outside -32768..65535 after rounding.
void TestProtocol::outOfRange_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");
    const QString noNumber = QStringLiteral("Valor inválido");
    const QString range = QStringLiteral("Valor fora da faixa");
    QTest::newRow("empty") << "" << noNumber;
    QTest::newRow("letters only") << "abc" << noNumber;
    QTest::newRow("sign alone") << "-" << noNumber;
    QTest::newRow("hex prefix") << "$1F" << noNumber;
    QTest::newRow("point alone") << "." << noNumber;
    QTest::newRow("70000") << "70000" << range;
    QTest::newRow("65536") << "65536" << range;
    QTest::newRow("-32769") << "-32769" << range;
    // 65535.5 rounds to even 65536, one past the top, so rounding happens before the range check.
    QTest::newRow("half rounds up past the top") << "65535.5" << range;
    // Numbers past the 32-bit range and huge exponents are refused as out of range, not as
    // unreadable.
    QTest::newRow("2^31") << "2147483648" << range;
    QTest::newRow("below -2^31") << "-2147483649" << range;
    QTest::newRow("half rounds past top") << "2147483647.5" << range;
    QTest::newRow("huge exponent") << "1e400" << range;
    QTest::newRow("twenty digits") << "99999999999999999999" << range;
}

// Besides refusing, the message must contain the input as typed, minus surrounding blanks.
void TestProtocol::outOfRange() {
    QFETCH(QString, text);
    QFETCH(QString, says);
    QVERIFY(!typedValue(text).has_value());
    const QString message = typedValueMessage(text);
    QVERIFY2(message.startsWith(says), qPrintable(message));
    QVERIFY(message.contains(text.trimmed()));
}

// stagedByte accepts 0..255 and treats empty text as 0; anything outside that range gives no
// value.
void TestProtocol::stagedBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: refused
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("255") << "255" << 255;
    QTest::newRow("empty reads as 0") << "" << 0;
    QTest::newRow("256 refused") << "256" << -1;
    QTest::newRow("negative refused") << "-1" << -1;
}

// A missing value is mapped to -1 so that one int column covers both outcomes.
void TestProtocol::stagedBytes() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    const auto b = stagedByte(text);
    QCOMPARE(b.has_value() ? int(*b) : -1, expected);
}

// A plain write is W, the bank letter, the register byte, the high and low value bytes and a CR; a
// read drops the value bytes. Bytes equal to CR (13) are sent as they are, whether they are a
// value byte or the register.
void TestProtocol::frames_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("WE 13 unescaped")
        << writeFrame(Bank::E, 7, splitValue(13)) << QByteArray("57450700 0d0d");
    QTest::newRow("WM 300") << writeFrame(Bank::M, 65, splitValue(300))
                            << QByteArray("574d41012c0d");
    QTest::newRow("WE register 13")
        << writeFrame(Bank::E, 13, splitValue(-1)) << QByteArray("57450dffff0d");
    QTest::newRow("RM") << readFrame(Bank::M, 16) << QByteArray("524d100d");
    QTest::newRow("RE") << readFrame(Bank::E, 13) << QByteArray("52450d0d");
    // Addressed frames put the address byte before the register: address 1, register 34 (0x22),
    // value 300 (01 2c).
    QTest::newRow("addressed WE") << addressedWriteFrame(Bank::E, 1, 34, splitValue(300))
                                  << QByteArray("57450122012c0d");
    QTest::newRow("addressed RM") << addressedReadFrame(Bank::M, 5, 25) << QByteArray("524d05190d");
    // RA and WA carry only the address byte between the letters and the CR.
    QTest::newRow("RA") << addressReadFrame(1) << QByteArray("5241010d");
    QTest::newRow("WA") << addressWriteFrame(12) << QByteArray("57410c0d");
    // Padded frames start with 0x01, use bank E and end in 0xff bytes instead of a CR, making
    // eight bytes in all. A write pads with two bytes, a read with four.
    QTest::newRow("padded write 28")
        << paddedWriteFrame(28, {0, 1}) << QByteArray("0157451c0001ffff");
    QTest::newRow("padded write 61")
        << paddedWriteFrame(61, splitValue(260)) << QByteArray("0157453d0104ffff");
    QTest::newRow("padded read 5") << paddedReadFrame(5) << QByteArray("01524505ffffffff");
}

// The expected hex may contain spaces for readability; they are removed, and the round trip
// through fromHex and toHex makes the case of the digits irrelevant.
void TestProtocol::frames() {
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, hex);
    QCOMPARE(frame.toHex(), QByteArray::fromHex(hex.replace(' ', "")).toHex());
}

// The value starts after the letter and the decimal digits of the register, so at position 2 for
// register 9 and 3 for register 10. Up to five characters are taken, including a CR or later bytes
// when the value is shorter. A wrong letter, a checked register that differs or a reply ending
// before the value gives an empty string.
void TestProtocol::parse_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("reg");
    QTest::addColumn<bool>("checkRegister");
    QTest::addColumn<QString>("value");
    QTest::newRow("register 9") << QByteArray("E912345\r") << 'E' << 9 << true << "12345";
    QTest::newRow("register 10 one later")
        << QByteArray("E1012345\r") << 'E' << 10 << true << "12345";
    // The letter match is case-sensitive.
    QTest::newRow("wrong letter") << QByteArray("M912345\r") << 'E' << 9 << true << "";
    QTest::newRow("lower-case letter") << QByteArray("e912345\r") << 'E' << 9 << true << "";
    QTest::newRow("short value keeps CR") << QByteArray("E53\r") << 'E' << 5 << true << "3\r";
    QTest::newRow("short value and more") << QByteArray("E53\rE6") << 'E' << 5 << true << "3\rE6";
    QTest::newRow("no CR partial") << QByteArray("E51") << 'E' << 5 << true << "1";
    QTest::newRow("nothing") << QByteArray() << 'E' << 5 << true << "";
    QTest::newRow("ends before value") << QByteArray("E1") << 'E' << 10 << true << "";
    QTest::newRow("letter and digits only") << QByteArray("E10\r") << 'E' << 10 << true << "\r";
    // Only five characters are kept even when a sign makes six, so -12345 becomes -1234.
    QTest::newRow("six characters cut to five")
        << QByteArray("M21-12345\r") << 'M' << 21 << true << "-1234";
    QTest::newRow("negative") << QByteArray("M21-50\r") << 'M' << 21 << true << "-50\r";
    // With checkRegister the digits after the letter must be the requested register. Without it
    // only the position decides, so E11777 read as register 12 gives 777 and the CR.
    QTest::newRow("other register refused") << QByteArray("E11777\r") << 'E' << 12 << true << "";
    QTest::newRow("other register unchecked")
        << QByteArray("E11777\r") << 'E' << 12 << false << "777\r";
    // Register 117 has three digits, so its value starts at position 4. E113 is refused for 117
    // because the digits differ.
    QTest::newRow("register 117: three digits")
        << QByteArray("E117-5\r") << 'E' << 117 << true << "-5\r";
    QTest::newRow("register 113 answering 117 refused")
        << QByteArray("E113999\r") << 'E' << 117 << true << "";
    QTest::newRow("register 255") << QByteArray("M25512345\r") << 'M' << 255 << true << "12345";
    // No value has more than five digits: a longer run after the register
    // digits is the tail of a longer register number and its value.
    QTest::newRow("E87 answering E8 refused") << QByteArray("E8700872\r") << 'E' << 8 << true << "";
    // Zero-filled values are five digits long, so 00872 right after E8 is accepted.
    QTest::newRow("E8 zero-filled") << QByteArray("E800872\r") << 'E' << 8 << true << "00872";
    // A sign is not counted among the five digits, so -32768 after E8 is accepted, then cut to
    // five characters.
    QTest::newRow("E8 signed") << QByteArray("E8-32768\r") << 'E' << 8 << true << "-3276";
    QTest::newRow("E8 five digits, no CR") << QByteArray("E865535") << 'E' << 8 << true << "65535";
    // The refusal holds before the CR arrives: six digits already rule out register 8.
    QTest::newRow("E87 answering E8, no CR yet")
        << QByteArray("E8700872") << 'E' << 8 << true << "";
    QTest::newRow("M21 answering M2 refused") << QByteArray("M2165535\r") << 'M' << 2 << true << "";
    QTest::newRow("E123 answering E1 refused")
        << QByteArray("E1231234\r") << 'E' << 1 << true << "";
    QTest::newRow("E210 answering E21 refused")
        << QByteArray("E21000005\r") << 'E' << 21 << true << "";
    QTest::newRow("M211 answering M21 refused")
        << QByteArray("M21123456\r") << 'M' << 21 << true << "";
    QTest::newRow("E21 zero-filled") << QByteArray("E2100005\r") << 'E' << 21 << true << "00005";
    QTest::newRow("E255 zero-filled") << QByteArray("E25500872\r") << 'E' << 255 << true << "00872";
    // A non-digit after five digits does not lengthen the run, so the value is kept.
    QTest::newRow("E8 with a letter after five digits")
        << QByteArray("E812345x\r") << 'E' << 8 << true << "12345";
    // An RA reply is read as register 1 of bank E, leaving the address digit as the value.
    QTest::newRow("RA reply E15") << QByteArray("E15\r") << 'E' << 1 << true << "5\r";
}

void TestProtocol::parse() {
    QFETCH(QByteArray, reply);
    QFETCH(char, letter);
    QFETCH(int, reg);
    QFETCH(bool, checkRegister);
    QFETCH(QString, value);
    QCOMPARE(parseReply(reply, letter, quint8(reg), checkRegister), value);
}

// A cut pairs a check (register digits, letter only, or nothing) with an extent. The extent takes
// five characters from the value position, the whole reply, or the text from the value position up
// to but not including the last character.
void TestProtocol::cut_data() {
    using Check = ReplyCut::Check;
    using Extent = ReplyCut::Extent;
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("reg");
    QTest::addColumn<Check>("check");
    QTest::addColumn<Extent>("extent");
    QTest::addColumn<bool>("cut"); // false: nothing
    QTest::addColumn<QString>("value");
    // Each rule a tool reads by: five characters of its register's reply
    // (calibration, converter), the address read, the supervisor's whole
    // reply, the memory editor's value up to the CR, the supervisor's
    // display of a reply it has kept.
    const QByteArray m25 = "M25123\rM";
    // m25 has another M after its CR, so the extents differ: five characters give 123, CR, M,
    // while the whole reply keeps the letter and register too.
    QTest::newRow("five characters")
        << m25 << 'M' << 25 << Check::Register << Extent::FiveCharacters << true << "123\rM";
    QTest::newRow("whole reply") << m25 << 'M' << 25 << Check::Register << Extent::WholeReply
                                 << true << "M25123\rM";
    QTest::newRow("before the last character")
        << QByteArray("M25123\r") << 'M' << 25 << Check::Register << Extent::BeforeLastCharacter
        << true << "123";
    // With Check::Letter any digits may stand where the register goes; the position is still 2
    // because register 1 has one digit.
    QTest::newRow("address read: any digits") << QByteArray("E05\r") << 'E' << 1 << Check::Letter
                                              << Extent::FiveCharacters << true << "5\r";
    QTest::newRow("kept reply") << QByteArray("E38-12\r") << 'E' << 38 << Check::Nothing
                                << Extent::BeforeLastCharacter << true << "-12";
    // Each check refuses what it looks at, and only that.
    QTest::newRow("other register") << QByteArray("M26123\r") << 'M' << 25 << Check::Register
                                    << Extent::WholeReply << false << "";
    // A value run longer than five digits marks a longer register, which the register check
    // refuses as parseReply does.
    QTest::newRow("longer register") << QByteArray("M25100123\r") << 'M' << 25 << Check::Register
                                     << Extent::BeforeLastCharacter << false << "";
    QTest::newRow("other letter") << QByteArray("M15\r") << 'E' << 1 << Check::Letter
                                  << Extent::FiveCharacters << false << "";
    QTest::newRow("letter unchecked") << QByteArray("M15\r") << 'E' << 1 << Check::Nothing
                                      << Extent::FiveCharacters << true << "5\r";
    // A reply that ends before its value is cut to nothing; one that ends
    // right at it gives an empty value.
    QTest::newRow("ends before the value")
        << QByteArray("M2") << 'M' << 25 << Check::Nothing << Extent::FiveCharacters << false << "";
    QTest::newRow("letter and digits only") << QByteArray("M25\r") << 'M' << 25 << Check::Register
                                            << Extent::BeforeLastCharacter << true << "";
    // An empty reply yields nothing even with the whole-reply extent.
    QTest::newRow("nothing") << QByteArray() << 'M' << 25 << Check::Nothing << Extent::WholeReply
                             << false << "";
}

// A refusal must give no value at all. Otherwise the value must match and must also equal the
// check-free cut at the register's value position.
void TestProtocol::cut() {
    QFETCH(QByteArray, reply);
    QFETCH(char, letter);
    QFETCH(int, reg);
    QFETCH(ReplyCut::Check, check);
    QFETCH(ReplyCut::Extent, extent);
    QFETCH(bool, cut);
    QFETCH(QString, value);
    const std::optional<QString> got = cutReply(reply, letter, quint8(reg), {check, extent});
    QCOMPARE(got.has_value(), cut);
    if (!cut)
        return;
    QCOMPARE(*got, value);
    // What passes the checks is cut as the supervisor cuts a reply it keeps.
    QCOMPARE(cutReplyAt(reply, replyValuePosition(quint8(reg)), extent), got);
}

// lShiftLong shifts the 32-bit pattern and reads the result as signed: bits moved past bit 31 are
// lost, and bit 31 becomes the sign. 98304 is 0x18000, so shifting it by 16 drops its bit 16 and
// leaves only 0x80000000.
void TestProtocol::shift_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    QTest::newRow("BCD digit") << 9 << 4 << 144;
    QTest::newRow("1 by 16") << 1 << 16 << 65536;
    QTest::newRow("32768 by 16 sets sign") << 32768 << 16 << int(0x80000000u);
    QTest::newRow("98304 drops bit 16") << 98304 << 16 << int(0x80000000u);
    // -1 shifted by 1 is 0xFFFFFFFE, which reads as -2.
    QTest::newRow("-1 by 1") << -1 << 1 << -2;
    QTest::newRow("1 by 30") << 1 << 30 << 1073741824;
    QTest::newRow("3 by 30 sign") << 3 << 30 << int(0xC0000000u);
    QTest::newRow("65535 by 16") << 65535 << 16 << int(0xFFFF0000u);
}

void TestProtocol::shift() {
    QFETCH(int, value);
    QFETCH(int, n);
    QFETCH(int, expected);
    QCOMPARE(lShiftLong(value, n), expected);
    // Exactly the 32-bit shift, read as signed.
    QCOMPARE(lShiftLong(value, n), int(quint32(value) << n));
}

// Entry i is the mask of the lowest i+1 bits: 1 for i = 0, 15 for 3, 0x7FFFFFFF for 30, and all 32
// bits, read as -1, for 31.
void TestProtocol::onBitsTable() {
    const OnBits t = initOnBits();
    QCOMPARE(t.mask[0], 1);
    QCOMPARE(t.mask[3], 15);
    QCOMPARE(t.mask[30], 2147483647);
    QCOMPARE(t.mask[31], -1);
}

// Settings text is baud, parity, data bits and stop bits separated by commas; blanks around fields
// are dropped and parity is lowered. Missing fields, a non-numeric baud, an unknown parity letter,
// 9 data bits or 3 stop bits are refused.
void TestProtocol::settings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("default") << "19200,n,8,1" << true << "19200,n,8,1";
    QTest::newRow("spaces and case") << " 9600, E ,7,2" << true << "9600,e,7,2";
    QTest::newRow("three fields") << "9600,n,8" << false << "";
    QTest::newRow("letters for baud") << "fast,n,8,1" << false << "";
    QTest::newRow("bad parity") << "9600,x,8,1" << false << "";
    QTest::newRow("nine data bits") << "9600,n,9,1" << false << "";
    QTest::newRow("three stop bits") << "9600,n,8,3" << false << "";
}

// Only a valid parse is turned back into text, which must come out normalized.
void TestProtocol::settings() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, normalized);
    const auto s = parseSettingsText(text);
    QCOMPARE(s.has_value(), valid);
    if (valid)
        QCOMPARE(settingsText(*s), normalized);
}

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
