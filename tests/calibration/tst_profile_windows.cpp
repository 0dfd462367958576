// The calibration builds' main windows as they stand: title and size, where
// each control is, what is shown and what lies beyond the client area, which
// label shows which register, what the check-box sync writes back, and the
// checks every build's window must pass.
#include "calibrationrig.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velor;
using namespace velor::cal;
using namespace velor::cal::test;

namespace {

using Pairs = QList<std::pair<QString, QString>>; // label, register ("E24", "M8")
using Flags = QList<std::pair<QString, int>>;     // register, value

// The holder of a control that stands directly in the client area.
const char* const kClientArea = "Form1";

// One control of one build. A null place or caption is not checked, nor is
// the holding frame when `frame` is null.
void placeRow(const char* program, const char* control, QRect place, bool shown,
              const char* caption, const char* frame) {
    // The streamed values must follow the column order that controlsStandInPlace_data declares:
    // program, control, place, shown, caption, frame. A null caption or frame pointer becomes a
    // null QString, which controlsStandInPlace reads as "not checked"; the row is named after the
    // build and the control, so a failure names both.
    QTest::addRow("%s %s", program, control)
        << QString::fromLatin1(program) << QString::fromLatin1(control) << place << shown
        << (caption ? QString::fromUtf8(caption) : QString())
        << (frame ? QString::fromLatin1(frame) : QString());
}

// A control shown at its place.
void shownAt(const char* program, const char* control, QRect place, const char* caption = nullptr,
             const char* frame = nullptr) {
    // Passing a null QRect here is allowed: the row then checks only that the control is shown,
    // plus its caption and holder if given.
    placeRow(program, control, place, true, caption, frame);
}

// A control the window hides.
void hiddenRow(const char* program, const char* control, const char* caption = nullptr,
               const char* frame = nullptr) {
    // The null QRect makes controlsStandInPlace skip the geometry, so a hidden row checks
    // visibility and, if given, the caption and the holder.
    placeRow(program, control, QRect(), false, caption, frame);
}

// What the VELOR-F OEM windows show from the readings of tick 3 and the refresh.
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
// Shown in both calf_ windows. visibility_data expects the larger window to show this list
// together with kTwoInputsHidden, and the smaller one to show only this list.
const QStringList kTwoInputsShown = {
    "Label47", "Label18",   "Label28_0", "Command5",  "Label5",    "Text5",   "Command6", "Label6",
    "Text6",   "Label20",   "Label28_1", "Command1",  "Label1",    "Text1",   "Command2", "Label2",
    "Text2",   "Frame1",    "Command19", "Command18", "Command33", "Label42", "Label43",  "Label54",
    "Frame2",  "Command29", "Command30", "Command34", "Label51",   "Label50", "Label55",  "Check1",
    "Label44", "Label45",   "Command27", "Text26"};
// Hidden in both calf_ windows. Each row in visibility_data adds it to the hidden list of that
// build.
const QStringList kOemAlwaysHidden = {"Check2",  "Combo1",  "Command7", "Command17", "Label49",
                                      "Label19", "Label11", "Label48",  "Label17",   "Label23",
                                      "Label24", "Label41", "Label26",  "Label27"};

// The VELOR-F OEM windows' controls (the smaller window keeps the places of
// the ones it hides).
void oemPlaces(const char* program, const QStringList& hidden) {
    // Each place is given in twips and converted by twipsRect, because controlsStandInPlace
    // compares it with QWidget::geometry in pixels. For a control inside a frame, that geometry is
    // relative to the frame, not to the window.
    const std::pair<const char*, QRect> places[] = {
        {"Command5", twipsRect(1080, 960, 1095, 375)},
        {"Text21", twipsRect(3000, 5280, 735, 375)},
        {"Label33", twipsRect(240, 5160, 615, 375)},
        {"Frame4", twipsRect(4560, 6480, 3975, 1815)},
        {"Command36", twipsRect(1320, 1320, 1575, 375)},
        {"Label57", twipsRect(600, 1440, 735, 255)},
        {"Check1", twipsRect(2640, 6120, 1455, 375)},
        {"Text26", twipsRect(1920, 6720, 615, 285)},
        {"Command9", twipsRect(2880, 7920, 375, 375)},
        {"Text27", twipsRect(1560, 7560, 375, 285)},
        {"Label22", twipsRect(3000, 7320, 255, 375)},
        {"Label28_8", twipsRect(840, 4680, 495, 1215)},
    };
    // The same twelve places are checked for each calf_ build. Only the shown flag differs between
    // builds, so the smaller window must still lay out the controls it hides.
    for (const auto& [control, place] : places) {
        // Caption and holder stay unchecked here. For calf_8di6do2ai2ao only Command5, Check1 and
        // Text26 of these twelve are missing from kTwoInputsHidden, so those three rows expect a
        // shown control and the other nine a hidden one.
        placeRow(program, control, place, !hidden.contains(QLatin1String(control)), nullptr,
                 nullptr);
    }
}

// Rows for the three calf_/adjf_ builds. None of them checks a caption or a holder.
void velorFPlaces() {
    // An empty hidden list, so all twelve places are expected to be shown in the larger window.
    oemPlaces("calf_16di12do4ai4ao", {});
    oemPlaces("calf_8di6do2ai2ao", kTwoInputsHidden);
    // For this build each listed control is only expected to be shown at its place; captions and
    // holders are left unchecked.
    const char* f = "adjf_32k";
    shownAt(f, "Command8", twipsRect(1320, 1560, 1095, 375));
    shownAt(f, "Label8", twipsRect(2520, 1560, 615, 375));
    shownAt(f, "Text8", twipsRect(3240, 1560, 735, 375));
    shownAt(f, "Label21", twipsRect(480, 1440, 615, 255));
    shownAt(f, "Label28_2", twipsRect(1080, 960, 495, 1215));
    shownAt(f, "Command23", twipsRect(5040, 3120, 1095, 375));
    shownAt(f, "Text19", twipsRect(6960, 3120, 735, 375));
    shownAt(f, "Label47", twipsRect(4080, 2520, 615, 495));
    shownAt(f, "Label28_7", twipsRect(4680, 3000, 495, 1215));
    shownAt(f, "Label45", twipsRect(2040, 4320, 615, 375));
    shownAt(f, "Command27", twipsRect(3960, 4320, 1095, 375));
    shownAt(f, "Check1", twipsRect(6000, 4320, 1455, 375));
}

// The two builds with thermocouple inputs.
void thermocouplePlaces() {
    // The holder defaults to kClientArea, so every row of these two builds checks which widget
    // holds the control. Those without a frame argument must sit directly in the window.
    const auto row = [](const char* program, const char* control, QRect place, const char* caption,
                        const char* frame = kClientArea) {
        // Captions are compared before any reading, because controlsStandInPlace builds the window
        // without calling load().
        shownAt(program, control, place, caption, frame);
    };
    // Rows for calr_8do8di3ao2tai2ai. The four Zero/Span button pairs are checked against their
    // value labels and entry boxes on the same row: same y, with the label left of the box.
    const char* b = "calr_8do8di3ao2tai2ai";
    row(b, "Label47", twipsRect(1320, 240, 2415, 495), "Ajuste Entradas Analógicas");
    row(b, "Command5", twipsRect(1080, 960, 1095, 375), "Zero- Ain1");
    row(b, "Label5", twipsRect(2280, 960, 615, 375), "0");
    row(b, "Text5", twipsRect(3000, 960, 735, 375), "0");
    row(b, "Command2", twipsRect(1080, 2760, 1095, 375), "Span- Ain2");
    row(b, "Command3", twipsRect(1080, 3600, 1095, 375), "Zero- Ain3");
    row(b, "Text3", twipsRect(3000, 3600, 735, 375), "0");
    row(b, "Label3", twipsRect(2280, 3600, 615, 375), "0");
    row(b, "Command4", twipsRect(1080, 4080, 1095, 375), "Span- Ain3");
    row(b, "Command23", twipsRect(1080, 4800, 1095, 375), "Zero- Ain4");
    row(b, "Text22", twipsRect(3000, 4800, 735, 375), "0");
    row(b, "Label35", twipsRect(2280, 4800, 615, 375), "0");
    row(b, "Command22", twipsRect(1080, 5280, 1095, 375), "Span- Ain4");
    row(b, "Text21", twipsRect(3000, 5280, 735, 375), "0");
    row(b, "Label34", twipsRect(2280, 5280, 615, 375), "0");
    // Temperature labels start as "?" or as their own name. Readings replace these captions only
    // after load().
    row(b, "Label18", twipsRect(120, 1200, 735, 375), "?");
    row(b, "Label20", twipsRect(120, 2640, 735, 375), "Label20");
    row(b, "Label9", twipsRect(120, 3840, 615, 375), "0");
    row(b, "Label33", twipsRect(240, 5160, 615, 375), "Label33");
    row(b, "Label49", twipsRect(120, 6120, 855, 255), "Junta Fria");
    row(b, "Label19", twipsRect(1200, 6120, 855, 495), "?");
    // The brace labels, 495 by 1215 twips, are checked with the client area as holder, like the
    // buttons they group.
    row(b, "Label28_0", twipsRect(840, 840, 495, 1215), "{");
    row(b, "Label28_1", twipsRect(840, 2160, 495, 1215), "{");
    row(b, "Label29", twipsRect(840, 3480, 495, 1215), "{");
    row(b, "Label28_8", twipsRect(840, 4680, 495, 1215), "{");
    // Each output frame is 3975 by 1815 twips and stacked 2040 twips below the previous one, at
    // the same x.
    row(b, "Frame1", twipsRect(4560, 360, 3975, 1815), "Ajuste Saída Analógica AO1");
    row(b, "Frame2", twipsRect(4560, 2400, 3975, 1815), "Ajuste Saída Analógica AO2");
    row(b, "Frame3", twipsRect(4560, 4440, 3975, 1815), "Ajuste Saída Analógica AO3");
    // Rows with "Frame1" as holder give coordinates inside that frame. So Command19 at (1440, 360)
    // is measured from Frame1's corner, not the window's.
    row(b, "Command19", twipsRect(1440, 360, 1455, 375), "4 mA(340 - 420)", "Frame1");
    row(b, "Command33", twipsRect(1440, 1320, 1455, 375), "M17(AO1)", "Frame1");
    row(b, "Text32", twipsRect(3000, 1320, 735, 285), "0", "Frame1");
    row(b, "Label54", twipsRect(600, 1440, 735, 255), "Label54", "Frame1");
    row(b, "Command30", twipsRect(1440, 840, 1455, 375), "20 mA(45 - 55)", "Frame2");
    row(b, "Label50", twipsRect(600, 960, 735, 255), "Label50", "Frame2");
    row(b, "Command35", twipsRect(1440, 1320, 1455, 375), "M19(AO3)", "Frame3");
    row(b, "Label53", twipsRect(600, 360, 735, 255), "Label53", "Frame3");
    // The clock buttons and their entry boxes run from right to left, 360 twips apart, each box
    // 360 twips above its button.
    row(b, "Command9", twipsRect(6960, 7200, 375, 375), "S");
    row(b, "Text9", twipsRect(6960, 6840, 375, 285), "0");
    row(b, "Command10", twipsRect(6600, 7200, 375, 375), "M");
    row(b, "Text10", twipsRect(6600, 6840, 375, 285), "0");
    row(b, "Command11", twipsRect(6240, 7200, 375, 375), "H");
    row(b, "Text11", twipsRect(6240, 6840, 375, 285), "0");
    row(b, "Command28", twipsRect(5640, 7200, 375, 375), "D");
    row(b, "Text27", twipsRect(5640, 6840, 375, 285), "0");
    // The "00" captions are the clock's design-time text; in the other test file, M63 is never
    // read, so the day label keeps its caption.
    row(b, "Label46", twipsRect(5640, 6600, 255, 375), "00");
    row(b, "Label30", twipsRect(6360, 6600, 255, 375), "00");
    row(b, "Label25", twipsRect(6720, 6600, 255, 375), "00");
    row(b, "Label22", twipsRect(7080, 6600, 255, 375), "00");
    row(b, "Label40", twipsRect(6600, 6600, 135, 255), ":");
    row(b, "Label39", twipsRect(6960, 6600, 135, 255), ":");
    // At y 7800 twips this box still lies inside the 8940-twip client height that titleAndSize
    // expects for this build.
    row(b, "Check2", twipsRect(4320, 7800, 2895, 255), "Q5 - Gerador Pulsos/Step Motor");

    // Rows for calr_6do4di1tai, the one-input thermocouple build, with a single output frame and
    // no clock rows.
    const char* s = "calr_6do4di1tai";
    row(s, "Label47", twipsRect(1320, 240, 2415, 495), "Entrada Analógica AIN1(M16)");
    row(s, "Command1", twipsRect(960, 960, 1095, 375), "Zero- Ain1");
    row(s, "Text1", twipsRect(2880, 960, 735, 375), "0");
    row(s, "Label1", twipsRect(2160, 960, 615, 375), "0");
    row(s, "Command2", twipsRect(960, 1440, 1095, 375), "Span- Ain1");
    row(s, "Text2", twipsRect(2880, 1440, 735, 375), "0");
    row(s, "Label2", twipsRect(2160, 1440, 615, 375), "0");
    row(s, "Label18", twipsRect(120, 1320, 735, 375), "?");
    row(s, "Label49", twipsRect(120, 2280, 855, 255), "Junta Fria");
    row(s, "Label19", twipsRect(960, 2280, 855, 495), "?");
    row(s, "Check2", twipsRect(1920, 2280, 2895, 255), "Q5 - Gerador Pulsos/Step Motor");
    // This frame is 1455 twips high, not 1815 as in the three-output build, and holds both current
    // buttons with their labels.
    row(s, "Frame1", twipsRect(480, 3240, 3975, 1455), "Ajuste Saída Analógica");
    row(s, "Command19", twipsRect(1440, 360, 1455, 375), "4 mA(340 - 420)", "Frame1");
    row(s, "Text17", twipsRect(3000, 360, 735, 285), "0", "Frame1");
    row(s, "Label42", twipsRect(600, 360, 735, 255), "Label42", "Frame1");
    row(s, "Command18", twipsRect(1440, 840, 1455, 375), "20 mA(45 - 55)", "Frame1");
    row(s, "Text18", twipsRect(3000, 840, 735, 285), "0", "Frame1");
    row(s, "Label43", twipsRect(600, 960, 735, 255), "Label43", "Frame1");
}

// The operator-panel build and the four-input build.
void panelAndFourInputPlaces() {
    // calm_hmi rows go through shownAt without a holder, so only place, visibility and caption are
    // checked, except for Label42 below.
    const char* h = "calm_hmi";
    shownAt(h, "Label47", twipsRect(1320, 240, 2055, 495), "Entrada Analógica AIN1");
    shownAt(h, "Command1", twipsRect(960, 960, 1095, 375), "Zero- Ain1");
    shownAt(h, "Label1", twipsRect(2160, 960, 615, 375), "0");
    shownAt(h, "Text1", twipsRect(2880, 960, 735, 375), "0");
    shownAt(h, "Command2", twipsRect(960, 1440, 1095, 375), "Span- Ain1");
    shownAt(h, "Label18", twipsRect(240, 1320, 615, 375), "?");
    shownAt(h, "Check1", twipsRect(1920, 1920, 1455, 375), "Usar Modbus");
    shownAt(h, "Check2", twipsRect(1920, 2280, 2895, 255), "Q2 - Gerador Pulsos/Step Motor");
    shownAt(h, "Label44", twipsRect(480, 2520, 975, 495), "Endereço  Controlador");
    shownAt(h, "Label45", twipsRect(1560, 2640, 615, 375), "0");
    shownAt(h, "Command27", twipsRect(3360, 2760, 1095, 375), "Alterar");
    shownAt(h, "Text26", twipsRect(2520, 2760, 615, 285), "0");
    shownAt(h, "Frame1", twipsRect(480, 3240, 3975, 1455), "Ajuste Saída Analógica");
    // Holder not checked here, but the place (1440, 360) is the in-frame position that the other
    // builds give with "Frame1".
    shownAt(h, "Command19", twipsRect(1440, 360, 1455, 375), "4 mA(340 - 420)");
    shownAt(h, "Text18", twipsRect(3000, 840, 735, 285), "0");
    shownAt(h, "Label43", twipsRect(600, 960, 735, 255), "Label43");
    // Only the holder is checked: shown, place null so geometry skipped, caption null so text
    // skipped.
    placeRow(h, "Label42", QRect(), true, nullptr, "Frame1");
    // Hidden, yet still present with its design-time caption, which the row checks.
    hiddenRow(h, "Command28", "D");
    hiddenRow(h, "Label28_0", "{");
    hiddenRow(h, "Label48", "Label48");

    // Rows for adjr_6do4di4ai. Its buttons start at y 120 and its value labels sit left at x 480.
    const char* r = "adjr_6do4di4ai";
    shownAt(r, "Command5", twipsRect(1320, 120, 1095, 375), "Zero- Ain1");
    shownAt(r, "Label5", twipsRect(2520, 120, 615, 375), "0");
    shownAt(r, "Text5", twipsRect(3240, 120, 735, 375), "0");
    shownAt(r, "Command8", twipsRect(1320, 1560, 1095, 375), "Span- Ain2");
    shownAt(r, "Command1", twipsRect(1320, 2040, 1095, 375), "Zero- Ain3");
    shownAt(r, "Text4", twipsRect(3240, 3480, 735, 375), "0");
    shownAt(r, "Label20", twipsRect(480, 480, 615, 375), "0");
    shownAt(r, "Label21", twipsRect(480, 1440, 615, 255), "0");
    shownAt(r, "Label18", twipsRect(480, 2400, 615, 375), "Label18");
    shownAt(r, "Label19", twipsRect(480, 3360, 615, 375), "Label19");
    shownAt(r, "Label28_1", twipsRect(1080, 0, 495, 1215), "{");
    shownAt(r, "Label29", twipsRect(1080, 2880, 495, 1215), "{");
    // The box is hidden but still exists; syncWritesBackFlags ticks it for this build and expects
    // a write-back.
    hiddenRow(r, "Check1", "Usar Modbus");
    hiddenRow(r, "Frame1", "Ajuste Saída Analógica");
    hiddenRow(r, "Command27", "Alterar");
    hiddenRow(r, "Label28_3", "{");
}

// The VELOR-D-16K and VELOR-K/Modbus builds.
void compactPlaces() {
    // Visibility comes from the place: a default-constructed QRect is null, so a row written with
    // {} expects a hidden control and no geometry check.
    const auto row = [](const char* program, const char* control, QRect place, const char* caption,
                        const char* frame = kClientArea) {
        placeRow(program, control, place, !place.isNull(), caption, frame);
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
    // Hidden frame; Command19 inside it is still checked against "Frame1" as its holder.
    row(a, "Frame1", {}, "Ajuste Saída Analógica");
    row(a, "Command19", {}, "4 mA(340 - 420)", "Frame1");
    row(a, "Command1", {}, "Zero- Ain3");
    row(a, "Command28", {}, "D");
    // Hidden in adjd_16k but shown in cfgk_modbus below, where the readings tests click it as
    // "Busca parâmetros".
    row(a, "Command17", {}, "Busca parâmetros");

    // Rows for cfgk_modbus. Its clock has only the day and hour fields, at the left under the
    // inputs.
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
    // The day label keeps this caption at runtime too: unreadLabelsKeepTheirCaptions in the
    // readings tests expects "00" after thirty ticks.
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
    row(k, "Command19", twipsRect(1440, 360, 1455, 375), "4 mA(340 - 420)", "Frame1");
    row(k, "Command18", twipsRect(1440, 840, 1455, 375), "20 mA(45 - 55)", "Frame1");
    row(k, "Text17", twipsRect(3000, 360, 735, 285), "0", "Frame1");
    row(k, "Label43", twipsRect(720, 360, 735, 255), "Label43", "Frame1");
    row(k, "Label42", twipsRect(720, 960, 735, 255), "Label42", "Frame1");
    // Both present but hidden, with design-time captions still checked.
    row(k, "Command12", {}, "Span- Ain6");
    row(k, "Command26", {}, "Limite corrente Deslig. (mA)");
}

// One row per entry of kAllProfiles, named after its program. p() is called once for the row name
// and once for the value, so it must return the same program each time.
void addEveryBuild() {
    QTest::addColumn<QString>("program");
    for (ProfileFn p : kAllProfiles)
        QTest::newRow(qPrintable(p().program)) << p().program;
}

// The builds' controls that take the keyboard where they are seen but stand
// wholly outside the client area at the window's first size. A row for every
// build, or only for those that have such controls.
void offWindowRows(bool everyBuild) {
    // Builds that have no outlying controls get an empty list when everyBuild is true.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("offWindow");
    // Only these two builds have controls that lie wholly outside the first-size client area;
    // every other build maps to an empty list through value().
    const QHash<QString, QStringList> offWindow = {
        {"calr_8do8di3ao3ai", {"Check2"}},
        {"adjd_rtc", {"Command19", "Text17", "Command18", "Text18", "Command29", "Text28"}},
    };
    for (ProfileFn p : kAllProfiles) {
        const QStringList names = offWindow.value(p().program);
        // enlargingBringsControlsIntoTheTabOrder calls offWindow.last(), so it uses everyBuild
        // false and never sees a build with an empty list.
        if (everyBuild || !names.isEmpty())
            QTest::newRow(qPrintable(p().program)) << p().program << names;
    }
}

using velor::test::inClientArea;

// The names of the shown buttons, check boxes and entry boxes that the
// client area holds, at least in part, in alphabetical order.
QStringList keyControlsInClientArea(CalibrationWindow& w) {
    // A name is listed once per widget, so the list has the same length as a tab round that rests
    // on each control once.
    QStringList names;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // QAbstractButton covers push buttons and check boxes alike.
        const bool takesKeys = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c);
        if (takesKeys && c->isVisible() && inClientArea(&w, c))
            names.append(c->objectName());
    }
    // Sorted so that it can be compared with a sorted tab round, whose own order follows the tab
    // chain.
    names.sort();
    return names;
}

