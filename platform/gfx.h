// The plotting layer: page set-up, text, axis systems, drawing and cursor input, with the
// routine names and behaviour the programs are written against.
//
// Page: 2970 x 2100 page units (A4 landscape "DA4L"), origin at the top left, y down.
// An axis system (axspos/axslen/graf ... endgrf) maps user coordinates (y up) exactly onto its
// box; lines and areas in user coordinates are clipped to that box, texts are not.
// Settings (colour, pattern, line width and type, text and axis-name heights, axis names,
// label digits, ticks, angle, font) persist until changed.
//
// Outputs: "XWIN" (an X11 window; in test mode the off-screen test page), "EPS" (a PostScript
// file on an A4 landscape page, oriented as on the screen, whose %%BoundingBox encloses what is
// drawn), "PNG" (an image of the page). One renderer (cairo)
// serves all of them.
//
// The window is titled with the program's file name ("kesta", "vimo", "sylvor", ...). Its page
// image fills it from the top-left corner at min(width / 2970, height / 2100) pixels per page
// unit; the default window is 1188 x 840 pixels (2.5 page units a pixel), smaller on a small
// screen. Texts use one fixed-pitch face; their height is the height of a capital letter.
#pragma once

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// ---- window and page set-up
void metafl(std::string_view kind);               // "XWIN", "EPS", "PNG"
void setpag(std::string_view page);               // "DA4L"
void scrmod(std::string_view mode);               // "REVERS" (the screen always shows black on white)
void disini();                                    // opens the output chosen by metafl
void winmod(std::string_view mode);               // "NONE": disfin does not wait for a key
void window(int x, int y, int width, int height); // window position and size in pixels; size <= 0: default
void csrmod(std::string_view mode, std::string_view kind); // "READ", "POS"
void setvlt(std::string_view table);                       // "VGA": the 16-colour table
void pagera();                                             // draws a border around the page
void disfin();                                             // closes the output (writes the file for EPS/PNG)
bool output_open(); // an output is open (always in test mode): a page to draw on and, for a window, input
// The drawing requests (texts, lines, areas) made so far, on any output: a routine that leaves
// the count unchanged drew nothing.
long long drawn();
// The pages begun or cleared so far (disini, erase): what was drawn before the count changed is
// no longer on the page.
long long pages();
void setfil(std::string_view name); // output file name for EPS/PNG (replaced if present)
// Whether the last EPS or PNG output was opened and, once closed, written whole (true before
// any): a file cut short by a failed write is not a saved figure.
bool file_written();
// Why the last EPS or PNG output was not written: the errno of what failed first (EACCES, ENOSPC,
// EFBIG, ...); 0 when it was written or the reason is not known (a figure cut short by a stop).
int file_error();
// After a stop: an EPS or PNG output being drawn is closed without being written, as a file
// that cannot be written is (the earlier file stays, file_written() false, said on stderr); any
// other output stays open. A half-drawn figure never takes the file's name.
void drop_file();

// ---- fonts and text
void simplx();
void psfont(std::string_view font);
void winfnt(std::string_view font);
void height(int h);                                     // text height in page units
int text_height();                                      // the text height in force
void hname(int h);                                      // axis-name height
void angle(int degrees);                                // rotation of following texts, counter-clockwise
void messag(std::string_view text, int x, int y);       // upper-left corner at page position (x, y)
void rlmess(std::string_view text, double x, double y); // upper-left corner at user position
// Page units that a text takes at height h, from its first character to its last, blanks included.
double text_length(std::string_view text, int h);

// ---- axis systems
void axspos(int x, int y);                                 // lower-left corner of the axis box, page units
void axslen(int nx, int ny);                               // axis lengths, page units
void labels(std::string_view kind, std::string_view axes); // "NONE" hides, "FLOAT" shows labels
void labdig(int digits, std::string_view axes);            // -1 integer labels, -2 automatic, n decimals
void ticks(int n, std::string_view axes); // ticks between labels: n intervals per label step, 0 none
void ticpos(std::string_view pos, std::string_view axes); // "REVERS": ticks outside the frame
void name(std::string_view text, std::string_view axis);  // axis name for the next graf
// Labels above xlab_max (x) or ylab_max (y) are left out: a label at a frame's end that would
// meet a panel standing close beside or above it.
void graf(double xa, double xe, double xor_, double xstp, double ya, double ye, double yor, double ystp,
          double xlab_max = std::numeric_limits<double>::infinity(),
          double ylab_max = std::numeric_limits<double>::infinity());
void endgrf();
void grid(int nx, int ny); // n grid lines per label step (1: at the labels), 0 none

// ---- drawing (page units: line, areaf; user units: the rl* routines, curve, shdcrv)
void setclr(int colour);
void lintyp(int type);    // 0 solid .. 7
void linwid(int width);   // thickness in page units
void shdpat(int pattern); // 16 solid, 0 outline only
void line(int x1, int y1, int x2, int y2);
void areaf(const int* x, const int* y, int n);
void curve(const double* x, const double* y, int n);
void rline(double x1, double y1, double x2, double y2);
void rlstrt(double x, double y);
void rlconn(double x, double y);
void rlcirc(double xm, double ym, double r);
void rlell(double xm, double ym, double a, double b);
void rlrec(double x, double y, double w, double h); // lower-left corner, width and height
void rlarea(const double* x, const double* y, int n);
void shdcrv(const double* x1, const double* y1, int n1, const double* x2, const double* y2, int n2);

