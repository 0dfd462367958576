// What single builds show from their readings: temperatures in their form
// and empty when the controller is silent or answers no number, the joined
// 32-bit rows, "Busca parâmetros" against the running cycle, and labels that
// no reading ever writes.
#include "calibrationrig.h"

#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

namespace {

QList<QByteArray> readFrames(const QStringList& regs) {
    QList<QByteArray> out;
    for (const QString& r : regs)
        out.append(readFrameOf(regNamed(r)));
    return out;
}

QString reply(int value) {
    return QString::number(value) + QLatin1Char('\r');
}

} // namespace

class TestProfileReadings : public QObject {
    Q_OBJECT
private slots:
    void temperatureRows_data();
    void temperatureRows();
    void silentControllerEmptiesTemperaturesAndTheCycleGoesOn_data();
    void silentControllerEmptiesTemperaturesAndTheCycleGoesOn();
    void temperatureThatIsNoNumberShowsEmpty();
    void joinedRowsShowThePairOrNothing();
    void fetchDuringReadingsKeepsEveryReply();
    void fetchDuringSecondRefreshKeepsItsRefresh();
    void fetchDuringWriteWaitSendsTheWriteOnce();
    void unreadLabelsKeepTheirCaptions_data();
    void unreadLabelsKeepTheirCaptions();
};

// One register set in the controller; after the first refreshes and
// readings its label shows it in tenths of a degree.
void TestProfileReadings::temperatureRows_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char* program, const char* reg, int value, const char* label,
                        const QString& shown) {
        QTest::addRow("%s %s %d", program, label, value)
            << QString::fromLatin1(program) << QString::fromLatin1(reg) << value
            << QString::fromLatin1(label) << shown;
    };
    const char* b = "calr_8do8di3ao2tai2ai";
    row(b, "M15", 235, "Label18", QStringLiteral(" 23.5 °C"));
    row(b, "M20", 240, "Label19", QStringLiteral(" 24 °C"));
    row(b, "M16", 5, "Label20", QStringLiteral(" .5 °C"));
    row(b, "M16", -12, "Label20", QStringLiteral("-1.2 °C"));
    const char* s = "calr_6do4di1tai";
    row(s, "M16", 253, "Label18", QStringLiteral(" 25.3 °C"));
    row(s, "M15", 240, "Label19", QStringLiteral(" 24 °C"));
}

void TestProfileReadings::temperatureRows() {
    QFETCH(QString, program);
    QFETCH(QString, reg);
    QFETCH(int, value);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    Rig rig(profileNamed(program));
    rig.preset(reg, value);
    rig.load();
    rig.ticks(7); // refreshes at 2 and 7, readings at 3
    QCOMPARE(rig.window->text(label), shown);
}

void TestProfileReadings::silentControllerEmptiesTemperaturesAndTheCycleGoesOn_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("temperatures");
    QTest::newRow("calr_8do8di3ao2tai2ai")
        << "calr_8do8di3ao2tai2ai" << QStringList{"Label18", "Label19", "Label20"};
    QTest::newRow("calr_6do4di1tai") << "calr_6do4di1tai" << QStringList{"Label18", "Label19"};
}

void TestProfileReadings::silentControllerEmptiesTemperaturesAndTheCycleGoesOn() {
    QFETCH(QString, program);
    QFETCH(QStringList, temperatures);
    Rig rig(profileNamed(program));
    rig.controller.setM(15, 240);
    rig.controller.setM(16, 240);
    rig.controller.setM(20, 240);
    rig.load();
    rig.ticks(10);
    for (const QString& label : temperatures)
        QCOMPARE(rig.window->text(label), QStringLiteral(" 24 °C"));

    rig.simPort->dropReplies = 1000;
    rig.ticks(3);
    for (const QString& label : temperatures)
        QCOMPARE(rig.window->text(label), QString());
    rig.ticks(7);
    QCOMPARE(rig.window->pollTick(), 0); // the cycle came round
    QVERIFY(rig.messages.isEmpty());

    // The controller answers again: the next readings show it.
    rig.simPort->dropReplies = 0;
    rig.takeWrites();
    rig.ticks(3);
    QVERIFY(!rig.takeWrites().isEmpty());
    for (const QString& label : temperatures)
        QCOMPARE(rig.window->text(label), QStringLiteral(" 24 °C"));
}