// Presses `key` from the control with the focus until the focus comes back
// to it (at most 200 times): the controls it rested on, the first one last.
QList<QWidget*> tabRound(Qt::Key key) {
    // The start control is appended last when the round closes. So a full round lists each stop
    // once, and last() equals the start, which tabStaysInTheClientArea checks.
    QList<QWidget*> visited;
    QWidget* start = QApplication::focusWidget();
    QWidget* focus = start;
    // The 200-press cap ends a chain that never returns to the start; the loop also stops if no
    // widget has focus.
    for (int i = 0; focus && i < 200; ++i) {
        QTest::keyClick(focus, key);
        focus = QApplication::focusWidget();
        if (focus)
            visited.append(focus);
        if (focus == start)
            break;
    }
    return visited;
}

// Object names in list order; used to compare tab rounds across window sizes.
QStringList namesOf(const QList<QWidget*>& widgets) {
    QStringList names;
    for (QWidget* w : widgets)
        names.append(w->objectName());
    return names;
}

} // namespace

// Each slot builds its own Rig from the build named in its data row, so rows share no window or
// controller state.
class TestProfileWindows : public QObject {
    Q_OBJECT
private slots:
    void titleAndSize_data();
    void titleAndSize();
    void controlsStandInPlace_data();
    void controlsStandInPlace();
    void visibility_data();
    void visibility();
    void labelLooks_data();
    void labelLooks();
    void labelsShowTheirRegisters_data();
    void labelsShowTheirRegisters();
    void syncWritesBackFlags_data();
    void syncWritesBackFlags();
    // Runs for every build in kAllProfiles.
    void captionsFitTheirButtons_data() { addEveryBuild(); }
    void captionsFitTheirButtons();
    void controlNamesAreUnique_data() { addEveryBuild(); }
    void controlNamesAreUnique();
    // Every build gets a row; builds without outlying controls check only the tab round.
    void tabStaysInTheClientArea_data() { offWindowRows(true); }
    void tabStaysInTheClientArea();
    // Only builds with outlying controls, because the test needs at least one to tab onto and
    // shrink away from.
    void enlargingBringsControlsIntoTheTabOrder_data() { offWindowRows(false); }
    void enlargingBringsControlsIntoTheTabOrder();
    void spaceAfterTheLastShownControlWritesNothingUnseen_data();
    void spaceAfterTheLastShownControlWritesNothingUnseen();
};

