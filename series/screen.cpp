#include "series/screen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/stop.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/warn.h"

namespace detdata {

void reset_screen() {
    core::renew(screen_data);
    // The displays that graph_start installs go with the screen's state, and so does a warning
    // with the kit it is drawn with.
    core::reset_displays();
    stand::reset_warnings();
}

} // namespace detdata

namespace stand {

LabelHeight::LabelHeight() : saved_(gfx::text_height()) { gfx::height(kLabelHeight); }
LabelHeight::~LabelHeight() { gfx::height(saved_); }

namespace {

constexpr int kBackSpace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kMinus = 45;
constexpr int kPoint = 46;
constexpr int kStatus = 268; // status box: message and button 268

// Message strip shared by the error and message boxes: the text's place, and the area cleared
// after it from (300, kit.strip_top) to x 2100, or further when the text runs further. The text
// stands 10 below the strip's top.
constexpr int kStripX = 310, kStripTextDown = 10;
constexpr int kStripLeft = 300, kStripRight = 2100, kPageRight = 2970;
// A message longer than the room from its place to the page's right margin (30 units) goes on in
// further lines, kStripLineStep apart.
constexpr int kStripRoom = kPageRight - 30 - kStripX;
constexpr int kPageBottom = 2100;
// Page units below a line's top that its ink may reach: the capitals of the label height, the
// descenders under them (to about 33) and a little room.
constexpr int kStripInkDepth = 35;

// The lines of the strip of `kit` whose ink ends inside the page.
int strip_capacity(const Kit& kit) {
    return std::max(1, (kPageBottom - kit.strip_top - kStripTextDown - kStripInkDepth) / kStripLineStep + 1);
}

// Name grid: 30 rows to a column from x 200; texts 5 right of the cell's left edge and 12 below its top.
constexpr int kRows = 30, kGridX = 200;

bool digit(int key) { return key >= 48 && key <= 57; }

// The box (x1, y1)-(x2, y2) as a polygon, in the current colour and pattern.
void screen_box(int x1, int y1, int x2, int y2) {
    const int xs[4] = {x1, x2, x2, x1};
    const int ys[4] = {y1, y1, y2, y2};
    gfx::areaf(xs, ys, 4);
}

// The right edge of the strip that `text` written in it covers: the strip's own edge, or past
// the text's end (at most the page's) when the text runs further. Clearing this much leaves no
// tail of a long text for the next one to be written over.
int strip_right(std::string_view text) {
    const double end = kStripX + gfx::text_length(core::rtrim(text), kLabelHeight) + 10;
    return std::min(kPageRight, std::max(kStripRight, static_cast<int>(std::ceil(end))));
}

// Clears the strip from its left edge to `right`, from `top` down to `bottom`; colour 15 after.
void clear_strip(int top, int right, int bottom) {
    gfx::setclr(0);
    screen_box(kStripLeft, top, right, bottom);
    gfx::setclr(15);
}

// Waits for one key or mouse button; the cursor position goes to the kit's msx, msy.
int read_key(const Kit& kit) { return gfx::csrpos(*kit.msx, *kit.msy); }

// The status box showing `text`, made visible (Kesta and Sylvor only).
void status(const Kit& kit, std::string_view text) {
    if (!kit.status)
        return;
    mwrite(kit, kStatus);
    but_draw(kit, kStatus, text);
    gfx::sendbf();
}

// Fill and outline of a shown button in `fill`; the solid pattern and colour 15 left in force.
void button_box(const detdata::Button& btn, int fill) {
    if (btn.on == 0)
        return;
    gfx::setclr(fill);
    screen_box(btn.x1, btn.y1, btn.x2, btn.y2);
    gfx::setclr(12);
    gfx::shdpat(0);
    screen_box(btn.x1, btn.y1, btn.x2, btn.y2);
    gfx::shdpat(16);
    gfx::setclr(15);
}

int fill_of(const Kit& kit, const detdata::Button& btn) { return btn.hi != 0 ? kit.highlight : 7; }

// The largest text height, at most h, at which the ink of `text` written from x ends by `right`
// (blanks and control characters paint nothing): h itself when it fits.
int fitting_height(std::string_view text, int x, int right, int h) {
    std::size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) <= ' ' || text[end - 1] == 0x7f))
        --end;
    if (end == 0)
        return h;
    const double w = gfx::text_length(text.substr(0, end), h);
    if (x + w <= right)
        return h;
    return std::max(1, static_cast<int>(std::floor(h * (right - x) / w)));
}

