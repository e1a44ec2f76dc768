#include "platform/gfx.h"

#include "core/stop.h"
#include "core/text.h"
#include "core/whole_file.h"
#include "platform/xwin.h"

#include <algorithm>
#include <cairo-ps.h>
#include <cairo.h>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <memory>
#include <utility>
#include <vector>

// gcc says that AddressSanitizer is on by __SANITIZE_ADDRESS__, clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TR_ASAN 1
#endif
#endif

#if defined(TR_ASAN)
// Fontconfig, which cairo asks for the text face, keeps allocations from its one-time set-up
// that it never frees; the leak checker of sanitizer builds is told to pass over them.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" __attribute__((used)) const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace gfx {

namespace {

constexpr double page_w = 2970, page_h = 2100;   // "DA4L" in page units
constexpr int default_w = 1188, default_h = 840; // pixels of the page image: 2.5 page units a pixel
constexpr double a4_w = 842, a4_h = 595;         // A4 landscape in points
constexpr double pi = 3.14159265358979323846;

// The 16-colour table ("VGA" order), shown in the reverse look: 0 is the white background
// and 15 the black foreground.
struct Rgb {
    int r, g, b;
};
constexpr Rgb vga[16] = {
    {255, 255, 255}, // 0 background
    {0, 0, 170},     // 1 blue
    {0, 170, 0},     // 2 green
    {0, 170, 170},   // 3 cyan
    {170, 0, 0},     // 4 red
    {170, 0, 170},   // 5 magenta
    {170, 85, 0},    // 6 brown
    {192, 192, 192}, // 7 light grey
    {128, 128, 128}, // 8 dark grey
    {85, 85, 255},   // 9 light blue
    {0, 200, 0},     // 10 light green
    {0, 200, 200},   // 11 light cyan
    {255, 85, 85},   // 12 light red
    {255, 85, 255},  // 13 light magenta
    {255, 255, 85},  // 14 yellow
    {0, 0, 0},       // 15 foreground
};

// Dash patterns of the line types 1 to 7, page units (type 0 is solid).
struct Dash {
    int n;
    double d[6];
};
constexpr Dash dashes[8] = {
    {0, {}},
    {2, {4, 12}},                // 1 dotted
    {2, {30, 20}},               // 2 dashed
    {2, {60, 20}},               // 3 long dashes
    {4, {40, 12, 4, 12}},        // 4 dash dot
    {6, {40, 12, 4, 12, 4, 12}}, // 5 dash dot dot
    {2, {15, 15}},               // 6 short dashes
    {4, {60, 12, 4, 12}},        // 7 long dash dot
};

constexpr double major_tick = 24, minor_tick = 12; // tick lengths, page units
constexpr double label_gap = 12, name_gap = 20;    // gaps between ticks, labels and names

struct Pt {
    double x, y;
    bool operator==(const Pt&) const = default;
};

enum class Out { none, window, test_page, eps, png };

// The fixed-pitch face every text uses, loaded once.
struct Font {
    cairo_font_face_t* face = nullptr;
    cairo_font_options_t* options = nullptr;
    double cap = 0.73;    // capital height per unit of font size
    double advance = 0.6; // character advance per unit of font size
};

const Font& font() {
    static const Font f = [] {
        Font f;
        f.face =
            cairo_toy_font_face_create("DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        f.options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(f.options, CAIRO_HINT_METRICS_OFF);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(s);
        cairo_set_font_face(cr, f.face);
        cairo_set_font_options(cr, f.options);
        cairo_set_font_size(cr, 1000);
        cairo_text_extents_t e;
        cairo_text_extents(cr, "H", &e);
        if (e.height > 0)
            f.cap = e.height / 1000;
        cairo_text_extents(cr, "0", &e);
        if (e.x_advance > 0)
            f.advance = e.x_advance / 1000;
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        return f;
    }();
    return f;
}

// One axis of an axis system: the user range and the labels (first label and step).
struct Axis {
    double a = 0, e = 1;
    double origin = 0, step = 0;
};

struct Event {
    int code, x, y;
};
constexpr int kCloseEvent = -1; // a test's close button in the script

// cairo's writer of an EPS or PNG output into its file.
void note_file_error(int error); // defined with the state below

cairo_status_t to_file(void* closure, const unsigned char* data, unsigned int length) {
    auto* f = static_cast<core::WholeFile*>(closure);
    if (f->is_open() && std::fwrite(data, 1, length, f->stream()) == length)
        return CAIRO_STATUS_SUCCESS;
    note_file_error(errno != 0 ? errno : EIO);
    return CAIRO_STATUS_WRITE_ERROR;
}

// The drawing settings (kept until changed, Settings) and the rest of the layer's state.
struct State : Settings {
    // Set-up, kept between outputs.
    std::string kind = "XWIN";
    std::string file;
    int win_x = 0, win_y = 0, win_w = 0, win_h = 0;
    bool wait_at_end = true; // winmod other than "NONE"

    // The current axis system; before the first graf user coordinates are page units.
    bool axes = false;
    Axis ax[2];
    double box_l = 0, box_r = page_w, box_t = 0, box_b = page_h; // clip box, page units
    Pt current{0, 0};                                            // rlstrt / rlconn

    // The open output.
    Out out = Out::none;
    std::string out_file;
    // An EPS or PNG output goes to its file through the one writing routine: the earlier file
    // stays until the output is closed whole.
    core::WholeFile out_whole;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // The last test page's image surface, kept for the next test page of its size: a fresh
    // 4 MB surface for every page costs its first touches (and, under the sanitizers, a map and
    // unmap) each time.
    cairo_surface_t* spare = nullptr;
    double scale = 1;     // device units per page unit
    double min_width = 1; // thinnest line in device units
    std::unique_ptr<xwin::Window> win;
    bool closed_by_user = false; // the window was closed: disfin does not wait on it
    bool file_ok = true;         // the last EPS or PNG output opened and was written whole
    int file_error = 0;          // else the errno of what failed first, 0 when not known

    long long drawn = 0; // drawing requests so far (texts, lines, areas)
    long long pages = 0; // pages begun or cleared so far (disini, erase, test::enable)

    // Test mode.
    bool testing = false;
    std::deque<Event> script;
    int last_x = 0, last_y = 0;
    std::vector<test::Text> texts;
    std::vector<test::Line> lines;
    std::vector<test::Fill> fills;
    std::vector<test::Frame> frames;
    std::vector<test::Hidden> hidden;
    std::vector<test::HiddenFill> hidden_fills;
    std::function<void()> on_wait;
    std::function<void()> on_eps_close;
    std::function<bool()> close_guard;

    ~State() {
        close(false);
        if (spare)
            cairo_surface_destroy(spare);
    }
    // Closes the output; wait: a window waits for one key first unless winmod "NONE" was set.
    // An EPS or PNG output is put in place, or when !keep dropped (the earlier file stays).
    void close(bool wait, bool keep = true);
    void clear_list() {
        ++pages;
        texts.clear();
        lines.clear();
        fills.clear();
        frames.clear();
        hidden.clear();
        hidden_fills.clear();
    }
};

State& st() {
    static State s;
    return s;
}

void note_file_error(int error) {
    if (st().file_error == 0)
        st().file_error = error;
}

bool same(std::string_view a, std::string_view b) {
    return core::upper(core::trim(a)) == core::upper(core::trim(b));
}

// Which axes ("X", "Y", "XY", ...) a setting applies to.
bool on_axis(std::string_view axes, int k) {
    const char c = k == 0 ? 'X' : 'Y';
    return core::upper(axes).find(c) != std::string::npos;
}

bool finite(Pt p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// ---- texts

// A cairo context that met an error ignores all later drawing: start a fresh one on the same
// page so that one bad request loses only itself.
void keep_context() {
    State& s = st();
    if (!s.cr || cairo_status(s.cr) == CAIRO_STATUS_SUCCESS)
        return;
    cairo_destroy(s.cr);
    s.cr = cairo_create(s.surface);
    cairo_scale(s.cr, s.scale, s.scale);
}

// The colour c of the table as the source of the following drawing.
void set_colour(cairo_t* cr, int c) {
    const Rgb& v = vga[((c % 16) + 16) % 16];
    cairo_set_source_rgb(cr, v.r / 255.0, v.g / 255.0, v.b / 255.0);
}

// True when s is UTF-8 that cairo accepts: no overlong forms, surrogates, values past U+10FFFF
// or noncharacters.
bool valid_utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const int n = c < 0x80             ? 0
                      : (c & 0xe0) == 0xc0 ? 1
                      : (c & 0xf0) == 0xe0 ? 2
                      : (c & 0xf8) == 0xf0 ? 3
                                           : -1;
        if (n < 0 || s.size() - i <= size_t(n))
            return false;
        unsigned cp = n == 0 ? c : c & (0x3f >> n);
        for (int k = 1; k <= n; ++k) {
            const unsigned char d = s[i + k];
            if ((d & 0xc0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        constexpr unsigned least[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) ||
            (cp >= 0xfdd0 && cp <= 0xfdef) || (cp & 0xfffe) == 0xfffe)
            return false;
        i += size_t(n) + 1;
    }
    return true;
}

// Cairo takes UTF-8: valid UTF-8 passes, other bytes are read as Latin-1; control characters
// (typed keys stored in labels) paint as blanks. chars: the number of characters.
std::string printable(std::string_view s, int& chars) {
    const bool utf8 = valid_utf8(s);
    std::string r;
    r.reserve(s.size() + 8);
    chars = 0;
    for (const char ch : s) {
        const unsigned char c = ch;
        if (c < 0x20 || c == 0x7f) {
            r += ' ';
        } else if (c < 0x80) {
            r += ch;
        } else if (utf8) {
            r += ch;
            if ((c & 0xc0) == 0x80)
                continue; // continuation byte: same character
        } else if (c < 0xa0) {
            r += ' ';
        } else {
            r += char(0xc0 | (c >> 6));
            r += char(0x80 | (c & 0x3f));
        }
        ++chars;
    }
    return r;
}

// Width of a text at height h, page units (fixed pitch).
double text_width(std::string_view text, double h) {
    int n = 0;
    printable(text, n);
    return n * font().advance / font().cap * h;
}

// Writes a text with its upper-left corner at (x, y), page units, rotated by deg
// counter-clockwise about that corner.
void emit_text(std::string_view text, double x, double y, int h, int deg) {
    State& s = st();
    ++s.drawn;
    if (s.testing)
        s.texts.push_back({std::string(text), int(std::lround(x)), int(std::lround(y)), h, s.colour, deg,
                           s.axes ? int(s.frames.size()) : 0, int(s.fills.size())});
    if (!s.cr)
        return;
    int n = 0;
    const std::string u = printable(text, n);
    const Font& f = font();
    cairo_t* cr = s.cr;
    cairo_save(cr);
    set_colour(cr, s.colour);
    cairo_translate(cr, x, y);
    if (deg != 0)
        cairo_rotate(cr, -deg * pi / 180);
    cairo_set_font_face(cr, f.face);
    cairo_set_font_options(cr, f.options);
    cairo_set_font_size(cr, h / f.cap);
    cairo_move_to(cr, 0, h);
    cairo_show_text(cr, u.c_str());
    cairo_restore(cr);
    keep_context();
}

// ---- lines and areas, page units

void set_stroke(cairo_t* cr, int width, int type) {
    const State& s = st();
    double w = std::max(double(std::max(width, 1)), s.min_width / s.scale);
    // On the raster outputs a line is a whole number of pixels, rounded up: a width that the
    // page scale makes 1.6 pixels would otherwise look as thin as the 1-pixel lines beside it,
    // and a line drawn thicker for emphasis (as EPS shows it) would not show on the screen.
    if (s.out != Out::eps)
        w = std::ceil(w * s.scale - 1e-9) / s.scale;
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Raster outputs draw long polylines fast (a 10000-point curve in a few milliseconds);
    // EPS keeps exact vector lines whatever this says.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    const Dash& d = dashes[type >= 0 && type < 8 ? type : 0];
    cairo_set_dash(cr, d.d, d.n, 0);
}

// Limits the painting of the following strokes and fills to the axis frame (in force until the
// matching cairo_restore), so that the width of a line ending on the frame stays inside it too.
// Before the first graf nothing is limited. The rectangle is taken without antialiasing: on the
// raster outputs it is then a region of whole pixels, which costs nothing per stroke.
void clip_to_frame(cairo_t* cr) {
    const State& s = st();
    cairo_save(cr);
    if (!s.axes)
        return;
    const cairo_antialias_t aa = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, s.box_l, s.box_t, s.box_r - s.box_l, s.box_b - s.box_t);
    cairo_clip(cr);
    cairo_set_antialias(cr, aa);
}

// Draws polylines (each run a connected line) in the current colour, width and type; with
// `in_frame` (user-coordinate lines) nothing is painted outside the axis frame.
void emit_runs(const std::vector<std::vector<Pt>>& runs, int type, bool in_frame = false) {
    State& s = st();
    ++s.drawn;
    if (s.testing)
        for (const auto& r : runs)
            for (size_t i = 1; i < r.size(); ++i)
                s.lines.push_back({r[i - 1].x, r[i - 1].y, r[i].x, r[i].y, s.colour, s.width, type});
    if (!s.cr)
        return;
    cairo_t* cr = s.cr;
    if (in_frame)
        clip_to_frame(cr);
    set_colour(cr, s.colour);
    set_stroke(cr, s.width, type);
    for (const auto& r : runs) {
        if (r.size() < 2)
            continue;
        cairo_move_to(cr, r[0].x, r[0].y);
        for (size_t i = 1; i < r.size(); ++i)
            cairo_line_to(cr, r[i].x, r[i].y);
    }
    cairo_stroke(cr);
    if (in_frame)
        cairo_restore(cr);
    keep_context();
}

void emit_line(Pt a, Pt b, int type) { emit_runs({{a, b}}, type); }

// Fills a polygon with the current pattern (0: outline only) in the current colour; with
// `in_frame` (user-coordinate areas) nothing is painted outside the axis frame.
void emit_fill(const std::vector<Pt>& poly, bool in_frame = false) {
    State& s = st();
    if (poly.size() < 3)
        return;
    ++s.drawn;
    if (s.testing) {
        test::Fill f{{}, {}, s.colour, s.pattern};
        for (const Pt& p : poly) {
            f.x.push_back(p.x);
            f.y.push_back(p.y);
        }
        s.fills.push_back(std::move(f));
    }
    if (!s.cr)
        return;
    cairo_t* cr = s.cr;
    if (in_frame)
        clip_to_frame(cr);
    set_colour(cr, s.colour);
    cairo_move_to(cr, poly[0].x, poly[0].y);
    for (size_t i = 1; i < poly.size(); ++i)
        cairo_line_to(cr, poly[i].x, poly[i].y);
    cairo_close_path(cr);
    if (s.pattern == 0) {
        set_stroke(cr, s.width, s.type);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    if (in_frame)
        cairo_restore(cr);
    keep_context();
}

// ---- the axis system: mapping and clipping

double map_x(double u) {
    const State& s = st();
    if (!s.axes)
        return u;
    return s.box_l + (u - s.ax[0].a) / (s.ax[0].e - s.ax[0].a) * (s.box_r - s.box_l);
}
double map_y(double u) {
    const State& s = st();
    if (!s.axes)
        return u;
    return s.box_b - (u - s.ax[1].a) / (s.ax[1].e - s.ax[1].a) * (s.box_b - s.box_t);
}
Pt map(double ux, double uy) { return {map_x(ux), map_y(uy)}; }

// Clips the segment a-b to the clip box (Liang-Barsky); false when nothing of it is inside.
bool clip_segment(Pt& a, Pt& b) {
    const State& s = st();
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - s.box_l, s.box_r - a.x, a.y - s.box_t, s.box_b - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    const Pt a0 = a;
    if (t1 < 1)
        b = {a0.x + t1 * dx, a0.y + t1 * dy};
    if (t0 > 0)
        a = {a0.x + t0 * dx, a0.y + t0 * dy};
    return true;
}

// The polygon cut to the clip box (Sutherland-Hodgman).
std::vector<Pt> clip_polygon(std::vector<Pt> poly) {
    const State& s = st();
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        auto inside = [&](Pt p) {
            switch (edge) {
            case 0:
                return p.x >= s.box_l;
            case 1:
                return p.x <= s.box_r;
            case 2:
                return p.y >= s.box_t;
            default:
                return p.y <= s.box_b;
            }
        };
        auto cross = [&](Pt p, Pt q) {
            double t;
            switch (edge) {
            case 0:
                t = (s.box_l - p.x) / (q.x - p.x);
                break;
            case 1:
                t = (s.box_r - p.x) / (q.x - p.x);
                break;
            case 2:
                t = (s.box_t - p.y) / (q.y - p.y);
                break;
            default:
                t = (s.box_b - p.y) / (q.y - p.y);
                break;
            }
            return Pt{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        };
        std::vector<Pt> outp;
        outp.reserve(poly.size() + 4);
        Pt prev = poly.back();
        for (const Pt& cur : poly) {
            const bool ci = inside(cur), pi_ = inside(prev);
            if (ci) {
                if (!pi_)
                    outp.push_back(cross(prev, cur));
                outp.push_back(cur);
            } else if (pi_) {
                outp.push_back(cross(prev, cur));
            }
            prev = cur;
        }
        poly = std::move(outp);
    }
    return poly;
}

// In test mode, records the piece a-b of a line that the frame cut away.
void note_hidden(Pt a, Pt b) {
    State& s = st();
    if (s.testing && s.axes && !s.frames.empty() && !(a == b))
        s.hidden.push_back({a.x, a.y, b.x, b.y, s.colour, s.width, s.type, int(s.frames.size())});
}

// Draws a line through page points, clipped to the frame; non-finite points leave gaps. The
// pieces the frame cuts away are recorded in test mode.
void draw_clipped(const std::vector<Pt>& pts) {
    std::vector<std::vector<Pt>> runs;
    std::vector<Pt> run;
    auto flush = [&] {
        if (run.size() >= 2)
            runs.push_back(std::move(run));
        run.clear();
    };
    for (size_t i = 1; i < pts.size(); ++i) {
        Pt a = pts[i - 1], b = pts[i];
        if (!finite(a) || !finite(b)) {
            flush();
            continue;
        }
        if (!clip_segment(a, b)) {
            note_hidden(a, b);
            flush();
            continue;
        }
        note_hidden(pts[i - 1], a);
        note_hidden(b, pts[i]);
        if (run.empty() || !(run.back() == a)) {
            flush();
            run.push_back(a);
        }
        run.push_back(b);
        if (!(b == pts[i]))
            flush(); // the line left the frame
    }
    flush();
    if (!runs.empty())
        emit_runs(runs, st().type, true);
}

// Twice the signed area of a polygon, page units squared.
double twice_area(const std::vector<Pt>& poly) {
    double a = 0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    return a;
}

// Whether a polygon cut to the clip box kept no area: fewer than three corners, or every corner on
// the box's edges with no area between them (an area that only touched the frame from outside).
bool no_area_kept(const std::vector<Pt>& cut) {
    if (cut.size() < 3)
        return true;
    const State& s = st();
    auto near = [](double a, double b) { return std::fabs(a - b) < 0.01; };
    for (const Pt& p : cut)
        if (!near(p.x, s.box_l) && !near(p.x, s.box_r) && !near(p.y, s.box_t) && !near(p.y, s.box_b))
            return false;
    return std::fabs(twice_area(cut)) < 0.02;
}

// Fills a polygon of page points, cut to the frame. In test mode an area that the frame cuts away
// whole is recorded (one with extent across and down: a bar of no height hides nothing).
void fill_clipped(std::vector<Pt> poly) {
    std::erase_if(poly, [](Pt p) { return !finite(p); });
    if (poly.size() < 3)
        return;
    State& s = st();
    if (!(s.testing && s.axes && !s.frames.empty())) {
        emit_fill(clip_polygon(std::move(poly)), true);
        return;
    }
    std::vector<Pt> cut = clip_polygon(poly);
    const auto [xlo, xhi] =
        std::minmax_element(poly.begin(), poly.end(), [](Pt a, Pt b) { return a.x < b.x; });
    const auto [ylo, yhi] =
        std::minmax_element(poly.begin(), poly.end(), [](Pt a, Pt b) { return a.y < b.y; });
    if (xhi->x - xlo->x >= 0.01 && yhi->y - ylo->y >= 0.01 && no_area_kept(cut)) {
        test::HiddenFill h{{}, {}, s.colour, s.pattern, int(s.frames.size())};
        for (const Pt& p : poly) {
            h.x.push_back(p.x);
            h.y.push_back(p.y);
        }
        s.hidden_fills.push_back(std::move(h));
    }
    emit_fill(cut, true);
}

// An ellipse of page radii rx, ry about a page point, as a polygon.
void fill_ellipse(Pt c, double rx, double ry) {
    if (!finite(c) || !std::isfinite(rx) || !std::isfinite(ry))
        return;
    constexpr int n = 90;
    std::vector<Pt> poly;
    poly.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * pi * i / n;
        poly.push_back({c.x + rx * std::cos(t), c.y - ry * std::sin(t)});
    }
    fill_clipped(std::move(poly));
}

// ---- axis labels

// Positions origin + j * step / per inside [a, e] (either order); j >= 0 only when from_origin.
std::vector<double> axis_values(const Axis& ax, int per, bool from_origin) {
    std::vector<double> v;
    if (per <= 0 || !std::isfinite(ax.step) || ax.step == 0 || !std::isfinite(ax.origin))
        return v;
    const double d = ax.step / per;
    const double lo = std::min(ax.a, ax.e), hi = std::max(ax.a, ax.e);
    const double t1 = (lo - ax.origin) / d, t2 = (hi - ax.origin) / d;
    constexpr double eps = 1e-9;
    double jmin = std::ceil(std::min(t1, t2) - eps), jmax = std::floor(std::max(t1, t2) + eps);
    if (from_origin)
        jmin = std::max(jmin, 0.0);
    if (!(jmax - jmin < 5000))
        return v; // too dense to draw: no marks rather than a flood
    for (double j = jmin; j <= jmax; ++j)
        v.push_back(ax.origin + j * d);
    return v;
}

// Decimals an automatic label needs to show the first label and the step exactly.
int auto_digits(const Axis& ax) {
    for (int d = 0; d < 8; ++d) {
        const double f = std::pow(10.0, d);
        auto whole = [&](double v) {
            return std::fabs(v * f - std::round(v * f)) < 1e-6 * std::max(1.0, std::fabs(v * f));
        };
        if (whole(ax.step) && whole(ax.origin))
            return d;
    }
    return 8;
}

std::string label_text(double v, int digits, const Axis& ax) {
    const int d = digits == -1 ? 0 : digits < -1 ? auto_digits(ax) : digits;
    if (std::fabs(v) < 0.5 * std::pow(10.0, -d))
        v = 0; // no "-0"
    return fmt::format("{:.{}f}", v, d);
}

} // namespace

void State::close(bool wait, bool keep) {
    if (wait && out == Out::window && win && wait_at_end && !closed_by_user) {
        win->show(surface);
        win->wait(surface); // one key or button (or the close) ends the display
    }
    if (cr)
        cairo_destroy(cr);
    cr = nullptr;
    if (surface) {
        const char* what = nullptr;
        const bool to_a_file = out == Out::eps || out == Out::png;
        if (to_a_file && !keep) {
            out_whole.abandon(); // what cairo writes as the surface is destroyed goes nowhere
            what = out == Out::eps ? "EPS" : "PNG";
        } else if (out == Out::eps) {
            // The page is written to a scratch file first and copied into the file at the
            // finish: a write that fails there leaves its errno.
            errno = 0;
            cairo_surface_finish(surface);
            if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
                what = "EPS";
                if (file_error == 0)
                    file_error = errno != 0 ? errno : EIO;
            }
        } else if (out == Out::png) {
            if (!out_whole.is_open() ||
                cairo_surface_write_to_png_stream(surface, to_file, &out_whole) != CAIRO_STATUS_SUCCESS)
                what = "PNG";
        }
        if (to_a_file) {
            if (what == nullptr) {
                const int error = out_whole.commit();
                if (error != 0) {
                    what = out == Out::eps ? "EPS" : "PNG";
                    if (file_error == 0)
                        file_error = error;
                }
            }
            out_whole.abandon();
        }
        if (what) {
            std::fprintf(stderr, "cannot write the %s file %s\n", what, out_file.c_str());
            file_ok = false;
        }
        if (out == Out::test_page && cairo_surface_get_reference_count(surface) == 1) {
            if (spare)
                cairo_surface_destroy(spare);
            spare = surface;
        } else {
            cairo_surface_destroy(surface);
        }
    }
    surface = nullptr;
    win.reset();
    out = Out::none;
}