// The client size is given in twips and converted per side with twipsToPixels in titleAndSize.
void TestProfileWindows::titleAndSize_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("client"); // twips
    const auto row = [](const char* program, const char* title, QSize client) {
        QTest::newRow(program) << QString::fromLatin1(program) << QString::fromUtf8(title)
                               << client;
    };
    // Both calf_ builds share one size; the smaller one hides controls rather than shrinking the
    // window.
    row("calf_16di12do4ai4ao", "Config. Calibração VELOR-F/16DI12DO4AI4AO-OEM", {9210, 8940});
    row("calf_8di6do2ai2ao", "Config. Calibração VELOR-F/8DI6DO2AI2AO-OEM", {9210, 8940});
    row("adjf_32k", "Config. Calibração VELOR-F-32K-OEM", {8850, 5310});
    row("calr_8do8di3ao2tai2ai", "Config. Calibração VELOR-R/8DO8DI3AO2TAI2AI", {9000, 8940});
    // calr_6do4di1tai and calm_hmi share a client size of 5385 by 4890 twips.
    row("calr_6do4di1tai", "Config. Calibração VELOR-R/6DO4DI1TAI", {5385, 4890});
    row("calm_hmi", "Config. Calibração VELOR-M/IHM-MODBUS", {5385, 4890});
    row("adjr_6do4di4ai", "Config. Calibração VELOR-R/6DO4DI4AI", {5310, 4215});
}

