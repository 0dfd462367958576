// Start-up of a calibration build: the port dialog, opening the main window
// on the chosen port, and every way that can go wrong.
#include "calibrationapp.h"
#include "fakeserialport.h"
#include "profiles.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace velor;
using namespace velor::cal;

namespace {

// Test harness around a launcher built on fake ports. The factory lambda makes a new
// FakeSerialPort each time the launcher asks for a port, gives it the current refuse text and
// records it in ports. The lister lambda returns present. Both lambdas read these members when
// they are called, so a test can change present or refuse between presses and the next press sees
// the change.
struct Start {
    QList<int> present;
    QString refuse; // the reason every port gives for not opening, if any
    // Every port the launcher created, in creation order. An empty list after a press shows the
    // press was turned down before any port was made.
    QList<FakeSerialPort*> ports;
    // Messages the dialog would have shown, collected by the hook set in the constructor.
    QStringList messages;
    std::unique_ptr<CalibrationLauncher> launcher;

    explicit Start(QList<int> ports_, const Profile& profile = calr_8do8di3ao3ai())
        : present(std::move(ports_)) {
        launcher = std::make_unique<CalibrationLauncher>(
            profile,
            [this] {
                auto* port = new FakeSerialPort;
                port->refuseOpen = refuse;
                ports.append(port);
                return port;
            },
            [this] { return present; });
        // The hook goes in before start(), so a message that start() itself shows, such as the
        // no-ports notice, is caught too.
        launcher->dialog()->showMessage = [this](const QString& m) { messages.append(m); };
        launcher->start();
    }
    PortDialog* dialog() const { return launcher->dialog(); }
    QComboBox* list() const { return dialog()->portList(); }
    void press() { dialog()->openButton()->click(); }
    // Opens the main window with its poll timer stopped: the test ticks.
    CalibrationWindow* openStill() {
        press();
        // window() is null when the press did not open the program, so the timer is stopped only
        // when there is a window to stop.
        CalibrationWindow* window = launcher->window();
        if (window)
            window->pollTimer()->stop();
        return window;
    }
};

// Texts of every combo entry in index order, so a test can compare the whole list at once.
QStringList entries(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

} // namespace

class TestCalibrationStartup : public QObject {
    Q_OBJECT
private slots:
    void dialogLayout();
    void listsPresentPortsInOrder();
    void typedPortOpensThatPort();
    void noPortsLetsTheUserRetry();
    void textWithoutPortNumberIsRefused_data();
    void textWithoutPortNumberIsRefused();
    void portThatWillNotOpenKeepsTheDialog();
    void portIsReopenedUnlessTheProfileSaysNot();
    void closingTheMainWindowEndsTheProgram();
    void closingWhileTheWindowWaitsEndsAfterTheWait_data();
    void closingWhileTheWindowWaitsEndsAfterTheWait();
    void enterOnAbrirProgramaOpensTheProgram();
    void portMessagesShareOneBoxThatClosesWithTheWindow_data();
    void portMessagesShareOneBoxThatClosesWithTheWindow();
};

void TestCalibrationStartup::dialogLayout() {
    Start s({1});
    PortDialog* d = s.dialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("Ajuste Serial"));
    QCOMPARE(d->size(), QSize(204, 172));
    QCOMPARE(d->openButton()->text(), QStringLiteral("Abrir programa"));
    QCOMPARE(d->openButton()->objectName(), QStringLiteral("Command1"));
    QCOMPARE(d->openButton()->geometry(), QRect(56, 48, 89, 41));
    QCOMPARE(s.list()->objectName(), QStringLiteral("Combo1"));
    QCOMPARE(s.list()->geometry().topLeft(), QPoint(48, 112));
    QVERIFY(s.list()->isEditable());
    QVERIFY(d->isVisible());
    // Tab from the open button leads to the port list.
    QCOMPARE(d->openButton()->nextInFocusChain(), s.list());
}

