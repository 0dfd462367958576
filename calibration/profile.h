#pragma once

// A model profile is the plain description of one calibration build: its
// window, what each control queues, what the poll cycle reads and how the
// write tick turns a queued code into frames. The engine (CalibrationWindow)
// interprets it; a build is a profile and a three-line main().

#include "clockfield.h"
#include "protocol.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace velor::cal {

struct Reg {
    Bank bank = Bank::M;
    std::uint8_t number = 0;
};

inline constexpr Reg M(int n) {
    return {Bank::M, static_cast<std::uint8_t>(n)};
}
inline constexpr Reg E(int n) {
    return {Bank::E, static_cast<std::uint8_t>(n)};
}

enum class ControlType { Button, TextBox, Label, CheckBox, Frame };

// One control of the main window. Geometry is in twips (1/1440 inch),
// relative to the client area or, for frame members, to the frame.
struct ControlDef {
    ControlType type = ControlType::Label;
    QString name;    // objectName
    QString caption; // caption, or initial text of a text box
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString frame;        // name of the holding frame, empty for the client area
    bool visible = true;  // hidden template controls exist but are never usable
    double pointSize = 0; // 0: the window's font
    QString fontFamily;   // empty: the window's font
    bool bold = false;
    bool border = false;    // label: single border
    bool highlight = false; // label: the system's highlight-text colour as background
};

// How a reading's reply text is put into its label.
enum class Format {
    Text,    // the reply text unchanged
    Celsius, // value / 10 followed by " °C"
};

struct ReadEntry {
    QString label;
    Reg reg;
    Format format = Format::Text;
};

// A label computed after the readings: two 16-bit registers (already read
// into their labels) joined into one signed 32-bit value.
struct JoinedRow {
    QString target;
    QString highLabel;
    QString lowLabel;
};

enum class CommandKind {
    Value,          // stage the typed value, queue, restart the cycle with a refresh
    ValueNoRestart, // stage and queue only
    Bcd,            // stage the two-digit BCD of the entry (high byte 0), queue, restart
    QueueOnly,      // queue only
    CheckBox,       // a check box: stage 1/0, queue, pause 100 ms, restart
    ReadNow,        // request a refresh and read a list of registers at once
};

struct CommandDef {
    QString control;
    CommandKind kind = CommandKind::Value;
    int code = 0;
    QString textBox;              // Value, ValueNoRestart, Bcd
    std::vector<ReadEntry> reads; // ReadNow
};

enum class ActionKind {
    WriteM,   // "WM" reg with the staged bytes
    WriteE,   // "WE" reg with the staged bytes
    ClockSet, // field from a text box into reg, then its selector into M65
};

struct Action {
    ActionKind kind = ActionKind::WriteE;
    int reg = 0;
    QString textBox;  // ClockSet
    int selector = 0; // ClockSet
    ClockField field; // ClockSet: what the text box must hold
};

struct DispatchRule {
    int code = 0;
    Action action;
};

// Codes from a dispatch table's `queuedFrom` up to this one are written by
// no rule: they stay queued.
constexpr int kLastQueuedCode = 60;

// Write tick: codes below `queuedFrom` go by `below` or, when
// `codeIsERegister`, code c writes "WE" c with the staged bytes; codes above
// 60 go by `above`; codes from `queuedFrom` to 60 stay queued. Rules are tried
// in list order.
struct DispatchTable {
    int queuedFrom = 40;          // the first code that stays queued
    bool codeIsERegister = false; // a code below queuedFrom is the E register it writes
    std::vector<DispatchRule> below;
    std::vector<DispatchRule> above;
};

// The rule of a list that the write tick runs for a code; nullptr when the
// code is written to its own E register, when it stays queued or when no rule
// lists it.
inline const DispatchRule* dispatchRule(const DispatchTable& table, int code) {
    const std::vector<DispatchRule>* rules = nullptr;
    if (code < table.queuedFrom && !table.codeIsERegister)
        rules = &table.below;
    else if (code > kLastQueuedCode)
        rules = &table.above;
    if (!rules)
        return nullptr;
    for (const DispatchRule& rule : *rules) {
        if (rule.code == code)
            return &rule;
    }
    return nullptr;
}

// How the window's frames look on the wire.
enum class FrameForm {
    Plain,  // "WM"/"WE"/"RM"/"RE", register, [high, low], CR
    Padded, // station byte 1, "WE"/"RE", register, [high, low], 255 up to eight bytes;
            // E registers only
};

struct SyncEntry {
    QString checkBox;
    QString flagLabel;
};

