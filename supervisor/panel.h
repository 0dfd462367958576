// The pictures the supervisor draws for itself: the loop's front panel behind
// the readout and the bars, and the window icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace velor::pid {

// Size of the front panel in pixels (15 twips each).
constexpr int kPanelWidth = 252;
constexpr int kPanelHeight = 547;

// Dark blue panel, the maker's name at the top, a white display window behind
// the readout and three bar outlines marked PV, SP and OV whose bottoms lie on
// the bar baseline and whose heights are those of a full-scale bar.
QPixmap frontPanelPicture();

QIcon supervisorIcon();

} // namespace velor::pid
