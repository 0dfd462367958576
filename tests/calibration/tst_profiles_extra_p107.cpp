// The VELOR-F builds (both OEM windows and the eight-input one): which label
// shows which register, what each window shows and hides, and the codes of
// the write tick that no shown control queues.
#include "calibrationrig.h"
#include "profiles.h"

#include <QPushButton>
#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

namespace {

using Pairs = QList<std::pair<QString, QString>>; // label, register ("E24", "M8")
using Places = QList<std::pair<QString, QRect>>;  // control, geometry in twips

// Walks the three profile functions by pointer and calls the matching one again to return its
// reference. A program with no profile stops the run through qFatal.
const Profile& byName(const QString& program) {
    for (const Profile& (*p)() : {calf_16di12do4ai4ao, calf_8di6do2ai2ao, adjf_32k}) {
        if (p().program == program)
            return p();
    }
    qFatal("no profile %s", qPrintable(program));
}

// What the OEM windows show from the readings of tick 3 and the refresh.
const Pairs kOemShown = {
    {"Label18", "M8"},  {"Label20", "M9"},  {"Label9", "M13"},  {"Label33", "M14"},
    {"Label22", "M60"}, {"Label23", "M65"}, {"Label24", "M66"}, {"Label25", "M61"},
    {"Label30", "M62"}, {"Label46", "M63"}, {"Label1", "E26"},  {"Label2", "E27"},
    {"Label43", "E72"}, {"Label42", "E73"}, {"Label50", "E76"}, {"Label51", "E77"},
    {"Label52", "E78"}, {"Label53", "E79"}, {"Label54", "M37"}, {"Label55", "M38"},
    {"Label56", "M39"}, {"Label57", "M40"}, {"Label5", "E24"},  {"Label6", "E25"},
    {"Label3", "E30"},  {"Label4", "E31"},  {"Label35", "E32"}, {"Label34", "E33"},
    {"Label58", "E87"}, {"Label59", "E86"}, {"Label11", "E28"}, {"Label45", "E29"},
    {"Label48", "E74"},
};

// What the smaller OEM window hides: inputs 3 and 4, AO3, AO4 and the clock.
const QStringList kTwoInputsHidden = {
    "Label9",  "Label29", "Command3",  "Text3",     "Label3",    "Command4",  "Text4",
    "Label4",  "Label33", "Label28_8", "Command23", "Text22",    "Label35",   "Command22",
    "Text21",  "Label34", "Frame3",    "Command31", "Command32", "Command35", "Label52",
    "Label53", "Label56", "Frame4",    "Command38", "Command37", "Command36", "Label57",
    "Label58", "Label59", "Command9",  "Command10", "Command11", "Command28", "Text9",
    "Text10",  "Text11",  "Text27",    "Label22",   "Label25",   "Label30",   "Label46",
    "Label39", "Label40"};
// These rows are still shown by the smaller OEM window. The larger one shows them together with
// kTwoInputsHidden.
const QStringList kTwoInputsShown = {
    "Label47", "Label18",   "Label28_0", "Command5",  "Label5",    "Text5",   "Command6", "Label6",
    "Text6",   "Label20",   "Label28_1", "Command1",  "Label1",    "Text1",   "Command2", "Label2",
    "Text2",   "Frame1",    "Command19", "Command18", "Command33", "Label42", "Label43",  "Label54",
    "Frame2",  "Command29", "Command30", "Command34", "Label51",   "Label50", "Label55",  "Check1",
    "Label44", "Label45",   "Command27", "Text26"};
// These controls are hidden in both OEM windows, whatever the number of inputs.
const QStringList kOemAlwaysHidden = {"Check2",  "Combo1",  "Command7", "Command17", "Label49",
                                      "Label19", "Label11", "Label48",  "Label17",   "Label23",
                                      "Label24", "Label41", "Label26",  "Label27"};

// Maps each label to its register for adjf_32k and is used the same way as kOemShown. Its labels
// are numbered differently from the OEM ones.
const Pairs kAdjfShown = {
    {"Label20", "M8"},  {"Label21", "M9"},  {"Label18", "M13"}, {"Label19", "M14"},
    {"Label23", "M15"}, {"Label24", "M16"}, {"Label47", "M17"}, {"Label48", "M18"},
    {"Label22", "M60"}, {"Label25", "M61"}, {"Label30", "M62"}, {"Label46", "M63"},
    {"Label42", "E7"},  {"Label43", "E8"},  {"Label1", "E30"},  {"Label2", "E31"},
    {"Label3", "E32"},  {"Label4", "E33"},  {"Label5", "E24"},  {"Label6", "E25"},
    {"Label7", "E26"},  {"Label8", "E27"},  {"Label12", "E34"}, {"Label13", "E35"},
    {"Label14", "E36"}, {"Label15", "E37"}, {"Label31", "E38"}, {"Label32", "E39"},
    {"Label33", "E40"}, {"Label35", "E41"}, {"Label11", "E28"}, {"Label45", "E29"},
};

// Converts each of the four values separately with twipsToPixels. Width and height are therefore
// converted as lengths, not derived from converted edges.
QRect twips(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// Runs the first cycle with every listed register holding its own
// five-digit value; returns the value each register got.
QHash<QString, int> presetAndRun(Rig& rig, const Pairs& pairs) {
    // Each value comes from the hash size before the insert. The first pair's register gets 10000
    // and the second 10001, so kOemShown's 33 registers get 10000 to 10032. The registers in a
    // list must differ: a repeated one would overwrite its entry without growing the hash, and the
    // next register would get the same value.
    QHash<QString, int> values;
    for (const auto& [label, reg] : pairs) {
        const int value = 10000 + int(values.size());
        values.insert(reg, value);
        // A name such as "E24" splits into the letter 'E' and the number 24.
        rig.controller.setValue(reg.at(0).toLatin1(), reg.mid(1).toInt(), value);
    }
    rig.load();
    // Seven ticks cover the refresh of tick 2, the readings of tick 3 and the refresh of tick 7.
    rig.ticks(7);
    return values;
}

} // namespace

// Each check comes as a slot paired with a _data slot, so every build runs as its own row.
class TestProfilesVelorF : public QObject {
    Q_OBJECT
private slots:
    void labelsShowTheirRegisters_data();
    void labelsShowTheirRegisters();
    void windowShowsAndHides_data();
    void windowShowsAndHides();
    void placesAndTitle_data();
    void placesAndTitle();
    void codesNoShownControlQueues_data();
    void codesNoShownControlQueues();
    void captionsFitTheirButtons_data();
    void captionsFitTheirButtons();
    void controlNamesAreUnique_data();
    void controlNamesAreUnique();
};

void TestProfilesVelorF::labelsShowTheirRegisters_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<Pairs>("pairs");
    // The larger OEM window shows every label in kOemShown.
    QTest::newRow("calf_16di12do4ai4ao") << "calf_16di12do4ai4ao" << kOemShown;
    // Hidden rows are read all the same.
    QTest::newRow("calf_8di6do2ai2ao") << "calf_8di6do2ai2ao" << kOemShown;
    QTest::newRow("adjf_32k") << "adjf_32k" << kAdjfShown;
}