// Keeps a text written from x inside a box whose right edge is x2: 2 units of space before it.
constexpr int kInset = 2;

// Reads keys into button k's label from its first character; each key is echoed with the
// characters before it at (x, y). BackSpace takes back the last character and redraws the
// field with what is left; `ends(n, key)` says whether the key just stored as character n ends
// the input. With `fit`, an echo that would end past the box is written smaller, on the box
// painted afresh, so that the field shows every key typed inside it. Returns the ending key and
// the characters held (the ending key included), or kEscape when Escape abandoned the input.
template <class Ends> int type_into(const Kit& kit, int k, int x, int y, int& n, bool fit, Ends ends) {
    auto& btn = (*kit.b)(k);
    const int full = gfx::text_height();
    const auto echo = [&] {
        const std::string_view typed = std::string_view(btn.label).substr(0, static_cast<std::size_t>(n));
        if (fit) {
            const int h = fitting_height(typed, x, btn.x2 - kInset, full);
            if (h < gfx::text_height())
                button_box(btn, fill_of(kit, btn)); // the larger echo before goes
            gfx::height(h);
        } else if (x + gfx::text_length(core::rtrim(typed), full) > btn.x2 - kInset) {
            // A name wider than its field shows its end, on the field painted afresh.
            button_box(btn, fill_of(kit, btn));
            gfx::messag(fit_end(std::string(typed), btn.x2 - kInset - x), x, y);
            return;
        }
        gfx::messag(typed, x, y);
    };
    n = 0;
    for (;;) {
        const int key = read_key(kit);
        if (key == kEscape)
            return kEscape;
        if (key == kBackSpace) {
            if (n > 0)
                btn.label[static_cast<std::size_t>(--n)] = ' ';
            button_box(btn, fill_of(kit, btn));
            if (n > 0)
                echo();
            continue;
        }
        btn.label[static_cast<std::size_t>(n++)] = static_cast<char>(key);
        echo();
        if (ends(n, key))
            return key;
    }
}

// but_draw; with `fit` the text is written smaller where its ink would end past the box.
void draw_button(const Kit& kit, int k, std::string_view text, int colour, bool fit) {
    const auto& btn = (*kit.b)(k);
    if (btn.on == 0)
        return;
    button_box(btn, colour != 0 ? colour : fill_of(kit, btn));
    const LabelHeight label_height;
    const std::string shown = text.find_first_not_of(' ') != std::string_view::npos
                                  ? std::string(text)
                                  : core::pad(btn.label, detdata::kLabel);
    const int x = btn.x1 + kit.label_dx;
    if (fit)
        gfx::height(fitting_height(shown, x, btn.x2 - kInset, kLabelHeight));
    gfx::messag(shown, x, btn.y1 + 12);
}

// Button k as it was before a typed input that Escape abandoned, drawn again.
void restore(const Kit& kit, int k, const detdata::Button& old) {
    (*kit.b)(k) = old;
    but_draw(kit, k, "");
}

// Whether a typed input ended with Enter on an empty field (nothing typed, or all of it taken
// back): such an entry keeps the field's value, in every typed field of the three programs.
bool empty_entry(int key, int n) { return key == kEnter && n <= 1; }

// Button k emptied and highlighted for a typed number.
void open_number(const Kit& kit, int k) {
    (*kit.b)(k).label.assign(detdata::kLabel, ' ');
    (*kit.b)(k).hi = 1;
    but_draw(kit, k, "");
}

} // namespace

Kit kit() {
    Kit k;
    k.b = &detdata::b;
    k.mtext = &detdata::mtext;
    k.madd = &detdata::madd;
    k.msx = &detdata::msx;
    k.msy = &detdata::msy;
    k.highlight = detdata::bhigh;
    k.grid_right = detdata::gright(1);
    k.first_shown = detdata::sccc;
    return k;
}

void but_draw(const Kit& kit, int k, std::string_view text, int colour) {
    draw_button(kit, k, text, colour, false);
}

void field_draw(const Kit& kit, int k) { draw_button(kit, k, "", 0, true); }

