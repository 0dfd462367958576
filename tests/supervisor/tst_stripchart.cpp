// The strip chart's drawing of long tracks: the reduction to what each pixel
// column can show, and what a repaint of a long noisy track actually inks.
#include "chartreduce.h"
#include "stripchart.h"

#include <QApplication>
#include <QChart>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <random>

using namespace velor::pid;

using Run = QList<QPointF>;
using Runs = QList<Run>;

namespace {

// Points at x = x0, x0 + 1, ... with the given values.
Run from(double x0, std::initializer_list<double> ys) {
    Run run;
    for (double y : ys)
        run.append(QPointF(x0 + double(run.size()), y));
    return run;
}

Run join(std::initializer_list<Run> parts) {
    Run out;
    for (const Run& p : parts)
        out.append(p);
    return out;
}

Runs reduced(const Runs& runs, const Columns& columns) {
    ReducedRuns out;
    reduceRuns(runs, columns, out);
    Runs back;
    for (qsizetype i = 0; i < out.runCount(); ++i) {
        const std::span<const QPointF> run = out.run(i);
        back.append(Run(run.begin(), run.end()));
    }
    return back;
}

} // namespace

class TestStripChart : public QObject {
    Q_OBJECT
private slots:
    void reduction_data();
    void reduction();
    void reductionKeepsWhatEachColumnShows();
    void longNoisyTrackIsDrawnAsItsColumnsShowIt();
};

void TestStripChart::reduction_data() {
    QTest::addColumn<Runs>("runs");
    QTest::addColumn<Runs>("expected");
    // Ten points a column: x 0..9 in column 0, 10..19 in column 1, ...
    QTest::newRow("a column keeps first, lowest, highest, last")
        << Runs{from(0, {5, 3, 9, 1, 7, 8, 2, 6, 4, 5})}
        << Runs{Run{{0, 5}, {2, 9}, {3, 1}, {9, 5}}};
    QTest::newRow("lowest before highest stays in time order")
        << Runs{from(0, {5, 1, 3, 4, 2, 3, 9, 6, 4, 5})}
        << Runs{Run{{0, 5}, {1, 1}, {6, 9}, {9, 5}}};
    QTest::newRow("first and last are the extremes")
        << Runs{from(0, {0, 3, 1, 4, 1, 5, 9, 2, 6, 10})} << Runs{Run{{0, 0}, {9, 10}}};
    QTest::newRow("a flat column keeps its ends")
        << Runs{from(0, {7, 7, 7, 7, 7, 7})} << Runs{Run{{0, 7}, {5, 7}}};
    QTest::newRow("three points pass unchanged")
        << Runs{from(0, {4, 6, 5})} << Runs{from(0, {4, 6, 5})};
    QTest::newRow("four points pass unchanged")
        << Runs{from(0, {4, 6, 5, 4.5})} << Runs{from(0, {4, 6, 5, 4.5})};
    QTest::newRow("each column on its own")
        << Runs{join({from(0, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}), from(10, {5, 5, 5, 100, 5, 5}),
                      from(16, {5, 5, 5, 5}), from(20, {1, 2})})}
        << Runs{Run{{0, 5}, {9, 5}, {10, 5}, {13, 100}, {19, 5}, {20, 1}, {21, 2}}};
    QTest::newRow("a lone point is kept") << Runs{Run{{35, 42}}} << Runs{Run{{35, 42}}};
    QTest::newRow("runs are reduced apart, never joined")
        << Runs{from(0, {5, 8, 2, 9, 1, 5}), Run{}, from(6, {3, 3, 3, 3}), Run{{12, 4}}}
        << Runs{Run{{0, 5}, {3, 9}, {4, 1}, {5, 5}}, from(6, {3, 3, 3, 3}), Run{{12, 4}}};
    QTest::newRow("no runs") << Runs{} << Runs{};
}