void TestProfilesVelorF::labelsShowTheirRegisters() {
    QFETCH(QString, program);
    QFETCH(Pairs, pairs);
    Rig rig(byName(program));
    const QHash<QString, int> values = presetAndRun(rig, pairs);
    // Each label must show exactly the decimal value preset into its register. A label wired to
    // the wrong register would show another register's five-digit number and fail here.
    for (const auto& [label, reg] : pairs)
        QCOMPARE(rig.window->text(label), QString::number(values.value(reg)));
}

void TestProfilesVelorF::windowShowsAndHides_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("outside"); // shown beyond the client area
    // The larger OEM window shows both row lists and hides only the always-hidden controls.
    // Nothing of it lies beyond the client area.
    QTest::newRow("calf_16di12do4ai4ao")
        << "calf_16di12do4ai4ao" << kTwoInputsShown + kTwoInputsHidden << kOemAlwaysHidden
        << QStringList();
    // The smaller window moves kTwoInputsHidden from the shown list into the hidden one.
    QTest::newRow("calf_8di6do2ai2ao") << "calf_8di6do2ai2ao" << kTwoInputsShown
                                       << kOemAlwaysHidden + kTwoInputsHidden << QStringList();
    // adjf_32k has its own names. Label16 is the one control expected to be visible yet beyond the
    // client area.
    QTest::newRow("adjf_32k")
        << "adjf_32k"
        << QStringList{"Command5", "Text5",   "Label5",    "Label20",   "Label28_1", "Command13",
                       "Label12",  "Text12",  "Label28_4", "Command22", "Text22",    "Label35",
                       "Label48",  "Label44", "Label45",   "Text26",    "Command27", "Check1"}
        << QStringList{"Frame1",    "Command19", "Command18", "Command9",  "Command28", "Text27",
                       "Command29", "Command16", "Command17", "Command24", "Text21",    "Label22",
                       "Label46",   "Label39",   "Label9",    "Label28_3", "Label28_8", "Label11",
                       "Label17",   "Label26",   "Combo1"}
        << QStringList{"Label16"};
}

