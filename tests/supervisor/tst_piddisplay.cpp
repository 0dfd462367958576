// The loop panel's pure parts: value fields, entry cut, bars, readout, and
// the texts that become address and register bytes.
#include "display.h"
#include "pidlink.h"

#include <QTest>

using namespace velor;
using namespace velor::pid;

// Each _data slot adds columns and rows, and QTest runs the slot of the same name once per row
// with QFETCH reading that row. Every function checked here takes text, bytes or numbers and
// returns a value, so no port or controller is needed.
class TestPidDisplay : public QObject {
    Q_OBJECT
private slots:
    void byteFromText_data();
    void byteFromText();
    void loopRegisters_data();
    void loopRegisters();
    void wholeReplyKeepsEverything_data();
    void wholeReplyKeepsEverything();
    void addressReplyValue_data();
    void addressReplyValue();
    void addressFromText_data();
    void addressFromText();
    void readout_data();
    void readout();
    void entryText_data();
    void entryText();
    void readings_data();
    void readings();
    void noReadingShowsNoValue();
    void bars();
    void valuePositions();
};

// The rows pin the rules: a leading number is taken and the rest ignored ("12abc" gives 12), text
// with no number at all gives 0 rather than nothing, halves round to even (2.5 to 2, 3.5 to 4),
// and the result must lie in 0..255 after rounding, so -0.4 becomes 0 while -1, 256 and 1e300 give
// no byte.
void TestPidDisplay::byteFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byte"); // -1: not a byte
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("12abc") << "12abc" << 12;
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("reply with CR") << "5\r" << 5;
    QTest::newRow("255.4") << "255.4" << 255;
    QTest::newRow("256") << "256" << -1;
    QTest::newRow("-1") << "-1" << -1;
    QTest::newRow("-0.4 rounds to 0") << "-0.4" << 0;
    QTest::newRow("huge") << "1e300" << -1;
}

void TestPidDisplay::byteFromText() {
    QFETCH(QString, text);
    QFETCH(int, byte);
    // An empty optional is the only accepted answer for rows marked -1; for the others the byte
    // must be present and equal.
    const auto b = pid::byteFromText(text);
    if (byte < 0)
        QVERIFY(!b.has_value());
    else
        QCOMPARE(int(b.value()), byte);
}

// The register is the loop number plus the offset, rounded to even only after the sum. Loop 1 PV
// giving 25 means PV adds 24, so loop 2.5 gives 26.5 and then 26. Loop 3 OV giving 11 means OV
// adds 8, so "x", read as loop 0, gives 8. Loop 4 TD giving 45 means TD adds 41, so 214 + 41 = 255
// is the highest register that fits, while 300 + 24 and -10 + 8 fall outside 0..255.
void TestPidDisplay::loopRegisters_data() {
    QTest::addColumn<QString>("loop");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("reg"); // -1: none
    QTest::newRow("loop 1 PV") << "1" << offset::PV << 25;
    QTest::newRow("loop 4 TD") << "4" << offset::TD << 45;
    QTest::newRow("loop 3 OV") << "3" << offset::OV << 11;
    QTest::newRow("2.5 + 24 to even") << "2.5" << offset::PV << 26;
    QTest::newRow("no number is loop 0") << "x" << offset::OV << 8;
    QTest::newRow("300 is out") << "300" << offset::PV << -1;
    QTest::newRow("-10 OV is out") << "-10" << offset::OV << -1;
    QTest::newRow("214 TD is 255") << "214" << offset::TD << 255;
}

void TestPidDisplay::loopRegisters() {
    QFETCH(QString, loop);
    QFETCH(int, offset);
    QFETCH(int, reg);
    const auto r = loopRegister(loop, offset);
    if (reg < 0)
        QVERIFY(!r.has_value());
    else
        QCOMPARE(int(r.value()), reg);
}

