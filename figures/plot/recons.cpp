#include "figures/plot/recons.h"

#include <cctype>
#include <cerrno>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/plot/textin.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/index_file.h"

namespace plot {

using namespace detdata;

namespace {

constexpr int kQsrEntries = 120, kQsrSlot = 19, kOrlkSlot = 50;

// A digit run from s[i]; -1 when there is none.
int digits(const std::string& s, std::size_t& i) {
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
        return -1;
    int v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 100000)
        v = 10 * v + (s[i++] - '0');
    return v;
}

// Reads the entry's values with its layout into slot k, over the lines the layout takes; false
// (the "read" box) when a line is missing or a field does not read. The lines of an entry whose
// values do not read are passed over all the same, so that the next heading is in place.
bool read_values(DataLines& in, const ValueLayout& f, int len, int k, const std::string& label) {
    std::string_view line;
    bool good = true;
    int done = 0;
    for (int l = 1; l <= (len + f.n - 1) / f.n; ++l) {
        if (!in.next(line)) {
            core::io_error("read ", label, -1);
            return false;
        }
        for (int j = 0; j < f.n && done < len && good; ++j) {
            double v = 0;
            int iv = 0;
            good = f.kind == 'I' ? core::try_int_field(line, j * f.w + 1, f.w, iv)
                                 : core::try_real_field(line, j * f.w + 1, f.w, v, f.d);
            if (good)
                crn(++done, k) = f.kind == 'I' ? iv : v;
        }
    }
    if (!good)
        core::io_error("read ", label, EINVAL);
    return good;
}

// Clears the values and counts of the slots a user works with.
void clear_bank() {
    for (int s = 1; s <= kBankLimit; ++s)
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0;
            num(r, s) = 0;
        }
}

// Writes slot s as a new Tucson chronology file.
void write_slot(int s, const std::string& name) {
    cf = s;
    append = 0;
    stand::write_index(name);
}

// Writes slot s as a new Tucson chronology file in hundredths, the normal-chronology scale that
// the header then names ("Normal CRN"): temperatures below -0.999 do not fit the four-column
// thousandths. The index reader takes them back at a tenth of their value. The option is put
// back afterwards.
void write_slot_hundredths(int s, const std::string& name) {
    const int keep = idb;
    idb = 2;
    write_slot(s, name);
    idb = keep;
}

// Reads n lines of a table after `heads` heading lines, the fields (column, width) of `cols`
// into v(row, c); false (said) when the table is short or a field does not read.
bool read_table(const char* path, int heads, int n, const std::vector<std::pair<int, int>>& cols,
                int decimals, core::Mat1<double>& v) {
    DataLines in;
    if (!in.open(path))
        return false;
    if (!in.skip(heads))
        return in.ended();
    v = core::Mat1<double>(n, static_cast<int>(cols.size()));
    std::string_view line;
    for (int r = 1; r <= n; ++r) {
        if (!in.next(line))
            return in.ended();
        for (int c = 1; c <= v.cols(); ++c) {
            const auto& [col, width] = cols[static_cast<std::size_t>(c - 1)];
            if (!core::try_real_field(line, col, width, v(r, c), decimals))
                return in.bad();
        }
    }
    return true;
}

// Slot s := column c of v x scale, from year `first`, counts and flags 1 (0 when !present).
void fill_slot(int s, int first, const core::Mat1<double>& v, int c, double scale, bool present) {
    const int n = v.rows();
    for (int r = 1; r <= n; ++r) {
        crn(r, s) = v(r, c) * scale;
        num(r, s) = present ? 1 : 0;
        okc(r, s) = present ? 1 : 0;
    }
    cfy(s) = first;
    cly(s) = first + n - 1;
    cyr(s) = n;
}

} // namespace

bool parse_layout(const std::string& text, ValueLayout& out) {
    const std::string s = core::rtrim(text.substr(std::min(text.find_first_not_of(' '), text.size())));
    if (s.size() < 3 || s.front() != '(' || s.back() != ')')
        return false;
    std::size_t i = 1;
    int n = digits(s, i);
    if (n == -1)
        n = 1;
    if (i >= s.size())
        return false;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
    if (kind != 'F' && kind != 'E' && kind != 'I')
        return false;
    const int w = digits(s, i);
    int d = 0;
    if (kind != 'I') {
        if (i >= s.size() || s[i++] != '.')
            return false;
        d = digits(s, i);
    }
    if (n < 1 || w < 1 || d < 0 || i != s.size() - 1)
        return false;
    out = {kind, n, w, d};
    return true;
}