void TestProfileWindows::titleAndSize() {
    QFETCH(QString, program);
    QFETCH(QString, title);
    QFETCH(QSize, client);
    Rig rig(profileNamed(program));
    QCOMPARE(rig.window->windowTitle(), title);
    // QWidget::size excludes the window frame, so this compares the client area. Width and height
    // are converted separately, not as one rectangle.
    QCOMPARE(rig.window->size(),
             QSize(twipsToPixels(client.width()), twipsToPixels(client.height())));
}

// Columns must be declared before the helpers below stream their rows, in the same order placeRow
// writes them.
void TestProfileWindows::controlsStandInPlace_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place"); // pixels
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame"); // the holder's name; kClientArea for the window
    velorFPlaces();
    thermocouplePlaces();
    panelAndFourInputPlaces();
    compactPlaces();
}

void TestProfileWindows::controlsStandInPlace() {
    QFETCH(QString, program);
    QFETCH(QString, control);
    QFETCH(QRect, place);
    QFETCH(bool, shown);
    QFETCH(QString, caption);
    QFETCH(QString, frame);
    // The window is built but not loaded or shown, so captions are the design-time ones and
    // visibility is tested with isVisibleTo.
    Rig rig(profileNamed(program));
    CalibrationWindow& w = *rig.window;
    QWidget* c = w.control(control);
    QVERIFY(c);
    QCOMPARE(c->isVisibleTo(&w), shown);
    if (!place.isNull())
        QCOMPARE(c->geometry(), place);
    if (!caption.isNull())
        QCOMPARE(w.text(control), caption);
    if (!frame.isNull())
        QCOMPARE(c->parentWidget(), frame == w.objectName() ? &w : w.control(frame));
}

