// The supervisor's link on the in-memory port: addressed frames, the address
// read and write with their port rules, the reply wait's pass limits.
#include "fakeserialport.h"
#include "pidlink.h"
#include "simcontroller.h"
#include "simport.h"

#include <QTest>

using namespace velor;
using namespace velor::pid;
using velor::sim::SimController;
using velor::sim::SimPort;

namespace {
// The link talks through the in-memory port to a simulated controller that answers only frames
// carrying its own address. The 0.01 scale cuts every reply wait to a hundredth of its passes, so
// silent lines end quickly.
struct Rig {
    FakeSerialPort port;
    SimController controller;
    SimPort sim{&port, &controller};
    PidLink link{&port};
    explicit Rig(int address = 1) {
        controller.setMode(SimController::Mode::Addressed);
        controller.setAddress(quint8(address));
        link.link().setPassLimitScale(0.01);
    }
    // Each frame written is turned into spaced hex so that whole frames can be compared as
    // strings.
    QStringList frames() const {
        QStringList out;
        for (const QByteArray& w : port.writes)
            out.append(hexBytes(w));
        return out;
    }
};
} // namespace

class TestPidLink : public QObject {
    Q_OBJECT
private slots:
    void addressedWriteFrame();
    void registerFramesNeedAnOpenPort();
    void outOfRangeBytesSendNothing();
    void registerReadReturnsWholeReply();
    void replyWithoutCrIsReturnedWhole();
    void otherAddressGetsNoAnswer();
    void moreThanAReplyCanHoldIsNoReply_data();
    void moreThanAReplyCanHoldIsNoReply();
    void readAddressOpensAndAlwaysCloses_data();
    void readAddressOpensAndAlwaysCloses();
    void readAddressOfAnotherLetterIsEmpty();
    void writeAddress_data();
    void writeAddress();
    void openFailureIsReported();
    void passLimits();
};

// The value is staged first and then sent by the write. 300 goes out as 01 2C, high byte first,
// and -1 as FF FF, which the controller stores as 65535 in its unsigned register.
void TestPidLink::addressedWriteFrame() {
    Rig r;
    r.port.open();
    r.link.stage(splitValue(300));
    QVERIFY(r.link.writeAddressed(Bank::E, QStringLiteral("1"), quint8(34)).ok());
    r.link.stage(splitValue(-1));
    QVERIFY(r.link.writeAddressed(Bank::M, QStringLiteral("1"), quint8(31)).ok());
    QCOMPARE(r.frames(), QStringList({"57 45 01 22 01 2C 0D", "57 4D 01 1F FF FF 0D"}));
    QCOMPARE(int(r.controller.e(34)), 300);
    QCOMPARE(int(r.controller.m(31)), 65535);
    QVERIFY(r.port.isOpen()); // left as found
}

// On a closed port, register reads and writes fail with PortClosed, write no bytes, leave the text
// empty and never try to open the port themselves.
void TestPidLink::registerFramesNeedAnOpenPort() {
    Rig r;
    QCOMPARE(r.link.writeAddressed(Bank::E, "1", quint8(34)).status, LinkStatus::PortClosed);
    const LinkResult read = r.link.readAddressed(Bank::M, "1", quint8(25));
    QCOMPARE(read.status, LinkStatus::PortClosed);
    QCOMPARE(read.text, QString());
    QVERIFY(r.port.writes.isEmpty());
    QCOMPARE(r.port.opens, 0); // register frames never open the port
    QVERIFY(!statusMessage(LinkStatus::PortClosed).isEmpty());
}

// Every range check happens before anything is written. loopRegister("300", 24) has no value, and
// the read turns that into BadRegister.
void TestPidLink::outOfRangeBytesSendNothing() {
    Rig r;
    r.port.open();
    QCOMPARE(r.link.writeAddressed(Bank::E, "256", quint8(34)).status, LinkStatus::BadAddress);
    QCOMPARE(r.link.readAddressed(Bank::M, "-1", quint8(25)).status, LinkStatus::BadAddress);
    QCOMPARE(r.link.readAddressed(Bank::M, "1", loopRegister("300", 24)).status,
             LinkStatus::BadRegister);
    QCOMPARE(r.link.writeAddress("256").status, LinkStatus::BadNewAddress);
    QVERIFY(r.port.writes.isEmpty());
    QVERIFY(r.port.isOpen()); // a refused new address leaves the port alone
    QVERIFY(statusMessage(LinkStatus::BadAddress, "256").contains("256"));
}

