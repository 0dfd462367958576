// The VELOR-D-16K and VELOR-K/Modbus calibration builds beyond the frames
// of their table case: window layout, the start-up that opens the port only
// once, "Busca parâmetros" against the running cycle, and the day button.
#include "calibrationapp.h"
#include "calibrationrig.h"
#include "profiles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

namespace {

// Any name other than "adjd_16k" selects cfgk_modbus.
const Profile& profileNamed(const QString& program) {
    return program == QLatin1String("adjd_16k") ? adjd_16k() : cfgk_modbus();
}

// Converts at 15 twips per pixel, rounded: a 1095 × 375 button becomes 73 × 25 pixels. Every value
// used below is a multiple of 15, so the rounding never changes a result.
QRect twipsRect(int left, int top, int width, int height) {
    const auto px = [](int twips) { return qRound(twips / 15.0); };
    return {px(left), px(top), px(width), px(height)};
}

// The first letter selects the bank, E or else M, and the digits after it the register, so "M13"
// gives the M-bank read of 13. The number is narrowed to quint8 and must stay below 256.
QList<QByteArray> readFrames(std::initializer_list<const char*> regs) {
    QList<QByteArray> out;
    for (const char* r : regs) {
        const int n = QByteArray(r + 1).toInt();
        out.append(readFrame(r[0] == 'E' ? Bank::E : Bank::M, static_cast<quint8>(n)));
    }
    return out;
}

// A reading as a label shows it: the number followed by a carriage return, so 513 gives "513\r".
QString reply(int value) {
    return QString::number(value) + QLatin1Char('\r');
}

} // namespace

class TestProfilesExtraP115 : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void adjd16kOpensItsPortOnce();
    void fetchDuringReadingsKeepsEveryReply();
    void fetchDuringSecondRefreshKeepsItsRefresh();
    void fetchDuringWriteWaitSendsTheWriteOnce();
    void dayButtonWritesTheDayNotTheHours();
    void dayFieldIsNeverRead();
};

