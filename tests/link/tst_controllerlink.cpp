#include "controllerlink.h"
#include "fakeserialport.h"
#include "simcontroller.h"
#include "simport.h"

#include <QTest>

using namespace velor;
using velor::sim::SimController;
using velor::sim::SimPort;

namespace {

// A platform with a fake clock: sleeping advances it, and each yield runs an
// optional hook (a stand-in for window events) and the real event loop.
struct FakePlatform {
    qint64 now = 1000;
    int yields = 0;
    QList<int> sleeps;
    QList<qint64> yieldTimes;
    std::function<void()> onYield;
    qint64 advancePerYield = 0;

    LinkPlatform platform() {
        LinkPlatform p;
        p.yield = [this] {
            ++yields;
            yieldTimes.append(now);
            now += advancePerYield;
            if (onYield)
                onYield();
            QCoreApplication::processEvents();
        };
        p.clockMs = [this] { return now; };
        p.sleepMs = [this](int ms) {
            sleeps.append(ms);
            now += ms;
        };
        return p;
    }
};

struct Rig {
    FakeSerialPort port;
    SimController controller;
    SimPort sim{&port, &controller};
    FakePlatform fake;
    ControllerLink link{&port, fake.platform()};
    Rig() {
        port.open();
        link.setPassLimitScale(0.001); // 300 passes stand for 300000
    }
};

} // namespace

class TestControllerLink : public QObject {
    Q_OBJECT
private slots:
    void writeFramesGoOutWhole();
    void writeMWaitsWriteEDoesNot();
    void readGivesValue_data();
    void readGivesValue();
    void silentReadRunsOnePassPastLimit();
    void partialReplyWithoutCr();
    void staleInputIsDropped();
    void replyOfOtherRegisterIsRefused();
    void overlappingReadsKeepTheirReplies();
    void replyInPiecesIsCollected();
    void closedPortDropsWritesAndReadsEmpty();
    void unpluggedDuringReadEndsAtOnce();
    void shutDownInsideAYieldEndsAtOnce_data();
    void shutDownInsideAYieldEndsAtOnce();
    void readAbandonedWhenThePortChanges();
    void readIsBoundedInBytes_data();
    void readIsBoundedInBytes();
    void readAfterFloodGetsItsReply();
    void waitSlices_data();
    void waitSlices();
};

void TestControllerLink::writeFramesGoOutWhole() {
    Rig r;
    QVERIFY(r.link.writeE(7, splitValue(13)));
    QCOMPARE(r.port.writes.size(), 1);
    QCOMPARE(r.port.writes[0], QByteArray::fromHex("574507000d0d"));
    QCOMPARE(r.controller.e(7), quint16(13));
    QVERIFY(r.link.writeM(65, splitValue(-1)));
    QCOMPARE(r.port.writes.size(), 2);
    QCOMPARE(r.port.writes[1], QByteArray::fromHex("574d41ffff0d"));
    QCOMPARE(r.controller.m(65), quint16(65535));
}

void TestControllerLink::writeMWaitsWriteEDoesNot() {
    Rig r;
    const qint64 t0 = r.fake.now;
    r.link.writeE(3, splitValue(5));
    QCOMPARE(r.fake.now, t0);
    QCOMPARE(r.fake.yields, 0);
    r.link.writeM(3, splitValue(5));
    QVERIFY(r.fake.now - t0 >= 50);
    QVERIFY(r.fake.yields > 1);
}

void TestControllerLink::readGivesValue_data() {
    QTest::addColumn<char>("bank");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("value");
    QTest::newRow("E9 five digits") << 'E' << 9 << 12345 << "12345";
    QTest::newRow("E10 five digits") << 'E' << 10 << 12345 << "12345";
    QTest::newRow("M16 short keeps CR") << 'M' << 16 << 300 << "300\r";
    QTest::newRow("E13 register byte 13") << 'E' << 13 << 42 << "42\r";
    QTest::newRow("negative") << 'M' << 21 << -50 << "-50\r";
}

void TestControllerLink::readGivesValue() {
    QFETCH(char, bank);
    QFETCH(int, reg);
    QFETCH(int, stored);
    QFETCH(QString, value);
    Rig r;
    r.controller.setValue(bank, reg, stored);
    QCOMPARE(r.link.read(static_cast<Bank>(bank), quint8(reg)), value);
    QCOMPARE(r.port.writes.last(), readFrame(static_cast<Bank>(bank), quint8(reg)));
}

void TestControllerLink::silentReadRunsOnePassPastLimit() {
    Rig r;
    r.sim.dropReplies = 1;
    QCOMPARE(r.link.readE(5), QString());
    QCOMPARE(r.link.lastPasses(), 301L); // limit scaled to 300, one pass more
    QCOMPARE(r.fake.yields, 301);        // a yield before every collection
}

void TestControllerLink::partialReplyWithoutCr() {
    Rig r;
    r.sim.dropReplies = 1;
    r.fake.onYield = [&] {
        if (r.fake.yields == 2)
            r.port.feed("E51");
    };
    QCOMPARE(r.link.readE(5), QStringLiteral("1"));
}

