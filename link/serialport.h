// The serial port as the tools use it: open and close by COM number or by
// name, write a whole byte string in one call, take every byte waiting, count
// waiting bytes, a notification when bytes arrive, and line settings.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

namespace velor {

struct LineSettings {
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class Flow { None, RtsCts, XonXoff };
    qint32 baudRate = 19200;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1; // 1 or 2
    Flow flow = Flow::None;
    bool dtr = false;
    bool rts = false;
    bool operator==(const LineSettings&) const = default;
};

// "19200,n,8,1" (baud, parity letter, data bits, stop bits) and back.
QString settingsText(const LineSettings& s);
// Reads a settings text; nothing when it is not of that form or names a
// value the port cannot take. Flow, DTR and RTS are kept from base.
std::optional<LineSettings> parseSettingsText(const QString& text, const LineSettings& base = {});

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(QObject* parent = nullptr) : QObject(parent) {}
    ~SerialPort() override = default;

    // "COM3" style names resolve through the COM port naming; anything else
    // is taken as a device path.
    void setPortName(const QString& name) { m_name = name; }
    void setPortNumber(int n) { m_name = QStringLiteral("COM%1").arg(n); }
    QString portName() const { return m_name; }

    LineSettings settings() const { return m_settings; }
    // Applies at once to an open port; false (settings kept) when refused.
    virtual bool setSettings(const LineSettings& s) = 0;

    // False with errorString() set when the port cannot be opened. Opening an
    // open port is a no-op that returns true.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Hands the whole byte string over in one call. False, and nothing sent,
    // when the port is closed.
    virtual bool write(const QByteArray& bytes) = 0;
    // Takes and returns every byte waiting; empty when none or port closed.
    virtual QByteArray readAll() = 0;
    virtual qint64 bytesAvailable() = 0;
    // Drops whatever waits in the input.
    void discardInput() { (void)readAll(); }

    QString errorString() const { return m_error; }

signals:
    // Bytes arrived (delivered on the thread that owns the port).
    void readyRead();
    // The port failed while open (device gone); it has been closed. Emitted
    // once per failure.
    void failed(const QString& message);

protected:
    QString m_name = QStringLiteral("COM1");
    LineSettings m_settings;
    QString m_error;
};

} // namespace velor
