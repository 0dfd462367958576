/*
 * Drives one controller from a single window: a front panel of readout, bars and parameter boxes,
 * a strip chart, and the serial and address buttons. Three Tickers run the work. A connect opens
 * the port and starts the probe, which reads one register on tick 5 and on tick 10 decides whether
 * polling starts. The poll sends a queued parameter write on tick 2 and reads six registers on
 * tick 4. The chart ticker plots once per tick. m_readingsEpoch is shared by these paths:
 * forgetReadings bumps it, and any read already in progress then throws its reply away. Only one
 * write can be queued at a time, as m_pendingCode, and a new one replaces it.
 */
#include "supervisorwindow.h"

#include "panel.h"
#include "stripchart.h"

#include "comports.h"
#include "twips.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

namespace velor::pid {

namespace {

const QString kTitle = QStringLiteral("Supervisão de PID >>>  VELOR-B");
// Texts for the state line. kConnecting2 replaces kConnecting when the probe sends its read on
// tick 5.
const QString kDisconnected = QStringLiteral("Desconectado");
const QString kConnecting = QStringLiteral("Conectando...");
const QString kConnecting2 = QStringLiteral("Conectando....");
const QString kConnected = QStringLiteral("VELOR-B conectado");
const QString kFailed = QStringLiteral("falha conexão");
const QString kAdjusted = QStringLiteral("Serial ajustada");

// Client area in twips.
constexpr int kClientWidth = 15240;
// The message line goes below this height, at kClientHeight + 15, so the window is made
// kMessageHeight taller than the client area.
constexpr int kClientHeight = 9585;
// The message line below the controls.
constexpr int kMessageHeight = 300;

// Returns the same pointer with its own type, so a widget can be created, named and placed in one
// expression.
template <class W> W* place(W* w, const QString& name, QRect r) {
    w->setObjectName(name);
    w->setGeometry(r);
    return w;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect r) {
    auto* l = new QLabel(text, parent);
    // Replies are shown as they came, never read as markup.
    l->setTextFormat(Qt::PlainText);
    return place(l, name, r);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, QRect r) {
    auto* b = place(new QPushButton(text, parent), name, r);
    b->setAutoDefault(true); // Enter presses the focused button, as Space does
    return b;
}

QLineEdit* box(QWidget* parent, const QString& name, const QString& text, QRect r) {
    return place(new QLineEdit(text, parent), name, r);
}

// The parameter a write code carries, as the operator knows it.
QString parameterName(int code) {
    // A code other than the four writes is shown as its number.
    switch (code) {
    case WriteSp:
        return QStringLiteral("SP");
    case WriteGp:
        return QStringLiteral("GP");
    case WriteTi:
        return QStringLiteral("TI");
    case WriteTd:
        return QStringLiteral("TD");
    }
    return QString::number(code);
}

// A message with a further note after it.
QString withNote(const QString& message, const QString& note) {
    // If either part is empty the other stands alone: "falha conexão" with "valor de SP não
    // enviado" gives "falha conexão; valor de SP não enviado".
    if (note.isEmpty())
        return message;
    return message.isEmpty() ? note : message + QStringLiteral("; ") + note;
}

} // namespace

// --- Ticker -------------------------------------------------------------------------

Ticker::Ticker(const QString& name, int intervalMs, QObject* parent) : QObject(parent) {
    setObjectName(name);
    // The base interval is kept so that setScale always scales from it, not from a value already
    // scaled.
    m_interval = intervalMs;
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Ticker::tick);
}

void Ticker::setManual(bool manual) {
    // Manual mode stops the timer but keeps m_running, so leaving manual mode restarts a ticker
    // that had been started.
    m_manual = manual;
    if (manual)
        m_timer.stop();
    else if (m_running)
        m_timer.start();
}

void Ticker::setScale(double scale) {
    // The result never drops below 1 ms: a 100 ms interval with scale 0.004 gives 0.4, which
    // rounds to 0 and is raised to 1.
    m_timer.setInterval(std::max(1, int(std::lround(m_interval * scale))));
}

void Ticker::start() {
    // Marked as running even in manual mode, so a later setManual(false) starts it.
    m_running = true;
    if (!m_manual)
        m_timer.start();
}

void Ticker::stop() {
    // Clearing m_running means leaving manual mode will not restart this ticker.
    m_running = false;
    m_timer.stop();
}

// --- Window -------------------------------------------------------------------------

