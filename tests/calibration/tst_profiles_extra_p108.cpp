// The two builds with thermocouple inputs: which label shows which register
// and in which form, where each control stands, and that a temperature
// reply that is no number leaves its row empty while the cycle goes on.
#include "calibrationrig.h"
#include "profiles.h"

#include <QCheckBox>
#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

namespace {

// Takes the address of each profile's reference and returns the first whose program matches. With
// no match, qFatal stops the run.
const Profile& profileOf(const QString& program) {
    for (const Profile* p : {&calr_8do8di3ao2tai2ai(), &calr_6do4di1tai()}) {
        if (p->program == program)
            return *p;
    }
    qFatal("no profile %s", qPrintable(program));
}

// Converts each of the four values separately with twipsToPixels, so width and height are
// converted as lengths.
QRect twips(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// qobject_cast yields null when the control is missing or is not a QCheckBox. The callers
// dereference the result directly.
QCheckBox* checkBox(Rig& rig, const char* name) {
    return qobject_cast<QCheckBox*>(rig.window->control(QString::fromLatin1(name)));
}

} // namespace

class TestProfilesExtraP108 : public QObject {
    Q_OBJECT
private slots:
    void shownValues_data();
    void shownValues();
    void layout_data();
    void layout();
    void nothingShownOutsideTheClientArea_data();
    void nothingShownOutsideTheClientArea();
    void syncSetsModbusThenPulseFlag_data();
    void syncSetsModbusThenPulseFlag();
    void silentControllerEmptiesTemperaturesAndTheCycleGoesOn_data();
    void silentControllerEmptiesTemperaturesAndTheCycleGoesOn();
    void temperatureThatIsNoNumberShowsEmpty();
};

// One register set in the controller; after the first refreshes and
// readings its label shows it.
void TestProfilesExtraP108::shownValues_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    auto row = [](const char* program, const char* reg, int value, const char* label,
                  const QString& shown) {
        // Row names join program and label, so the two M16 rows of the larger build share one
        // name.
        QTest::addRow("%s %s", program, label)
            << QString::fromLatin1(program) << QString::fromLatin1(reg) << value
            << QString::fromLatin1(label) << shown;
    };
    // Plain readings are expected as the decimal value followed by a carriage return.
    auto text = [](int value) { return QString::number(value) + QLatin1Char('\r'); };

    const char* b = "calr_8do8di3ao2tai2ai";
    // Temperatures are given in tenths. 235 shows " 23.5 °C", 240 drops the zero decimal as " 24
    // °C", 5 shows " .5 °C" without a leading zero, and -12 shows "-1.2 °C" with the minus in
    // place of the leading space.
    row(b, "M15", 235, "Label18", QStringLiteral(" 23.5 °C"));
    row(b, "M20", 240, "Label19", QStringLiteral(" 24 °C"));
    row(b, "M16", 5, "Label20", QStringLiteral(" .5 °C"));
    row(b, "M16", -12, "Label20", QStringLiteral("-1.2 °C"));
    row(b, "M13", 621, "Label9", text(621));
    row(b, "M14", 772, "Label33", text(772));
    row(b, "M60", 30, "Label22", text(30));
    row(b, "M61", 45, "Label25", text(45));
    row(b, "M62", 12, "Label30", text(12));
    row(b, "M63", 3, "Label46", text(3));
    row(b, "M65", 4, "Label23", text(4));
    row(b, "M66", 6, "Label24", text(6));
    const std::pair<const char*, const char*> refresh108[] = {
        {"E70", "Label1"},  {"E71", "Label2"},  {"E72", "Label43"}, {"E73", "Label42"},
        {"E76", "Label50"}, {"E77", "Label51"}, {"E78", "Label52"}, {"E79", "Label53"},
        {"M17", "Label54"}, {"M18", "Label55"}, {"M19", "Label56"}, {"E80", "Label5"},
        {"E81", "Label6"},  {"E82", "Label3"},  {"E83", "Label4"},  {"E84", "Label35"},
        {"E85", "Label34"}, {"E28", "Label11"}, {"E29", "Label45"}, {"E74", "Label48"}};
    // Values start at 100 and grow by 11 per row, so E70 gets 100, E71 111 and E72 122. The 20
    // rows end at 309, so the second build's table continues from 320 and every refresh row has
    // its own number.
    int value = 100;
    for (const auto& [reg, label] : refresh108) {
        row(b, reg, value, label, text(value));
        value += 11;
    }

