/*
 * Carries frames to the controller over a SerialPort and collects read replies while window events
 * keep running. A read goes through transact(), which finishes any collection already under way,
 * drops waiting input, writes the frame and then loops in collect(). Each pass of that loop
 * yields, then hands the new bytes to take() until a CR arrives, the byte limit is hit or the pass
 * limit runs out. m_active points at the collection in progress, so a read started inside a yield,
 * or abandonRead(), can end it.
 */
#include "controllerlink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

namespace velor {

LinkPlatform LinkPlatform::system() {
    LinkPlatform p;
    p.yield = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    // The timer starts on the first clock call; wait() only uses differences between readings.
    p.clockMs = [] {
        static QElapsedTimer timer = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return timer.elapsed();
    };
    p.sleepMs = [](int ms) {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    };
    return p;
}

ControllerLink::ControllerLink(SerialPort* port, LinkPlatform platform)
    : m_port(port), m_platform(std::move(platform)) {}

bool ControllerLink::send(const QByteArray& frame) {
    if (m_shutDown || !m_port || !m_port->isOpen())
        return false;
    return m_port->write(frame);
}

// Each pass yields before it reads. The loop ends after the pass that takes passes past limit, so
// with a limit of 300 a silent line is read 301 times.
void ControllerLink::collect(Collection& c) {
    while (!c.done) {
        m_platform.yield();
        if (m_shutDown) { // the window closed inside the yield
            c.buffer.clear();
            c.done = true;
            break;
        }
        if (c.done) // finished by a read that ran inside the yield, or abandoned
            break;
        ++c.passes;
        if (m_port && m_port->isOpen())
            take(c, m_port->readAll());
        else
            c.done = true; // the port went away: nothing more can come
        if (c.passes > c.limit)
            c.done = true;
    }
}

void ControllerLink::take(Collection& c, const QByteArray& arrived) {
    // Only the new bytes are searched, and only as far as the room left.
    const qsizetype room = kReplyByteLimit - c.buffer.size();
    // Example: with 60 bytes kept, room is 4. An arrival of 10 bytes with a CR among its first 4
    // keeps those 4 and ends the read, while one with no CR there overflows. An arrival of exactly
    // room bytes without a CR fills the buffer to 64, and the next non-empty arrival overflows.
    const qsizetype kept = std::min(arrived.size(), room);
    const bool ended = QByteArrayView(arrived.constData(), kept).contains(CR);
    if (!ended && arrived.size() > room) {
        // A flood, not a reply: the read fails and takes no more time.
        c.buffer.clear();
        c.overflowed = true;
        c.done = true;
        if (m_port && m_port->isOpen())
            m_port->discardInput();
        return;
    }
    c.buffer.append(arrived.constData(), kept);
    if (ended)
        c.done = true;
}

void ControllerLink::abandonRead() {
    if (!m_active)
        return;
    m_active->buffer.clear();
    m_active->done = true;
}

QByteArray ControllerLink::transact(const QByteArray& frame, long passLimit) {
    if (m_shutDown)
        return {};
    if (m_active) {
        // A read is still collecting under this one (we run inside its
        // yield): let it take its reply before this frame goes out.
        collect(*m_active);
    }
    if (m_shutDown || !m_port || !m_port->isOpen())
        return {};
    m_port->discardInput();
    if (!m_port->write(frame))
        return {};
    Collection c;
    // Example: 300000 with a scale of 0.001 gives 300 passes; a scale that truncates the product
    // below 1 still gives one pass.
    c.limit = std::max<long>(1, static_cast<long>(passLimit * m_passScale));
    m_active = &c;
    collect(c);
    m_active = nullptr;
    // Only a collection that ran here sets these; an early return above leaves the previous
    // values.
    m_lastPasses = c.passes;
    m_lastOverflowed = c.overflowed;
    return c.buffer;
}

bool ControllerLink::writeM(quint8 reg, ValueBytes value) {
    const bool sent = send(writeFrame(Bank::M, reg, value));
    // The 50 ms wait runs even when nothing was sent.
    wait(50);
    return sent;
}

bool ControllerLink::writeE(quint8 reg, ValueBytes value) {
    return send(writeFrame(Bank::E, reg, value));
}

QString ControllerLink::read(Bank bank, quint8 reg) {
    return parseReply(transact(readFrame(bank, reg)), bank, reg);
}

bool ControllerLink::writeEPadded(quint8 reg, ValueBytes value) {
    return send(paddedWriteFrame(reg, value));
}

QString ControllerLink::readEPadded(quint8 reg) {
    return parseReply(transact(paddedReadFrame(reg)), Bank::E, reg);
}

QString ControllerLink::readM(quint8 reg) {
    return read(Bank::M, reg);
}
QString ControllerLink::readE(quint8 reg) {
    return read(Bank::E, reg);
}

void ControllerLink::wait(qint32 ms) {
    if (m_shutDown)
        return;
    const qint64 t0 = m_platform.clockMs();
    // Example: 50 ms gives 5 ms slices and 2000 ms gives 100 ms slices. Below 10 ms the slice is
    // 0, so the loop yields without sleeping until the deadline, and no final sleep remains.
    const qint64 slice = std::min<qint64>(ms / 10, 100);
    const qint64 deadline = t0 + ms;
    m_platform.yield();
    if (m_shutDown)
        return;
    qint64 remaining = deadline - m_platform.clockMs();
    while (remaining > slice) {
        m_platform.sleepMs(static_cast<int>(std::max<qint64>(slice, 0)));
        m_platform.yield();
        if (m_shutDown)
            return;
        remaining = deadline - m_platform.clockMs();
    }
    if (remaining > 0)
        m_platform.sleepMs(static_cast<int>(remaining));
}

} // namespace velor
