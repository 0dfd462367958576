#include "calibrationwindow.h"

#include "clientareafocus.h"
#include "twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <cmath>
#include <limits>

namespace velor::cal {

namespace {

constexpr int kTicksPerCycle = 10;
constexpr int kRefreshTick = 2;
constexpr int kReadTick = 3;
constexpr int kWriteTick = 5;
constexpr int kSecondRefreshTick = 7;
constexpr quint8 kClockSetRegister = 65;
constexpr int kCheckBoxPauseMs = 100;

const QString kTickLabel = QStringLiteral("Label17");
const QString kLowLabel = QStringLiteral("Label26");
const QString kHighLabel = QStringLiteral("Label27");
const QString kBcdLabel = QStringLiteral("Label41");
const QString kInputGroupSelector = QStringLiteral("Combo1");

qint32 toInt32(double x) {
    if (!std::isfinite(x))
        return 0;
    x = std::clamp(x, double(std::numeric_limits<qint32>::min()),
                   double(std::numeric_limits<qint32>::max()));
    return static_cast<qint32>(x);
}

// A check box that Enter presses as Space does, like every button of the
// window.
class CheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        QCheckBox::keyPressEvent(event);
    }
};

// A caption wider than its button is drawn in a smaller font, down to a
// size that still reads, rather than cut off at both ends.
void fitCaption(QPushButton* button) {
    constexpr double kSmallestPointSize = 6.0;
    constexpr double kStep = 0.5;
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int room = button->width() - 2 * frame - 2;
    QFont f = button->font();
    if (f.pointSizeF() <= 0)
        return;
    bool smaller = false;
    while (QFontMetrics(f).horizontalAdvance(button->text()) > room &&
           f.pointSizeF() - kStep >= kSmallestPointSize) {
        f.setPointSizeF(f.pointSizeF() - kStep);
        smaller = true;
    }
    if (smaller)
        button->setFont(f);
}

} // namespace

QString celsiusText(const QString& reply) {
    bool ok = false;
    const double value = QLocale::c().toDouble(reply.trimmed(), &ok);
    // "nan", "inf" and the like read as numbers but are no temperature.
    if (!ok || !std::isfinite(value))
        return {};
    double tenths = value / 10.0;
    if (tenths == 0)
        tenths = 0; // no "-0"
    QString text = QString::number(tenths, 'g', 15);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    if (tenths >= 0)
        text.prepend(QLatin1Char(' '));
    return text + QStringLiteral(" °C");
}

QString joinedText(const QString& highText, const QString& lowText) {
    // A half whose read failed leaves the row empty, never a made-up number.
    if (highText.isEmpty() || lowText.isEmpty())
        return {};
    const qint32 high = toInt32(roundHalfEven(leadingNumber(highText)));
    // The low half is bits 0..15: a controller that reports it signed ("-1")
    // means 65535.
    double low = leadingNumber(lowText);
    if (low < 0)
        low += 65536.0;
    const double joined = double(lShiftLong(high, 16)) + low;
    // In the user's number format, without thousands separators.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(joined, 'g', 15);
}

bool flagSet(const QString& text) {
    return roundHalfEven(leadingNumber(text)) == 1.0;
}

CalibrationWindow::CalibrationWindow(const Profile& profile, SerialPort* port,
                                     LinkPlatform platform, QWidget* parent)
    : QWidget(parent), m_profile(profile), m_port(port), m_link(port, std::move(platform)),
      m_timer(new QTimer(this)), m_messages(this, QMessageBox::Warning) {
    if (m_port && !m_port->parent())
        m_port->setParent(this);
    showMessage = [this](const QString& text) { m_messages.show(windowTitle(), text); };
    if (m_port) {
        connect(m_port, &SerialPort::failed, this, &CalibrationWindow::portFailed);
    }
    m_timer->setInterval(m_profile.tickMs);
    connect(m_timer, &QTimer::timeout, this, &CalibrationWindow::tick);
    buildControls();
    for (const CommandDef& command : m_profile.commands)
        connectCommand(command);
}

CalibrationWindow::~CalibrationWindow() {
    m_timer->stop();
    if (m_port && m_port->isOpen())
        m_port->close();
}