// ---- drawing settings
// The settings that persist until changed, with their values at program start: colour, shading
// pattern, line width and type, text and axis-name heights, text angle, axis names, label digits
// and visibility, ticks and their side, axis position and lengths (page units). A drawing that
// leaves some of them to whatever was set before it draws the same again, on any output, when
// the settings it started from are restored first.
struct Settings {
    int colour = 15, pattern = 16, width = 1, type = 0;
    int text_h = 36, name_h = 36, angle = 0;
    std::string names[2]; // x, y
    int digits[2] = {1, 1};
    bool show_labels[2] = {true, true};
    int ticks[2] = {2, 2};
    bool ticks_out[2] = {false, false};
    int pos_x = 300, pos_y = 1800, len_x = 2400, len_y = 1500; // axspos, axslen

    bool operator==(const Settings&) const = default;
};
Settings settings();                    // the settings in force
void restore(const Settings& settings); // puts them in force; the output and its page stay as they are

// ---- output control and input
void erase();
void sendbf();
// Waits for the next key or mouse button in the window; returns its code (left button 5,
// right or middle 6, a key its character code, Return/Enter 13, BackSpace 8, Escape 27) and the
// cursor in page units.
// In the real window, when the environment variable TR_WAIT_FILE names a file, one line is
// appended to it each time the wait starts, so a driving script can wait for the program to be
// ready for its next click instead of waiting for time.
int csrpos(int& x, int& y);

// The user closed the window: the program ends as "Quit" would.
struct WindowClosed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The window's close button while work may be unsaved. With a guard set, a close asks it first:
// it returns true when the program may end now (nothing unsaved, or the user was told at the
// close before), or false after it has said on the screen why the window stays, and the wait
// goes on. Without a guard a close ends the program (WindowClosed). A window destroyed from
// outside cannot be kept: it ends the program whatever the guard says. An empty function
// removes the guard; test::enable() removes it too.
void set_close_guard(std::function<bool()> guard);

// Page units of a user position in the current axis system (for tests and click mapping).
void user_to_page(double ux, double uy, double& px, double& py);
void page_to_user(double px, double py, double& ux, double& uy);

// Test mode: "XWIN" opens an off-screen page; input comes from a queued script; the page keeps
// a display list of what it holds (cleared by erase and disini). The list records every
// drawing while test mode is on, whatever the output ("EPS" and "PNG" still write their files),
// axis frames, ticks, labels and grid lines included. Fills with pattern 0 are outlines.
namespace test {

struct ScriptEnded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void enable(bool on = true); // also clears the script and the display list
bool enabled();
void click(int x, int y);      // left button at a page position
void help(int x, int y);       // right button at a page position
void keys(std::string_view s); // each character its code, at the last queued position
void close();                  // the window manager's close button (the window stays)
void clear_script();
int pending(); // events left in the script

struct Text {
    std::string text;
    int x, y; // page units, upper-left corner
    int height;
    int colour;
    int angle = 0; // degrees counter-clockwise (the y-axis name reads upwards: 90)
    int frame = 0; // the axis frame in force when it was written: its number in frames(), 0 none
    int fills = 0; // the fills drawn on the page before it (a later fill may cover it)
};
struct Line {
    double x1, y1, x2, y2; // page units (user-coordinate lines after mapping and clipping)
    int colour, width, type;
};
struct Fill {
    std::vector<double> x, y; // page units
    int colour, pattern;
};
// An axis frame drawn by graf, page units (t < b).
struct Frame {
    double l, t, r, b;
};
// A part of a user-coordinate line that its frame cut away and nothing painted, page units: a
// segment wholly outside the frame, or the piece of one beyond the edge it crosses.
struct Hidden {
    double x1, y1, x2, y2;
    int colour, width, type;
    int frame; // its number in frames()
};
// A user-coordinate area (a bar, a band, an ellipse) that its frame cut away whole: it has an area
// but none of it lies inside the frame, so nothing of it is painted. Page units.
struct HiddenFill {
    std::vector<double> x, y;
    int colour, pattern;
    int frame; // its number in frames()
};
const std::vector<Text>& texts();
const std::vector<Line>& lines();
const std::vector<Fill>& fills();
const std::vector<Frame>& frames(); // in drawing order; Text::frame counts from 1
const std::vector<Hidden>& hidden();
const std::vector<HiddenFill>& hidden_fills();
// The pixels of the page image (the test page, a window's or a PNG's page) in the box (l, t)-(r, b)
// of page units that hold ink: any colour but the white of an erased page.
long inked(double l, double t, double r, double b);
// The box a text's ink covers, page units (t < b): from its first to its last non-blank
// character, one text height high, turned with the text; all zero for a blank text.
Frame extent(const Text& text);
// Called each time csrpos waits for the next event of the script (also when the script has
// ended, before ScriptEnded is thrown): a test looks at every screen the user would see.
// An empty function removes the call; it stays in force across enable() and erase().
void on_wait(std::function<void()> fn);
// Called as disfin closes an EPS file, its page's display list still in place: a test looks at
// what a saved figure holds. An empty function removes the call.
void on_eps_close(std::function<void()> fn);
// The texts containing s; the first text whose trimmed content equals s (nullptr if none).
std::vector<Text> texts_with(std::string_view s);
const Text* find_text(std::string_view s);

} // namespace test

} // namespace gfx
