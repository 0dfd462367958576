// An in-memory serial port for tests: records every write, hands each write
// to a peer, and delivers bytes fed to it as waiting input.
#pragma once

#include "serialport.h"

#include <QList>
#include <functional>

namespace velor {

class FakeSerialPort : public SerialPort {
    Q_OBJECT
public:
    explicit FakeSerialPort(QObject* parent = nullptr) : SerialPort(parent) {}

    bool setSettings(const LineSettings& s) override;
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 bytesAvailable() override { return m_open ? m_input.size() : 0; }

    // --- test side ---
    // Bytes that arrive at the port; a readyRead notification follows from
    // the event loop (one per feed).
    void feed(const QByteArray& bytes);
    // The device goes away while open: the port closes and reports it once.
    void unplug();

    // Called with every write, after it is recorded.
    std::function<void(const QByteArray&)> onWrite;
    // Every write, in order, the open/close count and every call of open()
    // that found the port closed, refused or not.
    QList<QByteArray> writes;
    int opens = 0;
    int openAttempts = 0;
    int closes = 0;
    // Makes open() fail with this reason when not empty.
    QString refuseOpen;
    // Makes setSettings() refuse.
    bool refuseSettings = false;

    QByteArray pendingInput() const { return m_input; }

private:
    bool m_open = false;
    QByteArray m_input;
};

} // namespace velor
