/*
 * Builds the default plot settings as a fresh value, which use_drawing_defaults hands whole to
 * gfx::restore.
 */
#include "series/drawing.h"

namespace stand {

gfx::Settings drawing_defaults() {
    // Whatever is not assigned below, such as the axis box, keeps the value a new Settings has.
    gfx::Settings s;
    s.colour = 15;
    s.pattern = 16;
    s.width = 1;
    s.type = 0;
    s.text_h = 25;
    s.name_h = 20;
    s.angle = 0;
    s.names[0] = s.names[1] = "";
    // Index 0 is x and 1 is y; -1 gives whole numbers.
    s.digits[0] = -1;
    s.digits[1] = 1;
    s.show_labels[0] = s.show_labels[1] = true;
    s.ticks[0] = 10;
    s.ticks[1] = 5;
    s.ticks_out[0] = s.ticks_out[1] = true;
    return s;
}

void use_drawing_defaults() { gfx::restore(drawing_defaults()); }

} // namespace stand