// The returned text is the reply as received, CR included, with no value cut out of it.
void TestPidLink::registerReadReturnsWholeReply() {
    Rig r;
    r.port.open();
    r.controller.setM(25, 123);
    const LinkResult res = r.link.readAddressed(Bank::M, "1", quint8(25));
    QVERIFY(res.ok());
    QCOMPARE(res.text, QStringLiteral("M25123\r"));
    QCOMPARE(r.frames(), QStringList({"52 4D 01 19 0D"}));
    r.controller.setE(42, 7);
    QCOMPARE(r.link.readAddressed(Bank::E, "1", quint8(42)).text, QStringLiteral("E427\r"));
}

// No controller is attached here: the fake port answers each write with a reply that has no CR.
// The wait therefore runs to its limit, 300000 × 0.001 = 300 passes plus one, and still returns
// what it collected.
void TestPidLink::replyWithoutCrIsReturnedWhole() {
    FakeSerialPort port;
    port.open();
    port.onWrite = [&](const QByteArray&) { port.feed("M25123"); };
    PidLink link(&port);
    link.link().setPassLimitScale(0.001);
    QCOMPARE(link.readAddressed(Bank::M, "1", quint8(25)).text, QStringLiteral("M25123"));
    QCOMPARE(link.link().lastPasses(), 301L);
}

// With the controller at address 2, a read addressed to 1 gets silence and an empty text. Only the
// matching address answers.
void TestPidLink::otherAddressGetsNoAnswer() {
    Rig r(2);
    r.port.open();
    QCOMPARE(r.link.readAddressed(Bank::M, "1", quint8(25)).text, QString());
    r.controller.setM(25, 40);
    QCOMPARE(r.link.readAddressed(Bank::M, "2", quint8(25)).text, QStringLiteral("M2540\r"));
}

// A register reply may reach 64 bytes. One byte more, or a megabyte, makes the read return empty
// text, yet the status stays ok. For the address read, "E1" plus 61 digits plus CR is 64 bytes and
// yields its first five digits, while 103 bytes yield nothing.
void TestPidLink::moreThanAReplyCanHoldIsNoReply_data() {
    QTest::addColumn<bool>("addressRead"); // else the register read of M25
    QTest::addColumn<QByteArray>("line");  // what the line sends after the frame
    QTest::addColumn<QString>("result");
    const QByteArray fits = "M25-" + QByteArray(59, '1') + "\r";
    QTest::newRow("64 bytes kept") << false << fits << QString::fromLatin1(fits);
    QTest::newRow("65 bytes with the right head")
        << false << QByteArray("M25-" + QByteArray(60, '1') + "\r") << "";
    QTest::newRow("1 MB with the right head")
        << false << QByteArray("M25-" + QByteArray(1 << 20, '1') + "\r") << "";
    QTest::newRow("address read, 64 bytes")
        << true << QByteArray("E1" + QByteArray(61, '5') + "\r") << "55555";
    QTest::newRow("address read, a flood")
        << true << QByteArray("E1" + QByteArray(100, '5') + "\r") << "";
}

void TestPidLink::moreThanAReplyCanHoldIsNoReply() {
    QFETCH(bool, addressRead);
    QFETCH(QByteArray, line);
    QFETCH(QString, result);
    FakeSerialPort port;
    port.open();
    port.onWrite = [&](const QByteArray&) { port.feed(line); };
    PidLink link(&port);
    link.link().setPassLimitScale(0.001);
    const LinkResult r =
        addressRead ? link.readAddress(1) : link.readAddressed(Bank::M, "1", quint8(25));
    QVERIFY(r.ok());
    QCOMPARE(r.text, result);
}

void TestPidLink::readAddressOpensAndAlwaysCloses_data() {
    QTest::addColumn<bool>("openBefore");
    QTest::newRow("closed before") << false;
    QTest::newRow("open before") << true;
}

// Whether or not the port was open beforehand, the address read ends with it closed, and exactly
// one open and one close are recorded.
void TestPidLink::readAddressOpensAndAlwaysCloses() {
    QFETCH(bool, openBefore);
    Rig r(5);
    if (openBefore)
        r.port.open();
    const LinkResult res = r.link.readAddress(1);
    QVERIFY(res.ok());
    QCOMPARE(res.text, QStringLiteral("5\r")); // "E15" CR: the value keeps its CR
    QCOMPARE(r.frames(), QStringList({"52 41 01 0D"}));
    QVERIFY(!r.port.isOpen());
    QCOMPARE(r.port.opens, 1);
    QCOMPARE(r.port.closes, 1);
}

