// What a line chart can show of a long track: in each pixel column, a line
// through a run's points inks the span from its lowest to its highest point,
// entered at its first point and left at its last. Those four points drawn in
// time order ink the same pixels as all of them (M4 aggregation), so a repaint
// costs what the plot's width holds, however many points were stored.
#pragma once

#include <QList>
#include <QPointF>
#include <span>

namespace velor::pid {

// Pixel columns along x: a point at x falls in column
// floor((x - x0) * columnsPerUnit).
struct Columns {
    double x0 = 0;
    double columnsPerUnit = 1;
};

// Runs reduced for drawing: every run's kept points one after the other;
// runStarts holds the index in points where each run begins.
struct ReducedRuns {
    QList<QPointF> points;
    QList<qsizetype> runStarts;

    void clear() {
        points.resize(0);
        runStarts.resize(0);
    }
    qsizetype runCount() const { return runStarts.size(); }
    std::span<const QPointF> run(qsizetype i) const;
};

// Appends to out the points of one run (in the order they were added) that
// its line needs: each stretch of consecutive points in one column keeps its
// first, lowest, highest and last point, in order; a stretch of four points
// or fewer is kept whole.
void reduceRun(std::span<const QPointF> run, const Columns& columns, QList<QPointF>& out);

// Reduces each run apart, so no line joins two runs; an empty run is
// skipped. out is overwritten; its storage is reused from one call to the
// next.
void reduceRuns(const QList<QList<QPointF>>& runs, const Columns& columns, ReducedRuns& out);

} // namespace velor::pid
