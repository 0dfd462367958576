// The non-volatile memory editor: one window, the port closed until the
// first read or write.
#include "nveditwindow.h"
#include "qtserialport.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    velor::QtSerialPort port;
    velor::nvedit::NvEditWindow window(&port);
    window.show();
    return app.exec();
}
