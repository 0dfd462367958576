// The loop panel's pure parts: value fields, entry cut, bars, readout, and
// the texts that become address and register bytes.
#include "display.h"
#include "pidlink.h"

#include <QTest>

using namespace velor;
using namespace velor::pid;

class TestPidDisplay : public QObject {
    Q_OBJECT
private slots:
    void byteFromText_data();
    void byteFromText();
    void loopRegisters_data();
    void loopRegisters();
    void wholeReplyKeepsEverything_data();
    void wholeReplyKeepsEverything();
    void addressReplyIsCutAfterTheRegister();
    void readout_data();
    void readout();
    void entryText_data();
    void entryText();
    void fieldValues_data();
    void fieldValues();
    void bars();
    void outputPosition();
};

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
    const auto b = pid::byteFromText(text);
    if (byte < 0)
        QVERIFY(!b.has_value());
    else
        QCOMPARE(int(b.value()), byte);
}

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

void TestPidDisplay::wholeReplyKeepsEverything_data() {
    QTest::addColumn<QByteArray>("collected");
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("result");
    QTest::newRow("M25123 CR") << QByteArray("M25123\r") << 25 << "M25123\r";
    QTest::newRow("no CR kept whole") << QByteArray("M25123") << 25 << "M25123";
    QTest::newRow("bytes after CR kept") << QByteArray("M9450\rM") << 9 << "M9450\rM";
    QTest::newRow("other letter") << QByteArray("E25123\r") << 25 << "";
    QTest::newRow("other register") << QByteArray("M26123\r") << 25 << "";
    QTest::newRow("nothing") << QByteArray() << 25 << "";
}

void TestPidDisplay::wholeReplyKeepsEverything() {
    QFETCH(QByteArray, collected);
    QFETCH(int, reg);
    QFETCH(QString, result);
    QCOMPARE(wholeReply(collected, Bank::M, quint8(reg)), result);
}

void TestPidDisplay::addressReplyIsCutAfterTheRegister() {
    QCOMPARE(addressReplyValue("E15\r", 1), QStringLiteral("5\r"));
    QCOMPARE(addressReplyValue("E1123456\r", 1), QStringLiteral("12345"));
    QCOMPARE(addressReplyValue("M15\r", 1), QString());
    QCOMPARE(addressReplyValue("", 1), QString());
}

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
    QCOMPARE(readoutValue(text), raw / 10);
}

void TestPidDisplay::entryText_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("text");
    QTest::newRow("SP reply") << "M31500\r" << true << "500";
    QTest::newRow("negative") << "E38-12\r" << true << "-12";
    QTest::newRow("four characters") << "E38\r" << true << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("three characters") << "M3\r" << false << "";
}

void TestPidDisplay::entryText() {
    QFETCH(QString, reply);
    QFETCH(bool, cut);
    QFETCH(QString, text);
    const auto t = pid::entryText(reply);
    QCOMPARE(t.has_value(), cut);
    if (cut)
        QCOMPARE(*t, text);
}

void TestPidDisplay::fieldValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("p");
    QTest::addColumn<double>("value");
    QTest::newRow("PV 1000") << "M251000\r" << 4 << 1000.0;
    QTest::newRow("OV loop 1 at 3") << "M9450\r" << 3 << 450.0;
    QTest::newRow("OV loop 1 read at 4") << "M9450\r" << 4 << 50.0;
    QTest::newRow("five characters only") << "M25123456\r" << 4 << 12345.0;
    QTest::newRow("negative") << "M25-50\r" << 4 << -50.0;
    QTest::newRow("empty") << "" << 4 << 0.0;
    QTest::newRow("short") << "M2" << 4 << 0.0;
}

void TestPidDisplay::fieldValues() {
    QFETCH(QString, text);
    QFETCH(int, p);
    QFETCH(double, value);
    QCOMPARE(fieldValue(text, p), value);
}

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

void TestPidDisplay::outputPosition() {
    QCOMPARE(outputValuePosition(1), std::optional<int>(3));
    QCOMPARE(outputValuePosition(2), std::optional<int>(4));
    QCOMPARE(outputValuePosition(4), std::optional<int>(4));
    QVERIFY(!outputValuePosition(0).has_value());
}

QTEST_GUILESS_MAIN(TestPidDisplay)
#include "tst_piddisplay.moc"