void TestProfilesExtraP115::layout_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place"); // pixels; empty: hidden
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame");

    // Registers one data row. If the frame argument is omitted, the control's parent must be the
    // window itself.
    const auto row = [](const char* program, const char* control, QRect place, const char* caption,
                        const char* frame = "") {
        QTest::addRow("%s %s", program, control)
            << QString::fromLatin1(program) << QString::fromLatin1(control) << place
            << QString::fromUtf8(caption) << QString::fromLatin1(frame);
    };
    const char* a = "adjd_16k";
    row(a, "Command5", twipsRect(1320, 120, 1095, 375), "Zero- Ain1");
    row(a, "Command8", twipsRect(1320, 1560, 1095, 375), "Span- Ain2");
    row(a, "Text7", twipsRect(3240, 1080, 735, 375), "0");
    row(a, "Label6", twipsRect(2520, 600, 615, 375), "0");
    row(a, "Label20", twipsRect(480, 480, 615, 375), "0");
    row(a, "Label21", twipsRect(480, 1440, 615, 255), "0");
    row(a, "Label28_2", twipsRect(1080, 960, 495, 1215), "{");
    row(a, "Check1", twipsRect(3120, 2040, 1455, 375), "Usar Modbus");
    row(a, "Label44", twipsRect(480, 2400, 975, 495), "Endereço  Controlador");
    row(a, "Label45", twipsRect(1560, 2400, 615, 375), "0");
    row(a, "Command27", twipsRect(3480, 2520, 1095, 375), "Alterar");
    row(a, "Text26", twipsRect(2640, 2520, 615, 285), "0");
    // Hidden in this build, while its caption and parent are still checked.
    row(a, "Frame1", {}, "Ajuste Saída Analógica");
    // Hidden, yet still a child of Frame1.
    row(a, "Command19", {}, "4 mA(340 - 420)", "Frame1");
    row(a, "Command1", {}, "Zero- Ain3");
    row(a, "Command28", {}, "D");
    row(a, "Command17", {}, "Busca parâmetros");

    const char* k = "cfgk_modbus";
    row(k, "Command5", twipsRect(1320, 120, 1095, 375), "Zero- Ain1");
    row(k, "Command1", twipsRect(1320, 2040, 1095, 375), "Zero- Ain3");
    row(k, "Command4", twipsRect(1320, 3480, 1095, 375), "Span- Ain4");
    row(k, "Text3", twipsRect(3240, 3000, 735, 375), "0");
    row(k, "Label2", twipsRect(2520, 2520, 615, 375), "0");
    row(k, "Label20", twipsRect(480, 480, 615, 375), "Label20");
    row(k, "Label21", twipsRect(480, 1440, 615, 255), "Label21");
    row(k, "Label18", twipsRect(480, 2400, 615, 375), "Label18");
    row(k, "Label19", twipsRect(480, 3360, 615, 375), "Label19");
    row(k, "Label28_0", twipsRect(1080, 1920, 495, 1215), "{");
    row(k, "Label29", twipsRect(1080, 2880, 495, 1215), "{");
    row(k, "Label46", twipsRect(600, 4080, 255, 375), "00");
    row(k, "Label30", twipsRect(1320, 4080, 255, 375), "00");
    row(k, "Label39", twipsRect(1920, 4080, 135, 255), ":");
    row(k, "Text27", twipsRect(600, 4320, 375, 285), "0");
    row(k, "Text9", twipsRect(1920, 4320, 375, 285), "0");
    row(k, "Command28", twipsRect(600, 4680, 375, 375), "D");
    row(k, "Command11", twipsRect(1200, 4680, 375, 375), "H");
    row(k, "Command17", twipsRect(2400, 4680, 1455, 375), "Busca parâmetros");
    row(k, "Check1", twipsRect(2160, 5160, 1455, 375), "Usar Modbus");
    row(k, "Label44", twipsRect(600, 5520, 975, 495), "Endereço  Controlador");
    row(k, "Label45", twipsRect(1560, 5520, 615, 375), "0");
    row(k, "Command27", twipsRect(3360, 5640, 1095, 375), "Alterar");
    row(k, "Text26", twipsRect(2520, 5640, 615, 285), "0");
    row(k, "Frame1", twipsRect(480, 6120, 3975, 1455), "Ajuste Saída Analógica");
    // Controls inside Frame1 are placed relative to the frame, so their coordinates are offsets
    // into it.
    row(k, "Command19", twipsRect(1440, 360, 1455, 375), "4 mA(340 - 420)", "Frame1");
    row(k, "Command18", twipsRect(1440, 840, 1455, 375), "20 mA(45 - 55)", "Frame1");
    row(k, "Text17", twipsRect(3000, 360, 735, 285), "0", "Frame1");
    row(k, "Label43", twipsRect(720, 360, 735, 255), "Label43", "Frame1");
    row(k, "Label42", twipsRect(720, 960, 735, 255), "Label42", "Frame1");
    row(k, "Command12", {}, "Span- Ain6");
    row(k, "Command26", {}, "Limite corrente Deslig. (mA)");
}

void TestProfilesExtraP115::layout() {
    QFETCH(QString, program);
    QFETCH(QString, control);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(QString, frame);
    Rig rig(profileNamed(program));
    QWidget* w = rig.window->control(control);
    QVERIFY(w);
    QCOMPARE(rig.window->text(control), caption);
    // An empty frame column means the control sits directly on the window.
    QWidget* holder = frame.isEmpty() ? rig.window.get() : rig.window->control(frame);
    QCOMPARE(w->parentWidget(), holder);
    // Visibility follows the place column: a null QRect expects a hidden control, and any other
    // rectangle expects a shown control at exactly that geometry.
    QCOMPARE(w->isVisibleTo(rig.window.get()), !place.isNull());
    if (!place.isNull())
        QCOMPARE(w->geometry(), place);
}

