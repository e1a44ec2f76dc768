// One file through both programs' loaders: Kesta's series reader and Vimo's layout detection
// and readers, on the files that once read differently, and round trips of every layout Vimo
// writes, read back by both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "crossdater/readers.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"
#include "crossdater/trw.h"
#include "crossdater/writers.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/problems.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/vimo_setup.h"
#include "utils/index_file.h"

namespace {

std::string formats_fmt(const char* f, auto... a) {
    char buf[512];
    std::snprintf(buf, sizeof buf, f, a...);
    return buf;
}

// What a loader left: the series it added (name, first year, widths in mm) and its messages.
struct Loaded {
    bool ok = false;
    std::vector<std::string> names;
    std::vector<int> first;
    std::vector<std::vector<double>> widths;
    std::vector<std::vector<int>> flags; // measured (1) or missing (0), ring by ring
    std::vector<std::string> msgs;
    bool kept = false; // the series in store before the read is still there (after a refusal)
};

std::string all(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& t : v)
        s += "[" + t + "]";
    return s;
}

// Kesta's read of a file after the series in store: the series it appended and its messages.
Loaded kesta_read(const std::string& file) {
    const int before = detdata::nc;
    gfx::test::keys(std::string(40, ' '));
    Loaded r;
    r.ok = stand::read_rft(file);
    for (int i = before + 1; i <= detdata::nc; ++i) {
        r.names.push_back(core::rtrim(detdata::nam(i)));
        r.first.push_back(detdata::fy(i));
        std::vector<double> w;
        std::vector<int> ok;
        for (int j = 1; j <= detdata::yr(i); ++j) {
            w.push_back(detdata::x(detdata::ring_pos(i, j)));
            ok.push_back(detdata::xok(detdata::ring_pos(i, j)));
        }
        r.widths.push_back(w);
        r.flags.push_back(ok);
    }
    r.kept = detdata::nc >= 1 && detdata::nam(1) == "KEEP";
    for (const auto& t : gfx::test::texts())
        if (t.text.ends_with(" - hit key to continue") || t.text.find(" fail err =") != std::string::npos)
            r.msgs.push_back(t.text);
    gfx::test::clear_script();
    return r;
}

// Kesta's screen kit installed its displays: Vimo's tests run without them.
void kesta_done() {
    core::set_stop_display(nullptr);
    core::set_message_display(nullptr);
    core::set_io_error_display(nullptr);
}

// Kesta: a store holding series KEEP, then read_rft appends the file's series.
Loaded kesta_load(const std::string& file) {
    core::set_program(core::Program::kesta);
    testsupport::reset_data();
    testsupport::open_test_page();
    testsupport::append_series("KEEP", 1900, 3);
    const Loaded r = kesta_read(file);
    kesta_done();
    return r;
}

// Vimo's read of the file as list entry 1: its layout detected, read by its reader.
Loaded vimo_read(const std::string& file) {
    vimotest::list_one(file);
    vimotest::answer(40);
    vimoutil::find_rftyp();
    Loaded r;
    switch (vimodata::rftype(1)) {
    case 1:
        r.ok = vimoutil::read_heidel();
        break;
    case 2:
        r.ok = vimoutil::read_compact();
        break;
    case 3:
        r.ok = vimoutil::read_raw();
        break;
    case 4:
        r.ok = vimoutil::read_ind();
        break;
    default:
        r.ok = false;
    }
    r.kept = vimodata::nam(1) == "KEEP    " && vimodata::cyr(1) == 7;
    if (r.ok && vimodata::rftype(1) <= 3) {
        for (int i = 1; i <= vimodata::nc; ++i) {
            r.names.push_back(core::rtrim(vimodata::nam(i)));
            r.first.push_back(vimodata::fy(i));
            std::vector<double> w;
            std::vector<int> ok;
            for (int j = 1; j <= vimodata::yr(i); ++j) {
                w.push_back(vimodata::x(vimodata::ring_pos(i, j)));
                ok.push_back(vimodata::xok(vimodata::ring_pos(i, j)));
            }
            r.widths.push_back(w);
            r.flags.push_back(ok);
        }
    }
    for (const auto& t : gfx::test::texts())
        if (t.x == vimoutil::kStripTextX && t.y == vimoutil::kStripTextY)
            r.msgs.push_back(t.text);
    gfx::test::clear_script();
    return r;
}

// Vimo: a store holding core KEEP and chronology column 1 of 7 years; the file listed as entry
// 1, its layout detected and read by its reader.
Loaded vimo_load(const std::string& file) {
    vimodata::reset();
    vimotest::open_page();
    vimotest::add_core("KEEP", 1900, {1, 2, 3});
    vimodata::cyr(1) = 7;
    return vimo_read(file);
}

bool has(const std::vector<std::string>& msgs, const std::string& part) {
    for (const auto& m : msgs)
        if (m.find(part) != std::string::npos)
            return true;
    return false;
}

// What a program took from a file, to compare: each series' name, first year and values, a
// missing ring as "-" (each program estimates those by its own rule). A chronology file gives
// its first chronology only, unnamed (Vimo's chronology column has no name; Vimo reads only the
// first of several, and says so).
std::string took(const Loaded& r, bool index, bool names = true) {
    if (!r.ok)
        return "nothing";
    // Appended in place: the tests run unoptimised, and this text is made for every file the
    // tests hold under every line end.
    std::string s;
    char value[512];
    for (std::size_t i = 0; i < r.names.size() && !(index && i > 0); ++i) {
        s.append("[").append(index || !names ? std::string("index") : r.names[i]);
        s.append(" ").append(std::to_string(r.first[i])).append(":");
        for (std::size_t j = 0; j < r.widths[i].size(); ++j) {
            const bool missing = i < r.flags.size() ? r.flags[i][j] != 1 : r.widths[i][j] < 0;
            if (missing) {
                s.append(" -");
            } else {
                std::snprintf(value, sizeof value, " %.4f", r.widths[i][j]);
                s.append(value);
            }
        }
        s.append("]");
    }
    return s;
}

// Files the two programs read otherwise, each by a rule of its own that only one of them has
// to say: the file, whether only the names differ (years and values alike), and why.
struct Allowed {
    std::string file;
    bool names_only;
    std::string why;
};
const std::vector<Allowed>& allowed_differences() {
    static const std::vector<Allowed> allowed = {
        {"names.fh", true,
         "Vimo's store holds ids of 8 characters: longer names are cut, and made unique where a "
         "cut repeats one (Vimo says which); Kesta keeps the whole name"},
        {"names.rwm", true, "as names.fh, in the compact layout"},
        {"longid.fh", true, "as names.fh, a cut that repeats nothing (said by Vimo)"},
        {"wide.rwm", false,
         "a compact file whose first header has fields of other than 3, 4 or 5 columns: Kesta reads none "
         "of it and says so, Vimo reads it"},
        {"none.crn", false,
         "a chronology without a year of data: Kesta's bank keeps it in its slot, so that a file written "
         "from slots without data reads back slot by slot; Vimo's bank takes a chronology with data, and "
         "says that this one was not read"},
    };
    return allowed;
}

// The differential rule: both programs take the same from the file, or both say why not, or
// the file is one of the allowed differences. kt and vt: took(k, index) and took(v, index).
void expect_alike(const std::string& file, bool index, const Loaded& k, const std::string& kt,
                  const std::vector<std::string>& kesta_said, const Loaded& v, const std::string& vt,
                  const std::vector<std::string>& vimo_said) {
    if (kt == vt || (!kesta_said.empty() && !vimo_said.empty()))
        return;
    const auto& allowed = allowed_differences();
    const auto a =
        std::find_if(allowed.begin(), allowed.end(), [&](const Allowed& x) { return x.file == file; });
    if (a != allowed.end() && (!a->names_only || took(k, index, false) == took(v, index, false)))
        return;
    ADD_FAILURE() << file << " read otherwise, unsaid\nKesta: " << kt << " " << all(kesta_said)
                  << "\nVimo:  " << vt << " " << all(vimo_said);
}

// The line ends every reading is tried with: LF, CR LF, CR CR LF, a lone CR, and LF with none
// after the last line ("").
constexpr const char* kEnds[] = {"\n", "\r\n", "\r\r\n", "\r", ""};
std::string end_name(const std::string& end) {
    return end.empty() ? "no end after the last line" : testing::PrintToString(end);
}

// The file written with the line end `end` (one of kEnds) in place of each "\n", read by both
// programs (Kesta's chronology reader for a chronology), what each said, and the two held to
// expect_alike.
struct ReadBoth {
    Loaded kesta, vimo;
    std::vector<std::string> kesta_said, vimo_said;
    std::string kesta_took, vimo_took; // took() of each
};
ReadBoth read_both(const std::string& file, const std::string& lf_text, bool index, const std::string& end);

class Formats : public ::testing::Test {
  protected:
    void SetUp() override { dir.enter("formats"); }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        dir.leave();
    }
    testsupport::WorkDir dir;
};

// A Tucson series: first line to the end of its decade, then one line a decade, the marker
// after the last value.
std::string tucson(const std::string& id, int first, const std::vector<int>& v, int marker) {
    std::string out, line;
    for (std::size_t j = 0; j <= v.size(); ++j) {
        const int year = first + static_cast<int>(j);
        if (j == 0 || year % 10 == 0) {
            if (j > 0)
                out += line + "\n";
            line = formats_fmt("%-8.8s%4d", id.c_str(), year);
        }
        line += formats_fmt("%6d", j < v.size() ? v[j] : marker);
    }
    return out + line + "\n";
}

// ---- files that once read differently in the two programs