void TestControllerLink::staleInputIsDropped() {
    Rig r;
    r.controller.setE(20, 777);
    // A late answer to an earlier read waits at the port.
    r.port.feed("E19555\r");
    QCOMPARE(r.link.readE(20), QStringLiteral("777\r"));
    // Bytes sent after a write are not taken as the next reply either.
    r.link.writeE(21, splitValue(1));
    r.port.feed("M5");
    QCOMPARE(r.link.readE(20), QStringLiteral("777\r"));
}

void TestControllerLink::replyOfOtherRegisterIsRefused() {
    Rig r;
    r.sim.dropReplies = 1;
    r.fake.onYield = [&] {
        if (r.fake.yields == 1)
            r.port.feed("E11123\r");
    };
    QCOMPARE(r.link.readE(12), QString());
    QCOMPARE(r.link.lastPasses(), 1L); // the CR ended the wait
}

void TestControllerLink::overlappingReadsKeepTheirReplies() {
    Rig r;
    r.controller.setE(30, 111);
    r.controller.setM(40, 222);
    r.sim.delayMs = 0; // replies come from the event loop, after the read starts
    QString inner;
    bool started = false;
    r.fake.onYield = [&] {
        if (!started) {
            started = true;
            inner = r.link.readM(40); // a click's read inside the yield
        }
    };
    const QString outer = r.link.readE(30);
    QCOMPARE(outer, QStringLiteral("111\r"));
    QCOMPARE(inner, QStringLiteral("222\r"));
    // The second frame went out only after the first reply was taken.
    QCOMPARE(r.port.writes.size(), 2);
    QCOMPARE(r.port.writes[0], readFrame(Bank::E, 30));
    QCOMPARE(r.port.writes[1], readFrame(Bank::M, 40));
}

void TestControllerLink::replyInPiecesIsCollected() {
    Rig r;
    r.controller.setM(25, 12345);
    r.sim.chunkSize = 2;
    QCOMPARE(r.link.readM(25), QStringLiteral("12345"));
}

void TestControllerLink::closedPortDropsWritesAndReadsEmpty() {
    Rig r;
    r.port.close();
    QVERIFY(!r.link.writeE(1, splitValue(1)));
    QCOMPARE(r.link.readE(1), QString());
    QVERIFY(r.port.writes.isEmpty());
    QCOMPARE(r.fake.yields, 0);
}

void TestControllerLink::unpluggedDuringReadEndsAtOnce() {
    Rig r;
    r.sim.dropReplies = 1;
    int failures = 0;
    QObject::connect(&r.port, &SerialPort::failed, [&] { ++failures; });
    r.fake.onYield = [&] {
        if (r.fake.yields == 3)
            r.port.unplug();
    };
    QCOMPARE(r.link.readE(5), QString());
    QCOMPARE(r.link.lastPasses(), 3L);
    QCOMPARE(failures, 1);
    QCOMPARE(r.link.readE(5), QString());
    QCOMPARE(failures, 1);
}

void TestControllerLink::shutDownInsideAYieldEndsAtOnce_data() {
    QTest::addColumn<bool>("reading"); // a read under way, else a pause
    QTest::newRow("read of a silent line") << true;
    QTest::newRow("pause of 5 s") << false;
}

// The window closes inside a yield (its close box was clicked while the
// link waited): the read or the pause ends at that yield, and nothing after
// it touches the port or sleeps.
void TestControllerLink::shutDownInsideAYieldEndsAtOnce() {
    QFETCH(bool, reading);
    Rig r;
    r.sim.dropReplies = 1; // the reply never comes
    r.fake.onYield = [&] {
        if (r.fake.yields == 2)
            r.port.feed("E5"); // the start of a reply has come
        if (r.fake.yields == 3)
            r.link.shutDown();
    };
    const qint64 t0 = r.fake.now;
    if (reading) {
        QCOMPARE(r.link.readE(5), QString());
        QCOMPARE(r.link.lastPasses(), 2L);
        QCOMPARE(r.port.writes.size(), 1);
    } else {
        r.link.wait(5000);
        QCOMPARE(r.fake.now - t0, qint64(200)); // two slices of 100 ms, then the close
    }
    QCOMPARE(r.fake.yields, 3);
    QVERIFY(r.link.isShutDown());

    const qsizetype frames = r.port.writes.size();
    const qint64 t1 = r.fake.now;
    QVERIFY(!r.link.writeE(1, splitValue(1)));
    QVERIFY(!r.link.writeM(1, splitValue(1)));
    QVERIFY(!r.link.writeEPadded(1, splitValue(1)));
    QCOMPARE(r.link.readM(1), QString());
    QCOMPARE(r.link.readEPadded(1), QString());
    r.link.wait(1000);
    QCOMPARE(r.port.writes.size(), frames);
    QCOMPARE(r.fake.yields, 3);
    QCOMPARE(r.fake.now, t1);
}

