/*
 * Cuts one grid cell or box out of large text climate sets and writes it as a yearly table of
 * twelve months. Most extractors loop over screen_pass, turn typed degrees into a row and column,
 * then walk the data set once with DataLines, skipping lines to reach the wanted one. Button
 * labels in the shared table b show the choice and, for several extractors, also supply the output
 * name, so they must be set before the name is built. Values pass through a local year-by-month
 * matrix to write_met, and the half-degree and European extractors also leave them in the shared
 * num. Rows, columns, months and character positions count from 1.
 */
#include "figures/plot/grids.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/plot/textin.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/mouse.h"

namespace plot {

using namespace detdata;

namespace {

// Button numbers on the screen. screen_pass draws and listens to the whole run from kWrite to its
// last button, so these must stay in ascending order; 471 to 473, between kLon and kQuit, are the
// variable switches of extract30.
constexpr int kWrite = 468, kLat = 469, kLon = 470, kQuit = 474;
constexpr int kPasses = 10000;
constexpr int kBlocks = 10000;

// Characters i..j (1-based) of s, blank-padded.
std::string chars(const std::string& s, int i, int j) { return core::str_field(s, i, j - i + 1); }
// Overwrites position i, first growing s with blanks if it is shorter. The label builders rely on
// that growth: "50N-55" has 6 characters, and putting 'N' at position 7 makes "50N-55N".
void put_char(std::string& s, int i, char c) {
    if (static_cast<int>(s.size()) < i)
        s.resize(static_cast<std::size_t>(i), ' ');
    s[static_cast<std::size_t>(i - 1)] = c;
}
// Drops leading blanks and pads to w. For an all-blank text the search gives npos, which substr
// would reject with an exception; the min turns it into the text's length, so the result is w
// blanks.
std::string left(const std::string& s, int w) {
    return core::pad(std::string_view(s).substr(std::min(s.find_first_not_of(' '), s.size())), w);
}

// Padding to the full label width matters because file names and titles are later cut from these
// labels by column.
void set_label(int k, const std::string& text) { b(k).label = core::pad(text, kLabel); }

// One pass of a grid screen: erase, the captions and buttons kWrite..last, what `extra` writes,
// then the click (the grid screens' help). Returns the button clicked, 0 for none. Each click
// starts what the entry's line names as its reason (core::first_heard): what the last action said,
// not a typed value refused before it.
int screen_pass(int last, const std::function<void()>& extra) {
    // The erase wipes what the previous pass drew, so captions, buttons and the caller's own texts
    // are all drawn again before the click is awaited.
    gfx::erase();
    stand::mwrite(33);
    stand::mwrite(34);
    for (int k = kWrite; k <= last; ++k)
        stand::but_draw(k, "");
    if (extra)
        extra();
    crcsutil::mouse_click(crcsutil::kGridHelp, kWrite, last);
    core::mark_heard();
    return mous;
}

bool exists(const char* path) {
    // The error_code overload reports a failed lookup as false instead of throwing, so an
    // unreachable directory counts as a missing set.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// ---- half-degree grid

// Reads field `col` of line `row` of every month block into t(year, month); false (said) when
// the set is missing, short or holds a field that does not read.
bool read_cell30(const char* path, int row, int col, const GridLayout& g, core::Mat1<double>& t) {
    // A false return can leave t partly filled, so callers must not use it then. t needs at least
    // g.years rows and g.months columns.
    DataLines in;
    if (!in.open(path))
        return false;
    // Refused before any line is read: a row past the block would make the skip run into the next
    // month, and a later skip count negative.
    if (row > g.rows || col > g.cols)
        return in.ended();
    std::string_view line;
    for (int y = 1; y <= g.years; ++y)
        for (int m = 1; m <= g.months; ++m) {
            // Each month consumes exactly g.rows lines: row - 1 before the cell's line, the line
            // itself, and g.rows - row after it. Changing one of the three shifts all later
            // months.
            if (!in.skip(row - 1) || !in.next(line))
                return in.ended();
            int v = 0;
            // Fields are found by column, not by blanks, so numbers that touch still separate.
            // With width 8, column 363 starts at character 2897.
            if (!core::try_int_field(line, g.width * (col - 1) + 1, g.width, v))
                return in.bad();
            t(y, m) = v;
            if (!in.skip(g.rows - row))
                return in.ended();
        }
    return true;
}

// ---- 5-degree grids

// Reads the box of band row `row`, column `col` of a global set: t(year, month), ok 1 where a
// value is present; `stop` the year index at which the set ended (g.years when it did not).
// False (said) when the set is short inside a month block or holds a field that does not read.
bool read_box(const char* path, int row, int col, const GridLayout& g, core::Mat1<double>& t,
              core::Mat1<int>& ok, int& stop) {
    // ok is only ever set to 1 here, never cleared, so the caller must pass it in without ones;
    // months that are absent or marked missing then stay unmarked.
    DataLines in;
    if (!in.open(path))
        return false;
    if (row > g.rows || col > g.cols)
        return in.ended();
    std::string_view line;
    stop = g.years;
    for (int y = 1; y <= g.years; ++y)
        for (int m = 1; m <= g.months; ++m) {
            // This read takes the month's heading line. Running out here is a normal end, whereas
            // running out further down, inside the block, is an error. stop may name a year with
            // no month read, which span ignores.
            if (!in.next(line)) { // the set ends here: the rest of the year stays missing
                stop = y;
                return true;
            }
            if (!in.skip(row - 1) || !in.next(line))
                return in.ended();
            double v = 0;
            // Reads one column less than the field width, leaving out the blank that ends each
            // field: with width 11, column 36 covers characters 386 to 395.
            if (!core::try_real_field(line, g.width * (col - 1) + 1, g.width - 1, v, 3))
                return in.bad();
            // A threshold well above the -1.0E30 marker avoids comparing a parsed real for exact
            // equality.
            if (v > -1.0e29) {
                t(y, m) = v;
                ok(y, m) = 1;
            }
            if (!in.skip(g.rows - row))
                return in.ended();
        }
    return true;
}

// First and last year index (1..stop) with a month present; false when none.
bool span(const core::Mat1<int>& ok, int stop, int& first, int& last) {
    // Index 0 stands for "none yet", which works because years count from 1. Only leading and
    // trailing empty years are trimmed: with data in years 2 and 4 the span is 2 to 4, and the
    // empty year 3 is still written as missing.
    first = last = 0;
    for (int y = 1; y <= stop; ++y)
        for (int m = 1; m <= 12; ++m)
            if (ok(y, m) == 1) {
                if (first == 0)
                    first = y;
                last = y;
            }
    return first > 0;
}

// The global extractors: screen, read, write. title20 empty: extract_temp's fixed title.
void global_grid(const char* path, const std::string& suffix, const std::string& title20,
                 const GridLayout& g) {
    // Starting box 50N-55N, 5W-0W, the same one band_row and band_col fall back to. The row,
    // column and labels must change together, since the data is read by the numbers and the file
    // is named by the labels.
    int row = 8, col = 36;
    set_label(kLat, row_label(row));
    set_label(kLon, col_label(col));
    for (int pass = 1; pass <= kPasses; ++pass) {
        const int k = screen_pass(kLon, nullptr);
        // A degree outside the grid is said and leaves the band shown.
        int v = 0;
        if (k == kLat) {
            if (stand::typed_number(kLat, v, -89, 90, "Latitude", " degrees"))
                row = band_row(v);
            // Rebuilt from row whether or not the typed value was accepted, so the button shows
            // the band that will be read.
            set_label(kLat, row_label(row));
        } else if (k == kLon) {
            if (stand::typed_number(kLon, v, -180, 179, "Longitude", " degrees"))
                col = band_col(v);
            set_label(kLon, col_label(col));
        } else if (k == kWrite) {
            break;
        }
    }
    std::string out = "T";
    // Takes the lower latitude and first longitude from the labels with their blanks kept:
    // "50N-55N" and "  5W-  0W" with suffix "v" give "T50N  5Wv.met".
    out += chars(b(kLat).label, 1, 3) + chars(b(kLon).label, 1, 4) + suffix + ".met";
    if (!exists(path)) {
        stand::out_err(std::string("Select Temperature ") + path);
        return;
    }
    // Twelve columns are fixed here while read_box fills g.months of them, so a layout with more
    // than 12 months a year would not fit.
    core::Mat1<double> t(g.years, 12);
    core::Mat1<int> ok(g.years, 12);
    int stop = g.years;
    if (!read_box(path, row, col, g, t, ok, stop))
        return;
    int first = 0, last = 0;
    if (!span(ok, stop, first, last)) {
        stand::out_err("No Data Found");
        return;
    }
    const std::string title = box_title(b(kLat).label, b(kLon).label);
    mess = core::pad(title, 160);
    // Both title choices come to 32 characters (21 + 11 or 20 + 12). With the 16 of the box title
    // and 8 blanks that fills columns 1 to 56, leaving 57 to 64 for the years.
    const std::string header = title.substr(0, 16) + std::string(8, ' ') +
                               (title20.empty() ? std::string("QORTEM3v Anomaly data") + std::string(11, ' ')
                                                : core::pad(title20, 20) + std::string(12, ' '));
    core::Mat1<double> rows(last - first + 1, 12);
    for (int y = first; y <= last; ++y)
        for (int m = 1; m <= 12; ++m)
            rows(y - first + 1, m) = ok(y, m) == 1 ? 100.0 * t(y, m) : -999.0;
    crcsutil::write_met(out, header, g.first + first - 1, g.first + last - 1, rows);
}

// ---- scPDSI

bool read_cyprus(DataLines& in, int years, core::Mat1<double>& t) {
    std::string_view line;
    for (int y = 1; y <= years; ++y) {
        // The caller must already have passed any heading, because the first line read here is
        // taken as year 1. Twelve fields of 6 columns are read from each line.
        if (!in.next(line))
            return in.ended();
        for (int m = 1; m <= 12; ++m) {
            int v = 0;
            if (!core::try_int_field(line, 6 * (m - 1) + 1, 6, v))
                return in.bad();
            t(y, m) = v;
        }
    }
    return true;
}

} // namespace

// ---- arithmetic

int half_row(double lat) {
    // Written as a negated range test so that NaN, which fails both comparisons, also gets the
    // default row. The clamp below is needed at the top edge: 90 gives 360.5, which rounds to 361
    // and is brought back to 360.
    if (!(lat >= -90 && lat <= 90))
        return 286;
    return static_cast<int>(std::clamp<long long>(core::nint(2 * lat + 180.5), 1, 360));
}
int half_col(double lon) {
    if (!(lon >= -180 && lon <= 180))
        return 363;
    return static_cast<int>(std::clamp<long long>(core::nint(2 * lon + 360.5), 1, 720));
}
// Exact inverse of half_row for a valid row: 286 gives 52.75, and 2 x 52.75 + 180.5 is 286 again.
// A typed 52.5 therefore shows as 52.75, the centre of its cell.
double half_lat(int row) { return row / 2.0 - 90.25; }
double half_lon(int col) { return col / 2.0 - 180.25; }

std::string name30(char c, int row, int col) {
    const double lat = half_lat(row), lon = half_lon(col);
    std::string s = core::fmt_f(lat, 6, 2) + core::fmt_f(lon, 7, 2) + " .met";
    // Position 7 is the first column of the longitude field and position 14 the blank before
    // ".met". The hemisphere letter and c overwrite a minus sign standing there, but a shorter
    // number keeps its own: -5.25 gives "T-5.25S".
    put_char(s, 7, lat < 0 ? 'S' : 'N');
    put_char(s, 14, lon < 0 ? 'W' : 'E');
    put_char(s, 1, c);
    return s;
}

// The range test keeps the division inside the 36 bands: 90 gives 5 / 5 = 1 and -89 gives 184 / 5
// = 36, while -90 would give 37 and so takes the default instead.
int band_row(int lat) { return lat >= -89 && lat <= 90 ? (95 - lat) / 5 : 8; }
int band_col(int lon) { return lon >= -180 && lon <= 179 ? (lon + 185) / 5 : 36; }

namespace {
// The latitude label of the band lo..lo + 5 (lo = 90 - 5 row, or a US corner).
std::string lat_label(int lo, int hi, bool south) {
    // Two 3-column numbers are cut to their last two characters, which drops the minus of -35 but
    // not that of -5; the loop blanks the latter. Row 19 has lo -5 and hi 0 and becomes " 5S- 0S",
    // with the letter taken from the band, not from each number's sign.
    const std::string w = core::fmt_i(lo, 3) + core::fmt_i(hi, 3);
    std::string s = chars(w, 2, 3) + " -" + chars(w, 5, 6);
    put_char(s, 3, south ? 'S' : 'N');
    put_char(s, 7, south ? 'S' : 'N');
    if (south)
        for (int i : {1, 5})
            if (s[static_cast<std::size_t>(i - 1)] == '-')
                put_char(s, i, ' ');
    return core::pad(s, kLabel);
}
std::string lon_label(int a, int z, bool east) {
    const std::string w = core::fmt_i(a, 4) + core::fmt_i(z, 4);
    std::string s = chars(w, 2, 4) + " -" + chars(w, 6, 8);
    // Positions 1, 2, 6 and 7 are where the minus of a one- or two-digit number can land. Position
    // 5 is the dash between the two numbers and must stay: -5 and 0 give "  5W-  0W".
    for (int i : {1, 2, 6, 7})
        if (s[static_cast<std::size_t>(i - 1)] == '-')
            put_char(s, i, ' ');
    put_char(s, 4, east ? 'E' : 'W');
    put_char(s, 9, east ? 'E' : 'W');
    return core::pad(s, kLabel);
}
} // namespace

std::string row_label(int row) { return lat_label(90 - 5 * row, 95 - 5 * row, row > 18); }
std::string col_label(int col) { return lon_label(5 * col - 185, 5 * col - 180, col > 36); }

std::string box_title(const std::string& lat_label, const std::string& lon_label) {
    return left(chars(lat_label, 1, 3), 3) + ">" + left(chars(lat_label, 5, 8), 4) + " " +
           left(chars(lon_label, 1, 4), 4) + ">" + left(chars(lon_label, 6, 10), 5);
}

int us_lat5(int v) { return v >= -90 && v <= 85 ? 5 * (v / 5) : 0; }
// The sign flips because the screen asks for degrees west: 100 becomes -100, labelled "100W-105W".
// Integer division drops toward zero, so 103 gives -100 as well.
int us_lon5(int v) { return v >= -180 && v <= 175 ? -5 * (v / 5) : 0; }
std::string us_lat_label(int lat5) { return lat_label(lat5, lat5 + 5, lat5 < 0); }
std::string us_lon_label(int lon5) { return lon_label(lon5, lon5 - 5, lon5 >= 0); }
UsPos us_pos(int lat5, int lon5) {
    UsPos p{};
    p.a = (90 - lat5) / 5;
    p.b = (180 - lon5) / 5;
    // A latitude band has 72 boxes spread over six lines of 12 fields. For corner (35, -100), a is
    // 11 and b is 56, so the line is 66 + 55 / 12 = 70 and the field is 56 - 48 = 8.
    p.line = 6 * p.a + (p.b - 1) / 12;
    p.field = p.b - 12 * ((p.b - 1) / 12);
    return p;
}

int pdsi_row(double lat) {
    // The upper limit is excluded, so 70 takes the default row although half_row would accept it.
    return lat >= 35 && lat < 70
               ? static_cast<int>(std::clamp<long long>(core::nint(2 * lat + 180.5), 1, 360))
               : 286;
}
int pdsi_col(double lon) {
    return lon >= 10 && lon < 60
               ? static_cast<int>(std::clamp<long long>(core::nint(2 * lon + 360.5), 1, 720))
               : 363;
}
std::string pdsi_name(int row, int col) {
    std::string s = "D";
    s += core::fmt_f(half_lat(row), 6, 2) + "N" + core::fmt_f(half_lon(col), 6, 2) + "E.met";
    return s;
}

// ---- extractors

void extract30(const GridLayout& g) {
    // Path slots 1 to 3 take the input sets; the matching output names go into slots 4 to 6 once
    // the cell is chosen, and are read back through cnam(k + 3).
    for (int k = 1; k <= 3; ++k)
        study::set_path(k, kQor30[k - 1]);
    int row = 286, col = 363;
    set_label(kLat, core::fmt_f(half_lat(row), 6, 2));
    set_label(kLon, core::fmt_f(half_lon(col), 7, 2));
    const auto texts = [] {
        for (int k = 0; k < 3; ++k)
            gfx::messag(kQor30[k], 500, 180 + 60 * k);
        gfx::messag("Latitude range   +90.0(N) to  -90.0(S)", 200, 420);
        gfx::messag("Longitude range -180.0(W) to +180.0(E)", 200, 480);
        gfx::messag("Missing values = 9999", 200, 600);
        gfx::messag("Grid units = Half Degree Grid", 200, 660);
    };
    for (int pass = 1; pass <= kPasses; ++pass) {
        const int k = screen_pass(kQuit, texts);
        if (k == kQuit)
            return;
        if (k == kWrite)
            break;
        // A degree outside the grid is said and leaves the cell shown.
        double v = 0;
        if (k == kLat) {
            if (stand::typed_real(kLat, v, -90, 90, "Latitude", " degrees"))
                row = half_row(v);
            set_label(kLat, core::fmt_f(half_lat(row), 6, 2));
        } else if (k == kLon) {
            if (stand::typed_real(kLon, v, -180, 180, "Longitude", " degrees"))
                col = half_col(v);
            set_label(kLon, core::fmt_f(half_lon(col), 7, 2));
        } else if (k >= 471 && k <= 473) {
            // hi doubles as the on/off choice of a variable, and the reading loop below tests it
            // through 470 + k. It lives in the shared button table, so this function starts from
            // whatever is set there.
            b(k).hi = b(k).hi == 1 ? 0 : 1;
        }
    }
    const char letter[3] = {'T', 'P', 'C'};
    for (int k = 1; k <= 3; ++k)
        study::set_path(k + 3, name30(letter[k - 1], row, col));
    // The label is put back after the loop, so a variable that fails must move on with continue; a
    // return from inside the loop would leave "Reading Met" on the button.
    stand::but_draw(268, "Reading Met");
    core::Mat1<double> t(g.years, 12);
    for (int k = 1; k <= 3; ++k) {
        if (b(470 + k).hi != 1)
            continue;
        if (!read_cell30(kQor30[k - 1], row, col, g, t))
            continue;
        // num holds at most kYearCap years, while the file gets all of them. Each variable
        // overwrites the one before, so num ends up with the last one read successfully.
        for (int y = 1; y <= std::min(g.years, kYearCap); ++y)
            for (int m = 1; m <= 12; ++m)
                num(y, m) = static_cast<int>(t(y, m));
        const std::string out = core::rtrim(cnam(k + 3));
        crcsutil::write_met(out, "  " + out.substr(0, 16), g.first, g.first + g.years - 1, t);
    }
    stand::but_draw(268, "Mouse Click");
}

void extract_temp(const GridLayout& g) { global_grid(kQor3v, "", "", g); }

void extract_qort4(int variant, const GridLayout& g) {
    static constexpr const char* kSuffix[4] = {"n", "v", "L", "H"};
    static constexpr const char* kTitle[4] = {"QORTEM4 Gridded", "QORTEM4 Var. Adj.", "QORTEM4 Low (2.5%)",
                                              "QORTEM4 High (97.5%)"};
    // Must come before the tables are indexed with variant - 1.
    if (variant < 1 || variant > 4) {
        stand::out_err("No data set for variant " + std::to_string(variant));
        return;
    }
    wnam(9) = core::pad(kTitle[variant - 1], 20);
    global_grid(kQor4[variant - 1], kSuffix[variant - 1], wnam(9), g);
}

void extract_ustemp(const GridLayout& g) {
    int lat5 = 0, lon5 = 0;
    set_label(kLat, us_lat_label(lat5));
    set_label(kLon, us_lon_label(lon5));
    for (int pass = 1; pass <= kPasses; ++pass) {
        const int k = screen_pass(kLon, nullptr);
        // A degree outside the grid is said and leaves the box shown.
        int v = 0;
        if (k == kLat) {
            if (stand::typed_number(kLat, v, -90, 85, "Latitude", " degrees"))
                lat5 = us_lat5(v);
            set_label(kLat, us_lat_label(lat5));
        } else if (k == kLon) {
            if (stand::typed_number(kLon, v, -180, 175, "Longitude", " degrees west"))
                lon5 = us_lon5(v);
            set_label(kLon, us_lon_label(lon5));
        } else if (k == kWrite) {
            break;
        }
    }
    std::string out = "U";
    out += chars(b(kLat).label, 1, 3) + chars(b(kLon).label, 1, 4) + ".met";
    if (!exists(kUsPath)) {
        stand::out_err(std::string("Select Temperature ") + kUsPath);
        return;
    }
    const UsPos p = us_pos(lat5, lon5);
    if (p.line < 1 || p.line > g.rows || p.field < 1 || p.field > g.cols) {
        stand::out_err("No Data Found");
        return;
    }
    DataLines in;
    if (!in.open(kUsPath))
        return;
    core::Mat1<double> t(g.years, 12);
    std::string_view line;
    for (int y = 1; y <= g.years; ++y)
        for (int m = 1; m <= g.months; ++m) {
            // Skipping p.line lines, not p.line - 1, also passes the month's heading line. The
            // skip after the field then covers the rest of the 216 lines, leaving the reader at
            // the next heading.
            if (!in.skip(p.line) || !in.next(line))
                return (void)in.ended();
            int v = 0;
            if (!core::try_int_field(line, g.width * (p.field - 1) + 1, g.width, v))
                return (void)in.bad();
            t(y, m) = v;
            if (!in.skip(g.rows - p.line))
                return (void)in.ended();
        }
    int first = 0, last = 0;
    for (int y = 1; y <= g.years; ++y)
        for (int m = 1; m <= 12; ++m)
            if (t(y, m) != -32768) {
                if (first == 0)
                    first = y;
                last = y;
            }
    if (first == 0) {
        stand::out_err("No Data Found");
        return;
    }
    core::Mat1<double> rows(last - first + 1, 12);
    for (int y = first; y <= last; ++y)
        for (int m = 1; m <= 12; ++m)
            rows(y - first + 1, m) = t(y, m) == -32768 ? -9999.0 : t(y, m);
    crcsutil::write_met(core::rtrim(out), core::pad(out, 13), g.first + first - 1, g.first + last - 1, rows);
}

void extract_pdsi(const GridLayout& g) {
    if (!exists(kEuroPath)) {
        stand::out_err(std::string(kEuroPath) + " does not exist");
        return;
    }
    // Column 363 is centred on 1.25 E, outside the 10 to 60 range of this set. Writing without
    // typing a longitude therefore searches for a cell that may have no block, and ends in "No
    // Data this Grid".
    int row = 286, col = 363;
    set_label(kLat, core::fmt_f(half_lat(row), 6, 2));
    set_label(kLon, core::fmt_f(half_lon(col), 6, 2));
    const auto texts = [] {
        gfx::messag(std::string("Uses ") + kEuroPath, 500, 300);
        gfx::messag("Latitude range  +35(N) to +70(N)", 200, 420);
        gfx::messag("Longitude range +10(E) to +60(E)", 200, 480);
        gfx::messag("Missing values = 9999", 200, 600);
        gfx::messag("Grid units = Degrees and Minutes", 200, 660);
    };
    bool chosen = false;
    for (int pass = 1; pass <= kPasses && !chosen; ++pass) {
        const int k = screen_pass(kLon, texts);
        // A degree outside the data set's area is said and leaves the cell shown.
        double v = 0;
        if (k == kLat) {
            // The final true makes the upper limit itself refused, in step with pdsi_row;
            // otherwise a typed 70 would be accepted and silently become the default row.
            if (stand::typed_real(kLat, v, 35, 70, "Latitude", " degrees", true))
                row = pdsi_row(v);
            set_label(kLat, core::fmt_f(half_lat(row), 6, 2));
        } else if (k == kLon) {
            if (stand::typed_real(kLon, v, 10, 60, "Longitude", " degrees", true))
                col = pdsi_col(v);
            set_label(kLon, core::fmt_f(half_lon(col), 6, 2));
        } else if (k == kWrite) {
            chosen = true;
        }
    }
    // Unlike the other extractors, running out of passes here writes nothing.
    if (!chosen)
        return;
    std::string out = "D";
    out += chars(b(kLat).label, 1, 6) + "N" + chars(b(kLon).label, 1, 6) + "E.met";
    gfx::messag("Filename " + out, 200, 720);
    // The keys in the set are one higher than the half-degree row and column: 60.25 is row 301 and
    // key 302, 20.25 is column 401 and key 402.
    write_epdsi(kEuroPath, row + 1, col + 1, out, g);
}

void write_epdsi(const std::string& path, int latkey, int lonkey, const std::string& out,
                 const GridLayout& g) {
    DataLines in;
    if (!in.open(path))
        return;
    std::string_view line;
    core::Mat1<double> t(g.years, 12);
    std::string text;
    bool found = false;
    for (int blk = 1; blk <= kBlocks && !found; ++blk) {
        if (!in.next(line))
            break;
        int k1 = 0, k2 = 0;
        // The heading holds the longitude key first, in characters 11 to 14, then the latitude key
        // in 15 to 18, the reverse of this function's parameter order.
        if (!core::try_int_field(line, 11, 4, k1) || !core::try_int_field(line, 15, 4, k2))
            return (void)in.bad();
        if (k1 != lonkey || k2 != latkey) {
            // Passes over the other cell's year lines so that the next read lands on a heading.
            // Blocks may come in any order, since the search goes on until a match, the end of the
            // set or kBlocks.
            if (!in.skip(g.years))
                return (void)in.ended();
            continue;
        }
        text = core::str_field(line, 19, 28);
        for (int y = 1; y <= g.years; ++y) {
            if (!in.next(line))
                return (void)in.ended();
            for (int m = 1; m <= 12; ++m) {
                int v = 0;
                if (!core::try_int_field(line, g.width * (m - 1) + 1, g.width, v))
                    return (void)in.bad();
                t(y, m) = v;
            }
        }
        found = true;
    }
    if (!found) {
        stand::out_err("No Data this Grid");
        return;
    }
    // The shared tables are filled only after the whole block has been read, so a missing cell or
    // a bad field leaves their earlier contents in place.
    for (int y = 1; y <= std::min(g.years, kYearCap); ++y)
        for (int m = 1; m <= 12; ++m)
            num(y, m) = static_cast<int>(t(y, m));
    cfy(1) = g.first;
    cly(1) = g.first + g.years - 1;
    cyr(1) = g.years;
    // The header pieces add up to 15 + 11 + 28 + 2 = 56 characters, which puts the years in
    // columns 57 to 64.
    crcsutil::write_met(out, core::pad(out, 15).substr(0, 15) + " PDSI Data " + text + "  ", g.first,
                        g.first + g.years - 1, t);
}

void test1() {
    constexpr int kFirst = 1901, kYears = 108;
    DataLines in;
    if (!in.open(kCyprusPath))
        return;
    if (!in.skip(1))
        return (void)in.ended();
    core::Mat1<double> t(kYears, 12);
    for (int k = 1; k <= 3; ++k) {
        // The first series starts right after the file's opening line, already skipped above; the
        // second and third each have one heading line of their own.
        if (k > 1 && !in.skip(1))
            return (void)in.ended();
        // The series is read before its output is opened, so when the open fails the loop can
        // carry on with the reader already at the next series. A failed read ends the run, as the
        // position in the file is then no longer known.
        if (!read_cyprus(in, kYears, t))
            return;
        const std::string out = "pdsi" + std::to_string(k) + ".prn";
        stand::OutFile f;
        if (!f.open(out, false, "Open"))
            continue;
        f.put("Cyprus " + std::to_string(k) + "   " + core::fmt_i(kFirst, 4) +
                  core::fmt_i(kFirst + kYears - 1, 4),
              "Write", out);
        for (int y = 1; y <= kYears; ++y) {
            std::string row = core::fmt_i(kFirst + y - 1, 4);
            for (int m = 1; m <= 12; ++m)
                row += core::fmt_i(static_cast<long long>(t(y, m)), 5);
            f.put(row, "Write", out);
        }
        f.close("Write", out);
    }
}

} // namespace plot