void TestProfilesVelorF::windowShowsAndHides() {
    QFETCH(QString, program);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, outside);
    Rig rig(byName(program));
    CalibrationWindow& w = *rig.window;
    // isVisible reports the real shown state only after the window itself is shown, so the window
    // is shown and exposed before any check.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Maps the control's origin into window coordinates, so a control inside a frame is judged
    // against the window. The whole rectangle must fit inside the window's rect, not just its
    // corner.
    auto inClient = [&w](QWidget* c) {
        return w.rect().contains(QRect(c->mapTo(&w, QPoint(0, 0)), c->size()));
    };
    for (const QString& name : shown) {
        QWidget* c = w.control(name);
        // A null control fails here with its name instead of crashing on the dereference.
        QVERIFY2(c && c->isVisible() && inClient(c), qPrintable(name));
    }
    for (const QString& name : hidden) {
        QWidget* c = w.control(name);
        QVERIFY2(c && !c->isVisible(), qPrintable(name));
    }
    for (const QString& name : outside) {
        QWidget* c = w.control(name);
        QVERIFY2(c && c->isVisible() && !inClient(c), qPrintable(name));
    }
    // Nothing else lies beyond the client area at the design size.
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // findChildren searches recursively, so controls nested in frames are covered too. The
        // names in outside are the only exceptions.
        if (c->isVisible() && !outside.contains(c->objectName()))
            QVERIFY2(inClient(c), qPrintable(c->objectName()));
    }
}

void TestProfilesVelorF::placesAndTitle_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<Places>("places");
    // QWidget geometry is relative to the parent, so a control that sits in a frame is given here
    // in that frame's coordinates.
    const Places oem = {
        {"Command5", twips(1080, 960, 1095, 375)},   {"Text21", twips(3000, 5280, 735, 375)},
        {"Label33", twips(240, 5160, 615, 375)},     {"Frame4", twips(4560, 6480, 3975, 1815)},
        {"Command36", twips(1320, 1320, 1575, 375)}, {"Label57", twips(600, 1440, 735, 255)},
        {"Check1", twips(2640, 6120, 1455, 375)},    {"Text26", twips(1920, 6720, 615, 285)},
        {"Command9", twips(2880, 7920, 375, 375)},   {"Text27", twips(1560, 7560, 375, 285)},
        {"Label22", twips(3000, 7320, 255, 375)},    {"Label28_8", twips(840, 4680, 495, 1215)},
    };
    // Both OEM windows share one list, including controls that the smaller window hides, such as
    // Text21, Frame4 and Label22. Hidden controls must therefore keep their design geometry.
    QTest::newRow("calf_16di12do4ai4ao")
        << "calf_16di12do4ai4ao"
        << QString::fromUtf8("Config. Calibração VELOR-F/16DI12DO4AI4AO-OEM") << QSize(614, 596)
        << oem;
    QTest::newRow("calf_8di6do2ai2ao")
        << "calf_8di6do2ai2ao" << QString::fromUtf8("Config. Calibração VELOR-F/8DI6DO2AI2AO-OEM")
        << QSize(614, 596) << oem;
    // The 32K window is smaller, and its input rows sit at other places than in the OEM windows.
    QTest::newRow("adjf_32k") << "adjf_32k"
                              << QString::fromUtf8("Config. Calibração VELOR-F-32K-OEM")
                              << QSize(590, 354)
                              << Places{{"Command8", twips(1320, 1560, 1095, 375)},
                                        {"Label8", twips(2520, 1560, 615, 375)},
                                        {"Text8", twips(3240, 1560, 735, 375)},
                                        {"Label21", twips(480, 1440, 615, 255)},
                                        {"Label28_2", twips(1080, 960, 495, 1215)},
                                        {"Command23", twips(5040, 3120, 1095, 375)},
                                        {"Text19", twips(6960, 3120, 735, 375)},
                                        {"Label47", twips(4080, 2520, 615, 495)},
                                        {"Label28_7", twips(4680, 3000, 495, 1215)},
                                        {"Label45", twips(2040, 4320, 615, 375)},
                                        {"Command27", twips(3960, 4320, 1095, 375)},
                                        {"Check1", twips(6000, 4320, 1455, 375)}};
}

