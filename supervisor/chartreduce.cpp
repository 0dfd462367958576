/*
 * Implements the column reduction. reduceRuns clears its output, records where each non-empty
 * run's points begin, and lets reduceRun walk that run in stretches of consecutive same-column
 * points, each handed to keepExtremes. ReducedRuns::run later gives back run i as the span between
 * its start and the next run's start.
 */
#include "chartreduce.h"

#include <algorithm>
#include <cmath>

namespace velor::pid {

std::span<const QPointF> ReducedRuns::run(qsizetype i) const {
    const qsizetype begin = runStarts[i];
    // The last run ends where points ends.
    const qsizetype end = i + 1 < runStarts.size() ? runStarts[i + 1] : points.size();
    return std::span<const QPointF>(points.constData() + begin, std::size_t(end - begin));
}

namespace {

// Keeps the first, lowest, highest and last point of a stretch within one
// column, in the order they came; the lowest and highest are the first of
// their value.
void keepExtremes(std::span<const QPointF> s, QList<QPointF>& out) {
    if (s.size() <= 4) {
        for (const QPointF& p : s)
            out.append(p);
        return;
    }
    std::size_t lo = 0;
    std::size_t hi = 0;
    // Strict comparisons keep the first index of the lowest and of the highest value.
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i].y() < s[lo].y())
            lo = i;
        if (s[i].y() > s[hi].y())
            hi = i;
    }
    const std::size_t last = s.size() - 1;
    // The lower index goes out first to keep time order. For example, six points with the highest
    // at 1 and the lowest at 4 give s[0], s[1], s[4], s[5].
    const std::size_t a = std::min(lo, hi);
    const std::size_t b = std::max(lo, hi);
    out.append(s[0]);
    // An extreme that is the first or last point is not added twice, so a long stretch may keep as
    // few as two points.
    if (a != 0)
        out.append(s[a]);
    if (b != a && b != last)
        out.append(s[b]);
    out.append(s[last]);
}

} // namespace

void reduceRun(std::span<const QPointF> run, const Columns& columns, QList<QPointF>& out) {
    const auto column = [&](const QPointF& p) {
        return std::floor((p.x() - columns.x0) * columns.columnsPerUnit);
    };
    std::size_t begin = 0;
    while (begin < run.size()) {
        const double c = column(run[begin]);
        std::size_t end = begin + 1;
        // Stretches break whenever the column changes, so a run that comes back to an earlier
        // column starts a new stretch there.
        while (end < run.size() && column(run[end]) == c)
            ++end;
        keepExtremes(run.subspan(begin, end - begin), out);
        begin = end;
    }
}

void reduceRuns(const QList<QList<QPointF>>& runs, const Columns& columns, ReducedRuns& out) {
    out.clear();
    for (const QList<QPointF>& run : runs) {
        if (run.isEmpty())
            continue;
        out.runStarts.append(out.points.size());
        reduceRun(std::span<const QPointF>(run.constData(), std::size_t(run.size())), columns,
                  out.points);
    }
}

} // namespace velor::pid