// ---- window and page set-up

void metafl(std::string_view kind) {
    const std::string k = core::upper(core::trim(kind));
    if (k == "XWIN" || k == "EPS" || k == "PNG")
        st().kind = k;
    else
        std::fprintf(stderr, "unknown output kind %s: the output stays %s\n", k.c_str(), st().kind.c_str());
}

void setpag(std::string_view) {}                   // the page is always A4 landscape, 2970 x 2100
void scrmod(std::string_view) {}                   // the screen always shows the reverse look
void csrmod(std::string_view, std::string_view) {} // csrpos always waits for a key or button
void setvlt(std::string_view) {}                   // the 16-colour table is the only one

void window(int x, int y, int width, int height) {
    State& s = st();
    s.win_x = x;
    s.win_y = y;
    s.win_w = width > 0 && height > 0 ? width : 0;
    s.win_h = width > 0 && height > 0 ? height : 0;
}

void winmod(std::string_view mode) { st().wait_at_end = !same(mode, "NONE"); }

void setfil(std::string_view name) { st().file = core::rtrim(name); }

namespace {

// A w x h RGB24 image surface as cairo makes it fresh (every byte 0); a test page takes the
// spare one when it has that size.
cairo_surface_t* page_surface(int w, int h, bool test_page) {
    State& s = st();
    cairo_surface_t* spare = s.spare;
    s.spare = nullptr;
    if (spare && test_page && cairo_image_surface_get_width(spare) == w &&
        cairo_image_surface_get_height(spare) == h) {
        cairo_surface_flush(spare);
        std::memset(cairo_image_surface_get_data(spare), 0,
                    size_t(cairo_image_surface_get_stride(spare)) * size_t(h));
        cairo_surface_mark_dirty(spare);
        return spare;
    }
    if (spare)
        cairo_surface_destroy(spare);
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
}

} // namespace

