#include "stripchart.h"

#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>
#include <cmath>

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

void StripChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    // Points are placed by the ranges the axes show.
    const double xMin = m_x->min();
    const double yMin = m_y->min();
    const double xSpan = m_x->max() - xMin;
    const double ySpan = m_y->max() - yMin;
    if (plot.isEmpty() || !(xSpan > 0) || !(ySpan > 0))
        return;
    const auto place = [&](const QPointF& p) {
        return QPointF(plot.left() + (p.x() - xMin) / xSpan * plot.width(),
                       plot.bottom() - (p.y() - yMin) / ySpan * plot.height());
    };
    painter->save();
    painter->setClipRect(plot, Qt::IntersectClip);
    painter->setRenderHint(QPainter::Antialiasing);
    QList<QPointF> line;
    for (const Track& t : m_tracks) {
        if (!t.series->isVisible())
            continue;
        painter->setPen(t.series->pen());
        for (const QList<QPointF>& run : t.runs) {
            line.resize(0);
            for (const QPointF& p : run)
                line.append(place(p));
            if (line.size() == 1)
                painter->drawPoint(line.first());
            else
                painter->drawPolyline(line.constData(), int(line.size()));
        }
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
