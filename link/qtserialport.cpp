/*
 * QtSerialPort implements SerialPort on top of a QSerialPort member, and it writes a Portuguese
 * message to m_error on every failure. open resolves the stored name, follows a symlink to an
 * existing target, opens read-write, applies the stored line settings and empties both buffers.
 * setSettings checks the values first; on an open port it applies them at once and rolls back if
 * they are refused. write blocks for up to a second while the bytes drain, and readAll and
 * bytesAvailable poll the device with a zero wait. A lost device reaches onError, which closes the
 * port and emits failed; m_failing stops later errors from reporting the same loss again.
 */
#include "qtserialport.h"

#include "comports.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velor {

namespace {
// Each enum value maps one to one; the final return only covers a value outside the enum, which
// the switch does not handle.
QSerialPort::Parity toQt(LineSettings::Parity p) {
    switch (p) {
    case LineSettings::Parity::None:
        return QSerialPort::NoParity;
    case LineSettings::Parity::Even:
        return QSerialPort::EvenParity;
    case LineSettings::Parity::Odd:
        return QSerialPort::OddParity;
    case LineSettings::Parity::Mark:
        return QSerialPort::MarkParity;
    case LineSettings::Parity::Space:
        return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl toQt(LineSettings::Flow f) {
    switch (f) {
    case LineSettings::Flow::None:
        return QSerialPort::NoFlowControl;
    case LineSettings::Flow::RtsCts:
        return QSerialPort::HardwareControl;
    case LineSettings::Flow::XonXoff:
        return QSerialPort::SoftwareControl;
    }
    return QSerialPort::NoFlowControl;
}
// True when the device is a terminal (serial line or pseudo-terminal). Only
// asked after an open failed, to tell the user why.
bool isTerminal(const QString& device) {
#ifdef Q_OS_WIN
    Q_UNUSED(device);
    return true;
#else
    const QByteArray path = QFile::encodeName(device);
    // O_NONBLOCK keeps open from waiting on a serial line's carrier, and O_NOCTTY stops the device
    // from becoming the process's controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOTDIR && errno != EISDIR;
    const bool tty = ::isatty(fd) == 1;
    ::close(fd);
    return tty;
#endif
}
} // namespace

QtSerialPort::QtSerialPort(QObject* parent) : SerialPort(parent) {
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPort::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialPort::onError);
}

QtSerialPort::~QtSerialPort() {
    m_port.close();
}

// The setters short-circuit, so the first refused one ends the run. The data bits cast works
// because QSerialPort's Data5..Data8 equal their bit counts, and any stop bits value other than 2
// gives one stop bit. DTR and RTS are only driven on an open port; on a closed one they are set by
// open's later call.
bool QtSerialPort::applySettings(const LineSettings& s) {
    bool ok = m_port.setBaudRate(s.baudRate);
    ok = ok && m_port.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits));
    ok = ok && m_port.setParity(toQt(s.parity));
    ok = ok && m_port.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    ok = ok && m_port.setFlowControl(toQt(s.flow));
    if (ok && m_port.isOpen()) {
        // Handshake lines are driven by the flow control when it is on.
        if (s.flow != LineSettings::Flow::RtsCts)
            m_port.setRequestToSend(s.rts);
        m_port.setDataTerminalReady(s.dtr);
    }
    return ok;
}

// The range checks run before the port is touched. On a closed port the settings are only stored,
// and open applies them later.
bool QtSerialPort::setSettings(const LineSettings& s) {
    if (s.dataBits < 5 || s.dataBits > 8 || (s.stopBits != 1 && s.stopBits != 2) ||
        s.baudRate <= 0) {
        m_error = QStringLiteral("configuração inválida");
        return false;
    }
    if (m_port.isOpen() && !applySettings(s)) {
        m_error = m_port.errorString();
        // This undoes any setters that succeeded before the refusal. Its own result is ignored, so
        // m_error keeps the first failure's text.
        applySettings(m_settings);
        return false;
    }
    m_settings = s;
    return true;
}