void TestStripChart::reduction() {
    QFETCH(Runs, runs);
    QFETCH(Runs, expected);
    QCOMPARE(reduced(runs, Columns{0, 0.1}), expected);
}

// Over long noisy runs, in every column the kept points are points of the
// run, in order, at most four, with the column's first and last point and its
// lowest and highest value.
void TestStripChart::reductionKeepsWhatEachColumnShows() {
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(50, 15);
    Runs runs(3);
    double x = 0;
    for (Run& run : runs) {
        const int n = int(rng() % 5000) + 1;
        for (int i = 0; i < n; ++i)
            run.append(QPointF(x += 0.25, noise(rng)));
        x += 17;
    }
    const Columns columns{-3.5, 1.0 / 7.3};
    const Runs out = reduced(runs, columns);
    QCOMPARE(out.size(), runs.size());
    const auto column = [&](const QPointF& p) {
        return std::floor((p.x() - columns.x0) * columns.columnsPerUnit);
    };
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const Run& in = runs[r];
        const Run& kept = out[r];
        qsizetype k = 0;
        for (qsizetype begin = 0; begin < in.size();) {
            qsizetype end = begin;
            double lo = in[begin].y();
            double hi = lo;
            while (end < in.size() && column(in[end]) == column(in[begin])) {
                lo = std::min(lo, in[end].y());
                hi = std::max(hi, in[end].y());
                ++end;
            }
            Run keptHere;
            while (k < kept.size() && column(kept[k]) == column(in[begin]))
                keptHere.append(kept[k++]);
            QVERIFY(keptHere.size() <= 4);
            QCOMPARE(keptHere.first(), in[begin]);
            QCOMPARE(keptHere.last(), in[end - 1]);
            double keptLo = keptHere.first().y();
            double keptHi = keptLo;
            qsizetype at = begin;
            for (const QPointF& p : keptHere) {
                while (at < end && in[at] != p)
                    ++at;
                QVERIFY2(at < end, "a kept point is a point of the run, in order");
                keptLo = std::min(keptLo, p.y());
                keptHi = std::max(keptHi, p.y());
            }
            QCOMPARE(keptLo, lo);
            QCOMPARE(keptHi, hi);
            begin = end;
        }
        QCOMPARE(k, kept.size());
    }
}