// The day label keeps its caption, as M63 is never read; the address label
// has its single border; one label stands right of the client area.
void TestProfilesExtraP115::dayFieldIsNeverRead() {
    Rig rig(cfgk_modbus());
    // M63 holds a nonzero value, so if it were ever read, Label46 would no longer show "00".
    rig.controller.setM(63, 31);
    rig.load();
    rig.ticks(30);
    QCOMPARE(rig.text("Label46"), QStringLiteral("00"));
    // No frame sent in the thirty ticks may be a read of M63.
    for (const QByteArray& f : rig.takeWrites())
        QVERIFY(f != readFrame(Bank::M, 63));

    auto* address = qobject_cast<QLabel*>(rig.window->control(QStringLiteral("Label45")));
    QVERIFY(address);
    QCOMPARE(address->frameShape(), QFrame::Box);
    QWidget* outside = rig.window->control(QStringLiteral("Label47"));
    QVERIFY(outside && outside->isVisibleTo(rig.window.get()));
    // Label47 counts as visible although its left edge lies at or past the window's width.
    QVERIFY(outside->x() >= rig.window->width());
    QCOMPARE(rig.text("Label47"), QStringLiteral("Label47"));
}

void TestProfilesExtraP115::adjd16kOpensItsPortOnce() {
    // Records each port the launcher asks for, so the test can count how many were created and how
    // often each was opened.
    QList<FakeSerialPort*> ports;
    CalibrationLauncher launcher(
        adjd_16k(),
        [&ports] {
            auto* port = new FakeSerialPort;
            ports.append(port);
            return port;
        },
        [] { return QList<int>{5}; });
    launcher.start();
    launcher.dialog()->openButton()->click();
    QVERIFY(launcher.window());
    // Stops the polling timer so that no tick runs while the port state is checked.
    launcher.window()->pollTimer()->stop();
    // Exactly one port was created, opened once and never closed; a second port or a reopen fails
    // here.
    QCOMPARE(ports.size(), 1);
    QCOMPARE(ports.first()->opens, 1);
    QCOMPARE(ports.first()->closes, 0);
    QVERIFY(ports.first()->isOpen());
    QCOMPARE(ports.first()->portName(), QStringLiteral("COM5"));
    QVERIFY(launcher.window()->isVisible());
    // The port dialog is hidden once the calibration window shows.
    QVERIFY(!launcher.dialog()->isVisible());
}

// "Busca parâmetros" clicked while the first reading of tick 3 waits for
// its reply: each read takes its own reply before the next frame goes out.
void TestProfilesExtraP115::fetchDuringReadingsKeepsEveryReply() {
    Rig rig(cfgk_modbus());
    rig.simPort->delayMs = 0; // replies come from the event loop
    // E20 to E27 hold 120 to 127, so each E reply differs from the others.
    for (int r = 20; r <= 27; ++r)
        rig.controller.setE(r, 100 + r);
    // Each M register holds 500 plus its number, so M13 holds 513 and every reading shows which
    // register fed it.
    for (int r : {13, 14, 15, 16, 27, 28, 60, 61, 62, 65, 66})
        rig.controller.setM(r, 500 + r);
    rig.load();
    rig.ticks(12); // the first cycle with its refreshes, then ticks 1 and 2
    // Drops the frames of the earlier ticks, so only tick 3 is compared.
    rig.takeWrites();
    // The click happens while the M13 read is waiting for its reply.
    rig.onFrame(readFrame(Bank::M, 13), [&rig] { rig.click("Command17"); });
    rig.ticks(1);
    QCOMPARE(rig.window->pollTick(), 3);
    // The fetch's eight E reads go out between M13 and M14. The rest of tick 3 then continues in
    // its usual order.
    QCOMPARE(rig.takeWrites(),
             readFrames({"M13", "E20", "E21", "E22", "E23", "E24", "E25", "E26", "E27", "M14",
                         "M15", "M16", "M60", "M65", "M66", "M61", "M62", "M27", "M28"}));
    const char* fetched[] = {"Label1", "Label2", "Label3", "Label4",
                             "Label5", "Label6", "Label7", "Label8"};
    // Label1 to Label8 show E20 to E27 in order: Label1 gets "120\r" and Label8 gets "127\r".
    for (int i = 0; i < 8; ++i)
        QCOMPARE(rig.text(fetched[i]), reply(120 + i));
    // M13's 513 still lands in Label18 even though the fetch's frames followed it. The later
    // readings of tick 3 also land where they belong.
    QCOMPARE(rig.text("Label18"), reply(513));
    QCOMPARE(rig.text("Label19"), reply(514));
    QCOMPARE(rig.text("Label30"), reply(562));
    QCOMPARE(rig.text("Label43"), reply(528));
    // The fetch leaves a refresh requested and queues no write.
    QVERIFY(rig.window->refreshRequested());
    QCOMPARE(rig.window->pendingCode(), 0);
}