void TestCalibrationStartup::listsPresentPortsInOrder() {
    Start s({3, 10});
    // Ports are listed in the order the lister gives them, not sorted as text: 3 and 10 give COM3
    // then COM10, and the first entry is preselected.
    QCOMPARE(entries(s.list()), QStringList({"COM3", "COM10"}));
    QCOMPARE(s.list()->currentText(), QStringLiteral("COM3"));
    QVERIFY(s.messages.isEmpty());
    s.list()->setCurrentIndex(1);
    s.press();
    QVERIFY(s.launcher->window());
    QCOMPARE(s.launcher->window()->port()->portName(), QStringLiteral("COM10"));
    QVERIFY(s.launcher->window()->port()->isOpen());
    QVERIFY(s.launcher->window()->isVisible());
    // Opening hides the dialog and shows the main window.
    QVERIFY(!s.dialog()->isVisible());
    QVERIFY(s.messages.isEmpty());
    s.launcher->window()->pollTimer()->stop();
}

void TestCalibrationStartup::typedPortOpensThatPort() {
    Start s({3, 10});
    // Text typed into the editable combo wins, even when it names a port the lister did not
    // report.
    s.list()->setEditText(QStringLiteral("COM7"));
    s.press();
    QVERIFY(s.launcher->window());
    QCOMPARE(s.launcher->window()->port()->portName(), QStringLiteral("COM7"));
    s.launcher->window()->pollTimer()->stop();
}

void TestCalibrationStartup::noPortsLetsTheUserRetry() {
    Start s({});
    QVERIFY(s.dialog()->isVisible());
    QCOMPARE(s.list()->count(), 0);
    // start() itself shows the no-ports notice, before any press.
    QCOMPARE(s.messages, QStringList{PortDialog::noPortsMessage()});

    // Still none: the same message again, nothing opened.
    s.press();
    // With still no ports, a press repeats the notice and creates no port.
    QCOMPARE(s.messages.size(), 2);
    QVERIFY(!s.launcher->window());
    QVERIFY(s.ports.isEmpty());

    // An adapter is plugged in: pressing again finds it.
    s.present = {2};
    // This press only re-lists: the list fills with COM2, with no message and no window, and the
    // following press opens it.
    s.press();
    QCOMPARE(entries(s.list()), QStringList{"COM2"});
    QCOMPARE(s.messages.size(), 2);
    QVERIFY(!s.launcher->window());
    s.press();
    QVERIFY(s.launcher->window());
    QCOMPARE(s.launcher->window()->port()->portName(), QStringLiteral("COM2"));
    s.launcher->window()->pollTimer()->stop();
}

void TestCalibrationStartup::textWithoutPortNumberIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("word") << "abc";
    QTest::newRow("no number") << "COM";
    // The number must be the whole rest of the text, and 0 is refused as a port number.
    QTest::newRow("not a whole number") << "COM1x";
    QTest::newRow("port 0") << "COM0";
}

void TestCalibrationStartup::textWithoutPortNumberIsRefused() {
    QFETCH(QString, typed);
    Start s({1});
    s.list()->setEditText(typed);
    s.press();
    QCOMPARE(s.messages, QStringList{PortDialog::badPortMessage(typed)});
    QVERIFY(s.messages.first().contains(typed));
    QVERIFY(!s.launcher->window());
    // Bad text is rejected before the factory is asked for a port.
    QVERIFY(s.ports.isEmpty());
    QVERIFY(s.dialog()->isVisible());
}

void TestCalibrationStartup::portThatWillNotOpenKeepsTheDialog() {
    Start s({4});
    // Set after construction but before the press, so the port this press creates refuses to open.
    s.refuse = QStringLiteral("a porta está em uso ou sem permissão de acesso");
    s.press();
    QCOMPARE(s.messages.size(), 1);
    // The message names both the port and the reason the port gave.
    QVERIFY(s.messages.first().contains(QStringLiteral("COM4")));
    QVERIFY(s.messages.first().contains(s.refuse));
    QVERIFY(!s.launcher->window());
    QVERIFY(s.dialog()->isVisible());

    // The other program let go of the port: the next try opens it.
    s.refuse.clear();
    // Clearing refuse affects the port that the next press creates, which then opens.
    s.press();
    QVERIFY(s.launcher->window());
    QVERIFY(!s.dialog()->isVisible());
    s.launcher->window()->pollTimer()->stop();
}

