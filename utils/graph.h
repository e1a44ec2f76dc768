// Graph frames, lines and EPS output shared by every plot of Kesta and Sylvor: the frame of one
// panel in the graph box (detdata::grl, grr, grt, grb) labelled from two fixed step tables, a
// line with gaps at missing values, a line drawn thick where the sample depth is high, a line in
// the style of a line-style record with its label, a shaded band and an ellipse; and the EPS
// files of figures and screens, drawn again by the same routines into the file.
//
// Arrays are 1-based views (a Vec1, or a part of one): x(1..n) etc. Flags are non-zero where a
// value is present.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/array.h"

namespace crcsutil {

// First x label and x step for a span of years first..last (step by last - first: up to 10
// gives 1, up to 50 5, 100 10, 200 20, 500 50, 1000 100, 2000 200, 5000 500, above that 1000). The
// first label is the next multiple of the step strictly above a non-negative first year, the
// smallest multiple at or above a negative one.
void xticks(int first, int last, int& label1, int& step);

// First y label and y step for the range low..high, by r = 100 (high - low) to the nearest
// integer: up to 50 gives 0.1, 100 0.2, 250 0.5, 600 1, 1000 2, 2000 5, 5000 10, 10000 20,
// above that 50 (Sylvor goes on: up to 20000 50, 50000 100, 100000 200, 200000 500, 500000
// 1000, above that 2000).
// The first label is one step above a lower bound of 0.
void yticks(double low, double high, double& label1, double& step);

// The axis system of one panel in the graph box, x from xfirst to xlast, y from ylow to yhigh,
// text height kBoxLabel and colour 15; left open for curves in user coordinates (the caller ends
// it). A panel with another close below it passes below_clear: y labels within that many page
// units of its bottom edge are left out, as they would meet the top labels of the panel below
// (the range and the other labels stay). Likewise above_clear for a panel close above it (a top
// label would touch that panel's floor): a panel whose top lies less than kBoxLabel under the
// floor of the panel zibbox drew before it on the same page, their spans of x meeting, takes
// kBoxLabel at least. Likewise right_clear for x labels by a panel close right of
// it (the last label would stand at that panel's corner).
inline constexpr int kBoxLabel = 18;
void zibbox(int xfirst, int xlast, double ylow, double yhigh, double below_clear = 0.0,
            double above_clear = 0.0, double right_clear = 0.0);

// The series (x(i), y(i)), i = 1..n, as one curve when every ok(i) is 1, else as the segments
// between consecutive present points: a value with both neighbours missing is not drawn.
void line_miss(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const int> ok);

// The series in line width 4 where count(i) > threshold, then in width 1 where count(i) > 0.
void thickthin(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const int> count,
               int threshold);

// The series in the style of line-style record k (nothing when it is off), with the record's
// label 40 units above the box at `position` percent of its width (none when negative). Leaves
// line width 1 and the solid line type; the colour stays the record's.
void plot_line(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const int> ok,
               int k, int position);

// A panel's title or legend right of its frame, past a right-hand count scale's labels (grr + 8
// to about grr + 90), with its upper-left corner at page row y, in the given colour: height 22, or
// smaller down to 12 where it would not end on the page (a file name chosen by the user). Leaves
// height 22.
void beside_frame(const std::string& s, int colour, int y);

// Shades the band between low and high over the years first .. first + n - 1.
void plot_fill(int n, int first, core::Span1<const double> low, core::Span1<const double> high);

// An ellipse of 72 points about (xc, yc) in user coordinates, filled (fill non-zero) in the
// pattern in force or outlined.
void pgcirc(double xc, double yc, double rx, double ry, int fill);

// Ends the screen output and opens the EPS file of figure n: the number is written over
// detdata::figm from character pos (two digits from pos, one digit from pos + 1), followed by
// ".eps"; for n <= 0 the prefix is the file name as it stands.
void open_ps(int n, int pos);
// The file name open_ps(n, pos) opens, detdata::figm unchanged.
std::string ps_name(int n, int pos);
// Whether the file can be written (a missing folder, a read-only file or folder cannot; nothing
// is created); else the "Open" error box with the file name and false.
bool can_create(const std::string& name);

// A figure set's "Save this plot" of figure n into its EPS file ps_name(n, pos), clicked on the
// entry labelled `button`. A file of an earlier run is replaced only at the button's next click
// (stand::may_replace): the first click says so, writes nothing and sets data.figure_asked (the
// browser then keeps its entries as they were, so that the next click saves this figure). When
// the file may be written and can be (can_create), it is opened (open_ps), `draw` draws the figure
// into it, it is closed (plot_psend), the screen's drawing settings are put back, and the page
// says what became of it (ps_saved_note); a file written whole is this run's from then on
// (stand::note_saved). A file that cannot be written is said in the error box and on the page
// (not_written_note). True when it was written whole.
bool save_figure(int n, int pos, std::string_view button, const std::function<void()>& draw);

// Writes the detrending screen (kind 1, "detrend.eps") or the tree screen (kind 2, "Trees.eps")
// to an EPS file and opens the screen again; detdata::psok is 1 while it draws.
void plot_ps(int kind);
// The file plot_ps(kind) writes; empty for another kind.
std::string plot_ps_file(int kind);

// Drawing routines of the two standardisation screens that plot_ps writes (kind 1, kind 2),
// installed by the module that draws them; a kind without one gives an empty page.
inline std::function<void()> ps_screen[2];

// Starts the EPS output chosen by the caller (metafl "EPS" and the file name) with the
// settings of figure files: Courier, text height 22, axis-name height 20.
void plot_psbeg();

// Closes the EPS file and opens the screen window again (text height 22, axis-name height 18).
void plot_psend();

// What to say of the EPS file `file` that plot_psend has just closed: "Saved <file>" when the
// plotting layer wrote it whole; otherwise not_written_note with the plotting layer's reason.
std::string ps_saved_note(const std::string& file);
// "<file> not written", then " (the earlier file is kept)" when one of the name is there (a
// figure is written whole or not at all), then ": <reason>" of the errno `error` when it is above
// 0 ("rfigs/rfig15.eps not written (the earlier file is kept): Permission denied").
std::string not_written_note(const std::string& file, int error);

} // namespace crcsutil