void CalibrationWindow::buildControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(m_profile.title);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    const QSize client(twipsToPixels(m_profile.clientWidth), twipsToPixels(m_profile.clientHeight));
    resize(client);
    if (m_profile.fixedSize) {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
        setFixedSize(client);
    }

    for (const ControlDef& def : m_profile.controls) {
        QWidget* parent = def.frame.isEmpty() ? this : m_controls.value(def.frame, this);
        QWidget* w = nullptr;
        switch (def.type) {
        case ControlType::Button: {
            auto* button = new QPushButton(def.caption, parent);
            button->setAutoDefault(true); // Enter presses the focused button, as Space does
            w = button;
            break;
        }
        case ControlType::TextBox:
            w = new QLineEdit(def.caption, parent);
            break;
        case ControlType::CheckBox:
            w = new CheckBox(def.caption, parent);
            break;
        case ControlType::Frame:
            w = new QGroupBox(def.caption, parent);
            break;
        case ControlType::Label: {
            auto* label = new QLabel(def.caption, parent);
            // Labels show what the controller sent as it is, never as markup.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (def.border)
                label->setFrameStyle(QFrame::Box | QFrame::Plain);
            if (def.highlight) {
                QPalette pal = label->palette();
                pal.setColor(QPalette::Window, pal.color(QPalette::HighlightedText));
                label->setPalette(pal);
                label->setAutoFillBackground(true);
            }
            w = label;
            break;
        }
        }
        w->setObjectName(def.name);
        w->setGeometry(twipsRect(def.left, def.top, def.width, def.height));
        if (def.pointSize > 0 || !def.fontFamily.isEmpty() || def.bold) {
            QFont f = w->font();
            if (!def.fontFamily.isEmpty())
                f.setFamily(def.fontFamily);
            if (def.pointSize > 0)
                f.setPointSizeF(def.pointSize);
            f.setBold(def.bold);
            w->setFont(f);
        }
        if (auto* button = qobject_cast<QPushButton*>(w))
            fitCaption(button);
        if (!def.visible)
            w->setHidden(true);
        m_controls.insert(def.name, w);
    }
    // Labels lie under the other controls, whatever the order they came in.
    for (QWidget* w : std::as_const(m_controls)) {
        if (qobject_cast<QLabel*>(w))
            w->lower();
    }

    // The hidden input-group selector of the window template.
    m_inputGroup = new QComboBox(this);
    m_inputGroup->setObjectName(kInputGroupSelector);
    m_inputGroup->setEditable(true);
    m_inputGroup->addItems(
        {QStringLiteral("Ain1 - Ain8 (M1-M8)"), QStringLiteral("Ain9 - Ain16(M9 - M16)"),
         QStringLiteral("Ain17 - Ain24 (M17-M24)"), QStringLiteral("Ain25 e Ain26(M25 e M26)")});
    m_inputGroup->setEditText(QStringLiteral("Seleção de entradas"));
    m_inputGroup->setHidden(true);
    m_controls.insert(kInputGroupSelector, m_inputGroup);

    // State holders the engine needs whether or not the profile lists them.
    for (const QString& name : {kTickLabel, kLowLabel, kHighLabel, kBcdLabel})
        ensureLabel(name);
    for (const auto* list : {&m_profile.readings, &m_profile.refresh}) {
        for (const ReadEntry& entry : *list)
            ensureLabel(entry.label);
    }
    for (const JoinedRow& row : m_profile.joinedRows) {
        ensureLabel(row.target);
        ensureLabel(row.highLabel);
        ensureLabel(row.lowLabel);
    }
    for (const SyncEntry& entry : m_profile.sync)
        ensureLabel(entry.flagLabel);

    QWidget* previous = nullptr;
    for (const QString& name : m_profile.tabOrder) {
        QWidget* w = m_controls.value(name);
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    if (!m_profile.tabOrder.empty()) {
        if (QWidget* first = m_controls.value(m_profile.tabOrder.front()))
            first->setFocus();
    }
    // What lies beyond the client area takes no keyboard focus, so no key
    // press acts on a control the user cannot see: in a window that cannot
    // be enlarged never, in a sizable one until the window is enlarged over it.
    new ClientAreaFocus(this, m_controls.values());
}

QLabel* CalibrationWindow::ensureLabel(const QString& name) {
    if (auto* label = qobject_cast<QLabel*>(m_controls.value(name)))
        return label;
    auto* label = new QLabel(name, this);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    label->setHidden(true);
    m_controls.insert(name, label);
    return label;
}