    const char* s = "calr_6do4di1tai";
    row(s, "M16", 253, "Label18", QStringLiteral(" 25.3 °C"));
    row(s, "M15", 240, "Label19", QStringLiteral(" 24 °C"));
    // The smaller build has fewer refresh registers, and its temperature labels are swapped: M16
    // is on Label18 and M15 on Label19.
    const std::pair<const char*, const char*> refresh112[] = {
        {"E70", "Label1"},  {"E71", "Label2"},  {"E72", "Label43"}, {"E73", "Label42"},
        {"E28", "Label11"}, {"E29", "Label45"}, {"E74", "Label48"}};
    for (const auto& [reg, label] : refresh112) {
        row(s, reg, value, label, text(value));
        value += 11;
    }
}

void TestProfilesExtraP108::shownValues() {
    QFETCH(QString, program);
    QFETCH(QString, reg);
    QFETCH(int, value);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    // Only the row's register is set. Every other register keeps whatever the simulated controller
    // starts with.
    Rig rig(profileOf(program));
    rig.controller.setValue(reg.at(0).toLatin1(), reg.mid(1).toInt(), value);
    rig.load();
    rig.ticks(7); // refreshes at 2 and 7, readings at 3
    QCOMPARE(rig.window->text(label), shown);
}

void TestProfilesExtraP108::layout_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame");
    auto row = [](const char* program, const char* name, QRect rect, const char* caption,
                  const char* frame = "") {
        QTest::addRow("%s %s", program, name)
            << QString::fromLatin1(program) << QString::fromLatin1(name) << rect
            << QString::fromUtf8(caption) << QString::fromLatin1(frame);
    };

    const char* b = "calr_8do8di3ao2tai2ai";
    // load is never called in this test, so every caption is the design text. A label such as
    // Label20 still shows its own name because no reading has reached it.
    row(b, "Label47", twips(1320, 240, 2415, 495), "Ajuste Entradas Analógicas");
    row(b, "Command5", twips(1080, 960, 1095, 375), "Zero- Ain1");
    row(b, "Label5", twips(2280, 960, 615, 375), "0");
    row(b, "Text5", twips(3000, 960, 735, 375), "0");
    row(b, "Command2", twips(1080, 2760, 1095, 375), "Span- Ain2");
    row(b, "Command3", twips(1080, 3600, 1095, 375), "Zero- Ain3");
    row(b, "Text3", twips(3000, 3600, 735, 375), "0");
    row(b, "Label3", twips(2280, 3600, 615, 375), "0");
    row(b, "Command4", twips(1080, 4080, 1095, 375), "Span- Ain3");
    row(b, "Command23", twips(1080, 4800, 1095, 375), "Zero- Ain4");
    row(b, "Text22", twips(3000, 4800, 735, 375), "0");
    row(b, "Label35", twips(2280, 4800, 615, 375), "0");
    row(b, "Command22", twips(1080, 5280, 1095, 375), "Span- Ain4");
    row(b, "Text21", twips(3000, 5280, 735, 375), "0");
    row(b, "Label34", twips(2280, 5280, 615, 375), "0");
    row(b, "Label18", twips(120, 1200, 735, 375), "?");
    row(b, "Label20", twips(120, 2640, 735, 375), "Label20");
    row(b, "Label9", twips(120, 3840, 615, 375), "0");
    row(b, "Label33", twips(240, 5160, 615, 375), "Label33");
    row(b, "Label49", twips(120, 6120, 855, 255), "Junta Fria");
    row(b, "Label19", twips(1200, 6120, 855, 495), "?");
    row(b, "Label28_0", twips(840, 840, 495, 1215), "{");
    row(b, "Label28_1", twips(840, 2160, 495, 1215), "{");
    row(b, "Label29", twips(840, 3480, 495, 1215), "{");
    row(b, "Label28_8", twips(840, 4680, 495, 1215), "{");
    row(b, "Frame1", twips(4560, 360, 3975, 1815), "Ajuste Saída Analógica AO1");
    row(b, "Frame2", twips(4560, 2400, 3975, 1815), "Ajuste Saída Analógica AO2");
    row(b, "Frame3", twips(4560, 4440, 3975, 1815), "Ajuste Saída Analógica AO3");
    // The last argument names the frame the control sits in, so its rectangle is in that frame's
    // coordinates.
    row(b, "Command19", twips(1440, 360, 1455, 375), "4 mA(340 - 420)", "Frame1");
    row(b, "Command33", twips(1440, 1320, 1455, 375), "M17(AO1)", "Frame1");
    row(b, "Text32", twips(3000, 1320, 735, 285), "0", "Frame1");
    row(b, "Label54", twips(600, 1440, 735, 255), "Label54", "Frame1");
    row(b, "Command30", twips(1440, 840, 1455, 375), "20 mA(45 - 55)", "Frame2");
    row(b, "Label50", twips(600, 960, 735, 255), "Label50", "Frame2");
    row(b, "Command35", twips(1440, 1320, 1455, 375), "M19(AO3)", "Frame3");
    row(b, "Label53", twips(600, 360, 735, 255), "Label53", "Frame3");
    // The clock buttons and their boxes run from right to left: seconds, minutes, hours, then day.
    row(b, "Command9", twips(6960, 7200, 375, 375), "S");
    row(b, "Text9", twips(6960, 6840, 375, 285), "0");
    row(b, "Command10", twips(6600, 7200, 375, 375), "M");
    row(b, "Text10", twips(6600, 6840, 375, 285), "0");
    row(b, "Command11", twips(6240, 7200, 375, 375), "H");
    row(b, "Text11", twips(6240, 6840, 375, 285), "0");
    row(b, "Command28", twips(5640, 7200, 375, 375), "D");
    row(b, "Text27", twips(5640, 6840, 375, 285), "0");
    row(b, "Label46", twips(5640, 6600, 255, 375), "00");
    row(b, "Label30", twips(6360, 6600, 255, 375), "00");
    row(b, "Label25", twips(6720, 6600, 255, 375), "00");
    row(b, "Label22", twips(7080, 6600, 255, 375), "00");
    row(b, "Label40", twips(6600, 6600, 135, 255), ":");
    row(b, "Label39", twips(6960, 6600, 135, 255), ":");
    row(b, "Check2", twips(4320, 7800, 2895, 255), "Q5 - Gerador Pulsos/Step Motor");

    const char* s = "calr_6do4di1tai";
    // The smaller build puts its first input row at Command1, Text1 and Label1, one column further
    // left than the larger build's Command5 row.
    row(s, "Label47", twips(1320, 240, 2415, 495), "Entrada Analógica AIN1(M16)");
    row(s, "Command1", twips(960, 960, 1095, 375), "Zero- Ain1");
    row(s, "Text1", twips(2880, 960, 735, 375), "0");
    row(s, "Label1", twips(2160, 960, 615, 375), "0");
    row(s, "Command2", twips(960, 1440, 1095, 375), "Span- Ain1");
    row(s, "Text2", twips(2880, 1440, 735, 375), "0");
    row(s, "Label2", twips(2160, 1440, 615, 375), "0");
    row(s, "Label18", twips(120, 1320, 735, 375), "?");
    row(s, "Label49", twips(120, 2280, 855, 255), "Junta Fria");
    row(s, "Label19", twips(960, 2280, 855, 495), "?");
    row(s, "Check2", twips(1920, 2280, 2895, 255), "Q5 - Gerador Pulsos/Step Motor");
    row(s, "Frame1", twips(480, 3240, 3975, 1455), "Ajuste Saída Analógica");
    row(s, "Command19", twips(1440, 360, 1455, 375), "4 mA(340 - 420)", "Frame1");
    row(s, "Text17", twips(3000, 360, 735, 285), "0", "Frame1");
    row(s, "Label42", twips(600, 360, 735, 255), "Label42", "Frame1");
    row(s, "Command18", twips(1440, 840, 1455, 375), "20 mA(45 - 55)", "Frame1");
    row(s, "Text18", twips(3000, 840, 735, 285), "0", "Frame1");
    row(s, "Label43", twips(600, 960, 735, 255), "Label43", "Frame1");
}