TEST_F(Formats, FindingsThroughBothLoaders) {
    struct Side {
        std::vector<std::string> names; // series read (none: refused, the store as it was)
        std::string msg;                // a message shown ("" none at all)
    };
    struct Case {
        std::string file, text;
        Side kesta, vimo;
    };
    std::string unmarked; // 20 series without end markers
    for (int i = 1; i <= 20; ++i)
        unmarked += formats_fmt("S%-7d1950   100   101   102   103   104   105   106   107   108   109\n"
                                "S%-7d1960   110   111\n",
                                i, i);
    std::string nodata = "SITE  1950";
    for (int k = 0; k < 10; ++k)
        nodata += "9990  0";
    const std::string b1 = "B1      1950   100   200   300   999\n";
    // A compact series from 1800 in 0.01 mm, sixteen 5-column values a line.
    const auto compact = [](int n, const char* id, const std::string& values) {
        return formats_fmt("%8d=N%8d=I %-8s%38s -2(16F5.0)~\n", n, 1800, id, "") + values;
    };
    const std::string values3 = "  100  200  300\n";
    std::string values16;
    for (int k = 0; k < 16; ++k)
        values16 += "  100";
    const std::vector<Case> cases = {
        // The compact header as other programs write it (fields apart from fixed columns) and one whose
        // name stands right of columns 22-29.
        {"left.rwm", "3=N 1277=I TWYN01 -2 (26F3.0)~\n142338334\n", {{"TWYN01"}, ""}, {{"TWYN01"}, ""}},
        {"right.rwm",
         "       3=N    1277=I           TWYN01" + std::string(31, ' ') + " -2(26F3.0)~\n142338334\n",
         {{"TWYN01"}, ""},
         {{"TWYN01"}, ""}},
        // Series of no rings: refused by name, the rest of the file read.
        {"marker.rwl",
         "A1      1953   999\n" + b1,
         {{"B1"}, "A1 not read: no rings"},
         {{"B1"}, "A1 not read: no rings"}},
        {"onlymarker.rwl",
         "A1      1953   999\n",
         {{}, "A1 not read: no rings"},
         {{}, "A1 not read: no rings"}},
        {"len0.fh",
         "HEADER:\nKeyCode=H0\nDateBegin=1900\nLength=0\nDATA:Tree\n"
         "HEADER:\nKeyCode=H1\nDateBegin=1900\nLength=3\nUnit=1/100 mm\nDATA:Tree\n   100   200   300\n",
         {{"H1"}, "H0 not read: no rings"},
         {{"H1"}, "H0 not read: no rings"}},
        {"count0.rwm",
         "       0=N    1800=I C0" + std::string(46, ' ') + " -2(16F5.0)~\n" + "       3=N    1800=I C1" +
             std::string(46, ' ') + " -2(16F5.0)~\n  100  200  300\n",
         {{"C1"}, "C0 not read: no rings"},
         {{"C1"}, "C0 not read: no rings"}},
        // Blank lines between compact series; a Heidelberg key in another case or none; a series
        // cut short by the end of the file, named with its line.
        {"gap.rwm",
         compact(3, "A", values3) + "\n \n" + compact(3, "B", values3),
         {{"A", "B"}, ""},
         {{"A", "B"}, ""}},
        {"keycase.fh",
         "HEADER:\nKeycode=H1\nDateBegin=1900\nLength=3\nUnit=1/100 mm\nDATA:Tree\n" + values3,
         {{"H1"}, ""},
         {{"H1"}, ""}},
        {"nokey.fh",
         "HEADER:\nDateBegin=1900\nLength=3\nDATA:Tree\n" + values3,
         {{"nokey_1"}, "nokey.fh - a series without a name is named nokey_1"},
         {{"nokey_1"}, "nokey.fh - a series without a name is named nokey_1"}},
        {"cutshort.rwm",
         compact(3, "A", values3) + compact(30, "CUT", values16 + "\n"),
         {{"A"}, "CUT not read: 16 of 30 values, the file ends at line 4"},
         {{"A"}, "CUT not read: 16 of 30 values, the file ends at line 4"}},
        // A first series within its first decade, then another: both read.
        {"short.rwl",
         "AB01    1953   100   101 -9999\n" + tucson("AB02", 1950, {100, 200, 300}, 999),
         {{"AB01", "AB02"}, ""},
         {{"AB01", "AB02"}, ""}},
        // Without end markers: both refuse the file from the first, said.
        {"nomark.rwl", unmarked, {{}, "Bad end"}, {{}, "Bad end"}},
        // An index file without one year of data: no raw layout for Kesta; refused by Vimo.
        {"nodata.crn", nodata + "\n", {{}, "File type unknown"}, {{}, "SITE not read: no year with data"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ReadBoth both = read_both(c.file, c.text, false, "\n");
        const Loaded &k = both.kesta, &v = both.vimo;
        for (const auto& [side, got] : {std::pair{&c.kesta, &k}, std::pair{&c.vimo, &v}}) {
            SCOPED_TRACE(side == &c.kesta ? "Kesta" : "Vimo");
            if (side->msg.empty())
                EXPECT_TRUE(got->msgs.empty()) << all(got->msgs);
            else
                EXPECT_TRUE(has(got->msgs, side->msg)) << all(got->msgs);
            EXPECT_EQ(got->ok, !side->names.empty());
            EXPECT_TRUE(got->kept || !side->names.empty());
            EXPECT_EQ(got->names, side->names);
        }
        // The values of the series read.
        std::vector<std::vector<double>> widths;
        std::vector<int> firsts;
        if (c.file == "left.rwm" || c.file == "right.rwm") {
            widths = {{1.42, 3.38, 3.34}};
            firsts = {1277};
        } else if (c.file == "short.rwl") {
            widths = {{0.1, 0.101}, {1.0, 2.0, 3.0}};
            firsts = {1953, 1950};
        }
        for (const Loaded* r : {&k, &v}) {
            if (widths.empty())
                break;
            EXPECT_EQ(r->first, firsts);
            EXPECT_EQ(r->widths, widths);
        }
    }
}

// Each raw layout with every line end (kEnds: LF, CR LF, CR CR LF, a lone CR, none after the last line) gives
// both programs the same series, years and values and no message. The Tucson series end in short lines, where
// a CR left over from the line end once fell into a value field.
TEST_F(Formats, EveryLineEndReadsTheSameSeriesInBothPrograms) {
    struct Layout {
        std::string file, text;
        std::vector<std::string> names;
        std::vector<int> first;
        std::vector<std::vector<double>> widths;
    };
    const std::string heid = "HEADER:\nKeyCode=H1\nDateBegin=1900\nLength=3\nUnit=1/100 mm\nDATA:Tree\n"
                             "   100   200   300\n"
                             "HEADER:\nKeyCode=H2\nDateBegin=1901\nLength=2\nUnit=1/100 mm\nDATA:Tree\n"
                             "    50    75\n";
    const std::string comp = "       3=N    1277=I TWYN01" + std::string(43, ' ') +
                             " -2(26F3.0)~\n142338334\n" + "       2=N    1300=I TWYN02" +
                             std::string(43, ' ') + " -2(26F3.0)~\n100 50\n";
    const std::vector<Layout> layouts = {
        {"ends.rwl",
         tucson("AB01", 1958, {100, 101, 102, 103}, 999) + tucson("AB02", 1950, {7, 8}, 999) +
             "AB03    1953   250   251 -9999\n",
         {"AB01", "AB02", "AB03"},
         {1958, 1950, 1953},
         {{1.0, 1.01, 1.02, 1.03}, {0.07, 0.08}, {0.25, 0.251}}},
        {"ends.rwm", comp, {"TWYN01", "TWYN02"}, {1277, 1300}, {{1.42, 3.38, 3.34}, {1.0, 0.5}}},
        {"ends.fh", heid, {"H1", "H2"}, {1900, 1901}, {{1.0, 2.0, 3.0}, {0.5, 0.75}}},
    };
    for (const char* end : kEnds) {
        for (const auto& l : layouts) {
            SCOPED_TRACE(l.file + " with " + end_name(end));
            std::string text;
            for (char c : l.text)
                text += c == '\n' ? std::string(*end ? end : "\n") : std::string(1, c);
            if (!*end)
                text.pop_back(); // no line end after the last line
            vimotest::write_file(l.file, text);
            const Loaded k = kesta_load(l.file), v = vimo_load(l.file);
            for (const Loaded* r : {&k, &v}) {
                SCOPED_TRACE(r == &k ? "Kesta" : "Vimo");
                EXPECT_TRUE(r->ok);
                EXPECT_TRUE(r->msgs.empty()) << all(r->msgs);
                EXPECT_EQ(r->names, l.names);
                EXPECT_EQ(r->first, l.first);
                EXPECT_EQ(r->widths, l.widths);
            }
        }
    }
}

// A decade line of a chronology file: site code, year, the pairs (value, depth) given, then
// pairs of no data (9990, 0) to ten.
std::string decade(const std::string& site, int year, const std::vector<int>& v) {
    std::string line = formats_fmt("%-6.6s%4d", site.c_str(), year);
    for (std::size_t k = 0; k < 10; ++k)
        line += k < v.size() ? formats_fmt("%4d%3d", v[k], 5) : std::string("9990  0");
    return line + "\n";
}

// What a loader gave, as one text: success, series or chronologies (name, years, values) and
// the messages said.
std::string gave(const Loaded& r, const std::vector<std::string>& said) {
    std::string s = r.ok ? "read" : "not read";
    for (std::size_t i = 0; i < r.names.size(); ++i) {
        s += " [" + r.names[i] + " " + std::to_string(r.first[i]) + ":";
        for (double w : r.widths[i])
            s += " " + formats_fmt("%.3f", w);
        s += "]";
    }
    for (const auto& m : said)
        s += " {" + m + "}";
    return s;
}

// Kesta's chronology reader on the file into an empty bank: the chronologies it took.
Loaded kesta_index(const std::string& file) {
    core::set_program(core::Program::kesta);
    testsupport::reset_data();
    testsupport::open_test_page();
    gfx::test::keys(std::string(40, ' '));
    detdata::icf = 0;
    crcsutil::read_index(file);
    Loaded r;
    r.ok = detdata::icf > 0;
    for (int s = 1; s <= detdata::icf; ++s) {
        r.names.push_back(core::rtrim(detdata::wnam(s)));
        r.first.push_back(detdata::cfy(s));
        std::vector<double> v;
        for (int j = 1; j <= detdata::cyr(s); ++j)
            v.push_back(detdata::okc(j, s) == 1 ? detdata::crn(j, s) : -1.0);
        r.widths.push_back(v);
    }
    gfx::test::clear_script();
    kesta_done();
    return r;
}

// Vimo's load of the file; an index file gives its chronology column as one entry.
Loaded vimo_any(const std::string& file) {
    Loaded r = vimo_load(file);
    if (r.ok && vimodata::rftype(1) == 4) {
        r.names = {"index"};
        r.first = {vimodata::cfy(1)};
        std::vector<double> v;
        for (int j = 1; j <= vimodata::cyr(1); ++j)
            v.push_back(vimodata::num(j, 1) > 0 ? vimodata::crn(j, 1) : -1.0);
        r.widths = {v};
    }
    return r;
}

// One file with every line end (LF, CR LF, CR CR LF, a lone CR, none after the last line): what each program
// gives it (see gave), the same under each, and as given for the LF file; the two alike or each saying why
// not (see expect_alike).
struct Both {
    std::string file, text;
    bool index;              // a chronology file (Kesta's chronology reader)
    std::string kesta, vimo; // what each gives
};
ReadBoth read_both(const std::string& file, const std::string& lf_text, bool index, const std::string& end) {
    // Line by line, not character by character: the tests run unoptimised and this reads every
    // file the tests hold under every line end.
    const std::string nl = end.empty() ? std::string("\n") : end;
    std::string text;
    text.reserve(lf_text.size() * 2);
    std::size_t from = 0;
    for (std::size_t at; (at = lf_text.find('\n', from)) != std::string::npos; from = at + 1)
        text.append(lf_text, from, at - from).append(nl);
    text.append(lf_text, from);
    if (end.empty() && text.ends_with('\n'))
        text.pop_back(); // no line end after the last line
    vimotest::write_file(file, text);
    ReadBoth r;
    testsupport::Heard heard;
    r.kesta = index ? kesta_index(file) : kesta_load(file);
    r.kesta_said = heard.said();
    heard.clear();
    r.vimo = vimo_any(file);
    r.vimo_said = heard.said();
    r.kesta_took = took(r.kesta, index);
    r.vimo_took = took(r.vimo, index);
    expect_alike(file, index, r.kesta, r.kesta_took, r.kesta_said, r.vimo, r.vimo_took, r.vimo_said);
    return r;
}

void expect_both(const std::vector<Both>& cases) {
    for (const auto& c : cases) {
        for (const char* end : kEnds) {
            SCOPED_TRACE(c.file + " with " + end_name(end));
            const ReadBoth r = read_both(c.file, c.text, c.index, end);
            EXPECT_EQ(gave(r.kesta, r.kesta_said), c.kesta);
            EXPECT_EQ(gave(r.vimo, r.vimo_said), c.vimo);
        }
    }
}

// A Heidelberg block from its key lines and its data lines as written.
std::string heid_block(const std::string& keys, const std::string& data) {
    return "HEADER:\n" + keys + "DATA:Tree\n" + data;
}

// Blank lines mean the same under every line end (LF, CR LF, CR CR LF, a lone CR, none after the last line):
// each reader gives what it gives the LF file, messages included. A blank line ends a chronology in Vimo's
// index reader (a second one after it is not part of the first, and is said) and heads a block in Kesta's;
// a blank line among a compact series' values is passed over, said with its line.
TEST_F(Formats, BlankLinesReadTheSameUnderEveryLineEnd) {
    const std::string two =
        decade("ICRN", 1950, {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010}) +
        decade("ICRN", 1960, {1011, 1012, 1013}) + "\n" +
        decade("ICR2", 1970, {900, 901, 902, 903, 904, 905, 906, 907, 908, 909}) +
        decade("ICR2", 1980, {910, 911});
    const std::string titled = std::string(20, ' ') + "First\n" + decade("ICRN", 1950, {1004, 1005}) + "\n" +
                               std::string(20, ' ') + "Second\n" + decade("ICR2", 1970, {900});
    const std::string comp =
        "       5=N    1277=I TWYN01" + std::string(43, ' ') + " -2(3F3.0)~\n100200300\n\n" + "400500\n";
    const std::string rwl =
        "\n" + tucson("AB01", 1958, {100, 101, 102}, 999) + "\n\n" + tucson("AB02", 1950, {7, 8}, 999) + "\n";
    // Heidelberg blocks with blank lines between them and before the first.
    const std::string fh = "\n" + fixtures::heidel("H1", 1901, {100, 101, 102}, "1/100 mm", 10, 6) + "\n\n" +
                           fixtures::heidel("H2", 1950, {7, 8}, "1/100 mm", 1, 6) + "\n";
    expect_both({
        {"two.crn", two, true,
         "read [ICRN 1950: 1.001 1.002 1.003 1.004 1.005 1.006 1.007 1.008 1.009 1.010 1.011 1.012 1.013] "
         "[ICR2 1970: 0.900 0.901 0.902 0.903 0.904 0.905 0.906 0.907 0.908 0.909 0.910 0.911]",
         "read [index 1950: 1.001 1.002 1.003 1.004 1.005 1.006 1.007 1.008 1.009 1.010 1.011 1.012 1.013] "
         "{two.crn line 3 - the chronology ends before it, ICRN read 1950 to 1962; 1 more chronology (2 "
         "lines) "
         "not read}"},
        {"titled.crn", titled, true, "read [First 1950: 1.004 1.005] [Second 1970: 0.900]",
         "read [index 1950: 1.004 1.005] {titled.crn line 3 - the chronology ends before it, ICRN read 1950 "
         "to "
         "1951; 1 more chronology (2 lines) not read}"},
        {"blank.rwm", comp, false,
         "read [TWYN01 1277: 1.000 2.000 3.000 4.000 5.000] {blank.rwm - TWYN01: line 3 blank among its "
         "values, "
         "passed over}",
         "read [TWYN01 1277: 1.000 2.000 3.000 4.000 5.000] {blank.rwm - TWYN01: line 3 blank among its "
         "values, "
         "passed over}"},
        {"blank.fh", fh, false, "read [H1 1901: 1.000 1.010 1.020] [H2 1950: 0.070 0.080]",
         "read [H1 1901: 1.000 1.010 1.020] [H2 1950: 0.070 0.080]"},
        {"blank.rwl", rwl, false, "read [AB01 1958: 1.000 1.010 1.020] [AB02 1950: 0.070 0.080]",
         "read [AB01 1958: 1.000 1.010 1.020] [AB02 1950: 0.070 0.080]"},
    });
}

// Chronology files whose decade lines skip or garble a year, and one without title lines, in
// both programs: a decade left out is read as years without data and a year that does not
// follow ends the chronology, each said with its line; a file whose first line is already a
// decade line is data from that line on, named (in Kesta) by its site code.
TEST_F(Formats, ChronologyDecadeLinesInBothPrograms) {
    const std::vector<int> ten = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010};
    const std::vector<int> later = {901, 902, 903, 904, 905, 906, 907, 908, 909, 910};
    struct Case {
        std::string file, text;
        std::string kesta, vimo; // see gave
    };
    const std::string values1950 = " 1.001 1.002 1.003 1.004 1.005 1.006 1.007 1.008 1.009 1.010";
    const std::string none10 = " -1.000 -1.000 -1.000 -1.000 -1.000 -1.000 -1.000 -1.000 -1.000 -1.000";
    const std::string values1960 = " 0.901 0.902 0.903 0.904 0.905 0.906 0.907 0.908 0.909 0.910";
    const std::string values1970 = " 0.901 0.902 0.903 0.904 0.905 0.906 0.907 0.908 0.909 0.910 0.950 0.951";
    const std::string none9 = " -1.000 -1.000 -1.000 -1.000 -1.000 -1.000 -1.000 -1.000 -1.000";
    const std::string none7 = " -1.000 -1.000 -1.000 -1.000 -1.000 -1.000 -1.000";
    const std::string depth_said =
        "{depth.crn - SITE01: 1 year of 9990 (no data) with a depth above 0 read as "
        "without data, the first 1951}";
    const std::string gap_said =
        "{gap.crn line 2 - no decade line for 1960 to 1969, read as years without data}";
    const std::string cut_said =
        "{start.crn line 3 - the line ends at column 15, inside the pair of 1960: read "
        "as it stands}";
    const std::vector<Case> cases = {
        {"gap.crn",
         decade("SITE01", 1950, ten) + decade("SITE01", 1970, later) + decade("SITE01", 1980, {950, 951}),
         "read [SITE01 1950:" + values1950 + none10 + values1970 + "] " + gap_said,
         "read [index 1950:" + values1950 + none10 + values1970 + "] " + gap_said},
        {"typo.crn",
         decade("SITE01", 1950, ten) + decade("SITE01", 1906, later) + decade("SITE01", 1970, {950}),
         "read [SITE01 1950:" + values1950 +
             "] {typo.crn line 2 - year 1906 where 1960 was due: SITE01 ends before it, and the file is read "
             "no "
             "further}",
         "read [index 1950:" + values1950 +
             "] {typo.crn line 2 - year 1906 where 1960 was due: the chronology ends before it, SITE01 read "
             "1950 "
             "to 1959; 2 lines from it not read}"},
        {"mistype.crn",
         decade("SITE01", 1950, ten) + decade("SITE01", 1960, later) + decade("SITE01", 2970, {950}) +
             decade("SITE01", 1980, {951}),
         "read [SITE01 1950:" + values1950 + values1960 +
             "] {mistype.crn line 3 - year 2970 where 1970 was due: SITE01 ends before it, and the file is "
             "read no further}",
         "read [index 1950:" + values1950 + values1960 +
             "] {mistype.crn line 3 - year 2970 where 1970 was due: the chronology ends before it, SITE01 "
             "read "
             "1950 to 1969; 2 lines from it not read}"},
        {"plain.crn", decade("SITE01", 1950, ten) + decade("SITE01", 1960, {950}),
         "read [SITE01 1950:" + values1950 + " 0.950]", "read [index 1950:" + values1950 + " 0.950]"},
        // A short decade line after the title: both programs begin the chronology at it, and say
        // the line ends inside its first pair.
        {"start.crn", "Title of a chronology file\n\nSITE01196010022\n" + decade("SITE01", 1970, later),
         "read [y file 1960: 1.002" + none9 + values1960 + "] " + cut_said,
         "read [index 1960: 1.002" + none9 + values1960 + "] " + cut_said},
        // 9990 beside a depth is a year without data in both, said.
        {"depth.crn", decade("SITE01", 1950, {1001, 9990, 1003}) + decade("SITE01", 1960, {950}),
         "read [SITE01 1950: 1.001 -1.000 1.003" + none7 + " 0.950] " + depth_said,
         "read [index 1950: 1.001 -1.000 1.003" + none7 + " 0.950] " + depth_said},
        // A chronology without a year of data: Kesta's bank keeps it in its place (a file written
        // from slots without data reads back slot by slot); Vimo's takes no chronology, said.
        {"none.crn",
         decade("NONE01", 1950, {}) + std::string(20, ' ') + "Second\n" + decade("SITE01", 1960, {950}),
         "read [NONE01 1960:] [Second 1960: 0.950]",
         "not read {none.crn - NONE01 not read: no year with data}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        vimotest::write_file(c.file, c.text);
        testsupport::Heard heard;
        const Loaded k = kesta_index(c.file);
        const std::vector<std::string> kesta_said = heard.said();
        EXPECT_EQ(gave(k, kesta_said), c.kesta);
        heard.clear();
        const Loaded v = vimo_any(c.file);
        EXPECT_EQ(gave(v, heard.said()), c.vimo);
        expect_alike(c.file, true, k, took(k, true), kesta_said, v, took(v, true), heard.said());
    }
}

// Blank lines between Tucson series are passed over by both programs; a line of no name but
// with values ends the file in both, and Vimo says where and how much it left unread.
TEST_F(Formats, TucsonBlankLinesAndLinesWithoutName) {
    const std::string a = tucson("AB01", 1958, {100, 101}, 999), b = tucson("AB02", 1950, {7, 8}, 999),
                      c = "AB03    1953   250   251 -9999\n";
    vimotest::write_file("gaps.rwl", a + "\n" + std::string(8, ' ') + "\n" + b + "   \n" + c);
    for (const Loaded& r : {kesta_load("gaps.rwl"), vimo_load("gaps.rwl")}) {
        EXPECT_TRUE(r.msgs.empty()) << all(r.msgs);
        EXPECT_EQ(r.names, (std::vector<std::string>{"AB01", "AB02", "AB03"}));
        EXPECT_EQ(r.widths.back(), (std::vector<double>{0.25, 0.251}));
    }
    // Line 3 (after AB01's two lines) has no name: AB02 and AB03 on lines 4 and 5 are not read.
    vimotest::write_file("noname.rwl", a + std::string(8, ' ') + "1960   100   999\n" + b + c);
    const Loaded k = kesta_load("noname.rwl"), v = vimo_load("noname.rwl");
    EXPECT_EQ(k.names, std::vector<std::string>{"AB01"});
    EXPECT_EQ(v.names, std::vector<std::string>{"AB01"});
    // Both programs say what is left in the same words, its series counted among those not read.
    const std::vector<std::string> said = {
        "noname.rwl line 3: a line without a name ends the file, 2 more series (2 lines) not read - hit key "
        "to continue",
        "noname.rwl - 2 of 3 series not read - hit key to continue"};
    EXPECT_EQ(k.msgs, said);
    EXPECT_EQ(v.msgs, said);
}

// Heidelberg values one a line, ten a line in 6 columns or apart by blanks read alike in both
// programs; blocks that are not one value a ring are said once, with their count.
TEST_F(Formats, HeidelbergValuesOneOrTenALine) {
    std::vector<int> v;
    std::vector<double> mm;
    for (int j = 1; j <= 16; ++j) {
        v.push_back(100 + 7 * j);
        mm.push_back((100 + 7 * j) / 100.0);
    }
    std::string quadro;
    for (int q = 1; q <= 7; ++q)
        quadro += "HEADER:\nKeyCode=M" + std::to_string(q) +
                  "\nDateBegin=1900\nLength=1\nDataFormat=Chrono\nDATA:Quadro\n   108     1     0     0\n";
    const std::string unit = "1/100 mm";
    // The problems report's heading at a fixed time.
    std::tm at{};
    at.tm_year = 2026 - 1900;
    at.tm_mon = 11;
    at.tm_mday = 17;
    at.tm_hour = 14;
    at.tm_min = 5;
    at.tm_sec = 9;
    rawfmt::set_problems_clock([at] { return at; });
    struct Back {
        ~Back() { rawfmt::set_problems_clock({}); }
    } back;
    const struct {
        std::string file, text;
    } cases[] = {
        {"single.fh", fixtures::heidel("S1", 1901, v, unit, 1, 6)},
        {"ten.fh", fixtures::heidel("S1", 1901, v, unit, 10, 6)},
        {"apart.fh", fixtures::heidel("S1", 1901, v, unit, 4, 0)},
        {"quadro.fh", quadro + fixtures::heidel("S1", 1901, v, unit, 1, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove("problems.prn"); // each case's report alone
        const ReadBoth both = read_both(c.file, c.text, false, "\n");
        const Loaded &k = both.kesta, &r = both.vimo;
        for (const Loaded* x : {&k, &r}) {
            SCOPED_TRACE(x == &k ? "Kesta" : "Vimo");
            EXPECT_EQ(x->names, std::vector<std::string>{"S1"});
            EXPECT_EQ(x->first, std::vector<int>{1901});
            ASSERT_EQ(x->widths.size(), 1u);
            ASSERT_EQ(x->widths[0].size(), mm.size());
            for (std::size_t j = 0; j < mm.size(); ++j)
                EXPECT_DOUBLE_EQ(x->widths[0][j], mm[j]) << "ring " << j + 1;
        }
        if (c.file == "quadro.fh") {
            EXPECT_TRUE(has(k.msgs, "Heidelberg block not read M1, M2, M3, M4, M5, ... (7 in all) - mean "
                                    "curves: only single series are "
                                    "read"))
                << all(k.msgs);
            // The names cut on the screen are in the problems report, one block of the latest
            // reading (the second program's in place of the first's); the blocks passed over are
            // counted among the series not read.
            EXPECT_EQ(k.msgs.size(), 3u) << all(k.msgs);
            EXPECT_TRUE(has(k.msgs, "quadro.fh - 7 of 8 series not read")) << all(k.msgs);
            EXPECT_TRUE(has(k.msgs, "quadro.fh - every name in problems.prn")) << all(k.msgs);
            EXPECT_EQ(r.msgs, (std::vector<std::string>{
                                  "Heidelberg block not read M1, M2, M3, M4, M5, ... (7 in all) - "
                                  "mean curves: only single series are read - hit key to continue",
                                  "quadro.fh - 7 of 8 series not read - hit key to continue",
                                  "quadro.fh - every name in problems.prn - hit key to continue"}));
            // The report's own first line aside.
            const std::string report = fixtures::slurp("problems.prn");
            EXPECT_EQ(
                report.substr(report.find('\n') + 1),
                "Kesta 2026-12-17 14:05:09 - quadro.fh - 1 problem\n  Heidelberg block not read M1, M2, M3, "
                "M4, M5, M6, M7 (7 in all) - mean curves: only single series are read\n  quadro.fh - 7 of 8 "
                "series not read\n");
        } else {
            EXPECT_TRUE(k.msgs.empty()) << all(k.msgs);
            EXPECT_TRUE(r.msgs.empty()) << all(r.msgs);
        }
    }
}

// Every layout as the fixture writers write it (independent of both programs' writers) gives
// both programs the same series, years and values and no message: Tucson in 0.01 and 0.001 mm
// with years before -999 and from -9 to -1, compact with a fixed-column and a left-aligned
// header and their exponents, Heidelberg one and ten values a line.
TEST_F(Formats, FixtureLayoutsGiveTheSameSeriesInBothPrograms) {
    using fixtures::ramp;
    const struct {
        std::string file, text;
        std::vector<std::string> names;
        std::vector<int> first;
        std::vector<std::vector<double>> widths; // hand-worked from the file units
    } cases[] = {
        {"t.rwl",
         fixtures::tucson("OLD1", -1003, {120, 130, 140, 150, 160}, 999) +
             fixtures::tucson("NEG", -5, {7, 8, 9, 10, 11, 12}, -9999) +
             fixtures::tucson("AD", 1959, {250}, 999),
         {"OLD1", "NEG", "AD"},
         {-1003, -5, 1959},
         {{1.2, 1.3, 1.4, 1.5, 1.6}, {0.007, 0.008, 0.009, 0.01, 0.011, 0.012}, {2.5}}},
        {"c.rwm",
         fixtures::compact_header(3, 1800, "CF01", " -2", "(10F5.0)", "~") +
             fixtures::compact_values(fixtures::texts({100, 250, 75}), 10, 5) +
             fixtures::compact_header_left(4, -12, "CL02", -3, "(3F5.0)") +
             fixtures::compact_values(fixtures::texts({1500, 20, 3, 999}), 3, 5) +
             fixtures::compact_header(2, 1, "CF03", "   ", "(19F4.0)", "~") +
             fixtures::compact_values(fixtures::texts({1234, 5}), 19, 4),
         {"CF01", "CL02", "CF03"},
         {1800, -12, 1},
         {{1.0, 2.5, 0.75}, {1.5, 0.02, 0.003, 0.999}, {1.234, 0.005}}},
        {"h.fh",
         fixtures::heidel("H1", 1901, ramp(12, 100), "1/100 mm", 1, 6) +
             fixtures::heidel("H2", -30, {1500, 2500, 3500}, "1/1000 mm", 10, 6),
         {"H1", "H2"},
         {1901, -30},
         {{1.0, 1.01, 1.02, 1.03, 1.04, 1.05, 1.06, 1.07, 1.08, 1.09, 1.1, 1.11}, {1.5, 2.5, 3.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        vimotest::write_file(c.file, c.text);
        const Loaded k = kesta_load(c.file), v = vimo_load(c.file);
        for (const Loaded* r : {&k, &v}) {
            SCOPED_TRACE(r == &k ? "Kesta" : "Vimo");
            EXPECT_TRUE(r->ok);
            EXPECT_TRUE(r->msgs.empty()) << all(r->msgs);
            EXPECT_EQ(r->names, c.names);
            EXPECT_EQ(r->first, c.first);
            ASSERT_EQ(r->widths.size(), c.widths.size());
            for (std::size_t i = 0; i < c.widths.size(); ++i) {
                ASSERT_EQ(r->widths[i].size(), c.widths[i].size()) << c.names[i];
                for (std::size_t j = 0; j < c.widths[i].size(); ++j)
                    EXPECT_DOUBLE_EQ(r->widths[i][j], c.widths[i][j]) << c.names[i] << " ring " << j + 1;
            }
        }
    }
}

// The fixtures' garbage texts (empty, binary, an overlong line, blank lines, numbers that are
// none) give neither program a series: each leaves its store as it was. A line of 6000 nines is
// no index line either: digits run on past its column 80.
TEST_F(Formats, GarbageGivesNeitherProgramASeries) {
    const auto texts = fixtures::garbage_texts();
    for (std::size_t g = 0; g < texts.size(); ++g) {
        SCOPED_TRACE(g);
        vimotest::write_file("garbage", texts[g]);
        const Loaded k = kesta_load("garbage"), v = vimo_load("garbage");
        EXPECT_FALSE(k.ok);
        EXPECT_TRUE(k.names.empty());
        EXPECT_TRUE(k.kept);
        EXPECT_FALSE(v.ok);
        EXPECT_TRUE(v.names.empty());
        EXPECT_EQ(vimodata::rftype(1), 5);
        EXPECT_EQ(vimodata::nc, 1); // the core in store before
        EXPECT_TRUE(v.kept);
    }
}

// Every real file, the public ITRDB ones too, read whole by both programs: the series and values
// each file holds, counted by a token pass over the file (a series ends at its end marker) and
// checked by hand: cana209.rwl less EGR108 (103 values; its line 438 "EGR108 1713" has its
// year one column left, said), cana326_error.rwl less NRX14B (284 values; its lines 733-737
// carry the name NRX14A, said) and FAD23B's value past its first line (line 3117, said). A value
// out of step with its line's other values is read and said: nm580e.rwl's "   0  " (line 2022)
// and tx042.rwl's last value of line 431, which ends a column early.
TEST_F(Formats, RealFilesGiveTheSameSeriesInBothPrograms) {
    namespace fs = std::filesystem;
    const fs::path real = fs::path(TR_SOURCE_DIR "/../shared/data/real");
    if (!fs::exists(real))
        GTEST_SKIP() << "no real data at " << real;
    struct Case {
        const char* file;
        int series;
        long values;
        int said; // messages
    };
    const Case cases[] = {
        {"ca533.rwl", 34, 23276, 0},
        {"gp.rwl", 58, 16408, 0},
        {"DOEL1.fh", 7, 732, 3}, // the three mean curves counted among the series not read
        {"twyn01_compact.rwm", 1, 176, 0},
        {"public/ca667.rwl", 311, 142507, 0},
        {"public/cana209.rwl", 21, 4122, 2},
        {"public/cana326_error.rwl", 217, 57320, 3},
        {"public/co021.rwl", 35, 19772, 0},
        {"public/nc004.rwl", 30, 7655, 0},
        {"public/nm580.rwl", 119, 35005, 0},
        {"public/nm580e.rwl", 119, 35009, 1},
        {"public/nm580l.rwl", 109, 32718, 0},
        {"public/th001.rwl", 77, 12369, 0},
        {"public/tx042.rwl", 95, 25371, 1},
        {"public/viet001.rwl", 82, 33511, 0},
        {"public/wa082.rwl", 23, 4537, 0},
        {"public/wwr.rwl", 20, 3144, 0},
        {"public/xDateRtest.rwl", 18, 10170, 0},
    };
    // Every file of the folders is in the table.
    int held = 0;
    for (const fs::path& dir : {real, real / "public"})
        for (const auto& e : fs::directory_iterator(dir))
            held += e.path().extension() == ".rwl" || e.path().extension() == ".fh" ||
                    e.path().extension() == ".rwm";
    EXPECT_EQ(held, static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = fs::path(c.file).filename().string();
        fs::copy_file(real / c.file, file, fs::copy_options::overwrite_existing);
        testsupport::Heard heard;
        const Loaded k = kesta_load(file);
        EXPECT_EQ(static_cast<int>(heard.said().size()), c.said) << all(heard.said());
        heard.clear();
        const Loaded v = vimo_load(file);
        EXPECT_EQ(static_cast<int>(heard.said().size()), c.said) << all(heard.said());
        ASSERT_TRUE(k.ok);
        ASSERT_TRUE(v.ok);
        long values = 0;
        for (const auto& w : k.widths)
            values += static_cast<long>(w.size());
        EXPECT_EQ(static_cast<int>(k.names.size()), c.series);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(v.names, k.names);
        EXPECT_EQ(v.first, k.first);
        ASSERT_EQ(v.widths.size(), k.widths.size());
        for (std::size_t i = 0; i < k.widths.size(); ++i) {
            ASSERT_EQ(v.widths[i].size(), k.widths[i].size()) << k.names[i];
            for (std::size_t j = 0; j < k.widths[i].size(); ++j)
                ASSERT_DOUBLE_EQ(v.widths[i][j], k.widths[i][j]) << k.names[i] << " ring " << j + 1;
        }
    }
}

// Every raw file of the demo tree that Kesta reads gives Vimo the same series, years, measured
// rings and values, unless it is beyond Vimo's capacities (said, the file refused). Missing rings
// are estimated by each program's own rule and not compared.
TEST_F(Formats, DemoTreeGivesTheSameSeriesInBothPrograms) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TR_SOURCE_DIR "/demo"))) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".raw" || ext == ".rwl" || ext == ".rwm" || ext == ".fh"))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    auto local = [](const fs::path& p) {
        const std::string file = p.filename().string();
        fs::copy_file(p, file, fs::copy_options::overwrite_existing);
        return file;
    };
    // Kesta reads each file into an emptied store, then Vimo reads each.
    core::set_program(core::Program::kesta);
    testsupport::reset_data();
    testsupport::open_test_page();
    std::vector<Loaded> kesta;
    for (const fs::path& p : files) {
        const std::string file = local(p);
        detdata::nc = 0;
        gfx::erase();
        kesta.push_back(kesta_read(file));
        fs::remove(file);
    }
    kesta_done();
    vimodata::reset();
    vimotest::open_page();
    int compared = 0, series = 0;
    for (std::size_t f = 0; f < files.size(); ++f) {
        const Loaded& k = kesta[f];
        if (!k.ok)
            continue; // not a raw file (a climate table, a chronology)
        SCOPED_TRACE(files[f].string());
        const std::string file = local(files[f]);
        gfx::erase();
        const Loaded v = vimo_read(file);
        fs::remove(file);
        if (!v.ok && (has(v.msgs, "max=") || has(v.msgs, "Too many")))
            continue;
        ++compared;
        series += static_cast<int>(k.names.size());
        EXPECT_TRUE(v.ok) << all(v.msgs);
        EXPECT_EQ(v.names, k.names);
        EXPECT_EQ(v.first, k.first);
        EXPECT_EQ(v.flags, k.flags);
        if (v.flags != k.flags)
            continue;
        for (std::size_t i = 0; i < k.widths.size(); ++i)
            for (std::size_t j = 0; j < k.widths[i].size(); ++j)
                if (k.flags[i][j] == 1)
                    ASSERT_DOUBLE_EQ(v.widths[i][j], k.widths[i][j]) << k.names[i] << " ring " << j + 1;
    }
    // The demo tree's raw files, read alike.
    EXPECT_EQ(compared, 529);
    EXPECT_GT(series, 6000);
}

// ---- round trips of what Vimo writes

// Cores TWO (2 rings from 1953), LONG (10000 rings from -4001) and BC (13 from -1234), widths
// in whole 0.001 mm up to 9.999 mm, put in Vimo's store.
std::vector<std::vector<double>> put_cores() {
    vimodata::reset();
    vimotest::open_page();
    std::vector<double> two{1.234, 0.5}, lng(10000), bc(13);
    for (int j = 0; j < 10000; ++j)
        lng[static_cast<std::size_t>(j)] = ((j * 37) % 9999 + 1) / 1000.0;
    for (int j = 0; j < 13; ++j)
        bc[static_cast<std::size_t>(j)] = (j + 1) * 0.25;
    vimotest::add_core("TWO", 1953, two);
    vimotest::add_core("LONG", -4001, lng);
    vimotest::add_core("BC", -1234, bc);
    return {two, lng, bc};
}

TEST_F(Formats, EveryRawLayoutVimoWritesReadsBackInBothPrograms) {
    const std::vector<int> firsts{1953, -4001, -1234};
    const std::vector<std::string> names{"TWO", "LONG", "BC"};
    for (int button : {111, 112, 113}) {
        SCOPED_TRACE(button);
        const auto widths = put_cores();
        vimotest::list_one("site.rwl", 3);
        for (int b = 111; b <= 113; ++b)
            vimodata::b(b).hi = b == button ? 1 : 0;
        vimotest::answer(1); // "Saved ..."
        vimoutil::write_raw();
        const std::string file = vimoutil::rww_name("site.rwl");
        // LONG's years after this one are read as written, said.
        const std::string late =
            file +
            " - years after this one, read as written: LONG (line 2) ends in 5998; are the years right?";
        for (const Loaded& r : {vimo_load(file), kesta_load(file)}) {
            EXPECT_TRUE(r.ok);
            EXPECT_EQ(r.msgs, std::vector<std::string>{late + " - hit key to continue"});
            EXPECT_EQ(r.names, names);
            EXPECT_EQ(r.first, firsts);
            ASSERT_EQ(r.widths.size(), 3u);
            for (std::size_t i = 0; i < 3; ++i) {
                ASSERT_EQ(r.widths[i].size(), widths[i].size());
                for (std::size_t j = 0; j < widths[i].size(); ++j)
                    ASSERT_NEAR(r.widths[i][j], widths[i][j], 1e-12) << names[i] << " ring " << j + 1;
            }
        }
    }
}

// A chronology written by either program's writer reads back in both with the same years,
// values and depths (Kesta's bank marks the years with data), whatever its line ends: 2 years
// from 1953, 10000 years from -4001 with years without data (depth 0) inside (its years after
// this one said, read as written), and 23 years from year 1 whose first year has no data.
TEST_F(Formats, IndexFileEitherProgramWritesReadsBackInBoth) {
    struct Case {
        int first, n;
        bool empty_first;
    };
    for (const bool kesta_writes : {false, true})
        for (const Case& c : {Case{1953, 2, false}, Case{-4001, 10000, false}, Case{1, 23, true}}) {
            const int first = c.first, n = c.n;
            SCOPED_TRACE(std::string(kesta_writes ? "Kesta" : "Vimo") + " writes from " +
                         std::to_string(first));
            auto data = [&](int j) { return j == 1 ? !c.empty_first : j % 5 != 3 || j == n; };
            auto value = [](int j) { return ((j * 7) % 1999 + 1) / 1000.0; };
            auto depth = [&](int j) { return data(j) ? j % 40 + 1 : 0; };
            std::string file = "Index.prn";
            int header = 1; // lines before the decade lines
            if (kesta_writes) {
                core::set_program(core::Program::kesta);
                testsupport::reset_data();
                testsupport::open_test_page();
                using namespace detdata;
                idt = -2, itn = 1, ind = 1, krb = 1, isb = 1, poo = 2, rdt = 1, idb = 1;
                for (int j = 1; j <= n; ++j) {
                    crn(j, 1) = value(j);
                    num(j, 1) = depth(j);
                }
                cfy(1) = first;
                cyr(1) = n;
                cly(1) = first + n - 1;
                wnam(1) = "SITE";
                cf = 1;
                file = "Kesta.crn";
                stand::write_index(file);
                kesta_done();
                header = 3;
            } else {
                vimodata::reset();
                vimotest::open_page();
                vimotest::list_one("site.crn", 4);
                for (int j = 1; j <= n; ++j) {
                    vimodata::crn(j, 1) = data(j) ? value(j) : 1.0;
                    vimodata::num(j, 1) = depth(j);
                }
                vimodata::cfy(1) = first;
                vimodata::cyr(1) = n;
                vimodata::cly(1) = first + n - 1;
                std::filesystem::remove(file); // the case before's, which this run would be asked about
                vimotest::answer(first < -999 ? 2 : 1); // "Saved ...", and its site code cut
                vimoutil::write_indcrn();
            }
            // Read back with every line end: LF as written, CR LF, CR CR LF, a lone CR.
            const std::string written = fixtures::slurp(file);
            for (const char* end : {"\n", "\r\n", "\r\r\n", "\r"}) {
                SCOPED_TRACE("line end " + testing::PrintToString(std::string(end)));
                std::string text;
                for (char ch : written)
                    text += ch == '\n' ? std::string(end) : std::string(1, ch);
                vimotest::write_file(file, text);
                vimodata::reset();
                vimotest::open_page();
                vimotest::list_one(file);
                vimoutil::find_rftyp();
                ASSERT_EQ(vimodata::rftype(1), 4);
                EXPECT_EQ(vimodata::rfhead(1), header);
                const bool late = n == 10000; // to 5998
                const std::vector<std::string> said =
                    late ? std::vector<std::string>{file + " - years after this one, read as written: " +
                                                    (kesta_writes ? "SITE (line 4)" : "site. (line 2)") +
                                                    " ends in 5998; are the years right?"}
                         : std::vector<std::string>{};
                vimotest::answer(late ? 1 : 0);
                ASSERT_TRUE(vimoutil::read_ind());
                EXPECT_EQ(vimodata::cfy(1), first);
                ASSERT_EQ(vimodata::cyr(1), n);
                for (int j = 1; j <= n; ++j) {
                    ASSERT_EQ(vimodata::num(j, 1), depth(j)) << j;
                    ASSERT_NEAR(vimodata::crn(j, 1), data(j) ? value(j) : 1.0, 1e-12) << j;
                }
                EXPECT_EQ(vimotest::messages(), said);

                // Kesta's chronology reader takes the same file into the bank: values, depths and
                // the years with data.
                core::set_program(core::Program::kesta);
                testsupport::reset_data();
                testsupport::open_test_page();
                detdata::icf = 0;
                testsupport::Heard heard;
                gfx::test::keys(late ? " " : "");
                crcsutil::read_index(file);
                EXPECT_EQ(heard.said(), said);
                ASSERT_EQ(detdata::icf, 1);
                EXPECT_EQ(detdata::cfy(1), first);
                ASSERT_EQ(detdata::cyr(1), n);
                for (int j = 1; j <= n; ++j) {
                    ASSERT_EQ(detdata::okc(j, 1), data(j) ? 1 : 0) << j;
                    if (data(j)) {
                        ASSERT_EQ(detdata::num(j, 1), depth(j)) << j;
                        ASSERT_NEAR(detdata::crn(j, 1), value(j), 1e-12) << j;
                    }
                }
                kesta_done();
            }
        }
}

// A measuring file: one record per ring, year in columns 15-20, width in 21-27.
std::string records(const std::vector<std::pair<int, double>>& r) {
    std::string s;
    for (const auto& [year, w] : r)
        s += "core-xx-01 abc" + formats_fmt("%6d%7.3f", year, w) + "\n";
    return s;
}

TEST_F(Formats, ImportKeepsYearsAndReadsBackInBothPrograms) {
    vimodata::reset();
    vimotest::open_page();
    std::vector<std::pair<int, double>> lng;
    for (int j = 0; j < 10000; ++j)
        lng.emplace_back(-4001 + j, ((j * 37) % 9999 + 1) / 1000.0);
    vimotest::write_file("TRW.fil", "imp.rwl\ntwo.txt\ngap.txt\nbig.txt\nbad.txt\nlong.txt\n");
    vimotest::write_file("two.txt", records({{1953, 1.234}, {1954, 0.5}}));
    vimotest::write_file("gap.txt", records({{1921, 1.0}, {1922, 1.1}, {1924, 1.3}}));
    vimotest::write_file("big.txt", records({{12345, 9.0}, {1950, 2.0}, {1951, 2.5}}));
    vimotest::write_file("bad.txt",
                         records({{1900, 1.0}}) + "core-xx-01 abc  1901  x.yz\n" + records({{1902, 1.0}}));
    vimotest::write_file("long.txt", records(lng));
    vimotest::answer(4);
    EXPECT_EQ(vimoutil::read_trw(), 4);
    EXPECT_EQ(vimotest::messages(),
              (std::vector<std::string>{
                  "gap.txt - years without a record, imported as missing rings: 1",
                  "big.txt - record of year 12345 not imported: years run -9999 to 9999",
                  "Read2 bad.txt fail err =    22: Invalid argument", "Imported 4 series into imp.rwl"}));

    const std::vector<std::string> names{"two", "gap", "big", "long"};
    const std::vector<int> firsts{1953, 1921, 1950, -4001};
    const std::vector<std::vector<double>> measured{{1.234, 0.5}, {1.0, 1.1, -1.0, 1.3}, {2.0, 2.5}, {}};
    for (const Loaded& r : {vimo_load("imp.rwl"), kesta_load("imp.rwl")}) {
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.names, names);
        EXPECT_EQ(r.first, firsts);
        ASSERT_EQ(r.widths.size(), 4u);
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_EQ(r.widths[i].size(), measured[i].size()) << names[i];
            for (std::size_t j = 0; j < measured[i].size(); ++j)
                if (measured[i][j] >= 0.0) { // 1923 is missing: its estimate is the readers' own
                    EXPECT_NEAR(r.widths[i][j], measured[i][j], 1e-12) << names[i] << " ring " << j + 1;
                }
        }
        ASSERT_EQ(r.widths[3].size(), 10000u);
        for (std::size_t j = 0; j < 10000; ++j)
            ASSERT_NEAR(r.widths[3][j], lng[j].second, 1e-12) << j;
    }
    // The year without a record is flagged missing in both stores.
    EXPECT_EQ(detdata::xok(detdata::ring_pos(3, 3)), 0);
    vimo_load("imp.rwl");
    EXPECT_EQ(vimodata::xok(vimodata::ring_pos(2, 3)), 0);
    EXPECT_EQ(vimodata::xok(vimodata::ring_pos(2, 4)), 1);
}

} // namespace

