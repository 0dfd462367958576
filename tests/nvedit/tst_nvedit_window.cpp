// The memory editor's window on an in-memory port with the simulated
// controller behind it: row reads and writes, reply assembly, read-all,
// write-all, the setup dialog and the error boxes. Pauses are recorded, not
// slept, and the read-all timer is driven by calling its tick.
#include "comports.h"
#include "fakeserialport.h"
#include "nveditwindow.h"
#include "protocol.h"
#include "serialsetupdialog.h"
#include "simcontroller.h"
#include "simport.h"
#include "windowplace.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace velor;
using namespace velor::nvedit;
using velor::sim::SimController;
using velor::sim::SimPort;

namespace {

// Builds a byte array from decimal values so expected frames can be written as numbers. Each value
// is cut to a char, so 255 becomes the byte 0xFF and 13 becomes CR.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The window on a fake port with the simulated controller. `log` holds every
// write as "w <hex>" and every pause as "pause <ms> open|closed", in order.
struct Rig {
    // The rig's members are initialised in declaration order, so the port and controller exist
    // before the simulator and the window take their addresses.
    FakeSerialPort port;
    SimController controller;
    // Joins the fake port to the simulated controller, so frames written to the port reach the
    // controller. Its `dropReplies`, `chunkSize` and `delayMs` shape how the controller answers.
    SimPort sim{&port, &controller};
    NvEditWindow window{&port};
    QStringList log;
    // Messages the window would have shown in a box, in the order they came. The rig collects them
    // instead of opening a dialog.
    QStringList errors;