void TestProfilesExtraP108::layout() {
    QFETCH(QString, program);
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    QFETCH(QString, frame);
    Rig rig(profileOf(program));
    CalibrationWindow& w = *rig.window;
    QWidget* c = w.control(name);
    QVERIFY(c);
    QCOMPARE(c->geometry(), rect);
    QCOMPARE(w.text(name), caption);
    // With no frame given, the parent must be the window itself. Otherwise the parent must be the
    // named frame control.
    QCOMPARE(c->parentWidget(), frame.isEmpty() ? &w : w.control(frame));
    // isVisibleTo checks only the widgets' own hidden flags up to the window, so it works without
    // showing the window.
    QVERIFY(c->isVisibleTo(&w));
}

void TestProfilesExtraP108::nothingShownOutsideTheClientArea_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("hidden");
    // Unlike the VELOR-F windows, whose sizes are given in pixels, this client size is given in
    // twips and converted.
    QTest::newRow("calr_8do8di3ao2tai2ai")
        << "calr_8do8di3ao2tai2ai" << QStringLiteral("Config. Calibração VELOR-R/8DO8DI3AO2TAI2AI")
        << QSize(twipsToPixels(9000), twipsToPixels(8940))
        << QStringList{"Check1",  "Label44",  "Label45",   "Text26",    "Command27",
                       "Combo1",  "Command7", "Command17", "Command26", "Label11",
                       "Label48", "Label17",  "Label23",   "Label24",   "Label41",
                       "Label26", "Label27",  "Frame4",    "Command36", "Label57"};
    QTest::newRow("calr_6do4di1tai")
        << "calr_6do4di1tai" << QStringLiteral("Config. Calibração VELOR-R/6DO4DI1TAI")
        << QSize(twipsToPixels(5385), twipsToPixels(4890))
        << QStringList{"Check1",    "Label44",   "Label45",   "Text26",    "Command27", "Command3",
                       "Command5",  "Command9",  "Command10", "Command11", "Command12", "Command17",
                       "Command23", "Command28", "Text27",    "Combo1",    "Label3",    "Label22",
                       "Label33",   "Label46",   "Label28_0", "Label29",   "Label11",   "Label48",
                       "Label17",   "Label26",   "Label27",   "Command33", "Label54"};
}

