// The RCS selection menu: with several RCS curves, each tree is given the curve that detrends it
// (trm) and whether it helps to build that curve (trr = trm) or builds none (trr = 0). The menu
// steps through the trees on the tree screen; its tree grid assigns the chosen curve to every
// tree clicked. The choice can be saved to and loaded from the signal-free RCS curve file, and
// takes effect at the next chronology rebuild.
#pragma once

namespace kestaprocs {

// The selection menu. Unless the trees are chosen per tree already ("Select RCS"), every tree
// first builds the curve that detrends it. Runs until "Exit" (or 10000 passes).
void srcs_menu();

// The selection menu's tree grid: trees in sort order with the curves they build (R) and are
// detrended by (D), three columns of 30; a click on a tree makes it current and gives it the
// chosen curve. Runs until "Exit" (or 10000 passes).
void name_menu3();

} // namespace kestaprocs