void TestProfilesVelorF::placesAndTitle() {
    QFETCH(QString, program);
    QFETCH(QString, title);
    QFETCH(QSize, client);
    QFETCH(Places, places);
    Rig rig(byName(program));
    QCOMPARE(rig.window->windowTitle(), title);
    // The size is compared in pixels as given, with no twips conversion. The window is not shown
    // in this test.
    QCOMPARE(rig.window->size(), client);
    for (const auto& [name, rect] : places) {
        QWidget* c = rig.window->control(name);
        QVERIFY2(c, qPrintable(name));
        QCOMPARE(c->geometry(), rect);
    }
}

void TestProfilesVelorF::codesNoShownControlQueues_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("button"); // a hidden button made to queue the code
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("day"); // typed into Text27 first
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<int>("queuedAfter");
    using L = QList<QByteArray>;
    const QString oem = QStringLiteral("calf_16di12do4ai4ao");
    const QString adjf = QStringLiteral("adjf_32k");
    // The other VELOR builds' output codes are not in this build's list.
    QTest::newRow("oem 17 dropped") << oem << "Command7" << 17 << "" << L{} << 0;
    QTest::newRow("oem 36 dropped") << oem << "Command7" << 36 << "" << L{} << 0;
    // Codes 41 and 60 are accepted but produce no frame. They stay pending, so queuedAfter equals
    // the code.
    QTest::newRow("oem 41 stays") << oem << "Command7" << 41 << "" << L{} << 41;
    QTest::newRow("oem 60 stays") << oem << "Command7" << 60 << "" << L{} << 60;
    QTest::newRow("oem 75 dropped") << oem << "Command7" << 75 << "" << L{} << 0;
    QTest::newRow("oem 88 dropped") << oem << "Command7" << 88 << "" << L{} << 0;
    // The frame sent need not carry the code itself. OEM code 61 sends 27 as the third byte and 62
    // sends 28, while 74 goes out with 74 in that place.
    QTest::newRow("oem 61") << oem << "Command7" << 61 << "" << L{bytes({87, 77, 27, 0, 0, 13})}
                            << 0;
    QTest::newRow("oem 62") << oem << "Command7" << 62 << "" << L{bytes({87, 77, 28, 0, 0, 13})}
                            << 0;
    QTest::newRow("oem 74") << oem << "Command7" << 74 << "" << L{bytes({87, 69, 74, 0, 0, 13})}
                            << 0;
    // For adjf_32k, codes 1 and 49 go out with the code as the third byte. 61 and 62 go out as 7
    // and 8, and 70 goes out as 17 with a different second byte.
    QTest::newRow("adjf 1") << adjf << "Command17" << 1 << "" << L{bytes({87, 69, 1, 0, 0, 13})}
                            << 0;
    QTest::newRow("adjf 49") << adjf << "Command17" << 49 << "" << L{bytes({87, 69, 49, 0, 0, 13})}
                             << 0;
    QTest::newRow("adjf 50 stays") << adjf << "Command17" << 50 << "" << L{} << 50;
    QTest::newRow("adjf 60 stays") << adjf << "Command17" << 60 << "" << L{} << 60;
    QTest::newRow("adjf 61") << adjf << "Command17" << 61 << "" << L{bytes({87, 69, 7, 0, 0, 13})}
                             << 0;
    QTest::newRow("adjf 62") << adjf << "Command17" << 62 << "" << L{bytes({87, 69, 8, 0, 0, 13})}
                             << 0;
    QTest::newRow("adjf 70") << adjf << "Command17" << 70 << "" << L{bytes({87, 77, 17, 0, 0, 13})}
                             << 0;
    // Codes 71 and 65 clear the queue without sending anything. 65 still appears as the third byte
    // of the second frame in the day rows.
    QTest::newRow("adjf 71 dropped") << adjf << "Command17" << 71 << "" << L{} << 0;
    QTest::newRow("adjf 65 dropped") << adjf << "Command17" << 65 << "" << L{} << 0;
    // The day is one plain digit: 12 gives 1, 5 gives 5.
    QTest::newRow("adjf day 12") << adjf << "Command17" << 69 << "12"
                                 << L{bytes({87, 77, 69, 0, 1, 13}), bytes({87, 77, 65, 0, 4, 13})}
                                 << 0;
    // Code 69 sends two frames. The first carries the day digit in its fifth byte, and the second
    // is the same for both days.
    QTest::newRow("adjf day 5") << adjf << "Command17" << 69 << "5"
                                << L{bytes({87, 77, 69, 0, 5, 13}), bytes({87, 77, 65, 0, 4, 13})}
                                << 0;
}