void name_draw(const Kit& kit, int k, std::string_view text) {
    const auto& btn = (*kit.b)(k);
    const std::string shown =
        text.find_first_not_of(' ') != std::string_view::npos ? std::string(text) : btn.label;
    draw_button(kit, k, fit_end(shown, btn.x2 - kInset - btn.x1 - kit.label_dx), 0, false);
}

void mwrite(const Kit& kit, int k) {
    const auto& m = (*kit.madd)(k);
    gfx::setclr(15);
    const LabelHeight label_height;
    gfx::messag(core::pad((*kit.mtext)(k), detdata::kLabel), m.x1, m.y1 + 15);
}

void get_str(const Kit& kit, int k) {
    const LabelHeight label_height; // the typed name echoes at the label's size
    status(kit, "Input Name");
    const detdata::Button old = (*kit.b)(k);
    std::string& label = (*kit.b)(k).label;
    label.assign(static_cast<std::size_t>(std::max(detdata::kLabel, kit.name_keys)), ' ');
    but_draw(kit, k, "");
    const auto& btn = (*kit.b)(k);
    int n = 0;
    const int key = type_into(kit, k, btn.x1 + kit.name_dx, btn.y1 + 12, n, false,
                              [&](int i, int c) { return c == kEnter || i == kit.name_keys; });
    if (key == kEscape || empty_entry(key, n)) {
        restore(kit, k, old);
    } else if (key == kEnter) {
        label[static_cast<std::size_t>(n - 1)] = ' ';
        // Fewer than keep_below characters before Enter keep the old name.
        if (n - 1 < kit.keep_below)
            label = core::pad(old.label, detdata::kLabel);
    }
    status(kit, "Running");
}

namespace {

// type_number but for the status box, which still shows the input going on: a refusal said
// before "Running" is written waits for its key with one text in the box.
Typed read_number(const Kit& kit, int k, bool real) {
    status(kit, real ? "Input Real" : "Input Integer");
    gfx::height(real ? kLabelHeight : 30);
    const detdata::Button old = (*kit.b)(k);
    open_number(kit, k);
    const auto& btn = (*kit.b)(k);
    const std::string& label = btn.label;
    int n = 0;
    const int key = type_into(kit, k, btn.x1 + kit.number_dx, btn.y1 + 12, n, true, [&](int i, int c) {
        if (i == 1 && c == kMinus)
            return false;
        if (real) {
            // The minus, the point and the ending key take places among the nine keys.
            if (i == 9)
                return true;
            if (c == kPoint && label.find('.') == static_cast<std::size_t>(i - 1))
                return false; // the first point: the fraction follows
            return !digit(c);
        }
        // A leading minus is not one of the six keys, Enter included, that an integer may take.
        const int sign = label[0] == '-' ? 1 : 0;
        return !digit(c) || i - sign == 6;
    });
    gfx::height(kLabelHeight);
    Typed t;
    t.keys = label.substr(0, static_cast<std::size_t>(key == kEnter ? n - 1 : n));
    // A click or another control key than Enter leaves the field as Escape does: the user has
    // gone on to something else. Nothing typed, or a lone minus, is no entry either.
    if ((key < 32 && key != kEnter) || t.keys.empty() || (key == kEnter && t.keys == "-")) {
        restore(kit, k, old);
        t.keys.clear();
    } else if (key == kEnter && t.keys.find_first_of("0123456789") != std::string::npos) {
        t.kind = Typed::Kind::number;
        double v = 0.0, scale = 0.1;
        bool whole = true;
        const bool minus = t.keys[0] == '-';
        for (std::size_t i = minus ? 1 : 0; i < t.keys.size(); ++i) {
            const char c = t.keys[i];
            if (c == '.') {
                whole = false;
            } else if (whole) {
                v = v * 10.0 + (c - 48);
            } else {
                v += (c - 48) * scale;
                scale *= 0.1;
            }
        }
        t.value = (minus ? -v : v) + 0.0; // + 0.0: "-0" gives 0, not -0
    } else {
        t.kind = Typed::Kind::other;
    }
    return t;
}

} // namespace

Typed type_number(const Kit& kit, int k, bool real) {
    const Typed t = read_number(kit, k, real);
    status(kit, "Running");
    return t;
}