    // The handler already on the port is kept and called after logging. Every write is then both
    // recorded and still passed on, so the controller keeps seeing frames.
    Rig() {
        auto simWrite = port.onWrite;
        port.onWrite = [this, simWrite](const QByteArray& b) {
            log.append(QStringLiteral("w ") + hexBytes(b));
            simWrite(b);
        };
        // Records each pause with whether the port is open at that moment. That is how a pause
        // between frames ("open") is told apart from the one after a write closes the port
        // ("closed").
        window.editor()->pause = [this](int ms) {
            log.append(
                QStringLiteral("pause %1 %2").arg(ms).arg(port.isOpen() ? "open" : "closed"));
        };
        // Replacing `showError` keeps error boxes from appearing, so no modal dialog can stall a
        // test.
        window.showError = [this](const QString& m) { errors.append(m); };
    }
    NvEditor* editor() { return window.editor(); }
    // Joins the separate write calls into one stream, so checks can look at the bytes without
    // caring how a frame was split into pieces.
    QByteArray wire() const { return port.writes.join(); }
    QStringList pauses() const { return log.filter(QStringLiteral("pause")); }
    // Runs pending events a few times, so data fed to the port and the simulator's replies are
    // taken by the editor before the checks that follow.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

// Each private slot is one test; a slot ending in `_data` supplies the rows for the slot of the
// same name.
class TestNvEditWindow : public QObject {
    Q_OBJECT
private slots:
    void windowLayout();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void controlShrunkOutOfSightKeepsItsTabStop();
    void readSendsItsFrameInPiecesAndLeavesThePortOpen();
    void writeOfRow1();
    void writeOfTwoFrames_data();
    void writeOfTwoFrames();
    void valueBytes_data();
    void valueBytes();
    void badValueSendsNothing_data();
    void badValueSendsNothing();
    void valueOutsideTwoBytesSendsNothing_data();
    void valueOutsideTwoBytesSendsNothing();
    void floodWithoutCrStaysBounded();
    void garbageWithCrCostsNoPause();
    void replyInThreeChunksSetsTheBoxOnce();
    void replyInChunksFromTheSimulator();
    void replyBeforeAnyReadSetsNoBox();
    void lineThatIsNotTheReply_data();
    void lineThatIsNotTheReply();
    void twoRepliesInOneChunk();
    void lateReplyDoesNotReachTheNextRow();
    void whatWaitsAtTheReadIsDropped();
    void replyDuringAWriteWaitsUntilItEnds();
    void readAllAgainstASilentController();
    void readAllAgainstAnAnsweringController();
    void readAllRestartsOnASecondClick();
    void readAllStopsAtAnOpenFailure();
    void writeAll();
    void writeAllStopsAtABadRow();
    void openFailureBox();
    void errorBoxInTheUsualStyle();
    void portMessagesShareOneBoxThatClosesWithTheWindow();
    void closingStopsTheReadAllAndFreesThePort();
    void portGoneShowsOneBox();
    void setupDialogChangesThePort();
    void setupDialogCancelKeepsTheSettings();
    void setupDialogToAPortThatWillNotOpen();
    void portListNamesEachDeviceOnce_data();
    void portListNamesEachDeviceOnce();
    void setupDialogSelectsTheComNameOfTheCurrentDevice_data();
    void setupDialogSelectsTheComNameOfTheCurrentDevice();
    void listedSerialDeviceBehindAComLinkIsNamedOnce();
};

// Checks the window's names, texts, fonts, geometry and tab order as built, with no port opened
// and no read-all running.
void TestNvEditWindow::windowLayout() {
    Rig r;
    QWidget& w = r.window;
    QCOMPARE(w.objectName(), QStringLiteral("Form1"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Ajuste memória não volátil- TOVMARK"));
    auto* setup = w.findChild<QPushButton*>("Button1");
    QVERIFY(setup);
    QCOMPARE(setup->text(), QStringLiteral("Ajuste Serial"));
    QCOMPARE(setup->geometry(), QRect(104, 8, 113, 33));
    QCOMPARE(w.findChild<QPushButton*>("Button80")->text(), QStringLiteral("ESCREVER M21 ~ M35"));
    QCOMPARE(w.findChild<QPushButton*>("Button80")->geometry(), QRect(480, 16, 145, 33));
    QCOMPARE(w.findChild<QPushButton*>("Button81")->text(), QStringLiteral("LER TUDO"));
    QCOMPARE(w.findChild<QPushButton*>("Button81")->geometry(), QRect(632, 16, 137, 33));
    auto* web = w.findChild<QLabel*>("Label22");
    QVERIFY(web);
    QVERIFY(web->text().contains(QStringLiteral("tovmark")));
    QCOMPARE(web->geometry(), QRect(296, 8, 176, 24));
    QCOMPARE(web->openExternalLinks(), false);

    auto* e16 = w.findChild<QLineEdit*>("Edit16");
    QVERIFY(e16);
    QCOMPARE(e16->text(), QStringLiteral("0"));
    QCOMPARE(e16->geometry(), QRect(368, 216, 73, 21));
    QCOMPARE(w.findChild<QLabel*>("Label17")->text(), QStringLiteral("E16"));
    QCOMPARE(w.findChild<QLabel*>("Label17")->pos(), QPoint(320, 216));
    QCOMPARE(w.findChild<QPushButton*>("Button32")->text(), QStringLiteral("Ler"));
    QCOMPARE(w.findChild<QPushButton*>("Button33")->text(), QStringLiteral("Escrever"));
    // Label11 must not exist; the E16 label is Label17, so label numbers do not follow row
    // numbers.
    QVERIFY(!w.findChild<QLabel*>("Label11"));
    QCOMPARE(w.findChild<QLabel*>("Label1")->font().bold(), true);
    QCOMPARE(w.findChild<QLabel*>("Label1")->font().pointSize(), 14);
    QCOMPARE(web->font().pointSize(), 14);
    QCOMPARE(web->font().bold(), false);
    QCOMPARE(w.pos(), QPoint(124, 110));
    QCOMPARE(w.size(), QSize(1176, 392));

    // Tab order: Button1, then each row's box, read and write, then the two
    // buttons of the top strip.
    QStringList expectedOrder = {"Button1"};
    // Row k owns Edit k, its read button `Button(2k)` and its write button `Button(2k+1)`. For
    // example, k = 16 gives Edit16, Button32 and Button33, matching the texts checked above. With
    // 39 rows that makes 1 + 117 + 3 = 121 expected entries.
    for (int k = 1; k <= 39; ++k)
        expectedOrder << QStringLiteral("Edit%1").arg(k) << QStringLiteral("Button%1").arg(2 * k)
                      << QStringLiteral("Button%1").arg(2 * k + 1);
    expectedOrder << "Button80"
                  << "Button81"
                  << "Button1"; // and round again
    QStringList order;
    QWidget* f = setup;
    // Walks the focus chain from the setup button and skips widgets without `Qt::TabFocus`, such
    // as labels. The last expected entry, Button1 again, proves the chain wraps round.
    for (qsizetype i = 0; i < expectedOrder.size(); ++i) {
        order.append(f->objectName());
        f = f->nextInFocusChain();
        while (!(f->focusPolicy() & Qt::TabFocus))
            f = f->nextInFocusChain();
    }
    QCOMPARE(order, expectedOrder);
    // Building the window opens nothing and starts nothing. The read-all timer is set to 200 ms
    // and waits for a click.
    QVERIFY(!r.port.isOpen());
    QVERIFY(!r.editor()->readAllTimer()->isActive());
    QCOMPARE(r.editor()->readAllTimer()->interval(), 200);
    QCOMPARE(r.editor()->readAllTimer()->objectName(), QStringLiteral("Timer1"));
}

void TestNvEditWindow::controlShrunkOutOfSightKeepsItsTabStop() {
    using namespace velor::test;
    // Uses the shared helpers `tabStopsOutside`, `showActive` and `inClientArea`, which take the
    // window shown here.
    Rig r;
    QWidget& w = r.window;
    // At its first size the window holds every control that takes the keyboard.
    QCOMPARE(tabStopsOutside(&w), QStringList());

    QVERIFY(showActive(&w));
    // Shrunk by the user, the window hides "LER TUDO"; the button stays in
    // the tab order and the keyboard still presses it, as in any program.
    w.resize(600, w.height());
    // The resize is applied by the window system, so the width is polled until it reaches 600.
    QTRY_COMPARE(w.width(), 600);
    auto* writeAll = w.findChild<QPushButton*>("Button80");
    auto* readAll = w.findChild<QPushButton*>("Button81");
    QVERIFY(inClientArea(&w, writeAll));
    QVERIFY(!inClientArea(&w, readAll));
    writeAll->setFocus();
    QTest::keyClick(writeAll, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), readAll);
    QVERIFY(!r.editor()->readAllTimer()->isActive());
    // Space on the focused, out-of-sight button still clicks it, which starts the read-all timer.
    QTest::keyClick(readAll, Qt::Key_Space);
    QVERIFY(r.editor()->readAllTimer()->isActive());
}

void TestNvEditWindow::readSendsItsFrameInPiecesAndLeavesThePortOpen() {
    Rig r;
    // With one reply dropped, the read stays pending and nothing comes back, so the state after
    // sending alone can be checked.
    r.sim.dropReplies = 1;
    r.window.readButton(16)->click();
    // Frame for row 16: "RM", register 36 (16 + 20), then CR. It goes out as three separate
    // writes.
    QCOMPARE(r.port.writes, (QList<QByteArray>{"RM", bytes({36}), bytes({13})}));
    QCOMPARE(r.wire(), bytes({82, 77, 36, 13}));
    QCOMPARE(r.editor()->replies().pendingRow(), 16);
    QVERIFY(r.editor()->replies().buffer().isEmpty());
    QVERIFY(r.port.isOpen());
    // A read on its own costs no pause; the 500 ms pause seen in other tests only follows a reply
    // that is shown.
    QVERIFY(r.pauses().isEmpty());
    // A second read finds the port open and does not open it again.
    r.window.readButton(17)->click();
    // Reads leave the port open, so row 17's read reuses it: one open, no close.
    QCOMPARE(r.port.opens, 1);
    QCOMPARE(r.port.closes, 0);
}

void TestNvEditWindow::writeOfRow1() {
    // Writes 300 to row 1, whose register is M21. 300 = 1 × 256 + 44, so the frame carries high
    // byte 1 and low byte 44. The controller's old value of 7 must not show in the box.
    Rig r;
    r.window.edit(1)->setText("300");
    r.controller.setM(21, 7);
    r.window.writeButton(1)->click();
    QCOMPARE(r.window.edit(1)->text(), QStringLiteral("300")); // as typed, not read back
    QCOMPARE(r.port.writes,
             (QList<QByteArray>{"WM", bytes({21}), bytes({1}), bytes({44}), bytes({13})}));
    // A write pauses 100 ms with the port still open, then closes it. So writes, unlike reads,
    // open and close once each.
    QCOMPARE(r.log.last(), QStringLiteral("pause 100 open"));
    QVERIFY(!r.port.isOpen());
    QCOMPARE(r.port.opens, 1);
    QCOMPARE(r.port.closes, 1);
    QCOMPARE(r.controller.m(21), quint16(300));
    QVERIFY(r.errors.isEmpty());
}

// Rows 2 and 39 each send an M frame and then an E frame. "57 4D" is "WM" and "57 45" is "WE". Row
// 2 goes to M22 (0x16) and E2; row 39 goes to M59 (0x3B) and E39 (0x27). The value 5 is sent as
// bytes 00 05.
void TestNvEditWindow::writeOfTwoFrames_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("mRegister");
    QTest::addColumn<int>("eRegister");
    // Row 2 pauses 50 ms between its frames, the E rows 100 ms.
    QTest::newRow("M22") << 2
                         << QStringList({"w 57 4D", "w 16", "w 00", "w 05", "w 0D", "pause 50 open",
                                         "w 57 45", "w 02", "w 00", "w 05", "w 0D",
                                         "pause 100 open"})
                         << 22 << 2;
    QTest::newRow("E39") << 39
                         << QStringList({"w 57 4D", "w 3B", "w 00", "w 05", "w 0D",
                                         "pause 100 open", "w 57 45", "w 27", "w 00", "w 05",
                                         "w 0D", "pause 100 open"})
                         << 59 << 39;
}

// The whole log is compared, so any extra write or pause fails the row. Afterwards both of the
// row's registers hold 5.
void TestNvEditWindow::writeOfTwoFrames() {
    QFETCH(int, row);
    QFETCH(QStringList, log);
    QFETCH(int, mRegister);
    QFETCH(int, eRegister);
    Rig r;
    r.window.edit(row)->setText("5");
    r.window.writeButton(row)->click();
    QCOMPARE(r.log, log);
    QVERIFY(!r.port.isOpen());
    QCOMPARE(r.controller.m(mRegister), quint16(5));
    QCOMPARE(r.controller.e(eRegister), quint16(5));
}

// Text-to-byte cases. Both -1 and 65535 become 0xFFFF; -32768 becomes 0x8000, i.e. 128 and 0. The
// prefixes $, x and 0x all read hex, so 1F gives 31. A leading space is accepted. A value of 13 is
// sent as a raw byte even though it equals the CR that ends the frame.
void TestNvEditWindow::valueBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::newRow("-1") << "-1" << 255 << 255;
    QTest::newRow("65535") << "65535" << 255 << 255;
    QTest::newRow("$1F") << "$1F" << 0 << 31;
    QTest::newRow("x1F") << "x1F" << 0 << 31;
    QTest::newRow("0x1F") << "0x1F" << 0 << 31;
    QTest::newRow("leading space") << " 7" << 0 << 7;
    QTest::newRow("13 unescaped") << "13" << 0 << 13;
    QTest::newRow("-32768") << "-32768" << 128 << 0;
}

void TestNvEditWindow::valueBytes() {
    QFETCH(QString, text);
    QFETCH(int, high);
    QFETCH(int, low);
    Rig r;
    r.window.edit(1)->setText(text);
    r.window.writeButton(1)->click();
    // Row 1's write frame: "WM" (87, 77), register 21, high byte, low byte, CR.
    QCOMPARE(r.wire(), bytes({87, 77, 21, high, low, 13}));
    QVERIFY(r.errors.isEmpty());
}

// The trailing space is refused although the leading space above is accepted, and decimals are
// refused. The "port open" rows read row 20 first, to prove a refused write leaves an already open
// port alone. "99999999999" gets the not-an-integer message, not the out-of-range one.
void TestNvEditWindow::badValueSendsNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("portOpenBefore");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("trailing space") << "7 " << false;
    QTest::newRow("1.5") << "1.5" << false;
    QTest::newRow("abc") << "abc" << false;
    QTest::newRow("abc, port open after a read") << "abc" << true;
    QTest::newRow("out of range, port open") << "99999999999" << true;
}