// The port is closed and opened again (another device, say) while a read
// waits, and the new line already holds a reply-shaped text: the read ends at
// that yield with nothing, and the next read goes on as usual.
void TestControllerLink::readAbandonedWhenThePortChanges() {
    Rig r;
    r.sim.dropReplies = 1; // the old line never answers
    r.fake.onYield = [&] {
        if (r.fake.yields == 2) {
            r.link.abandonRead();
            r.port.close();
            r.port.open();
            r.port.feed("E5123\r");
        }
    };
    QCOMPARE(r.link.readE(5), QString());
    QCOMPARE(r.link.lastPasses(), 1L);
    QVERIFY(!r.link.collecting());
    r.fake.onYield = nullptr;
    r.controller.setE(6, 77);
    QCOMPARE(r.link.readE(6), QStringLiteral("77\r"));
    r.link.abandonRead(); // with no read under way: nothing to end
    r.controller.setE(6, 78);
    QCOMPARE(r.link.readE(6), QStringLiteral("78\r"));
}

void TestControllerLink::readIsBoundedInBytes_data() {
    QTest::addColumn<QByteArray>("atOnce");  // waiting right after the frame goes out
    QTest::addColumn<QByteArray>("perPass"); // arriving again at every yield
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<long>("maxPasses");
    const QByteArray digits(10 * 1024 * 1024, '7');
    QTest::newRow("10 MB of digits at once") << digits << QByteArray() << QByteArray() << 1L;
    QTest::newRow("digits trickling in")
        << QByteArray() << QByteArray("0123456789") << QByteArray() << 7L;
    QTest::newRow("CR after too many bytes")
        << QByteArray(kReplyByteLimit, '5') + "\r" << QByteArray() << QByteArray() << 1L;
    QTest::newRow("reply then noise")
        << QByteArray("E9123\r") + digits << QByteArray()
        << QByteArray("E9123\r") + QByteArray(kReplyByteLimit - 6, '7') << 1L;
    QTest::newRow("CR as the last byte that fits")
        << QByteArray(kReplyByteLimit - 1, '5') + "\r" << QByteArray()
        << QByteArray(kReplyByteLimit - 1, '5') + "\r" << 1L;
}

void TestControllerLink::readIsBoundedInBytes() {
    QFETCH(QByteArray, atOnce);
    QFETCH(QByteArray, perPass);
    QFETCH(QByteArray, result);
    QFETCH(long, maxPasses);
    Rig r;
    r.sim.dropReplies = 1;
    r.port.onWrite = [&](const QByteArray&) { r.port.feed(atOnce); };
    r.fake.onYield = [&] { r.port.feed(perPass); };
    QCOMPARE(r.link.transact(readFrame(Bank::E, 9)), result);
    QCOMPARE(r.link.lastOverflowed(), result.isEmpty());
    QVERIFY2(r.link.lastPasses() <= maxPasses, qPrintable(QString::number(r.link.lastPasses())));
    if (result.isEmpty())
        QVERIFY(r.port.pendingInput().isEmpty()); // what waited is dropped with it
}

void TestControllerLink::readAfterFloodGetsItsReply() {
    Rig r;
    r.controller.setE(9, 12345);
    r.sim.dropReplies = 1;
    r.fake.onYield = [&] { r.port.feed(QByteArray(1000, '8')); };
    QCOMPARE(r.link.readE(9), QString());
    QVERIFY(r.link.lastOverflowed());
    // The line calms down: the next read is an ordinary one.
    r.fake.onYield = nullptr;
    QCOMPARE(r.link.readE(9), QStringLiteral("12345"));
    QVERIFY(!r.link.lastOverflowed());
    QCOMPARE(r.link.lastPasses(), 1L);
}

void TestControllerLink::waitSlices_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("slice");
    QTest::addColumn<int>("last"); // the last sleep
    QTest::newRow("50 in 5 ms slices") << 50 << 5 << 5;
    QTest::newRow("100 in 10 ms slices") << 100 << 10 << 10;
    QTest::newRow("5000 in 100 ms slices") << 5000 << 100 << 100;
    QTest::newRow("1005 ends with the rest") << 1005 << 100 << 5;
    QTest::newRow("7 with slice 0") << 7 << 0 << 0;
}

void TestControllerLink::waitSlices() {
    QFETCH(int, ms);
    QFETCH(int, slice);
    QFETCH(int, last);
    Rig r;
    if (slice == 0)
        r.fake.advancePerYield = 1; // time passes while it spins
    const qint64 t0 = r.fake.now;
    r.link.wait(ms);
    QCOMPARE(r.fake.now - t0, qint64(ms)); // never short, never long with a fake clock
    // Every sleep but the last is one slice; a yield follows each of them.
    QVERIFY(!r.fake.sleeps.isEmpty());
    for (int i = 0; i + 1 < r.fake.sleeps.size(); ++i)
        QCOMPARE(r.fake.sleeps[i], slice);
    QCOMPARE(r.fake.sleeps.last(), last);
    QVERIFY(r.fake.yields >= r.fake.sleeps.size());
    // One yield before the first sleep and one after each sleep but the last.
    if (slice > 0)
        QCOMPARE(r.fake.yields, r.fake.sleeps.size());
    QVERIFY(r.fake.yieldTimes.first() == t0); // it yields once before sleeping
}

QTEST_GUILESS_MAIN(TestControllerLink)
#include "tst_controllerlink.moc"