void read_qsr() {
    study::set_path(20, kQsrTable);
    DataLines in;
    if (!in.open(kQsrTable))
        return;
    int entries = 0;
    std::string_view line;
    while (entries < kQsrEntries && in.next(line)) {
        int len = 0, first = 0;
        if (!core::try_int_field(line, 1, 8, len) || !core::try_int_field(line, 11, 8, first) || len < 1 ||
            len > kYearCap) {
            core::io_error("read ", in.name(), EINVAL);
            break;
        }
        const int k = ++entries;
        const std::string label = core::str_field(line, 22, 20);
        ValueLayout f{};
        wnam(k) = label;
        cfy(k) = first;
        cly(k) = first + len - 1;
        cyr(k) = len;
        if (!parse_layout(core::str_field(line, 72, 8), f)) {
            core::io_error("read ", label, EINVAL);
            continue;
        }
        read_values(in, f, len, k, label);
    }
    wnam(kQsrSlot) = core::pad("QSR2000", 20);
    if (entries < kQsrSlot) {
        stand::out_err(in.name() + " holds " + std::to_string(entries) +
                       " entries - QSR2000.crn not written");
        return;
    }
    icf = kOrlkSlot - 1;
    crcsutil::read_index(kOrlkCrn);
    if (icf < kOrlkSlot)
        return;
    for (int y = 1; y <= cyr(kQsrSlot); ++y) {
        const int j = y + cfy(kQsrSlot) - cfy(kOrlkSlot);
        num(y, kQsrSlot) = j >= 1 && j <= cyr(kOrlkSlot) ? num(j, kOrlkSlot) : 0;
        okc(y, kQsrSlot) = num(y, kQsrSlot) > 0 ? 1 : 0;
    }
    write_slot(kQsrSlot, "QSR2000.crn");
}

void readorlk() {
    constexpr int kFirst = -2067, kYears = 4064;
    study::set_path(8, kOrlkTable);
    core::Mat1<double> v;
    if (!read_table(kOrlkTable, 3, kYears, {{17, 8}, {25, 8}}, 0, v))
        return;
    clear_bank();
    fill_slot(1, kFirst, v, 1, 0.01, true);
    for (int r = 1; r <= kYears; ++r) {
        num(r, 1) = static_cast<int>(v(r, 2));
        okc(r, 1) = num(r, 1) > 0 ? 1 : 0;
    }
    write_slot_hundredths(1, "Orlk2002.crn");
    std::vector<std::string> lines;
    for (int r = 1; r <= 10; ++r)
        lines.push_back(core::fmt_i(r, 8) + core::fmt_i(num(r, 1), 8) + core::fmt_f(crn(r, 1), 8, 3));
    study::write_lines("zzz.prn", lines);
}

void readtorn() {
    constexpr int kFirst = -5407, kYears = 7405;
    study::set_path(8, kTornTable);
    core::Mat1<double> v;
    if (!read_table(kTornTable, 0, kYears, {{9, 8}, {17, 8}, {25, 8}}, 2, v))
        return;
    clear_bank();
    fill_slot(1, kFirst, v, 1, 1.0, true);
    fill_slot(2, kFirst, v, 2, 1.0, false);
    for (int r = 1; r <= kYears; ++r)
        crn(r, 3) = v(r, 3);
    wnam(1) = core::pad("Vantle2002.crn", 20);
    write_slot_hundredths(1, "Vantle2002.crn");
}

void readqelc() {
    struct Table {
        int heads, first, years;
        std::vector<std::pair<int, int>> cols;
        double scale; // of the precipitation column
        const char* labels[2];
    };
    const Table tables[3] = {
        {3, 1480, 529, {{6, 8}, {14, 13}}, 0.1, {"QI2011_index", "QI2011_precip/10"}},
        {2, 1390, 619, {{13, 14}, {27, 18}}, 0.1, {"IJC2011_regress", "IJC2011_precip/10"}},
        {3, 1377, 614, {{9, 12}, {21, 11}}, 1.0, {"Hol2010_regress", "Hol2010_precip"}},
    };
    chs = 0;
    for (int t = 0; t < 3; ++t) {
        study::set_path(7 + t, kQelc[t]);
        const Table& tb = tables[t];
        core::Mat1<double> v;
        if (!read_table(kQelc[t], tb.heads, tb.years, tb.cols, 0, v))
            continue;
        for (int c = 0; c < 2; ++c) {
            const int s = 2 * t + 1 + c;
            fill_slot(s, tb.first, v, c + 1, c == 0 ? 1.0 : tb.scale, true);
            wnam(s) = core::pad(tb.labels[c], 20);
            chc(++chs) = s;
        }
    }
    if (chs > 0)
        crcsutil::write_indsav(kReconsInd);
}

} // namespace plot
