#include "utils/options_file.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <string_view>

#include "core/array.h"
#include "core/fields.h"
#include "core/lines.h"
#include "core/message.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "series/crn_write.h"
#include "series/file_data.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace crcsutil {

namespace {

using core::Ovf;

// A value line of the file: a code with its label table, or a count with its description.
struct ValueLine {
    const char* name;                      // name in the file, in capitals ("IDT")
    int* value;                            // the module variable
    const core::Vec1<std::string>* labels; // label table of a code; nullptr for a count
    const char* text;                      // description written after a count
    const char* read_label;                // label of the error box when the line fails to read
    int standard; // standard value: taken when the file ends before the line, and by an unknown code
};

// Lines 2 to 24 (Kesta numbering), in file order.
const ValueLine kValueLines[] = {
    {"IDT", &detdata::idt, &detdata::idtlab, nullptr, "Read idt", -2},
    {"ITN", &detdata::itn, &detdata::itnlab, nullptr, "Read itn", 1},
    {"RDT", &detdata::rdt, &detdata::rdtlab, nullptr, "Read rdt", 1},
    {"IND", &detdata::ind, &detdata::indlab, nullptr, "Read ind", 1},
    {"KRB", &detdata::krb, &detdata::krblab, nullptr, "Read krb", 1},
    {"ISB", &detdata::isb, &detdata::isblab, nullptr, "Read isb", 1},
    {"SFO", &detdata::sfo, &detdata::sfolab, nullptr, "Read sfo", 2},
    {"POO", &detdata::poo, &detdata::poolab, nullptr, "Read poo", 1},
    {"SRC", &detdata::src, &detdata::srclab, nullptr, "Read src", 1},
    {"TRC", &detdata::trc, &detdata::trclab, nullptr, "Read trc", 1},
    {"GTR", &detdata::gtr, &detdata::gtrlab, nullptr, "Read gtr", 1},
    {"TST", &detdata::tst, &detdata::tstlab, nullptr, "Read tst", 4},
    {"BFC", &detdata::bfc, &detdata::bfclab, nullptr, "Read bfc", 1},
    {"IDB", &detdata::idb, &detdata::idblab, nullptr, "Read idb", 1},
    {"JRB", &detdata::jrb, &detdata::jrblab, nullptr, "Read jrb", 1},
    {"SRCNO", &detdata::srcno, nullptr, "  Number of RCS curves (SRCNO)", "Read srcno", 1},
    {"SFONO", &detdata::sfono, nullptr, "  Max SF iterations    (SFONO)", "Read sfono", 10},
    {"RDTNO", &detdata::rdtno, nullptr, "  Spline Stiffness     (RDTNO)", "Read rdtsl", 60},
    {"GTRNO", &detdata::gtrno, nullptr, "  Transform Ring Age   (GTRNO)", "Read gtrno", 50},
    {"IGNOR", &detdata::ignor, nullptr, "  Ignore 1st n rings   (IGNOR)", "Read ignor", 0},
    {"RFT", &detdata::rft, &detdata::rftlab, nullptr, "Read rft", 1},
    {"CFT", &detdata::cft, &detdata::cftlab, nullptr, "Read cft", 1},
    {"CDSP", &detdata::cdsp, nullptr, "  Display Spline Length", "Read CDsp", detdata::kSmoothStiffness},
};

bool is_idt(const ValueLine& v) { return v.value == &detdata::idt; }

// The 14-character label of a code line's current value.
std::string code_label(const ValueLine& v) {
    if (is_idt(v))
        return detdata::label14(detdata::idtlab, detdata::idt_entry(detdata::idt));
    return detdata::label14(*v.labels, *v.value);
}

// Number of codes of a code line in the running program.
int code_count(const ValueLine& v) {
    if (v.value == &detdata::gtr)
        return detdata::gtr_count();
    if (v.value == &detdata::bfc)
        return detdata::bfc_count();
    return v.labels->size();
}

// A value in columns 1-3, or in as many columns as it needs (-999 to 9999 still within the four
// that every reader takes; a wider one runs on, see value_in).
std::string value_field(int v, int width) { return core::fmt_i(v, width, Ovf::widen); }

std::string value_text(const ValueLine& v) {
    const std::string n = value_field(*v.value, 3);
    if (v.labels == nullptr)
        return n + v.text;
    return n + "  " + code_label(v) + " (" + v.name + ")";
}

std::string line_style_text(const detdata::LineStyle& s) {
    std::string t = s.on ? "T" : "F";
    t += core::fmt_i(s.thickness, 3, Ovf::stars);
    t += core::fmt_i(s.style, 3, Ovf::stars);
    t += core::fmt_i(s.colour, 3, Ovf::stars);
    t += "  ";
    t += core::pad(s.label, 30);
    return t;
}

// An integer from columns col .. col + width - 1, blanks anywhere in the field ignored, a blank
// field 0. False when the field holds anything else.
bool int_in(std::string_view line, int col, int width, int& out) {
    std::string digits;
    for (char c : core::str_field(line, col, width))
        if (c != ' ' && c != '\t')
            digits += c;
    if (digits.empty()) {
        out = 0;
        return true;
    }
    return core::parse_int(digits, out);
}

// The integer of a value line: columns 1-4, or further while the digits run on past column 4
// without a blank (a value written wider than four columns).
bool value_in(std::string_view line, int& out) {
    auto digit = [&](std::size_t i) { return i < line.size() && line[i] >= '0' && line[i] <= '9'; };
    std::size_t width = 4;
    while (digit(width - 1) && digit(width))
        ++width;
    return int_in(line, 1, static_cast<int>(width), out);
}

// A line style from its line; false when a field does not read.
bool line_style_in(std::string_view line, detdata::LineStyle& s) {
    const char on = core::str_field(line, 1, 1)[0];
    if (on == 'T' || on == 't')
        s.on = true;
    else if (on == 'F' || on == 'f' || on == ' ')
        s.on = false;
    else
        return false;
    s.label = core::rtrim(core::str_field(line, 13, 30));
    return int_in(line, 2, 3, s.thickness) && int_in(line, 5, 3, s.style) && int_in(line, 8, 3, s.colour);
}

// The lines of the options file in order. The first read past the end shows the error box
// once; every line after it counts as missing, and its value takes the standard value. Lines
// that do not read are counted and said in one message at the end (report_bad).
class Lines {
  public:
    // ended: there is no file, every line counts as missing without a further box.
    Lines(std::ifstream& in, bool ended) : in_(in), ended_(ended) {}
    bool next(std::string& line, std::string_view label) {
        if (ended_)
            return false;
        if (stand::read_line(in_, line)) {
            ++n_;
            return true;
        }
        core::io_error(label, kDefaultFile, detdata::ios);
        ended_ = true;
        return false;
    }
    // The line last read does not read: its value takes the standard value.
    void bad() {
        if (bad_++ == 0)
            first_bad_ = n_;
    }
    // "RCSdefault.fil line 2 and 124 more lines do not read - standard values taken"; said once
    // for a state of the file (`stamp`): read again unchanged, as at every Detrend, it is not
    // said again.
    void report_bad(const std::string& stamp) const {
        if (bad_ == 0 || data.options_noted == stamp)
            return;
        data.options_noted = stamp;
        const int more = bad_ - 1;
        core::message(kDefaultFile + " line " + std::to_string(first_bad_) +
                      (more == 0   ? " does not read - standard value taken"
                       : more == 1 ? " and 1 more line do not read - standard values taken"
                                   : " and " + std::to_string(more) +
                                         " more lines do not read - standard values taken"));
    }

