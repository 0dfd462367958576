// The operator-panel build and the four-input build: which label shows which
// register, what the check-box sync writes back for each flag, and where the
// controls stand.
#include "calibrationrig.h"
#include "profiles.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

namespace {

using Pairs = QList<std::pair<QString, QString>>; // label, register ("E70", "M15")
using Flags = QList<std::pair<QString, int>>;     // register, value

// Any name other than "calm_hmi" selects the four-input build, so a misspelt program column
// quietly tests adjr_6do4di4ai.
const Profile& profileOf(const QString& program) {
    return program == QLatin1String("calm_hmi") ? calm_hmi() : adjr_6do4di4ai();
}

// The first character of the register name picks the bank and the rest is its number: "E70"
// presets bank E, register 70. A name with no numeric tail parses to register 0.
void preset(Rig& rig, const QString& reg, int value) {
    rig.controller.setValue(reg.at(0).toLatin1(), reg.mid(1).toInt(), value);
}

} // namespace

// Every slot builds its own Rig from the program named in its row, so no controller or window
// state carries from one row to the next.
class TestProfilesExtra : public QObject {
    Q_OBJECT
private slots:
    void labelsShowTheirRegisters_data();
    void labelsShowTheirRegisters();
    void syncWritesBackSetFlags_data();
    void syncWritesBackSetFlags();
    void windowLayout_data();
    void windowLayout();
    void windowFrames();
};

// Each pair ties a label to the register it must display. The order matters, because the test
// gives the i-th register the value 1000 + 11·i.
void TestProfilesExtra::labelsShowTheirRegisters_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<Pairs>("shown");
    QTest::newRow("calm_hmi") << QStringLiteral("calm_hmi")
                              << Pairs{{"Label18", "M15"}, {"Label1", "E70"},  {"Label2", "E71"},
                                       {"Label42", "E73"}, {"Label43", "E72"}, {"Label45", "E29"}};
    QTest::newRow("adjr_6do4di4ai")
        << QStringLiteral("adjr_6do4di4ai")
        << Pairs{{"Label20", "M15"}, {"Label21", "M16"}, {"Label18", "M13"}, {"Label19", "M14"},
                 {"Label5", "E24"},  {"Label6", "E25"},  {"Label7", "E26"},  {"Label8", "E27"},
                 {"Label1", "E20"},  {"Label2", "E21"},  {"Label3", "E22"},  {"Label4", "E23"}};
}

// Every register holds its own value, so a label filled from the wrong
// register (the 4 mA label from the 20 mA point, say) shows the wrong one.
void TestProfilesExtra::labelsShowTheirRegisters() {
    QFETCH(QString, program);
    QFETCH(Pairs, shown);
    Rig rig(profileOf(program));
    // Every register gets a distinct value: 1000 to 1055 for the six calm_hmi pairs and 1000 to
    // 1121 for the twelve adjr pairs. Two swapped labels, or a label fed from a neighbour,
    // therefore fail the comparison.
    for (qsizetype i = 0; i < shown.size(); ++i)
        preset(rig, shown[i].second, 1000 + 11 * int(i));
    rig.load();
    rig.tickTo(8); // refresh, readings, write tick, second refresh

    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString label = shown[i].first;
        // A hidden label fails here even when its text is right.
        QVERIFY2(rig.window->control(label)->isVisibleTo(rig.window.get()), qPrintable(label));
        // The label keeps the reply text as received, carriage return included, so the third pair
        // expects "1022\r".
        QCOMPARE(rig.window->text(label), QString::number(1000 + 11 * i) + QLatin1Char('\r'));
    }
}

// Each row presets some flag registers. It then names the check boxes the sync must tick and the
// write frames that must follow.
void TestProfilesExtra::syncWritesBackSetFlags_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<Flags>("flags");
    QTest::addColumn<QStringList>("checked"); // boxes ticked by the sync
    QTest::addColumn<QList<QByteArray>>("frames");
    const QString hmi = QStringLiteral("calm_hmi");
    const QString adjr = QStringLiteral("adjr_6do4di4ai");
    // With no flag set, nothing is ticked and nothing is written back.
    QTest::newRow("hmi, flags clear") << hmi << Flags{} << QStringList{} << QList<QByteArray>{};
    QTest::newRow("hmi, Modbus") << hmi << Flags{{"E28", 1}} << QStringList{"Check1"}
                                 << QList<QByteArray>{bytes({87, 69, 28, 0, 1, 13})};
    QTest::newRow("hmi, pulse generator") << hmi << Flags{{"E74", 1}} << QStringList{"Check2"}
                                          << QList<QByteArray>{bytes({87, 69, 74, 0, 1, 13})};
    // Both boxes end up ticked, yet only the register 74 frame is expected; no register 28
    // write-back appears.
    QTest::newRow("hmi, both: 74 replaces 28")
        << hmi << Flags{{"E28", 1}, {"E74", 1}} << QStringList{"Check1", "Check2"}
        << QList<QByteArray>{bytes({87, 69, 74, 0, 1, 13})};
    QTest::newRow("adjr, flag clear") << adjr << Flags{} << QStringList{} << QList<QByteArray>{};
    // Check1 is hidden in this build (see windowLayout), but the sync still ticks it and writes
    // register 28 back.
    QTest::newRow("adjr, Modbus (hidden box)") << adjr << Flags{{"E28", 1}} << QStringList{"Check1"}
                                               << QList<QByteArray>{bytes({87, 69, 28, 0, 1, 13})};
}

