// pidview: the PID supervisor.
#include "qtserialport.h"
#include "supervisorwindow.h"

#include <QApplication>

// Shows the PID supervisor window over one serial port, declared first so it is destroyed after
// the window, then runs the event loop.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pidview"));
    velor::QtSerialPort port;
    velor::pid::SupervisorWindow window(&port);
    window.show();
    return QApplication::exec();
}