  private:
    std::ifstream& in_;
    bool ended_ = false;
    int n_ = 0, bad_ = 0, first_bad_ = 0;
};

// Reads one value line into v: a missing line or one that fails to read gives `standard`.
void read_value(Lines& in, int& v, std::string_view label, int standard) {
    std::string line;
    if (!in.next(line, label)) {
        v = standard;
        return;
    }
    int got = 0;
    if (value_in(line, got)) {
        v = got;
    } else {
        v = standard;
        in.bad();
    }
}

// Lines of each program's layout: Sylvor's adds the window width and height after the title.
constexpr int kKestaLines = 127, kSylvorLines = 129;

// Whether the options file is in Sylvor's layout: known by its line count (129 Sylvor's, 127
// Kesta's), so that each program reads the other's file; any other count is taken to be in the
// running program's layout.
bool sylvor_layout() {
    std::ifstream in(kDefaultFile, std::ios::binary);
    int n = 0;
    std::string line;
    while (n <= kSylvorLines && core::read_line(in, line))
        ++n;
    if (n == kSylvorLines)
        return true;
    if (n == kKestaLines)
        return false;
    return core::sylvor();
}

void label_of(int k, const std::string& text) { detdata::b(k).label = core::pad(text, detdata::kLabel); }
void opt_number_of(int k, int v, int width) { label_of(k, core::fmt_i(v, width, Ovf::stars)); }
std::string on_off(bool on) { return on ? "On" : "Off"; }

// The line styles of a first start: (on, thickness, type, colour, label) of records 1 to 14.
struct StyleRow {
    bool on;
    int thickness, style, colour;
    const char* label;
};
const StyleRow kScreenStyles[] = {
    {false, 1, 0, 15, "Journal"},         {true, 2, 0, 1, "Mean RCS curve"},
    {true, 3, 0, 4, "Smooth RCS curve"},  {true, 1, 2, 2, "RCS Stand. Dev."},
    {false, 1, 1, 5, "RCS Stan. Error"},  {true, 1, 0, 8, "RCS ring count"},
    {true, 2, 0, 1, "Chronology"},        {false, 1, 2, 2, "CRN Stand. Dev."},
    {true, 1, 0, 8, "CRN ring count"},    {true, 3, 0, 4, "Smooth CRN"},
    {true, 2, 0, 1, "Tree Measurements"}, {true, 3, 0, 4, "Detrending Curve"},
    {true, 2, 0, 1, "Tree Indices"},      {true, 2, 0, 4, "Tree Chronology"},
};
// One colour per RCS group 1..11, so the groups' curves and chronologies tell apart.
const int kGroupColour[11] = {1, 4, 2, 5, 6, 3, 9, 12, 10, 13, 11};

// Line style r of a first start.
detdata::LineStyle standard_line_style(int r) {
    if (r <= static_cast<int>(std::size(kScreenStyles))) {
        const StyleRow& s = kScreenStyles[r - 1];
        return {s.on, s.thickness, s.style, s.colour, s.label};
    }
    // RCS group j: records 4j + 11 .. 4j + 14 its curve (smoothed, mean, +-s.d., +-s.e.) and
    // 4j + 55 .. 4j + 58 its chronology (smoothed, values, +-s.d., spare).
    static const char* const curve[4] = {"Smooth", "Mean", "S.Dev", "S.Err"};
    static const char* const chron[4] = {"Smooth", "Values", "S.Dev", "Spare"};
    const bool is_curve = r <= 58;
    const int j = (r - (is_curve ? 15 : 59)) / 4 + 1, q = (r - (is_curve ? 15 : 59)) % 4;
    const std::string name =
        std::string(is_curve ? "RCS " : "CRN ") + std::to_string(j) + " " + (is_curve ? curve[q] : chron[q]);
    return {q == 0, q == 0 ? 2 : 1, q < 2 ? 0 : 2, kGroupColour[j - 1], name};
}

} // namespace