bool QtSerialPort::open() {
    if (m_port.isOpen())
        return true;
    const QString device = resolvePortName(m_name);
    const QFileInfo info(device);
    // Open the device behind a link by its real path.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : device;
    m_port.setPortName(target);
#ifndef Q_OS_WIN
    // Only non-Windows builds reject a missing path or a dangling link here. On Windows,
    // QSerialPort's own error picks the message.
    if (!info.exists()) { // no such device, or a link that leads nowhere
        m_error = QStringLiteral("a porta não existe");
        return false;
    }
#endif
    // Clearing this lets onError report a failure of the new session.
    m_failing = false;
    if (!m_port.open(QIODevice::ReadWrite)) {
        switch (m_port.error()) {
        case QSerialPort::DeviceNotFoundError:
            m_error = QStringLiteral("a porta não existe");
            break;
        case QSerialPort::PermissionError:
            m_error = QStringLiteral("a porta está em uso ou sem permissão de acesso");
            break;
        default:
            m_error =
                isTerminal(target)
                    ? QStringLiteral("a porta não pôde ser aberta (%1)").arg(m_port.errorString())
                    : QStringLiteral("a porta não é um dispositivo serial");
            break;
        }
        // This clears the error so it does not carry over into the next attempt.
        m_port.clearError();
        return false;
    }
    // The device opened but refused serial settings, so it is closed again, leaving isOpen false.
    if (!applySettings(m_settings)) {
        m_error =
            QStringLiteral("a porta não é um dispositivo serial (%1)").arg(m_port.errorString());
        m_port.close();
        m_port.clearError();
        return false;
    }
    // Bytes left in the buffers from before this open are dropped, so the session starts empty.
    m_port.clear(QSerialPort::AllDirections);
    return true;
}

void QtSerialPort::close() {
    if (m_port.isOpen())
        m_port.close();
}

bool QtSerialPort::isOpen() const {
    return m_port.isOpen();
}

bool QtSerialPort::write(const QByteArray& bytes) {
    if (!m_port.isOpen())
        return false;
    // A partial hand-over counts as a failure, and it is not retried.
    if (m_port.write(bytes) != bytes.size())
        return false;
    // Hand the frame to the device now, so it leaves as one piece even when no
    // event loop runs before the next frame or a close.
    const QDeadlineTimer deadline(1000);
    // waitForBytesWritten can return after only part of the data is written, so the loop waits
    // again with the time left. For example, after 300 ms the next wait is 700 ms. A false return
    // (a timeout or an error) ends the loop.
    while (m_port.isOpen() && m_port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            break;
    }
    // An error during the wait that onError treats as a loss closes the port, so that case returns
    // false.
    return m_port.isOpen();
}

QByteArray QtSerialPort::readAll() {
    if (!m_port.isOpen())
        return {};
    // Take up what the device holds without waiting for the event loop.
    if (m_port.bytesAvailable() == 0)
        m_port.waitForReadyRead(0);
    if (!m_port.isOpen())
        return {};
    return m_port.readAll();
}

qint64 QtSerialPort::bytesAvailable() {
    if (!m_port.isOpen())
        return 0;
    if (m_port.bytesAvailable() == 0)
        m_port.waitForReadyRead(0);
    return m_port.isOpen() ? m_port.bytesAvailable() : 0;
}

// TimeoutError is ignored because the zero-wait polls in readAll and bytesAvailable raise it when
// no data is waiting. Errors other than resource, read and write errors are not treated as a lost
// device.
void QtSerialPort::onError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
        error == QSerialPort::WriteError) {
        // The loss was already reported and the port closed, so the return here keeps failed to
        // one emission per failure.
        if (!m_port.isOpen() && m_failing)
            return;
        // The system's text says little here (a terminal that hangs up reads
        // as end of file, leaving an unrelated error number behind).
        const QString message =
            QStringLiteral("A porta %1 deixou de responder: dispositivo removido ou desligado")
                .arg(m_name);
        // The flag is set before the close, so any error the close itself raises takes the early
        // return above.
        m_failing = true;
        m_error = message;
        if (m_port.isOpen())
            m_port.close();
        m_port.clearError();
        emit failed(message);
    }
}

} // namespace velor
