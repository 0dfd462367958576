#include "nveditor.h"

#include "comports.h"
#include "protocol.h"
#include "registertable.h"
#include "wholenumber.h"

#include <QFileInfo>
#include <QThread>

namespace velor::nvedit {

namespace {
// Error numbers the port component reports: the device is not there, or it
// is there and refused us (in use, no permission, failed).
constexpr int kNoSuchPort = 2;
constexpr int kPortRefused = 5;

// Marks the editor busy for the length of a read or write.
class BusyScope {
public:
    BusyScope(int& busy, std::function<void()> done) : m_busy(busy), m_done(std::move(done)) {
        ++m_busy;
    }
    ~BusyScope() {
        if (--m_busy == 0)
            m_done();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_busy;
    std::function<void()> m_done;
};
} // namespace

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

NvEditor::NvEditor(SerialPort* port, QObject* parent) : QObject(parent), m_port(port) {
    pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    valueText = [](int) { return QString(); };
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setInterval(kReadAllIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &NvEditor::readAllTick);
    connect(m_port, &SerialPort::readyRead, this, &NvEditor::receive);
    // A port that fails inside a read or write is reported by that read or
    // write; one that fails while idle is reported here.
    connect(m_port, &SerialPort::failed, this, [this](const QString& message) {
        if (m_busy == 0)
            emit error(message);
    });
}

QString NvEditor::openFailure() const {
    const bool present = QFileInfo::exists(resolvePortName(m_port->portName()));
    return QStringLiteral("Unable to open com port (win error code: %1)")
        .arg(present ? kPortRefused : kNoSuchPort);
}

QString NvEditor::writeFailure() const {
    return QStringLiteral("Unable to write to com port (win error code: %1)").arg(kPortRefused);
}

bool NvEditor::ensureOpen() {
    return m_port->isOpen() || m_port->open();
}

bool NvEditor::sendPieces(const QByteArray& frame) {
    for (const QByteArray& piece : framePieces(frame)) {
        if (!m_port->write(piece))
            return false;
    }
    return true;
}

QString NvEditor::tryRead(int k) {
    if (m_shutDown || k < 1 || k > kRowCount)
        return {};
    BusyScope busy(m_busy, [this] { receiveLater(); });
    if (!ensureOpen())
        return openFailure();
    // Whatever waits now answers an earlier read or came unasked.
    m_port->discardInput();
    const RegisterRow& row = registerRow(k);
    m_replies.startRead(k, row.readRegister);
    if (!sendPieces(readFrame(Bank::M, row.readRegister))) {
        m_port->close();
        return writeFailure();
    }
    return {};
}

QString NvEditor::tryWrite(int k) {
    if (m_shutDown || k < 1 || k > kRowCount)
        return {};
    // The value is checked before anything goes out, so a bad text never
    // leaves half a frame on the line.
    const QString text = valueText(k);
    const std::optional<qint32> v = wholeNumber(text);
    if (!v)
        return notAnIntegerMessage(text);
    // Two bytes hold it or nothing is written: 70000 must not become 4464.
    if (*v < kLowestTypedValue || *v > kHighestTypedValue)
        return valueRangeMessage(text);
    const ValueBytes value = splitValue(*v);

    BusyScope busy(m_busy, [this] { receiveLater(); });
    if (!ensureOpen())
        return openFailure();
    for (const WriteStep& step : registerRow(k).writes) {
        if (!sendPieces(writeFrame(step.bank, step.reg, value))) {
            // A port that failed a write is not kept: the next action opens
            // it afresh.
            m_port->close();
            return writeFailure();
        }
        pause(step.pauseMs);
    }
    m_port->close();
    return {};
}

bool NvEditor::report(const QString& failure) {
    if (failure.isEmpty())
        return true;
    emit error(failure);
    return false;
}

bool NvEditor::readRow(int k) {
    return report(tryRead(k));
}

bool NvEditor::writeRow(int k) {
    return report(tryWrite(k));
}

bool NvEditor::writeAll() {
    for (int k = 1; k <= kWriteAllRows && !m_shutDown; ++k) {
        if (!writeRow(k))
            return false;
        pause(kWriteAllPauseMs);
    }
    return true;
}

void NvEditor::startReadAll() {
    m_readAllTick = 0;
    if (!m_timer.isActive())
        m_timer.start();
}

void NvEditor::readAllTick() {
    const int step = m_readAllTick;
    if (step >= 1 && step <= kRowCount) {
        const QString failure = tryRead(step);
        if (!failure.isEmpty()) {
            // One box, and the sequence ends: the ticks must not raise a box
            // each while this one is open.
            m_timer.stop();
            emit error(failure);
            return;
        }
    }
    if (step == kRowCount + 1)
        m_timer.stop();
    ++m_readAllTick;
}

void NvEditor::receiveLater() {
    if (!m_receiveWaiting)
        return;
    m_receiveWaiting = false;
    QTimer::singleShot(0, this, &NvEditor::receive);
}

void NvEditor::receive() {
    if (m_busy > 0) {
        // Raised from inside a read or write (the port layer may take input
        // while it waits for a write to drain); taken when that is done.
        m_receiveWaiting = true;
        return;
    }
    BusyScope busy(m_busy, [this] { receiveLater(); });
    const QByteArray chunk = m_port->readAll();
    if (chunk.isEmpty())
        return;
    const ReplyAssembler::Outcome out = m_replies.take(chunk);
    for (const ReplyAssembler::Shown& shown : out.shown)
        emit valueArrived(shown.row, shown.text);
    // The pause follows a value shown; dropped lines cost no time.
    if (!out.shown.isEmpty())
        pause(kReplyPauseMs);
}

void NvEditor::shutDown() {
    m_shutDown = true;
    m_timer.stop();
    m_port->close();
}

bool NvEditor::applySetup(const QString& portName, const LineSettings& settings) {
    if (!m_port->setSettings(settings)) {
        emit error(
            QStringLiteral("Unable to apply the line settings (%1)").arg(m_port->errorString()));
        return false;
    }
    if (portName == m_port->portName())
        return true;
    const bool wasOpen = m_port->isOpen();
    m_port->close();
    m_port->setPortName(portName);
    if (wasOpen && !m_port->open()) {
        emit error(openFailure());
        return false;
    }
    return true;
}

} // namespace velor::nvedit
