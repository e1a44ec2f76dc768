// The RCS selection menu: with several RCS curves, each tree is given the curve that detrends it
// (trm) and whether it helps to build that curve (trr = trm) or builds none (trr = 0). The menu
// steps through the trees on the tree screen; its tree grid assigns the chosen curve to every
// tree clicked. The choice can be saved to and loaded from the signal-free RCS curve file, and
// takes effect at the next chronology rebuild.
#pragma once

namespace kestaprocs {

// Actions that drop hand-made curve assignments not saved to the curve file: ending the program
// or leaving the RCS menu (its "Quit", the window's close button), reading another raw file,
// "Load SRCS", and a rebuild or curve count that groups the trees afresh ("Multi RCS").
enum class SrcsDrop { quit = 1, file, load, regroup };

// Whether curve assignments made by hand in the selection menu are not saved in the curve file.
bool srcs_unsaved();
// Asked before an action that drops the hand-made assignments: true when there are none
// unsaved, or when the user was warned at the last such action of the same kind (the second
// click drops them); otherwise says "Unsaved RCS curve assignments: Save SRCS, or click again to
// drop them" and returns false, and the caller does nothing.
bool srcs_may_drop(SrcsDrop what);
// After an action that replaced or dropped the assignments: nothing is unsaved any more.
void srcs_dropped();
// The window's close button (a close guard, gfx::set_close_guard): srcs_may_drop(quit).
bool srcs_may_close();

// The selection menu. Unless the trees are chosen per tree already ("Select RCS"), every tree
// first builds the curve that detrends it. Runs until "Exit" (or 10000 passes).
void srcs_menu();

// The selection menu's tree grid: trees in sort order with the curves they build (R) and are
// detrended by (D), three columns of 30; a click on a tree makes it current and gives it the
// chosen curve. Runs until "Exit" (or 10000 passes).
void name_menu3();

} // namespace kestaprocs