// A control may be listed in only one of the four lists; visibility also sweeps every visible
// child, not just the listed ones.
void TestProfileWindows::visibility_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("outside"); // shown, wholly right of the client area
    QTest::addColumn<QStringList>("absent");  // controls the window does not have
    // The larger calf_ window shows the controls that the smaller one hides.
    QTest::newRow("calf_16di12do4ai4ao")
        << "calf_16di12do4ai4ao" << kTwoInputsShown + kTwoInputsHidden << kOemAlwaysHidden
        << QStringList() << QStringList();
    QTest::newRow("calf_8di6do2ai2ao")
        << "calf_8di6do2ai2ao" << kTwoInputsShown << kOemAlwaysHidden + kTwoInputsHidden
        << QStringList() << QStringList();
    QTest::newRow("adjf_32k")
        << "adjf_32k"
        << QStringList{"Command5", "Text5",   "Label5",    "Label20",   "Label28_1", "Command13",
                       "Label12",  "Text12",  "Label28_4", "Command22", "Text22",    "Label35",
                       "Label48",  "Label44", "Label45",   "Text26",    "Command27", "Check1"}
        << QStringList{"Frame1",    "Command19", "Command18", "Command9",  "Command28", "Text27",
                       "Command29", "Command16", "Command17", "Command24", "Text21",    "Label22",
                       "Label46",   "Label39",   "Label9",    "Label28_3", "Label28_8", "Label11",
                       "Label17",   "Label26",   "Combo1"}
        << QStringList{"Label16"} << QStringList();
    // This build has only three output frames, so the fourth frame and its controls do not exist
    // at all.
    QTest::newRow("calr_8do8di3ao2tai2ai")
        << "calr_8do8di3ao2tai2ai" << QStringList()
        << QStringList{"Check1",   "Label44",   "Label45",   "Text26",  "Command27", "Combo1",
                       "Command7", "Command17", "Command26", "Label11", "Label48",   "Label17",
                       "Label23",  "Label24",   "Label41",   "Label26", "Label27"}
        << QStringList() << QStringList{"Frame4", "Command36", "Label57"};
    QTest::newRow("calr_6do4di1tai")
        << "calr_6do4di1tai" << QStringList()
        << QStringList{"Check1",    "Label44",   "Label45",   "Text26",    "Command27", "Command3",
                       "Command5",  "Command9",  "Command10", "Command11", "Command12", "Command17",
                       "Command23", "Command28", "Text27",    "Combo1",    "Label3",    "Label22",
                       "Label33",   "Label46",   "Label28_0", "Label29",   "Label11",   "Label48",
                       "Label17",   "Label26",   "Label27"}
        << QStringList() << QStringList{"Command33", "Label54"};
    // The listed controls must be fully inside the client area when shown; this build has nothing
    // outlying.
    QTest::newRow("calm_hmi") << "calm_hmi" << QStringList{"Label18", "Label1",  "Label2",
                                                           "Label42", "Label43", "Label45"}
                              << QStringList() << QStringList() << QStringList();
    QTest::newRow("adjr_6do4di4ai")
        << "adjr_6do4di4ai"
        << QStringList{"Label20", "Label21", "Label18", "Label19", "Label5", "Label6",
                       "Label7",  "Label8",  "Label1",  "Label2",  "Label3", "Label4"}
        << QStringList() << QStringList{"Label16"} << QStringList();
    // Label47 is shown but lies wholly right of the client edge, matching the readings test where
    // it keeps its own name as caption.
    QTest::newRow("cfgk_modbus") << "cfgk_modbus" << QStringList() << QStringList()
                                 << QStringList{"Label47"} << QStringList();
}

// At the design size nothing shown lies beyond the client area but the
// listed controls, which stand wholly right of it until the window is widened.
void TestProfileWindows::visibility() {
    QFETCH(QString, program);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, outside);
    QFETCH(QStringList, absent);
    Rig rig(profileNamed(program));
    CalibrationWindow& w = *rig.window;
    // isVisible is false for every widget until the top-level window is shown, so the checks below
    // need the exposed window.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // QRect::contains with a rectangle requires the whole control inside the window rect. This is
    // stricter than inClientArea, which keyControlsInClientArea takes as "at least in part".
    const auto inClient = [&w](QWidget* c) { return w.rect().contains(placeInWindow(&w, c)); };
    for (const QString& name : shown) {
        QWidget* c = w.control(name);
        QVERIFY2(c && c->isVisible() && inClient(c), qPrintable(name));
    }
    for (const QString& name : hidden) {
        QWidget* c = w.control(name);
        QVERIFY2(c && !c->isVisible(), qPrintable(name));
    }
    for (const QString& name : outside) {
        QWidget* c = w.control(name);
        // Wholly outside means the left edge, in window coordinates, is at or past the client
        // width.
        QVERIFY2(c && c->isVisible() && placeInWindow(&w, c).x() >= w.width(), qPrintable(name));
    }
    for (const QString& name : absent)
        QVERIFY2(!w.control(name), qPrintable(name));
    // The final sweep covers children inside frames as well, through placeInWindow. So any visible
    // control that is not listed as outside fails if it crosses an edge.
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (c->isVisible() && !outside.contains(c->objectName()))
            QVERIFY2(inClient(c), qPrintable(c->objectName()));
    }
}