void get_int(const Kit& kit, int k, int& value) {
    const Typed t = type_number(kit, k);
    if (t.kind == Typed::Kind::number)
        value = static_cast<int>(t.value);
}

namespace {

// A bound of a typed field's range as the strip says it: whole numbers without a fraction.
std::string bound_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// " <lo> to <hi><unit>", " <lo> to under <hi><unit>", " <lo><unit> or more" (hi the largest
// integer), " <hi><unit> or less" (lo the smallest), " <lo><unit> only" (a closed range of one
// value), or " (none fits)" when lo > hi.
std::string range_text(double lo, double hi, bool hi_open, std::string_view unit) {
    if (lo > hi || (hi_open && lo >= hi))
        return " (none fits)";
    if (lo == hi)
        return " " + bound_text(lo) + std::string(unit) + " only";
    if (hi >= INT_MAX)
        return " " + bound_text(lo) + std::string(unit) + " or more";
    if (lo <= INT_MIN)
        return " " + bound_text(hi) + std::string(unit) + " or less";
    return " " + bound_text(lo) + (hi_open ? " to under " : " to ") + bound_text(hi) + std::string(unit);
}

void say_typed(const Kit& kit, const std::string& text) {
    if (kit.say != nullptr)
        kit.say(text);
    else
        out_err(kit, text);
}

} // namespace

bool typed_number(const Kit& kit, int k, int& value, int lo, int hi, std::string_view what,
                  std::string_view unit, int (*fit)(int, int, int), std::string_view lo_set,
                  std::string_view hi_set) {
    const Typed t = read_number(kit, k, false);
    const bool number = t.kind == Typed::Kind::number;
    const int v = static_cast<int>(t.value);
    bool taken = false;
    std::string said;
    if (number && lo <= v && v <= hi) {
        value = v;
        taken = true;
    } else if (t.kind != Typed::Kind::kept) {
        // What set the bound the number missed, when another field did.
        const std::string_view set = lo > hi   ? (lo_set.empty() ? hi_set : lo_set)
                                     : !number ? std::string_view()
                                     : v < lo  ? lo_set
                                               : hi_set;
        std::string range = range_text(lo, hi, false, unit);
        if (!set.empty())
            range = lo > hi ? " (none fits " + std::string(set) + ")" : range + " (" + std::string(set) + ")";
        said = std::string(what) + range + ": " + t.keys;
        // No value fits a range whose ends cross: nothing is fitted, and the value in force is said.
        taken = number && fit != nullptr && lo <= hi;
        if (taken)
            value = fit(v, lo, hi);
        // The value in force typed again where none fits is only said kept, never refused.
        const bool same = number && lo > hi && v == value;
        said = taken     ? said + " taken as " + std::to_string(value)
               : same    ? std::string(what) + range + ": " + std::to_string(value) + " kept"
               : lo > hi ? said + " not taken, " + std::to_string(value) + " kept"
                         : said + " not taken";
    }
    // Said while the status box still shows the input, "Running" after.
    if (!said.empty())
        say_typed(kit, said);
    status(kit, "Running");
    return taken;
}

bool typed_real(const Kit& kit, int k, double& value, double lo, double hi, std::string_view what,
                std::string_view unit, bool hi_open) {
    const Typed t = read_number(kit, k, true);
    const bool taken =
        t.kind == Typed::Kind::number && lo <= t.value && (hi_open ? t.value < hi : t.value <= hi);
    if (taken)
        value = t.value;
    else if (t.kind != Typed::Kind::kept)
        say_typed(kit, std::string(what) + range_text(lo, hi, hi_open, unit) + ": " + t.keys + " not taken");
    status(kit, "Running");
    return taken;
}