void TestNvEditWindow::badValueSendsNothing() {
    QFETCH(QString, text);
    QFETCH(bool, portOpenBefore);
    Rig r;
    // The dropped reply keeps row 20's read from answering, so the port stays open with nothing
    // arriving.
    r.sim.dropReplies = 1;
    if (portOpenBefore)
        r.window.readButton(20)->click();
    const QByteArray before = r.wire();
    const int opens = r.port.opens;
    r.window.edit(16)->setText(text);
    r.window.writeButton(16)->click();
    // Exactly one message, built from the text as typed. After it the wire, the port state, the
    // open and close counts and the pauses are all unchanged, and the box keeps its text.
    QCOMPARE(r.errors,
             QStringList({QStringLiteral("'%1' is not a valid integer value").arg(text)}));
    QCOMPARE(r.wire(), before);
    QCOMPARE(r.port.isOpen(), portOpenBefore);
    QCOMPARE(r.port.opens, opens);
    QCOMPARE(r.port.closes, 0);
    QVERIFY(r.pauses().isEmpty());
    QCOMPARE(r.window.edit(16)->text(), text);
    QVERIFY(r.window.isEnabled());
}

// Integers just past what two bytes hold: 65536 is one above 0xFFFF, and -32769 is one below
// -32768. "$11170" is 0x11170, which is 70000.
void TestNvEditWindow::valueOutsideTwoBytesSendsNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("70000") << "70000";
    QTest::newRow("65536") << "65536";
    QTest::newRow("-32769") << "-32769";
    QTest::newRow("hex 70000") << "$11170";
}

// A whole number two bytes cannot hold is refused, not written with its low
// 16 bits.
void TestNvEditWindow::valueOutsideTwoBytesSendsNothing() {
    QFETCH(QString, text);
    Rig r;
    r.window.edit(16)->setText(text);
    r.window.writeButton(16)->click();
    // These get the range message ("Valor fora da faixa"), unlike the not-an-integer texts above.
    // The port is never opened.
    QCOMPARE(r.errors.size(), 1);
    QVERIFY2(r.errors.first().startsWith(QStringLiteral("Valor fora da faixa")),
             qPrintable(r.errors.first()));
    QVERIFY(r.wire().isEmpty());
    QCOMPARE(r.port.opens, 0);
    QVERIFY(r.pauses().isEmpty());
}

// A line with no CR in sight is not a reply: the buffer never holds more
// than a reply can, the line is dropped up to its CR, and the next reply
// still lands.
void TestNvEditWindow::floodWithoutCrStaysBounded() {
    Rig r;
    r.sim.dropReplies = 1;
    r.window.readButton(1)->click();
    // 256 chunks of 4096 digits make 1 MiB. `receive()` is called after each chunk so the buffer
    // bound is checked at every step, not only at the end.
    const QByteArray digits(4096, '7');
    for (int i = 0; i < 256; ++i) { // 1 MB in chunks
        r.port.feed(digits);
        r.editor()->receive();
        QVERIFY(r.editor()->replies().buffer().size() <= nvedit::ReplyAssembler::kMaxReply);
    }
    // This CR ends the flood's line, so "M2155" goes with it and box 1 keeps its 0. Only the next
    // full line is taken as the reply.
    r.port.feed(QByteArray("M2155\r")); // the tail of the flood's line
    r.settle();
    QCOMPARE(r.window.edit(1)->text(), QStringLiteral("0"));
    r.port.feed(QByteArray("M2156\r"));
    r.settle();
    QCOMPARE(r.window.edit(1)->text(), QStringLiteral("56"));
    // Exactly one 500 ms pause: only the reply that set the box cost one.
    QCOMPARE(r.pauses(), QStringList({"pause 500 open"}));
}

// Stray lines that show nothing do not hold the window up.
void TestNvEditWindow::garbageWithCrCostsNoPause() {
    Rig r;
    r.sim.dropReplies = 1;
    r.window.readButton(3)->click();
    // Four kinds of stray line: garbage, the wrong bank (E), the wrong register (M21 belongs to
    // row 1, not row 3's M23), and an empty line. None sets box 3 or pauses.
    for (const char* line : {"xx\r", "E5123\r", "M2199\r", "\r"}) {
        r.port.feed(QByteArray(line));
        r.settle();
    }
    QVERIFY(r.pauses().isEmpty());
    QCOMPARE(r.window.edit(3)->text(), QStringLiteral("0"));
}

void TestNvEditWindow::replyInThreeChunksSetsTheBoxOnce() {
    Rig r;
    r.sim.dropReplies = 1;
    r.window.readButton(1)->click();
    // The spy counts box changes, proving the box is set once, when the CR arrives, and not per
    // chunk.
    QSignalSpy changed(r.window.edit(1), &QLineEdit::textChanged);
    r.port.feed("M2");
    r.settle();
    r.port.feed("11");
    r.settle();
    QCOMPARE(changed.count(), 0);
    QVERIFY(r.pauses().isEmpty());
    // Chunks build up unchanged until a CR ends the line.
    QCOMPARE(r.editor()->replies().buffer(), QByteArray("M211"));
    r.port.feed("23\r");
    r.settle();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(r.window.edit(1)->text(), QStringLiteral("123"));
    QCOMPARE(r.pauses(), QStringList({"pause 500 open"}));
    QVERIFY(r.editor()->replies().buffer().isEmpty());
}

