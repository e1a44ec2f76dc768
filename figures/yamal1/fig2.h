// Entry 3, "( 3) Fig2 Yamal Sites": the Yamal sites side by side, 1600 to 2006, in five panels.
//   a) each of the twelve sites' mean index under one 100-year-spline signal-free run of all
//      sites (slots 41-52 on slot 40's year axis, slot 40 holding only that axis' span);
//   b) the same smoothed by a 10-year spline over its years with rings (slots 53-64);
//   c), d) each of the first eleven sites' mean index under one- and two-curve signal-free RCS of
//      those eleven files, smoothed by a 20-year spline over its years with rings (slots 1-11 and
//      12-22 on slot 80's year axis; slot 11 + k has slot k's span and counts);
//   e) the two RCS chronologies themselves (slots 80 and 81).
// Panel texts in cnam(40..45); site labels in wnam(21..32) (the figure shows their first three
// characters). A site year without rings is a gap in every curve.
#pragma once

namespace yamal1 {

// The study: reads the site files (twice), fills the slots above and the panel texts. Writes no
// file. A missing site file ends it, and the figure then draws nothing.
void fig2();

// The figure, from the slots and texts only; each curve thick where more than 3 rings stand
// behind a year.
void fig2d();

} // namespace yamal1