void TestProfilesExtra::syncWritesBackSetFlags() {
    QFETCH(QString, program);
    QFETCH(Flags, flags);
    QFETCH(QStringList, checked);
    QFETCH(QList<QByteArray>, frames);
    Rig rig(profileOf(program));
    // Only the flags of the row are preset; every other register keeps the controller's default.
    for (const auto& [reg, value] : flags)
        preset(rig, reg, value);
    rig.load();
    rig.ticks(10); // the first cycle ends with the sync
    // The checks below assume the sync has already run within those ten ticks.
    QVERIFY(!rig.window->syncPending());
    // Discards the first cycle's frames, so only the writes of the next twenty ticks are compared.
    rig.takeWrites();

    // Walks the profile's own sync table, so every box the profile names is checked, including
    // those the row expects unticked.
    for (const SyncEntry& entry : profileOf(program).sync) {
        auto* box = qobject_cast<QCheckBox*>(rig.window->control(entry.checkBox));
        // An entry naming a control that is not a QCheckBox fails here instead of dereferencing a
        // null pointer below.
        QVERIFY2(box, qPrintable(entry.checkBox));
        QCOMPARE(box->isChecked(), checked.contains(entry.checkBox));
    }
    rig.ticks(20);
    // The expected frames put the register third, then the high and low bytes of the value, so a
    // set flag goes out as 0 and 1.
    QCOMPARE(rig.takeWriteFrames(), frames);
}

void TestProfilesExtra::windowLayout_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips"); // left, top, width, height
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("visible");
    struct Row {
        const char* program;
        const char* name;
        QRect twips;
        const char* caption;
        bool visible;
    };
    // Hidden controls carry an empty rectangle, because only their caption and visibility are
    // checked.
    const Row rows[] = {
        {"calm_hmi", "Label47", {1320, 240, 2055, 495}, "Entrada Analógica AIN1", true},
        {"calm_hmi", "Command1", {960, 960, 1095, 375}, "Zero- Ain1", true},
        {"calm_hmi", "Label1", {2160, 960, 615, 375}, "0", true},
        {"calm_hmi", "Text1", {2880, 960, 735, 375}, "0", true},
        {"calm_hmi", "Command2", {960, 1440, 1095, 375}, "Span- Ain1", true},
        {"calm_hmi", "Label18", {240, 1320, 615, 375}, "?", true},
        {"calm_hmi", "Check1", {1920, 1920, 1455, 375}, "Usar Modbus", true},
        {"calm_hmi", "Check2", {1920, 2280, 2895, 255}, "Q2 - Gerador Pulsos/Step Motor", true},
        {"calm_hmi", "Label44", {480, 2520, 975, 495}, "Endereço  Controlador", true},
        {"calm_hmi", "Label45", {1560, 2640, 615, 375}, "0", true},
        {"calm_hmi", "Command27", {3360, 2760, 1095, 375}, "Alterar", true},
        {"calm_hmi", "Text26", {2520, 2760, 615, 285}, "0", true},
        {"calm_hmi", "Frame1", {480, 3240, 3975, 1455}, "Ajuste Saída Analógica", true},
        {"calm_hmi", "Command19", {1440, 360, 1455, 375}, "4 mA(340 - 420)", true},
        {"calm_hmi", "Text18", {3000, 840, 735, 285}, "0", true},
        {"calm_hmi", "Label43", {600, 960, 735, 255}, "Label43", true},
        {"calm_hmi", "Command28", {0, 0, 0, 0}, "D", false},
        {"calm_hmi", "Label28_0", {0, 0, 0, 0}, "{", false},
        {"calm_hmi", "Label48", {0, 0, 0, 0}, "Label48", false},
        {"adjr_6do4di4ai", "Command5", {1320, 120, 1095, 375}, "Zero- Ain1", true},
        {"adjr_6do4di4ai", "Label5", {2520, 120, 615, 375}, "0", true},
        {"adjr_6do4di4ai", "Text5", {3240, 120, 735, 375}, "0", true},
        {"adjr_6do4di4ai", "Command8", {1320, 1560, 1095, 375}, "Span- Ain2", true},
        {"adjr_6do4di4ai", "Command1", {1320, 2040, 1095, 375}, "Zero- Ain3", true},
        {"adjr_6do4di4ai", "Text4", {3240, 3480, 735, 375}, "0", true},
        {"adjr_6do4di4ai", "Label20", {480, 480, 615, 375}, "0", true},
        {"adjr_6do4di4ai", "Label21", {480, 1440, 615, 255}, "0", true},
        {"adjr_6do4di4ai", "Label18", {480, 2400, 615, 375}, "Label18", true},
        {"adjr_6do4di4ai", "Label19", {480, 3360, 615, 375}, "Label19", true},
        {"adjr_6do4di4ai", "Label28_1", {1080, 0, 495, 1215}, "{", true},
        {"adjr_6do4di4ai", "Label29", {1080, 2880, 495, 1215}, "{", true},
        {"adjr_6do4di4ai", "Check1", {0, 0, 0, 0}, "Usar Modbus", false},
        {"adjr_6do4di4ai", "Frame1", {0, 0, 0, 0}, "Ajuste Saída Analógica", false},
        {"adjr_6do4di4ai", "Command27", {0, 0, 0, 0}, "Alterar", false},
        {"adjr_6do4di4ai", "Label28_3", {0, 0, 0, 0}, "{", false},
    };
    for (const Row& r : rows) {
        // Row names join the program and the control, such as "calm_hmi Label47", so a failure
        // points at one control.
        QTest::addRow("%s %s", r.program, r.name)
            << QString::fromLatin1(r.program) << QString::fromLatin1(r.name) << r.twips
            << QString::fromUtf8(r.caption) << r.visible;
    }
}