// The simulator answers M36 (row 16) two bytes at a time with no delay. The test polls until the
// reply has run through the event loop.
void TestNvEditWindow::replyInChunksFromTheSimulator() {
    Rig r;
    r.controller.setM(36, 1234);
    r.sim.chunkSize = 2;
    r.sim.delayMs = 0;
    QSignalSpy changed(r.window.edit(16), &QLineEdit::textChanged);
    r.window.readButton(16)->click();
    QTRY_COMPARE(r.window.edit(16)->text(), QStringLiteral("1234"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(r.pauses(), QStringList({"pause 500 open"}));
}

void TestNvEditWindow::replyBeforeAnyReadSetsNoBox() {
    Rig r;
    // The port is opened directly and no read is pending, so the stray reply below matches no row.
    r.port.open();
    r.sim.sendStray("M2155\r");
    r.settle();
    for (int k = 1; k <= 39; ++k)
        QCOMPARE(r.window.edit(k)->text(), QStringLiteral("0"));
    QVERIFY(r.editor()->replies().buffer().isEmpty());
    // Nothing was shown, so the window is not held up.
    QVERIFY(r.pauses().isEmpty());
}

// "lone CR" is an empty line. "longer register" could be read either as register 210 or as
// register 21 with a six-digit value. The real reply shows its digits as received, leading zeros
// kept, so "00123" appears.
void TestNvEditWindow::lineThatIsNotTheReply_data() {
    QTest::addColumn<QByteArray>("line");  // comes first, answers nothing asked
    QTest::addColumn<QByteArray>("reply"); // the pending read's own reply
    QTest::addColumn<QString>("shown");
    QTest::newRow("lone CR") << QByteArray("\r") << QByteArray("M2177\r") << "77";
    // M210's zero-filled answer starts with M21's digits; no value has six.
    QTest::newRow("longer register")
        << QByteArray("M21000123\r") << QByteArray("M2100123\r") << "00123";
}

void TestNvEditWindow::lineThatIsNotTheReply() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    Rig r;
    r.sim.dropReplies = 1;
    // Box 1 starts at 55, so any line wrongly taken would change it visibly.
    r.window.edit(1)->setText("55");
    r.window.readButton(1)->click();
    r.port.feed(line);
    r.settle();
    QCOMPARE(r.window.edit(1)->text(), QStringLiteral("55"));
    QVERIFY(r.editor()->replies().buffer().isEmpty());
    QVERIFY(r.pauses().isEmpty());
    // The reply that follows still lands.
    r.port.feed(reply);
    r.settle();
    QCOMPARE(r.window.edit(1)->text(), shown);
    QCOMPARE(r.pauses(), QStringList({"pause 500 open"}));
}

void TestNvEditWindow::twoRepliesInOneChunk() {
    Rig r;
    r.sim.dropReplies = 1;
    r.window.readButton(1)->click();
    // The first reply completes in this chunk and sets row 1. The tail "M22" stays in the buffer
    // as the start of the next line.
    r.port.feed("M215\rM22");
    r.settle();
    QCOMPARE(r.window.edit(1)->text(), QStringLiteral("5"));
    QCOMPARE(r.editor()->replies().buffer(), QByteArray("M22"));
    // The completed "M227" answers no pending read once row 1 has been answered, so neither row 1
    // nor row 2 changes.
    r.port.feed("7\r");
    r.settle();
    QCOMPARE(r.window.edit(1)->text(), QStringLiteral("5"));
    QCOMPARE(r.window.edit(2)->text(), QStringLiteral("0"));
}

void TestNvEditWindow::lateReplyDoesNotReachTheNextRow() {
    Rig r;
    // Both reads go unanswered by the simulator, so only the hand-fed lines below can answer. The
    // newer read, row 6, is the pending one.
    r.sim.dropReplies = 2;
    r.window.readButton(5)->click();
    r.window.readButton(6)->click();
    QCOMPARE(r.editor()->replies().pendingRow(), 6);
    // Row 5's answer comes late: it is not row 6's value.
    r.port.feed("M25");
    r.settle();
    r.port.feed("77\r");
    r.settle();
    QCOMPARE(r.window.edit(5)->text(), QStringLiteral("0"));
    QCOMPARE(r.window.edit(6)->text(), QStringLiteral("0"));
    r.port.feed("M2688\r");
    r.settle();
    QCOMPARE(r.window.edit(6)->text(), QStringLiteral("88"));
    // So the write-all cannot carry it into the wrong register either.
    r.window.findChild<QPushButton*>("Button80")->click();
    QCOMPARE(r.controller.m(26), quint16(88));
    QCOMPARE(r.controller.m(25), quint16(0));
}

void TestNvEditWindow::whatWaitsAtTheReadIsDropped() {
    Rig r;
    r.controller.setM(26, 4321);
    // Only row 5's read is dropped; row 6's read is answered by the simulator with the 4321 set
    // above.
    r.sim.dropReplies = 1;
    r.window.readButton(5)->click();
    // Row 5's reply is waiting, not yet taken, when row 6 is read.
    r.port.feed("M26999\r");
    // Reading row 6 discards the unread "M26999", so the real answer 4321 shows and 999 never
    // does. Only one pause follows.
    r.window.readButton(6)->click();
    r.settle();
    QCOMPARE(r.window.edit(6)->text(), QStringLiteral("4321"));
    QCOMPARE(r.window.edit(5)->text(), QStringLiteral("0"));
    QCOMPARE(r.pauses(), QStringList({"pause 500 open"}));
}

void TestNvEditWindow::replyDuringAWriteWaitsUntilItEnds() {
    Rig r;
    // The port layer may raise its receive notification while a write
    // drains; here the reply to the read comes while its CR goes out.
    auto inner = r.port.onWrite;
    // The wrapper runs the normal handler first. On the CR piece it then feeds a reply and raises
    // `readyRead` synchronously, inside the write call.
    r.port.onWrite = [&](const QByteArray& b) {
        inner(b);
        if (b == bytes({13})) {
            r.port.feed("M2142\r");
            emit r.port.readyRead();
        }
    };
    r.sim.dropReplies = 1;
    r.window.readButton(1)->click();
    // Right after the click, the reply raised inside the write has not been taken yet. It lands
    // later, once events run.
    QCOMPARE(r.window.edit(1)->text(), QStringLiteral("0"));
    QVERIFY(r.pauses().isEmpty());
    QTRY_COMPARE(r.window.edit(1)->text(), QStringLiteral("42"));
    QCOMPARE(r.pauses(), QStringList({"pause 500 open"}));

    // During a write the notification does not break into the frame or its
    // pause; what came is dropped with the port that the write closes.
    r.log.clear();
    r.window.edit(3)->setText("9");
    r.window.writeButton(3)->click();
    QCOMPARE(r.log, QStringList({"w 57 4D", "w 17", "w 00", "w 09", "w 0D", "pause 100 open"}));
    r.settle();
    // Even after events run, nothing follows the write's six log entries, and box 1 keeps 42.
    QCOMPARE(r.log.size(), 6);
    QCOMPARE(r.window.edit(1)->text(), QStringLiteral("42"));
}

void TestNvEditWindow::readAllAgainstASilentController() {
    Rig r;
    // A thousand dropped replies keep the controller silent for the whole run.
    r.sim.dropReplies = 1000;
    r.window.findChild<QPushButton*>("Button81")->click();
    QTimer* timer = r.editor()->readAllTimer();
    QVERIFY(timer->isActive());
    QCOMPARE(r.editor()->readAllCounter(), 0);
    // The first tick after the click only moves the counter from 0 to 1; nothing is sent yet.
    r.editor()->readAllTick();
    QVERIFY(r.port.writes.isEmpty());
    QCOMPARE(r.editor()->readAllCounter(), 1);
    // Ticks 2 to 40 read rows 1 to 39, one per tick. Tick t reads row t - 1 at register t + 19;
    // for example, tick 2 reads M21.
    for (int tick = 2; tick <= 40; ++tick) {
        r.port.writes.clear();
        r.editor()->readAllTick();
        const int row = tick - 1;
        QCOMPARE(r.port.writes.join(), readFrame(Bank::M, quint8(row + 20)));
        QCOMPARE(r.editor()->replies().pendingRow(), row);
        QVERIFY(timer->isActive());
    }
    r.port.writes.clear();
    // Tick 41 sends nothing, stops the timer and leaves the counter at 41. The port stays open
    // after the last read.
    r.editor()->readAllTick();
    QVERIFY(!timer->isActive());
    QCOMPARE(r.editor()->readAllCounter(), 41);
    QVERIFY(r.port.writes.isEmpty());
    QVERIFY(r.port.isOpen());
    for (int k = 1; k <= 39; ++k)
        QCOMPARE(r.window.edit(k)->text(), QStringLiteral("0"));
    QVERIFY(r.errors.isEmpty());
}

void TestNvEditWindow::readAllAgainstAnAnsweringController() {
    Rig r;
    // Row k holds 1000 + 7k; for example, row 1 (M21) holds 1007.
    for (int k = 1; k <= 39; ++k)
        r.controller.setM(k + 20, 1000 + 7 * k);
    r.window.findChild<QPushButton*>("Button81")->click();
    for (int tick = 1; tick <= 41; ++tick) {
        r.editor()->readAllTick();
        r.settle();
    }
    QVERIFY(!r.editor()->readAllTimer()->isActive());
    for (int k = 1; k <= 39; ++k)
        QCOMPARE(r.window.edit(k)->text(), QString::number(1000 + 7 * k));
    // Each read is followed by its reply's pause before the next read goes.
    QStringList order;
    // "w 52 4D" is the "RM" piece that starts each read, so the filtered log gives the order of
    // reads and pauses.
    for (const QString& line : r.log) {
        if (line == QStringLiteral("w 52 4D"))
            order.append(QStringLiteral("read"));
        else if (line.startsWith(QStringLiteral("pause")))
            order.append(line);
    }
    QStringList expected;
    for (int k = 1; k <= 39; ++k)
        expected << "read"
                 << "pause 500 open";
    QCOMPARE(order, expected);
}

void TestNvEditWindow::readAllRestartsOnASecondClick() {
    Rig r;
    r.sim.dropReplies = 1000;
    QPushButton* readAll = r.window.findChild<QPushButton*>("Button81");
    readAll->click();
    // Ten ticks are one idle tick plus reads of rows 1 to 9, hence pending row 9.
    for (int i = 0; i < 10; ++i)
        r.editor()->readAllTick();
    QCOMPARE(r.editor()->replies().pendingRow(), 9);
    // A second click resets the counter to 0 and keeps the timer running, starting over from row
    // 1.
    readAll->click();
    QCOMPARE(r.editor()->readAllCounter(), 0);
    QVERIFY(r.editor()->readAllTimer()->isActive());
    r.port.writes.clear();
    int ticks = 0;
    while (r.editor()->readAllTimer()->isActive() && ticks < 100) {
        r.editor()->readAllTick();
        ++ticks;
    }
    // The full run takes 41 ticks again and makes 39 × 3 = 117 writes. Write 1 is register 21,
    // write 115 is register 59 (row 39), and the last is CR.
    QCOMPARE(ticks, 41);
    QCOMPARE(r.port.writes.size(), 39 * 3);
    QCOMPARE(r.port.writes.at(1), bytes({21}));
    QCOMPARE(r.port.writes.last(), bytes({13}));
    QCOMPARE(r.port.writes.at(39 * 3 - 2), bytes({59}));
}

void TestNvEditWindow::readAllStopsAtAnOpenFailure() {
    Rig r;
    // The port refuses to open under this name. "win error code: 2" is the message the window
    // reports for that.
    r.port.setPortName("/nonexistent/ttyNV");
    r.port.refuseOpen = "no such device";
    r.window.findChild<QPushButton*>("Button81")->click();
    // The first tick is idle; the second tries row 1, fails to open, reports once and stops the
    // timer. The counter stays at 1 and no row becomes pending.
    r.editor()->readAllTick();
    r.editor()->readAllTick();
    QCOMPARE(r.errors, QStringList({"Unable to open com port (win error code: 2)"}));
    QVERIFY(!r.editor()->readAllTimer()->isActive());
    QCOMPARE(r.editor()->readAllCounter(), 1);
    QCOMPARE(r.editor()->replies().pendingRow(), 0);
    QVERIFY(r.port.writes.isEmpty());
    // A new click starts again once the port opens.
    r.port.refuseOpen.clear();
    r.sim.dropReplies = 1000;
    // With opening allowed again, a fresh click reruns from the start: the idle tick, then row 1's
    // read of M21.
    r.window.findChild<QPushButton*>("Button81")->click();
    r.editor()->readAllTick();
    r.editor()->readAllTick();
    QCOMPARE(r.port.writes.join(), readFrame(Bank::M, 21));
}

void TestNvEditWindow::writeAll() {
    Rig r;
    // All 39 boxes are filled, but only rows 1 to 15 (M21 to M35) are sent.
    for (int k = 1; k <= 39; ++k)
        r.window.edit(k)->setText(QString::number(500 + k));
    r.window.findChild<QPushButton*>("Button80")->click();
    QList<QByteArray> expected;
    for (int k = 1; k <= 15; ++k) {
        expected.append(writeFrame(Bank::M, quint8(20 + k), splitValue(500 + k)));
        // Row 2 also sends its E2 frame, right after M22.
        if (k == 2)
            expected.append(writeFrame(Bank::E, 2, splitValue(502)));
    }
    QCOMPARE(r.controller.frames, expected);
    // Each row opens and closes the port once: 15 opens and 15 closes.
    QCOMPARE(r.port.opens, 15);
    QCOMPARE(r.port.closes, 15);
    QVERIFY(!r.port.isOpen());
    // Each row's write pauses with the port open, then 100 ms with it closed.
    QStringList expectedPauses;
    // Row 2 pauses 50 ms between its frames; every row then pauses 100 ms before closing and 100
    // ms after.
    for (int k = 1; k <= 15; ++k) {
        if (k == 2)
            expectedPauses << "pause 50 open"
                           << "pause 100 open";
        else
            expectedPauses << "pause 100 open";
        expectedPauses << "pause 100 closed";
    }
    QCOMPARE(r.pauses(), expectedPauses);
    QVERIFY(r.errors.isEmpty());
}

void TestNvEditWindow::writeAllStopsAtABadRow() {
    Rig r;
    for (int k = 1; k <= 15; ++k)
        r.window.edit(k)->setText(QString::number(k));
    // Row 4's refused text ends the write-all after rows 1 to 3, which took three opens. Rows 5
    // onward are never sent.
    r.window.edit(4)->setText("abc");
    r.window.findChild<QPushButton*>("Button80")->click();
    const QList<QByteArray> expected = {
        writeFrame(Bank::M, 21, splitValue(1)), writeFrame(Bank::M, 22, splitValue(2)),
        writeFrame(Bank::E, 2, splitValue(2)), writeFrame(Bank::M, 23, splitValue(3))};
    QCOMPARE(r.controller.frames, expected);
    // No bytes of row 4's frame went out before the refusal, so the controller had nothing to
    // skip.
    QCOMPARE(r.controller.skippedBytes, 0);
    QCOMPARE(r.errors, QStringList({"'abc' is not a valid integer value"}));
    QVERIFY(!r.port.isOpen());
    QCOMPARE(r.port.opens, 3);
    QCOMPARE(r.controller.m(25), quint16(0));
    // The next write is read by the controller as it was meant.
    r.window.edit(4)->setText("44");
    r.window.writeButton(4)->click();
    QCOMPARE(r.controller.frames.last(), writeFrame(Bank::M, 24, splitValue(44)));
    QCOMPARE(r.controller.m(24), quint16(44));
}

void TestNvEditWindow::openFailureBox() {
    Rig r;
    r.sim.dropReplies = 1;
    // Leaves row 3's read pending with a partial reply "M2" in the buffer, then makes the port
    // unopenable under a new name.
    r.window.readButton(3)->click();
    r.port.feed("M2");
    r.settle();
    r.port.close();
    r.port.setPortName("/nonexistent/ttyNV");
    r.port.refuseOpen = "no such device";
    r.window.readButton(7)->click();
    // The failed read of row 7 reports once and leaves row 3's pending read and its buffered "M2"
    // untouched.
    QCOMPARE(r.errors, QStringList({"Unable to open com port (win error code: 2)"}));
    QCOMPARE(r.editor()->replies().pendingRow(), 3);
    QCOMPARE(r.editor()->replies().buffer(), QByteArray("M2"));
    r.window.edit(7)->setText("5");
    r.window.writeButton(7)->click();
    QCOMPARE(r.errors.size(), 2);
    // The refused write adds a second message but no write. The three writes are still those of
    // row 3's read.
    QCOMPARE(r.port.writes.size(), 3);
    QVERIFY(!r.port.isOpen());
}

void TestNvEditWindow::errorBoxInTheUsualStyle() {
    // A bare window without the rig, so `showError` is not replaced and the real box appears.
    FakeSerialPort port;
    NvEditWindow fresh(&port);
    fresh.show();
    fresh.edit(1)->setText("1.5");
    fresh.writeButton(1)->click();
    auto* box = fresh.findChild<QMessageBox*>(QStringLiteral("ErrorBox"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box, fresh.errorBox());
    // The box takes the application's name, which is this test program's name, as its title. The
    // message gains a final full stop that the strings passed to `showError` do not have.
    QCOMPARE(box->windowTitle(), QStringLiteral("tst_nvedit_window"));
    QCOMPARE(box->text(), QStringLiteral("'1.5' is not a valid integer value."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->buttons().size(), 1);
    // OK hides the box and leaves the window shown, with the refused text still in its box.
    box->button(QMessageBox::Ok)->click();
    QVERIFY(!box->isVisible());
    QVERIFY(fresh.isVisible());
    QCOMPARE(fresh.edit(1)->text(), QStringLiteral("1.5"));
}

// The port goes during a read-all, and the next step cannot open it: one
// box, showing the latest failure, and it leaves the window free, so the
// window can be closed with the box open.
void TestNvEditWindow::portMessagesShareOneBoxThatClosesWithTheWindow() {
    FakeSerialPort port;
    SimController controller;
    SimPort sim{&port, &controller};
    NvEditWindow fresh(&port);
    // The pause is a no-op, so nothing sleeps.
    fresh.editor()->pause = [](int) {};
    fresh.show();
    // A modal box would hold the test in its own loop: close it, so the
    // checks below can tell.
    QTimer modalGuard;
    // Every 200 ms, any modal widget is closed. A wrongly modal box cannot then hang the test, and
    // the checks below catch it instead.
    modalGuard.callOnTimeout([] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    modalGuard.start(200);
    sim.dropReplies = 1000;
    fresh.findChild<QPushButton*>("Button81")->click();
    fresh.editor()->readAllTick();
    // Tick 1 is idle and tick 2 reads row 1, so the port is open when it is unplugged.
    fresh.editor()->readAllTick(); // row 1 read: the port is open
    port.unplug();
    port.setPortName("/nonexistent/ttyNV");
    port.refuseOpen = QStringLiteral("no such device");
    auto* box = fresh.errorBox();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(box->text().contains(QStringLiteral("deixou de responder")));
    // The box for the lost port is shown without being modal.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QGuiApplication::modalWindow());
    QCoreApplication::processEvents();
    // Row 2's tick now fails to open. The one visible box takes this newer message instead of a
    // second box appearing.
    fresh.editor()->readAllTick(); // row 2: the port will not open
    QList<QMessageBox*> shown;
    for (QMessageBox* b : fresh.findChildren<QMessageBox*>()) {
        if (b->isVisible())
            shown.append(b);
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->text(), QStringLiteral("Unable to open com port (win error code: 2)"));

    // `QPointer` becomes null if the box is deleted, so the check passes whether closing the
    // window deletes the box or only hides it.
    QPointer<QMessageBox> open = shown.first();
    QVERIFY(fresh.close());
    QVERIFY(!fresh.isVisible());
    QVERIFY(!open || !open->isVisible());
}

// Closing the window ends the read-all and frees the port: no frame goes out
// after the close, whatever ticks were still due.
void TestNvEditWindow::closingStopsTheReadAllAndFreesThePort() {
    Rig r;
    // A 1 ms interval lets the real timer run the read-all quickly under the event loop, instead
    // of calling ticks by hand.
    r.editor()->readAllTimer()->setInterval(1);
    r.sim.dropReplies = 1000;
    r.window.show();
    r.window.findChild<QPushButton*>("Button81")->click();
    QTRY_VERIFY(r.port.writes.size() >= 8); // two rows read on the timer
    QVERIFY(r.window.close());
    const qsizetype frames = r.port.writes.size();
    QVERIFY(!r.port.isOpen());
    QVERIFY(!r.editor()->readAllTimer()->isActive());
    // At 1 ms per tick many ticks would fall in 50 ms, yet the write count must not grow after the
    // close.
    QTest::qWait(50);
    QCOMPARE(r.port.writes.size(), frames);
    QVERIFY(!r.port.isOpen());
    QVERIFY(r.errors.isEmpty());
}

void TestNvEditWindow::portGoneShowsOneBox() {
    Rig r;
    r.sim.dropReplies = 1;
    // Unplugging while a read is pending gives one message that the port stopped answering.
    r.window.readButton(1)->click();
    r.port.unplug();
    QCOMPARE(r.errors.size(), 1);
    QVERIFY(r.errors[0].contains(QStringLiteral("deixou de responder")));

    // Gone in the middle of a write: that write reports it, once, and stops.
    r.errors.clear();
    auto inner = r.port.onWrite;
    // Unplugs the port during the first write call, so the write breaks after "WM".
    r.port.onWrite = [&](const QByteArray& b) {
        inner(b);
        r.port.unplug();
    };
    r.window.edit(1)->setText("7");
    r.window.writeButton(1)->click();
    // The broken write reports once, with no pause and no further pieces sent.
    QCOMPARE(r.errors, QStringList({"Unable to write to com port (win error code: 5)"}));
    QCOMPARE(r.port.writes.last(), QByteArray("WM"));
    QVERIFY(r.pauses().isEmpty());
    // The next write opens the port afresh.
    r.port.onWrite = inner;
    r.window.writeButton(1)->click();
    QCOMPARE(r.controller.m(21), quint16(7));
    QCOMPARE(r.errors.size(), 1);
}

namespace {
// A pseudo-terminal that lives as long as the object.
struct Pty {
    // The slave path is set only if granting and unlocking succeed; otherwise it stays empty,
    // which callers check. The master is closed when the object dies.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    QString slave;
    Pty() {
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~Pty() {
        if (master >= 0)
            ::close(master);
    }
};

// A pseudo-terminal linked as comN in a folder, so COMn exists for the port
// list.
struct PtyCom {
    // The temporary folder, and the comN link in it, are removed with the object.
    QTemporaryDir dir;
    int master = -1;
    QString slave;
    QByteArray oldComDir;
    explicit PtyCom(int n) {
        // The old value is saved before anything can fail, so the destructor always has a value to
        // put back.
        oldComDir = qgetenv("VELOR_COM_DIR");
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        slave = QString::fromLocal8Bit(ptsname(master));
        // Links the slave as comN in the folder and points VELOR_COM_DIR there, so the port list
        // sees COMn as this pseudo-terminal.
        QFile::link(slave, dir.filePath(QStringLiteral("com%1").arg(n)));
        qputenv("VELOR_COM_DIR", dir.path().toLocal8Bit());
    }
    ~PtyCom() {
        if (master >= 0)
            ::close(master);
        qputenv("VELOR_COM_DIR", oldComDir);
    }
};

// Runs `fill` on the setup dialog once it is shown, then presses `button`.
void answerSetup(const std::function<void(SerialSetupDialog*)>& fill, const char* button) {
    // The zero-time shot fires once the dialog's modal loop runs events, so it must be queued
    // before the click that opens the dialog. A failed check inside it returns only from the
    // lambda.
    QTimer::singleShot(0, [fill, button] {
        auto* dialog = qobject_cast<SerialSetupDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        fill(dialog);
        dialog->findChild<QPushButton*>(button)->click();
    });
}
} // namespace

void TestNvEditWindow::setupDialogChangesThePort() {
    // COM5 must exist for the dialog to offer it.
    PtyCom com(5);
    QVERIFY(com.master >= 0);
    Rig r;
    r.sim.dropReplies = 1;
    // The read opens the port under its first name, COM1, so the move to COM5 can be seen as a
    // close and a reopen.
    r.window.readButton(1)->click();
    QVERIFY(r.port.isOpen());
    QStringList labels;
    QStringList ports;
    QString title;
    answerSetup(
        [&](SerialSetupDialog* d) {
            title = d->windowTitle();
            for (QLabel* l : d->findChildren<QLabel*>())
                labels.append(l->text());
            auto* port = d->findChild<QComboBox*>("PortCombo");
            for (int i = 0; i < port->count(); ++i)
                ports.append(port->itemText(i));
            port->setCurrentText("COM5");
            auto* baud = d->findChild<QComboBox*>("BaudRateCombo");
            // The dialog starts from the port's current settings, which use 19200 baud.
            QCOMPARE(baud->currentText(), QStringLiteral("19200"));
            baud->setCurrentText("9600");
            d->findChild<QComboBox*>("ParityCombo")->setCurrentText("Even");
        },
        "OkButton");
    r.window.findChild<QPushButton*>("Button1")->click();
    QCOMPARE(title, QStringLiteral("Setup"));
    for (const char* l : {"Port", "Baud rate", "Data bits", "Stop bits", "Parity", "Flow control"})
        QVERIFY2(labels.contains(QString::fromLatin1(l)), l);
    QVERIFY(ports.contains("COM5"));
    QVERIFY(ports.contains("COM1")); // the current name is always offered
    QCOMPARE(r.port.portName(), QStringLiteral("COM5"));
    QCOMPARE(r.port.settings().baudRate, 9600);
    QCOMPARE(r.port.settings().parity, LineSettings::Parity::Even);
    // Data bits were not touched and keep their 8.
    QCOMPARE(r.port.settings().dataBits, 8);
    // The open port moved to the new name.
    QCOMPARE(r.port.closes, 1);
    QCOMPARE(r.port.opens, 2);
    QVERIFY(r.port.isOpen());
    QVERIFY(r.errors.isEmpty());
}

void TestNvEditWindow::setupDialogCancelKeepsTheSettings() {
    Rig r;
    answerSetup(
        [](SerialSetupDialog* d) {
            d->findChild<QComboBox*>("BaudRateCombo")->setCurrentText("9600");
            d->findChild<QComboBox*>("StopBitsCombo")->setCurrentText("2");
        },
        "CancelButton");
    r.window.findChild<QPushButton*>("Button1")->click();
    // Cancel applies nothing: default settings, the name COM1, and no open.
    QCOMPARE(r.port.settings(), LineSettings{});
    QCOMPARE(r.port.portName(), QStringLiteral("COM1"));
    QCOMPARE(r.port.opens, 0);
}

void TestNvEditWindow::setupDialogToAPortThatWillNotOpen() {
    Rig r;
    r.sim.dropReplies = 1;
    r.window.readButton(1)->click();
    r.port.refuseOpen = "busy";
    // Applies the new name directly, without the dialog. The open port is closed and the reopen
    // fails with one message, but the name is kept for later tries.
    r.editor()->applySetup("/nonexistent/ttyNV", r.port.settings());
    QCOMPARE(r.errors, QStringList({"Unable to open com port (win error code: 2)"}));
    QVERIFY(!r.port.isOpen());
    QCOMPARE(r.port.portName(), QStringLiteral("/nonexistent/ttyNV"));
    // The next read tries the new name again.
    r.port.refuseOpen.clear();
    r.window.readButton(2)->click();
    QVERIFY(r.port.isOpen());
    QCOMPARE(r.errors.size(), 1);
}

// Each device once, by its COM name when it has one, and the entry that
// stands for the current port. `devices` maps names to the device they end at
// as "name=device"; a name not there ends nowhere.
void TestNvEditWindow::portListNamesEachDeviceOnce_data() {
    QTest::addColumn<QStringList>("comNames");
    QTest::addColumn<QStringList>("locations");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("selected"); // empty: nothing selected

    // Shared inputs for most rows: one COM name, two system locations, and a map in which COM3,
    // com3 and a link all end at /dev/ttyS0, while COM17 ends at /dev/ttyUSB0.
    const QStringList coms{"COM3"};
    const QStringList locations{"/dev/ttyS0", "/dev/ttyUSB0"};
    const QStringList devices{"COM3=/dev/ttyS0",         "com3=/dev/ttyS0",
                              "/dev/ttyS0=/dev/ttyS0",   "/dev/ttyUSB0=/dev/ttyUSB0",
                              "/tmp/d/modem=/dev/ttyS0", "/dev/ttyACM0=/dev/ttyACM0",
                              "COM17=/dev/ttyUSB0"};
    const QStringList listed{"COM3", "/dev/ttyUSB0"};
    QTest::newRow("current COM name") << coms << locations << "COM3" << devices << listed << "COM3";
    QTest::newRow("current is the device of a COM name")
        << coms << locations << "/dev/ttyS0" << devices << listed << "COM3";
    QTest::newRow("current links to the device of a COM name")
        << coms << locations << "/tmp/d/modem" << devices << listed << "COM3";
    QTest::newRow("current COM name in lower case")
        << coms << locations << "com3" << devices << listed << "COM3";
    QTest::newRow("current is a listed device")
        << coms << locations << "/dev/ttyUSB0" << devices << listed << "/dev/ttyUSB0";
    QTest::newRow("current device not listed")
        << coms << locations << "/dev/ttyACM0" << devices
        << QStringList{"COM3", "/dev/ttyUSB0", "/dev/ttyACM0"} << "/dev/ttyACM0";
    QTest::newRow("current ends nowhere")
        << coms << locations << "/dev/ttyUSB9" << devices
        << QStringList{"COM3", "/dev/ttyUSB0", "/dev/ttyUSB9"} << "/dev/ttyUSB9";
    QTest::newRow("current COM name that is absent")
        << coms << locations << "COM1" << devices << QStringList{"COM3", "/dev/ttyUSB0", "COM1"}
        << "COM1";
    QTest::newRow("unlisted COM name stands for its device")
        << coms << locations << "COM17" << devices << QStringList{"COM3", "COM17"} << "COM17";
    QTest::newRow("no current") << coms << locations << "" << devices << listed << "";
    QTest::newRow("two paths to one device")
        << QStringList{} << QStringList{"/dev/ttyUSB0", "/dev/serial/by-id/usb-x"} << ""
        << QStringList{"/dev/ttyUSB0=/dev/ttyUSB0", "/dev/serial/by-id/usb-x=/dev/ttyUSB0"}
        << QStringList{"/dev/ttyUSB0"} << "";
    QTest::newRow("names ending nowhere are not one device")
        << coms << QStringList{"/dev/ttyS0"} << "COM1" << QStringList{}
        << QStringList{"COM3", "/dev/ttyS0", "COM1"} << "COM1";
}

void TestNvEditWindow::portListNamesEachDeviceOnce() {
    QFETCH(QStringList, comNames);
    QFETCH(QStringList, locations);
    QFETCH(QString, current);
    QFETCH(QStringList, devices);
    QFETCH(QStringList, names);
    QFETCH(QString, selected);
    // The lookup gives `QHash`'s default value for a name not in the map, which the data comment
    // defines as ending nowhere.
    QHash<QString, QString> deviceOf;
    for (const QString& pair : devices)
        deviceOf.insert(pair.section('=', 0, 0), pair.section('=', 1));
    const auto choices = SerialSetupDialog::mergePortChoices(
        comNames, locations, current, [&](const QString& name) { return deviceOf.value(name); });
    QCOMPARE(choices.names, names);
    // `indexOf` of an empty `selected` is -1, since no listed name is empty. So "nothing selected"
    // expects -1 as the current index.
    QCOMPARE(choices.current, int(names.indexOf(selected)));
}

// Through the real port list and dialog: COM3 is a pseudo-terminal, and the
// current port names it some other way.
void TestNvEditWindow::setupDialogSelectsTheComNameOfTheCurrentDevice_data() {
    QTest::addColumn<QString>("current"); // "device", "link" or a port name
    QTest::newRow("device path") << "device";
    QTest::newRow("another link to the device") << "link";
    QTest::newRow("COM name in lower case") << "com3";
}

void TestNvEditWindow::setupDialogSelectsTheComNameOfTheCurrentDevice() {
    QFETCH(QString, current);
    // COM1 comes first in the list, so the selection cannot be the default.
    PtyCom com(1);
    QVERIFY(com.master >= 0);
    Pty pty;
    QVERIFY(!pty.slave.isEmpty());
    QVERIFY(QFile::link(pty.slave, com.dir.filePath("com3")));
    QTemporaryDir other;
    if (current == "device") {
        current = pty.slave;
    } else if (current == "link") {
        current = other.filePath("modem");
        QVERIFY(QFile::link(pty.slave, current));
    }
    const auto choices = SerialSetupDialog::portChoices(current);
    // COM3 appears once and is selected at index 1. Neither the current name nor the device path
    // is listed beside it.
    QCOMPARE(choices.names.mid(0, 2), QStringList({"COM1", "COM3"}));
    QCOMPARE(choices.names.count("COM3"), 1);
    QVERIFY(!choices.names.contains(current));
    QVERIFY(!choices.names.contains(pty.slave));
    QCOMPARE(choices.current, 1);

    // The dialog built from the same current name selects COM3 and gives COM3 back as its port
    // name.
    SerialSetupDialog dialog(current, LineSettings{});
    auto* port = dialog.findChild<QComboBox*>("PortCombo");
    QCOMPARE(port->currentText(), QStringLiteral("COM3"));
    QCOMPARE(port->findText(current), -1);
    QCOMPARE(dialog.portName(), QStringLiteral("COM3"));
}

// A serial device the system lists, linked as COM3, is offered as COM3 only.
void TestNvEditWindow::listedSerialDeviceBehindAComLinkIsNamedOnce() {
    PtyCom com(1);
    QVERIFY(com.master >= 0);
    const QString com3 = com.dir.filePath("com3");
    QString device;
    // Links each listed serial device as com3 in turn until the COM list reports COM3 as
    // available. The test is skipped if none does.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QFile::remove(com3);
        QVERIFY(QFile::link(info.systemLocation(), com3));
        if (availableComPorts().contains(3)) {
            device = info.systemLocation();
            break;
        }
    }
    if (device.isEmpty())
        QSKIP("No serial device listed here can be opened as COM3");
    // Checked with no current port and with the device as current: the device's own path is never
    // listed. The index is -1 without a current port and 1, COM3's place, with it.
    for (const QString& current : {QString(), device}) {
        const auto choices = SerialSetupDialog::portChoices(current);
        QCOMPARE(choices.names.mid(0, 2), QStringList({"COM1", "COM3"}));
        QVERIFY2(!choices.names.contains(device), qPrintable(choices.names.join(", ")));
        QCOMPARE(choices.current, current.isEmpty() ? -1 : 1);
    }
    SerialSetupDialog dialog(device, LineSettings{});
    QCOMPARE(dialog.portName(), QStringLiteral("COM3"));
}

void TestNvEditWindow::enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestNvEditWindow::enterPressesTheFocusedButton() {
    QFETCH(int, key);
    Rig r;
    r.sim.dropReplies = 1;
    // Return or Enter on a focused read button presses it, sending row 16's frame: "RM", 36, CR.
    QTest::keyClick(r.window.readButton(16), Qt::Key(key));
    QCOMPARE(r.wire(), bytes({82, 77, 36, 13}));
}

// Creates the application object and runs each test slot. The moc output is included because
// `Q_OBJECT` is declared in this .cpp file.
QTEST_MAIN(TestNvEditWindow)
#include "tst_nvedit_window.moc"