// A "Unit=" value reads the same in both programs however its blanks stand; one not understood
// is read as 1/1000 mm in both, said in both. Without a "Unit=" line each program keeps its own
// rule (Vimo's by the mean value, said).
TEST_F(Formats, HeidelbergUnitSpellingsReadAlike) {
    const auto unit = [](const std::string& u, const std::string& data) {
        return heid_block("KeyCode=H1\nDateBegin=1900\nLength=3\nUnit=" + u + "\n", data);
    };
    const std::string high = "   452   460   470\n", low = "   152   160   170\n";
    const std::string tenfold = "read [H1 1900: 4.520 4.600 4.700]",
                      small = "read [H1 1900: 0.152 0.160 0.170]";
    const std::string garbled =
        small + " {u4.fh - Unit=;/100 mm not known, values of H1 (line 5) read as 1/1000 mm}";
    expect_both({
        {"u1.fh", unit(" 1/100 mm", high), false, tenfold, tenfold},
        {"u2.fh", unit("1/100mm", high), false, tenfold, tenfold},
        {"u3.fh", unit(" 1/1000 mm", low), false, small, small},
        {"u4.fh", unit(";/100 mm", low), false, garbled, garbled},
    });
}

// A header whose count is smaller than the values its data hold: the values are read whole
// where the header's dates agree with them, else the count; both said with the file, the series
// and the line. The zeros that fill up a block's last line are no values.
TEST_F(Formats, HeaderCountSmallerThanTheDataIsSaid) {
    const std::string ten = "   101   102   103   104   105   106   107   108   109   110\n";
    const std::string all10 = "[H1 1900: 1.010 1.020 1.030 1.040 1.050 1.060 1.070 1.080 1.090 1.100]";
    const auto said = [](const std::string& file, int line, int past, const std::string& tail) {
        return " {" + file + " line " + std::to_string(line) +
               " - H1: Length=5, the data hold 10 values, past the count from line " + std::to_string(past) +
               ": " + tail + "}";
    };
    const std::string u = "Unit=1/100 mm\n";
    const std::string both_dates = "read " + all10 + said("d2.fh", 3, 8, "read as 1900 to 1909");
    const std::string begin_only = "read " + all10 + said("d3.fh", 3, 7, "read as 1900 to 1909");
    const std::string end_only = "read " + all10 + said("d4.fh", 3, 7, "read as 1900 to 1909");
    const std::string disagree = "read [H1 1900: 1.010 1.020 1.030 1.040 1.050]" +
                                 said("d5.fh", 3, 8, "5 read as 1900 to 1904, the other 5 not read");
    const std::string padded = "read [H1 1900: 1.010 1.020 1.030]";
    const std::string comp10 = "read [C1 1800: 1.000 1.010 1.020 1.030 1.040 1.050 1.060 1.070 1.080 1.090]";
    const auto comp_said = [](const std::string& file, int past) {
        return " {" + file +
               " line 1 - C1: header count 5, the data hold 10 values, past the count from line " +
               std::to_string(past) + ": read as 1800 to 1809}";
    };
    const std::string c1 = formats_fmt("%8d=N%8d=I %-8s%38s -2(10F5.0)~\n", 5, 1800, "C1", "") +
                           "  100  101  102  103  104  105  106  107  108  109\n";
    const std::string c2 = formats_fmt("%8d=N%8d=I %-8s%38s -2(5F5.0)~\n", 5, 1800, "C1", "") +
                           "  100  101  102  103  104\n  105  106  107  108  109\n";
    expect_both({
        {"d2.fh", heid_block("KeyCode=H1\nLength=5\nDateBegin=1900\nDateEnd=1909\n" + u, ten), false,
         both_dates, both_dates},
        {"d3.fh", heid_block("KeyCode=H1\nLength=5\nDateBegin=1900\n" + u, ten), false, begin_only,
         begin_only},
        {"d4.fh", heid_block("KeyCode=H1\nLength=5\nDateEnd=1909\n" + u, ten), false, end_only, end_only},
        {"d5.fh", heid_block("KeyCode=H1\nLength=5\nDateBegin=1900\nDateEnd=1904\n" + u, ten), false,
         disagree, disagree},
        {"d6.fh",
         heid_block("KeyCode=H1\nLength=3\nDateBegin=1900\n" + u,
                    "   101   102   103     0     0     0     0     0     0     0\n"),
         false, padded, padded},
        {"c1.rwm", c1, false, comp10 + comp_said("c1.rwm", 2), comp10 + comp_said("c1.rwm", 2)},
        {"c2.rwm", c2, false, comp10 + comp_said("c2.rwm", 3), comp10 + comp_said("c2.rwm", 3)},
    });
    // A field past the count that is no number, or a value after a blank field, has no year of
    // its own: the count is read and the rest said as not read, never shifted or made 0.
    const std::string comp5 = "read [C1 1800: 1.000 1.010 1.020 1.030 1.040]";
    const auto comp_kept = [](const std::string& file, int n, int past, int other) {
        return " {" + file + " line 1 - C1: header count 5, the data hold " + std::to_string(n) +
               " values, past the count from line " + std::to_string(past) +
               ": 5 read as 1800 to 1804, the other " + std::to_string(other) + " not read}";
    };
    const std::string c3 = formats_fmt("%8d=N%8d=I %-8s%38s -2(10F5.0)~\n", 5, 1800, "C1", "") +
                           "  100  101  102  103  104  105  1x6  107  108  109\n";
    const std::string c4 = formats_fmt("%8d=N%8d=I %-8s%38s -2(5F5.0)~\n", 5, 1800, "C1", "") +
                           "  100  101  102  103  104\n  105       107  108  109\n";
    const std::string h7 = heid_block("KeyCode=H1\nLength=5\nDateBegin=1900\n" + u,
                                      "   101   102   103   104   105   106   1x7   108   109   110\n");
    const std::string heid5 = "read [H1 1900: 1.010 1.020 1.030 1.040 1.050]";
    const std::string h7_said = heid5 +
                                " {d7.fh line 3 - H1: Length=5, the data hold 10 values, past the count "
                                "from line 7: 5 read as 1900 to 1904, the other 5 not read}";
    // A damaged number on a line of values after the count makes that line one of them, counted
    // (never passed over as the next block's or taken as a header), and the next series is read.
    const std::string c5 = formats_fmt("%8d=N%8d=I %-8s%38s -2(5F5.0)~\n", 5, 1800, "C1", "") +
                           "  100  101  102  103  104\n  105  106  1x7\n" +
                           formats_fmt("%8d=N%8d=I %-8s%38s -2(5F5.0)~\n", 1, 1900, "C2", "") + "  100\n";
    const std::string h8 = heid_block("KeyCode=H1\nLength=5\nDateBegin=1900\n" + u,
                                      "   101   102   103   104   105\n   106   107   1x8\n") +
                           heid_block("KeyCode=H2\nDateBegin=1900\nLength=1\n" + u, "   100\n");
    const std::string c5_said =
        "read [C1 1800: 1.000 1.010 1.020 1.030 1.040] [C2 1900: 1.000]" + comp_kept("c5.rwm", 8, 3, 3);
    const std::string h8_said = "read [H1 1900: 1.010 1.020 1.030 1.040 1.050] [H2 1900: 1.000]"
                                " {d8.fh line 3 - H1: Length=5, the data hold 8 values, past the count from "
                                "line 8: 5 read as 1900 to "
                                "1904, the other 3 not read}";
    expect_both({
        {"c3.rwm", c3, false, comp5 + comp_kept("c3.rwm", 10, 2, 5), comp5 + comp_kept("c3.rwm", 10, 2, 5)},
        {"c4.rwm", c4, false, comp5 + comp_kept("c4.rwm", 9, 3, 4), comp5 + comp_kept("c4.rwm", 9, 3, 4)},
        {"d7.fh", h7, false, h7_said, h7_said},
        {"c5.rwm", c5, false, c5_said, c5_said},
        {"d8.fh", h8, false, h8_said, h8_said},
    });
    // A line after the values without one number (here a note of no key) is none of them.
    const std::string h9 = heid_block("KeyCode=H1\nLength=3\nDateBegin=1900\n" + u, "   101   102   103\n") +
                           "Measured:2001/05\n" +
                           heid_block("KeyCode=H2\nDateBegin=1900\nLength=1\n" + u, "   100\n");
    const std::string h9_read = "read [H1 1900: 1.010 1.020 1.030] [H2 1900: 1.000]";
    expect_both({{"d9.fh", h9, false, h9_read, h9_read}});
}

