// pidview_shot: the supervisor window connected at start and left running for
// a given number of seconds, then written to a PNG; used by
// tools/screenshot-pidview.sh under a virtual display.
//   pidview_shot <seconds> <out.png>
#include "qtserialport.h"
#include "supervisorwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: pidview_shot <seconds> <out.png>\n");
        return 2;
    }
    const int seconds = QString::fromLocal8Bit(argv[1]).toInt();
    const QString out = QString::fromLocal8Bit(argv[2]);
    velor::QtSerialPort port;
    velor::pid::SupervisorWindow window(&port);
    window.move(0, 0);
    window.show();
    QTimer::singleShot(300, &window, [&] {
        if (auto* b = window.findChild<QPushButton*>(QStringLiteral("Command10")))
            b->click();
    });
    int rc = 0;
    QTimer::singleShot(std::max(1, seconds) * 1000, &window, [&] {
        rc = window.grab().save(out) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return rc;
}
