// The link over the real serial layer against the simulator program on a
// pseudo-terminal.
#include "comports.h"
#include "controllerlink.h"
#include "qtserialport.h"
#include "simprocess.h"

#include <QDir>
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
    void lateReplyOfALongerRegisterIsRefused();
    void controllerGoneClosesPortOnce();
    void openFailures();
    void openFailureReasons_data();
    void openFailureReasons();
    void portInUseSaysSo();
    void goneSimulatorLeavesNoPortBehind();
    void simulatorKeepsUserLinks_data();
    void simulatorKeepsUserLinks();
    void simulatorRemovesOnlyItsOwnLink();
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

void TestLinkPty::lateReplyOfALongerRegisterIsRefused() {
    // A converter that answers late, in its zero-filled form: the answer to
    // E87, "E8700872", comes while E8 is read.
    SimProcess sim;
    QVERIFY2(sim.start(8, {"--scenario", "quiet", "--zero-fill", "--delay", "300", "--set",
                           "E87=872", "--set", "E8=5"}),
             qPrintable(sim.error()));
    QtSerialPort port;
    port.setPortNumber(8);
    QVERIFY(port.open());
    ControllerLink link(&port);
    link.setPassLimitScale(0.0001); // gives up on E87 long before its answer
    QCOMPARE(link.readE(87), QString());
    link.setPassLimitScale(100); // waits for a CR
    QCOMPARE(link.readE(8), QString());
    // The read ended on the CR of E87's answer, not on its pass limit.
    QVERIFY(link.lastPasses() <= 100 * kReplyPassLimit);
    QTRY_COMPARE(sim.loggedFrames().mid(0, 2), QStringList({"52 45 57 0D", "52 45 08 0D"}));
    // E8's own answer, late or on time, is taken.
    QCOMPARE(link.readE(8), QStringLiteral("00005"));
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
    // The folder has no com9: COM9 does not exist, whatever /dev/ttyS8 is.
    QVERIFY(!absent.open());
    QCOMPARE(absent.errorString(), QStringLiteral("a porta não existe"));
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

void TestLinkPty::goneSimulatorLeavesNoPortBehind() {
    SimProcess sim;
    QVERIFY2(sim.start(1, {"--scenario", "quiet"}), qPrintable(sim.error()));
    QtSerialPort port;
    port.setPortNumber(1);
    QVERIFY(port.open());
    port.close();
    sim.stop();
    // COM1 is the folder's com1 and nothing else: with the simulator gone the
    // next open fails instead of reaching /dev/ttyS0.
    QCOMPARE(comDevicePath(1), sim.linkPath());
    QVERIFY(!portExists(1));
    QVERIFY(!port.open());
    QCOMPARE(port.errorString(), QStringLiteral("a porta não existe"));
    QVERIFY(!port.isOpen());
    // The same with a link the simulator would leave if it were killed.
    QVERIFY(QFile::link(QDir(sim.dir()).filePath("gone"), sim.linkPath()));
    QVERIFY(!port.open());
    QCOMPARE(port.errorString(), QStringLiteral("a porta não existe"));
}

void TestLinkPty::simulatorKeepsUserLinks_data() {
    QTest::addColumn<QString>("target"); // what com1 points at before the simulator starts
    // A user's link to an adapter, plugged in or not, and another
    // simulator's link (its terminal is up) are all someone else's.
    QTest::newRow("device") << QStringLiteral("/dev/null");
    QTest::newRow("unplugged adapter") << QStringLiteral("/dev/ttyUSB-unplugged");
    QTest::newRow("another simulator") << QString();
}

void TestLinkPty::simulatorKeepsUserLinks() {
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString com1 = dir.filePath("com1");
    SimProcess other;
    if (target.isEmpty()) {
        QVERIFY2(other.start(2, {"--scenario", "quiet"}), qPrintable(other.error()));
        target = QFileInfo(other.linkPath()).symLinkTarget();
        QVERIFY(target.startsWith("/dev/pts/"));
    }
    QVERIFY(QFile::link(target, com1));
    QProcess sim;
    sim.start(qEnvironmentVariable("VELORSIM"), {"--dir", dir.path(), "--com", "1"});
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QVERIFY(sim.exitCode() != 0);
    const QString said = QString::fromLocal8Bit(sim.readAllStandardError());
    QVERIFY2(said.contains(com1) && said.contains("not made by this simulator"), qPrintable(said));
    QCOMPARE(QFileInfo(com1).symLinkTarget(), target);
}

void TestLinkPty::simulatorRemovesOnlyItsOwnLink() {
    SimProcess sim;
    QVERIFY2(sim.start(3, {"--scenario", "quiet"}), qPrintable(sim.error()));
    const QString link = sim.linkPath();
    // The user points com3 at an adapter while the simulator runs: on exit
    // the simulator leaves that link alone.
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link("/dev/null", link));
    sim.stop();
    QCOMPARE(QFileInfo(link).symLinkTarget(), QStringLiteral("/dev/null"));
    // Its own link it removes.
    QVERIFY(QFile::remove(link));
    QVERIFY2(sim.start(3, {"--scenario", "quiet"}), qPrintable(sim.error()));
    QVERIFY(QFileInfo(link).isSymLink());
    sim.stop();
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(link));
}

QTEST_GUILESS_MAIN(TestLinkPty)
#include "tst_link_pty.moc"
