// A strip chart: numbered tracks of (x, y) points against time, on Qt Charts.
// It offers what the supervisor feeds it with: add a point to a track, clear
// all tracks, set the latest x and the shown x range.
#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QStringList>

class QLineSeries;
class QValueAxis;

namespace velor::pid {

class StripChart : public QChartView {
    Q_OBJECT
public:
    explicit StripChart(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setAxisTitles(const QString& x, const QString& y);
    // Names the tracks 0, 1, ... in order; replaces any tracks and points.
    void setTrackNames(const QStringList& names);

    // Adds a point to track index; an index without a track is ignored.
    void addXY(int track, double x, double y);
    // Removes every point of every track.
    void clearAll();
    void setLastX(double x) { m_lastX = x; }
    void setXDisplayMax(double x);
    void setXDisplayMin(double x);

    double lastX() const { return m_lastX; }
    double xDisplayMin() const { return m_xMin; }
    double xDisplayMax() const { return m_xMax; }
    int trackCount() const { return int(m_tracks.size()); }
    QList<QPointF> points(int track) const;
    QString trackName(int track) const;
    QString title() const;
    QString xAxisTitle() const;
    QString yAxisTitle() const;

private:
    void applyXRange();
    void fitY(double y);

    QList<QLineSeries*> m_tracks;
    QValueAxis* m_x = nullptr;
    QValueAxis* m_y = nullptr;
    double m_lastX = 0;
    double m_xMin = 0;
    double m_xMax = 0;
    double m_yMin = 0;
    double m_yMax = 100;
};

} // namespace velor::pid