// A line of values written twice, a short line of values inside a block, a key line before its
// block's HEADER: line: each said with its line. A copy that leaves the count's values whole when
// passed over is passed over, the values after it in their own years; one that leaves too few
// refuses its series.
TEST_F(Formats, LinesRepeatedOrOutOfPlaceAreSaid) {
    const std::string u = "Unit=1/100 mm\n";
    const std::string five = "  100  101  102  103  104\n";
    const auto comp = [](int n, const std::string& values) {
        return formats_fmt("%8d=N%8d=I %-8s%38s -2(5F5.0)~\n", n, 1800, "C1", "") + values;
    };
    const std::string c10 = "read [C1 1800: 1.000 1.010 1.020 1.030 1.040 1.050 1.060 1.070 1.080 1.090]";
    const std::string r1 = c10 + " {r1.rwm line 3 - C1: a copy of line 2, passed over}";
    const std::string r2 =
        "not read {r2.rwm - C1 not read: line 3 a copy of line 2; without it 10 of 12 values} "
        "{r2.rwm - 1 of 1 series not read}";
    const std::string ten = "   101   102   103   104   105   106   107   108   109   110\n";
    const std::string h12 = "read [H1 1900: 1.010 1.020 1.030 1.040 1.050 1.060 1.070 1.080 1.090 1.100 "
                            "1.110 1.120]";
    const std::string r3 = h12 + " {r3.fh line 8 - H1: a copy of line 7, passed over}";
    const std::string s1 = "read [H1 1900: 1.010 1.020 1.030 1.040 1.050 1.060 1.070 1.080 1.090 1.100 "
                           "1.210 1.220 1.230 1.240 1.250 1.110 1.120 1.130 1.140 1.150 1.160 1.170 1.180 "
                           "1.190 1.200] {s1.fh line 8 - H1: 5 values where the block's lines hold 10, not "
                           "its last line: check 1910-1924}";
    const std::string r4 =
        "not read {r4.fh - H1 not read: line 8 a copy of line 7; without it 20 of 25 values} "
        "{r4.fh - 1 of 1 series not read}";
    // Values one a line: two equal rings on lines of their own are no copy, unless the second is
    // the last line read.
    const std::string one = "   101\n   102\n   102\n   103\n";
    const std::string o1 =
        "read [H1 1900: 1.010 1.020 1.020 1.030] {o1.fh line 4 - H1: Length=3, the data hold "
        "4 values, past the count from line 10: read as 1900 to 1903}";
    const std::string o2 =
        "read [H1 1900: 1.010 1.020 1.030] {o2.fh line 10 - H1: a copy of line 9, passed over}";
    const std::string block1 = heid_block("KeyCode=H1\nDateBegin=1900\nLength=2\n" + u, "   101   102\n");
    const std::string k1 =
        "read [H1 1900: 1.010 1.020] [H2 1950: 1.010 1.020] {k1.fh line 8 - \"KeyCode=H2\": "
        "a key line before its block's HEADER: line 9, read with that block}";
    expect_both({
        {"r1.rwm", comp(10, five + five + "  105  106  107  108  109\n"), false, r1, r1},
        {"r2.rwm", comp(12, five + five + "  105  106  107  108  109\n"), false, r2, r2},
        {"r3.fh",
         heid_block("KeyCode=H1\nDateBegin=1900\nLength=12\n" + u,
                    ten + ten + "   111   112     0     0     0     0     0     0     0     0\n"),
         false, r3, r3},
        {"s1.fh",
         heid_block("KeyCode=H1\nDateBegin=1900\nLength=25\n" + u,
                    ten + "   121   122   123   124   125\n" +
                        "   111   112   113   114   115   116   117   118   119   120\n"),
         false, s1, s1},
        {"r4.fh",
         heid_block("KeyCode=H1\nDateBegin=1900\nLength=25\n" + u,
                    ten + ten + "   111   112   113   114   115   116   117   118   119   120\n"),
         false, r4, r4},
        {"o1.fh", heid_block("KeyCode=H1\nDateBegin=1900\nLength=3\n" + u, one), false, o1, o1},
        {"o2.fh",
         heid_block("KeyCode=H1\nDateBegin=1900\nLength=3\n" + u, "   101\n   102\n   103\n   103\n"), false,
         o2, o2},
        {"k1.fh",
         block1 + "KeyCode=H2\nHEADER:\nDateBegin=1950\nLength=2\n" + u + "DATA:Tree\n   101   102\n", false,
         k1, k1},
    });
}