void CalibrationWindow::connectCommand(const CommandDef& command) {
    QWidget* w = m_controls.value(command.control);
    if (!w)
        return;
    if (command.kind == CommandKind::CheckBox) {
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            connect(box, &QCheckBox::toggled, this,
                    [this, &command](bool checked) { pressCheckBox(command, checked); });
        }
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button)
        return;
    connect(button, &QAbstractButton::clicked, this, [this, &command] {
        switch (command.kind) {
        case CommandKind::Value:
            pressValue(command, true);
            break;
        case CommandKind::ValueNoRestart:
            pressValue(command, false);
            break;
        case CommandKind::Bcd:
            pressBcd(command);
            break;
        case CommandKind::QueueOnly:
            pressQueueOnly(command);
            break;
        case CommandKind::ReadNow:
            pressReadNow(command);
            break;
        case CommandKind::CheckBox:
            break;
        }
    });
}

QString CalibrationWindow::text(const QString& name) const {
    QWidget* w = m_controls.value(name);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(w))
        return frame->title();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    return {};
}

void CalibrationWindow::setText(const QString& label, const QString& text) {
    ensureLabel(label)->setText(text);
}

// --- Life cycle -----------------------------------------------------------------

QString CalibrationWindow::load(int portNumber) {
    m_port->setPortNumber(portNumber);
    if (!m_port->open()) {
        return tr("Não foi possível abrir a porta %1: %2.")
            .arg(m_port->portName(), m_port->errorString());
    }
    selectInputGroup(0);
    m_pendingCode = 0;
    m_syncCheckBoxes = true;
    m_timer->start();
    return {};
}

QString CalibrationWindow::reopenPort(int portNumber) {
    m_port->close();
    m_port->setPortNumber(portNumber);
    if (!m_port->open()) {
        return tr("Não foi possível abrir a porta %1: %2.")
            .arg(m_port->portName(), m_port->errorString());
    }
    return {};
}

void CalibrationWindow::portFailed(const QString& message) {
    m_portLost = true;
    showMessage(message);
    // Whatever device answers after a replug, a write asked for before the
    // loss does not go to it unasked.
    dropQueuedWrite();
}

void CalibrationWindow::reopenLostPort() {
    // The same COM name is tried once a cycle; it stays closed until the
    // device behind it is back.
    if (!m_port->isOpen() && !m_port->open())
        return;
    m_portLost = false;
    m_displayRefresh = true;
    showMessage(tr("A porta %1 voltou.").arg(m_port->portName()));
}

bool CalibrationWindow::refuseWriteWhileClosed() {
    if (m_port && m_port->isOpen())
        return false;
    showMessage(tr("A escrita não foi enviada porque a porta %1 está fechada.")
                    .arg(m_port ? m_port->portName() : QString()));
    return true;
}

void CalibrationWindow::dropQueuedWrite() {
    if (m_pendingCode == 0)
        return;
    m_pendingCode = 0;
    refuseWriteWhileClosed();
}

void CalibrationWindow::closeEvent(QCloseEvent* event) {
    m_timer->stop();
    // The program ends: a read or pause under way (the close came from
    // inside its yield) returns at once, and so does the rest of its tick.
    m_link.shutDown();
    if (m_port)
        m_port->close();
    m_messages.close();
    emit closed();
    QWidget::closeEvent(event);
}

bool CalibrationWindow::event(QEvent* event) {
    // Closed while a handler waits inside a read or a pause: delete the
    // window once that handler has returned, never under it.
    if (event->type() == QEvent::DeferredDelete && m_busy > 0) {
        m_deleteWhenIdle = true;
        return true;
    }
    return QWidget::event(event);
}

CalibrationWindow::Busy::Busy(CalibrationWindow* window) : m_window(window) {
    ++m_window->m_busy;
}

CalibrationWindow::Busy::~Busy() {
    if (--m_window->m_busy == 0 && m_window->m_deleteWhenIdle) {
        m_window->m_deleteWhenIdle = false;
        m_window->deleteLater();
    }
}

void CalibrationWindow::selectInputGroup(int index) {
    m_inputGroup->setCurrentIndex(index);
    // Input group 0 is the only one: its buttons are enabled from the start.
    m_pollTick = 0;
    m_displayRefresh = true;
}