int fit_low_wins(int v, int lo, int hi) { return std::max(std::min(v, hi), lo); }
int fit_high_wins(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

std::string fit_end(const std::string& text, double room) {
    const std::string shown = core::rtrim(text); // trailing blanks of a padded name draw nothing
    if (gfx::text_length(shown, kLabelHeight) <= room)
        return text;
    std::size_t from = 0;
    while (from < shown.size() && gfx::text_length("..." + shown.substr(from), kLabelHeight) > room)
        ++from;
    while (from < shown.size() && (static_cast<unsigned char>(shown[from]) & 0xc0) == 0x80)
        ++from; // not within a character of several bytes
    return "..." + shown.substr(from);
}

int ch_cell(int ncol, int x, int y) {
    const Kit g = kit();
    const int w = ncol >= 1 ? (g.grid_right - kGridX) / ncol : 0;
    if (w <= 0 || x < kGridX || y < g.grid_top)
        return -1;
    const int c = (x - kGridX) / w, r = (y - g.grid_top) / g.row_h;
    if (c >= ncol || r >= kRows)
        return -1;
    return kRows * c + r;
}

void ch_disp(const Kit& kit, int ncol, int n, const core::Vec1<std::string>& names, int chs,
             const core::Vec1<int>& chc, int mode) {
    ncol = std::max(ncol, 1);
    const int w = (kit.grid_right - kGridX) / ncol;
    const int h = kit.row_h, top = kit.grid_top;
    const int s = std::min(n, kRows * ncol); // cells
    const int first = kit.first_shown;
    // The last list index with a name to show.
    const int last = std::min(kit.n_from_first ? first + n - 1 : n, names.size());

    // Chosen entries inside the shown cells.
    for (int j = 1; j <= chs; ++j) {
        const int p = chc(j) - first;
        if (p >= 0 && p < s) {
            gfx::setclr(j == chs ? kit.last_chosen : kit.chosen);
            const int x = kGridX + (p / kRows) * w, y = top + (p % kRows) * h;
            screen_box(x, y, x + w, y + h);
        }
    }

    // Ruling: an empty list still has the top line of its first column.
    const int cols = (s - 1) / kRows + 1;
    gfx::setclr(2);
    for (int c = 1; c <= cols; ++c) {
        const int x = kGridX + (c - 1) * w;
        const int r = std::min(kRows, s - kRows * (c - 1));
        for (int j = 0; j <= r; ++j)
            gfx::line(x, top + h * j, x + w, top + h * j);
        if (r > 0) {
            gfx::line(x, top, x, top + h * r);
            gfx::line(x + w, top, x + w, top + h * r);
        }
    }

    gfx::setclr(15);
    const LabelHeight label_height;
    for (int i = 0; i < s && first + i <= last; ++i) {
        const int e = first + i;
        if (e < 1)
            continue;
        const int x = kGridX + (i / kRows) * w + 5, y = top + 12 + h * (i % kRows);
        const double room = w - 10; // 5 units clear of each side
        switch (mode) {
        case 1:
            gfx::messag(fit_end(names(e), room), x, y);
            break;
        case 2:
            gfx::messag(fit_end(names(detdata::tre(e)), room), x, y);
            break;
        case 3: {
            const int t = detdata::tre(e);
            detdata::mess =
                core::pad(core::pad(names(t), 12) + "R" + core::fmt_i(detdata::trr(t), 2, core::Ovf::stars) +
                              " D" + core::fmt_i(detdata::trm(t), 2, core::Ovf::stars),
                          25);
            gfx::messag(detdata::mess, x, y);
            break;
        }
        default:
            break;
        }
    }
}

std::vector<std::string> strip_lines(std::string_view text, std::size_t keep_end) {
    std::vector<std::string> lines;
    std::string rest = core::rtrim(text);
    // The first character of the end kept whole: no break at or after it.
    std::size_t kept = rest.size() > keep_end ? rest.size() - keep_end : 0;
    const auto fits = [](std::string_view t) { return gfx::text_length(t, kLabelHeight) <= kStripRoom; };
    while (!fits(rest)) {
        std::size_t fit = 0; // characters that fit
        while (fit < rest.size() && fits(std::string_view(rest).substr(0, fit + 1)))
            ++fit;
        while (fit > 0 && (static_cast<unsigned char>(rest[fit]) & 0xc0) == 0x80)
            --fit; // not within a character of several bytes
        // A line that ends at a blank and holds more than blanks.
        const auto at_blank = [&](std::size_t cut) {
            return cut != std::string::npos && cut > 0 && !core::trim(rest.substr(0, cut)).empty();
        };
        // The last blank that fits before the end kept whole; else any blank that fits (the end
        // with the word before it is longer than a line); a word is cut only when it alone is.
        std::size_t cut = kept > 0 ? rest.rfind(' ', std::min(fit, kept - 1)) : std::string::npos;
        if (!at_blank(cut))
            cut = rest.rfind(' ', fit);
        if (!at_blank(cut))
            cut = std::max<std::size_t>(fit, 1);
        lines.push_back(core::rtrim(rest.substr(0, cut)));
        const std::size_t next = rest.find_first_not_of(' ', cut);
        const std::size_t taken = next == std::string::npos ? rest.size() : next;
        rest = rest.substr(taken);
        kept = kept > taken ? kept - taken : 0;
    }
    lines.push_back(rest);
    return lines;
}

namespace {

// The strip's area that a text left on it covers, when it is still on the page: left 0 when none.
detdata::Box strip_ink() {
    using detdata::screen_data;
    if (screen_data.strip_right == 0 || screen_data.strip_page != gfx::pages())
        return {};
    return {kStripLeft, screen_data.strip_top, screen_data.strip_right, screen_data.strip_bottom};
}

// Notes the area a text left on the strip covers (right 0: the strip is clear).
void note_strip_ink(int top, int right, int bottom) {
    detdata::screen_data.strip_top = top;
    detdata::screen_data.strip_right = right;
    detdata::screen_data.strip_bottom = bottom;
    detdata::screen_data.strip_page = gfx::pages();
}

// Writes a text in the strip, broken into the lines strip_lines gives, kStripLineStep apart; with
// `wait` then waits for one key or mouse button and clears the strip down to `bottom` (at least
// to the kit's strip bottom and below the last line) and as far right as the text reaches. A
// text of several lines, one that runs past the strip's edge, or one written where a text left
// on the strip (a warning, or the question a save asked) still stands, first clears its place and
// the earlier text's there, over whatever the screen holds; the clear after the key takes both.
void write_strip(const Kit& kit, const std::string& text, int bottom, bool wait = true,
                 std::size_t keep_end = 0) {
    std::vector<std::string> lines = strip_lines(text, keep_end);
    if (static_cast<int>(lines.size()) >
        strip_capacity(kit)) // not past the page (show_message parts longer texts)
        lines.resize(static_cast<std::size_t>(strip_capacity(kit)));
    const int n = static_cast<int>(lines.size());
    bottom = std::max({bottom, kit.strip_bottom,
                       kit.strip_top + kStripTextDown + kStripLineStep * (n - 1) + kStripInkDepth});
    int right = kStripRight;
    for (const std::string& line : lines)
        right = std::max(right, strip_right(line));
    const int own_right = right, own_bottom = bottom; // the area this text covers
    int top = kit.strip_top;
    const detdata::Box earlier = strip_ink();
    const bool over = earlier.x2 > 0;
    if (over) {
        top = std::min(top, earlier.y1);
        right = std::max(right, earlier.x2);
        bottom = std::max(bottom, earlier.y2);
    }
    if (right > kStripRight || n > 1 || !wait || over)
        clear_strip(top, right, bottom);
    for (int i = 0; i < n; ++i)
        gfx::messag(lines[static_cast<std::size_t>(i)], kStripX,
                    kit.strip_top + kStripTextDown + kStripLineStep * i);
    if (!wait) {
        note_strip_ink(kit.strip_top, own_right, own_bottom);
        return;
    }
    note_strip_ink(0, 0, 0);
    read_key(kit);
    clear_strip(top, right, bottom);
}

// Clears what a text left on the strip still covers (a warning under a stop's text).
void clear_strip_ink() {
    const detdata::Box earlier = strip_ink();
    if (earlier.x2 > 0)
        clear_strip(earlier.y1, earlier.x2, earlier.y2);
    note_strip_ink(0, 0, 0);
}

} // namespace

void strip_text(const Kit& kit, const std::string& text) {
    if (!gfx::output_open())
        return;
    gfx::setclr(15);
    const LabelHeight label_height;
    write_strip(kit, text, kit.strip_bottom, false);
    gfx::sendbf();
}

std::string strip_rest(const Kit& kit, const std::string& text) {
    if (!gfx::output_open())
        return text;
    const std::vector<std::string> lines = strip_lines(text);
    const std::size_t room = static_cast<std::size_t>(strip_capacity(kit));
    if (lines.size() <= room)
        return text;
    std::string said, rest;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& to = i + room < lines.size() ? said : rest;
        to += (to.empty() ? "" : " ") + lines[i];
    }
    show_message(kit, said);
    return rest;
}