// Values past a header's count are read whole only where all their years are within the year
// limit both programs keep (+-1000000), else the count is read and the rest said as not read; a
// header whose own years pass the limit is refused in both. A header of no rings is refused,
// and the values after it are said, never taken as the next series'.
TEST_F(Formats, HeaderCountPastTheYearLimitAndHeaderOfNoRings) {
    const std::string u = "Unit=1/100 mm\n";
    const std::string five = "   101   102   103   104   105\n", three = "   101   102   103\n";
    const auto comp = [](int n, int first, const char* id, const std::string& values) {
        return formats_fmt("%8d=N%8d=I %-8s%38s -2(5F5.0)~\n", n, first, id, "") + values;
    };
    const std::string c_five = "  100  101  102  103  104\n", c_three = "  100  101  102\n";
    const auto said = [](const std::string& file, int line, const std::string& id, const std::string& what) {
        return " {" + file + " line " + std::to_string(line) + " - " + id + ": " + what + "}";
    };
    // The last year allowed, reached and passed, from the first year (compact, DateBegin) and
    // towards the first (DateEnd).
    // What both programs give: a series read from its first year, and the note on line `line`.
    const auto gives = [&said](const std::string& file, int line, const std::string& id,
                               const std::string& took, const std::string& what) {
        return "read [" + id + " " + took + "]" + said(file, line, id, what);
    };
    const std::string kept = ", the other 3 not read";
    // Years after this one: read as written, said with the line that gives them.
    const auto late = [](const std::string& file, const std::string& id, int line, int last) {
        return " {" + file + " - years after this one, read as written: " + id + " (line " +
               std::to_string(line) + ") ends in " + std::to_string(last) + "; are the years right?}";
    };
    const std::string y1 =
        gives(
            "y1.rwm", 1, "C1", "999998: 1.000 1.010 1.020",
            "header count 2, the data hold 3 values, past the count from line 2: read as 999998 to 1000000") +
        late("y1.rwm", "C1", 1, 1000000);
    const std::string y2 =
        gives(
            "y2.rwm", 1, "C1", "999998: 1.000 1.010",
            "header count 2, the data hold 5 values, past the count from line 2: 2 read as 999998 to 999999" +
                kept) +
        late("y2.rwm", "C1", 1, 999999);
    const std::string y3 =
        gives("y3.fh", 3, "H1", "999998: 1.010 1.020",
              "Length=2, the data hold 5 values, past the count from line 7: 2 read as 999998 to 999999" +
                  kept) +
        late("y3.fh", "H1", 4, 999999);
    const std::string y4 =
        gives("y4.fh", 3, "H1", "-1000000: 1.010 1.020 1.030",
              "Length=2, the data hold 3 values, past the count from line 7: read as -1000000 to -999998");
    const std::string y5 = gives(
        "y5.fh", 3, "H1", "-999999: 1.010 1.020",
        "Length=2, the data hold 5 values, past the count from line 7: 2 read as -999999 to -999998" + kept);
    expect_both({
        {"y1.rwm", comp(2, 999998, "C1", c_three), false, y1, y1},
        {"y2.rwm", comp(2, 999998, "C1", c_five), false, y2, y2},
        {"y3.fh", heid_block("KeyCode=H1\nLength=2\nDateBegin=999998\n" + u, five), false, y3, y3},
        {"y4.fh", heid_block("KeyCode=H1\nLength=2\nDateEnd=-999998\n" + u, three), false, y4, y4},
        {"y5.fh", heid_block("KeyCode=H1\nLength=2\nDateEnd=-999998\n" + u, five), false, y5, y5},
    });
    // Headers whose own last year passes the limit: refused in both programs, each by its rule.
    const std::string ok3 = comp(3, 1900, "C2", c_three);
    const std::string h2 = heid_block("KeyCode=H2\nDateBegin=1900\nLength=3\n" + u, three);
    expect_both({
        {"y6.rwm", comp(3, 999999, "C1", c_three) + ok3, false,
         "read [C2 1900: 1.000 1.010 1.020] {Readc1 y6.rwm line 1 fail err =    22: Invalid argument} "
         "{y6.rwm - "
         "1 of 2 series not read}",
         "read [C2 1900: 1.000 1.010 1.020] {Read c1 y6.rwm line 1 fail err =    22: Invalid argument} "
         "{y6.rwm - "
         "1 of 2 series not read}"},
        {"y7.fh", heid_block("KeyCode=H1\nDateBegin=999999\nLength=3\n" + u, three) + h2, false,
         "read [H2 1900: 1.010 1.020 1.030] {Heidelberg block not read H1 - years beyond +-1000000} {y7.fh - "
         "1 of "
         "2 series not read}",
         "read [H2 1900: 1.010 1.020 1.030] {Heidelberg block not read H1 - years beyond +-1000000} {y7.fh - "
         "1 of "
         "2 series not read}"},
        {"y8.fh", heid_block("KeyCode=H1\nDateBegin=2147483000\nLength=1000\n" + u, three) + h2, false,
         "read [H2 1900: 1.010 1.020 1.030] {y8.fh line 3 DateBegin=2147483000 is no year within +-1000000: "
         "block H1 not read} {y8.fh - 1 of 2 series not read}",
         "read [H2 1900: 1.010 1.020 1.030] {y8.fh line 3 DateBegin=2147483000 is no year within +-1000000: "
         "block H1 not read} {y8.fh - 1 of 2 series not read}"},
    });
    // Headers of no rings with values after them, then a series: the values are not the series'.
    const std::string z1 = "read [C2 1900: 1.000 1.010 1.020]" +
                           said("z1.rwm", 1, "C0", "header count 0, 3 values not read") +
                           " {z1.rwm - C0 not read: no rings} {z1.rwm - 1 of 2 series not read}";
    const std::string z2 = "read [H2 1900: 1.010 1.020 1.030]" +
                           said("z2.fh", 4, "H0", "Length=0, 1 value not read") +
                           " {z2.fh - H0 not read: no rings} {z2.fh - 1 of 2 series not read}";
    const std::string z3 = "not read" + said("z3.rwm", 1, "C0", "header count 0, 8 values not read") +
                           " {z3.rwm - C0 not read: no rings} {z3.rwm - 1 of 1 series not read}";
    const std::string z4 = "read [H2 1900: 1.010 1.020 1.030]" +
                           said("z4.fh", 4, "H0", "Length=0, 3 values not read") +
                           " {z4.fh - H0 not read: no rings} {z4.fh - 1 of 2 series not read}";
    expect_both({
        {"z1.rwm", comp(0, 1900, "C0", c_three) + ok3, false, z1, z1},
        {"z4.fh", heid_block("KeyCode=H0\nDateBegin=1900\nLength=0\n" + u, "   101   1x2   103\n") + h2,
         false, z4, z4},
        {"z2.fh", heid_block("KeyCode=H0\nDateBegin=1900\nLength=0\n" + u, "   107     0     0\n") + h2,
         false, z2, z2},
        {"z3.rwm", comp(0, 1900, "C0", c_five + c_three), false, z3, z3},
    });
}

// A chronology's first decade line, left-aligned and padded with "   0  0" pairs, cut short
// after its last pair, or padded with blanks before its year: both programs read its 37 years
// from 1953. A decade line damaged by a stray blank is no title: both say it does not read.
TEST_F(Formats, ChronologyFirstLinesAndDamagedDecadeLines) {
    std::string rest; // 1960 to 1989
    std::string values;
    for (int d = 1960; d <= 1980; d += 10) {
        rest += formats_fmt("SITE  %4d", d);
        for (int k = 0; k < 10; ++k) {
            rest += formats_fmt("%4d%3d", 1000 + d - 1950 + k, 5);
            values += formats_fmt(" %.3f", (1000 + d - 1950 + k) / 1000.0);
        }
        rest += "\n";
    }
    std::string seven, first7;
    for (int k = 0; k < 7; ++k) {
        seven += formats_fmt("%4d%3d", 1003 + k, 5);
        first7 += formats_fmt(" %.3f", (1003 + k) / 1000.0);
    }
    const std::string years = "[SITE 1953:" + first7 + values + "]";
    const std::string read37k = "read " + years, read37v = "read [index 1953:" + first7 + values + "]";
    const auto left = [](const std::string& file) {
        return " {" + file +
               " line 1 - the values of 1953 begin in the line's first pair: read as the years 1953 to 1959}";
    };
    const std::string zeros = "SITE  1953" + seven + "   0  0   0  0   0  0\n" + rest;
    const std::string cut = "SITE  1953" + seven + "\n" + rest;
    const std::string blanks = "SITE  1953" + std::string(21, ' ') + seven + "\n" + rest;
    // The 1950 line with a blank put in before its first pair: its fields no longer read.
    std::string damaged = "SITE  1950 ";
    for (int k = 0; k < 10; ++k)
        damaged += formats_fmt("%4d%3d", 1000 + k, 12);
    const std::string broken = damaged + "\n" + rest;
    // A letter in a field, and text after column 80: still a line of numbers, never a title or
    // header passed over (the chronology would be read from 1960 under another name).
    std::string letter = "SITE  1950";
    for (int k = 0; k < 10; ++k)
        letter += formats_fmt("%4d%3d", 1000 + k, 12);
    letter[18] = 'x';
    // A raw series whose 1960 line has a blank after its year: "    11", "0   11", ... would read
    // 0.11 0.11 1.11 ... 8.11.
    std::string shifted = "B       1955   110   110   110   110   110\nB       1960 ";
    for (int k = 0; k < 10; ++k)
        shifted += "   110";
    shifted += "\nB       1970   999\n";
    // A blank put in before the last depth: "  1" and a "2" past column 80, no depth of 1.
    std::string pushed = letter;
    pushed[18] = '0';
    pushed.insert(77, " ");
    // Three title lines before the damaged first decade line: the file is still a chronology file,
    // read from that line and the damage said.
    const std::string titles = "SITE   1 A site\nSITE   2 Its place\nSITE   3 Its people\n";
    // The first decade line joined to the last title line (its line end lost): read from column
    // 20 of that line, said; the decade is not lost.
    std::string whole = letter, all1950;
    whole[18] = '0';
    for (int k = 0; k < 10; ++k)
        all1950 += formats_fmt(" %.3f", (1000 + k) / 1000.0);
    const std::string joined = titles.substr(0, titles.size() - 1) + whole + "\n" + rest;
    const auto joined_said = [](const std::string& file) {
        return " {" + file +
               " line 3 - a decade line joined to the title line at column 20: read as SITE's 1950 line}";
    };
    // SITE's 1960 line with a blank moved into its year ("SITE 1 960"): no chronology "SITE 1" of
    // the years 960-969 where SITE's 1960 is due, but a damaged line, said.
    std::string moved = whole + "\n" + rest;
    moved.replace(81, 10, "SITE 1 960");
    // A title line of numbers in a published title (the site first on each line, not numbered in
    // its place): passed over and said with its line, the chronology read, not refused by its site.
    const std::string codes =
        "SITE   1 A site\nSITE   1050 6512 2401 1950 1969\nSITE   3 Its people\n" + whole + "\n" + rest;
    const auto codes_said = [](const std::string& file) {
        return " {" + file +
               " line 2 - a line of numbers between title lines passed over: \"SITE   1050 6512 2401 19\"}";
    };
    // The first decade line broken in its year by a line end: read as one line, said.
    const std::string split = whole.substr(0, 8) + "\n" + whole.substr(8) + "\n" + rest;
    const auto split_said = [](const std::string& file) {
        return " {" + file +
               " line 1 - the 1950 line goes on in line 2 (a line end inside it): read as one line}";
    };
    expect_both({
        {"joined.crn", joined, true, "read [ 1950:" + all1950 + values + "]" + joined_said("joined.crn"),
         "read [index 1950:" + all1950 + values + "]" + joined_said("joined.crn")},
        {"codes.crn", codes, true, "read [ 1950:" + all1950 + values + "]" + codes_said("codes.crn"),
         "read [index 1950:" + all1950 + values + "]" + codes_said("codes.crn")},
        {"split.crn", split, true, "read [SITE 1950:" + all1950 + values + "]" + split_said("split.crn"),
         "read [index 1950:" + all1950 + values + "]" + split_said("split.crn")},
        {"moved.crn", moved, true,
         "not read {moved.crn - SITE not read: line 2, columns 1-10 \"SITE 1 960\": no site and year of a "
         "decade line}",
         "not read {moved.crn - SITE not read: line 2, columns 1-10 \"SITE 1 960\": no site and year of a "
         "decade line}"},
        {"titled.crn", titles + letter + "\n" + rest, true,
         "not read {titled.crn - SITE not read: line 4, value 2 (columns 18-21) \"1x01\": no number, \"x\" "
         "at column 19}",
         "not read {titled.crn - SITE not read: line 4, value 2 (columns 18-21) \"1x01\": no number, \"x\" "
         "at column 19}"},
        {"pushed.crn", pushed + "\n" + rest, true,
         "not read {pushed.crn - SITE not read: line 1, text past column 80 \"2\"}",
         "not read {pushed.crn - SITE not read: line 1, text past column 80 \"2\"}"},
        {"letter.crn", letter + "  STD\n" + rest, true,
         "not read {letter.crn - SITE not read: line 1, value 2 (columns 18-21) \"1x01\": no number, \"x\" "
         "at column 19}",
         "not read {letter.crn - SITE not read: line 1, value 2 (columns 18-21) \"1x01\": no number, \"x\" "
         "at column 19}"},
        {"std.crn", damaged + "  STD\n" + rest, true,
         "not read {std.crn - SITE not read: line 1, depth 1 (columns 15-17) \"0 1\": a blank between digits "
         "at column 16}",
         "not read {std.crn - SITE not read: line 1, depth 1 (columns 15-17) \"0 1\": a blank between digits "
         "at column 16}"},
        // "  2 50" is one damaged value, not 2 and 50; " 1 2" and " 3 4" are no 12 and 34.
        {"shifted.fh",
         heid_block("KeyCode=A\nDateBegin=1900\nLength=3\nUnit=1/100 mm\n", "  2 50   273   300\n"), false,
         "not read {shifted.fh - A not read: no number in 1900 (line 7): \"2 50\", a blank at column 4} "
         "{shifted.fh - 1 of 1 series not read}",
         "not read {shifted.fh - A not read: no number in 1900 (line 7): \"2 50\", a blank at column 4} "
         "{shifted.fh - 1 of 1 series not read}"},
        {"shifted.rwm",
         formats_fmt("%8d=N%8d=I %-12s%34s -2(19F4.0)~\n", 3, 1990, "A", "") + " 1 2 3 41000\n", false,
         "not read {shifted.rwm - A not read: no number in 1990 (line 2): \"1 2\", a blank at column 3} "
         "{shifted.rwm - 1 of 1 series not read}",
         "not read {shifted.rwm - A not read: no number in 1990 (line 2): \"1 2\", a blank at column 3} "
         "{shifted.rwm - 1 of 1 series not read}"},
        {"shifted.rwl", "A       1955   100   200   999\n" + shifted, false,
         "read [A 1955: 1.000 2.000] {shifted.rwl - B not read: line 3, value 2 (columns 19-24) \"0   11\": "
         "a blank between digits at column 20} {shifted.rwl - 1 of 2 series not read}",
         "read [A 1955: 1.000 2.000] {shifted.rwl - B not read: line 3, value 2 (columns 19-24) \"0   11\": "
         "a blank between digits at column 20} {shifted.rwl - 1 of 2 series not read}"},
        {"zeros.crn", zeros, true, read37k + left("zeros.crn"), read37v + left("zeros.crn")},
        {"cut.crn", cut, true, read37k + left("cut.crn"), read37v + left("cut.crn")},
        {"blanks.crn", blanks, true, read37k, read37v},
        {"broken.crn", broken, true,
         "not read {broken.crn - SITE not read: line 1, depth 1 (columns 15-17) \"0 1\": a blank between "
         "digits at column 16}",
         "not read {broken.crn - SITE not read: line 1, depth 1 (columns 15-17) \"0 1\": a blank between "
         "digits at column 16}"},
    });
}