// A reply whose value text reads as "nan" leaves that row empty; the rest
// of the readings still go on.
void TestProfileReadings::temperatureThatIsNoNumberShowsEmpty() {
    Rig rig(calr_8do8di3ao2tai2ai());
    rig.controller.setM(20, 240);
    rig.controller.setM(16, 5);
    const QByteArray m15 = readFrameOf(M(15));
    auto simulated = rig.port->onWrite;
    rig.port->onWrite = [&rig, simulated, m15](const QByteArray& frame) {
        if (frame == m15)
            rig.port->feed(QByteArrayLiteral("M15nan\r"));
        else
            simulated(frame);
    };
    rig.load();
    rig.ticks(3);
    QCOMPARE(rig.text("Label18"), QString());
    QCOMPARE(rig.text("Label19"), QStringLiteral(" 24 °C"));
    QCOMPARE(rig.text("Label20"), QStringLiteral(" .5 °C"));
    rig.ticks(7);
    QCOMPARE(rig.window->pollTick(), 0);
}

// The 32-bit rows of VELOR-D-OEM/RTC.
void TestProfileReadings::joinedRowsShowThePairOrNothing() {
    Rig rig(adjd_rtc());
    rig.controller.setM(34, 1);
    rig.controller.setM(33, 0);
    rig.controller.setM(32, 65535);
    rig.controller.setM(31, 0);
    rig.settle();
    QCOMPARE(rig.text("Label53"), QStringLiteral("65536"));
    QCOMPARE(rig.text("Label57"), QStringLiteral("-65536")); // high half with bit 15 set

    rig.controller.setM(34, 2);
    rig.controller.setM(33, 5);
    rig.ticks(10);
    QCOMPARE(rig.text("Label53"), QStringLiteral("131077"));

    // The low half of L10 (M31, read right after M34) gets no reply: L10
    // shows nothing, L9 keeps its pair.
    rig.onFrame(readFrame(Bank::M, 34), [&rig] { rig.simPort->dropReplies = 1; });
    rig.ticks(10);
    QCOMPARE(rig.text("Label60"), QString());
    QCOMPARE(rig.text("Label57"), QString());
    QCOMPARE(rig.text("Label53"), QStringLiteral("131077"));

    // A silent controller: every reading and both rows empty, no 0.
    rig.simPort->dropReplies = 1000;
    rig.ticks(10);
    for (const char* label : {"Label55", "Label56", "Label59", "Label60", "Label53", "Label57"})
        QVERIFY2(rig.text(label).isEmpty(), label);
}

// "Busca parâmetros" of VELOR-K/Modbus clicked while the first reading of
// tick 3 waits for its reply: each read takes its own reply before the next
// frame goes out.
void TestProfileReadings::fetchDuringReadingsKeepsEveryReply() {
    Rig rig(cfgk_modbus());
    rig.simPort->delayMs = 0; // replies come from the event loop
    for (int r = 20; r <= 27; ++r)
        rig.controller.setE(r, 100 + r);
    for (int r : {13, 14, 15, 16, 27, 28, 60, 61, 62, 65, 66})
        rig.controller.setM(r, 500 + r);
    rig.load();
    rig.ticks(12); // the first cycle with its refreshes, then ticks 1 and 2
    rig.takeWrites();
    rig.onFrame(readFrame(Bank::M, 13), [&rig] { rig.click("Command17"); });
    rig.ticks(1);
    QCOMPARE(rig.window->pollTick(), 3);
    QCOMPARE(rig.takeWrites(),
             readFrames({"M13", "E20", "E21", "E22", "E23", "E24", "E25", "E26", "E27", "M14",
                         "M15", "M16", "M60", "M65", "M66", "M61", "M62", "M27", "M28"}));
    const char* fetched[] = {"Label1", "Label2", "Label3", "Label4",
                             "Label5", "Label6", "Label7", "Label8"};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(rig.text(fetched[i]), reply(120 + i));
    QCOMPARE(rig.text("Label18"), reply(513));
    QCOMPARE(rig.text("Label19"), reply(514));
    QCOMPARE(rig.text("Label30"), reply(562));
    QCOMPARE(rig.text("Label43"), reply(528));
    QVERIFY(rig.window->refreshRequested());
    QCOMPARE(rig.window->pendingCode(), 0);
}