// The expected point sizes, 13.5 and 39.0, are exact in binary floating point, so labelLooks can
// compare them with QCOMPARE.
void TestProfileWindows::labelLooks_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("border"); // a single border
    QTest::addColumn<qreal>("pointSize");
    QTest::newRow("calm_hmi address") << "calm_hmi"
                                      << "Label45" << true << 13.5;
    QTest::newRow("cfgk_modbus address") << "cfgk_modbus"
                                         << "Label45" << true << 13.5;
    QTest::newRow("adjr_6do4di4ai brace") << "adjr_6do4di4ai"
                                          << "Label28_0" << false << 39.0;
}

void TestProfileWindows::labelLooks() {
    QFETCH(QString, program);
    QFETCH(QString, label);
    QFETCH(bool, border);
    QFETCH(qreal, pointSize);
    Rig rig(profileNamed(program));
    auto* l = qobject_cast<QLabel*>(rig.window->control(label));
    QVERIFY(l);
    // Border true means a box frame; false means no frame at all, not some other shape.
    QCOMPARE(l->frameShape(), border ? QFrame::Box : QFrame::NoFrame);
    QCOMPARE(l->font().pointSizeF(), pointSize);
}

// Each pair links a label to the register it must show after the readings and refreshes.
void TestProfileWindows::labelsShowTheirRegisters_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<Pairs>("pairs");
    // The registers hold first, first + 11, ... A five-digit value fills the
    // value text; a shorter one keeps the reply's CR after it.
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("ending");
    const QString cr = QStringLiteral("\r");
    // With 33 pairs the last value is 10000 + 11 × 32 = 10352, still five digits, so no CR remains
    // after it.
    QTest::newRow("calf_16di12do4ai4ao")
        << "calf_16di12do4ai4ao" << kOemShown << 10000 << QString();
    // Hidden rows are read all the same.
    QTest::newRow("calf_8di6do2ai2ao") << "calf_8di6do2ai2ao" << kOemShown << 10000 << QString();
    QTest::newRow("adjf_32k") << "adjf_32k"
                              << Pairs{{"Label20", "M8"},  {"Label21", "M9"},  {"Label18", "M13"},
                                       {"Label19", "M14"}, {"Label23", "M15"}, {"Label24", "M16"},
                                       {"Label47", "M17"}, {"Label48", "M18"}, {"Label22", "M60"},
                                       {"Label25", "M61"}, {"Label30", "M62"}, {"Label46", "M63"},
                                       {"Label42", "E7"},  {"Label43", "E8"},  {"Label1", "E30"},
                                       {"Label2", "E31"},  {"Label3", "E32"},  {"Label4", "E33"},
                                       {"Label5", "E24"},  {"Label6", "E25"},  {"Label7", "E26"},
                                       {"Label8", "E27"},  {"Label12", "E34"}, {"Label13", "E35"},
                                       {"Label14", "E36"}, {"Label15", "E37"}, {"Label31", "E38"},
                                       {"Label32", "E39"}, {"Label33", "E40"}, {"Label35", "E41"},
                                       {"Label11", "E28"}, {"Label45", "E29"}}
                              << 10000 << QString();
    // 28 pairs give values 1000 to 1000 + 11 × 27 = 1297, all four digits, so each text ends with
    // the reply's CR.
    QTest::newRow("calr_8do8di3ao2tai2ai")
        << "calr_8do8di3ao2tai2ai"
        << Pairs{{"Label9", "M13"},  {"Label33", "M14"}, {"Label22", "M60"}, {"Label25", "M61"},
                 {"Label30", "M62"}, {"Label46", "M63"}, {"Label23", "M65"}, {"Label24", "M66"},
                 {"Label1", "E70"},  {"Label2", "E71"},  {"Label43", "E72"}, {"Label42", "E73"},
                 {"Label50", "E76"}, {"Label51", "E77"}, {"Label52", "E78"}, {"Label53", "E79"},
                 {"Label54", "M17"}, {"Label55", "M18"}, {"Label56", "M19"}, {"Label5", "E80"},
                 {"Label6", "E81"},  {"Label3", "E82"},  {"Label4", "E83"},  {"Label35", "E84"},
                 {"Label34", "E85"}, {"Label11", "E28"}, {"Label45", "E29"}, {"Label48", "E74"}}
        << 1000 << cr;
    QTest::newRow("calr_6do4di1tai")
        << "calr_6do4di1tai"
        << Pairs{{"Label1", "E70"},  {"Label2", "E71"},  {"Label43", "E72"}, {"Label42", "E73"},
                 {"Label11", "E28"}, {"Label45", "E29"}, {"Label48", "E74"}}
        << 1000 << cr;
    QTest::newRow("calm_hmi") << "calm_hmi"
                              << Pairs{{"Label18", "M15"}, {"Label1", "E70"},  {"Label2", "E71"},
                                       {"Label42", "E73"}, {"Label43", "E72"}, {"Label45", "E29"}}
                              << 1000 << cr;
    QTest::newRow("adjr_6do4di4ai")
        << "adjr_6do4di4ai"
        << Pairs{{"Label20", "M15"}, {"Label21", "M16"}, {"Label18", "M13"}, {"Label19", "M14"},
                 {"Label5", "E24"},  {"Label6", "E25"},  {"Label7", "E26"},  {"Label8", "E27"},
                 {"Label1", "E20"},  {"Label2", "E21"},  {"Label3", "E22"},  {"Label4", "E23"}}
        << 1000 << cr;
}

