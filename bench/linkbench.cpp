// Measures the link: the cost of one reply-wait pass, a read's round trip
// against the simulator on a pseudo-terminal, and the same with the simulator
// held to 19200 baud, as a ratio to the wire time of the frame and its reply.
#include "controllerlink.h"
#include "fakeserialport.h"
#include "qtserialport.h"
#include "simprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace velor;

namespace {

double roundTripUs(ControllerLink& link, int reads, QByteArray* lastReply) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < reads; ++i)
        *lastReply = link.transact(readFrame(Bank::E, 20));
    return double(t.nsecsElapsed()) / 1000.0 / reads;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    {
        FakeSerialPort port;
        port.open();
        ControllerLink link(&port);
        QElapsedTimer t;
        t.start();
        link.transact(readFrame(Bank::E, 5)); // nobody answers: the full pass limit
        const double ns = double(t.nsecsElapsed()) / double(link.lastPasses());
        std::printf("reply-wait pass (event yield + collect): %.0f ns  (%ld passes, %.1f ms for "
                    "a silent read)\n",
                    ns, link.lastPasses(), double(t.nsecsElapsed()) / 1e6);
    }

    for (const bool pace : {false, true}) {
        sim::SimProcess sim;
        QStringList args{QStringLiteral("--scenario"), QStringLiteral("quiet")};
        if (pace)
            args << QStringLiteral("--pace");
        if (!sim.start(7, args)) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.error()));
            return 1;
        }
        QtSerialPort port;
        port.setPortNumber(7);
        if (!port.open()) {
            std::fprintf(stderr, "open: %s\n", qPrintable(port.errorString()));
            return 1;
        }
        ControllerLink link(&port);
        QByteArray reply;
        roundTripUs(link, 5, &reply); // warm up
        const int reads = pace ? 100 : 500;
        const double us = roundTripUs(link, reads, &reply);
        if (!pace) {
            std::printf("read round trip over a pseudo-terminal: %.0f us  (reply %s)\n", us,
                        qPrintable(hexBytes(reply)));
        } else {
            const double wireUs = double(4 + reply.size()) * 10.0 / 19200.0 * 1e6;
            std::printf("read round trip at 19200 baud: %.0f us; wire time of frame and reply "
                        "(%lld bytes): %.0f us; ratio %.2f\n",
                        us, 4LL + reply.size(), wireUs, us / wireUs);
        }
    }
    return 0;
}
