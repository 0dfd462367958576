/*
 * Stands in for a serial port in tests: each write is recorded and handed to the onWrite hook, fed
 * bytes wait in a buffer that readAll drains, and unplug closes the port and reports failure
 * through the failed signal.
 */
#include "fakeserialport.h"

#include <QTimer>

namespace velor {

bool FakeSerialPort::setSettings(const LineSettings& s) {
    if (refuseSettings) {
        m_error = QStringLiteral("configuração recusada");
        return false;
    }
    m_settings = s;
    return true;
}

bool FakeSerialPort::open() {
    // An already open port succeeds here without counting an attempt.
    if (m_open)
        return true;
    ++openAttempts;
    if (!refuseOpen.isEmpty()) {
        m_error = refuseOpen;
        return false;
    }
    m_open = true;
    ++opens;
    return true;
}

void FakeSerialPort::close() {
    if (!m_open)
        return;
    m_open = false;
    m_input.clear();
    ++closes;
}

bool FakeSerialPort::write(const QByteArray& bytes) {
    if (!m_open)
        return false;
    writes.append(bytes);
    if (onWrite)
        onWrite(bytes);
    return true;
}

QByteArray FakeSerialPort::readAll() {
    if (!m_open)
        return {};
    QByteArray out;
    // Swapping empties the buffer, so each fed byte is read once.
    out.swap(m_input);
    return out;
}

void FakeSerialPort::feed(const QByteArray& bytes) {
    if (!m_open || bytes.isEmpty())
        return;
    m_input.append(bytes);
    // The deferred check skips readyRead if the port closed or the input was read before the event
    // loop ran.
    QTimer::singleShot(0, this, [this] {
        if (m_open && !m_input.isEmpty())
            emit readyRead();
    });
}

void FakeSerialPort::unplug() {
    // Returning early on a closed port keeps failed from being emitted twice.
    if (!m_open)
        return;
    m_open = false;
    m_input.clear();
    ++closes;
    m_error = QStringLiteral("A porta %1 deixou de responder: dispositivo removido").arg(m_name);
    emit failed(m_error);
}

} // namespace velor