void TestProfilesVelorF::codesNoShownControlQueues() {
    QFETCH(QString, program);
    QFETCH(QString, button);
    QFETCH(int, code);
    QFETCH(QString, day);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(int, queuedAfter);
    // Copied, so the extra command leaves unchanged the profile that byName returns to the other
    // tests.
    Profile profile = byName(program);
    // Command7 and Command17 are in the hidden lists of windowShowsAndHides. The QueueOnly command
    // gives a click on them the code to queue.
    profile.commands.push_back(
        def::command(button.toLatin1().constData(), CommandKind::QueueOnly, code));
    Rig rig(profile);
    rig.load();
    // No ticks run before typing, so the day is already in Text27 when the click queues code 69.
    if (!day.isEmpty())
        rig.type("Text27", day);
    rig.click(button.toLatin1().constData());
    // Five ticks send whatever the click queued. A dropped code leaves pendingCode at 0 with no
    // frames, and a kept code leaves the code itself pending.
    rig.ticks(5);
    QCOMPARE(rig.takeWriteFrames(), frames);
    QCOMPARE(rig.window->pendingCode(), queuedAfter);
    rig.ticks(10); // a code that stays queued is still not sent
    QCOMPARE(rig.takeWriteFrames(), QList<QByteArray>());
    QCOMPARE(rig.window->pendingCode(), queuedAfter);
}

void TestProfilesVelorF::captionsFitTheirButtons_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("calf_16di12do4ai4ao") << "calf_16di12do4ai4ao";
    QTest::newRow("adjf_32k") << "adjf_32k";
}

// The wide output captions ("20 mA(2000 - 2500)") are not cut off at both
// ends; a caption that fits with room to spare keeps the window's font.
void TestProfilesVelorF::captionsFitTheirButtons() {
    QFETCH(QString, program);
    Rig rig(byName(program));
    CalibrationWindow& w = *rig.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Only visible buttons are measured, which is why the window is shown and exposed first.
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        // Each visible button's caption, measured in the button's own font, must be narrower than
        // the button.
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) < b->width(),
                 qPrintable(b->objectName()));
        // A caption that takes less than half the width in the window font must keep that font.
        // For a 100-pixel button, a 45-pixel caption requires the window's font, while a 60-pixel
        // one may use another.
        if (QFontMetrics(w.font()).horizontalAdvance(b->text()) < b->width() / 2)
            QCOMPARE(b->font(), w.font());
    }
}

void TestProfilesVelorF::controlNamesAreUnique_data() {
    QTest::addColumn<QString>("program");
    // Builds one row for each of the three VELOR-F builds.
    for (const char* program : {"calf_16di12do4ai4ao", "calf_8di6do2ai2ao", "adjf_32k"})
        QTest::newRow(program) << program;
}

// One control per name: a second one would stand in the window unseen by
// the engine, which finds controls by name.
void TestProfilesVelorF::controlNamesAreUnique() {
    QFETCH(QString, program);
    QSet<QString> names;
    // Checks the profile's control definitions, not the built window. The first repeated name
    // fails and is reported.
    for (const ControlDef& d : byName(program).controls) {
        QVERIFY2(!names.contains(d.name), qPrintable(d.name));
        names.insert(d.name);
    }
}

QTEST_MAIN(TestProfilesVelorF)
#include "tst_profiles_extra_p107.moc"