// Every register holds its own value, so a label filled from the wrong
// register (the 4 mA label from the 20 mA point, say) shows the wrong one.
void TestProfileWindows::labelsShowTheirRegisters() {
    QFETCH(QString, program);
    QFETCH(Pairs, pairs);
    QFETCH(int, first);
    QFETCH(QString, ending);
    Rig rig(profileNamed(program));
    QHash<QString, int> values;
    for (const auto& [label, reg] : pairs) {
        // The value steps by 11 for each register stored so far: the first gets first, the second
        // first + 11. This keeps neighbouring registers distinct.
        const int value = first + 11 * int(values.size());
        values.insert(reg, value);
        rig.preset(reg, value);
    }
    rig.load();
    // tickTo(8) runs past the second refresh. Labels fed only by the refresh, and those fed by the
    // tick-3 readings, are both filled by then.
    rig.tickTo(8); // refresh, readings, write tick, second refresh
    QStringList shown;
    QStringList expected;
    for (const auto& [label, reg] : pairs) {
        // Each entry joins the label name and its text, so a failed comparison names the label
        // whose text is wrong.
        shown.append(label + QLatin1String(": ") + rig.window->text(label));
        expected.append(label + QLatin1String(": ") + QString::number(values.value(reg)) + ending);
    }
    QCOMPARE(shown, expected);
}

// Each row presets the flag registers, lets the first cycle end with the sync, and then checks
// which boxes are ticked and which frames are written afterwards.
void TestProfileWindows::syncWritesBackFlags_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<Flags>("flags");
    QTest::addColumn<QStringList>("checked"); // boxes ticked by the sync
    QTest::addColumn<QList<QByteArray>>("frames");
    // The frames the sync is expected to write for the Modbus box and for the pulse-generator box,
    // given as raw bytes.
    const QByteArray modbus = bytes({87, 69, 28, 0, 1, 13});
    const QByteArray pulse = bytes({87, 69, 74, 0, 1, 13});
    const auto row = [](const char* name, const char* program, const Flags& flags,
                        const QStringList& checked, const QList<QByteArray>& frames) {
        QTest::newRow(name) << QString::fromLatin1(program) << flags << checked << frames;
    };
    const Flags both{{"E28", 1}, {"E74", 1}};
    const QStringList bothBoxes{"Check1", "Check2"};
    // The hidden Modbus box of this build is ticked, but its code is dropped.
    row("8do8di3ao2tai2ai, Modbus", "calr_8do8di3ao2tai2ai", {{"E28", 1}}, {"Check1"}, {});
    // Both flags: the Modbus box is ticked first, then the pulse box, whose
    // code replaces 28 in the one queue slot.
    row("8do8di3ao2tai2ai, both", "calr_8do8di3ao2tai2ai", both, bothBoxes, {pulse});
    // With the Modbus box shown in this build, its code is kept and the frame is written.
    row("6do4di1tai, Modbus", "calr_6do4di1tai", {{"E28", 1}}, {"Check1"}, {modbus});
    row("6do4di1tai, both", "calr_6do4di1tai", both, bothBoxes, {pulse});
    // With both flags clear, no box is ticked and nothing is written.
    row("hmi, flags clear", "calm_hmi", {}, {}, {});
    row("hmi, Modbus", "calm_hmi", {{"E28", 1}}, {"Check1"}, {modbus});
    row("hmi, pulse generator", "calm_hmi", {{"E74", 1}}, {"Check2"}, {pulse});
    row("hmi, both", "calm_hmi", both, bothBoxes, {pulse});
    row("adjr, flag clear", "adjr_6do4di4ai", {}, {}, {});
    row("adjr, Modbus (hidden box)", "adjr_6do4di4ai", {{"E28", 1}}, {"Check1"}, {modbus});
}

void TestProfileWindows::syncWritesBackFlags() {
    QFETCH(QString, program);
    QFETCH(Flags, flags);
    QFETCH(QStringList, checked);
    QFETCH(QList<QByteArray>, frames);
    Rig rig(profileNamed(program));
    for (const auto& [reg, value] : flags)
        rig.preset(reg, value);
    rig.load();
    // Ten ticks make the first cycle, which ends with the sync. After it no sync may remain
    // pending.
    rig.ticks(10); // the first cycle ends with the sync
    QVERIFY(!rig.window->syncPending());
    // Discards the first cycle's frames, so only what the sync queued is counted later.
    rig.takeWrites();

    // Every sync entry must name an existing check box. The box is ticked exactly when its name is
    // in the checked list, and a box left off the list must stay unticked.
    for (const SyncEntry& entry : rig.window->profile().sync) {
        auto* box = qobject_cast<QCheckBox*>(rig.window->control(entry.checkBox));
        QVERIFY2(box, qPrintable(entry.checkBox));
        QCOMPARE(box->isChecked(), checked.contains(entry.checkBox));
    }
    // Twenty more ticks give the queued write time to go out; the list must match exactly, so an
    // extra or repeated frame fails.
    rig.ticks(20);
    QCOMPARE(rig.takeWriteFrames(), frames);
}

// The wide output captions ("20 mA(2000 - 2500)") are not cut off at both
// ends; a caption that fits with room to spare keeps the window's font.
void TestProfileWindows::captionsFitTheirButtons() {
    QFETCH(QString, program);
    Rig rig(profileNamed(program));
    CalibrationWindow& w = *rig.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Hidden buttons are skipped; only what the user sees must fit.
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        // The caption's width in the button's own font must be strictly less than the button
        // width.
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) < b->width(),
                 qPrintable(b->objectName()));
        // A caption narrower than half the button in the window's font must use the window's font,
        // so only wide captions may get a different font.
        if (QFontMetrics(w.font()).horizontalAdvance(b->text()) < b->width() / 2)
            QCOMPARE(b->font(), w.font());
    }
}

// One control per name: a second one would stand in the window unseen by
// the engine, which finds controls by name.
void TestProfileWindows::controlNamesAreUnique() {
    // Checks the profile's control definitions directly; no window is built.
    QFETCH(QString, program);
    QSet<QString> names;
    for (const ControlDef& d : profileNamed(program).controls) {
        QVERIFY2(!names.contains(d.name), qPrintable(d.name));
        names.insert(d.name);
    }
}