void TestCalibrationStartup::portIsReopenedUnlessTheProfileSaysNot() {
    {
        Start s({5});
        s.press();
        QCOMPARE(s.ports.size(), 1);
        // The default profile opens the port, closes it and opens it again.
        QCOMPARE(s.ports.first()->opens, 2);
        QCOMPARE(s.ports.first()->closes, 1);
        QVERIFY(s.ports.first()->writes.isEmpty()); // nothing between the openings
        s.launcher->window()->pollTimer()->stop();
    }
    {
        Profile once = calr_8do8di3ao3ai();
        // With reopenPortOnOpen off, the port is opened once and never closed.
        once.reopenPortOnOpen = false;
        Start s({5}, once);
        s.press();
        QCOMPARE(s.ports.first()->opens, 1);
        QCOMPARE(s.ports.first()->closes, 0);
        s.launcher->window()->pollTimer()->stop();
    }
    {
        // A build whose profile opens the port only once.
        Start s({5}, adjd_16k());
        s.press();
        QVERIFY(s.launcher->window());
        s.launcher->window()->pollTimer()->stop();
        QCOMPARE(s.ports.size(), 1);
        QCOMPARE(s.ports.first()->opens, 1);
        QCOMPARE(s.ports.first()->closes, 0);
        QVERIFY(s.ports.first()->isOpen());
        QCOMPARE(s.ports.first()->portName(), QStringLiteral("COM5"));
        QVERIFY(s.launcher->window()->isVisible());
        QVERIFY(!s.dialog()->isVisible());
    }
}

void TestCalibrationStartup::closingTheMainWindowEndsTheProgram() {
    Start s({1});
    QSignalSpy finished(s.launcher.get(), &CalibrationLauncher::finished);
    s.press();
    QPointer<CalibrationWindow> window = s.launcher->window();
    QVERIFY(window);
    // close() reports success and finished fires at once, but the window object goes later, so its
    // deletion is awaited with QTRY.
    QVERIFY(window->close());
    QCOMPARE(finished.count(), 1);
    QTRY_VERIFY(!window); // deleted on close, and its port with it
}

void TestCalibrationStartup::closingWhileTheWindowWaitsEndsAfterTheWait_data() {
    QTest::addColumn<QString>("during");
    QTest::newRow("refresh read") << "Command1";
    QTest::newRow("check box pause") << "Check1";
}

// The close box is clicked while a read or a check box's pause lets window
// events run: the window goes only once that handler has returned.
void TestCalibrationStartup::closingWhileTheWindowWaitsEndsAfterTheWait() {
    QFETCH(QString, during);
    Start s({1});
    QSignalSpy finished(s.launcher.get(), &CalibrationLauncher::finished);
    QPointer<CalibrationWindow> window = s.openStill();
    QVERIFY(window);
    // Shortens the wait for a reply the fake port does not give, so each read ends quickly.
    window->link().setPassLimitScale(0.001);
    bool busy = false;
    bool deletedWhileBusy = false;
    // Records whether the window was destroyed while the clicked handler was still running.
    connect(window, &QObject::destroyed, [&] { deletedWhileBusy = busy; });
    int frames = 0;
    // On the first written frame a zero-delay close is posted. It can run only while a read or a
    // pause processes events, so it lands inside the handler.
    s.ports.first()->onWrite = [&](const QByteArray&) {
        if (++frames == 1)
            QTimer::singleShot(0, window, [&] { window->close(); });
    };

    busy = true;
    qobject_cast<QAbstractButton*>(window->control(during))->click();
    // Stops early if the window has already gone.
    for (int i = 0; i < 2 && window; ++i)
        window->tick(); // the refresh of tick 2 reads
    busy = false;
    QVERIFY(frames >= 1);
    QCOMPARE(finished.count(), 1);
    // The close was accepted during the handler, but the deletion waited until the handler had
    // returned.
    QVERIFY(!deletedWhileBusy);
    QTRY_VERIFY(!window);
}

