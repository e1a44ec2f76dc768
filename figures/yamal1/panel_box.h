// Frames and texts of the Polar Urals figures (groups, trees and update sites).
#pragma once

#include <string_view>

namespace yamal1 {

// A panel box 200..right across, top to bottom (page units); x labels and name, y name
// (nullptr: as before).
void panel_box(int right, int top, int bottom, const char* xlabels, const char* xname, const char* yname);

// Text t at x, y in the given colour (left in force).
void panel_text(int colour, std::string_view t, int x, int y);

} // namespace yamal1