void TestProfilesExtraP108::nothingShownOutsideTheClientArea() {
    QFETCH(QString, program);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QStringList, hidden);
    Rig rig(profileOf(program));
    CalibrationWindow& w = *rig.window;
    QCOMPARE(w.windowTitle(), title);
    QCOMPARE(w.size(), size);
    // The client rect starts at the origin, so it is in the window's own coordinates.
    const QRect client(QPoint(0, 0), size);
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // Only direct children of the window are checked, since their geometry is already in
        // window coordinates. Controls inside a frame are bounded only by that frame's own
        // rectangle.
        if (c->parentWidget() != &w || !c->isVisibleTo(&w))
            continue;
        QVERIFY2(client.contains(c->geometry()), qPrintable(c->objectName()));
    }
    for (const QString& name : hidden) {
        QWidget* c = w.control(name);
        // A name this build never creates passes, and so does one that exists but is hidden.
        QVERIFY2(!c || !c->isVisibleTo(&w), qPrintable(name));
    }
}

// Both flags set: the hidden Modbus box is ticked first, then the pulse
// box, whose code replaces 28 in the one queue slot.
void TestProfilesExtraP108::syncSetsModbusThenPulseFlag_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("e28");
    QTest::addColumn<int>("e74");
    QTest::addColumn<QList<QByteArray>>("frames");
    const QByteArray modbus = bytes({87, 69, 28, 0, 1, 13});
    const QByteArray pulse = bytes({87, 69, 74, 0, 1, 13});
    // With only E28 set, the larger build writes nothing on sync, while the smaller one sends the
    // Modbus frame.
    QTest::newRow("8do8di3ao2tai2ai E28")
        << "calr_8do8di3ao2tai2ai" << 1 << 0 << QList<QByteArray>{};
    // With both flags set, each build sends only the pulse frame.
    QTest::newRow("8do8di3ao2tai2ai both")
        << "calr_8do8di3ao2tai2ai" << 1 << 1 << QList<QByteArray>{pulse};
    QTest::newRow("6do4di1tai E28") << "calr_6do4di1tai" << 1 << 0 << QList<QByteArray>{modbus};
    QTest::newRow("6do4di1tai both") << "calr_6do4di1tai" << 1 << 1 << QList<QByteArray>{pulse};
}