// Chronology lines as they come damaged or unusual, read alike by both programs and said with
// their line: text after a blank past column 80 is passed over ("  5  123"), where a depth pushed
// into column 81 or a decade line joined on stays damage; a line that ends inside a pair; a decade
// line split in two by a line end inside it (read as one line), or its label split off (passed
// over). A damaged first decade line (a letter for a depth, a letter among fields that run
// together) is a line of numbers, never a title: its chronology is not read, said, and the next
// one is read by both (Vimo reads the first chronology Kesta reads), with or without title lines.
TEST_F(Formats, ChronologyLinesDamagedOrUnusualReadAlikeAndSaid) {
    const auto line = [](const std::string& site, int year, const std::vector<int>& v, int depth) {
        std::string l = formats_fmt("%-6.6s%4d", site.c_str(), year);
        for (std::size_t k = 0; k < 10; ++k)
            l += k < v.size() ? formats_fmt("%4d%3d", v[k], depth) : std::string("9990  0");
        return l;
    };
    const std::vector<int> v50 = {901, 902, 903, 904, 905, 906, 907, 908, 909, 910},
                           v60 = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010};
    const std::string abc50 = line("ABC", 1950, v50, 5), abc60 = line("ABC", 1960, v60, 5),
                      abc70 = line("ABC", 1970, {950}, 5);
    const std::string abc = abc50 + "\n" + abc60 + "\n" + abc70 + "\n";
    const std::string def = line("DEF", 1900, {700, 701}, 5) + "\n";
    const std::string values =
        " 0.901 0.902 0.903 0.904 0.905 0.906 0.907 0.908 0.909 0.910 1.001 1.002 1.003 "
        "1.004 1.005 1.006 1.007 1.008 1.009";
    const std::string abc_k = "read [ABC 1950:" + values + " 1.010 0.950]",
                      abc_v = "read [index 1950:" + values + " 1.010 0.950]";
    const std::string def_k = "read [DEF 1900: 0.700 0.701]", def_v = "read [index 1900: 0.700 0.701]";
    // A chronology refused, as the raw readers say a series refused.
    const auto refused = [](const std::string& file, const std::string& why) {
        return " {" + file + " - " + why + "}";
    };
    // The 1950 line damaged: a letter for its first depth, before a value apart from it ("x 902").
    std::string word = abc50;
    word[16] = 'x';
    // Values of 1000 and more beside depths over 99 run together; one letter among them.
    std::string run = line("ABC", 1950, v60, 123);
    run[30] = 'x';
    const std::string titles = std::string(20, ' ') + "A site\nOptions\nMore options\n";
    const std::string tail_said = " {tail.crn line 2 - \"123\" after column 80 passed over}";
    const std::string cut_said =
        " {cut.crn line 2 - the line ends at column 79, inside the pair of 1969: read as it "
        "stands}";
    const std::string split_said =
        " {split.crn line 2 - the 1960 line goes on in line 3 (a line end inside it): read "
        "as one line}";
    const std::string label_said =
        " {label.crn line 2 - \"STD\" between ABC's 1950 and 1960 lines passed over}";
    expect_both({
        {"tail.crn", abc50 + "\n" + abc60 + "  123\n" + abc70 + "\n", true, abc_k + tail_said,
         abc_v + tail_said},
        {"pushed.crn",
         abc50 + "\n" + abc60.substr(0, 77) + " " + abc60.substr(77) + "\n" + abc70 + "\n" + def, true,
         def_k + refused("pushed.crn", "ABC not read: line 2, text past column 80 \"5\""),
         def_v + refused("pushed.crn", "ABC not read: line 2, text past column 80 \"5\"")},
        {"joined.crn", abc50 + "  STD" + abc60 + "\n" + abc70 + "\n" + def, true,
         def_k + refused("joined.crn", "ABC not read: line 1, text past column 80 \"STDABC   196\""),
         def_v + refused("joined.crn", "ABC not read: line 1, text past column 80 \"STDABC   196\"")},
        {"cut.crn", abc50 + "\n" + abc60.substr(0, 79) + "\n" + abc70 + "\n", true,
         "read [ABC 1950:" + values + " -1.000 0.950]" + cut_said,
         "read [index 1950:" + values + " -1.000 0.950]" + cut_said},
        {"split.crn", abc50 + "\n" + abc60.substr(0, 45) + "\r" + abc60.substr(45) + "\n" + abc70 + "\n",
         true, abc_k + split_said, abc_v + split_said},
        {"label.crn", abc50 + "\r  STD\n" + abc60 + "\n" + abc70 + "\n", true, abc_k + label_said,
         abc_v + label_said},
        {"word.crn", word + "\n" + abc60 + "\n" + abc70 + "\n" + def, true,
         def_k +
             refused("word.crn",
                     "ABC not read: line 1, depth 1 (columns 15-17) \"  x\": no number, \"x\" at column 17"),
         def_v +
             refused("word.crn",
                     "ABC not read: line 1, depth 1 (columns 15-17) \"  x\": no number, \"x\" at column 17")},
        {"titled.crn", titles + word + "\n" + abc60 + "\n" + abc70 + "\n" + def, true,
         def_k +
             refused(
                 "titled.crn",
                 "A site not read: line 4, depth 1 (columns 15-17) \"  x\": no number, \"x\" at column 17"),
         // Vimo names the chronology by its site: it keeps no titles.
         def_v +
             refused("titled.crn",
                     "ABC not read: line 4, depth 1 (columns 15-17) \"  x\": no number, \"x\" at column 17")},
        {"run.crn", run + "\n" + abc60 + "\n" + abc70 + "\n" + def, true,
         def_k +
             refused("run.crn",
                     "ABC not read: line 1, depth 3 (columns 29-31) \"12x\": no number, \"x\" at column 31"),
         def_v +
             refused("run.crn",
                     "ABC not read: line 1, depth 3 (columns 29-31) \"12x\": no number, \"x\" at column 31")},
    });
}

// A line that repeats the line before it where the layout gives each line a place of its own is
// passed over, said with its line, in both programs: a Tucson line of the series' name and the
// year of the line before (the series' first line, a middle one, its last with the end marker, a
// series of one line) and a chronology's decade line, each also copied twice. A Tucson line of that name and
// year with other values is no copy: its series is refused as before. A chronology's title of more than three
// lines is read: a line that repeats the line before it, and the lines past the third, are said as passed
// over.
TEST_F(Formats, LinesRepeatedArePassedOverAndSaid) {
    const std::string ab56 = "AB01    1956   110   111   112   113\n",
                      ab60 = "AB01    1960   120   121   122   123   124   125   126   127   128   129\n",
                      ab70 = "AB01    1970   130   131   999\n", cd = "CD02    1990     7     8   999\n";
    const std::string read_ab = "read [AB01 1956: 1.100 1.110 1.120 1.130 1.200 1.210 1.220 1.230 1.240 "
                                "1.250 1.260 1.270 1.280 1.290 1.300 1.310] [CD02 1990: 0.070 0.080]";
    const auto raw = [](const std::string& f, const std::string& text, const std::string& gave) {
        return Both{f, text, false, gave, gave};
    };
    const std::string other = "AB01    1960   120   121   122   123   124   125   126   127   128   130\n";
    const std::string refused =
        "read [CD02 1990: 0.070 0.080] {other.rwl - AB01 not read: line 3, year 1960 where 1970 is due} "
        "{other.rwl - 1 of 2 series not read}";
    const std::string c50 = decade("ABC", 1950, {901, 902, 903, 904, 905, 906, 907, 908, 909, 910}),
                      c60 = decade("ABC", 1960, {1001, 1002}), name = std::string(20, ' ') + "A site\n";
    const std::string read_c = " [A site 1950: 0.901 0.902 0.903 0.904 0.905 0.906 0.907 0.908 0.909 0.910 "
                               "1.001 1.002]";
    const auto chron = [&](const std::string& f, const std::string& text, const std::string& said) {
        std::string v = read_c;
        v.replace(v.find("A site"), 6, "index");
        return Both{f, text, true, "read" + read_c + said, "read" + v + said};
    };
    expect_both({
        raw("first.rwl", ab56 + ab56 + ab60 + ab70 + cd,
            read_ab + " {first.rwl line 2 - AB01 1956: repeats line 1, passed over}"),
        raw("middle.rwl", ab56 + ab60 + ab60 + ab70 + cd,
            read_ab + " {middle.rwl line 3 - AB01 1960: repeats line 2, passed over}"),
        raw("twice.rwl", ab56 + ab60 + ab60 + ab60 + ab70 + cd,
            read_ab + " {twice.rwl line 3 - AB01 1960: repeats line 2, passed over} {twice.rwl line 4 - AB01 "
                      "1960: repeats line 2, passed over}"),
        raw("last.rwl", ab56 + ab60 + ab70 + ab70 + cd,
            read_ab + " {last.rwl line 4 - AB01 1970: repeats line 3, passed over}"),
        raw("one.rwl", ab56 + ab60 + ab70 + cd + "\n" + cd,
            read_ab + " {one.rwl line 6 - CD02 1990: repeats line 4, passed over}"),
        raw("other.rwl", ab56 + ab60 + other + ab70 + cd, refused),
        chron("decade.crn", name + c50 + c50 + c60,
              " {decade.crn line 3 - repeats line 2 (ABC's 1950 line), passed over}"),
        chron("twice.crn", name + c50 + c50 + c50 + c60,
              " {twice.crn line 3 - repeats line 2 (ABC's 1950 line), passed over} {twice.crn line 4 - "
              "repeats line 3 (ABC's 1950 line), passed over}"),
        chron("end.crn", name + c50 + c60 + c60,
              " {end.crn line 4 - repeats line 3 (ABC's 1960 line), passed over}"),
        chron("titles.crn", name + "Options\nMore options\n" + c50 + c60, ""),
        chron("short.crn", name + name + c50 + c60, ""), // a title of three lines, one a copy
        chron("copy.crn", name + name + "Options\nMore options\n" + c50 + c60,
              " {copy.crn line 2 - repeats line 1, passed over}"),
        chron("fourth.crn", name + "Options\nMore options\nYet more options\n" + c50 + c60,
              " {fourth.crn line 4 - a title line past the third passed over: \"Yet more options\"}"),
        chron("long.crn", name + "Options\nMore options\n\nNotes\nMore notes\nLast notes\n" + c50 + c60,
              " {long.crn lines 5-7 - 3 title lines past the third passed over}"),
    });
    // After a long title, a damaged first decade line costs its chronology only, in both.
    std::string bad50 = c50;
    bad50[16] = 'x';
    const std::string past = " {damaged.crn line 4 - a title line past the third passed over: \"Yet more\"}",
                      damaged_said =
                          " {damaged.crn - A site not read: line 5, depth 1 (columns 15-17) \"  x\": no "
                          "number, \"x\" at column 17}";
    expect_both(
        {{"damaged.crn",
          name + "Options\nMore options\nYet more\n" + bad50 + c60 + decade("DEF", 1900, {700, 701}), true,
          "read [DEF 1900: 0.700 0.701]" + past + damaged_said,
          "read [index 1900: 0.700 0.701]" + past +
              " {damaged.crn - ABC not read: line 5, depth 1 (columns 15-17) \"  x\": no number, \"x\" "
              "at column 17}"}});
}

// Units by their size in both programs; two Unit lines of one block that disagree are said, the
// last in force.
TEST_F(Formats, HeidelbergUnitsBySizeAndUnitLinesThatDisagree) {
    const std::string fh =
        heid_block("KeyCode=A\nDateBegin=1900\nLength=2\nUnit=0.01 mm\n", "   452   100\n") +
        heid_block("KeyCode=B\nDateBegin=1900\nLength=2\nUnit=1/10 mm\n", "    45    10\n") +
        heid_block("KeyCode=C\nDateBegin=1900\nLength=2\nUnit=micron\n", "  4520  1000\n") +
        heid_block("KeyCode=D\nUnit=1/100 mm\nDateBegin=1900\nLength=2\nUnit=1/1000 mm\n", "  4520  1000\n");
    const std::string values = "[A 1900: 4.520 1.000] [B 1900: 4.500 1.000] [C 1900: 4.520 1.000] "
                               "[D 1900: 4.520 1.000]";
    const std::string said =
        " {units.fh - D: Unit=1/100 mm and Unit=1/1000 mm (line 27) disagree, values read in 1/1000 mm}";
    expect_both({{"units.fh", fh, false, "read " + values + said, "read " + values + said}});
}

// A line of values off its fields (a tab for blanks, a blank added or lost between two values) is
// read by its blanks where they give the values its place is due, said with its line and years,
// in both programs and every layout that has fields; a blank line among the values is passed over
// and named. Where the blanks give more or fewer values than due (a blank inside a value, two
// values run together) no value is moved to another year: the series is not read, the character
// and column that broke the line named.
TEST_F(Formats, LinesOffTheirFieldsAreReadByTheirBlanks) {
    std::vector<int> v; // 0.10 to 0.82 mm from 1901, at least two blanks before each
    for (int j = 0; j < 25; ++j)
        v.push_back(10 + 3 * j);
    // Values from 1901: Heidelberg lines 7-9 ten a line in 6 columns (line 8 holds 1911-1920, its
    // fourth value 49 in columns 19-24); compact lines 2-4 ten a line in 4 columns (line 3: 1911-1920,
    // 49 in columns 13-16), or eight in 5 columns (line 3: 1909-1916, 43 in columns 16-20).
    const std::string heid = fixtures::heidel("A", 1901, v, "1/100 mm"),
                      heid15 = fixtures::heidel("A", 1901, std::vector<int>(v.begin(), v.begin() + 15),
                                                "1/100 mm"),
                      c4 = fixtures::compact_header(25, 1901, "A", " -2", "(10F4.0)") +
                           fixtures::compact_values(fixtures::texts(v), 10, 4),
                      c5 = fixtures::compact_header(25, 1901, "A", " -2", "(8F5.0)") +
                           fixtures::compact_values(fixtures::texts(v), 8, 5);
    // The text with `erase` characters at column `col` of line `line` replaced by `put`.
    const auto at = [](std::string t, int line, int col, std::size_t erase, const std::string& put) {
        std::size_t p = 0;
        for (int l = 1; l < line; ++l)
            p = t.find('\n', p) + 1;
        return t.replace(p + static_cast<std::size_t>(col - 1), erase, put);
    };
    std::string values;
    for (int x : v)
        values += formats_fmt(" %.3f", x / 100.0);
    const auto read = [&](const std::string& file, const std::string& said) {
        return "read [A 1901:" + values + "] {" + file + " - A: " + said + "}";
    };
    const auto refused = [](const std::string& file, const std::string& why) {
        return "not read {" + file + " - A not read: " + why + "} {" + file + " - 1 of 1 series not read}";
    };
    const std::string
        h8 = "line 8 off its 6-column fields: read by its blanks; check 1911-1920",
        g4 = "line 3 off its grid of 10 values of 4 columns: read by its blanks; check 1911-1920",
        g5 = "line 3 off its grid of 8 values of 5 columns: read by its blanks; check 1909-1916";
    const struct {
        std::string file, text, gives;
    } cases[] = {
        {"tab.fh", at(heid, 8, 19, 4, "\t"), read("tab.fh", h8)},
        {"added.fh", at(heid, 8, 19, 0, " "), read("added.fh", h8)},
        {"lost.fh", at(heid, 8, 19, 1, ""), read("lost.fh", h8)},
        {"blank.fh", at(heid, 8, 1, 0, "\n"), read("blank.fh", "line 8 blank among its values, passed over")},
        {"inside.fh", at(heid, 8, 24, 0, " "),
         refused("inside.fh", "line 8, values off their 6-column fields from 1911: a blank at column 24; its "
                              "blanks give 11 values where 10 are due")},
        // The first line off, the block's only line of fields its short last one: ten are due.
        {"first.fh", at(heid15, 7, 19, 4, "\t"),
         "read [A 1901:" + values.substr(0, 15 * 6) +
             "] {first.fh - A: line 7 off its 6-column fields: read by its blanks; check 1901-1910}"},
        {"run.fh", at(heid, 8, 25, 4, ""),
         refused("run.fh",
                 "line 8, values off their 6-column fields from 1911: a blank at column 27; its blanks "
                 "give 9 values where 10 are due")},
        {"tab4.rwm", at(c4, 3, 13, 2, "\t"), read("tab4.rwm", g4)},
        {"added4.rwm", at(c4, 3, 13, 0, " "), read("added4.rwm", g4)},
        {"lost4.rwm", at(c4, 3, 13, 1, ""), read("lost4.rwm", g4)},
        {"blank4.rwm", at(c4, 3, 1, 0, "\n"),
         read("blank4.rwm", "line 3 blank among its values, passed over")},
        {"inside4.rwm", at(c4, 3, 16, 0, " "),
         refused("inside4.rwm", "line 3 holds 41 columns, off its grid of 10 values of 4 columns: a blank at "
                                "column 16; its blanks give 11 values where 10 are due")},
        {"run4.rwm", at(c4, 3, 17, 2, ""),
         refused("run4.rwm", "line 3 holds 38 columns, off its grid of 10 values of 4 columns: a blank at "
                             "column 19; its blanks give 9 values where 10 are due")},
        {"tab5.rwm", at(c5, 3, 16, 3, "\t"), read("tab5.rwm", g5)},
        {"added5.rwm", at(c5, 3, 16, 0, " "), read("added5.rwm", g5)},
        {"lost5.rwm", at(c5, 3, 16, 1, ""), read("lost5.rwm", g5)},
        {"blank5.rwm", at(c5, 3, 1, 0, "\n"),
         read("blank5.rwm", "line 3 blank among its values, passed over")},
        {"inside5.rwm", at(c5, 3, 20, 0, " "),
         refused("inside5.rwm", "line 3 holds 41 columns, off its grid of 8 values of 5 columns: a blank at "
                                "column 20; its blanks give 9 values where 8 are due")},
        {"run5.rwm", at(c5, 3, 21, 3, ""),
         refused("run5.rwm", "line 3 holds 37 columns, off its grid of 8 values of 5 columns: a blank at "
                             "column 23; its blanks give 7 values where 8 are due")},
    };
    std::vector<Both> both;
    for (const auto& c : cases)
        both.push_back({c.file, c.text, false, c.gives, c.gives});
    expect_both(both);
}