void disini() {
    State& s = st();
    s.close(false); // a second disini starts afresh without waiting
    s.closed_by_user = false;
    s.clear_list();
    s.axes = false;
    s.box_l = 0;
    s.box_r = page_w;
    s.box_t = 0;
    s.box_b = page_h;

    int pw = s.win_w > 0 ? s.win_w : default_w, ph = s.win_h > 0 ? s.win_h : default_h;
    if (s.kind == "EPS") {
        s.out_file = s.file.empty() ? "page.eps" : s.file;
        s.file_error = s.out_whole.open(s.out_file, false);
        s.surface = s.file_error == 0 ? cairo_ps_surface_create_for_stream(to_file, &s.out_whole, a4_w, a4_h)
                                      : cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
        cairo_ps_surface_set_eps(s.surface, 1);
        s.scale = std::min(a4_w / page_w, a4_h / page_h);
        s.min_width = 0.25; // points
        s.out = Out::eps;
    } else {
        if (s.kind == "XWIN" && !s.testing) {
            std::string error;
            s.win =
                xwin::Window::open(s.win_x, s.win_y, s.win_w, s.win_h, program_invocation_short_name, error);
            if (!s.win)
                core::stop(error);
            pw = s.win->width();
            ph = s.win->height();
        }
        s.scale = std::min(pw / page_w, ph / page_h);
        s.out = s.kind == "PNG" ? Out::png : s.win ? Out::window : Out::test_page;
        s.surface = page_surface(std::max(1, int(std::ceil(page_w * s.scale))),
                                 std::max(1, int(std::ceil(page_h * s.scale))), s.out == Out::test_page);
        s.min_width = 1; // pixel
        s.out_file = s.kind == "PNG" ? (s.file.empty() ? "page.png" : s.file) : "";
        if (s.out == Out::png)
            s.file_error = s.out_whole.open(s.out_file, false);
        if (s.out == Out::png && s.file_error != 0) {
            cairo_surface_destroy(s.surface);
            s.surface = cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
        }
    }
    if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS) {
        s.out_whole.abandon();
        std::fprintf(stderr, "cannot open the %s output %s\n", s.kind.c_str(), s.out_file.c_str());
        if (!s.out_file.empty())
            s.file_ok = false;
        cairo_surface_destroy(s.surface);
        s.surface = nullptr;
        s.win.reset();
        s.out = Out::none;
        return;
    }
    if (!s.out_file.empty())
        s.file_ok = true;
    s.cr = cairo_create(s.surface);
    cairo_scale(s.cr, s.scale, s.scale);
    // The white page. An EPS file keeps the paper's white instead: its bounding box is then what
    // is drawn, so a paper or a slide takes the figure without cropping.
    if (s.out != Out::eps) {
        cairo_set_source_rgb(s.cr, 1, 1, 1);
        cairo_paint(s.cr);
    }
    if (s.win)
        s.win->show(s.surface);
}