// The port is closed at the start. The reply carries the wrong letter, so the read succeeds with
// empty text and still leaves the port closed.
void TestPidLink::readAddressOfAnotherLetterIsEmpty() {
    FakeSerialPort port;
    port.onWrite = [&](const QByteArray&) { port.feed("M15\r"); };
    PidLink link(&port);
    const LinkResult res = link.readAddress(1);
    QVERIFY(res.ok());
    QCOMPARE(res.text, QString());
    QVERIFY(!port.isOpen());
}

// A row with no frame must be refused, and the controller then keeps address 1. The value 13 goes
// out as the byte 0D, the same byte that ends the frame.
void TestPidLink::writeAddress_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("frame"); // empty: refused, nothing sent
    QTest::addColumn<int>("address");
    QTest::newRow("7") << "7"
                       << "57 41 07 0D" << 7;
    QTest::newRow("2.5 to even") << "2.5"
                                 << "57 41 02 0D" << 2;
    QTest::newRow("13 not escaped") << "13"
                                    << "57 41 0D 0D" << 13;
    QTest::newRow("leading number of 12abc") << "12abc"
                                             << "57 41 0C 0D" << 12;
    QTest::newRow("0 typed") << "0"
                             << "57 41 00 0D" << 0;
    QTest::newRow("letters") << "abc" << QString() << 1;
    QTest::newRow("empty") << "" << QString() << 1;
    QTest::newRow("blanks") << "   " << QString() << 1;
    QTest::newRow("letter before the number") << "x12" << QString() << 1;
    QTest::newRow("256") << "256" << QString() << 1;
    QTest::newRow("-1") << "-1" << QString() << 1;
}

void TestPidLink::writeAddress() {
    QFETCH(QString, text);
    QFETCH(QString, frame);
    QFETCH(int, address);
    Rig r;
    r.port.open();
    const LinkResult res = r.link.writeAddress(text);
    if (frame.isEmpty()) {
        QCOMPARE(res.status, LinkStatus::BadNewAddress);
        QVERIFY(r.port.writes.isEmpty());
        QVERIFY(r.port.isOpen()); // a refused address leaves the port as it was
        // The refusal message has to name the accepted range whatever the text was.
        QVERIFY(statusMessage(res.status, text).contains(QStringLiteral("0 a 255")));
    } else {
        QVERIFY(res.ok());
        QCOMPARE(r.frames(), QStringList({frame}));
        // After a successful write the port is closed even though it was opened just before.
        QVERIFY(!r.port.isOpen()); // open before: closed after all the same
    }
    QCOMPARE(int(r.controller.address()), address);
}

// The port's own error text is carried back in the result's text and repeated in the status
// message. Both the read and the write stop before any byte is written.
void TestPidLink::openFailureIsReported() {
    FakeSerialPort port;
    port.refuseOpen = QStringLiteral("a porta não existe");
    PidLink link(&port);
    const LinkResult read = link.readAddress(1);
    QCOMPARE(read.status, LinkStatus::OpenFailed);
    QCOMPARE(read.text, QStringLiteral("a porta não existe"));
    QCOMPARE(link.writeAddress("3").status, LinkStatus::OpenFailed);
    QVERIFY(port.writes.isEmpty());
    QVERIFY(statusMessage(LinkStatus::OpenFailed, read.text).contains(read.text));
}

void TestPidLink::passLimits() {
    // A silent line: each wait runs one pass past its limit (30000 for the
    // address read, 300000 for register reads, here scaled by 1/100).
    Rig r(9);
    // The controller sits at address 9, so the register read to address 1 meets a silent line and
    // stops at 300000 × 0.01 + 1 = 3001 passes.
    r.port.open();
    QCOMPARE(r.link.readAddressed(Bank::M, "1", quint8(25)).text, QString());
    QCOMPARE(r.link.link().lastPasses(), 3001L);
    // With one reply dropped, the address read gets nothing too and stops at 30000 × 0.01 + 1 =
    // 301 passes. After that, the link must no longer be collecting.
    r.sim.dropReplies = 1;
    QCOMPARE(r.link.readAddress(1).text, QString());
    QCOMPARE(r.link.link().lastPasses(), 301L);
    QVERIFY(!r.link.link().collecting());
}

QTEST_GUILESS_MAIN(TestPidLink)
#include "tst_pidlink.moc"