// Clicked during the refresh of tick 7, "Busca parâmetros" keeps its
// request: the next cycle refreshes again.
void TestProfileReadings::fetchDuringSecondRefreshKeepsItsRefresh() {
    Rig rig(cfgk_modbus());
    rig.load();
    rig.tickTo(6);
    rig.takeWrites();
    rig.onFrame(readFrame(Bank::E, 29), [&rig] { rig.click("Command17"); });
    rig.ticks(1);
    QCOMPARE(rig.window->pollTick(), 7);
    QVERIFY(rig.window->refreshRequested());
    rig.takeWrites();
    rig.ticks(5); // 8, 9, 10, 1, 2
    QCOMPARE(rig.takeWrites(),
             readFrames({"E20", "E21", "E22", "E23", "E24", "E25", "E26", "E27", "E28", "E29"}));
    rig.ticks(5); // 3 to 7: the request ends at tick 7
    QVERIFY(!rig.window->refreshRequested());
}

// Clicked during the pause after a "WM", "Busca parâmetros" queues nothing:
// the write that went out is not sent again.
void TestProfileReadings::fetchDuringWriteWaitSendsTheWriteOnce() {
    Rig rig(cfgk_modbus());
    rig.load();
    rig.ticks(10);
    rig.type("Text17", QStringLiteral("400"));
    rig.click("Command19");
    rig.onFrame(QByteArray("WM\x1C"), [&rig] { rig.click("Command17"); });
    rig.ticks(5);
    const QList<QByteArray> once{bytes({87, 77, 28, 1, 144, 13})};
    QCOMPARE(rig.takeWriteFrames(), once);
    QCOMPARE(rig.window->pendingCode(), 0);
    QCOMPARE(rig.controller.m(28), 400);
    rig.ticks(20);
    QVERIFY(rig.takeWriteFrames().isEmpty());
}

void TestProfileReadings::unreadLabelsKeepTheirCaptions_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    // A register that would feed the label: the controller holds a value
    // there, and no frame reads it. Empty: none.
    QTest::addColumn<QString>("unread");
    // The day field: M63 is never read.
    QTest::newRow("cfgk_modbus day") << "cfgk_modbus"
                                     << "Label46"
                                     << "00"
                                     << "M63";
    // Labels beyond the right edge of the client area.
    QTest::newRow("cfgk_modbus Label47") << "cfgk_modbus"
                                         << "Label47"
                                         << "Label47" << QString();
    QTest::newRow("adjr_6do4di4ai Label16") << "adjr_6do4di4ai"
                                            << "Label16"
                                            << "0" << QString();
}

void TestProfileReadings::unreadLabelsKeepTheirCaptions() {
    QFETCH(QString, program);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, unread);
    Rig rig(profileNamed(program));
    if (!unread.isEmpty())
        rig.preset(unread, 31);
    rig.load();
    rig.ticks(30);
    QCOMPARE(rig.window->text(label), caption);
    if (!unread.isEmpty()) {
        for (const QByteArray& f : rig.takeWrites())
            QVERIFY(f != readFrameOf(regNamed(unread)));
    }
}

QTEST_MAIN(TestProfileReadings)
#include "tst_profile_readings.moc"