// --- Poll cycle -----------------------------------------------------------------

void CalibrationWindow::tick() {
    if (m_inTick || m_link.isShutDown())
        return;
    const Busy busy(this);
    m_inTick = true;

    ++m_pollTick;
    setText(kTickLabel, QString::number(m_pollTick));
    if (m_pollTick == 1 && m_portLost)
        reopenLostPort();
    if (m_pollTick == kRefreshTick && m_displayRefresh)
        refreshCalibration();
    if (m_pollTick == kReadTick)
        readReadings();
    if (m_pollTick == kWriteTick)
        dispatchWrite();
    if (m_pollTick == kSecondRefreshTick && m_displayRefresh) {
        const quint64 presses = m_presses;
        refreshCalibration();
        // A press during the refresh keeps its own request for a refresh.
        if (m_presses == presses)
            m_displayRefresh = false;
    }
    if (m_pollTick >= kTicksPerCycle) {
        if (m_syncCheckBoxes)
            syncCheckBoxes();
        m_pollTick = 0;
    }

    m_inTick = false;
}

QString CalibrationWindow::readRegister(Reg reg) {
    if (m_profile.frames == FrameForm::Padded)
        return m_link.readEPadded(reg.number);
    return m_link.read(reg.bank, reg.number);
}

bool CalibrationWindow::writeE(quint8 reg) {
    if (m_profile.frames == FrameForm::Padded)
        return m_link.writeEPadded(reg, staged());
    return m_link.writeE(reg, staged());
}

void CalibrationWindow::refreshCalibration() {
    for (const ReadEntry& entry : m_profile.refresh) {
        if (m_link.isShutDown())
            return;
        setText(entry.label, readRegister(entry.reg));
        if (m_profile.refreshPauseMs > 0)
            m_link.wait(m_profile.refreshPauseMs);
    }
}

void CalibrationWindow::readReadings() {
    for (const ReadEntry& entry : m_profile.readings) {
        if (m_link.isShutDown())
            return;
        const QString reply = readRegister(entry.reg);
        setText(entry.label, entry.format == Format::Celsius ? celsiusText(reply) : reply);
    }
    for (const JoinedRow& row : m_profile.joinedRows)
        setText(row.target, joinedText(text(row.highLabel), text(row.lowLabel)));
}

void CalibrationWindow::dispatchWrite() {
    const DispatchTable& table = m_profile.dispatch;
    const int code = m_pendingCode;
    if (!m_port->isOpen()) {
        dropQueuedWrite();
        return;
    }
    // Codes from queuedFrom to 60 stay queued.
    if (code >= table.queuedFrom && code <= kLastQueuedCode)
        return;
    // The code leaves the queue as its frames go out: a press made meanwhile
    // (a "WM" waits 50 ms) is queued for the next write tick, and a port lost
    // after a frame went out finds no write of this code left to drop.
    m_pendingCode = 0;
    if (code < table.queuedFrom && table.codeIsERegister) {
        if (code > 0 && !writeE(static_cast<quint8>(code)))
            refuseWriteWhileClosed();
        return;
    }
    if (const DispatchRule* rule = dispatchRule(table, code))
        runAction(rule->action);
}

void CalibrationWindow::runAction(const Action& action) {
    const auto reg = static_cast<quint8>(action.reg);
    switch (action.kind) {
    case ActionKind::WriteM:
        if (!m_link.writeM(reg, staged()))
            refuseWriteWhileClosed();
        break;
    case ActionKind::WriteE:
        if (!writeE(reg))
            refuseWriteWhileClosed();
        break;
    case ActionKind::ClockSet:
        clockSet(action);
        break;
    }
}

void CalibrationWindow::clockSet(const Action& action) {
    // The box is read as it stands now; an entry the field does not take
    // (a queue-only button reads its box only here) sends nothing.
    const std::optional<quint8> field = clockEntry(action.textBox, action.field);
    if (!field)
        return;
    const quint64 presses = m_queuedPresses;
    // A clock field is one byte: its high byte is 0, whatever an earlier
    // press left staged.
    const ValueBytes fieldBytes{0, *field};
    const ValueBytes selectorBytes{0, static_cast<quint8>(action.selector & 0xFF)};
    stage(fieldBytes);
    if (!m_link.writeM(static_cast<quint8>(action.reg), fieldBytes)) {
        refuseWriteWhileClosed();
        return;
    }
    if (m_queuedPresses == presses)
        stage(selectorBytes);
    if (!m_link.writeM(kClockSetRegister, selectorBytes)) {
        // The field is on the wire, its selector is not: the controller has
        // not taken the new value.
        showMessage(tr("O acerto do relógio (campo \"%1\") foi interrompido: a porta %2 fechou "
                       "antes do fim. Repita o acerto.")
                        .arg(action.field.name, m_port->portName()));
    }
}