bool io_err(const Kit& kit, std::string_view label, std::string_view name, int status) {
    gfx::setclr(15);
    if (status == 0)
        return false;
    const LabelHeight label_height;
    // One blank between the operation and the file, however either was padded.
    const std::string text = core::io_error_text(label, name, status);
    core::heard(text);
    write_strip(kit, text, 1760);
    return true;
}

void show_message(const Kit& kit, std::string_view text) {
    // Before a program's window opens there is no strip to show it in, nor a key to wait for.
    if (!gfx::output_open()) {
        std::fprintf(stderr, "%s\n", std::string(text).c_str());
        return;
    }
    gfx::setclr(15);
    const LabelHeight label_height;
    const std::string prompt = " - hit key to continue"; // stays on the message's last line
    // A text of more lines than the strip has below it is said in parts, each with its key wait.
    const std::vector<std::string> lines = strip_lines(text);
    const std::size_t per = static_cast<std::size_t>(std::max(1, strip_capacity(kit) - 1));
    for (std::size_t i = 0; i < lines.size(); i += per) {
        std::string part;
        if (lines.size() <= per)
            part = std::string(text);
        else
            for (std::size_t j = i; j < std::min(lines.size(), i + per); ++j)
                part += (j == i ? "" : " ") + lines[j];
        write_strip(kit, part + prompt, kit.strip_bottom, true, prompt.size());
    }
}

