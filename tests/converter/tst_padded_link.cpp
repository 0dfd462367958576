// The padded frames of the radio converter on the link: what goes out, and
// how the reply is waited for and parsed (the same rules as the plain read).
#include "controllerlink.h"
#include "fakeserialport.h"

#include <QCoreApplication>
#include <QTest>

using namespace velor;

namespace {

// Spaces are removed before the hex is parsed, so each expected frame can be written one spaced
// byte at a time, as in "01 57 45 1C".
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A port that answers every frame with a canned reply, a link with a fake
// clock and 300 passes standing for 300000.
struct Rig {
    // Members are built in order, so the port and counters exist before the link takes the port's
    // address and a platform whose lambdas capture this.
    FakeSerialPort port;
    // Left empty, the port never answers, which the silent-converter test relies on.
    QByteArray reply;
    // Counts platform yields; a write that waits for no reply leaves it at 0.
    int yields = 0;
    ControllerLink link{&port, platform()};

    Rig() {
        // The port is opened first because a link on a closed port drops writes and reads empty.
        port.open();
        // The reply is fed only after a frame is written, so it arrives after the request; the
        // lambda reads the reply member at write time, so a test may set it after construction.
        port.onWrite = [this](const QByteArray&) {
            if (!reply.isEmpty())
                port.feed(reply);
        };
        // With this scale the limit becomes 300 passes, so a silent read ends after 301 instead of
        // 300001.
        link.setPassLimitScale(0.001);
    }
    LinkPlatform platform() {
        LinkPlatform p;
        p.yield = [this] {
            ++yields;
            QCoreApplication::processEvents();
        };
        // A clock stuck at 0 and a sleep that returns at once keep these tests independent of real
        // time.
        p.clockMs = [] { return qint64(0); };
        p.sleepMs = [](int) {};
        return p;
    }
};

} // namespace

class TestPaddedLink : public QObject {
    Q_OBJECT
private slots:
    void writeGoesOutAsEightBytes_data();
    void writeGoesOutAsEightBytes();
    void readFrameAndReply_data();
    void readFrameAndReply();
    void staleInputIsNotTheReply();
    void silentConverterGivesEmptyAfterOnePassPastTheLimit();
};

// Each expected frame has 8 bytes: the register in the fourth byte, then the value's high and low
// bytes, then two FF. For example, 260 gives 01 04, 300 gives 01 2C and -1 gives FF FF. Register
// and value 13 check that byte 13, the carriage return that ends replies, goes out as plain data.
void TestPaddedLink::writeGoesOutAsEightBytes_data() {
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("E28 = 1") << 28 << 1 << hex("01 57 45 1C 00 01 FF FF");
    QTest::newRow("E61 = 260") << 61 << 260 << hex("01 57 45 3D 01 04 FF FF");
    QTest::newRow("E67 = 300") << 67 << 300 << hex("01 57 45 43 01 2C FF FF");
    QTest::newRow("byte 13 inside") << 13 << 13 << hex("01 57 45 0D 00 0D FF FF");
    QTest::newRow("-1 is 255 255") << 81 << -1 << hex("01 57 45 51 FF FF FF FF");
}

// A reply is set anyway: exactly one frame must go out and no yield may happen, so the write
// neither pauses nor reads what comes back.
void TestPaddedLink::writeGoesOutAsEightBytes() {
    QFETCH(int, reg);
    QFETCH(int, value);
    QFETCH(QByteArray, frame);
    Rig r;
    r.reply = "E11\r"; // whatever the converter sends after a write is not read
    QVERIFY(r.link.writeEPadded(quint8(reg), splitValue(value)));
    QCOMPARE(r.port.writes, QList<QByteArray>{frame});
    QCOMPARE(r.yields, 0); // no pause, no reply wait
}

void TestPaddedLink::readFrameAndReply_data() {
    QTest::addColumn<int>("reg");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("value");
    // A read frame puts FF padding where a write frame holds the value.
    const QByteArray read5 = hex("01 52 45 05 FF FF FF FF");
    // A reply is the letter, the register in decimal, then the value. Five digits come back
    // without the CR, while shorter values keep it. A wrong letter, a wrong register, or a reply
    // ending inside the register number gives an empty string.
    QTest::newRow("five digits") << 5 << QByteArray("E512345\r") << read5 << "12345";
    QTest::newRow("short value keeps CR") << 5 << QByteArray("E512\r") << read5 << "12\r";
    QTest::newRow("register 41 from character 4")
        << 41 << QByteArray("E41300\r") << hex("01 52 45 29 FF FF FF FF") << "300\r";
    QTest::newRow("register byte 13")
        << 13 << QByteArray("E137\r") << hex("01 52 45 0D FF FF FF FF") << "7\r";
    QTest::newRow("lone CR") << 5 << QByteArray("E5\r") << read5 << "\r";
    QTest::newRow("other letter") << 5 << QByteArray("M512345\r") << read5 << "";
    QTest::newRow("other register")
        << 41 << QByteArray("E42300\r") << hex("01 52 45 29 FF FF FF FF") << "";
    QTest::newRow("ends before the value")
        << 41 << QByteArray("E4\r") << hex("01 52 45 29 FF FF FF FF") << "";
}

// Every row must send exactly one padded read frame, whatever the reply parses to.
void TestPaddedLink::readFrameAndReply() {
    QFETCH(int, reg);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, frame);
    QFETCH(QString, value);
    Rig r;
    r.reply = reply;
    QCOMPARE(r.link.readEPadded(quint8(reg)), value);
    QCOMPARE(r.port.writes, QList<QByteArray>{frame});
}

void TestPaddedLink::staleInputIsNotTheReply() {
    Rig r;
    // The stale text is a complete, well-formed reply for the very register read next, so only its
    // arrival before the frame can set it apart.
    r.port.feed("E5999\r"); // a late answer to an earlier read
    // The stale bytes are delivered now, so they are already waiting when the read starts.
    QCoreApplication::processEvents();
    r.reply = "E5321\r";
    QCOMPARE(r.link.readEPadded(5), QStringLiteral("321\r"));
}

// With no reply at all, the read returns a null string after the scaled 300 passes plus one,
// having sent a single frame.
void TestPaddedLink::silentConverterGivesEmptyAfterOnePassPastTheLimit() {
    Rig r;
    QCOMPARE(r.link.readEPadded(28), QString());
    QCOMPARE(r.link.lastPasses(), 301L);
    QCOMPARE(r.port.writes, QList<QByteArray>{hex("01 52 45 1C FF FF FF FF")});
}

QTEST_MAIN(TestPaddedLink)
#include "tst_padded_link.moc"