const Action* CalibrationWindow::clockAction(int code) const {
    const DispatchRule* rule = dispatchRule(m_profile.dispatch, code);
    return rule && rule->action.kind == ActionKind::ClockSet ? &rule->action : nullptr;
}

std::optional<quint8> CalibrationWindow::clockEntry(const QString& textBox,
                                                    const ClockField& field) {
    const QString entry = text(textBox);
    const std::optional<quint8> byte = clockFieldByte(entry, field);
    if (!byte)
        showMessage(clockFieldMessage(entry, field));
    return byte;
}

bool CalibrationWindow::refuseClockEntry(int code) {
    const Action* clock = clockAction(code);
    return clock && !clockEntry(clock->textBox, clock->field);
}

void CalibrationWindow::syncCheckBoxes() {
    for (const SyncEntry& entry : m_profile.sync) {
        if (auto* box = qobject_cast<QCheckBox*>(m_controls.value(entry.checkBox)))
            box->setChecked(flagSet(text(entry.flagLabel)));
    }
    m_syncCheckBoxes = false;
}

// --- Commands -------------------------------------------------------------------

void CalibrationWindow::stage(ValueBytes bytes) {
    setText(kLowLabel, QString::number(bytes.low));
    setText(kHighLabel, QString::number(bytes.high));
}

ValueBytes CalibrationWindow::staged() const {
    return {stagedByte(text(kHighLabel)).value_or(0), stagedByte(text(kLowLabel)).value_or(0)};
}

void CalibrationWindow::queue(int code, bool restart) {
    m_pendingCode = code;
    ++m_presses;
    ++m_queuedPresses;
    if (restart) {
        m_pollTick = 0;
        m_displayRefresh = true;
    }
}

void CalibrationWindow::pressValue(const CommandDef& command, bool restart) {
    if (refuseWriteWhileClosed() || refuseClockEntry(command.code))
        return;
    const QString entry = text(command.textBox);
    const std::optional<qint32> value = typedValue(entry);
    if (!value) {
        showMessage(typedValueMessage(entry));
        return;
    }
    stage(splitValue(*value));
    queue(command.code, restart);
}

void CalibrationWindow::pressBcd(const CommandDef& command) {
    if (refuseWriteWhileClosed())
        return;
    // The field that the code sets; a button whose code sets none takes any
    // two-digit number.
    const Action* clock = clockAction(command.code);
    const ClockField field = clock ? clock->field : ClockField{text(command.control)};
    const std::optional<quint8> bcd = clockEntry(command.textBox, field);
    if (!bcd)
        return;
    setText(kBcdLabel, QString::number(*bcd));
    stage({0, *bcd});
    queue(command.code, true);
}

void CalibrationWindow::pressQueueOnly(const CommandDef& command) {
    if (refuseWriteWhileClosed() || refuseClockEntry(command.code))
        return;
    queue(command.code, false);
}

void CalibrationWindow::pressCheckBox(const CommandDef& command, bool checked) {
    if (refuseWriteWhileClosed()) {
        // The box keeps showing what the controller holds.
        if (auto* box = qobject_cast<QCheckBox*>(m_controls.value(command.control))) {
            const QSignalBlocker quiet(box);
            box->setChecked(!checked);
        }
        return;
    }
    const Busy busy(this);
    stage({0, static_cast<quint8>(checked ? 1 : 0)});
    queue(command.code, false);
    m_link.wait(kCheckBoxPauseMs);
    m_pollTick = 0;
    m_displayRefresh = true;
}

void CalibrationWindow::pressReadNow(const CommandDef& command) {
    const Busy busy(this);
    ++m_presses; // its refresh request outlives a refresh of tick 7 that is running
    m_displayRefresh = true;
    for (const ReadEntry& entry : command.reads)
        setText(entry.label, readRegister(entry.reg));
}

} // namespace velor::cal