// Clicked during the refresh of tick 7, "Busca parâmetros" keeps its
// request: the next cycle refreshes again.
void TestProfilesExtraP115::fetchDuringSecondRefreshKeepsItsRefresh() {
    Rig rig(cfgk_modbus());
    rig.load();
    rig.tickTo(6);
    rig.takeWrites();
    // Clicks as soon as the E29 read of the tick-7 refresh goes out.
    rig.onFrame(readFrame(Bank::E, 29), [&rig] { rig.click("Command17"); });
    rig.ticks(1);
    QCOMPARE(rig.window->pollTick(), 7);
    // The request survives the refresh that was running when the click came.
    QVERIFY(rig.window->refreshRequested());
    // Discards tick 7, so the next five ticks are compared on their own.
    rig.takeWrites();
    rig.ticks(5); // 8, 9, 10, 1, 2
    // Those five ticks send exactly one full refresh, E20 to E29, for the kept request.
    QCOMPARE(rig.takeWrites(),
             readFrames({"E20", "E21", "E22", "E23", "E24", "E25", "E26", "E27", "E28", "E29"}));
    rig.ticks(5); // 3 to 7: the request ends at tick 7
    QVERIFY(!rig.window->refreshRequested());
}

// Clicked during the pause after a "WM", "Busca parâmetros" queues nothing:
// the write that went out is not sent again.
void TestProfilesExtraP115::fetchDuringWriteWaitSendsTheWriteOnce() {
    Rig rig(cfgk_modbus());
    rig.load();
    rig.ticks(10);
    rig.type("Text17", QStringLiteral("400"));
    rig.click("Command19");
    // Clicks the fetch as soon as the write frame for register 28 goes out.
    rig.onFrame(QByteArray("WM\x1C"), [&rig] { rig.click("Command17"); });
    rig.ticks(5);
    // Register 28 with 400 split into high 1 and low 144, since 1 · 256 + 144 = 400.
    const QList<QByteArray> once{bytes({87, 77, 28, 1, 144, 13})};
    QCOMPARE(rig.takeWriteFrames(), once);
    // Nothing is left pending that could send the write a second time.
    QCOMPARE(rig.window->pendingCode(), 0);
    // The controller holds 400 after the single write.
    QCOMPARE(rig.controller.m(28), 400);
    rig.ticks(20);
    // Twenty further ticks send no write at all.
    QVERIFY(rig.takeWriteFrames().isEmpty());
}

// "D" sets the day field from its own box and leaves the hours alone.
void TestProfilesExtraP115::dayButtonWritesTheDayNotTheHours() {
    Rig rig(cfgk_modbus());
    // M68 is preset so that any write to it would show as a changed value.
    rig.controller.setM(68, 0x12);
    rig.load();
    // Thirteen ticks leave the cycle at tick 3, which the check after the click confirms.
    rig.ticks(13);
    rig.type("Text27", QStringLiteral("5")); // the hours box keeps its "0"
    rig.click("Command28");
    QCOMPARE(rig.window->pollTick(), 3); // queued without restarting the cycle
    // The write waits under pending code 69 for the running cycle to send it.
    QCOMPARE(rig.window->pendingCode(), 69);
    rig.takeWrites();
    rig.ticks(2);
    // The typed 5 goes to M69 as 0x50, and then 4 goes to M65.
    QCOMPARE(rig.takeWriteFrames(),
             QList<QByteArray>({bytes({87, 77, 69, 0, 0x50, 13}), bytes({87, 77, 65, 0, 4, 13})}));
    // M68 keeps its preset 0x12.
    QCOMPARE(rig.controller.m(68), 0x12);
    QCOMPARE(rig.controller.m(69), 0x50);
}

QTEST_MAIN(TestProfilesExtraP115)
#include "tst_profiles_extra_p115.moc"