// Tab and back-Tab from the first control rest on every control the client
// area shows and on nothing else; a control beyond its edges takes no
// keyboard focus.
void TestProfileWindows::tabStaysInTheClientArea() {
    QFETCH(QString, program);
    QFETCH(QStringList, offWindow);
    Rig rig(profileNamed(program));
    CalibrationWindow& w = *rig.window;
    // The window must be shown and active before QApplication::focusWidget reports the first
    // control.
    QVERIFY(rig.showActive());
    for (const QString& name : offWindow) {
        QWidget* c = w.control(name);
        QVERIFY2(c && c->isVisible() && !inClientArea(&w, c), qPrintable(name));
        // Outlying controls must have the Tab bit cleared from their focus policy, so Tab cannot
        // land on them.
        QVERIFY2(!(c->focusPolicy() & Qt::TabFocus), qPrintable(name));
    }
    QWidget* first = QApplication::focusWidget();
    QVERIFY(first);
    // When the profile gives a tab order, focus starts on its first name; an empty order only
    // requires some focused control.
    if (!w.profile().tabOrder.empty())
        QCOMPARE(first->objectName(), w.profile().tabOrder.front());
    // Both directions must close the round and visit the same set of controls, each once.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        const QList<QWidget*> round = tabRound(key);
        for (QWidget* c : round)
            QVERIFY2(inClientArea(&w, c), qPrintable(c->objectName()));
        QVERIFY(!round.isEmpty());
        QCOMPARE(round.last(), first); // the round closes
        QStringList names = namesOf(round);
        names.sort();
        // Sorted names equal to the key controls in the client area means no visible control is
        // skipped and none is visited twice.
        QCOMPARE(names, keyControlsInClientArea(w));
    }
}

// Enlarged over them, the window lets Tab reach its outlying controls in
// their place in the tab order; shrunk again, it takes the focus off them
// (off the one that has it, too) and Tab passes them by.
void TestProfileWindows::enlargingBringsControlsIntoTheTabOrder() {
    QFETCH(QString, program);
    QFETCH(QStringList, offWindow);
    Rig rig(profileNamed(program));
    CalibrationWindow& w = *rig.window;
    // Recorded before showing, so the window can be shrunk back to its design size later.
    const QSize firstSize = w.size();
    QVERIFY(rig.showActive());
    const QStringList atFirstSize = namesOf(tabRound(Qt::Key_Tab));
    // The union of the window rect and each visible control's place. Resizing to its size assumes
    // outlying controls lie right of or below the origin.
    QRect all = w.rect();
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (c->isVisible())
            all |= placeInWindow(&w, c);
    }
    w.resize(all.size());
    // QTRY_COMPARE waits, since a shown top-level window may apply its resize only after events
    // are processed.
    QTRY_COMPARE(w.size(), all.size());
    const QStringList enlarged = namesOf(tabRound(Qt::Key_Tab));
    QStringList sorted = enlarged;
    sorted.sort();
    QCOMPARE(sorted, keyControlsInClientArea(w));
    // Removing the outlying names must leave the first-size order unchanged, so they slot into the
    // chain without reordering the other stops.
    QStringList others = enlarged;
    for (const QString& name : offWindow) {
        QVERIFY2(enlarged.contains(name), qPrintable(name));
        others.removeAll(name);
    }
    QCOMPARE(others, atFirstSize);
    if (!w.profile().tabOrder.empty()) {
        // The window's own tab order, from the first control round to it.
        QStringList expected;
        for (const QString& name : w.profile().tabOrder) {
            if (w.control(name)->isVisible())
                expected.append(name);
        }
        // The round starts from the first control and ends on it, so the first name moves to the
        // end. Example: order A, B, C gives the expected B, C, A.
        expected.append(expected.takeFirst());
        QCOMPARE(enlarged, expected);
    }

    // Tabs until focus reaches the last outlying control, at most 100 presses, so the shrink below
    // moves focus off a control that has it.
    QWidget* last = w.control(offWindow.last());
    for (int i = 0; i < 100 && QApplication::focusWidget() != last; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), last);
    w.resize(firstSize);
    QTRY_COMPARE(w.size(), firstSize);
    // The focus goes back to the nearest stop before it that is seen.
    QString before;
    // Walks back from the last outlying control through the enlarged round, skipping outlying
    // names. For adjd_rtc this passes Text28, Command29 and the rest, and stops at the first
    // control that is not in the list.
    for (qsizetype i = enlarged.indexOf(offWindow.last()); before.isEmpty() && i > 0; --i) {
        if (!offWindow.contains(enlarged.at(i - 1)))
            before = enlarged.at(i - 1);
    }
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), before);
    QVERIFY(inClientArea(&w, QApplication::focusWidget()));
    // After shrinking, the round must again leave out every outlying control and have as many
    // stops as there are key controls in the client area.
    const QStringList shrunk = namesOf(tabRound(Qt::Key_Tab));
    for (const QString& name : offWindow)
        QVERIFY2(!shrunk.contains(name), qPrintable(name));
    QCOMPARE(shrunk.size(), keyControlsInClientArea(w).size());
}

// Each row names the last control shown before the outlying ones and the registers that only those
// unseen controls write.
void TestProfileWindows::spaceAfterTheLastShownControlWritesNothingUnseen_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("from");       // the last control shown before them
    QTest::addColumn<QStringList>("unseen"); // registers written from beyond the edges
    QTest::newRow("adjd_rtc, after \"A\"") << "adjd_rtc"
                                           << "Command30" << QStringList{"E7", "E8", "M17"};
    QTest::newRow("calr_8do8di3ao3ai, after the day") << "calr_8do8di3ao3ai"
                                                      << "Text27" << QStringList{"E74"};
}

// Tab from the last control before the outlying ones, then Space: whatever
// it presses, it is a control the user sees.
void TestProfileWindows::spaceAfterTheLastShownControlWritesNothingUnseen() {
    QFETCH(QString, program);
    QFETCH(QString, from);
    QFETCH(QStringList, unseen);
    Rig rig(profileNamed(program));
    // settle loads the window and runs its readings, so a pressed control has values to write.
    rig.settle();
    CalibrationWindow& w = *rig.window;
    QVERIFY(rig.showActive());
    // Focus is set directly on the control; the single Tab after it shows where the chain goes
    // next.
    w.control(from)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), w.control(from));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    // Space presses whichever control Tab reached, button or check box, as a user would.
    QTest::keyClick(focus, Qt::Key_Space);
    // Twenty ticks let any write queued by the press go out before the frames are taken.
    rig.ticks(20);
    for (const QByteArray& f : rig.takeWriteFrames()) {
        // Builds the register name from the frame's second byte, as a bank letter, and its third,
        // as a number, matching the form of the unseen list such as "E7" or "M17".
        const QString reg = QLatin1Char(f.at(1)) + QString::number(quint8(f.at(2)));
        QVERIFY2(!unseen.contains(reg), qPrintable(hexBytes(f)));
    }
    // Checked last, so a failure here still follows the write check, and it names the control that
    // took the press.
    QVERIFY2(inClientArea(&w, focus), qPrintable(focus->objectName()));
}

// QTEST_MAIN creates the application object that the focus and window-exposure checks in these
// slots depend on.
QTEST_MAIN(TestProfileWindows)
#include "tst_profile_windows.moc"