void TestProfilesExtraP108::syncSetsModbusThenPulseFlag() {
    QFETCH(QString, program);
    QFETCH(int, e28);
    QFETCH(int, e74);
    QFETCH(QList<QByteArray>, frames);
    Rig rig(profileOf(program));
    rig.controller.setE(28, e28);
    rig.controller.setE(74, e74);
    rig.load();
    // Ten ticks finish the first cycle, whose readings set both boxes from E28 and E74.
    rig.ticks(10);
    // Check1 follows E28 even though it stays hidden.
    QCOMPARE(checkBox(rig, "Check1")->isChecked(), e28 == 1);
    QVERIFY(!checkBox(rig, "Check1")->isVisibleTo(rig.window.get()));
    QCOMPARE(checkBox(rig, "Check2")->isChecked(), e74 == 1);
    // The first cycle's writes are dropped. The next twenty ticks hold the sync writes that are
    // compared with frames.
    rig.takeWrites();
    rig.ticks(20);
    QCOMPARE(rig.takeWriteFrames(), frames);
}

void TestProfilesExtraP108::silentControllerEmptiesTemperaturesAndTheCycleGoesOn_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("temperatures");
    QTest::newRow("calr_8do8di3ao2tai2ai")
        << "calr_8do8di3ao2tai2ai" << QStringList{"Label18", "Label19", "Label20"};
    QTest::newRow("calr_6do4di1tai") << "calr_6do4di1tai" << QStringList{"Label18", "Label19"};
}

void TestProfilesExtraP108::silentControllerEmptiesTemperaturesAndTheCycleGoesOn() {
    QFETCH(QString, program);
    QFETCH(QStringList, temperatures);
    Rig rig(profileOf(program));
    // All three temperature registers get 240, so every listed label reads " 24 °C" whichever
    // register it shows. The smaller build lists only two labels.
    rig.controller.setM(15, 240);
    rig.controller.setM(16, 240);
    rig.controller.setM(20, 240);
    rig.load();
    rig.ticks(10);
    for (const QString& label : temperatures)
        QCOMPARE(rig.window->text(label), QStringLiteral(" 24 °C"));

    // Dropping a thousand replies keeps the controller silent for the rest of this part of the
    // test.
    rig.simPort->dropReplies = 1000;
    // Within three ticks the unanswered temperature reads empty every temperature label.
    rig.ticks(3);
    for (const QString& label : temperatures)
        QCOMPARE(rig.window->text(label), QString());
    rig.ticks(7);
    QCOMPARE(rig.window->pollTick(), 0); // the cycle came round
    // The silence raises no message in the window.
    QVERIFY(rig.messages.isEmpty());

    // The controller answers again: the next readings show it.
    rig.simPort->dropReplies = 0;
    rig.takeWrites();
    // Three ticks with replies restored must write to the port again and bring every temperature
    // label back to " 24 °C".
    rig.ticks(3);
    QVERIFY(!rig.takeWrites().isEmpty());
    for (const QString& label : temperatures)
        QCOMPARE(rig.window->text(label), QStringLiteral(" 24 °C"));
}

// A reply whose value text reads as "nan" leaves that row empty; the rest
// of the readings still go on.
void TestProfilesExtraP108::temperatureThatIsNoNumberShowsEmpty() {
    Rig rig(calr_8do8di3ao2tai2ai());
    rig.controller.setM(20, 240);
    rig.controller.setM(16, 5);
    const QByteArray m15 = readFrameOf(M(15));
    // The handler already installed is copied, so every other frame still reaches the simulated
    // controller.
    auto simulated = rig.port->onWrite;
    // Only a frame equal to the whole read frame of M15 gets the reply with "nan" as its value
    // text.
    rig.port->onWrite = [&rig, simulated, m15](const QByteArray& frame) {
        if (frame == m15)
            rig.port->feed(QByteArrayLiteral("M15nan\r"));
        else
            simulated(frame);
    };
    rig.load();
    // Three ticks reach the readings. Label18, the M15 row, is empty, while M20 on Label19 and
    // M16's 5 tenths on Label20 still show.
    rig.ticks(3);
    QCOMPARE(rig.text("Label18"), QString());
    QCOMPARE(rig.text("Label19"), QStringLiteral(" 24 °C"));
    QCOMPARE(rig.text("Label20"), QStringLiteral(" .5 °C"));
    // Seven more ticks, ten in all, bring the tick counter back to 0, so the bad reply did not
    // stall the cycle.
    rig.ticks(7);
    QCOMPARE(rig.window->pollTick(), 0);
}

QTEST_MAIN(TestProfilesExtraP108)
#include "tst_profiles_extra_p108.moc"
