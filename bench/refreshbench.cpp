// Measures the calibration tool itself against the simulator held to the
// line rate (19200 baud, 10 bits a byte): one full display refresh of
// calr_8do8di3ao3ai (23 reads), the tool's own turn-around from taking a
// reply's last byte to sending the next frame (median and 90th percentile),
// and the refresh's duration as a ratio to the wire time of its frames and
// replies. Targets: turn-around under 1 ms, refresh within 1.05x the wire time.
#include "calibrationwindow.h"
#include "profiles.h"
#include "qtserialport.h"
#include "simprocess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velor;

namespace {

// The real port, with the moments the tool took a reply's CR and sent each
// frame, and the bytes that crossed the line.
class TimedPort : public SerialPort {
public:
    explicit TimedPort(QElapsedTimer* clock) : m_clock(clock) {
        connect(&m_port, &SerialPort::readyRead, this, &SerialPort::readyRead);
        connect(&m_port, &SerialPort::failed, this, &SerialPort::failed);
    }
    bool setSettings(const LineSettings& s) override { return m_port.setSettings(s); }
    bool open() override {
        m_port.setPortName(portName());
        const bool ok = m_port.open();
        m_error = m_port.errorString();
        return ok;
    }
    void close() override { m_port.close(); }
    bool isOpen() const override { return m_port.isOpen(); }
    bool write(const QByteArray& bytes) override {
        const qint64 now = m_clock->nsecsElapsed();
        if (m_replyEnd >= 0) {
            turnaroundsUs.push_back(double(now - m_replyEnd) / 1000.0);
            m_replyEnd = -1;
        }
        lineBytes += bytes.size();
        return m_port.write(bytes);
    }
    QByteArray readAll() override {
        const QByteArray b = m_port.readAll();
        if (b.contains('\r'))
            m_replyEnd = m_clock->nsecsElapsed();
        lineBytes += b.size();
        return b;
    }
    qint64 bytesAvailable() override { return m_port.bytesAvailable(); }

    std::vector<double> turnaroundsUs;
    qint64 lineBytes = 0;
    void reset() {
        turnaroundsUs.clear();
        lineBytes = 0;
        m_replyEnd = -1;
    }

private:
    QtSerialPort m_port;
    QElapsedTimer* m_clock;
    qint64 m_replyEnd = -1;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    sim::SimProcess sim;
    if (!sim.start(7,
                   {QStringLiteral("--scenario"), QStringLiteral("quiet"), QStringLiteral("--pace"),
                    QStringLiteral("--set"), QStringLiteral("E70=12345")})) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.error()));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<double> turnarounds;
    std::vector<double> ratios;
    double toolUs = 0;
    double totalUs = 0;
    const int windows = 3;
    for (int w = 0; w < windows; ++w) {
        auto* port = new TimedPort(&clock);
        cal::CalibrationWindow window(cal::calr_8do8di3ao3ai(), port);
        const QString problem = window.load(7);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(problem));
            return 1;
        }
        window.pollTimer()->stop();
        // A new window refreshes at ticks 2 and 7 of its first cycle.
        for (const int refreshTick : {2, 7}) {
            while (window.pollTick() != refreshTick - 1)
                window.tick();
            port->reset();
            const qint64 start = clock.nsecsElapsed();
            window.tick();
            const double us = double(clock.nsecsElapsed() - start) / 1000.0;
            const double wireUs = double(port->lineBytes) * 10.0 / 19200.0 * 1e6;
            turnarounds.insert(turnarounds.end(), port->turnaroundsUs.begin(),
                               port->turnaroundsUs.end());
            for (double t : port->turnaroundsUs)
                toolUs += t;
            totalUs += us;
            ratios.push_back(us / wireUs);
            std::printf("refresh at tick %d: %.1f ms for %lld bytes on the line (wire time "
                        "%.1f ms), ratio %.3f\n",
                        refreshTick, us / 1000.0, port->lineBytes, wireUs / 1000.0, us / wireUs);
        }
    }
    const double median = percentile(turnarounds, 0.5);
    const double p90 = percentile(turnarounds, 0.9);
    const double ratio = percentile(ratios, 0.5);
    std::printf("turn-around (reply's CR taken -> next frame out) over %zu replies: median %.0f "
                "us, 90th percentile %.0f us  (target < 1000 us)\n",
                turnarounds.size(), median, p90);
    std::printf("refresh / wire time, median of %zu: %.3f  (target <= 1.05; the rest is the "
                "pseudo-terminal and the simulator's pacing)\n",
                ratios.size(), ratio);
    std::printf("the tool's own share of the refresh time: %.2f %%\n", 100.0 * toolUs / totalUs);
    return 0;
}