void out_err(const Kit& kit, std::string_view text) {
    core::heard(std::string(text));
    show_message(kit, text);
}

void but_draw(int k, std::string_view text) { but_draw(kit(), k, text); }
void field_draw(int k) { field_draw(kit(), k); }
void name_draw(int k, std::string_view text) { name_draw(kit(), k, text); }
void mwrite(int k) { mwrite(kit(), k); }
void get_str(int k) { get_str(kit(), k); }
void get_int(int k, int& value) { get_int(kit(), k, value); }
void ch_disp(int ncol, int n, const core::Vec1<std::string>& names, int chs, const core::Vec1<int>& chc,
             int mode) {
    ch_disp(kit(), ncol, n, names, chs, chc, mode);
}
bool io_err(std::string_view label, std::string_view name) {
    return io_err(kit(), label, name, detdata::ios);
}
void out_err(std::string_view text) { out_err(kit(), text); }

void get_real(int k, double& value) {
    const Typed t = type_number(kit(), k, true);
    value = t.kind == Typed::Kind::number ? t.value : -999999.0;
}

bool typed_number(int k, int& value, int lo, int hi, std::string_view what, std::string_view unit,
                  int (*fit)(int, int, int)) {
    return typed_number(kit(), k, value, lo, hi, what, unit, fit);
}

bool typed_real(int k, double& value, double lo, double hi, std::string_view what, std::string_view unit,
                bool hi_open) {
    return typed_real(kit(), k, value, lo, hi, what, unit, hi_open);
}

void install_displays() {
    core::set_stop_display([](const std::string& text) {
        clear_strip_ink();
        gfx::setclr(15);
        const LabelHeight label_height;
        gfx::messag(text, kStripX, kStripTop + kStripTextDown);
        gfx::sendbf();
    });
    core::set_message_display([](const std::string& text) { show_message(kit(), text); });
    set_warning_kit(kit);
    core::set_io_error_display([](std::string_view label, std::string_view name, int status) {
        detdata::ios = status;
        return io_err(label, name);
    });
}

void graph_start(const std::string& device) {
    gfx::metafl(device);
    gfx::setpag("DA4L");
    gfx::scrmod("REVERS");
    gfx::disini();
    page_settings(25);
    install_displays();
}

void page_settings(int text_height) {
    gfx::winmod("NONE");
    gfx::csrmod("READ", "POS");
    gfx::setvlt("VGA");
    gfx::simplx();
    gfx::height(text_height);
    gfx::shdpat(16);
}

void axis_settings(int name_height) {
    gfx::ticpos("REVERS", "XY");
    gfx::hname(name_height);
    gfx::labdig(-1, "X");
    gfx::ticks(10, "X");
    gfx::ticks(5, "Y");
}

} // namespace stand
