// The screen kit: the button and message tables and the routines that draw them and take
// typed input into buttons, the name grid, and the message and I/O-error boxes.
// All positions are page units (2970 x 2100, origin top left, y down).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "series/screen_records.h"
#include "series/store.h"

namespace detdata {

inline constexpr int kButtons = 480;
inline constexpr int kMessages = 320;
inline constexpr int kLabel = 60; // width of button labels and message texts

// The screen tables and the screen state, with their program-start values (labels and message
// texts blank).
// Written by: the menus' table set-up and the screen kit (typed input, clicks, name grids, the
// message strip), the drawing routines (graph box, EPS prefix and switch). Worker threads: none
// read it.
struct ScreenData {
    core::Vec1<Button> b{kButtons, Button{0, 0, 0, 0, std::string(kLabel, ' '), 0, 0}};
    core::Vec1<std::string> mtext{kMessages, std::string(kLabel, ' ')}; // 60 characters each, blank-padded
    core::Vec1<Box> madd{kMessages};
    int bhigh = 14;                  // highlight fill colour
    int bred = 0;                    // recalculation mark of "Calc CRN"
    int msx = 0, msy = 0;            // cursor of the last key or click
    int mous = 0;                    // button chosen by the last click, 0 none
    int sccc = 1;                    // list index shown in the first grid cell
    int chs = 0;                     // number of chosen entries in chc
    core::Vec1<int> chc{kSeriesCap}; // chosen list indices of a name grid
    core::Vec1<int> gright = [] {    // gright(1): right edge of every name grid
        core::Vec1<int> v(1);
        v(1) = 2400;
        return v;
    }();

    // Graph box of the panel being drawn, page units (grt < grb): every drawing routine sets it
    // before it frames a panel; the frame, the line labels and the sample-depth profile read it.
    int grl = 0, grr = 0, grt = 0, grb = 0;
    // File name prefix of a figure set's EPS files (16 characters at most, such as "rfigs/rfig0");
    // the figure number is written over it from a known position.
    std::string figm;
    // 1 while a standardisation screen is being written to an EPS file, else 0.
    int psok = 0;
    // The part of the message strip that the last text left on it covers, page units, from x 300
    // (strip_right 0: none), and the page it was drawn on (gfx::pages()): the next text on the
    // strip clears it, so that no ink of one message stays beside or under the next.
    int strip_top = 0, strip_right = 0, strip_bottom = 0;
    long long strip_page = -1;

    bool operator==(const ScreenData&) const = default;
};
inline ScreenData screen_data;

inline core::Vec1<Button>& b = screen_data.b;
inline core::Vec1<std::string>& mtext = screen_data.mtext;
inline core::Vec1<Box>& madd = screen_data.madd;
inline int& bhigh = screen_data.bhigh;
inline int& bred = screen_data.bred;
inline int& msx = screen_data.msx;
inline int& msy = screen_data.msy;
inline int& mous = screen_data.mous;
inline int& sccc = screen_data.sccc;
inline int& chs = screen_data.chs;
inline core::Vec1<int>& chc = screen_data.chc;
inline core::Vec1<int>& gright = screen_data.gright;
inline int& grl = screen_data.grl;
inline int& grr = screen_data.grr;
inline int& grt = screen_data.grt;
inline int& grb = screen_data.grb;
inline std::string& figm = screen_data.figm;
inline int& psok = screen_data.psok;

// Restores the program-start values of the tables and screen variables (a fresh ScreenData) and
// removes the displays of stops, messages and I/O errors that graph_start installs.
void reset_screen();

} // namespace detdata

namespace stand {

// Button labels, messages, name-grid entries, typed names and the message strip are written at
// the start-up text height (page units), whatever height a figure or a typed number left in
// force, so that a screen shows its texts at one size from its first draw to every redraw.
inline constexpr int kLabelHeight = 25;

// Sets the label height for its lifetime and then puts back the height that was in force.
class LabelHeight {
  public:
    LabelHeight();
    ~LabelHeight();
    LabelHeight(const LabelHeight&) = delete;
    LabelHeight& operator=(const LabelHeight&) = delete;