bool write_default() {
    stand::OutFile f;
    if (!f.open(kDefaultFile, false, "Open"))
        return false;
    auto put = [&](const std::string& text) { return f.put(text, "Write ", kDefaultFile); };
    bool ok = put("DEFAULT PARAMETER VALUES FOR RCS PROGRAM");
    if (core::sylvor()) {
        ok = ok && put(value_field(detdata::screenw, 4) + " = Screen width");
        ok = ok && put(value_field(detdata::screenh, 4) + " = Screen height");
    }
    for (const auto& v : kValueLines)
        ok = ok && put(value_text(v));
    ok = ok && put("PLOTTING OPTIONS");
    for (int r = 1; r <= detdata::kLineStyles && ok; ++r)
        ok = put(line_style_text(detdata::lins(r)));
    detdata::ios = 0;
    f.close("Write ", kDefaultFile);
    if (!ok || detdata::ios != 0)
        return false;
    stand::note_saved(kDefaultFile);
    return true;
}

void save_default(std::string_view button) {
    if (stand::may_replace(kDefaultFile, button) && write_default())
        stand::tell_saved(kDefaultFile, "the options and line styles");
}

void read_default() {
    using namespace detdata;
    sccc = 1;
    const bool window_lines = sylvor_layout();
    std::ifstream in;
    const bool there = stand::read_open(in, kDefaultFile);
    if (!there && fileok != 0)
        return; // could not be opened: the error box was shown, nothing is read
    // Missing even after the first start wrote it (a folder that cannot be written): the
    // reader has said so, and every line takes its standard value, as in a file that ends at once.
    Lines lines(in, !there);
    std::string line;
    lines.next(line, "Read Head");
    if (window_lines) {
        // Kesta passes over Sylvor's window size; missing lines give the default size (0).
        int w = screenw, h = screenh;
        read_value(lines, w, "Read screen width", 0);
        read_value(lines, h, "Read screen height", 0);
        if (core::sylvor())
            screenw = w, screenh = h;
    } else if (core::sylvor()) {
        screenw = screenh = 0; // Kesta's file: the default window size
    }
    for (const auto& v : kValueLines)
        read_value(lines, *v.value, v.read_label, v.standard);
    // A stiffness other than the standard one was chosen (a first start writes the standard one).
    crcsutil::data.cdsp_chosen = cdsp != detdata::kSmoothStiffness;
    lines.next(line, "Read Head");
    for (int r = 1; r <= kLineStyles; ++r) {
        if (!lines.next(line, "Read Line")) {
            lins(r) = standard_line_style(r);
            continue;
        }
        LineStyle s;
        if (line_style_in(line, s)) {
            lins(r) = s;
        } else {
            lins(r) = standard_line_style(r);
            lines.bad();
        }
    }
    lines.report_bad(stand::file_stamp(kDefaultFile));
    journal = lins(1).on ? 1 : 0;
    in.close();

    // A code that names no entry of its label table takes its standard value, so that every
    // label shown or written is one of the table's.
    for (const auto& v : kValueLines)
        if (v.labels != nullptr && !is_idt(v) && (*v.value < 1 || *v.value > code_count(v)))
            *v.value = v.standard;

    auto code = [](int k, const core::Vec1<std::string>& table, int c) { label_of(k, label14(table, c)); };
    code(1, itnlab, itn);
    code(2, poolab, poo);
    code(3, indlab, ind);
    code(4, krblab, krb);
    code(5, isblab, isb);
    code(8, sfolab, sfo);
    code(9, rdtlab, rdt);
    code(10, srclab, src);
    code(11, trclab, trc);
    code(12, gtrlab, gtr);
    b(12).on = src != 1 ? 1 : 0;
    code(19, tstlab, tst);
    code(209, tstlab, tst);
    code(18, bfclab, bfc);
    code(7, idblab, idb);
    code(6, jrblab, jrb);
    opt_number_of(16, srcno, 4);
    b(16).on = src > 1 ? 1 : 0;
    opt_number_of(20, sfono, 4);
    b(20).on = sfo == 2 ? 1 : 0;
    opt_number_of(21, ignor, 4);
    opt_number_of(13, rdtno, 4);
    b(13).on = rdt == 6 || rdt == 7 ? 1 : 0;
    opt_number_of(17, gtrno, 4);
    b(17).on = src != 1 && gtr > 1 ? 1 : 0;
    b(35).on = src != 1 ? 1 : 0;
    code(205, rftlab, rft);
    code(200, cftlab, cft);
    idtsl = 100;
    opt_number_of(51, idtsl, 4);
    idtsn = -66;
    opt_number_of(52, idtsn, 4);

    mtext(12) = core::pad(cftext(cft), kLabel);
    for (int k : {1, 2, 3, 8, 9, 11})
        b(k).on = 1;
    dirc = "work";
    namc = "crns";
    dirr = "work";
    namr = "rawdata";
    disp_init();
}

