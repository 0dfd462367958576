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
    for (QLineSeries* s : m_tracks) {
        chart()->removeSeries(s);
        delete s;
    }
    m_tracks.clear();
    for (const QString& name : names) {
        auto* s = new QLineSeries;
        s->setName(name);
        chart()->addSeries(s);
        s->attachAxis(m_x);
        s->attachAxis(m_y);
        m_tracks.append(s);
    }
}

void StripChart::addXY(int track, double x, double y) {
    if (track < 0 || track >= m_tracks.size() || !std::isfinite(x) || !std::isfinite(y))
        return;
    m_tracks[track]->append(x, y);
    fitY(y);
}

void StripChart::clearAll() {
    for (QLineSeries* s : m_tracks)
        s->clear();
    m_yMin = 0;
    m_yMax = 100;
    m_y->setRange(m_yMin, m_yMax);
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
    if (track < 0 || track >= m_tracks.size())
        return {};
    return m_tracks[track]->points();
}

QString StripChart::trackName(int track) const {
    return track >= 0 && track < m_tracks.size() ? m_tracks[track]->name() : QString();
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
