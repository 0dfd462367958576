#pragma once

// Start-up of a calibration build: the port dialog, then the main window on
// the chosen port.

#include "calibrationwindow.h"
#include "portdialog.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace velor::cal {

class CalibrationLauncher : public QObject {
    Q_OBJECT
public:
    // Makes a closed serial port for the main window to own.
    using PortFactory = std::function<SerialPort*()>;

    explicit CalibrationLauncher(const Profile& profile, PortFactory ports = {},
                                 PortDialog::Lister lister = {},
                                 LinkPlatform platform = LinkPlatform::system());
    ~CalibrationLauncher() override;

    // Fills the port list and shows the dialog.
    void start();

    PortDialog* dialog() const { return m_dialog.get(); }
    // The main window once "Abrir programa" has opened it.
    CalibrationWindow* window() const { return m_window; }

signals:
    // The main window was closed: the program ends.
    void finished();

private:
    QString openOn(int portNumber);

    const Profile& m_profile;
    PortFactory m_ports;
    LinkPlatform m_platform;
    std::unique_ptr<PortDialog> m_dialog;
    QPointer<CalibrationWindow> m_window;
};

// The whole program: dialog, main window, event loop.
int runCalibration(const Profile& profile, int argc, char** argv);

} // namespace velor::cal