void disfin() {
    State& s = st();
    if (s.testing && s.out == Out::eps && s.on_eps_close) {
        const std::function<void()> fn = s.on_eps_close; // the call may replace it
        fn();
    }
    s.close(true);
}

void drop_file() {
    State& s = st();
    if (s.out == Out::eps || s.out == Out::png)
        s.close(false, false);
}

long long drawn() { return st().drawn; }

long long pages() { return st().pages; }

bool file_written() { return st().file_ok; }

int file_error() { return st().file_ok ? 0 : st().file_error; }

bool output_open() {
    const State& s = st();
    return s.testing || s.out != Out::none;
}

void pagera() {
    const double w = st().width;
    const std::vector<Pt> border = {{w / 2, w / 2},
                                    {page_w - w / 2, w / 2},
                                    {page_w - w / 2, page_h - w / 2},
                                    {w / 2, page_h - w / 2},
                                    {w / 2, w / 2}};
    emit_runs({border}, 0);
}

// ---- fonts and text: every text uses the one fixed-pitch face (right-aligned numbers line up
// on the screen and in files alike), so the font routines choose nothing.

void simplx() {}
void psfont(std::string_view) {}
void winfnt(std::string_view) {}

void height(int h) { st().text_h = std::max(1, h); }
int text_height() { return st().text_h; }
void hname(int h) { st().name_h = std::max(1, h); }
void angle(int degrees) { st().angle = degrees; }

