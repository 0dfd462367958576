/*
 * Checks how COM names and numbers map to device paths on Linux. Without a COM folder in
 * VELOR_COM_DIR, COMn maps to /dev/ttyS(n-1). With one, COMn is only that folder's comN link,
 * present only when it leads to a terminal. Pseudo-terminals from posix_openpt stand in for serial
 * devices, and temporary folders hold the links and a small tty class tree. The variable is
 * cleared before each test so that no folder carries over.
 */
#include "comports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace velor;

namespace {
// A pseudo-terminal that lives as long as the object.
struct Pty {
    // -1 means posix_openpt failed, and the destructor then closes nothing.
    int master = -1;
    // Stays empty when any setup step fails; tests check it before linking to it.
    QString slave;
    Pty() {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling
        // terminal.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // grantpt and unlockpt must both succeed before the slave named by ptsname can be opened.
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(::ptsname(master));
    }
    // Closing the master releases the terminal, so each test keeps its Pty alive while links to it
    // are checked.
    ~Pty() {
        if (master >= 0)
            ::close(master);
    }
};
} // namespace

class TestComPorts : public QObject {
    Q_OBJECT
private slots:
    void init() { qunsetenv("VELOR_COM_DIR"); }
    void cleanupTestCase() { qunsetenv("VELOR_COM_DIR"); }