void TestCalibrationStartup::enterOnAbrirProgramaOpensTheProgram() {
    Start s({2});
    s.dialog()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.dialog()));
    // The dialog opens with focus on the open button, so Return presses it.
    QCOMPARE(QApplication::focusWidget(), s.dialog()->openButton());
    QTest::keyClick(s.dialog()->openButton(), Qt::Key_Return);
    QVERIFY(s.launcher->window());
    QCOMPARE(s.launcher->window()->port()->portName(), QStringLiteral("COM2"));
    s.launcher->window()->pollTimer()->stop();
}

namespace {
// Only the visible message boxes that are children of the window, so a hidden or deleted box is
// not counted.
QList<QMessageBox*> visibleBoxes(QWidget* window) {
    QList<QMessageBox*> out;
    for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            out.append(box);
    }
    return out;
}
} // namespace

void TestCalibrationStartup::portMessagesShareOneBoxThatClosesWithTheWindow_data() {
    QTest::addColumn<bool>("writeQueued"); // a write waits for its tick when the port goes
    QTest::addColumn<QString>("first");    // the box once the port has gone
    const QString lost = QStringLiteral("A porta COM1 deixou de responder: dispositivo removido");
    QTest::newRow("nothing queued") << false << lost;
    // With a write queued when the port goes, both notices appear in one box, separated by a blank
    // line.
    QTest::newRow("write queued")
        << true
        << lost + QStringLiteral("\n\nA escrita não foi enviada porque a porta COM1 está fechada.");
}

// The port goes and comes back: one box, showing the latest news, and it
// leaves the window free, so the window can be closed with the box open.
void TestCalibrationStartup::portMessagesShareOneBoxThatClosesWithTheWindow() {
    QFETCH(bool, writeQueued);
    QFETCH(QString, first);
    Start s({1});
    QSignalSpy finished(s.launcher.get(), &CalibrationLauncher::finished);
    QPointer<CalibrationWindow> window = s.openStill();
    QVERIFY(window);
    if (writeQueued) {
        qobject_cast<QLineEdit*>(window->control(QStringLiteral("Text5")))->setText("1000");
        qobject_cast<QAbstractButton*>(window->control(QStringLiteral("Command5")))->click();
        QVERIFY(window->pendingCode() != 0);
    }
    // The loss is reported at once, during unplug, without a tick.
    s.ports.first()->unplug();
    QList<QMessageBox*> boxes = visibleBoxes(window);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), first);
    QCOMPARE(boxes.first()->windowTitle(), window->windowTitle());
    QCOMPARE(boxes.first(), window->messageBox());
    // The box is not modal, so the window stays usable behind it.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QGuiApplication::modalWindow());

    QCoreApplication::processEvents();
    // The port, made with no refusal, reopens at this tick; the return notice replaces the text in
    // the same box rather than opening another.
    window->tick(); // 1: the port is there again
    QVERIFY(!window->portLost());
    boxes = visibleBoxes(window);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), QStringLiteral("A porta COM1 voltou."));

    // Guarded pointer, to tell whether the box is deleted along with the window.
    QPointer<QMessageBox> box = boxes.first();
    QVERIFY(window->close());
    QCOMPARE(finished.count(), 1);
    QVERIFY(!window->isVisible());
    QVERIFY(!box || !box->isVisible());
    // A message sent after close shows nothing.
    window->showMessage(QStringLiteral("A porta COM1 voltou.")); // too late to be seen
    QVERIFY(visibleBoxes(window).isEmpty());
    QTRY_VERIFY(!window);
    // The box went with the window.
    QVERIFY(!box);
}

QTEST_MAIN(TestCalibrationStartup)
#include "tst_calibration_startup.moc"