// A reply counts only when it starts with the bank letter followed by exactly the register's
// digits. It then comes back whole, with its CR and anything after it, and otherwise as an empty
// string.
void TestPidDisplay::wholeReplyKeepsEverything_data() {
    QTest::addColumn<QByteArray>("collected");
    QTest::addColumn<char>("bank");
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("result");
    QTest::newRow("M25123 CR") << QByteArray("M25123\r") << 'M' << 25 << "M25123\r";
    QTest::newRow("no CR kept whole") << QByteArray("M25123") << 'M' << 25 << "M25123";
    QTest::newRow("bytes after CR kept") << QByteArray("M9450\rM") << 'M' << 9 << "M9450\rM";
    QTest::newRow("other letter") << QByteArray("E25123\r") << 'M' << 25 << "";
    QTest::newRow("other register") << QByteArray("M26123\r") << 'M' << 25 << "";
    QTest::newRow("nothing") << QByteArray() << 'M' << 25 << "";
    // Registers from 100 on: all three digits must be those asked for.
    QTest::newRow("E117 answered") << QByteArray("E1175\r") << 'E' << 117 << "E1175\r";
    QTest::newRow("late E113 for E117") << QByteArray("E1135\r") << 'E' << 117 << "";
    QTest::newRow("E11 for E117") << QByteArray("E115\r") << 'E' << 117 << "";
    QTest::newRow("one digit: M9") << QByteArray("M9450\r") << 'M' << 9 << "M9450\r";
    // A value has at most five digits: a longer run is a longer register's.
    QTest::newRow("late M98 for M9") << QByteArray("M9800450\r") << 'M' << 9 << "";
    QTest::newRow("M9 zero-filled") << QByteArray("M900450\r") << 'M' << 9 << "M900450\r";
    QTest::newRow("M9 signed") << QByteArray("M9-32768\r") << 'M' << 9 << "M9-32768\r";
    // "11700009" leaves six digits after "11", so it is refused for the same reason as the late
    // M98.
    QTest::newRow("late E117 for E11") << QByteArray("E11700009\r") << 'E' << 11 << "";
    // What a read brings is not cut to a length here: the link's reply wait
    // never collects more than a reply can hold (TestPidLink).
    QTest::newRow("64 bytes kept") << QByteArray("M25-" + QByteArray(59, '1') + "\r") << 'M' << 25
                                   << QString::fromLatin1("M25-" + QByteArray(59, '1') + "\r");
}

void TestPidDisplay::wholeReplyKeepsEverything() {
    QFETCH(QByteArray, collected);
    QFETCH(char, bank);
    QFETCH(int, reg);
    QFETCH(QString, result);
    // The bank is built from the letter in the row, and the register is narrowed to quint8 as the
    // link passes it.
    QCOMPARE(wholeReply(collected, Bank(bank), quint8(reg)), result);
}

// The value starts two characters in and skips the character after the bank letter, whatever it
// is. It is cut to at most five characters, so a short reply keeps its CR ("5\r") while
// "E1123456\r" loses its sixth digit. A reply with another letter, or with the letter alone, gives
// an empty string.
void TestPidDisplay::addressReplyValue_data() {
    QTest::addColumn<QByteArray>("collected");
    QTest::addColumn<QString>("value");
    QTest::newRow("E15") << QByteArray("E15\r") << "5\r";
    QTest::newRow("five characters") << QByteArray("E1123456\r") << "12345";
    // The controller's answer need not carry the register digit.
    QTest::newRow("E05") << QByteArray("E05\r") << "5\r";
    QTest::newRow("E 12") << QByteArray("E 12\r") << "12\r";
    QTest::newRow("other letter") << QByteArray("M15\r") << "";
    QTest::newRow("nothing") << QByteArray() << "";
    QTest::newRow("letter only") << QByteArray("E") << "";
}

void TestPidDisplay::addressReplyValue() {
    QFETCH(QByteArray, collected);
    QFETCH(QString, value);
    QCOMPARE(pid::addressReplyValue(collected, 1), value);
}