  private:
    int saved_;
};

// Kesta's and Sylvor's message strip (page units): from x 300 to 2100, y kStripTop to
// kStripBottom, its text at (310, kStripTop + 10). It lies below every plot of their screens,
// whose lowest frames end at 1750 with their axis names above 1850, so that no message or stop
// text is written across a curve.
inline constexpr int kStripTop = 1900, kStripBottom = 1960;
// The lines of a message the strip breaks stand this far apart: a line's ink runs from its top to
// about 33 below (the descenders under the label height's capitals), so that two lines keep some
// 6 units (2 pixels of the default window) clear. Kesta's strip holds four above the page's
// bottom, Vimo's nine.
inline constexpr int kStripLineStep = 40;

// The text as a box `room` page units wide shows it at the label height: whole when it fits,
// else its end behind "..." (the end of a path names the file).
std::string fit_end(const std::string& text, double room);

// A program's screen kit: its button and message tables, the cursor fields its key reads
// fill, and the rules in which the programs' kits differ. Kesta and Sylvor draw with kit(),
// Vimo with vimoutil::kit(); the routines below take it as their first argument.
struct Kit {
    core::Vec1<detdata::Button>* b = nullptr; // button table
    core::Vec1<std::string>* mtext = nullptr; // message texts, 60 characters
    core::Vec1<detdata::Box>* madd = nullptr; // message boxes
    int* msx = nullptr;                       // cursor of the last key or click
    int* msy = nullptr;
    int highlight = 14;              // fill of a highlighted button: Kesta bhigh, Vimo 14
    int label_dx = 10;               // label x offset in a button: Kesta 10, Vimo 5
    int name_keys = detdata::kLabel; // characters of a typed name: Kesta 60, Vimo 12
    int keep_below = 2;              // fewer typed characters keep the old name (0: never)
    int name_dx = 10;                // echo x offset of a typed name: Kesta 10, Vimo 0
    int number_dx = 10;              // echo x offset of a typed number: Kesta 10, Vimo 8
    bool status = true;              // typed input shows its state in status box 268
    int strip_bottom = kStripBottom; // bottom edge out_err clears: Kesta 1960, Vimo 1760
    // Top edge of the message strip, its text 10 below: Kesta 1900, below its plots; Vimo 1705,
    // below its lists and tables and the start menu's output-type row, which a message must
    // leave in sight.
    int strip_top = kStripTop;
    // Name grid: cells from (200, grid_top) to grid_right, rows row_h high; first_shown is the
    // list index in the first cell; n counts the whole list (Kesta) or the entries from the first
    // cell on (Vimo); chosen cells filled in `chosen`, the last chosen entry in `last_chosen`.
    int grid_top = 200, grid_right = 2400, row_h = 50;
    int first_shown = 1;
    bool n_from_first = false;
    int chosen = 14, last_chosen = 14;
    // How a typed number not taken is said: null for out_err on this kit (Kesta, Sylvor); Vimo's
    // clears its strip first.
    void (*say)(std::string_view text) = nullptr;
};

// Kesta's and Sylvor's kit, from the current detdata (bhigh, gright(1), sccc).
Kit kit();
// The message strip: the text with " - hit key to continue", a key wait, the strip cleared (the
// display of core::message, which has handed the text to the listener already). The strip is
// (300, kit.strip_top) to (2100, kit.strip_bottom); a text that runs further clears its place before it is
// written and is cleared to its end after, so that no tail of it stays under the next message.
void show_message(const Kit& kit, std::string_view text);
// The lines a message of the strip takes: the text whole when it ends by 30 units before the
// page's right edge (written from x 310 at the label height), else broken at blanks (a word
// longer than the room at its characters) into lines that each end there; the last `keep_end`
// characters (a key prompt) stay on one line with the word before them, or where the two are
// longer than a line are broken at their blanks as well. Every message, a warning or a list of
// names, fits the window so.
std::vector<std::string> strip_lines(std::string_view text, std::size_t keep_end = 0);
// Writes `text` on the kit's strip, cleared first, in the lines strip_lines gives, 30 apart, and
// leaves it there (no key wait): a warning shown until the next action.
void strip_text(const Kit& kit, const std::string& text);
// A text to be left on the kit's strip (a warning) that has more lines than the strip holds
// above the page's bottom: its lines before the last strip-full are said first, in parts with
// their key waits (show_message), and the rest is returned for strip_text, so that every word is
// seen. The text itself when it fits, or when no output is open.
std::string strip_rest(const Kit& kit, const std::string& text);

// Draws button k when it is shown: filled in `colour`, or when that is 0 in the kit's
// highlight colour (hi set) or 7, outlined in 12; `text` when it has a non-blank character,
// else the label, at (x1 + label_dx, y1 + 12).
void but_draw(const Kit& kit, int k, std::string_view text, int colour = 0);
// Draws button k as but_draw does with its label, but where the label's ink would end past the
// box (five characters in a narrow number field, an option label in Sylvor's narrower option
// column) at the largest height that keeps it inside.
void field_draw(const Kit& kit, int k);
// Draws button k as but_draw does with `text` (its label when blank), but a text wider than the
// box shows its end behind "..." (fit_end): a path or a typed directory.
void name_draw(const Kit& kit, int k, std::string_view text);
// Writes message k at (x1, y1 + 15) of its box.
void mwrite(const Kit& kit, int k);
// Typed name into the label of button k: at most kit.name_keys characters, ended by Enter;
// fewer than kit.keep_below characters keep the old label. BackSpace takes back the last character and
// the field shows it at once; Escape, or Enter on the empty field, leaves the field as it was.
void get_str(const Kit& kit, int k);
// What a typed number field received: nothing (Escape, a click or another control key, Enter on
// the empty field or on a lone minus: the field then shows what it held), a number, or keys that
// make no number (a character not allowed, or one too many, ended the input; or a point with no
// digit).
struct Typed {
    enum class Kind { kept, number, other };
    Kind kind = Kind::kept;
    double value = 0.0; // the number, when kind is number
    std::string keys;   // the keys typed, without an ending Enter
};
// Reads a typed number into button k, key by key. An integer: an optional minus, at most five
// digits and Enter, echoed at height 30 ("Input Integer"). A real (`real`): an optional minus,
// digits and one point, eight keys at most and Enter, echoed at the label height ("Input
// Real"). A key other than those ends the input. BackSpace as in get_str. The echo is smaller
// where it would end past the button's box.
Typed type_number(const Kit& kit, int k, bool real = false);
// Typed integer into button k (type_number): `value` becomes the number typed; unchanged when
// none was.
void get_int(const Kit& kit, int k, int& value);
// The one rule of every typed number field of the three programs: a number typed into button k
// for `value`, whose range is lo .. hi, is taken when it lies there. Outside it the number is
// refused, or with `fit` taken as fit(number) (a field whose value is brought into its range),
// and keys that make no number are refused; either is said with the range:
// "<what> <lo> to <hi><unit>: <typed> not taken" or "...: <typed> taken as <value>" ("<lo><unit>
// or more" when hi is INT_MAX, "<hi><unit> or less" when lo is INT_MIN, "<lo><unit> only" when
// lo = hi). When lo > hi no value
// fits, so nothing is taken, fit or not: "<what> (none fits): <typed> not taken, <value> kept"
// ("<what> (none fits): <value> kept" where the number typed is the value in force).
// Nothing typed keeps the value unsaid. True when a number was taken (fitted or not).
// A bound that another field sets is named when the number misses it: `lo_set` or `hi_set`
// ("above the Overlap 25") in parentheses after the range, or inside "(none fits ...)".
bool typed_number(const Kit& kit, int k, int& value, int lo, int hi, std::string_view what,
                  std::string_view unit = "", int (*fit)(int, int, int) = nullptr,
                  std::string_view lo_set = "", std::string_view hi_set = "");
// The same rule for a real number; with `hi_open` the range excludes hi ("<lo> to under <hi>").
bool typed_real(const Kit& kit, int k, double& value, double lo, double hi, std::string_view what,
                std::string_view unit = "", bool hi_open = false);
// Fits for typed_number (which fits only into a range whose ends do not cross): the nearer end
// of lo .. hi, the lower end winning (or the upper) when the two cross.
int fit_low_wins(int v, int lo, int hi);
int fit_high_wins(int v, int lo, int hi);
// Name grid of `names` in ncol columns of 30 rows; chosen entries chc(1..chs) filled.
// mode 1 names, 2 names in sort order, 3 names in sort order with their RCS groups. A name
// wider than its cell shows its end (fit_end).
void ch_disp(const Kit& kit, int ncol, int n, const core::Vec1<std::string>& names, int chs,
             const core::Vec1<int>& chc, int mode);
// When status is non-zero: shows the I/O error text (core::io_error_text, one blank between the
// operation and the file) on the message strip, waits for one key or click and clears the strip
// down to 1760, or to the kit's strip bottom when that is lower. Returns whether it showed it.
bool io_err(const Kit& kit, std::string_view label, std::string_view name, int status);
// Hands the text to core's message listener, shows it followed by " - hit key to continue",
// waits for a key and clears the strip down to kit.strip_bottom.
void out_err(const Kit& kit, std::string_view text);

// Kesta's and Sylvor's routines, with kit():
void but_draw(int k, std::string_view text);
void field_draw(int k);
void name_draw(int k, std::string_view text);
void mwrite(int k);
void get_str(int k);
// Typed real number into button k (type_number); -999999.0 when no number was typed.
void get_real(int k, double& value);
void get_int(int k, int& value);
bool typed_number(int k, int& value, int lo, int hi, std::string_view what, std::string_view unit = "",
                  int (*fit)(int, int, int) = nullptr);
bool typed_real(int k, double& value, double lo, double hi, std::string_view what, std::string_view unit = "",
                bool hi_open = false);
// The cell of a name grid of ncol columns under the point (x, y), counted from 0 down the
// columns as ch_disp places them (position p is row p mod 30 of column p div 30), with the
// cell geometry ch_disp draws with: a cell holds its top and left edges. -1 outside the cells.
int ch_cell(int ncol, int x, int y);
void ch_disp(int ncol, int n, const core::Vec1<std::string>& names, int chs, const core::Vec1<int>& chc,
             int mode);
// The I/O error box for detdata::ios.
bool io_err(std::string_view label, std::string_view name);
void out_err(std::string_view text);
// Makes program stops, the engine's messages and the file code's messages and I/O errors show
// in the message strip.
void install_displays();
// Opens the graphics as every program, tool and test does: the A4 landscape page on `device`
// ("XWIN" the window, "PNG" an image), reverse mode, the VGA palette, the fixed-pitch font at
// height 25 and solid shading; then install_displays().
void graph_start(const std::string& device);
// The page settings of an open output: no window frame, cursor read by position, the VGA
// palette, the fixed-pitch font at `text_height`, solid shading.
void page_settings(int text_height);
// The axis settings of the screens' panels: ticks outside on both axes, axis names at
// `name_height`, whole-number x labels, 10 x and 5 y ticks.
void axis_settings(int name_height);

} // namespace stand
