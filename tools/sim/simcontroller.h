// A simulated controller: a bank of M and E registers (0..255, 16 bits each)
// that answers the controller command protocol in its plain, addressed and
// padded forms. Bytes may arrive in any pieces; frames are taken by position.
#pragma once

#include <QByteArray>
#include <QList>
#include <array>
#include <functional>
#include <vector>

namespace velor::sim {

class SimController {
public:
    enum class Mode {
        Plain,     // "WM"/"WE" reg H L CR, "RM"/"RE" reg CR
        Addressed, // the address byte follows the letters; "RA"/"WA"
    };

    SimController();

    void setMode(Mode m) { m_mode = m; }
    Mode mode() const { return m_mode; }
    void setAddress(quint8 a) { m_address = a; }
    quint8 address() const { return m_address; }
    // Values in replies as five digits with leading zeros, as the radio
    // converter sends them ("E800872"); a negative value keeps its sign in
    // front ("E8-00050").
    void setZeroFilled(bool on) { m_zeroFilled = on; }
    bool zeroFilled() const { return m_zeroFilled; }

    // Takes received bytes; returns the bytes to send back (replies in
    // order). A byte that cannot start a frame is skipped.
    QByteArray receive(const QByteArray& bytes);

    // Every complete frame taken, in order, and the bytes skipped.
    QList<QByteArray> frames;
    int skippedBytes = 0;

    quint16 m(int reg) const { return m_m[reg & 0xFF]; }
    quint16 e(int reg) const { return m_e[reg & 0xFF]; }
    void setM(int reg, int value) { m_m[reg & 0xFF] = static_cast<quint16>(value); }
    void setE(int reg, int value) { m_e[reg & 0xFF] = static_cast<quint16>(value); }
    quint16 value(char bank, int reg) const { return bank == 'E' ? e(reg) : m(reg); }
    void setValue(char bank, int reg, int value) {
        bank == 'E' ? setE(reg, value) : setM(reg, value);
    }

    // The reply text to a read of a register: letter, register in decimal,
    // the value as signed decimal text (zero-filled when set), CR.
    QByteArray replyFor(char bank, int reg) const;

    // Time passes: live values move. Behaviours are called in order.
    using Behaviour = std::function<void(SimController&, int elapsedMs)>;
    void addBehaviour(Behaviour b) { m_behaviours.push_back(std::move(b)); }
    void advance(int ms);
    qint64 elapsedMs() const { return m_elapsed; }

    // Called after a register was written by a frame (bank, register).
    std::function<void(char, int)> onWritten;

private:
    // Tries to take one frame from the head of m_pending. Returns false when
    // more bytes are needed.
    bool takeFrame(QByteArray& out);
    void written(char bank, int reg, quint8 hi, quint8 lo);

    Mode m_mode = Mode::Plain;
    quint8 m_address = 1;
    bool m_zeroFilled = false;
    std::array<quint16, 256> m_m{};
    std::array<quint16, 256> m_e{};
    QByteArray m_pending;
    std::vector<Behaviour> m_behaviours;
    qint64 m_elapsed = 0;
};

// Behaviours for a plausible demo.
// A reading that wanders around base by up to amplitude over period.
SimController::Behaviour driftingReading(char bank, int reg, int base, int amplitude, int periodMs);
// A clock kept in three M registers (seconds, minutes, hours) that counts.
SimController::Behaviour countingClock(int secondsReg, int minutesReg, int hoursReg);

} // namespace velor::sim
