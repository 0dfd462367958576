// The link over the real serial layer against the simulator program on a
// pseudo-terminal.
#include "comports.h"
#include "controllerlink.h"
#include "qtserialport.h"
#include "simprocess.h"

#include <QProcess>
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
    void openFailureReasons_data();
    void openFailureReasons();
    void portInUseSaysSo();
    void simulatorKeepsUserLinks();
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
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("A porta COM6 deixou de responder: dispositivo removido ou desligado"));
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

void TestLinkPty::openFailureReasons_data() {
    QTest::addColumn<QString>("target"); // what com2 points at; empty: a dangling link
    QTest::addColumn<QString>("reason");
    const QString notSerial = QStringLiteral("a porta não é um dispositivo serial");
    QTest::newRow("dangling link") << QString() << QStringLiteral("a porta não existe");
    QTest::newRow("plain file") << QStringLiteral("plain") << notSerial;
    QTest::newRow("folder") << QStringLiteral(".") << notSerial;
    QTest::newRow("null device") << QStringLiteral("/dev/null") << notSerial;
}

void TestLinkPty::openFailureReasons() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    qputenv("VELOR_COM_DIR", QFile::encodeName(dir.path()));
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString linked = target.isEmpty()               ? dir.filePath("gone")
                           : target.startsWith('/')       ? target
                           : target == QLatin1String(".") ? dir.path()
                                                          : dir.filePath(target);
    QVERIFY(QFile::link(linked, dir.filePath("com2")));
    QtSerialPort port;
    port.setPortNumber(2);
    QSignalSpy failed(&port, &SerialPort::failed);
    QVERIFY(!port.open());
    QCOMPARE(port.errorString(), reason);
    QVERIFY(!port.isOpen());
    QCOMPARE(failed.size(), 0); // a port that never opened did not fail while open
}

void TestLinkPty::portInUseSaysSo() {
    SimProcess sim;
    QVERIFY2(sim.start(7, {"--scenario", "quiet"}), qPrintable(sim.error()));
    QtSerialPort first;
    first.setPortNumber(7);
    QVERIFY(first.open());
    QtSerialPort second;
    second.setPortNumber(7);
    QVERIFY(!second.open());
    QCOMPARE(second.errorString(),
             QStringLiteral("a porta está em uso ou sem permissão de acesso"));
    // The first keeps working.
    ControllerLink link(&first);
    QCOMPARE(link.readE(9), QStringLiteral("109\r"));
}

void TestLinkPty::simulatorKeepsUserLinks() {
    // A user's own com1 (a USB adapter mapped by hand) is not replaced.
    QTemporaryDir dir;
    const QString com1 = dir.filePath("com1");
    QVERIFY(QFile::link("/dev/null", com1));
    QProcess sim;
    sim.start(qEnvironmentVariable("VELORSIM"), {"--dir", dir.path(), "--com", "1"});
    QVERIFY(sim.waitForFinished(10000));
    QVERIFY(sim.exitCode() != 0);
    QCOMPARE(QFileInfo(com1).symLinkTarget(), QStringLiteral("/dev/null"));
    // What an earlier simulator left behind (a link to nothing) is replaced.
    QVERIFY(QFile::remove(com1));
    QVERIFY(QFile::link(dir.filePath("gone"), com1));
    QProcess second;
    second.start(qEnvironmentVariable("VELORSIM"), {"--dir", dir.path(), "--com", "1"});
    QVERIFY(second.waitForStarted());
    QTRY_VERIFY(QFileInfo(com1).symLinkTarget().startsWith("/dev/pts/"));
    second.terminate();
    QVERIFY(second.waitForFinished(5000));
}

QTEST_GUILESS_MAIN(TestLinkPty)
#include "tst_link_pty.moc"
