// The converter tool end to end: port dialog, main window on its own 200 ms
// timer and the padded frames over the real serial layer, against the
// simulator program on a pseudo-terminal.
#include "calibrationapp.h"
#include "converterprofile.h"
#include "converterrig.h"
#include "qtserialport.h"
#include "simprocess.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velor;
using namespace velor::cal;
using namespace velor::conv::test;
using velor::sim::SimProcess;

namespace {

// What the program handed to the line, counted from the test's side.
struct Wire {
    int frames = 0;
    int afterClose = 0;
    bool closed = false;
    std::function<void()> onFrame;
};

// The real serial port, counting every frame it hands to the line.
class CountingPort : public QtSerialPort {
public:
    explicit CountingPort(Wire* wire) : m_wire(wire) {}
    bool write(const QByteArray& bytes) override {
        const bool sent = QtSerialPort::write(bytes);
        if (sent) {
            ++m_wire->frames;
            m_wire->afterClose += m_wire->closed ? 1 : 0;
            if (m_wire->onFrame)
                m_wire->onFrame();
        }
        return sent;
    }

private:
    Wire* m_wire;
};

} // namespace

class TestConverterPty : public QObject {
    Q_OBJECT
private slots:
    void tableFillsAndAWriteGoesOut();
    void closingDuringARefreshEndsTheProgramAtOnce_data();
    void closingDuringARefreshEndsTheProgramAtOnce();
};

void TestConverterPty::tableFillsAndAWriteGoesOut() {
    SimProcess sim;
    QVERIFY2(sim.start(9, {"--scenario", "quiet", "--set", "E90=4321", "--set", "E1=64"}),
             qPrintable(sim.error()));
    CalibrationLauncher launcher(conv::xbconf());
    QStringList messages;
    launcher.dialog()->showMessage = [&](const QString& m) { messages.append(m); };
    launcher.start();
    QVERIFY(launcher.dialog()->portList()->findText(QStringLiteral("COM9")) >= 0);
    launcher.dialog()->portList()->setEditText(QStringLiteral("COM9"));
    QElapsedTimer opened;
    opened.start();
    launcher.dialog()->openButton()->click();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    CalibrationWindow* w = launcher.window();
    QVERIFY(w);
    QVERIFY(w->pollTimer()->isActive());
    QCOMPARE(w->pollTimer()->interval(), 200);

    // The first refresh, on the window's own timer, fills the table; its 41
    // pauses of 100 ms make it last more than 4.1 s.
    QTRY_COMPARE_WITH_TIMEOUT(w->text(QStringLiteral("Label87")), QStringLiteral("4321\r"), 20000);
    QVERIFY(opened.elapsed() >= 4100);
    QCOMPARE(w->text(QStringLiteral("Label5")), QStringLiteral("64\r"));
    QCOMPARE(w->text(QStringLiteral("Label1")), QStringLiteral("128\r"));

    qobject_cast<QLineEdit*>(w->control(QStringLiteral("Text46")))->setText(QStringLiteral("300"));
    qobject_cast<QPushButton*>(w->control(QStringLiteral("Command50")))->click();
    QTRY_VERIFY_WITH_TIMEOUT(sim.loggedFrames().contains(QStringLiteral("01 57 45 43 01 2C FF FF")),
                             30000);
    QTRY_COMPARE_WITH_TIMEOUT(w->text(QStringLiteral("Label73")), QStringLiteral("300\r"), 20000);

    const QStringList frames = sim.loggedFrames();
    QCOMPARE(frames.first(), QStringLiteral("01 52 45 1C FF FF FF FF"));
    QCOMPARE(frames.count(QStringLiteral("01 57 45 43 01 2C FF FF")), 1);
    for (const QString& f : frames) {
        QVERIFY2(f.startsWith(QStringLiteral("01 ")) && f.split(QLatin1Char(' ')).size() == 8,
                 qPrintable(f));
    }
    w->close();
}

void TestConverterPty::closingDuringARefreshEndsTheProgramAtOnce_data() {
    QTest::addColumn<QStringList>("line"); // the simulator's options
    QTest::newRow("answering") << QStringList();
    QTest::newRow("answering late") << QStringList{"--delay", "150"};
    QTest::newRow("silent") << QStringList{"--silent"};
}

// The program as its main runs it: port dialog, main window, and an event
// loop that ends when the launcher says the program is over. The close box
// is clicked while the refresh waits for its second reply; the loop must end
// at once (the refresh's 39 other reads and 100 ms pauses took 4 s), with
// nothing sent after the close and the port free for the next program.
void TestConverterPty::closingDuringARefreshEndsTheProgramAtOnce() {
    QFETCH(QStringList, line);
    SimProcess sim;
    QVERIFY2(sim.start(9, QStringList{"--scenario", "quiet"} + line), qPrintable(sim.error()));
    Wire wire;
    CalibrationLauncher launcher(conv::xbconf(), [&wire] { return new CountingPort(&wire); });
    QEventLoop program;
    QObject::connect(&launcher, &CalibrationLauncher::finished, &program, &QEventLoop::quit,
                     Qt::QueuedConnection);
    launcher.start();
    launcher.dialog()->portList()->setEditText(QStringLiteral("COM9"));
    launcher.dialog()->openButton()->click();
    QPointer<CalibrationWindow> w = launcher.window();
    QVERIFY(w);
    QElapsedTimer sinceClose;
    QObject::connect(w, &CalibrationWindow::closed, [&] {
        wire.closed = true;
        sinceClose.start();
    });
    wire.onFrame = [&] {
        if (wire.frames == 2)
            QTimer::singleShot(0, w, [w] { w->close(); });
    };
    QTimer::singleShot(60000, &program, &QEventLoop::quit); // should it never end
    program.exec();
    QVERIFY(sinceClose.isValid());
    const qint64 lived = sinceClose.elapsed();
    QVERIFY2(lived < 2000, qPrintable(QStringLiteral("%1 ms after the close").arg(lived)));
    QCOMPARE(wire.frames, 2);
    QCOMPARE(wire.afterClose, 0);
    // The line saw those two frames and nothing more.
    QTRY_COMPARE(sim.loggedFrames().size(), 2);
    // The next program takes the port at once.
    QtSerialPort next;
    next.setPortNumber(9);
    QVERIFY2(next.open(), qPrintable(next.errorString()));
    next.close();
    QTRY_VERIFY(!w); // the window went once its refresh had returned
}

QTEST_MAIN(TestConverterPty)
#include "tst_converter_pty.moc"