void messag(std::string_view text, int x, int y) { emit_text(text, x, y, st().text_h, st().angle); }
double text_length(std::string_view text, int h) { return text_width(text, h); }

void rlmess(std::string_view text, double x, double y) {
    const Pt p = map(x, y);
    if (finite(p))
        emit_text(text, p.x, p.y, st().text_h, st().angle);
}

// ---- axis systems

void axspos(int x, int y) {
    st().pos_x = x;
    st().pos_y = y;
}

void axslen(int nx, int ny) {
    st().len_x = nx;
    st().len_y = ny;
}

void labels(std::string_view kind, std::string_view axes) {
    for (int k = 0; k < 2; ++k)
        if (on_axis(axes, k))
            st().show_labels[k] = !same(kind, "NONE");
}

void labdig(int digits, std::string_view axes) {
    for (int k = 0; k < 2; ++k)
        if (on_axis(axes, k))
            st().digits[k] = digits;
}

void ticks(int n, std::string_view axes) {
    for (int k = 0; k < 2; ++k)
        if (on_axis(axes, k))
            st().ticks[k] = std::max(0, n);
}

void ticpos(std::string_view pos, std::string_view axes) {
    for (int k = 0; k < 2; ++k)
        if (on_axis(axes, k))
            st().ticks_out[k] = same(pos, "REVERS");
}

