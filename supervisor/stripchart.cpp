#include "stripchart.h"

#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <cmath>
#include <numbers>

namespace velor::pid {

StripChart::StripChart(QWidget* parent) : QChartView(new QChart, parent) {
    setRenderHint(QPainter::Antialiasing);
    m_x = new QValueAxis(this);
    m_y = new QValueAxis(this);
    m_x->setLabelFormat(QStringLiteral("%g"));
    m_y->setLabelFormat(QStringLiteral("%g"));
    m_y->setTickCount(11);
    m_x->setTickType(QValueAxis::TicksDynamic);
    chart()->addAxis(m_x, Qt::AlignBottom);
    chart()->addAxis(m_y, Qt::AlignLeft);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    m_y->setRange(m_yMin, m_yMax);
    applyXRange();
}

void StripChart::setTitle(const QString& title) {
    chart()->setTitle(title);
}

void StripChart::setAxisTitles(const QString& x, const QString& y) {
    m_x->setTitleText(x);
    m_y->setTitleText(y);
}

void StripChart::setTrackNames(const QStringList& names) {
    for (const Track& t : m_tracks) {
        chart()->removeSeries(t.series);
        delete t.series;
    }
    m_tracks.clear();
    for (const QString& name : names) {
        auto* s = new QLineSeries;
        s->setName(name);
        chart()->addSeries(s);
        s->attachAxis(m_x);
        s->attachAxis(m_y);
        m_tracks.append(Track{s, {}, true});
    }
    viewport()->update();
}

void StripChart::addXY(int track, double x, std::optional<double> y) {
    if (track < 0 || track >= m_tracks.size())
        return;
    Track& t = m_tracks[track];
    if (!y || !std::isfinite(*y)) {
        t.broken = true;
        return;
    }
    if (!std::isfinite(x))
        return;
    if (t.broken)
        t.runs.append(QList<QPointF>());
    t.broken = false;
    t.runs.last().append(QPointF(x, *y));
    fitY(*y);
    viewport()->update();
}

void StripChart::clearAll() {
    for (Track& t : m_tracks) {
        t.runs.clear();
        t.broken = true;
    }
    m_yMin = 0;
    m_yMax = 100;
    m_y->setRange(m_yMin, m_yMax);
    viewport()->update();
}

std::optional<StripChart::Placement> StripChart::placement() const {
    Placement p;
    p.plot = chart()->mapRectToScene(chart()->plotArea());
    const double xSpan = m_x->max() - m_x->min();
    const double ySpan = m_y->max() - m_y->min();
    if (p.plot.isEmpty() || !(xSpan > 0) || !(ySpan > 0))
        return std::nullopt;
    p.xMin = m_x->min();
    p.yMin = m_y->min();
    p.xScale = p.plot.width() / xSpan;
    p.yScale = p.plot.height() / ySpan;
    return p;
}

QPointF StripChart::Placement::place(const QPointF& v) const {
    return QPointF(plot.left() + (v.x() - xMin) * xScale, plot.bottom() - (v.y() - yMin) * yScale);
}

Columns StripChart::Placement::columns(double devicePixelRatio) const {
    // Column c is the device pixel column c of the view: the one the line
    // is drawn on.
    return Columns{xMin - plot.left() / xScale, xScale * devicePixelRatio};
}

void StripChart::reduceTrack(const Track& track, const Placement& at, double devicePixelRatio,
                             ReducedRuns& out) const {
    reduceRuns(track.runs, at.columns(devicePixelRatio), out);
    for (QPointF& p : out.points)
        p = at.place(p);
}

QList<QList<QPointF>> StripChart::drawnRuns(int track) const {
    QList<QList<QPointF>> out;
    const std::optional<Placement> at = placement();
    if (track < 0 || track >= m_tracks.size() || !at)
        return out;
    ReducedRuns reduced;
    reduceTrack(m_tracks[track], *at, devicePixelRatioF(), reduced);
    for (qsizetype i = 0; i < reduced.runCount(); ++i) {
        const std::span<const QPointF> run = reduced.run(i);
        out.append(QList<QPointF>(run.begin(), run.end()));
    }
    return out;
}

namespace {

// True where a line turns by more than 45 degrees from d1 to d2.
bool sharpTurn(const QPointF& d1, const QPointF& d2) {
    constexpr double cos45 = std::numbers::sqrt2 / 2;
    return QPointF::dotProduct(d1, d2) <
           cos45 * std::hypot(d1.x(), d1.y()) * std::hypot(d2.x(), d2.y());
}

} // namespace

void StripChart::drawRun(QPainter* painter, std::span<const QPointF> line) {
    // A stretch that only turns gently is stroked as one polyline, which
    // gives it the joins of a single line. A sharp turn ends the stretch:
    // where the line folds back on itself, as it does over a dense zig-zag,
    // one outline would overlap itself again and again and cost far more to
    // fill than the same segments stroked apart. Lone segments are gathered
    // and stroked together.
    std::size_t begin = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const bool last = i + 1 == line.size();
        if (!last && !sharpTurn(line[i] - line[i - 1], line[i + 1] - line[i]))
            continue;
        if (i - begin == 1)
            m_segments.append(QLineF(line[begin], line[i]));
        else
            painter->drawPolyline(line.data() + begin, int(i - begin + 1));
        begin = i;
    }
}

void StripChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const std::optional<Placement> at = placement();
    if (!at)
        return;
    const double devicePixelRatio = painter->device()->devicePixelRatioF();
    painter->save();
    painter->setClipRect(at->plot, Qt::IntersectClip);
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Track& t : m_tracks) {
        if (!t.series->isVisible())
            continue;
        painter->setPen(t.series->pen());
        reduceTrack(t, *at, devicePixelRatio, m_reduced);
        m_segments.resize(0);
        for (qsizetype i = 0; i < m_reduced.runCount(); ++i) {
            const std::span<const QPointF> run = m_reduced.run(i);
            if (run.size() == 1)
                painter->drawPoint(run.front());
            else
                drawRun(painter, run);
        }
        painter->drawLines(m_segments.constData(), int(m_segments.size()));
    }
    painter->restore();
}

void StripChart::setXDisplayMax(double x) {
    m_xMax = x;
    applyXRange();
}

void StripChart::setXDisplayMin(double x) {
    m_xMin = x;
    applyXRange();
}

void StripChart::applyXRange() {
    // An empty range (right after a clear) still shows one unit.
    const double hi = m_xMax > m_xMin ? m_xMax : m_xMin + 1;
    m_x->setRange(m_xMin, hi);
    // Ticks on whole steps of 1, 2 or 5 times a power of ten, at most ten.
    const double span = hi - m_xMin;
    double step = 1;
    for (int i = 0; span / step > 10 && i < 60; ++i)
        step *= (i % 3 == 1) ? 2.5 : 2;
    m_x->setTickAnchor(0);
    m_x->setTickInterval(step);
}

void StripChart::fitY(double y) {
    // Percent from 0 to 100, widened in steps of 10 for values outside.
    if (y < m_yMin || y > m_yMax) {
        m_yMin = std::min(m_yMin, std::floor(y / 10) * 10);
        m_yMax = std::max(m_yMax, std::ceil(y / 10) * 10);
        m_y->setRange(m_yMin, m_yMax);
    }
}

QList<QPointF> StripChart::points(int track) const {
    QList<QPointF> out;
    for (const QList<QPointF>& run : runs(track))
        out.append(run);
    return out;
}

QList<QList<QPointF>> StripChart::runs(int track) const {
    return track >= 0 && track < m_tracks.size() ? m_tracks[track].runs : QList<QList<QPointF>>();
}

QString StripChart::trackName(int track) const {
    return track >= 0 && track < m_tracks.size() ? m_tracks[track].series->name() : QString();
}

QString StripChart::title() const {
    return chart()->title();
}
QString StripChart::xAxisTitle() const {
    return m_x->titleText();
}
QString StripChart::yAxisTitle() const {
    return m_y->titleText();
}

} // namespace velor::pid