// A compact line whose values are written left inside their own columns reads as written, its
// trailing blanks keeping its last value inside its own; without them the line reads by its
// blanks, said.
TEST_F(Formats, CompactValuesWrittenLeftReadAsWritten) {
    std::string line;
    std::string values;
    for (int j = 0; j < 12; ++j) {
        line += formats_fmt("%-5d", 300 + j);
        values += formats_fmt(" %.3f", (300 + j) / 100.0);
    }
    const std::string head = fixtures::compact_header(12, 1990, "L", " -2", "(12F5.0)", "~");
    const std::string read = "read [L 1990:" + values + "]";
    const std::string trimmed =
        read + " {trimmed.rwm - L: line 2 off its grid of 12 values of 5 columns: read by its blanks; check "
               "1990-2001}";
    expect_both({
        {"left.rwm", head + line + "\n", false, read, read},
        {"trimmed.rwm", head + core::rtrim(line) + "\n", false, trimmed, trimmed},
    });
}

// Damage in a header that a reader still reads is said with its line, one rule in both programs:
// a compact header with a character lost from its first year (79 columns, 190 for 1900), an
// exponent giving widths far too narrow (-22), a damaged exponent (its digits read with a minus,
// without a digit the width's usual unit, -3 for 5 columns, where Kesta and Vimo differ for a
// blank one); a Heidelberg date key given twice with other years (the last read). A date given
// twice alike is not said.
TEST_F(Formats, DamagedHeadersAreReadAsTheyStandAndSaid) {
    const std::string three = "   100   200   300\n";
    std::string h79 = fixtures::compact_header(3, 1900, "A", " -2", "(10F4.0)", "~");
    h79.erase(17, 1); // "    190=I"
    const std::string c5 = "  100  200  300\n";
    const std::string dates = "HEADER:\nKeyCode=A\nDateBegin=1900\n";
    const std::string u = "Length=3\nUnit=1/100 mm\nDATA:Tree\n";
    const struct {
        std::string file, text, gives;
    } cases[] = {
        {"h79.rwm", h79 + " 100 200 300\n",
         "read [A 190: 1.000 2.000 3.000] {h79.rwm line 1 - A: header off its columns, \"=I\" at column 18 "
         "where 19 is due: read as 3 rings from 190; check them}"},
        {"e22.rwm", fixtures::compact_header(3, 1900, "A", "-22", "(10F4.0)", "~") + " 100 200 300\n",
         "read [A 1900: 0.000 0.000 0.000] {e22.rwm line 1 - A: a mean ring width of 2e-20 mm, narrower "
         "than any tree grows: is its unit right?}"},
        {"q2.rwm", fixtures::compact_header(3, 1900, "A", " q2", "(15F5.0)", "~") + c5,
         "read [A 1900: 1.000 2.000 3.000] {q2.rwm line 1 - A: exponent \"q2\" damaged, read as -2 (values "
         "in "
         "1/100 mm)}"},
        {"x2.rwm", fixtures::compact_header(3, 1900, "A", "x-2", "(15F5.0)", "~") + c5,
         "read [A 1900: 1.000 2.000 3.000] {x2.rwm line 1 - A: exponent \"x-2\" damaged, read as -2 (values "
         "in 1/100 mm)}"},
        {"mx.rwm", fixtures::compact_header(3, 1900, "A", " -x", "(15F5.0)", "~") + c5,
         "read [A 1900: 0.100 0.200 0.300] {mx.rwm line 1 - A: exponent \"-x\" damaged, read as -3 (values "
         "in "
         "1/1000 mm)}"},
        {"begin2.fh", dates + "DateBegin=1950\n" + u + three,
         "read [A 1950: 1.000 2.000 3.000] {begin2.fh line 4 - A: DateBegin=1950 disagrees with "
         "DateBegin=1900 (line 3): read as 1950 to 1952}"},
        {"same2.fh", dates + "DateBegin=1900\n" + u + three, "read [A 1900: 1.000 2.000 3.000]"},
        {"end2.fh", "HEADER:\nKeyCode=A\nDateEnd=1902\nDateEnd=1952\n" + u + three,
         "read [A 1950: 1.000 2.000 3.000] {end2.fh line 4 - A: DateEnd=1952 disagrees with DateEnd=1902 "
         "(line 3): read as 1950 to 1952}"},
    };
    std::vector<Both> both;
    for (const auto& c : cases)
        both.push_back({c.file, c.text, false, c.gives, c.gives});
    expect_both(both);
}

// A key the readers take at the start of a free-text key's value (a comment, a place) is the text
// of that key, not a second key line: the block reads by its own keys, nothing said, in both
// programs. Without a "Unit=" line each program takes its own unit, as for any such block.
TEST_F(Formats, HeidelbergFreeTextBeginningWithAKeyIsText) {
    const auto block = [](const std::string& name, const std::string& free, const std::string& unit) {
        return "HEADER:\nKeyCode=" + name + "\nDateBegin=1900\n" + free + "\nLength=3\n" + unit +
               "DATA:Tree\n   152   160   170\n";
    };
    const std::string u = "Unit=1/100 mm\n";
    const std::string fh = block("A", "Comment=Length=12 before the bark was lost", u) +
                           block("B", "Comment=DateBegin=1940 in the old list", u) +
                           block("C", "Location=Unit=5 forest", u) +
                           block("D", "Comment=Unit=1/1000 mm was wrong, values are 1/100 mm", "");
    const std::string values = "read [A 1900: 1.520 1.600 1.700] [B 1900: 1.520 1.600 1.700] "
                               "[C 1900: 1.520 1.600 1.700] [D 1900: 1.520 1.600 1.700]";
    expect_both({{"free.fh", fh, false, values + " {free.fh - no Unit line, values of D read as 1/100 mm}",
                  values + " {free.fh - series without a \"Unit=\" line: 1 read in 1/100 mm}"}});
}

// Heidelberg and compact names longer than Vimo's 8-character ids: Kesta keeps them whole; Vimo
// cuts them and makes those that would repeat unique, said by name.
TEST_F(Formats, NamesCutToVimosIdsNeverRepeat) {
    const std::string u = "Unit=1/100 mm\n";
    const std::string fh = heid_block("KeyCode=MNOPQR001\nDateBegin=1900\nLength=2\n" + u, "   100   200\n") +
                           heid_block("KeyCode=MNOPQR002\nDateBegin=1900\nLength=2\n" + u, "   300   400\n");
    const std::string rwm =
        formats_fmt("%8d=N%8d=I %-12s%34s -2(16F5.0)~\n", 2, 1800, "MNOPQR001", "") + "  100  200\n" +
        formats_fmt("%8d=N%8d=I %-12s%34s -2(16F5.0)~\n", 2, 1800, "MNOPQR002", "") + "  300  400\n";
    const auto kesta = [](int first) {
        return "read [MNOPQR001 " + std::to_string(first) + ": 1.000 2.000] [MNOPQR002 " +
               std::to_string(first) + ": 3.000 4.000]";
    };
    const auto vimo = [](const std::string& file, int first) {
        return "read [MNOPQR00 " + std::to_string(first) + ": 1.000 2.000] [MNOPQR_2 " +
               std::to_string(first) + ": 3.000 4.000] {" + file +
               " - ids cut to 8 characters: MNOPQR001 as MNOPQR00, MNOPQR002 as MNOPQR_2}";
    };
    expect_both({
        {"names.fh", fh, false, kesta(1900), vimo("names.fh", 1900)},
        {"names.rwm", rwm, false, kesta(1800), vimo("names.rwm", 1800)},
    });
}

// A Heidelberg block is placed by its DateBegin= and Length= whatever order the keys stand in, in
// both programs; a DateEnd= that disagrees is said with the years read (a typo in a date is
// never read silently). A block without "DATA:" is said by name in both and gives its name to
// no other block.
TEST_F(Formats, HeidelbergKeysReadAlikeInEveryOrder) {
    const std::string u = "Unit=1/100 mm\n";
    const std::string ten = "   100   101   102   103   104   105   106   107   108   109\n";
    const std::string read1950 =
        "read [D1 1950: 1.000 1.010 1.020 1.030 1.040 1.050 1.060 1.070 1.080 1.090]";
    // Said with the line of each key: either may be the damaged one.
    const auto disagrees = [](const std::string& file, int end, int begin) {
        return " {" + file + " line " + std::to_string(end) +
               " - D1: DateEnd=1958 disagrees with DateBegin=1950 (line " + std::to_string(begin) +
               ") and 10 values: read as 1950 to 1959}";
    };
    const std::string d1 = read1950 + disagrees("d1.fh", 4, 3), d2 = read1950 + disagrees("d2.fh", 3, 5),
                      d3 = read1950 + disagrees("d3.fh", 4, 5);
    const std::string typo =
        "read [D1 1093: 1.000 1.010 1.020 1.030 1.040 1.050 1.060 1.070 1.080 1.090] {d4.fh "
        "line 4 - D1: DateEnd=1959 disagrees with DateBegin=1093 (line 3) and 10 values: read as 1093 "
        "to 1102}";
    // Lines joined where a line end was lost: a key after "HEADER:", two keys on one line; each
    // read as the key lines it holds, said with its line. A key name one character off a key the
    // readers take is said with its line, not passed over unsaid.
    const std::string three = "   100   200   300\n";
    const auto read_j = [](const std::string& name) { return "read [" + name + " 1900: 1.000 2.000 3.000]"; };
    const std::string hj = read_j("J1") + " {hj.fh line 1 - \"HEADER:KeyCode=J1\": a key line joined to its "
                                          "HEADER: line, read as KeyCode=J1}";
    const std::string kj = read_j("J2") + " {kj.fh line 2 - \"KeyCode=J2DateBegin=1900\": two key lines "
                                          "joined, read as KeyCode=J2 and DateBegin=1900}";
    const std::string uk = read_j("J3") + " {uk.fh line 5 - \"Unt=1/100 mm\": no key the readers know, "
                                          "passed over: is it Unit=?}";
    const std::string nodata = "read [nodata_2 1900: 1.000]" +
                               std::string(" {nodata.fh - a series without a name is named nodata_2}") +
                               " {Heidelberg block not read N1 - no DATA line, length or dates}" +
                               " {nodata.fh - 1 of 2 series not read}";
    expect_both({
        {"d1.fh", heid_block("KeyCode=D1\nDateBegin=1950\nDateEnd=1958\nLength=10\n" + u, ten), false, d1,
         d1},
        {"d2.fh", heid_block("KeyCode=D1\nDateEnd=1958\nLength=10\nDateBegin=1950\n" + u, ten), false, d2,
         d2},
        {"d3.fh", heid_block("KeyCode=D1\nLength=10\nDateEnd=1958\nDateBegin=1950\n" + u, ten), false, d3,
         d3},
        {"d4.fh", heid_block("KeyCode=D1\nDateBegin=1093\nDateEnd=1959\nLength=10\n" + u, ten), false, typo,
         typo},
        {"nodata.fh",
         "HEADER:\nKeyCode=N1\nDateBegin=1900\nLength=1\n" + u +
             heid_block("DateBegin=1900\nLength=1\n" + u, "   100\n"),
         false, nodata, nodata},
        {"hj.fh", "HEADER:KeyCode=J1\nDateBegin=1900\nLength=3\n" + u + "DATA:Tree\n" + three, false, hj, hj},
        {"kj.fh", heid_block("KeyCode=J2DateBegin=1900\nLength=3\n" + u, three), false, kj, kj},
        {"uk.fh", heid_block("KeyCode=J3\nDateBegin=1900\nLength=3\nUnt=1/100 mm\n" + u, three), false, uk,
         uk},
    });
}

// A series whose years run past this calendar year is read as written in every layout and by
// both programs, said with its file, line and last year (a damaged first year such as 19900);
// one that ends before it is not said.
TEST_F(Formats, YearsAfterThisYearAreReadAsWrittenAndSaid) {
    const std::string u = "Unit=1/100 mm\n";
    const auto said = [](const std::string& file, const std::string& names) {
        return " {" + file + " - years after this one, read as written: " + names + "; are the years right?}";
    };
    std::string crn = "SITE  2990";
    for (int k = 0; k < 10; ++k)
        crn += k < 3 ? formats_fmt("%4d%3d", 1000 + 100 * k, 5) : std::string("9990  0");
    const std::string late_rwm =
        "read [A 19900: 1.000 2.000 3.000]" + said("late.rwm", "A (line 1) ends in 19902");
    const std::string late_fh =
        "read [B 20897: 1.000 2.000 3.000] [D 1990: 1.000]" + said("late.fh", "B (line 3) ends in 20899");
    const std::string late_rwl = "read [C 2990: 1.000 2.000 3.000] [E 1990: 1.000 2.000]" +
                                 said("late.rwl", "C (line 1) ends in 2992");
    const std::string crn_said = said("late.crn", "SITE (line 1) ends in 2992");
    expect_both({
        {"late.rwm", formats_fmt("%8d=N%8d=I %-12s%34s -2(19F4.0)~\n", 3, 19900, "A", "") + " 100 200 300\n",
         false, late_rwm, late_rwm},
        {"late.fh",
         heid_block("KeyCode=B\nDateBegin=20897\nLength=3\n" + u, "   100   200   300\n") +
             heid_block("KeyCode=D\nDateEnd=1990\nLength=1\n" + u, "   100\n"),
         false, late_fh, late_fh},
        {"late.rwl", "C       2990   100   200   300   999\nE       1990   100   200   999\n", false,
         late_rwl, late_rwl},
        {"late.crn", crn + "\n", true, "read [SITE 2990: 1.000 1.100 1.200]" + crn_said,
         "read [index 2990: 1.000 1.100 1.200]" + crn_said},
    });
}