    // Numbers are 1-based: COM1 is ttyS0 and COM16 is ttyS15.
    void serialNodesWithoutComFolder() {
        QCOMPARE(comDevicePath(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(comDevicePath(16), QStringLiteral("/dev/ttyS15"));
        QCOMPARE(resolvePortName("COM3"), QStringLiteral("/dev/ttyS2"));
        // Set but empty is no folder.
        qputenv("VELOR_COM_DIR", QByteArray());
        QCOMPARE(comDevicePath(1), QStringLiteral("/dev/ttyS0"));
    }

    // With a COM folder, COMn is its comN link and nothing else: a missing or
    // dangling link is an absent port, never the serial node of that number.
    void comFolderNamesOnlyItsLinks_data() {
        QTest::addColumn<QString>("link"); // what com4 is: "none", "dangling" or "pty"
        QTest::addColumn<bool>("present");
        QTest::newRow("no link") << "none" << false;
        QTest::newRow("dangling link") << "dangling" << false;
        QTest::newRow("link to a terminal") << "pty" << true;
        QTest::newRow("no folder") << "no folder" << false;
    }
    void comFolderNamesOnlyItsLinks() {
        QFETCH(QString, link);
        QFETCH(bool, present);
        Pty pty;
        QTemporaryDir tmp;
        // The "no folder" row names a subfolder that is never created.
        const QString folder = link == "no folder" ? tmp.filePath("gone") : tmp.path();
        const QDir dir(folder);
        const QString com4 = dir.filePath("com4");
        if (link == "dangling")
            QVERIFY(QFile::link(dir.filePath("unplugged"), com4));
        else if (link == "pty")
            QVERIFY(QFile::link(pty.slave, com4));
        qputenv("VELOR_COM_DIR", QFile::encodeName(folder));
        // The path is the link's own path, not its target, in every row, even when the link or the
        // folder is missing; only presence differs between rows.
        QCOMPARE(comDevicePath(4), com4);
        QCOMPARE(resolvePortName("COM4"), com4);
        QCOMPARE(portExists(4), present);
        QCOMPARE(availableComPorts().contains(4), present);
    }

    void comNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number"); // 0: not a COM name
        QTest::newRow("COM7") << "COM7" << 7;
        QTest::newRow("lower case") << "com10" << 10;
        // Blanks are trimmed and case is ignored. Only 1 to 255 count, so COM0, COM256 and
        // trailing letters are refused.
        QTest::newRow("blanks") << " COM3 " << 3;
        QTest::newRow("no number") << "COM" << 0;
        QTest::newRow("zero") << "COM0" << 0;
        QTest::newRow("highest") << "COM255" << 255;
        QTest::newRow("beyond") << "COM256" << 0;
        QTest::newRow("path") << "/dev/ttyUSB0" << 0;
        QTest::newRow("letters after") << "COM3x" << 0;
    }
    void comNames() {
        QFETCH(QString, name);
        QFETCH(int, number);
        const auto n = comNumber(name);
        // value_or(0) turns "not a COM name" into the 0 the column uses.
        QCOMPARE(n.value_or(0), number);
    }

    void ttyClass_data() {
        QTest::addColumn<QString>("type"); // contents of "type", or "-" for none
        QTest::addColumn<bool>("device");  // a "device" entry
        QTest::addColumn<int>("expected"); // 1 serial, 0 not, -1 unknown
        // With no type file, a device entry alone counts as serial; with neither there is no
        // answer.
        QTest::newRow("UART 16550A") << "4\n" << true << 1;
        QTest::newRow("UART node without hardware") << "0\n" << true << 0;
        QTest::newRow("USB adapter") << "-" << true << 1;
        QTest::newRow("no driver, no type") << "-" << false << -1;
    }
    void ttyClass() {
        QFETCH(QString, type);
        QFETCH(bool, device);
        QFETCH(int, expected);
        QTemporaryDir sys;
        // The temporary folder plays the class directory, with ttyX as one node inside it.
        QVERIFY(QDir(sys.path()).mkpath("ttyX"));
        if (type != "-") {
            QFile f(sys.filePath("ttyX/type"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(type.toLatin1());
        }
        if (device)
            QVERIFY(QDir(sys.path()).mkpath("ttyX/device"));
        const auto known = serialByTtyClass(sys.path(), "ttyX");
        // -1 encodes "no answer", so all three outcomes fit one int column.
        QCOMPARE(known.has_value() ? int(*known) : -1, expected);
        QVERIFY(!serialByTtyClass(sys.path(), "3").has_value()); // a pseudo-terminal's name
    }

    void linkedPseudoTerminalsAreListedInOrder() {
        Pty a, b;
        QVERIFY(!a.slave.isEmpty() && !b.slave.isEmpty());
        QTemporaryDir dir;
        // com10 is linked before com3, so the order checked below does not simply follow creation.
        QVERIFY(QFile::link(b.slave, dir.filePath("com10")));
        QVERIFY(QFile::link(a.slave, dir.filePath("com3")));
        // Beyond the listed range: there to be named, not listed.
        QVERIFY(QFile::link(a.slave, dir.filePath("com17")));
        // A link to something that is not a terminal, and a dangling one.
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(QFile::link(dir.filePath("plain"), dir.filePath("com5")));
        QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("com6")));
        qputenv("VELOR_COM_DIR", QFile::encodeName(dir.path()));

        QCOMPARE(comDevicePath(3), dir.filePath("com3"));
        QCOMPARE(resolvePortName("COM10"), dir.filePath("com10"));
        QCOMPARE(resolvePortName("/dev/ttyUSB9"), QStringLiteral("/dev/ttyUSB9"));
        QVERIFY(portExists(3));
        QVERIFY(portExists(10));
        // com5 leads to a regular file and com6 to nothing, so neither is a port.
        QVERIFY(!portExists(5));
        QVERIFY(!portExists(6));
        const QList<int> ports = availableComPorts();
        QVERIFY(ports.indexOf(3) >= 0);
        // Numeric order puts 10 after 3, although "com10" sorts before "com3" as text.
        QVERIFY(ports.indexOf(10) > ports.indexOf(3));
        QVERIFY(!ports.contains(5));
        QVERIFY(!ports.contains(6));
        QVERIFY(portExists(17));
        QVERIFY(!ports.contains(17));
    }
};

// Only files, links and the environment are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestComPorts)
#include "tst_comports.moc"
