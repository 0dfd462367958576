/*
 * Tests the simulated controller by feeding it frame bytes and checking the reply bytes it
 * returns. The cases cover plain and addressed modes, zero-filled values, byte-by-byte input,
 * garbage before a frame, and timed behaviours driven by advance. Each test builds a fresh
 * SimController, so no register state carries over between tests.
 */
#include "protocol.h"
#include "scenarios.h"
#include "simcontroller.h"

#include <QTest>

using velor::sim::SimController;

class TestSimController : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void bytesOneByOne();
    void zeroFilledValues_data();
    void zeroFilledValues();
    void addressedFrames();
    void skipsGarbageAndResyncs();
    void clockCounts();
    void scenarioMovesOnlyItsRegisters_data();
    void scenarioMovesOnlyItsRegisters();
};

void TestSimController::answers_data() {
    QTest::addColumn<bool>("addressed");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("reply");
    // In the default state E5 holds 105. A plain read is answered with the letter, the register
    // digits, the value and a CR.
    QTest::newRow("RE 5") << false << QByteArray::fromHex("5245050d") << QByteArray("E5105\r");
    QTest::newRow("WM then RM 16")
        << false << QByteArray::fromHex("574d10012c0d524d100d") << QByteArray("M16300\r");
    // A low value byte of 13 is taken as data, not as the end of the frame, so the write stores
    // 13.
    QTest::newRow("value byte 13")
        << false << QByteArray::fromHex("574d10000d0d524d100d") << QByteArray("M1613\r");
    // The bytes ff ce are -50 as 16 bits, and the reply shows the value signed.
    QTest::newRow("negative") << false << QByteArray::fromHex("574d15ffce0d524d150d")
                              << QByteArray("M21-50\r");
    QTest::newRow("padded read") << false << QByteArray::fromHex("01524505ffffffff")
                                 << QByteArray("E5105\r");
    QTest::newRow("padded write then read")
        << false << QByteArray::fromHex("0157451c0001ffff0152451cffffffff") << QByteArray("E281\r");
    // In addressed mode a fresh controller answers address 1, while a frame for address 2 gets no
    // reply at all.
    QTest::newRow("addressed RM") << true << QByteArray::fromHex("574d0119012c0d524d01190d")
                                  << QByteArray("M25300\r");
    QTest::newRow("other address ignored")
        << true << QByteArray::fromHex("524d02190d") << QByteArray();
    QTest::newRow("RA") << true << QByteArray::fromHex("5241010d") << QByteArray("E11\r");
}

// Every row must be parsed without skipping any byte.
void TestSimController::answers() {
    QFETCH(bool, addressed);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, reply);
    SimController c;
    if (addressed)
        c.setMode(SimController::Mode::Addressed);
    QCOMPARE(c.receive(input), reply);
    QCOMPARE(c.skippedBytes, 0);
}

// Each byte is fed alone. The reply appears only once the CR completes the frame, and exactly one
// frame is recorded.
void TestSimController::bytesOneByOne() {
    SimController c;
    c.setE(40, 1234);
    const QByteArray frame = QByteArray::fromHex("5245280d");
    QByteArray out;
    for (char b : frame)
        out += c.receive(QByteArray(1, b));
    QCOMPARE(out, QByteArray("E401234\r"));
    QCOMPARE(c.frames.size(), 1);
}

// With zero filling the digits are padded to five, after any sign: -50 becomes -00050, while
// -32768 already has five.
void TestSimController::zeroFilledValues_data() {
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("E87 872") << 87 << 872 << QByteArray("E8700872\r");
    QTest::newRow("E8 0") << 8 << 0 << QByteArray("E800000\r");
    QTest::newRow("E8 12345") << 8 << 12345 << QByteArray("E812345\r");
    QTest::newRow("E200 -50") << 200 << -50 << QByteArray("E200-00050\r");
    QTest::newRow("E1 -32768") << 1 << -32768 << QByteArray("E1-32768\r");
}

void TestSimController::zeroFilledValues() {
    QFETCH(int, reg);
    QFETCH(int, value);
    QFETCH(QByteArray, reply);
    SimController c;
    c.setZeroFilled(true);
    c.setE(reg, value);
    QCOMPARE(c.receive(velor::readFrame(velor::Bank::E, quint8(reg))), reply);
    // The padded frame of the radio converter is answered the same way.
    QCOMPARE(c.receive(velor::paddedReadFrame(quint8(reg))), reply);
}

// WA 12 changes the address without a reply. Afterwards a read for address 1 is ignored and one
// for address 12 is answered.
void TestSimController::addressedFrames() {
    SimController c;
    c.setMode(SimController::Mode::Addressed);
    QCOMPARE(c.receive(QByteArray::fromHex("57410c0d")), QByteArray()); // WA 12
    QCOMPARE(c.address(), quint8(12));
    QCOMPARE(c.receive(QByteArray::fromHex("5245010a0d")), QByteArray()); // old address
    QCOMPARE(c.receive(QByteArray::fromHex("52450c0a0d")), QByteArray("E10110\r"));
}

// The three leading bytes are skipped and counted before the real frame is found and answered.
void TestSimController::skipsGarbageAndResyncs() {
    SimController c;
    const QByteArray in = QByteArray("xyz") + QByteArray::fromHex("5245050d");
    QCOMPARE(c.receive(in), QByteArray("E5105\r"));
    QCOMPARE(c.skippedBytes, 3);
    // A frame without its CR where the CR belongs is not taken.
    SimController d;
    // Only the second frame is answered, after at least part of the first is skipped.
    QCOMPARE(d.receive(QByteArray::fromHex("52450507") + QByteArray::fromHex("5245050d")),
             QByteArray("E5105\r"));
    QVERIFY(d.skippedBytes > 0);
}

// countingClock carries through registers 60, 61 and 62. advance(999) leaves 59, and the next 1,
// reaching 1000 in total, rolls each of the three from its set value (59, 59, 23) to 0.
void TestSimController::clockCounts() {
    SimController c;
    c.setM(60, 59);
    c.setM(61, 59);
    c.setM(62, 23);
    c.addBehaviour(velor::sim::countingClock(60, 61, 62));
    c.advance(999);
    QCOMPARE(c.m(60), quint16(59));
    c.advance(1);
    QCOMPARE(c.m(60), quint16(0));
    QCOMPARE(c.m(61), quint16(0));
    QCOMPARE(c.m(62), quint16(0));
}

// A value written to a register the scenario moves does not stay; the
// others keep theirs.
void TestSimController::scenarioMovesOnlyItsRegisters_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("reg"); // an M register
    QTest::addColumn<bool>("moves");
    QTest::newRow("demo reading") << "demo" << 5 << true;
    QTest::newRow("demo clock") << "demo" << 60 << true;
    QTest::newRow("demo output value") << "demo" << 17 << false;
    QTest::newRow("quiet reading") << "quiet" << 5 << false;
    QTest::newRow("quiet clock") << "quiet" << 60 << false;
}

// applyScenario returns true for a known name. The written 7 is then checked after advancing 5000.
void TestSimController::scenarioMovesOnlyItsRegisters() {
    QFETCH(QString, scenario);
    QFETCH(int, reg);
    QFETCH(bool, moves);
    SimController c;
    QVERIFY(velor::sim::applyScenario(c, scenario));
    c.setM(reg, 7);
    c.advance(5000);
    QCOMPARE(c.m(reg) != 7, moves);
}

QTEST_GUILESS_MAIN(TestSimController)
#include "tst_simcontroller.moc"