// Controller answers and typed text go through the same rules: the leading number is taken with
// any CR or trailing letters ignored, halves round to even, and only 0..255 is accepted. Blanks, a
// CR alone, a letter before the digits or a bare minus give no address, and 99999 is over range.
void TestPidDisplay::addressFromText_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("address"); // -1: no address
    QTest::newRow("5 CR") << "5\r" << 5;
    QTest::newRow("0 from the controller") << "0\r" << 0;
    QTest::newRow("255") << "255\r" << 255;
    QTest::newRow("2.5 to even") << "2.5\r" << 2;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("CR only") << "\r" << -1;
    QTest::newRow("letters") << "xy\r" << -1;
    QTest::newRow("256") << "256\r" << -1;
    QTest::newRow("-1") << "-1\r" << -1;
    QTest::newRow("99999") << "99999" << -1;
    // Typed for the address write.
    QTest::newRow("typed 12abc") << "12abc" << 12;
    QTest::newRow("typed 3.5 to even") << "3.5" << 4;
    QTest::newRow("typed blanks") << "   " << -1;
    QTest::newRow("typed x12") << "x12" << -1;
    QTest::newRow("typed abc") << "abc" << -1;
    QTest::newRow("typed minus only") << "-" << -1;
}

void TestPidDisplay::addressFromText() {
    QFETCH(QString, value);
    QFETCH(int, address);
    const auto a = pid::addressFromText(value);
    QCOMPARE(a.has_value(), address >= 0);
    if (a)
        QCOMPARE(int(*a), address);
}

// Raw values are tenths written with a decimal comma, so 1234 gives "123,4" and -5 gives "-0,5".
// The rows fix the exact strings, including 50 shown as "5" and 0 as "0".
void TestPidDisplay::readout_data() {
    QTest::addColumn<double>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("1234") << 1234.0 << "123,4";
    QTest::newRow("120") << 120.0 << "12,0";
    QTest::newRow("5") << 5.0 << "0,5";
    QTest::newRow("50") << 50.0 << "5";
    QTest::newRow("0") << 0.0 << "0";
    QTest::newRow("-50") << -50.0 << "-5,0";
    QTest::newRow("1000") << 1000.0 << "100,0";
    QTest::newRow("-5") << -5.0 << "-0,5";
    QTest::newRow("32767") << 32767.0 << "3276,7";
}

void TestPidDisplay::readout() {
    QFETCH(double, raw);
    QFETCH(QString, text);
    QCOMPARE(readoutText(raw), text);
    // The chart plots the number the readout shows.
    QString shown = text;
    shown.replace(QLatin1Char(','), QLatin1Char('.'));
    QCOMPARE(plotValue(raw), std::optional(shown.toDouble()));
}

// p is a 1-based position: the text runs from character p up to the CR. A result exists only when
// the reply has at least p characters, so "E38\r" (4 characters, p 4) yields an empty entry while
// "M3\r" (3 characters) and "E11\r" at p 5 yield none.
void TestPidDisplay::entryText_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("p");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("text");
    QTest::newRow("SP reply") << "M31500\r" << 4 << true << "500";
    QTest::newRow("negative") << "E38-12\r" << 4 << true << "-12";
    QTest::newRow("four characters") << "E38\r" << 4 << true << "";
    QTest::newRow("empty") << "" << 4 << false << "";
    QTest::newRow("three characters") << "M3\r" << 4 << false << "";
    QTest::newRow("three register digits") << "E113250\r" << 5 << true << "250";
    QTest::newRow("E113 with no value") << "E113\r" << 5 << true << "";
    QTest::newRow("E11 cut at 5") << "E11\r" << 5 << false << "";
}

void TestPidDisplay::entryText() {
    QFETCH(QString, reply);
    QFETCH(bool, cut);
    QFETCH(QString, text);
    QFETCH(int, p);
    const auto t = pid::entryText(reply, p);
    QCOMPARE(t.has_value(), cut);
    if (cut)
        QCOMPARE(*t, text);
}

