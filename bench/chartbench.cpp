// Measures what pidview's strip chart costs to repaint as its points pile up:
// a 732 x 550 chart with its three tracks (set-point, output, process value)
// fed once a second for 1 h, 24 h and 72 h, for a smooth loop and for one
// whose process value carries sensor noise. For each it prints the median of
// seven repaints, the line segments each track draws and the most any one
// pixel column gets, then the ratio of a repaint at 72 h to one at 1 h.
// Target: at most 10, with at most four segments per pixel column.
// With a folder as its argument it also saves each chart there as a PNG.
#include "stripchart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

using namespace velor::pid;

namespace {

struct Sample {
    double sp;
    double ov;
    double pv;
};

// A first-order process under a PI loop, its set-point stepping between 40 %
// and 60 % every 20 minutes; with noise, the process value is read with a
// sensor's noise and the loop acts on what it read.
std::vector<Sample> loop(int seconds, bool noisy) {
    std::mt19937 rng(20261214);
    std::normal_distribution<double> noise(0.0, 1.5);
    std::vector<Sample> out;
    out.reserve(std::size_t(seconds));
    double pv = 20;
    double integral = 0;
    for (int t = 1; t <= seconds; ++t) {
        const double sp = (t / 1200) % 2 ? 60 : 40;
        const double read = noisy ? pv + noise(rng) : pv;
        const double e = sp - read;
        integral = std::clamp(integral + e * 0.02, 0.0, 100.0);
        const double ov = std::clamp(2.0 * e + integral, 0.0, 100.0);
        pv += (ov * 0.9 - pv) / 120.0;
        out.push_back({sp, ov, read});
    }
    return out;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Result {
    double ms = 0;
    std::vector<qsizetype> segments;
    std::vector<int> mostPerColumn;
};

Result measure(int seconds, bool noisy, const QString& saveAs) {
    StripChart chart;
    chart.resize(732, 550);
    chart.setTitle(QStringLiteral("PV-(Variável de Processo) x SP-(Setpoint)"));
    chart.setAxisTitles(QStringLiteral("Tempo (s)"), QStringLiteral("Porcentagem(%)"));
    chart.setTrackNames({QStringLiteral("Setpoint"), QStringLiteral("Saída PID (OV)"),
                         QStringLiteral("Variável Processo (PV)")});
    const std::vector<Sample> samples = loop(seconds, noisy);
    for (int t = 1; t <= seconds; ++t) {
        const Sample& s = samples[std::size_t(t - 1)];
        chart.addXY(0, t, s.sp);
        chart.addXY(1, t, s.ov);
        chart.addXY(2, t, s.pv);
    }
    chart.setLastX(seconds);
    chart.setXDisplayMin(0);
    chart.setXDisplayMax(seconds);
    chart.show();
    QApplication::processEvents();

    Result r;
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < 7; ++i) {
        clock.start();
        chart.viewport()->repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    r.ms = median(times);
    for (int track = 0; track < chart.trackCount(); ++track) {
        qsizetype segments = 0;
        std::map<int, int> perColumn;
        for (const QList<QPointF>& run : chart.drawnRuns(track)) {
            segments += run.size() - 1;
            for (qsizetype i = 0; i + 1 < run.size(); ++i)
                ++perColumn[int(std::floor(run[i].x()))];
        }
        int most = 0;
        for (const auto& [column, n] : perColumn)
            most = std::max(most, n);
        r.segments.push_back(segments);
        r.mostPerColumn.push_back(most);
    }
    if (!saveAs.isEmpty())
        chart.grab().save(saveAs);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    bool met = true;
    for (const bool noisy : {false, true}) {
        const char* signal = noisy ? "noisy" : "smooth";
        std::printf("%s loop\n", signal);
        double oneHour = 0;
        for (const int hours : {1, 24, 72}) {
            const QString saveAs =
                folder.isEmpty()
                    ? QString()
                    : QStringLiteral("%1/chart-%2-%3h.png").arg(folder).arg(signal).arg(hours);
            const Result r = measure(hours * 3600, noisy, saveAs);
            if (hours == 1)
                oneHour = r.ms;
            std::printf("  %2d h (%6d points a track): repaint %7.1f ms; segments drawn SP/OV/PV "
                        "%lld/%lld/%lld, at most %d/%d/%d in a pixel column\n",
                        hours, hours * 3600, r.ms, (long long)r.segments[0],
                        (long long)r.segments[1], (long long)r.segments[2], r.mostPerColumn[0],
                        r.mostPerColumn[1], r.mostPerColumn[2]);
            if (*std::max_element(r.mostPerColumn.begin(), r.mostPerColumn.end()) > 4)
                met = false;
            if (hours == 72) {
                const double ratio = r.ms / oneHour;
                std::printf("  72 h / 1 h: %.2f  (target <= 10)\n", ratio);
                if (ratio > 10)
                    met = false;
            }
        }
    }
    std::printf("%s\n", met ? "targets met" : "targets NOT met");
    return 0;
}