void TestProfilesExtra::windowLayout() {
    QFETCH(QString, program);
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(bool, visible);
    Rig rig(profileOf(program));
    CalibrationWindow& w = *rig.window;
    QWidget* c = w.control(name);
    QVERIFY(c);
    // The caption is compared for hidden controls as well.
    QCOMPARE(w.text(name), caption);
    QCOMPARE(c->isVisibleTo(&w), visible);
    if (!visible)
        return;
    // Each component is converted on its own, so Command1's width is compared against
    // twipsToPixels(1095), not against a difference of converted edges.
    QCOMPARE(c->geometry(), QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()),
                                  twipsToPixels(twips.width()), twipsToPixels(twips.height())));
    // Every shown control of these two windows lies wholly in the client area.
    const QRect inWindow(c->mapTo(&w, QPoint(0, 0)), c->size());
    QVERIFY(w.rect().contains(inWindow));
}

void TestProfilesExtra::windowFrames() {
    {
        Rig rig(calm_hmi());
        CalibrationWindow& w = *rig.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Config. Calibração VELOR-M/IHM-MODBUS"));
        // The client size is also given in twips and converted one dimension at a time.
        QCOMPARE(w.size(), QSize(twipsToPixels(5385), twipsToPixels(4890)));
        auto* address = qobject_cast<QLabel*>(w.control(QStringLiteral("Label45")));
        QVERIFY(address);
        // The address label is boxed and uses a 13.5-point font.
        QCOMPARE(address->frameShape(), QFrame::Box);
        QCOMPARE(address->font().pointSizeF(), 13.5);
        // Label42 is a child of Frame1, so its geometry is relative to the frame and not to the
        // window.
        QCOMPARE(w.control(QStringLiteral("Label42"))->parentWidget(),
                 w.control(QStringLiteral("Frame1")));
    }
    {
        Rig rig(adjr_6do4di4ai());
        CalibrationWindow& w = *rig.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Config. Calibração VELOR-R/6DO4DI4AI"));
        QCOMPARE(w.size(), QSize(twipsToPixels(5310), twipsToPixels(4215)));
        // The brace label's font is asserted at 39 points.
        QCOMPARE(w.control(QStringLiteral("Label28_0"))->font().pointSizeF(), 39.0);
        // Shown, but beyond the right edge until the window is widened; never written.
        QWidget* label16 = w.control(QStringLiteral("Label16"));
        QVERIFY(label16->isVisibleTo(&w));
        QVERIFY(label16->geometry().left() >= w.width());
        // Thirty ticks cover the whole first cycle and more, yet Label16 still shows its initial
        // caption afterwards.
        rig.load();
        rig.ticks(30);
        QCOMPARE(w.text(QStringLiteral("Label16")), QStringLiteral("0"));
    }
}

QTEST_MAIN(TestProfilesExtra)
#include "tst_profiles_extra_p113.moc"
