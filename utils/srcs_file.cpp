#include "utils/srcs_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/stop.h"
#include "core/text.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "utils/utils_data.h"

namespace crcsutil {

namespace {

using core::Ovf;

constexpr int kCurves = 11;        // selectable curves; curve 12 is the curve of all series
constexpr int kSrcsNameWidth = 60; // file names
constexpr int kStartCol = 6;       // first field of the "Start" and "End  " lines, 8 columns each
constexpr int kPairCol = 6;        // first pair of a class line, 10 columns each (6 value, 4 count)

// The seven option lines in file order: the code, its description, the message of an invalid
// value and the values allowed.
struct OptionLine {
    int* value;
    const char* text;
    const char* invalid;
    int lo, hi;
};
const OptionLine kOptions[] = {
    {&detdata::srcno, "  Number of RCS curves", "Invalid RCS count ", 1, kCurves},
    {&detdata::itn, "  Transform - BAI", "ITN invalid", 1, 3},
    {&detdata::rdt, "  RCS smoothing Option", "RDT invalid", 1, 7},
    {&detdata::ind, "  Ratios/Differences", "IND invalid", 1, 2},
    {&detdata::sfo, "  Signal Free on/off", "SFO invalid", 1, 2},
    {&detdata::poo, "  Use/not Pith Offset", "POO invalid", 1, 2},
    {&detdata::trc, "  RCS Curve Type", "TRC invalid", 1, 3},
};
constexpr int kOptionCount = 7;

// A smoothed curve value in thousandths, 6 columns; asterisks when it does not fit (or is not
// a number), so that the file refuses to load rather than load a wrong curve.
std::string thousandths(double v) {
    const double t = v * 1000.0;
    if (!std::isfinite(t) || std::abs(t) >= 999999.5)
        return std::string(6, '*');
    return core::fmt_i(core::nint(t), 6, Ovf::stars);
}

// The curve table entry of pair k of a line with n selected curves: k for k <= n, then 12.
int curve_of(int k, int n) { return k <= n ? k : 12; }

// The curve tables of the file's curve kind: by cambial age, or by radius class (trc 2).
struct Tables {
    core::Mat1<double>& smo;
    core::Mat1<int>& cnt;
    core::Vec1<int>& first;
    core::Vec1<int>& last;
};
Tables tables_of(int trc) {
    using namespace detdata;
    if (trc == 2)
        return {dsmo, dcnt, dfy, dly};
    return {msmo, mcnt, sfy, sly};
}

} // namespace

std::string srcs_file() {
    using namespace detdata;
    if (cf < 1 || cf > nfil)
        return {};
    const std::string name = core::rtrim(cnam(cf));
    const auto dot = name.rfind('.');
    std::string whole;
    if (dot == std::string::npos || dot < 2) {
        whole = name;
        whole += ".src";
    } else {
        whole = name.substr(0, dot + 1);
        whole += "src";
    }
    // Cut to the width of a file name, unless the cut name would be the raw file itself.
    const std::string cut = core::cut(whole, kSrcsNameWidth);
    return cut == name ? whole : cut;
}

bool write_srcs() {
    using namespace detdata;
    const std::string file = srcs_file();
    if (file.empty())
        return false;
    stand::OutFile f;
    if (!f.open(file, false, "Open"))
        return false;
    bool ok = true;
    auto put = [&](const std::string& text) { ok = ok && f.put(text, "Write ", file); };

    for (const auto& o : kOptions)
        put(core::fmt_i(*o.value, 2, Ovf::stars) + o.text);
    put("Tree        Build  Detrend");
    put("              RCS  Tree");
    for (int i = 1; i <= nc && ok; ++i) {
        std::string line = core::pad(nam(i), 12);
        line += core::fmt_i(trr(i), 4, Ovf::stars);
        line += core::fmt_i(trm(i), 4, Ovf::stars);
        std::string where = file;
        where += " ";
        where += nam(i);
        ok = f.put(line, "Write3 ", where);
    }
    put("Smoothed SRCS Curve Values and Counts");

    const int n = std::clamp(srcno, 0, kCurves);
    std::string heading = "Curve";
    for (int k = 1; k <= n; ++k) {
        heading += "  RCS ";
        heading += core::fmt_i(k, 2);
    }
    heading += " One RCS";
    put(core::pad(heading, 122));

    const Tables t = tables_of(trc);
    std::string start = "Start", end = "End  ";
    for (int k = 1; k <= n + 1; ++k) {
        start += core::fmt_i(t.first(curve_of(k, n)), 8, Ovf::stars);
        end += core::fmt_i(t.last(curve_of(k, n)), 8, Ovf::stars);
    }
    put(start);
    put(end);
    const int last = std::clamp(t.last(12), 0, max_classes());
    for (int c = 1; c <= last && ok; ++c) {
        std::string line = core::fmt_i(c, 5);
        for (int k = 1; k <= n + 1; ++k) {
            const int g = curve_of(k, n);
            line += thousandths(t.smo(c, g));
            line += core::fmt_i(t.cnt(c, g), 4, Ovf::stars);
        }
        put(line);
    }
    if (!ok)
        return false;
    f.close("Write ", file);
    if (ios != 0)
        return false;
    stand::note_saved(file); // this run's: replaced without asking from now on
    return true;
}

bool read_srcs() {
    using namespace detdata;
    const std::string file = srcs_file();
    if (file.empty())
        return false;
    std::ifstream in;
    if (!stand::read_open(in, file))
        return false;
    std::string line;
    // A line that does not read, or a field that is not a number: the error box, nothing changes.
    auto failed = [&](std::string_view label) {
        if (ios == 0)
            ios = EINVAL;
        core::io_error(label, file, detdata::ios);
        return false;
    };

    // Options, each tested as it is read; nothing is stored before the whole file has read.
    int opt[kOptionCount] = {};
    for (int j = 0; j < kOptionCount; ++j) {
        const OptionLine& o = kOptions[j];
        if (!stand::read_line(in, line) || !core::try_int_field(line, 1, 2, opt[j]))
            return failed("Read1");
        if (opt[j] < o.lo || opt[j] > o.hi) {
            // An invalid code refuses the file (it does not end the program).
            mess = core::pad(std::string(o.invalid) + core::fmt_i(opt[j], 3, Ovf::stars), 160);
            core::message(core::rtrim(mess));
            return false;
        }
    }
    const int n = opt[0], kind = opt[6];

    for (int h = 0; h < 2; ++h)
        if (!stand::read_line(in, line))
            return failed("Read2");

    // Trees, in store order.
    core::Vec1<int> build(std::max(nc, 1)), detrend(std::max(nc, 1));
    for (int i = 1; i <= nc; ++i) {
        if (!stand::read_line(in, line) || !core::try_int_field(line, 13, 4, build(i)) ||
            !core::try_int_field(line, 17, 4, detrend(i)))
            return failed("Read3");
        const std::string name = core::str_field(line, 1, 12);
        if (name != core::pad(nam(i), 12)) {
            core::message("SRCS " + core::rtrim(name) + " loaded tree " + core::pad(nam(i), 12));
            return false;
        }
        if (build(i) < 0 || build(i) > n || detrend(i) < 1 || detrend(i) > n) {
            core::message("SRCS Invalid RCS no " + name);
            return false;
        }
    }

    // Title and curve heading, then the first and last classes of curves 1..n and 12.
    for (int h = 0; h < 2; ++h)
        if (!stand::read_line(in, line))
            return failed("Read2");
    const int cap = max_classes();
    core::Vec1<int> first(kCols), last(kCols);
    for (auto* range : {&first, &last}) {
        const char* label = range == &first ? "Start" : "End  ";
        if (!stand::read_line(in, line) || core::sub(line, 1, 5) != label)
            return failed("Read2");
        for (int k = 1; k <= n + 1; ++k) {
            int v = 0;
            if (!core::try_int_field(line, kStartCol + 8 * (k - 1), 8, v))
                return failed("Read2");
            if (v < 0 || v > cap) {
                core::message("SRCS class" + core::fmt_i(v, 8, Ovf::stars) + " outside 0 to" +
                              core::fmt_i(cap, 5));
                return false;
            }
            (*range)(curve_of(k, n)) = v;
        }
    }

    // Class lines 1 .. the last class of curve 12.
    core::Mat1<double> smo(cap, kCols);
    core::Mat1<int> cnt(cap, kCols);
    for (int c = 1; c <= last(12); ++c) {
        int got = 0;
        if (!stand::read_line(in, line) || !core::try_int_field(line, 1, 5, got))
            return failed("Read4");
        if (got != c) {
            mess = core::pad("Years wrong " + core::fmt_i(got, 5, Ovf::stars) + core::fmt_i(c, 5), 160);
            core::message(core::rtrim(mess));
            return false;
        }
        for (int k = 1; k <= n + 1; ++k) {
            const int col = kPairCol + 10 * (k - 1);
            int v = 0, m = 0;
            if (!core::try_int_field(line, col, 6, v) || !core::try_int_field(line, col + 6, 4, m))
                return failed("Read4");
            smo(c, curve_of(k, n)) = v / 1000.0;
            cnt(c, curve_of(k, n)) = m;
        }
    }
    in.close();

    // The whole file has read: apply it.
    crcsutil::data.srcs_read = file;
    for (int j = 0; j < kOptionCount; ++j)
        *kOptions[j].value = opt[j];
    for (int i = 1; i <= nc; ++i) {
        trr(i) = build(i);
        trm(i) = detrend(i);
    }
    auto code = [](int k, const core::Vec1<std::string>& table, int c) {
        b(k).label = core::pad(label14(table, c), kLabel);
    };
    code(1, itnlab, itn);
    code(2, poolab, poo);
    code(3, indlab, ind);
    code(8, sfolab, sfo);
    code(9, rdtlab, rdt);
    code(11, trclab, trc);
    b(16).label = core::pad(core::fmt_i(srcno, 4), kLabel);

    const Tables t = tables_of(kind);
    t.first.fill(0);
    t.last.fill(0);
    t.smo.fill(0.0);
    t.cnt.fill(0);
    if (kind != 2) {
        mssd.fill(0.0);
        mserr.fill(0.0);
    }
    for (int k = 1; k <= n + 1; ++k) {
        const int g = curve_of(k, n);
        t.first(g) = first(g);
        t.last(g) = last(g);
        for (int c = 1; c <= last(12); ++c) {
            t.smo(c, g) = smo(c, g);
            t.cnt(c, g) = cnt(c, g);
        }
    }
    core::Mat1<int>& ok = kind == 2 ? dok : mok;
    core::Mat1<double>& val = kind == 2 ? dval : mval;
    for (int g = 1; g <= kCols; ++g)
        for (int c = 1; c <= t.smo.rows(); ++c) {
            ok(c, g) = t.cnt(c, g) > 0 ? 1 : 0;
            val(c, g) = t.smo(c, g);
        }
    return true;
}

} // namespace crcsutil
