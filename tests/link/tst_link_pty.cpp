// The link over the real serial layer against the simulator program on a
// pseudo-terminal.
#include "comports.h"
#include "controllerlink.h"
#include "qtserialport.h"
#include "simprocess.h"

#include <QSignalSpy>
#include <QTest>

using namespace velor;
using velor::sim::SimProcess;

class TestLinkPty : public QObject {
    Q_OBJECT
private slots:
    void readsAndWritesEndToEnd();
    void pacedReplyArrives();
    void silentControllerGivesEmpty();
    void controllerGoneClosesPortOnce();
    void openFailures();
};

void TestLinkPty::readsAndWritesEndToEnd() {
    SimProcess sim;
    QVERIFY2(sim.start(3, {"--scenario", "quiet", "--set", "E9=12345"}), qPrintable(sim.error()));
    QVERIFY(portExists(3));
    QtSerialPort port;
    port.setPortNumber(3);
    QVERIFY2(port.open(), qPrintable(port.errorString()));
    ControllerLink link(&port);
    QCOMPARE(link.readE(9), QStringLiteral("12345"));
    QVERIFY(link.writeE(10, splitValue(300)));
    QVERIFY(link.writeM(13, splitValue(13)));
    QCOMPARE(link.readE(10), QStringLiteral("300\r"));
    QCOMPARE(link.readM(13), QStringLiteral("13\r"));
    QTRY_COMPARE(sim.loggedFrames(),
                 QStringList({"52 45 09 0D", "57 45 0A 01 2C 0D", "57 4D 0D 00 0D 0D",
                              "52 45 0A 0D", "52 4D 0D 0D"}));
    port.close();
    // Reopening the same line works (the simulator keeps it up).
    QVERIFY(port.open());
    QCOMPARE(link.readE(9), QStringLiteral("12345"));
}

void TestLinkPty::pacedReplyArrives() {
    SimProcess sim;
    QVERIFY2(sim.start(4, {"--scenario", "quiet", "--pace", "--chunk", "3"}),
             qPrintable(sim.error()));
    QtSerialPort port;
    port.setPortNumber(4);
    QVERIFY(port.open());
    ControllerLink link(&port);
    QCOMPARE(link.readE(20), QStringLiteral("120\r"));
}

void TestLinkPty::silentControllerGivesEmpty() {
    SimProcess sim;
    QVERIFY2(sim.start(5, {"--silent"}), qPrintable(sim.error()));
    QtSerialPort port;
    port.setPortNumber(5);
    QVERIFY(port.open());
    ControllerLink link(&port);
    link.setPassLimitScale(0.01);
    QCOMPARE(link.readE(5), QString());
    QCOMPARE(link.lastPasses(), 3001L);
}

void TestLinkPty::controllerGoneClosesPortOnce() {
    SimProcess sim;
    QVERIFY2(sim.start(6, {"--scenario", "quiet"}), qPrintable(sim.error()));
    QtSerialPort port;
    port.setPortNumber(6);
    QVERIFY(port.open());
    QSignalSpy failed(&port, &SerialPort::failed);
    ControllerLink link(&port);
    QCOMPARE(link.readE(9), QStringLiteral("109\r"));
    sim.stop();
    link.setPassLimitScale(0.01);
    // Reads after the line went away give nothing and do not spin or flood.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(link.readE(9), QString());
    QTRY_VERIFY(!port.isOpen());
    QCOMPARE(failed.size(), 1);
    QVERIFY(!link.writeE(1, splitValue(1)));
    QCOMPARE(failed.size(), 1);
}

void TestLinkPty::openFailures() {
    QTemporaryDir dir;
    qputenv("VELOR_COM_DIR", QFile::encodeName(dir.path()));
    QtSerialPort absent;
    absent.setPortNumber(9);
    // COM9 falls back to a serial node that is absent or has no hardware.
    if (!QFileInfo::exists("/dev/ttyS8")) {
        QVERIFY(!absent.open());
        QVERIFY(!absent.errorString().isEmpty());
    }
    // A link to something that is not a serial device.
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QFile::link(dir.filePath("plain"), dir.filePath("com2")));
    QtSerialPort notSerial;
    notSerial.setPortNumber(2);
    QVERIFY(!notSerial.open());
    QVERIFY(!notSerial.errorString().isEmpty());
    QVERIFY(!notSerial.isOpen());
}

QTEST_GUILESS_MAIN(TestLinkPty)
#include "tst_link_pty.moc"
