// The drawing defaults: the plotting layer's settings that every program's screens and figures
// start from. Settings persist until changed, so a figure that changes some (labels hidden,
// ticks off, other digits, a colour) would hand them on to every later drawing; each figure
// starts from these instead.
#pragma once

#include "platform/gfx.h"

namespace stand {

// The defaults: white text and lines (colour 15) with solid shading, lines 1 wide and solid,
// texts 25 high and upright, axis names 20 high and none set, whole-number x labels and y labels
// with one decimal, labels shown on both axes, 10 x and 5 y ticks between labels, outside the
// frame, and the axis box at gfx's start.
gfx::Settings drawing_defaults();

// Puts the drawing defaults in force: done as each program opens its window and before each
// figure it draws.
void use_drawing_defaults();

} // namespace stand
