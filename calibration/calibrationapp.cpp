/*
 * Starts a calibration build: the launcher shows the port dialog, whose chosen port number comes
 * back through openOn. That builds a CalibrationWindow from the profile and a fresh port from the
 * factory, and keeps and shows it only if loading succeeds. The window deletes itself on close,
 * and its closed signal becomes finished, which quits the application.
 */
#include "calibrationapp.h"

#include "qtserialport.h"

#include <QApplication>

namespace velor::cal {

CalibrationLauncher::CalibrationLauncher(const Profile& profile, PortFactory ports,
                                         PortDialog::Lister lister, LinkPlatform platform)
    : m_profile(profile),
      m_ports(ports ? std::move(ports) : PortFactory([] { return new QtSerialPort; })),
      m_platform(std::move(platform)),
      m_dialog(
          std::make_unique<PortDialog>([this](int n) { return openOn(n); }, std::move(lister))) {}

// The QPointer is null once the window has deleted itself on close, so this deletes only a window
// still alive.
CalibrationLauncher::~CalibrationLauncher() {
    delete m_window.data();
}

void CalibrationLauncher::start() {
    m_dialog->show();
    m_dialog->loadPorts();
}

QString CalibrationLauncher::openOn(int portNumber) {
    // A second open request while a window exists opens nothing and reports no problem.
    if (m_window)
        return {};
    auto window = std::make_unique<CalibrationWindow>(m_profile, m_ports(), m_platform);
    QString problem = window->load(portNumber);
    // Builds whose profile asks for it (all but adjd_16k) close the freshly
    // opened port and open it again.
    if (problem.isEmpty() && m_profile.reopenPortOnOpen)
        problem = window->reopenPort(portNumber);
    if (!problem.isEmpty())
        return problem;
    m_window = window.release();
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_window, &CalibrationWindow::closed, this, &CalibrationLauncher::finished);
    m_window->show();
    return {};
}

int runCalibration(const Profile& profile, int argc, char** argv) {
    QApplication app(argc, argv);
    CalibrationLauncher launcher(profile);
    QObject::connect(&launcher, &CalibrationLauncher::finished, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    launcher.start();
    return app.exec();
}

} // namespace velor::cal
