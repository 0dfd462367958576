// The serial port on the machine's real serial layer.
#pragma once

#include "serialport.h"

#include <QSerialPort>

namespace velor {

// A SerialPort backed by a QSerialPort held by value, so the device goes with the object; the
// destructor closes it.
class QtSerialPort : public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(QObject* parent = nullptr);
    ~QtSerialPort() override;

    bool setSettings(const LineSettings& s) override;
    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    qint64 bytesAvailable() override;

private:
    bool applySettings(const LineSettings& s);
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    // True from a reported device loss until the next open, so errors on the closed port raise no
    // second failed.
    bool m_failing = false;
};

} // namespace velor
