#include "comports.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <QSerialPortInfo>
#else
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace velor {

QString comDevicePath(int n) {
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    // With a COM folder the user has said which device each COMn is: a link
    // that is missing or leads nowhere (adapter unplugged, simulator gone)
    // makes COMn absent; frames never go to a serial node instead.
    const QByteArray dir = qgetenv("VELOR_COM_DIR");
    if (!dir.isEmpty())
        return QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("com%1").arg(n));
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

std::optional<int> comNumber(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^\\s*[Cc][Oo][Mm]([0-9]{1,3})\\s*$"));
    const auto m = re.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    const int n = m.captured(1).toInt();
    if (n < 1 || n > 255)
        return std::nullopt;
    return n;
}

QString resolvePortName(const QString& name) {
    if (const auto n = comNumber(name))
        return comDevicePath(*n);
    return name;
}

std::optional<bool> serialByTtyClass(const QString& ttyClassDir, const QString& deviceName) {
    const QDir node(QDir(ttyClassDir).filePath(deviceName));
    if (deviceName.isEmpty() || !node.exists())
        return std::nullopt;
    QFile type(node.filePath(QStringLiteral("type")));
    if (type.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int uart = type.readAll().trimmed().toInt(&ok);
        return ok && uart != 0;
    }
    if (QFileInfo::exists(node.filePath(QStringLiteral("device"))))
        return true;
    return std::nullopt;
}

bool portExists(int n) {
#ifdef Q_OS_WIN
    const QString name = comDevicePath(n);
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (info.portName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
#else
    const QString device = QFileInfo(comDevicePath(n)).canonicalFilePath();
    if (device.isEmpty())
        return false;
    // Real serial devices are told apart without opening them, so listing
    // the ports does not toggle the modem lines of a device on another port.
    if (const auto known =
            serialByTtyClass(QStringLiteral("/sys/class/tty"), QFileInfo(device).fileName()))
        return *known && QFileInfo(device).isReadable();
    const QByteArray path = QFile::encodeName(device);
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool serial = ::isatty(fd) == 1;
#ifdef Q_OS_LINUX
    if (serial) {
        struct serial_struct info {};
        // A UART node answers with its type; one without hardware says
        // PORT_UNKNOWN. Pseudo-terminals and USB adapters that do not answer
        // this request at all are serial devices.
        if (::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN)
            serial = false;
    }
#else
    // Other Unix systems have no such request: there every terminal device
    // counts as serial.
#endif
    ::close(fd);
    return serial;
#endif
}

QList<int> availableComPorts() {
    QList<int> ports;
    for (int n = kFirstComPort; n <= kLastComPort; ++n) {
        if (portExists(n))
            ports.append(n);
    }
    return ports;
}

} // namespace velor