SupervisorWindow::SupervisorWindow(SerialPort* port, LinkPlatform platform, QWidget* parent)
    : QWidget(parent), m_link(port, std::move(platform)),
      m_pollTimer(new Ticker(QStringLiteral("Timer1"), kPollMs, this)),
      m_probeTimer(new Ticker(QStringLiteral("Timer2"), kProbeMs, this)),
      m_chartTimer(new Ticker(QStringLiteral("Timer3"), kChartMs, this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kTitle);
    setWindowIcon(supervisorIcon());
    // The height includes the message line below the controls.
    resize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight + kMessageHeight));
    {
        // Small captions, as the controls' sizes expect.
        QFont f(QStringLiteral("DejaVu Sans Condensed"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(7.5);
        setFont(f);
    }
    // The widgets must exist before the connections and the opening state below use them.
    buildUi();

    connect(m_pollTimer, &Ticker::tick, this, &SupervisorWindow::pollTickEvent);
    connect(m_probeTimer, &Ticker::tick, this, &SupervisorWindow::probeTickEvent);
    connect(m_chartTimer, &Ticker::tick, this, &SupervisorWindow::chartTickEvent);
    // A null port is allowed: the serial handlers check for one and return early.
    if (port)
        connect(port, &SerialPort::failed, this, &SupervisorWindow::portFailed);

    // The serial line as stored: 19200 baud, 8 data bits, port 1.
    if (port) {
        LineSettings s = port->settings();
        s.baudRate = 19200;
        s.dataBits = 8;
        port->setSettings(s);
        port->setPortNumber(1);
    }

    // Opening state.
    m_manualSlider->setValue(1000);
    m_manualSlider->setEnabled(false);
    setState(kDisconnected);
    m_lineSettingsEntry->setText(port ? settingsText(port->settings()) : QString());
    // Shows the COM number of the current port name when it has one, otherwise "1".
    m_portEntry->setText(port && comNumber(port->portName())
                             ? QString::number(*comNumber(port->portName()))
                             : QStringLiteral("1"));
    m_loopSelector->setEditText(QStringLiteral("1"));
    // The refresh counters count up to 3, so starting at 1 lets the first two complete reads fill
    // the GP, TI, TD and SP boxes.
    m_refreshGp = 1;
    m_refreshTiTdSp = 1;
    setUpChart();
}

SupervisorWindow::~SupervisorWindow() {
    // Closes the port so it is not left open after the window goes away.
    if (SerialPort* p = m_link.port())
        p->close();
}

void SupervisorWindow::buildUi() {
    // Loop panel with the front-panel picture.
    auto* panel = new QLabel(this);
    panel->setPixmap(frontPanelPicture());
    m_loopPanel = place(panel, QStringLiteral("Picture1"), twipsRect(265, 0, 3855, 8295));

    // A starting text only: redraw replaces it with the PV reading.
    m_readout = label(m_loopPanel, QStringLiteral("Label6"), QStringLiteral("0,0"),
                      twipsRect(480, 480, 2655, 975));
    m_readout->setAlignment(Qt::AlignCenter);
    m_readout->setAutoFillBackground(true);
    {
        QPalette pal = m_readout->palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        m_readout->setPalette(pal);
        QFont f(QStringLiteral("Microsoft Sans Serif"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(39);
        f.setBold(true);
        f.setItalic(true);
        m_readout->setFont(f);
    }

    auto* panelCaption = label(m_loopPanel, QStringLiteral("Label9"), QStringLiteral("PID - 1"),
                               twipsRect(1800, 1680, 1095, 255));
    {
        QFont f(QStringLiteral("Terminal"));
        f.setStyleHint(QFont::Monospace);
        f.setPointSizeF(13.5);
        panelCaption->setFont(f);
        QPalette pal = panelCaption->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        panelCaption->setPalette(pal);
    }

    m_loopSelector = place(new QComboBox(m_loopPanel), QStringLiteral("Combo1"),
                           twipsRect(2280, 1670, 735, 315));
    m_loopSelector->setEditable(true);
    // Loops typed into the box are never added to the list of four.
    m_loopSelector->setInsertPolicy(QComboBox::NoInsert);
    m_loopSelector->addItems(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // activated fires only when an item is picked from the list, so a typed loop does not reset
    // the refresh counters.
    connect(m_loopSelector, &QComboBox::activated, this, &SupervisorWindow::loopPicked);
    // Both the combo box and its line edit are filtered, because key presses in the text reach the
    // line edit.
    m_loopSelector->installEventFilter(this);
    m_loopSelector->lineEdit()->installEventFilter(this);

    auto* pidFrame = place(new QGroupBox(QStringLiteral("Ajuste PID - 1"), m_loopPanel),
                           QStringLiteral("Frame1"), twipsRect(1440, 2280, 2055, 1455));
    m_gpEntry =
        box(pidFrame, QStringLiteral("Text2"), QStringLiteral("0"), twipsRect(120, 240, 735, 285));
    m_tiEntry =
        box(pidFrame, QStringLiteral("Text3"), QStringLiteral("0"), twipsRect(120, 600, 735, 285));
    m_tdEntry =
        box(pidFrame, QStringLiteral("Text4"), QStringLiteral("0"), twipsRect(120, 960, 735, 285));
    auto* sendGpButton = button(pidFrame, QStringLiteral("Command2"), QStringLiteral("Envia-GP"),
                                twipsRect(960, 240, 975, 255));
    auto* sendTiButton = button(pidFrame, QStringLiteral("Command3"), QStringLiteral("Envia-TI"),
                                twipsRect(960, 600, 975, 255));
    auto* sendTdButton = button(pidFrame, QStringLiteral("Command4"), QStringLiteral("Envia-TD"),
                                twipsRect(960, 960, 975, 255));
    connect(sendGpButton, &QPushButton::clicked, this, &SupervisorWindow::sendGp);
    connect(sendTiButton, &QPushButton::clicked, this, &SupervisorWindow::sendTi);
    connect(sendTdButton, &QPushButton::clicked, this, &SupervisorWindow::sendTd);

    auto* setPointFrame = place(new QGroupBox(QStringLiteral("Set - Point (SP)"), m_loopPanel),
                                QStringLiteral("Frame2"), twipsRect(2160, 4200, 1335, 975));
    m_spEntry = box(setPointFrame, QStringLiteral("Text5"), QStringLiteral("0"),
                    twipsRect(240, 240, 855, 285));
    auto* sendSpButton = button(setPointFrame, QStringLiteral("Command5"), QStringLiteral("Envia"),
                                twipsRect(360, 600, 615, 255));
    connect(sendSpButton, &QPushButton::clicked, this, &SupervisorWindow::sendSp);
    // Both frames get white captions and no background, so the front-panel picture shows through
    // them.
    for (QWidget* f : {static_cast<QWidget*>(pidFrame), static_cast<QWidget*>(setPointFrame)}) {
        QPalette pal = f->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        f->setPalette(pal);
        f->setAutoFillBackground(false);
    }

    m_manualSlider = place(new QScrollBar(Qt::Vertical, m_loopPanel), QStringLiteral("VScroll1"),
                           twipsRect(2040, 5400, 255, 2295));
    m_manualSlider->setRange(0, 1000);
    m_manualToggle = button(m_loopPanel, QStringLiteral("Command16"), QStringLiteral("Manual"),
                            twipsRect(2520, 5520, 975, 495));
    connect(m_manualToggle, &QPushButton::clicked, this, &SupervisorWindow::toggleManual);

    // Bars on the window, above the panel.
    const QColor colours[3] = {QColor(255, 0, 0), QColor(0, 192, 192), QColor(255, 255, 0)};
    const int lefts[3] = {740, 1340, 1872};
    const int widths[3] = {330, 330, 320};
    for (int i = 0; i < 3; ++i) {
        auto* bar = new QWidget(this);
        bar->setAutoFillBackground(true);
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Window, colours[i]);
        bar->setPalette(pal);
        // The height of 120 twips is only a starting value: placeBar resets the top and bottom
        // from each reading.
        m_bars[i] = place(bar, QStringLiteral("Picture%1").arg(i + 2),
                          twipsRect(lefts[i], 7560, widths[i], 120));
        // The bars are children of the window, not of the panel, so raise keeps them above the
        // panel picture they overlap.
        bar->raise();
    }

    m_chart = place(new StripChart(this), QStringLiteral("graf1"), twipsRect(4200, 0, 10980, 8250));

    auto* connectButton =
        button(this, QStringLiteral("Command10"), QStringLiteral("Conectar serial"),
               twipsRect(360, 8400, 1335, 495));
    auto* disconnectButton =
        button(this, QStringLiteral("Command11"), QStringLiteral("Desconectar Serial"),
               twipsRect(360, 9000, 1335, 495));
    label(this, QStringLiteral("Label15"), QStringLiteral("Baud-Rate"),
          twipsRect(1920, 8400, 1215, 255));
    m_lineSettingsEntry = box(this, QStringLiteral("Text9"), {}, twipsRect(1800, 8640, 1335, 285));
    auto* adjustButton = button(this, QStringLiteral("Command12"), QStringLiteral("Ajustar serial"),
                                twipsRect(1800, 9000, 1335, 495));
    m_stateLine = label(this, QStringLiteral("Label17"), {}, twipsRect(3240, 8640, 1815, 255));
    label(this, QStringLiteral("Label16"), QStringLiteral("Número Porta"),
          twipsRect(3240, 9000, 1335, 255));
    m_portEntry = box(this, QStringLiteral("Text10"), {}, twipsRect(3240, 9240, 1335, 285));
    auto* fetchAddressButton =
        button(this, QStringLiteral("Command14"), QStringLiteral("Busca endereço"),
               twipsRect(5280, 8520, 1695, 375));
    m_controllerAddress = label(this, QStringLiteral("Label19"), QStringLiteral("1"),
                                twipsRect(7080, 8640, 735, 375));
    m_newAddressEntry =
        box(this, QStringLiteral("Text11"), QStringLiteral("0"), twipsRect(8040, 8640, 735, 285));
    auto* writeAddressButton =
        button(this, QStringLiteral("Command15"), QStringLiteral("Escreve endereço"),
               twipsRect(8040, 9000, 1695, 375));
    auto* clearChartButton =
        button(this, QStringLiteral("Command13"), QStringLiteral("Limpa Gráfico"),
               twipsRect(9720, 8400, 1575, 375));
    // Shows the raw TD reply just as it arrived. It starts with its own name as text.
    m_tdReply = label(this, QStringLiteral("Label18"), QStringLiteral("Label18"),
                      twipsRect(11880, 8640, 1575, 495));
    m_pickedLoop = label(this, QStringLiteral("Label20"), QStringLiteral("Label20"),
                         twipsRect(13920, 8280, 855, 375));
    // Problems are told on a line of their own below the controls, so the
    // connection state keeps its place.
    m_message = label(this, QStringLiteral("Mensagem"), {},
                      twipsRect(360, kClientHeight + 15, kClientWidth - 720, 270));
    {
        QPalette pal = m_message->palette();
        pal.setColor(QPalette::WindowText, QColor(170, 0, 0));
        m_message->setPalette(pal);
    }

    connect(connectButton, &QPushButton::clicked, this, &SupervisorWindow::connectSerial);
    connect(disconnectButton, &QPushButton::clicked, this, &SupervisorWindow::disconnectSerial);
    connect(adjustButton, &QPushButton::clicked, this, &SupervisorWindow::adjustSerial);
    connect(fetchAddressButton, &QPushButton::clicked, this, &SupervisorWindow::fetchAddress);
    connect(writeAddressButton, &QPushButton::clicked, this, &SupervisorWindow::writeAddress);
    connect(clearChartButton, &QPushButton::clicked, this, &SupervisorWindow::clearChart);
}

void SupervisorWindow::setManualTimers(bool manual) {
    for (Ticker* t : {m_pollTimer, m_probeTimer, m_chartTimer})
        t->setManual(manual);
}

void SupervisorWindow::setTimerScale(double scale) {
    for (Ticker* t : {m_pollTimer, m_probeTimer, m_chartTimer})
        t->setScale(scale);
}

QString SupervisorWindow::rawReply(int i) const {
    // Only indexes 0 to 4 are served. Any other index, or a reply not yet read, gives an empty
    // text.
    return i >= 0 && i < 5 ? m_replies[i].text.value_or(QString()) : QString();
}

Reading SupervisorWindow::reading(int i) const {
    // No bounds check: i must be an index of m_replies, from 0 to 5 as readLoop fills them.
    return replyReading(m_replies[i].text, m_replies[i].valuePos);
}

Reading SupervisorWindow::outputReading() const {
    // A loop text whose leading number is below 1 shows no output reading, on the OV bar or on the
    // chart.
    return loopNumber() >= 1 ? reading(2) : std::nullopt;
}

bool SupervisorWindow::lineInUse() const {
    const SerialPort* p = m_link.port();
    // The chart timer alone does not count: the line is in use only while the probe or the poll is
    // running on an open port.
    return p && p->isOpen() && (m_pollTimer->isActive() || m_probeTimer->isActive());
}

QString SupervisorWindow::dropQueuedWrite() {
    // Clears the queued write and returns a note naming its parameter, or an empty text when
    // nothing was queued.
    if (m_pendingCode == NoWrite)
        return {};
    const QString name = parameterName(m_pendingCode);
    m_pendingCode = NoWrite;
    return QStringLiteral("valor de %1 não enviado").arg(name);
}

double SupervisorWindow::loopNumber() const {
    return leadingNumber(m_loopSelector->currentText());
}

void SupervisorWindow::setState(const QString& text) {
    m_stateLine->setText(text);
}

void SupervisorWindow::showProblem(const QString& text) {
    m_message->setText(text);
    // The tooltip repeats the text so a message cut off by the label's width can still be read in
    // full.
    m_message->setToolTip(text);
}

void SupervisorWindow::clearProblem() {
    m_message->clear();
    m_message->setToolTip({});
}

QString SupervisorWindow::problem() const {
    return m_message->text();
}

// --- Serial buttons -------------------------------------------------------------------

void SupervisorWindow::connectSerial() {
    SerialPort* p = m_link.port();
    if (!p)
        return;
    if (!p->isOpen() && !p->open()) {
        showProblem(statusMessage(LinkStatus::OpenFailed, p->errorString()));
        return;
    }
    // A poll cycle that runs goes on while the probe checks the line again;
    // only a failed probe stops it. Without one, nothing is read until the
    // probe has passed, and nothing shows as read meanwhile.
    clearProblem();
    if (!m_pollTimer->isActive())
        forgetReadings();
    startProbe();
    // The chart clock starts with the connect, before the probe has passed.
    m_chartTimer->start();
}

void SupervisorWindow::startProbe() {
    // Both the tick count and the last probe reply are reset, so an 'M' reply from an earlier
    // probe cannot confirm this one.
    m_connectTick = 0;
    m_probeReply.clear();
    setState(kConnecting);
    m_probeTimer->start();
}

void SupervisorWindow::disconnectSerial() {
    m_probeTimer->stop();
    m_chartTimer->stop();
    if (SerialPort* p = m_link.port()) {
        // Bytes still waiting are dropped before the close. stopPolling then forgets the readings
        // and breaks the chart lines.
        p->discardInput();
        p->close();
    }
    stopPolling();
    setState(kDisconnected);
    if (const QString note = dropQueuedWrite(); !note.isEmpty())
        showProblem(withNote(kDisconnected, note));
}

void SupervisorWindow::adjustSerial() {
    SerialPort* p = m_link.port();
    if (!p)
        return;
    // The text is parsed against the port's current settings. A text that does not parse changes
    // nothing.
    const auto settings = parseSettingsText(m_lineSettingsEntry->text(), p->settings());
    if (!settings) {
        showProblem(QStringLiteral("Configuração serial \"%1\" inválida: use por exemplo "
                                   "19200,n,8,1")
                        .arg(m_lineSettingsEntry->text()));
        return;
    }
    bool isNumber = false;
    // The whole text must be a number, rounded half to even: "2.5" becomes port 2, "3.5" becomes
    // 4, and "2x" is refused.
    const double n = roundHalfEven(m_portEntry->text().trimmed().toDouble(&isNumber));
    if (!isNumber || !(n >= 1 && n <= 255)) {
        showProblem(QStringLiteral("Número de porta \"%1\" inválido: use 1 a 255")
                        .arg(m_portEntry->text()));
        return;
    }
    // The line changes under everything meant for the old one: a read under
    // way ends with nothing, the readings go, and a write still queued is
    // never sent on the new line.
    const bool wasInUse = lineInUse();
    const QString note = dropQueuedWrite();
    m_link.link().abandonRead();
    forgetReadings();
    p->close();
    QString failure;
    // If the settings are refused or the open fails, the port stays closed, the probe and poll
    // stop, and the state shows disconnected.
    if (!p->setSettings(*settings)) {
        failure = QStringLiteral("Configuração serial \"%1\" recusada: %2")
                      .arg(m_lineSettingsEntry->text(), p->errorString());
    } else {
        p->setPortNumber(int(n));
        if (!p->open())
            failure = statusMessage(LinkStatus::OpenFailed, p->errorString());
    }
    if (!failure.isEmpty()) {
        m_probeTimer->stop();
        stopPolling();
        setState(kDisconnected);
        showProblem(withNote(failure, note));
        return;
    }
    // Nothing has answered on the new line yet: a connection in use is
    // probed again there, as "Conectar serial" does, and a failed probe stops
    // the poll.
    if (wasInUse)
        startProbe();
    if (note.isEmpty())
        clearProblem();
    else
        showProblem(withNote(kAdjusted, note));
}

void SupervisorWindow::fetchAddress() {
    const LinkResult r = m_link.readAddress(kAddressRegister);
    // Only a failed open is reported as such. Any other outcome comes with an empty or unusable
    // text and is reported through addressNotReadMessage.
    if (r.status == LinkStatus::OpenFailed) {
        showProblem(statusMessage(r.status, r.text));
        return;
    }
    // A read that brought no address leaves the one in use: the frames never
    // fall back to address 0 for want of an answer.
    if (!addressFromText(r.text)) {
        showProblem(addressNotReadMessage(r.text, m_controllerAddress->text()));
        return;
    }
    clearProblem();
    // The label keeps the reply text as read, for example "12abc". Each frame turns it back into a
    // byte with byteFromText.
    m_controllerAddress->setText(r.text);
}

void SupervisorWindow::writeAddress() {
    const LinkResult r = m_link.writeAddress(m_newAddressEntry->text());
    if (r.status == LinkStatus::BadNewAddress)
        showProblem(statusMessage(r.status, m_newAddressEntry->text()));
    else if (r.status == LinkStatus::OpenFailed)
        showProblem(statusMessage(r.status, r.text));
    else
        clearProblem();
}

void SupervisorWindow::portFailed(const QString& message) {
    // The chart timer keeps running, so the tracks go on with gaps.
    m_probeTimer->stop();
    stopPolling();
    setState(kDisconnected);
    showProblem(withNote(message, dropQueuedWrite()));
}

// --- Probe and poll cycle ----------------------------------------------------------

void SupervisorWindow::probeTickEvent() {
    if (m_inProbe)
        return; // ticks do not nest
    m_inProbe = true;
    ++m_connectTick;
    // Ticks 1 to 4 and 6 to 9 do nothing: the read goes out on tick 5, and tick 10 judges its
    // reply.
    if (m_connectTick == 5) {
        setState(kConnecting2);
        // The probe's reply only decides the connection; the process value
        // is shown from the poll cycle's own read.
        const quint64 epoch = m_readingsEpoch;
        const LinkResult r =
            m_link.readAddressed(Bank::M, m_controllerAddress->text(), quint8(kProbeRegister));
        // A reply read while the line changed under the probe decides
        // nothing.
        if (epoch == m_readingsEpoch)
            m_probeReply = r.text;
        // Other failures leave the probe reply empty, so tick 10 judges the connection failed.
        if (r.status == LinkStatus::BadAddress)
            showProblem(statusMessage(r.status, m_controllerAddress->text()));
    } else if (m_connectTick >= 10) {
        m_probeTimer->stop();
        // The probe register lies in bank M, and a reply starting with that letter counts as an
        // answer.
        if (m_probeReply.startsWith(QLatin1Char('M'))) {
            setState(kConnected);
            // The cycle goes on from the tick it had reached.
            if (!m_pollTimer->isActive())
                m_pollTimer->start();
        } else {
            // A failed probe closes the port, so a later connect has to open it again.
            stopPolling();
            setState(kFailed);
            if (SerialPort* p = m_link.port())
                p->close();
            if (const QString note = dropQueuedWrite(); !note.isEmpty())
                showProblem(withNote(kFailed, note));
        }
    }
    m_inProbe = false;
}

void SupervisorWindow::stopPolling() {
    m_pollTimer->stop();
    forgetReadings();
}

void SupervisorWindow::forgetReadings() {
    // A probe or poll read that is waiting when this runs will find the epoch changed and drop its
    // reply.
    ++m_readingsEpoch;
    // The TD label is cleared only if there was a TD reply to show.
    if (m_replies[5].text)
        m_tdReply->clear();
    for (Reply& r : m_replies)
        r.text.reset();
    redraw();
    // What is read from here on comes from another poll, maybe of another
    // controller: its points never join the line drawn so far.
    m_chart->addXY(1, m_chartTime, std::nullopt);
    // Track 0 gets no gap: it plots the set-point value kept in m_chartSetPoint, which outlives
    // the readings.
    m_chart->addXY(2, m_chartTime, std::nullopt);
}

void SupervisorWindow::stopForClosedPort() {
    stopPolling();
    setState(kDisconnected);
    showProblem(withNote(statusMessage(LinkStatus::PortClosed), dropQueuedWrite()));
}

void SupervisorWindow::pollTickEvent() {
    if (m_inPoll)
        return; // ticks do not nest
    SerialPort* p = m_link.port();
    if (!p || !p->isOpen()) {
        // The port is checked on every tick, so a port closed anywhere else stops the poll within
        // one tick.
        stopForClosedPort();
        return;
    }
    m_inPoll = true;
    // Each cycle is four ticks: tick 2 sends the queued write, tick 4 reads, then the count
    // restarts. Every tick redraws.
    ++m_pollTick;
    if (m_pollTick == 2)
        sendQueuedWrite();
    if (m_pollTick >= 4) {
        // false means the line changed during the reads, so the boxes are not refilled from a
        // cycle that was cut short.
        if (readLoop())
            refreshEntries();
        m_pollTick = 0;
    }
    redraw();
    m_inPoll = false;
}

void SupervisorWindow::sendQueuedWrite() {
    const int code = m_pendingCode;
    if (code == NoWrite)
        return;
    // The queue is cleared before the send, so a write that fails is not retried on a later tick.
    m_pendingCode = NoWrite;
    // GP, TI and TD go to bank E. Only SP goes to bank M.
    Bank bank = Bank::E;
    int off = 0;
    switch (code) {
    case WriteSp:
        bank = Bank::M;
        off = offset::SP;
        break;
    case WriteGp:
        off = offset::GP;
        break;
    case WriteTi:
        off = offset::TI;
        break;
    case WriteTd:
        off = offset::TD;
        break;
    default:
        return;
    }
    // The register comes from the loop text at send time, which can differ from the loop shown
    // when the button was pressed.
    const LinkResult r = m_link.writeAddressed(bank, m_controllerAddress->text(),
                                               loopRegister(m_loopSelector->currentText(), off));
    if (r.status == LinkStatus::PortClosed)
        stopForClosedPort();
    else if (r.status == LinkStatus::BadAddress)
        showProblem(statusMessage(r.status, m_controllerAddress->text()));
    else if (r.status == LinkStatus::BadRegister)
        showProblem(statusMessage(r.status, m_loopSelector->currentText()));
}

bool SupervisorWindow::readLoop() {
    struct Read {
        Bank bank;
        int off;
    };
    // The order fixes the m_replies indexes used elsewhere: 0 PV, 1 SP, 2 OV, 3 GP, 4 TI, 5 TD.
    static constexpr Read reads[6] = {{Bank::M, offset::PV}, {Bank::M, offset::SP},
                                      {Bank::M, offset::OV}, {Bank::E, offset::GP},
                                      {Bank::E, offset::TI}, {Bank::E, offset::TD}};
    LinkStatus problem = LinkStatus::Ok;
    int unanswered = 0;
    const quint64 epoch = m_readingsEpoch;
    for (int i = 0; i < 6; ++i) {
        // The loop text and the address are read afresh for every frame.
        const auto reg = loopRegister(m_loopSelector->currentText(), reads[i].off);
        const LinkResult r = m_link.readAddressed(reads[i].bank, m_controllerAddress->text(), reg);
        // The readings were forgotten during this read. The replies left are not overwritten, and
        // the caller skips the refresh.
        if (epoch != m_readingsEpoch)
            return false;
        // An empty reply is stored as none. The value position depends on the register, and 4 is
        // used when there is none.
        m_replies[i] = {r.text.isEmpty() ? std::nullopt : std::optional(r.text),
                        reg ? replyValuePosition(*reg) : 4};
        if (i == 5)
            m_tdReply->setText(r.text);
        if (!r.ok() && problem == LinkStatus::Ok)
            problem = r.status;
        unanswered += r.text.isEmpty() ? 1 : 0;
    }
    // The checks are ranked: closed port first, then a bad address, then a bad register, then the
    // count of empty replies, for example "a 2 de 6 leituras".
    if (problem == LinkStatus::PortClosed)
        stopForClosedPort();
    else if (problem == LinkStatus::BadAddress)
        showProblem(statusMessage(problem, m_controllerAddress->text()));
    else if (problem == LinkStatus::BadRegister)
        showProblem(statusMessage(problem, m_loopSelector->currentText()));
    else if (unanswered > 0)
        showProblem(
            QStringLiteral("Sem resposta do controlador a %1 de 6 leituras").arg(unanswered));
    else
        clearProblem();
    return true;
}

void SupervisorWindow::refreshEntries() {
    // A failed read, or a reply too short to cut, leaves its box as it was.
    auto fill = [this](QLineEdit* box, int i) {
        const auto t = entryText(m_replies[i].text, m_replies[i].valuePos);
        if (t)
            box->setText(*t);
        return t.has_value();
    };
    if (m_refreshSp < 3) {
        ++m_refreshSp;
        // Each counter below 3 refills its boxes and moves up by one, so a reset to 1 gives two
        // more refills.
        fill(m_spEntry, 1);
    }
    if (m_refreshGp < 3) {
        ++m_refreshGp;
        fill(m_gpEntry, 3);
    }
    if (m_refreshTiTdSp < 3) {
        ++m_refreshTiTdSp;
        fill(m_tiEntry, 4);
        // SP is also refilled with TI and TD, so a reset of either counter reads it back.
        const bool spRead = fill(m_spEntry, 1);
        fill(m_tdEntry, 5);
        // The chart plots a set-point read back, never the box's start text.
        if (const auto sp = leadingNumberOf(m_spEntry->text()); spRead && sp)
            m_chartSetPoint = sp;
    }
}

// When barGeometry gives nothing, the bar keeps its current size.
void SupervisorWindow::placeBar(QWidget* bar, Reading v, double factor) {
    const auto g = barGeometry(v, factor);
    if (!g)
        return;
    const int top = twipsToPixels(g->top);
    const int bottom = twipsToPixels(kBarBaseline);
    QRect r = bar->geometry();
    r.setTop(top);
    // QRect's bottom is inclusive, so the bar ends on the row above the baseline. A top of 500
    // with the baseline at 504 gives rows 500 to 503.
    r.setBottom(bottom - 1);
    bar->setGeometry(r);
    // A reading at or below the baseline would give no height, so the bar is hidden.
    bar->setVisible(bottom > top);
}

void SupervisorWindow::redraw() {
    placeBar(m_bars[0], reading(0), kPvSpBarFactor);
    placeBar(m_bars[1], reading(1), kPvSpBarFactor);
    placeBar(m_bars[2], outputReading(), kOvBarFactor);
    m_readout->setText(readoutText(reading(0)));
}

// --- Parameter entry ----------------------------------------------------------------

bool SupervisorWindow::stageParameter(QLineEdit* box, int code) {
    // A write waits for the next tick 2 of this connection only; with no line
    // in use it would go out on a later one, long after the press.
    if (!lineInUse()) {
        showProblem(QStringLiteral("Sem conexão: valor de %1 não enviado. Clique em "
                                   "\"Conectar serial\".")
                        .arg(parameterName(code)));
        return false;
    }
    const auto x = typedValue(box->text());
    if (!x) {
        showProblem(typedValueMessage(box->text()));
        return false;
    }
    // The new bytes and code replace any write still waiting, so two presses before tick 2 send
    // only the second value.
    m_link.stage(splitValue(*x));
    m_pendingCode = code;
    return true;
}

void SupervisorWindow::sendSp() {
    if (!stageParameter(m_spEntry, WriteSp))
        return;
    // The chart shows the typed set point at once. Resetting m_refreshSp lets the next two reads
    // replace it with the value read back.
    m_chartSetPoint = leadingNumber(m_spEntry->text());
    m_refreshSp = 1;
}

void SupervisorWindow::toggleManual() {
    // Only the button caption and whether the slider is enabled change here.
    if (m_manualMode) {
        m_manualMode = false;
        m_manualToggle->setText(QStringLiteral("Manual"));
        m_manualSlider->setEnabled(false);
    } else {
        m_manualMode = true;
        m_manualToggle->setText(QStringLiteral("Automatico"));
        m_manualSlider->setEnabled(true);
    }
}

void SupervisorWindow::loopPicked() {
    m_pickedLoop->setText(m_loopSelector->currentText());
    // A loop picked from the list gets its boxes refilled by the next two reads.
    m_refreshSp = m_refreshGp = m_refreshTiTdSp = 1;
}

// --- Chart ------------------------------------------------------------------------------

void SupervisorWindow::setUpChart() {
    m_chart->setTitle(QStringLiteral("PV-(Variável de Processo) x SP-(Setpoint)"));
    m_chart->setAxisTitles(QStringLiteral("Tempo (s)"), QStringLiteral("Porcentagem(%)"));
    m_chart->setTrackNames({QStringLiteral("Setpoint"), QStringLiteral("Saída PID (OV)"),
                            QStringLiteral("Variável Processo (PV)")});
    // The maximum is set before the minimum. At time 0 both are 0, and applyXRange widens the x
    // axis to one unit.
    m_chart->setXDisplayMax(m_chartTime);
    m_chart->setXDisplayMin(0);
}

void SupervisorWindow::chartTickEvent() {
    // One unit per tick, shown on the axis as seconds.
    ++m_chartTime;
    m_chart->setLastX(m_chartTime);
    m_chart->setXDisplayMax(m_chartTime);
    m_chart->setXDisplayMin(0);
    // Each track plots what was read or typed; a second without it is a
    // gap.
    m_chart->addXY(0, m_chartTime, plotValue(m_chartSetPoint));
    m_chart->addXY(1, m_chartTime, plotValue(outputReading()));
    m_chart->addXY(2, m_chartTime, plotValue(reading(0)));
}

void SupervisorWindow::clearChart() {
    // clearAll leaves every track broken, so the first points after the clear start new lines.
    m_chartTime = 0;
    m_chart->clearAll();
    m_chart->setLastX(0);
    m_chart->setXDisplayMax(0);
    m_chart->setXDisplayMin(0);
}

// --- Window ---------------------------------------------------------------------------

void SupervisorWindow::closeEvent(QCloseEvent* e) {
    // The timers stop first, so no tick can start a read once the link is shut down.
    m_pollTimer->stop();
    m_probeTimer->stop();
    m_chartTimer->stop();
    // A read under way (the close came from inside its yield) returns at
    // once, and nothing opens the port again.
    m_link.link().shutDown();
    if (SerialPort* p = m_link.port())
        p->close();
    e->accept();
}

bool SupervisorWindow::eventFilter(QObject* watched, QEvent* e) {
    // The combo box takes Enter in its text as a choice from its list; here
    // only a pick from the list (mouse or arrow keys) selects a loop, and a
    // typed loop counts from the next read on without one.
    if (e->type() == QEvent::KeyPress &&
        (watched == m_loopSelector || watched == m_loopSelector->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // While the popup list is open, Enter still picks the highlighted loop.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_loopSelector->view()->isVisible())
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

void SupervisorWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The chart takes the width a wider window gives; it never shrinks below
    // its place.
    const QRect base = twipsRect(4200, 0, 10980, 8250);
    const int w =
        std::max(base.width(), width() - base.left() - twipsToPixels(kClientWidth - 15180));
    m_chart->setGeometry(base.left(), base.top(), w, base.height());
}

} // namespace velor::pid