// Tucson files that two control flows once read apart, through the one parse: a first line
// padded to ten fields (its values past its decade zeros, or values said as not read), an id of
// 8 characters whose column 8 is "-" before a year after 999 (the sign of a year before -999), and a
// mistyped year inside a series (that series is refused, said, and the rest of the file read).
TEST_F(Formats, TucsonFirstLinesSignsAndYearsReadAlike) {
    const std::string rest = "AAA001  1960   110   111   999\n";
    const std::string padded =
        "AAA001  1953   100   101   102   103   104   105   106     0     0     0\n" + rest;
    const std::string spilled =
        "AAA001  1953   100   101   102   103   104   105   106     7     8     9\n" + rest;
    const std::string signs = "STUVWXY-1901   100   101   102   103   104   105   106   107   108\n"
                              "STUVWXY-1910   109   999\n" +
                              tucson("ABC", 1950, {5, 6}, 999);
    const std::string year = tucson("AAA001", 1950, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 999).substr(0, 73) +
                             "AAA001  1970    11   999\n" + tucson("BBB", 1950, {5}, 999);
    const std::string seven = "read [AAA001 1953: 1.000 1.010 1.020 1.030 1.040 1.050 1.060 1.100 1.110]";
    const std::string sign_end =
        "read [ABC 1950: 0.050 0.060] {signs.rwl - STUVWXY- not read: line 2, year -1910 where -1900 is due}"
        " {signs.rwl - 1 of 2 series not read}";
    const std::string year_end =
        "read [BBB 1950: 0.050] {year.rwl - AAA001 not read: line 2, year 1970 where 1960 is due}"
        " {year.rwl - 1 of 2 series not read}";
    expect_both({
        {"padded.rwl", padded, false, seven, seven},
        {"spilled.rwl", spilled, false,
         seven + " {spilled.rwl line 1 - AAA001: values past 1959 on the series' first line not read}",
         seven + " {spilled.rwl line 1 - AAA001: values past 1959 on the series' first line not read}"},
        {"signs.rwl", signs, false, sign_end, sign_end},
        {"year.rwl", year, false, year_end, year_end},
    });
}

// Tucson lines out of step with their series in both programs: text after blanks past column 72
// is passed over (also on every line of a file, its first included), and so is a number there on a one-line
// series among lines without one, said with its line; a value one column left of its line's other values ("
// 12 ", a last value ending early), a line one column left of the series' other lines (a digit lost from its
// first value) or right of them, and a first line's digit pushed past its decade are read as written and said
// with their line; a blank added to a name costs its series only. A series written left from one line on,
// right again on its last line (tx042.rwl's habit), reads without a word.
TEST_F(Formats, TucsonLinesOutOfStepAreSaidWithTheirLine) {
    // AB01 from 1956, one line a decade, in 0.01 mm; line k of the file is lines[k - 1].
    std::vector<std::string> lines = {
        "AB01    1956   110   111   112   113",
        "AB01    1960   120   121   122   123   124   125   126   127   128   129",
        "AB01    1970   130   131   132   133   999"};
    const std::string cd = "CD02    1990     7     8   999\n";
    const auto file = [](const std::vector<std::string>& l) {
        std::string t;
        for (const std::string& x : l)
            t += x + "\n";
        return t;
    };
    // AB01 with its line k replaced.
    const auto edit = [&](int k, const std::string& line) {
        std::vector<std::string> l = lines;
        l[static_cast<std::size_t>(k - 1)] = line;
        return file(l);
    };
    // "[AB01 1956: ...]" with the values of 1956 on in 0.01 mm.
    const auto ab = [](const std::vector<int>& v) {
        std::string s = "[AB01 1956:";
        for (int x : v)
            s += formats_fmt(" %.3f", x / 100.0);
        return s + "]";
    };
    const std::vector<int> w = {110, 111, 112, 113, 120, 121, 122, 123, 124,
                                125, 126, 127, 128, 129, 130, 131, 132, 133};
    const auto with = [&](int at, int v) {
        std::vector<int> x = w;
        x[static_cast<std::size_t>(at - 1956)] = v;
        return x;
    };
    const std::string cd_read = " [CD02 1990: 0.070 0.080]";
    // Written left from the file's second line on, right again on its last: a writer's habit.
    const std::string habit = "AB01    1956   110   111   112   113\n"
                              "AB01    1960  120   121   122   123   124   125   126   127   128   129 \n"
                              "AB01    1970  130   131   132   133   134   135   136   137   138   139 \n"
                              "AB01    1980   140   999\n";
    std::vector<int> h = w;
    for (int v : {134, 135, 136, 137, 138, 139, 140})
        h.push_back(v);
    const std::string step = "AB01    1956  110   111   112   113 \n" + lines[1] + "\n" +
                             "AB01    1970  130   131   132   133    999\n";
    const std::string said_step =
        " {step.rwl line 2 - AB01 1960: its values one column right of the series' other "
        "lines (value 1 \"   120\"), read as written}";
    const auto both = [](const std::string& f, const std::string& text, const std::string& gave) {
        return Both{f, text, false, gave, gave};
    };
    // Written left from the second line on to the last: the last line (or the first) one column
    // left of the two lines next to it is a digit lost from its first value; a short last line, or
    // one holding only its end marker, written left as the others, reads unsaid.
    const auto left = [](const std::string& first, const std::string& last) {
        return first + "\n" +
               "AB01    1960  120   121   122   123   124   125   126   127   128   129 \n"
               "AB01    1970  130   131   132   133   134   135   136   137   138   139 \n" +
               last + "\n";
    };
    std::vector<int> lw = w;
    for (int v : {134, 135, 136, 137, 138, 139, 140, 141})
        lw.push_back(v);
    const auto lw_with = [&](int at, int v) {
        std::vector<int> x = lw;
        x[static_cast<std::size_t>(at - 1956)] = v;
        return x;
    };
    expect_both({
        both("past.rwl",
             edit(2, lines[1] + "          STD") + core::rtrim(cd) + std::string(42, ' ') + "   1234\n",
             "read " + ab(w) + cd_read +
                 " {past.rwl line 2 - AB01: text past column 72 passed over: \"STD\"} {past.rwl line 4 - "
                 "CD02: a "
                 "number past column 72 passed over: \"1234\"}"),
        // Every line so, the first too: the file is still found to be Tucson.
        both(
            "coded.rwl",
            [&] {
                std::string t;
                for (const std::string& l : lines)
                    t += l + std::string(72 - l.size(), ' ') + "  STD\n";
                return t;
            }(),
            "read " + ab(w) +
                " {coded.rwl line 1 - AB01: text past column 72 passed over: \"STD\"} {coded.rwl line 2 - "
                "AB01: "
                "text past column 72 passed over: \"STD\"} {coded.rwl line 3 - AB01: text past column 72 "
                "passed "
                "over: \"STD\"}"),
        both("named.rwl",
             edit(2, "AB 01    1960   120   121   122   123   124   125   126   127   128   129") + cd,
             "read" + cd_read +
                 " {named.rwl - AB01 not read: line 2, name and year \"AB 01    1960\" one column off where "
                 "AB01's "
                 "1960 is due} {named.rwl - 1 of 2 series not read}"),
        both("first.rwl",
             edit(2, "AB01    1960   20   121   122   123   124   125   126   127   128   129") + cd,
             "read " + ab(with(1960, 20)) + cd_read +
                 " {first.rwl line 2 - AB01 1960: its values one column left of the series' other lines "
                 "(value 1 "
                 "\"   20 \"), read as written}"),
        // The same on the series' first line, and on its last line beside its end marker.
        both("edge1.rwl", edit(1, "AB01    1956   10   111   112   113") + cd,
             "read " + ab(with(1956, 10)) + cd_read +
                 " {edge1.rwl line 1 - AB01 1956: its values one column left of the series' other lines "
                 "(value 1 "
                 "\"   10 \"), read as written}"),
        both("edge3.rwl", edit(3, "AB01    1970   30   131   132   133   999") + cd,
             "read " + ab(with(1970, 30)) + cd_read +
                 " {edge3.rwl line 3 - AB01 1970: its values one column left of the series' other lines "
                 "(value 1 "
                 "\"   30 \"), read as written}"),
        both("blank.rwl",
             edit(2, "AB01    1960   120   121   12    123   124   125   126   127   128   129") + cd,
             "read " + ab(with(1962, 12)) + cd_read +
                 " {blank.rwl line 2 - AB01 1962: value 3 (columns 25-30) \"   12 \" one column left of the "
                 "line's "
                 "other values, read as 12}"),
        both("last.rwl",
             edit(2, "AB01    1960   120   121   122   123   124   125   126   127   128   19") + cd,
             "read " + ab(with(1969, 19)) + cd_read +
                 " {last.rwl line 2 - AB01 1969: value 10 (columns 67-72) \"   19\" one column left of the "
                 "line's "
                 "other values, read as 19}"),
        // A blank added inside 1959's 110 pushes its 0 past the first line's decade.
        both("pushed.rwl", edit(1, "AB01    1956   110   111   112    110") + cd,
             "read " + ab(with(1959, 11)) + cd_read +
                 " {pushed.rwl line 1 - AB01: values past 1959 on the series' first line not read}"),
        both("habit.rwl", habit + cd, "read " + ab(h) + cd_read),
        both("leftlast.rwl", left(lines[0], "AB01    1980  14   141   999 ") + cd,
             "read " + ab(lw_with(1980, 14)) + cd_read +
                 " {leftlast.rwl line 4 - AB01 1980: its values one column left of the series' other lines "
                 "(value 1 \"  14  \"), read as written}"),
        both("leftfirst.rwl",
             left("AB01    1956  11   111   112   113 ", "AB01    1980  140   141   999 ") + cd,
             "read " + ab(lw_with(1956, 11)) + cd_read +
                 " {leftfirst.rwl line 1 - AB01 1956: its values one column left of the series' other lines "
                 "(value 1 \"  11  \"), read as written}"),
        both("leftshort.rwl", left(lines[0], "AB01    1980  140   141   999 ") + cd,
             "read " + ab(lw) + cd_read),
        both("leftend.rwl", left(lines[0], "AB01    1980  999 ") + cd,
             "read " + ab(std::vector<int>(lw.begin(), lw.end() - 2)) + cd_read),
        both("step.rwl", step + cd, "read " + ab(w) + cd_read + said_step),
        both("dh.rwl", "D114   1959   628\nDH114   1960   120   121   999\n" + cd,
             "read [DH114 1960: 1.200 1.210]" + cd_read +
                 " {dh.rwl line 1 - a damaged data line? passed over as a header: D114   1959   628}"),
    });
}

// Where the two programs' documents ask for a difference, each program says what it took: the
// file, its text, what each reads and why they differ.
TEST_F(Formats, ProgramDifferencesAreNamedAndSaid) {
    const struct {
        std::string file, text, kesta, vimo, why;
    } cases[] = {
        {"nounit.fh", heid_block("KeyCode=H1\nDateBegin=1900\nLength=2\n", "   400   500\n"),
         "read [H1 1900: 4.000 5.000] {nounit.fh - no Unit line, values of H1 read as 1/100 mm}",
         "read [H1 1900: 0.400 0.500] {nounit.fh - series without a \"Unit=\" line: 1 in 1/1000 mm (mean "
         "value "
         "above 300)}",
         "a block without \"Unit=\": Kesta reads 1/100 mm, Vimo decides by the mean value (above 300: 1/1000 "
         "mm)"},
        {"noexp.rwm", formats_fmt("%8d=N%8d=I %-8s%38s  0(16F5.0)~\n", 2, 1800, "C1", "") + "  400  500\n",
         "read [C1 1800: 0.400 0.500] {noexp.rwm - no unit exponent, values of C1 read as 1/1000 mm}",
         "read [C1 1800: 4.000 5.000] {noexp.rwm - no unit exponent, values of C1 read as 1/100 mm}",
         "a compact header without an exponent and fields of other than 3 or 4 columns: Kesta reads "
         "1/1000 mm, Vimo 1/100 mm"},
        {"longid.fh", heid_block("KeyCode=MNOPQRSTU1\nDateBegin=1900\nLength=1\nUnit=1/100 mm\n", "   100\n"),
         "read [MNOPQRSTU1 1900: 1.000]",
         "read [MNOPQRST 1900: 1.000] {longid.fh - ids cut to 8 characters: MNOPQRSTU1 as MNOPQRST}",
         "Vimo's store holds ids of 8 characters, Kesta's names of 12"},
        {"wide.rwm", formats_fmt("%8d=N%8d=I %-8s%38s -2(10F6.0)~\n", 2, 1800, "C1", "") + "   400   500\n",
         "not read {Compact file unknown type wide.rwm}", "read [C1 1800: 4.000 5.000]",
         "a compact file whose first header has fields of other than 3, 4 or 5 columns: Kesta reads none of "
         "it, said; Vimo reads it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.why);
        const ReadBoth r = read_both(c.file, c.text, false, "\n");
        EXPECT_EQ(gave(r.kesta, r.kesta_said), c.kesta);
        EXPECT_EQ(gave(r.vimo, r.vimo_said), c.vimo);
    }
}

// ---- every file the tests hold, through both programs

namespace {

// A file the tests hold: its name as written in the work folder, its text, and whether Kesta
// reads it as a chronology.
struct Held {
    std::string file, text;
    bool index;
    bool every_end = true; // read under every line end, else under LF only
};

// The files written by the fixture writers for each layout, and the fixtures' garbage texts.
std::vector<Held> fixture_files() {
    using fixtures::ramp;
    std::vector<Held> held = {
        {"t.rwl",
         fixtures::tucson("OLD1", -1003, {120, 130, 140, 150, 160}, 999) +
             fixtures::tucson("NEG", -5, {7, 8, 9, 10, 11, 12}, -9999) +
             fixtures::tucson("AD", 1959, {250}, 999),
         false},
        {"c.rwm",
         fixtures::compact_header(3, 1800, "CF01", " -2", "(10F5.0)", "~") +
             fixtures::compact_values(fixtures::texts({100, 250, 75}), 10, 5) +
             fixtures::compact_header_left(4, -12, "CL02", -3, "(3F5.0)") +
             fixtures::compact_values(fixtures::texts({1500, 20, 3, 999}), 3, 5),
         false},
        {"h.fh",
         fixtures::heidel("H1", 1901, ramp(12, 100), "1/100 mm", 1, 6) +
             fixtures::heidel("H2", -30, {1500, 2500, 3500}, "1/1000 mm", 10, 6),
         false},
        {"x.crn", "TITLE ONE\nTITLE TWO\nTITLE THREE\n" + decade("SITE", 1950, {1001, 1002, 1003}), true},
    };
    const auto garbage = fixtures::garbage_texts();
    for (std::size_t g = 0; g < garbage.size(); ++g)
        held.push_back({"garbage" + std::to_string(g), garbage[g], false});
    return held;
}

// The real measurement files, and a sample of the demo tree: the first raw or chronology file
// of each folder, read under LF only (the whole tree is compared, once, in its own test).
std::vector<Held> real_and_demo_files() {
    namespace fs = std::filesystem;
    std::vector<Held> held;
    const std::vector<std::string> exts = {".raw", ".rwl", ".rwm", ".fh", ".crn"};
    auto add = [&](const fs::path& p, bool every_end) {
        const std::string ext = p.extension().string();
        // As LF text: files written with CR LF (the ITRDB ones) are read under every line end too.
        std::string text = fixtures::slurp(p);
        std::erase(text, '\r');
        held.push_back({p.filename().string(), text, ext == ".crn", every_end});
    };
    const fs::path real = fs::path(TR_SOURCE_DIR "/../shared/data/real");
    for (const fs::path& dir : {real, real / "public"})
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir))
                if (std::find(exts.begin(), exts.end(), e.path().extension().string()) != exts.end())
                    add(e.path(), true);
    std::vector<fs::path> demo;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TR_SOURCE_DIR "/demo")))
        if (e.is_regular_file() &&
            std::find(exts.begin(), exts.end(), e.path().extension().string()) != exts.end())
            demo.push_back(e.path());
    std::sort(demo.begin(), demo.end());
    for (std::size_t f = 0; f < demo.size(); ++f)
        if (f == 0 || demo[f].parent_path() != demo[f - 1].parent_path())
            add(demo[f], false);
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.file < b.file; });
    return held;
}

} // namespace

// Every file the tests hold (the fixture writers' files of each layout, their garbage, the real
// files, under every line end, and the demo tree's sample) read by both programs: both take the
// same names, years and values, or both say why not (see expect_alike, which holds the
// differences allowed; the hand-made cases of each layout's faults meet the same rule).
TEST_F(Formats, EveryFileTheTestsHoldReadsAlikeInBothPrograms) {
    std::vector<Held> files = fixture_files();
    const std::size_t fixtures_held = files.size();
    for (auto& h : real_and_demo_files())
        files.push_back(std::move(h));
    // The demo tree's sample was found (a folder of each program's sets holds one).
    EXPECT_GT(files.size(), fixtures_held + 20);
    for (const auto& h : files) {
        std::string lf_kesta, lf_vimo;
        for (const char* end : kEnds) {
            if (!h.every_end && std::string(end) != "\n")
                break;
            SCOPED_TRACE(h.file + " with " + end_name(end));
            const ReadBoth r = read_both(h.file, h.text, h.index, end);
            const std::string kesta = r.kesta_took + all(r.kesta_said), vimo = r.vimo_took + all(r.vimo_said);
            // The same under every line end as under LF.
            if (std::string(end) == "\n") {
                lf_kesta = kesta, lf_vimo = vimo;
            } else {
                EXPECT_EQ(kesta, lf_kesta);
                EXPECT_EQ(vimo, lf_vimo);
            }
        }
        std::filesystem::remove(h.file);
    }
}