bool type_stiffness(int k, std::string_view what) {
    const bool taken = stand::typed_number(k, detdata::cdsp, detdata::kStiffnessLeast,
                                           detdata::kStiffnessMost, what, " years");
    if (taken)
        data.cdsp_chosen = true;
    return taken;
}

void disp_init() {
    using namespace detdata;
    for (int r = 2; r <= kLineStyles; ++r)
        label_of(r + 86, on_off(lins(r).on));
    for (int r = 2; r <= 14; ++r)
        label_of(r + 66, on_off(lins(r).on));
    opt_number_of(81, rdfy, 4);
    opt_number_of(82, rdly, 4);
    opt_number_of(83, cdfy, 5);
    opt_number_of(84, cdly, 4);
    opt_number_of(85, cdsp, 4);
    opt_number_of(86, tdfy, 5);
    opt_number_of(87, tdly, 5);
    label_of(190, "Turn Buttons on/off");
    oocol = 1;
    label_of(202, dirc);
    label_of(203, namc);
    label_of(207, dirr);
    label_of(208, namr);
    append = 1;
    label_of(201, "Append");
    if (core::sylvor()) {
        label_of(451, journal == 1 ? "Journal On" : "Journal Off");
        label_of(347, journal == 1 ? " On" : "Off");
    }
}

void det_default() {
    using namespace detdata;
    if (idt == -1 || idt == 8 || idt == 9 || (idt >= -9 && idt <= -4))
        idt = -2;
    itn = rdt = ind = krb = isb = 1;
    sfo = 2;
    poo = src = trc = gtr = 1;
    tst = 4;
    bfc = idb = jrb = 1;
    srcno = 1;
    sfono = 10;
    rdtno = 60;
    gtrno = 50;
    ignor = 0;
    cft = rft = 1;
}

void default_line_styles() {
    for (int r = 1; r <= detdata::kLineStyles; ++r)
        detdata::lins(r) = standard_line_style(r);
}

void write_first_default() {
    det_default();
    default_line_styles();
    if (core::sylvor()) {
        detdata::screenw = 1188;
        detdata::screenh = 840;
    }
    write_default();
}

} // namespace crcsutil