// The number starts at 1-based position p and is read from at most five characters. p has to match
// the register's digit count: "M9450\r" gives 450 at p 3, but at p 4 it gives only 50. "M250\r" is
// a real 0, whereas nothing or letters after the register give no reading.
void TestPidDisplay::readings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("p");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("value");
    QTest::newRow("PV 1000") << "M251000\r" << 4 << true << 1000.0;
    QTest::newRow("OV loop 1 at 3") << "M9450\r" << 3 << true << 450.0;
    QTest::newRow("OV loop 1 read at 4") << "M9450\r" << 4 << true << 50.0;
    QTest::newRow("five characters only") << "M25123456\r" << 4 << true << 12345.0;
    QTest::newRow("negative") << "M25-50\r" << 4 << true << -50.0;
    QTest::newRow("zero is a value") << "M250\r" << 4 << true << 0.0;
    QTest::newRow("PV of loop 80 (M104)") << "M1041041\r" << 5 << true << 1041.0;
    QTest::newRow("short") << "M2" << 4 << false << 0.0;
    QTest::newRow("no value after the register") << "M25\r" << 4 << false << 0.0;
    QTest::newRow("letters for a value") << "M25ab\r" << 4 << false << 0.0;
}

void TestPidDisplay::readings() {
    QFETCH(QString, text);
    QFETCH(int, p);
    QFETCH(bool, read);
    QFETCH(double, value);
    // A Reading is optional, so a missing value has to compare equal to nullopt rather than to 0.
    QCOMPARE(replyReading(text, p), read ? Reading(value) : std::nullopt);
}

// A failed read keeps no reply: no reading, and every display shows no value
// rather than 0.
void TestPidDisplay::noReadingShowsNoValue() {
    // A reply that never arrived is passed as nullopt, and each consumer has to accept it.
    const Reading none = replyReading(std::nullopt, 4);
    QVERIFY(!none.has_value());
    QCOMPARE(readoutText(none), QString());
    QVERIFY(!plotValue(none).has_value());
    // With no reading, the bar is drawn at the baseline with zero height, the same shape as a bar
    // for the value 0.
    QCOMPARE(barGeometry(none, kPvSpBarFactor), (BarGeometry{kBarBaseline, 0}));
    QVERIFY(!pid::entryText(std::nullopt, 4).has_value());
}

// The height is value times factor and the top is 7650 minus the height. At 1000, PV/SP gives a
// height of 5350 and a top of 2300, so that factor is 5.35. OV gives 3450, a factor of 3.45, so
// 450 gives 1552.5. Negative values get no bar.
void TestPidDisplay::bars() {
    QCOMPARE(barGeometry(1000, kPvSpBarFactor), (BarGeometry{2300, 5350}));
    QCOMPARE(barGeometry(1000, kOvBarFactor), (BarGeometry{7650 - 3450, 3450}));
    const auto ov = barGeometry(450, kOvBarFactor);
    QVERIFY(ov.has_value());
    QCOMPARE(ov->height, 1552.5);
    QCOMPARE(ov->top, 7650 - 1552.5);
    QCOMPARE(barGeometry(0, kPvSpBarFactor), (BarGeometry{7650, 0}));
    QVERIFY(!barGeometry(-1, kPvSpBarFactor).has_value());
}

// The value's 1-based position is one for the letter, plus the register's digit count, plus one: 3
// for 0..9, 4 for 10..99 and 5 for 100..255.
void TestPidDisplay::valuePositions() {
    QCOMPARE(replyValuePosition(0), 3);
    QCOMPARE(replyValuePosition(9), 3); // OV of loop 1
    QCOMPARE(replyValuePosition(10), 4);
    QCOMPARE(replyValuePosition(99), 4);
    QCOMPARE(replyValuePosition(100), 5); // PV of loop 76
    QCOMPARE(replyValuePosition(255), 5);
}

QTEST_GUILESS_MAIN(TestPidDisplay)
#include "tst_piddisplay.moc"
