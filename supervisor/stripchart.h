// A strip chart: numbered tracks of (x, y) points against time, on Qt Charts.
// It offers what the supervisor feeds it with: add a point (or a gap) to a
// track, clear all tracks, set the latest x and the shown x range.
#pragma once

#include "chartreduce.h"

#include <QChartView>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <optional>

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

    // Adds a point to track index; an index without a track is ignored. No
    // y is a gap: the track's line is broken there, and the next point starts
    // a new run, never joined to the one before.
    void addXY(int track, double x, std::optional<double> y);
    // Removes every point of every track.
    void clearAll();
    void setLastX(double x) { m_lastX = x; }
    void setXDisplayMax(double x);
    void setXDisplayMin(double x);

    double lastX() const { return m_lastX; }
    double xDisplayMin() const { return m_xMin; }
    double xDisplayMax() const { return m_xMax; }
    int trackCount() const { return int(m_tracks.size()); }
    // Every point of a track, in order, and the same points as the runs the
    // gaps cut them into.
    QList<QPointF> points(int track) const;
    QList<QList<QPointF>> runs(int track) const;
    // The lines a repaint draws for a track, in the view's coordinates: each
    // run reduced to what the plot's pixel columns can show.
    QList<QList<QPointF>> drawnRuns(int track) const;
    QString trackName(int track) const;
    QString title() const;
    QString xAxisTitle() const;
    QString yAxisTitle() const;

protected:
    // The tracks' lines are drawn here, run by run, over the plot area.
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void applyXRange();
    void fitY(double y);
    // Where the plot area stands in the view and how a point is placed in
    // it, by the ranges the axes show; none while the plot or a range is
    // empty.
    struct Placement {
        QRectF plot;
        double xMin = 0;
        double yMin = 0;
        double xScale = 1;
        double yScale = 1;
        QPointF place(const QPointF& v) const;
        Columns columns(double devicePixelRatio) const;
    };
    std::optional<Placement> placement() const;
    struct Track;
    // A track's runs reduced to what the plot's pixel columns can show,
    // placed in the view.
    void reduceTrack(const Track& track, const Placement& at, double devicePixelRatio,
                     ReducedRuns& out) const;
    // Strokes one run's placed points; lone segments go to m_segments.
    void drawRun(QPainter* painter, std::span<const QPointF> line);

    // A track's points, cut into runs by its gaps. Its line series holds no
    // points: it gives the track its colour and its entry in the legend, and
    // the runs are drawn apart so that no line bridges a gap (one series
    // per run would slow the chart down with every gap).
    struct Track {
        QLineSeries* series = nullptr;
        QList<QList<QPointF>> runs;
        bool broken = true;
    };

    QList<Track> m_tracks;
    // Kept from one repaint to the next, so a repaint allocates nothing
    // once they have grown.
    ReducedRuns m_reduced;
    QList<QLineF> m_segments;
    QValueAxis* m_x = nullptr;
    QValueAxis* m_y = nullptr;
    double m_lastX = 0;
    double m_xMin = 0;
    double m_xMax = 0;
    double m_yMin = 0;
    double m_yMax = 100;
};

} // namespace velor::pid