void name(std::string_view text, std::string_view axis) {
    for (int k = 0; k < 2; ++k)
        if (on_axis(axis, k))
            st().names[k] = core::rtrim(text);
}

void graf(double xa, double xe, double xor_, double xstp, double ya, double ye, double yor, double ystp,
          double xlab_max, double ylab_max) {
    State& s = st();
    // A zero or undefined range would map everything to one line: it gets a range of one unit.
    auto range = [](double a, double e) {
        return std::isfinite(a) && std::isfinite(e) && a != e ? e : a + 1;
    };
    s.ax[0] = {xa, range(xa, xe), xor_, xstp};
    s.ax[1] = {ya, range(ya, ye), yor, ystp};
    s.axes = true;
    s.box_l = s.pos_x;
    s.box_r = s.pos_x + s.len_x;
    s.box_b = s.pos_y;
    s.box_t = s.pos_y - s.len_y;
    const double l = s.box_l, r = s.box_r, t = s.box_t, b = s.box_b;

    if (s.testing)
        s.frames.push_back({l, t, r, b});
    emit_runs({{{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}}, 0);

    // Ticks on the lower and left axes: inside the frame, or outside with "REVERS".
    std::vector<std::vector<Pt>> tick_runs;
    for (int k = 0; k < 2; ++k) {
        const int n = s.ticks[k];
        const auto vals = axis_values(s.ax[k], n, false);
        const double dir = s.ticks_out[k] ? 1 : -1; // away from the box
        for (const double v : vals) {
            const double j = std::round((v - s.ax[k].origin) / (s.ax[k].step / n));
            const double len = std::fmod(std::fabs(j), double(n)) == 0 ? major_tick : minor_tick;
            if (k == 0) {
                const double x = map_x(v);
                tick_runs.push_back({{x, b}, {x, b + dir * len}});
            } else {
                const double y = map_y(v);
                tick_runs.push_back({{l, y}, {l - dir * len, y}});
            }
        }
    }
    if (!tick_runs.empty())
        emit_runs(tick_runs, 0);

    const int h = s.text_h;
    // x labels centred under their ticks, y labels right-aligned left of theirs.
    double below = b + (s.ticks_out[0] && s.ticks[0] > 0 ? major_tick : 0) + label_gap;
    double name_y = below;
    if (s.show_labels[0]) {
        for (const double v : axis_values(s.ax[0], 1, true)) {
            if (v > xlab_max)
                continue;
            const std::string txt = label_text(v, s.digits[0], s.ax[0]);
            emit_text(txt, map_x(v) - text_width(txt, h) / 2, below, h, 0);
        }
        name_y = below + h + name_gap;
    }
    const double right = l - (s.ticks_out[1] && s.ticks[1] > 0 ? major_tick : 0) - label_gap;
    double widest = 0;
    if (s.show_labels[1]) {
        for (const double v : axis_values(s.ax[1], 1, true)) {
            if (v > ylab_max)
                continue;
            const std::string txt = label_text(v, s.digits[1], s.ax[1]);
            const double w = text_width(txt, h);
            widest = std::max(widest, w);
            emit_text(txt, right - w, map_y(v) - h / 2.0, h, 0);
        }
    }

    // Axis names: x centred under the labels, y reading upwards left of the labels.
    const int hn = s.name_h;
    if (!core::trim(s.names[0]).empty()) {
        const std::string& nm = s.names[0];
        emit_text(nm, (l + r) / 2 - text_width(nm, hn) / 2, name_y, hn, 0);
    }
    if (!core::trim(s.names[1]).empty()) {
        const std::string& nm = s.names[1];
        const double x = right - widest - (widest > 0 ? name_gap : 0) - hn;
        emit_text(nm, x, (t + b) / 2 + text_width(nm, hn) / 2, hn, 90);
    }
}

void endgrf() {}

void grid(int nx, int ny) {
    State& s = st();
    if (!s.axes)
        return;
    const double l = s.box_l, r = s.box_r, t = s.box_t, b = s.box_b;
    std::vector<std::vector<Pt>> runs;
    for (const double v : axis_values(s.ax[0], nx, false)) {
        const double x = map_x(v);
        if (x > l + 0.5 && x < r - 0.5)
            runs.push_back({{x, t}, {x, b}});
    }
    for (const double v : axis_values(s.ax[1], ny, false)) {
        const double y = map_y(v);
        if (y > t + 0.5 && y < b - 0.5)
            runs.push_back({{l, y}, {r, y}});
    }
    if (!runs.empty())
        emit_runs(runs, s.type);
}

// ---- drawing

void setclr(int colour) { st().colour = colour; }
void lintyp(int type) { st().type = type; }
void linwid(int width) { st().width = width; }
void shdpat(int pattern) { st().pattern = pattern; }

void line(int x1, int y1, int x2, int y2) {
    emit_line({double(x1), double(y1)}, {double(x2), double(y2)}, st().type);
}

void areaf(const int* x, const int* y, int n) {
    if (!x || !y || n < 3)
        return;
    std::vector<Pt> poly(n);
    for (int i = 0; i < n; ++i)
        poly[i] = {double(x[i]), double(y[i])};
    emit_fill(poly);
}

void curve(const double* x, const double* y, int n) {
    if (!x || !y || n < 2)
        return;
    std::vector<Pt> pts(n);
    for (int i = 0; i < n; ++i)
        pts[i] = map(x[i], y[i]);
    draw_clipped(pts);
}

void rline(double x1, double y1, double x2, double y2) { draw_clipped({map(x1, y1), map(x2, y2)}); }

void rlstrt(double x, double y) { st().current = map(x, y); }

void rlconn(double x, double y) {
    const Pt p = map(x, y);
    draw_clipped({st().current, p});
    st().current = p;
}

void rlcirc(double xm, double ym, double r) {
    const double rx = std::fabs(map_x(xm + r) - map_x(xm));
    fill_ellipse(map(xm, ym), rx, rx);
}

void rlell(double xm, double ym, double a, double b) {
    fill_ellipse(map(xm, ym), std::fabs(map_x(xm + a) - map_x(xm)), std::fabs(map_y(ym + b) - map_y(ym)));
}

void rlrec(double x, double y, double w, double h) {
    fill_clipped({map(x, y), map(x + w, y), map(x + w, y + h), map(x, y + h)});
}

void rlarea(const double* x, const double* y, int n) {
    if (!x || !y || n < 3)
        return;
    std::vector<Pt> poly(n);
    for (int i = 0; i < n; ++i)
        poly[i] = map(x[i], y[i]);
    fill_clipped(std::move(poly));
}

void shdcrv(const double* x1, const double* y1, int n1, const double* x2, const double* y2, int n2) {
    if (!x1 || !y1 || !x2 || !y2 || n1 < 1 || n2 < 1)
        return;
    std::vector<Pt> poly;
    poly.reserve(size_t(n1) + size_t(n2));
    for (int i = 0; i < n1; ++i)
        poly.push_back(map(x1[i], y1[i]));
    for (int i = n2 - 1; i >= 0; --i)
        poly.push_back(map(x2[i], y2[i]));
    fill_clipped(std::move(poly));
}

// ---- drawing settings

Settings settings() { return st(); }

void restore(const Settings& settings) { static_cast<Settings&>(st()) = settings; }

// ---- output control and input

void erase() {
    State& s = st();
    s.clear_list();
    if (!s.cr)
        return;
    cairo_save(s.cr);
    cairo_identity_matrix(s.cr);
    if (s.out == Out::eps) {
        // Cleared, not painted white: what was drawn before leaves the file and its bounding box.
        cairo_set_operator(s.cr, CAIRO_OPERATOR_CLEAR);
    } else {
        cairo_set_source_rgb(s.cr, 1, 1, 1);
    }
    cairo_paint(s.cr);
    cairo_restore(s.cr);
}

void sendbf() {
    State& s = st();
    if (s.out != Out::window)
        return;
    s.win->show(s.surface);
    s.win->poll(s.surface);
}

namespace {

// Appends one line to the file TR_WAIT_FILE names, if set: the program now waits for input.
// Opened and closed each time, so the line is on disk before the wait begins.
void note_wait() {
    const char* name = std::getenv("TR_WAIT_FILE");
    if (name == nullptr || *name == '\0')
        return;
    (void)core::append_line(name, "wait");
}

} // namespace

void set_close_guard(std::function<bool()> guard) { st().close_guard = std::move(guard); }

namespace {

// Whether a close of the window may end the program now (see set_close_guard).
bool may_close() {
    const std::function<bool()> guard = st().close_guard; // the call may replace it
    return !guard || guard();
}

} // namespace

int csrpos(int& x, int& y) {
    State& s = st();
    if (s.testing) {
        for (;;) {
            if (s.on_wait) {
                const std::function<void()> fn = s.on_wait; // the call may replace it
                fn();
            }
            if (s.script.empty())
                throw test::ScriptEnded("the input script has ended");
            const Event e = s.script.front();
            s.script.pop_front();
            if (e.code == kCloseEvent) {
                if (may_close())
                    throw WindowClosed("the window was closed");
                continue;
            }
            x = e.x;
            y = e.y;
            return e.code;
        }
    }
    if (s.out != Out::window) {
        // Thrown without core::stop: the stop display may itself wait for a key.
        std::fprintf(stderr, "no window to read the cursor from\n");
        throw core::Stop("no window to read the cursor from");
    }
    xwin::Input in;
    for (;;) {
        s.win->show(s.surface);
        note_wait();
        in = s.win->wait(s.surface);
        if (!in.closed)
            break;
        if (in.destroyed || may_close()) {
            s.closed_by_user = true;
            throw WindowClosed("the window was closed");
        }
    }
    x = int(std::lround(in.x / s.scale));
    y = int(std::lround(in.y / s.scale));
    return in.code;
}

void user_to_page(double ux, double uy, double& px, double& py) {
    px = map_x(ux);
    py = map_y(uy);
}

void page_to_user(double px, double py, double& ux, double& uy) {
    const State& s = st();
    if (!s.axes) {
        ux = px;
        uy = py;
        return;
    }
    ux = s.ax[0].a + (px - s.box_l) / (s.box_r - s.box_l) * (s.ax[0].e - s.ax[0].a);
    uy = s.ax[1].a + (s.box_b - py) / (s.box_b - s.box_t) * (s.ax[1].e - s.ax[1].a);
}

// ---- test mode

namespace test {

void enable(bool on) {
    State& s = st();
    // A test page exists only in test mode: turning that off closes one left open, so that what
    // runs next finds no output, not a page with no window to read the cursor from.
    if (!on && s.out == Out::test_page)
        s.close(false, false);
    s.testing = on;
    clear_script();
    s.clear_list();
    s.close_guard = nullptr;
}

bool enabled() { return st().testing; }

void click(int x, int y) {
    st().script.push_back({5, x, y});
    st().last_x = x;
    st().last_y = y;
}

void help(int x, int y) {
    st().script.push_back({6, x, y});
    st().last_x = x;
    st().last_y = y;
}

void keys(std::string_view s) {
    for (const char c : s)
        st().script.push_back({static_cast<unsigned char>(c), st().last_x, st().last_y});
}

void close() { st().script.push_back({kCloseEvent, st().last_x, st().last_y}); }

void clear_script() {
    st().script.clear();
    st().last_x = 0;
    st().last_y = 0;
}

int pending() { return int(st().script.size()); }

const std::vector<Text>& texts() { return st().texts; }
const std::vector<Line>& lines() { return st().lines; }
const std::vector<Fill>& fills() { return st().fills; }
const std::vector<Frame>& frames() { return st().frames; }
const std::vector<Hidden>& hidden() { return st().hidden; }
const std::vector<HiddenFill>& hidden_fills() { return st().hidden_fills; }

long inked(double l, double t, double r, double b) {
    State& s = st();
    if (s.surface == nullptr || cairo_image_surface_get_data(s.surface) == nullptr)
        return 0;
    cairo_surface_flush(s.surface);
    const unsigned char* data = cairo_image_surface_get_data(s.surface);
    const int stride = cairo_image_surface_get_stride(s.surface);
    const int w = cairo_image_surface_get_width(s.surface), h = cairo_image_surface_get_height(s.surface);
    const int x1 = std::max(0, int(std::floor(l * s.scale))), x2 = std::min(w, int(std::ceil(r * s.scale)));
    const int y1 = std::max(0, int(std::floor(t * s.scale))), y2 = std::min(h, int(std::ceil(b * s.scale)));
    long n = 0;
    for (int y = y1; y < y2; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = x1; x < x2; ++x)
            n += (row[x] & 0xffffffu) != 0xffffffu ? 1 : 0;
    }
    return n;
}

Frame extent(const Text& text) {
    int n = 0;
    const std::string u = printable(text.text, n);
    int first = -1, last = -1, k = 0; // characters, counted from 0
    for (size_t i = 0; i < u.size(); ++i) {
        if ((static_cast<unsigned char>(u[i]) & 0xc0) == 0x80)
            continue; // continuation byte
        if (u[i] != ' ') {
            if (first < 0)
                first = k;
            last = k;
        }
        ++k;
    }
    if (first < 0)
        return {0, 0, 0, 0};
    const double w = text_width("0", text.height); // one character
    const double a = first * w, e = (last + 1) * w, h = text.height;
    // The corners (a, 0)-(e, h) in the text's own frame, turned counter-clockwise about its
    // upper-left corner (page y runs down).
    const double rad = text.angle * pi / 180, c = std::cos(rad), sn = std::sin(rad);
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (const double u0 : {a, e})
        for (const double v0 : {0.0, h}) {
            const double px = text.x + u0 * c + v0 * sn, py = text.y - u0 * sn + v0 * c;
            l = std::min(l, px);
            r = std::max(r, px);
            t = std::min(t, py);
            b = std::max(b, py);
        }
    return {l, t, r, b};
}

void on_wait(std::function<void()> fn) { st().on_wait = std::move(fn); }
void on_eps_close(std::function<void()> fn) { st().on_eps_close = std::move(fn); }

std::vector<Text> texts_with(std::string_view s) {
    std::vector<Text> r;
    for (const Text& t : st().texts)
        if (t.text.find(s) != std::string::npos)
            r.push_back(t);
    return r;
}

const Text* find_text(std::string_view s) {
    for (const Text& t : st().texts)
        if (core::trim(t.text) == s)
            return &t;
    return nullptr;
}

} // namespace test

} // namespace gfx
