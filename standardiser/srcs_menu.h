// The RCS selection menu: with several RCS curves, each tree is given the curve that detrends it
// (trm) and whether it helps to build that curve (trr = trm) or builds none (trr = 0). The menu
// steps through the trees on the tree screen; its tree grid assigns the chosen curve to every
// tree clicked. The choice can be saved to and loaded from the signal-free RCS curve file, and
// takes effect at the next chronology rebuild.
#pragma once

#include <string>
#include <string_view>

namespace kestaprocs {

// Whether curve assignments made by hand in the selection menu are not saved in the curve file.
bool srcs_unsaved();
// The warning about them for the action `again` ("click Quit", "close the window"): "Unsaved RCS
// curve assignments: Save SRCS, or <again> again to drop them"; empty when none are unsaved.
std::string srcs_warning(std::string_view again);
// Asked by an action that drops the hand-made assignments (leaving the RCS menu with "Quit",
// reading another raw file, "Load SRCS", a rebuild or curve count that groups the trees afresh):
// true when none are unsaved or the click before was on the same button and warned
// (stand::warn_once); otherwise warns, naming the button clicked (detdata::mous) by `field` (the
// caption of a typed or file field, such as "Ignore first") or else by its label, and the caller
// does nothing.
bool srcs_may_drop(std::string_view field = "");
// After an action that replaced or dropped the assignments: nothing is unsaved, and the next
// entry of the selection menu starts the choice afresh.
void srcs_dropped();
// The window's close button (a close guard, gfx::set_close_guard): stand::close_once with the
// warning for it.
bool srcs_may_close();

// The selection menu. Unless the trees are chosen per tree already ("Select RCS") or the choices
// made in it before (by hand or by "Load SRCS") are still held, every tree first builds the curve
// that detrends it. Runs until "Exit" (or 10000 passes).
void srcs_menu();

// The selection menu's tree grid: trees in sort order with the curves they build (R) and are
// detrended by (D), three columns of 30; a click on a tree makes it current and gives it the
// chosen curve. Runs until "Exit" (or 10000 passes).
void name_menu3();

} // namespace kestaprocs
