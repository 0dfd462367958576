/*
 * Emulates the controller's register protocol over a byte stream. receive() appends bytes to
 * m_pending and calls takeFrame() repeatedly; each call consumes one padded, plain or addressed
 * frame, or skips one byte. A write frame goes through written(), which stores the value and calls
 * onWritten. A read frame appends replyFor() text to the output. advance() moves the clock and
 * runs the behaviours in order, and driftingReading and countingClock build two such behaviours.
 */
#include "simcontroller.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace velor::sim {

SimController::SimController() {
    // Calibration constants and flags start at plausible non-zero values so a
    // display shows something before anything is written.
    for (int r = 0; r < 256; ++r) {
        // Example: E0 starts at 100 and E255 at 355; every M register starts at 0.
        m_e[r] = static_cast<quint16>(100 + r);
        m_m[r] = 0;
    }
}

QByteArray SimController::replyFor(char bank, int reg) const {
    QByteArray r;
    r.append(bank);
    r.append(QByteArray::number(reg));
    // The value is read as signed, so a stored 0xFFCE replies as -50.
    const qint16 v = static_cast<qint16>(value(bank, reg));
    if (m_zeroFilled) {
        if (v < 0)
            r.append('-');
        // Example: -50 becomes "-" then "00050"; taking abs on an int keeps -32768 representable
        // as "32768".
        r.append(QByteArray::number(std::abs(int(v))).rightJustified(5, '0'));
    } else {
        r.append(QByteArray::number(v));
    }
    r.append('\r');
    return r;
}

void SimController::written(char bank, int reg, quint8 hi, quint8 lo) {
    // Example: hi 0x01 and lo 0x2C store 300.
    setValue(bank, reg, (hi << 8) | lo);
    if (onWritten)
        onWritten(bank, reg);
}

bool SimController::takeFrame(QByteArray& out) {
    if (m_pending.isEmpty())
        return false;
    const char c0 = m_pending.at(0);

    auto skip = [this] {
        m_pending.remove(0, 1);
        ++skippedBytes;
        return true;
    };

    if (c0 == 1) { // padded: station byte, letters, register, [H, L], fill to 8
        // The second byte is checked before the length, so a lone 0x01 followed by other bytes is
        // dropped at once instead of waiting for eight bytes.
        if (m_pending.size() >= 2 && m_pending.at(1) != 'W' && m_pending.at(1) != 'R')
            return skip();
        if (m_pending.size() < 8)
            return false;
        // A padded frame is always 8 bytes; whatever follows the register (and H, L for writes) is
        // filler and is not checked.
        const QByteArray f = m_pending.left(8);
        const char op = f.at(1), bank = f.at(2);
        if ((op != 'W' && op != 'R') || (bank != 'E' && bank != 'M'))
            return skip();
        m_pending.remove(0, 8);
        frames.append(f);
        if (op == 'W')
            written(bank, static_cast<quint8>(f.at(3)), quint8(f.at(4)), quint8(f.at(5)));
        else
            out.append(replyFor(bank, static_cast<quint8>(f.at(3))));
        return true;
    }

    // Only one byte is skipped and true is returned, so receive() keeps going and can
    // resynchronise on the very next byte.
    if (c0 != 'W' && c0 != 'R')
        return skip();
    if (m_pending.size() < 2)
        return false;
    const char bank = m_pending.at(1);
    // An address frame is letter, 'A', a byte and CR; "RA" answers "E", that byte in decimal, then
    // the current address; "WA" sets the address.
    if (bank == 'A') {
        if (m_mode != Mode::Addressed)
            return skip();
        if (m_pending.size() < 4)
            return false;
        if (m_pending.at(3) != '\r')
            return skip();
        const QByteArray f = m_pending.left(4);
        m_pending.remove(0, 4);
        frames.append(f);
        if (c0 == 'R') {
            QByteArray r("E");
            r.append(QByteArray::number(static_cast<quint8>(f.at(2))));
            r.append(QByteArray::number(m_address));
            r.append('\r');
            out.append(r);
        } else {
            m_address = static_cast<quint8>(f.at(2));
        }
        return true;
    }
    if (bank != 'M' && bank != 'E')
        return skip();
    const bool addressed = m_mode == Mode::Addressed;
    // Example: a plain read "RM" reg CR is 4 bytes and a plain write "WM" reg H L CR is 6;
    // addressed mode adds one byte to each.
    const int length = (c0 == 'W' ? 6 : 4) + (addressed ? 1 : 0);
    if (m_pending.size() < length)
        return false;
    // A CR missing at the expected place drops only the first byte, not the whole candidate frame.
    if (m_pending.at(length - 1) != '\r')
        return skip();
    const QByteArray f = m_pending.left(length);
    m_pending.remove(0, length);
    frames.append(f);
    int i = 2;
    // A frame for another address is still consumed and recorded in frames, but changes nothing
    // and gets no reply.
    if (addressed && static_cast<quint8>(f.at(i++)) != m_address)
        return true; // another controller's frame: no answer
    const int reg = static_cast<quint8>(f.at(i++));
    if (c0 == 'W')
        written(bank, reg, quint8(f.at(i)), quint8(f.at(i + 1)));
    else
        out.append(replyFor(bank, reg));
    return true;
}

QByteArray SimController::receive(const QByteArray& bytes) {
    m_pending.append(bytes);
    QByteArray out;
    // Runs until takeFrame needs more bytes; an incomplete frame stays in m_pending for the next
    // call.
    while (takeFrame(out)) {
    }
    return out;
}

void SimController::advance(int ms) {
    m_elapsed += ms;
    // m_elapsed is updated first, so each behaviour sees the new elapsedMs() along with the step
    // length.
    for (auto& b : m_behaviours)
        b(*this, ms);
}

SimController::Behaviour driftingReading(char bank, int reg, int base, int amplitude,
                                         int periodMs) {
    return [=](SimController& c, int) {
        // periodMs must be non-zero; the phase repeats every periodMs of simulated time.
        const double phase = 2.0 * std::numbers::pi * double(c.elapsedMs() % periodMs) / periodMs;
        // The noise lies in -2..2 for a non-negative clock and changes every 100 ms; example: at 0
        // ms, register 1 gives 31 % 5 - 2 = -1.
        const int noise = int((c.elapsedMs() / 100 * 7919 + reg * 31) % 5) - 2;
        c.setValue(bank, reg, base + int(std::lround(amplitude * std::sin(phase))) + noise);
    };
}

SimController::Behaviour countingClock(int secondsReg, int minutesReg, int hoursReg) {
    // The remainder below one second is shared by every copy of the returned function, so copying
    // the behaviour does not restart the count.
    auto carry = std::make_shared<int>(0);
    return [=](SimController& c, int ms) {
        *carry += ms;
        while (*carry >= 1000) {
            *carry -= 1000;
            // Example: 23:59:59 plus one second becomes 0:0:0 after all three carries.
            int s = c.m(secondsReg) + 1, mi = c.m(minutesReg), h = c.m(hoursReg);
            if (s >= 60) {
                s = 0;
                ++mi;
            }
            if (mi >= 60) {
                mi = 0;
                ++h;
            }
            if (h >= 24)
                h = 0;
            c.setM(secondsReg, s);
            c.setM(minutesReg, mi);
            c.setM(hoursReg, h);
        }
    };
}

} // namespace velor::sim
