/*
 * Paints, in code, the front-panel background and the application icon. frontPanelPicture fills a
 * gradient, frames it, writes the maker's name, then draws the white display window and three bar
 * outlines. The outlines use the same baseline and factors as the live bars, converted from twips
 * to pixels, and are followed by the 0/100 scale beside PV. supervisorIcon draws a small version
 * of the same design at four sizes into one icon.
 */
#include "panel.h"

#include "display.h"
#include "twips.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace velor::pid {

namespace {

void barOutline(QPainter& p, int left, int right, double factor, const QString& mark) {
    const double baseline = kBarBaseline / kTwipsPerPixel;
    // The outline is the full-scale bar: 1000 raw units (100 %) times the factor in twips,
    // converted to pixels, so a bar at 100 % just fills it.
    const double height = 1000 * factor / kTwipsPerPixel;
    // right − left + 1 covers both edge pixels; for example, 31..52 gives a width of 22.
    const QRectF r(left, baseline - height, right - left + 1, height);
    p.setPen(QPen(QColor(200, 210, 235), 1));
    p.setBrush(QColor(10, 20, 60));
    p.drawRect(r);
    // Marks at every 25 %.
    for (int q = 1; q < 4; ++q) {
        // q = 1..3 gives the 25, 50 and 75 % ticks; 0 and 100 % fall on the outline's bottom and
        // top edges.
        const double y = baseline - height * q / 4;
        p.drawLine(QPointF(r.left() - 3, y), QPointF(r.left(), y));
    }
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The label box sits just below the baseline and is slightly wider than the bar, centred under
    // it.
    p.drawText(QRectF(left - 6, baseline + 3, right - left + 13, 14), Qt::AlignCenter, mark);
}
} // namespace

QPixmap frontPanelPicture() {
    QPixmap pm(kPanelWidth, kPanelHeight);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kPanelHeight);
    g.setColorAt(0, QColor(22, 42, 110));
    g.setColorAt(1, QColor(10, 22, 70));
    // The gradient covers the whole pixmap, whose contents are undefined until it is filled.
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(90, 110, 170), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 2, kPanelWidth - 4, kPanelHeight - 4), 6, 6);

    // Maker's name.
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(17);
    name.setBold(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 5, kPanelWidth, 22), Qt::AlignCenter, QStringLiteral("TOVMARK"));

    // Display window behind the readout.
    p.setPen(QPen(QColor(160, 170, 190), 2));
    p.setBrush(Qt::white);
    // The + 1 terms make the rectangle span 28..217 by 31..105 inclusive.
    p.drawRect(QRectF(28, 31, 217 - 28 + 1, 105 - 31 + 1));

    // Bar outlines in the panel's own pixels, bottoms on the bar baseline.
    barOutline(p, 31, 52, kPvSpBarFactor, QStringLiteral("PV"));
    barOutline(p, 71, 92, kPvSpBarFactor, QStringLiteral("SP"));
    barOutline(p, 106, 128, kOvBarFactor, QStringLiteral("OV"));

    // Scale beside the PV bar: 0 and 100 %.
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(QColor(200, 210, 235));
    // Same baseline and full height as barOutline uses, so the labels line up with the PV
    // outline's edges; each 12 px text box starts 6 px above its line to centre on it.
    const double baseline = kBarBaseline / kTwipsPerPixel;
    const double full = 1000 * kPvSpBarFactor / kTwipsPerPixel;
    p.drawText(QRectF(2, baseline - full - 6, 26, 12), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("100"));
    p.drawText(QRectF(2, baseline - 6, 26, 12), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("0"));
    // The painter is ended before the pixmap is returned.
    p.end();
    return pm;
}

QIcon supervisorIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Shapes are laid out on a 16-unit grid scaled by s; for example, a size of 32 gives s =
        // 2.
        const double s = size / 16.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(22, 42, 110));
        p.drawRoundedRect(QRectF(0, 0, size, size), 2 * s, 2 * s);
        // Three bars: PV red, SP teal, OV yellow, and a trend line.
        p.setBrush(QColor(255, 0, 0));
        p.drawRect(QRectF(2 * s, 7 * s, 3 * s, 7 * s));
        p.setBrush(QColor(0, 192, 192));
        p.drawRect(QRectF(6.5 * s, 5 * s, 3 * s, 9 * s));
        p.setBrush(QColor(255, 255, 0));
        p.drawRect(QRectF(11 * s, 9 * s, 3 * s, 5 * s));
        // The pen is at least one pixel wide, so the trend line still shows in the 16 px icon.
        p.setPen(QPen(Qt::white, std::max(1.0, s)));
        p.drawPolyline(QPolygonF({QPointF(1.5 * s, 5 * s), QPointF(5 * s, 3 * s),
                                  QPointF(9 * s, 4 * s), QPointF(14.5 * s, 2 * s)}));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace velor::pid