// Three days of a noisy value, once a second, with a one-second spike and an
// hour without readings. Rendered, each pixel column is inked from its
// lowest to its highest value as a line through every point would ink it,
// the spike shows, and nothing is drawn across the gap.
void TestStripChart::longNoisyTrackIsDrawnAsItsColumnsShowIt() {
    StripChart chart;
    chart.resize(732, 550);
    chart.setTrackNames({QStringLiteral("PV")});
    const int seconds = 72 * 3600;
    const int spikeAt = 100000;
    const int gapFrom = 180000;
    const int gapTo = 183600;
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0, 2);
    QList<double> ys(seconds + 1, std::nan(""));
    for (int t = 1; t <= seconds; ++t) {
        if (t >= gapFrom && t < gapTo) {
            chart.addXY(0, t, std::nullopt);
            continue;
        }
        ys[t] = t == spikeAt ? 95 : 40 + 10 * std::sin(t / 20000.0) + noise(rng);
        chart.addXY(0, t, ys[t]);
    }
    chart.setLastX(seconds);
    chart.setXDisplayMin(0);
    chart.setXDisplayMax(seconds);
    const QImage image = chart.grab().toImage();
    // The view shows the scene one to one; the image holds its frame too.
    const QPoint frame = chart.viewport()->pos();
    const QRectF plot = chart.chart()->mapRectToScene(chart.chart()->plotArea()).translated(frame);
    const auto px = [&](double t) { return plot.left() + t / seconds * plot.width(); };
    const auto py = [&](double y) { return plot.bottom() - y / 100.0 * plot.height(); };
    // The theme's line colours are saturated; the grid, the axes and the
    // background are grey or white.
    const auto inked = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) >
               40;
    };
    // Where a line through every point stands at time t.
    const auto lineAt = [&](double t) {
        t = std::clamp(t, 1.0, double(seconds));
        const int a = std::min(int(std::floor(t)), seconds - 1);
        return ys[a] + (ys[a + 1] - ys[a]) * (t - a);
    };
    // The lowest and highest value of the line over [from, to].
    const auto range = [&](double from, double to) {
        double lo = std::min(lineAt(from), lineAt(to));
        double hi = std::max(lineAt(from), lineAt(to));
        for (int s = std::max(1, int(std::ceil(from))); s <= int(to) && s <= seconds; ++s) {
            if (std::isnan(ys[s]))
                continue;
            lo = std::min(lo, ys[s]);
            hi = std::max(hi, ys[s]);
        }
        return std::pair(lo, hi);
    };
    const auto t = [&](double x) { return (x - plot.left()) / plot.width() * seconds; };
    const double pen = 2; // the series' pen width
    const double slack = pen / 2 + 1;
    int columnsChecked = 0;
    bool spikeSeen = false;
    for (int x = int(std::ceil(plot.left())) + 2; x < int(plot.right()) - 2; ++x) {
        const double t0 = t(x);
        const double t1 = t(x + 1);
        int top = -1;
        int bottom = -1;
        for (int y = int(plot.top()); y < int(plot.bottom()); ++y) {
            if (!inked(x, y))
                continue;
            if (top < 0)
                top = y;
            bottom = y;
        }
        if (t1 < gapFrom - 2 * seconds / plot.width() || t0 > gapTo + 2 * seconds / plot.width()) {
            // The column's own extremes, and those of the line within half a
            // pen's width of it, which the pen's width inks too.
            const auto [lo, hi] = range(t0, t1);
            const auto [loNear, hiNear] = range(t(x - pen / 2), t(x + 1 + pen / 2));
            QVERIFY2(top >= 0, qPrintable(QStringLiteral("column %1 is empty").arg(x)));
            const QString where = QStringLiteral("column %1: inked %2..%3, values at %4..%5")
                                      .arg(x)
                                      .arg(top)
                                      .arg(bottom)
                                      .arg(py(hi))
                                      .arg(py(lo));
            QVERIFY2(top <= py(hi) + 1 && top >= py(hiNear) - slack, qPrintable(where));
            QVERIFY2(bottom >= py(lo) - 1 && bottom <= py(loNear) + slack, qPrintable(where));
            spikeSeen = spikeSeen || (t0 <= spikeAt && spikeAt < t1 && top <= py(95) + 1);
            ++columnsChecked;
        } else if (t0 > gapFrom + 2 * seconds / plot.width() &&
                   t1 < gapTo - 2 * seconds / plot.width()) {
            QVERIFY2(
                top < 0,
                qPrintable(
                    QStringLiteral("column %1 inside the gap is inked at %2").arg(x).arg(top)));
        }
    }
    QVERIFY(columnsChecked > 0.9 * plot.width());
    QVERIFY(spikeSeen);

    // What the chart says it draws, in the view: two runs, at most four
    // points a column.
    QList<QList<QPointF>> drawn = chart.drawnRuns(0);
    for (QList<QPointF>& run : drawn)
        for (QPointF& p : run)
            p += frame;
    QCOMPARE(drawn.size(), 2);
    for (const QList<QPointF>& run : drawn) {
        QList<int> perColumn(int(plot.right()) + 2, 0);
        for (const QPointF& p : run)
            QVERIFY(++perColumn[int(std::floor(p.x()))] <= 4);
    }
    QVERIFY(drawn[0].last().x() < px(gapFrom));
    QVERIFY(drawn[1].first().x() >= px(gapTo) - 1);
}

QTEST_MAIN(TestStripChart)
#include "tst_stripchart.moc"
