#pragma once

// The calibration window against the simulated controller behind an
// in-memory port, with a fake clock (pauses take no time) and the poll timer
// stopped, so a test drives the cycle tick by tick. A step the rig cannot take
// (a port that will not open, a control the window lacks) fails the running
// test and leaves the rest of that step undone.

#include "calibrationwindow.h"
#include "fakeserialport.h"
#include "profiles.h"
#include "simcontroller.h"
#include "simport.h"
#include "twips.h"
#include "windowplace.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

namespace velor::cal::test {

inline QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list)
        out.append(static_cast<char>(b));
    return out;
}

inline QByteArray readFrameOf(Reg reg) {
    return readFrame(reg.bank, reg.number);
}

// A register by its name: "E28", "M15".
inline Reg regNamed(const QString& name) {
    const int n = name.mid(1).toInt();
    return name.startsWith(QLatin1Char('E')) ? E(n) : M(n);
}

using ProfileFn = const Profile& (*)();

// Every calibration build.
inline constexpr ProfileFn kAllProfiles[] = {
    calr_8do8di3ao3ai, calf_16di12do4ai4ao,
    calf_8di6do2ai2ao, calr_8do8di3ao2tai2ai,
    adjd_rtc,          adjf_32k,
    adjd_oem,          adjh_16k,
    calr_6do4di1tai,   calm_hmi,
    adjr_6do4di4ai,    adjd_16k,
    cfgk_modbus,
};

inline const Profile& profileNamed(const QString& program) {
    for (ProfileFn p : kAllProfiles) {
        if (p().program == program)
            return p();
    }
    qFatal("no profile %s", qPrintable(program));
}

using velor::test::placeInWindow;

struct Rig {
    FakeSerialPort* port = new FakeSerialPort; // owned by the window
    sim::SimController controller;
    std::unique_ptr<sim::SimPort> simPort;
    qint64 now = 0;
    QStringList messages;
    std::unique_ptr<CalibrationWindow> window;

    explicit Rig(const Profile& profile) {
        simPort = std::make_unique<sim::SimPort>(port, &controller);
        LinkPlatform p;
        p.yield = [] { QCoreApplication::processEvents(); };
        p.clockMs = [this] { return now; };
        p.sleepMs = [this](int ms) { now += ms; };
        window = std::make_unique<CalibrationWindow>(profile, port, p);
        window->link().setPassLimitScale(0.001);
        window->showMessage = [this](const QString& m) { messages.append(m); };
    }

    // Opens the port as the window's load does and stops the real timer.
    void load() {
        const QString problem = window->load(1);
        window->pollTimer()->stop();
        port->writes.clear();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Sets a register of the controller by its name ("E28", "M15").
    void preset(const QString& reg, int value) {
        controller.setValue(reg.at(0).toLatin1(), reg.mid(1).toInt(), value);
    }

    // Opens the port and runs the first cycle with its check-box sync.
    void settle() {
        load();
        if (QTest::currentTestFailed())
            return;
        ticks(30);
        takeWrites();
    }

    // Shows the window and waits until it has the keyboard.
    bool showActive() { return velor::test::showActive(window.get()); }

    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            window->tick();
    }
    // Runs ticks until the cycle reaches the given tick.
    void tickTo(int target) {
        while (window->pollTick() != target)
            window->tick();
    }

    QList<QByteArray> takeWrites() {
        QList<QByteArray> w = port->writes;
        port->writes.clear();
        return w;
    }
    // Only the "W" frames of what went out since the last take.
    QList<QByteArray> takeWriteFrames() {
        QList<QByteArray> out;
        for (const QByteArray& f : takeWrites()) {
            if (f.startsWith('W'))
                out.append(f);
        }
        return out;
    }

    QString text(const char* name) const { return window->text(QString::fromLatin1(name)); }
    void type(const char* box, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(window->control(QString::fromLatin1(box)));
        if (!edit)
            QFAIL(qPrintable(QStringLiteral("no text box %1").arg(QLatin1String(box))));
        edit->setText(text);
    }
    void click(const char* name) {
        auto* button = qobject_cast<QAbstractButton*>(window->control(QString::fromLatin1(name)));
        if (!button)
            QFAIL(qPrintable(QStringLiteral("no button %1").arg(QLatin1String(name))));
        button->click();
    }
    // Runs f the first time a frame starting with prefix goes out (from the
    // event loop, as a click during the pause or read that follows it).
    void onFrame(const QByteArray& prefix, std::function<void()> f) {
        auto previous = port->onWrite;
        auto done = std::make_shared<bool>(false);
        port->onWrite = [previous, prefix, f, done](const QByteArray& frame) {
            if (previous)
                previous(frame);
            if (!*done && frame.startsWith(prefix)) {
                *done = true;
                QTimer::singleShot(0, f);
            }
        };
    }
};

} // namespace velor::cal::test