struct Profile {
    QString program;
    QString title;
    int clientWidth = 0; // twips
    int clientHeight = 0;
    std::vector<ControlDef> controls; // frames before their members
    std::vector<QString> tabOrder;    // the first one has the focus at start
    std::vector<CommandDef> commands;
    std::vector<ReadEntry> readings; // tick 3
    std::vector<JoinedRow> joinedRows;
    std::vector<ReadEntry> refresh; // ticks 2 and 7
    DispatchTable dispatch;
    std::vector<SyncEntry> sync;
    bool reopenPortOnOpen = true; // close and reopen the port right after opening
    int tickMs = 30;              // interval of the poll timer
    FrameForm frames = FrameForm::Plain;
    int refreshPauseMs = 0; // pause after each read of the refresh
    // The user cannot resize the window, which has no minimize or maximize
    // button.
    bool fixedSize = false;
};

} // namespace velor::cal

// Builders that keep the profile tables short.
namespace velor::cal::def {

inline ControlDef control(ControlType type, const char* name, const char* caption, int left,
                          int top, int width, int height, const char* frame = "") {
    ControlDef d;
    d.type = type;
    d.name = QString::fromUtf8(name);
    d.caption = QString::fromUtf8(caption);
    d.left = left;
    d.top = top;
    d.width = width;
    d.height = height;
    d.frame = QString::fromUtf8(frame);
    return d;
}

// A template control the build keeps but never shows.
inline ControlDef hidden(ControlType type, const char* name, const char* caption,
                         const char* frame = "") {
    ControlDef d = control(type, name, caption, 0, 0, 0, 0, frame);
    d.visible = false;
    return d;
}

// The "{" that brackets an input's zero and span rows.
inline ControlDef brace(const char* name, int left, int top) {
    ControlDef d = control(ControlType::Label, name, "{", left, top, 495, 1215);
    d.pointSize = 39;
    d.fontFamily = QStringLiteral("MS Sans Serif");
    return d;
}

inline CommandDef command(const char* control, CommandKind kind, int code,
                          const char* textBox = "") {
    CommandDef d;
    d.control = QString::fromLatin1(control);
    d.kind = kind;
    d.code = code;
    d.textBox = QString::fromLatin1(textBox);
    return d;
}

inline CommandDef value(const char* control, int code, const char* textBox) {
    return command(control, CommandKind::Value, code, textBox);
}

inline ReadEntry read(const char* label, Reg reg, Format format = Format::Text) {
    return {QString::fromLatin1(label), reg, format};
}

inline DispatchRule write(int code, ActionKind kind, int reg) {
    DispatchRule rule;
    rule.code = code;
    rule.action.kind = kind;
    rule.action.reg = reg;
    return rule;
}
inline DispatchRule writeM(int code, int reg) {
    return write(code, ActionKind::WriteM, reg);
}
inline DispatchRule writeE(int code, int reg) {
    return write(code, ActionKind::WriteE, reg);
}
// The clock's and the date's fields with their ranges.
inline ClockField clockSeconds() {
    return {QStringLiteral("segundos"), 0, 59, ClockDigits::Bcd};
}
inline ClockField clockMinutes() {
    return {QStringLiteral("minutos"), 0, 59, ClockDigits::Bcd};
}
inline ClockField clockHours() {
    return {QStringLiteral("horas"), 0, 23, ClockDigits::Bcd};
}
// The clock's day field: two BCD digits, or in some builds one plain digit.
inline ClockField clockDay(ClockDigits digits = ClockDigits::Bcd) {
    return {QStringLiteral("dia (relógio)"), 0, digits == ClockDigits::Bcd ? 99 : 9, digits};
}
inline ClockField dateDay() {
    return {QStringLiteral("dia (data)"), 1, 31, ClockDigits::Bcd};
}
inline ClockField dateMonth() {
    return {QStringLiteral("mês"), 1, 12, ClockDigits::Bcd};
}
inline ClockField dateYear() {
    return {QStringLiteral("ano"), 0, 99, ClockDigits::Bcd};
}

// A clock (or date) field: the code is also the register written.
inline DispatchRule clockSet(int code, const char* textBox, int selector, ClockField field) {
    DispatchRule rule = write(code, ActionKind::ClockSet, code);
    rule.action.textBox = QString::fromLatin1(textBox);
    rule.action.selector = selector;
    rule.action.field = std::move(field);
    return rule;
}

// Adds the four clock fields of the window template: seconds, minutes, hours
// and the day field from Text9, Text10, Text11 and Text27 into M66 to M69,
// with selectors 1 to 4.
inline void addClockFields(std::vector<DispatchRule>& rules, ClockDigits day = ClockDigits::Bcd) {
    rules.push_back(clockSet(66, "Text9", 1, clockSeconds()));
    rules.push_back(clockSet(67, "Text10", 2, clockMinutes()));
    rules.push_back(clockSet(68, "Text11", 3, clockHours()));
    rules.push_back(clockSet(69, "Text27", 4, clockDay(day)));
}

inline SyncEntry sync(const char* checkBox, const char* flagLabel) {
    return {QString::fromLatin1(checkBox), QString::fromLatin1(flagLabel)};
}

inline std::vector<QString> names(std::initializer_list<const char*> list) {
    std::vector<QString> out;
    for (const char* n : list)
        out.push_back(QString::fromLatin1(n));
    return out;
}

} // namespace velor::cal::def
