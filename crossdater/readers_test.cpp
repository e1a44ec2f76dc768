// Vimo's readers: layout detection, the Tucson raw, Heidelberg, compact and index readers, the
// missing-ring estimate, capacities, the real files of ../shared/data/real and broken files.
#include "crossdater/readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/text.h"
#include "crossdater/files.h"
#include "crossdater/store.h"
#include "crossdater/writers.h"
#include "platform/gfx.h"
#include "series/raw_format.h"
#include "testing/heard.h"
#include "testing/vimo_setup.h"

namespace {

using vimotest::messages;
using vimotest::write_file;

std::string readers_fmt(const char* f, auto... a) {
    char buf[512];
    std::snprintf(buf, sizeof buf, f, a...);
    return buf;
}

// ---- fixture writers (the layouts as documented)

// A Tucson raw series: values in file units, then the marker; a new line at each year divisible
// by 10; years of -1000 and below with "-" in column 8.
std::string readers_tucson(const std::string& id, int first, std::vector<int> v, int marker) {
    v.push_back(marker);
    std::string out, line;
    for (std::size_t j = 0; j < v.size(); ++j) {
        const int year = first + static_cast<int>(j);
        if (j == 0 || year % 10 == 0) {
            if (!line.empty())
                out += line + "\n";
            line = year <= -1000 ? readers_fmt("%-7.7s-%4d", id.c_str(), -year)
                                 : readers_fmt("%-8.8s%4d", id.c_str(), year);
        }
        line += readers_fmt("%6d", v[j]);
    }
    return out + line + "\n";
}

std::vector<int> readers_ramp(int n, int from) {
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        v[static_cast<std::size_t>(j)] = from + j;
    return v;
}

// A compact header: count, first year, id, exponent (3 columns), layout text (8 columns).
std::string compact_header(int n, int first, const std::string& id, const std::string& e,
                           const std::string& f) {
    return readers_fmt("%8d=N%8d=I %-8s%39s%3s%s~\n", n, first, id.c_str(), "", e.c_str(), f.c_str());
}

std::string compact_values(const std::vector<int>& v, int per, int w) {
    std::string out;
    for (std::size_t j = 0; j < v.size(); ++j) {
        out += readers_fmt("%*d", w, v[j]);
        if ((j + 1) % static_cast<std::size_t>(per) == 0 || j + 1 == v.size())
            out += "\n";
    }
    return out;
}

// A Heidelberg block from its key lines and values (10 per line, 6 columns).
std::string heidel(const std::vector<std::string>& keys, const std::vector<double>& v,
                   const std::string& data = "DATA:Tree") {
    std::string out = "HEADER:\n";
    for (const auto& k : keys)
        out += k + "\n";
    out += data + "\n";
    for (std::size_t j = 0; j < v.size(); ++j) {
        out += readers_fmt("%6g", v[j]);
        if ((j + 1) % 10 == 0 || j + 1 == v.size())
            out += "\n";
    }
    return out;
}

// A Tucson index file: id (6), first year, then (value, depth) per year from `first`; the first
// line's pairs before the first year and the last line's after the last year are 9990 / 0.
std::string readers_index_file(const std::string& id, int first, const std::vector<int>& v,
                               const std::vector<int>& d) {
    std::string out;
    const int dec = first >= 0 ? first / 10 * 10 : -((-first + 9) / 10) * 10;
    const int last = first + static_cast<int>(v.size()) - 1;
    for (int y0 = dec; y0 <= last; y0 += 10) {
        const int shown = y0 == dec ? first : y0;
        std::string line = shown <= -1000 ? readers_fmt("%-5.5s-%4d", id.c_str(), -shown)
                                          : readers_fmt("%-6.6s%4d", id.c_str(), shown);
        for (int y = y0; y < y0 + 10; ++y) {
            if (y < first || y > last)
                line += readers_fmt("%4d%3d", 9990, 0);
            else
                line += readers_fmt("%4d%3d", v[static_cast<std::size_t>(y - first)],
                                    d[static_cast<std::size_t>(y - first)]);
        }
        out += line + "\n";
    }
    return out;
}

class VimoRead : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        dir.enter("vimoread");
    }
    // Lists `name` as entry 1, detects its layout and reads it with the right reader.
    static bool load(const std::string& name) {
        vimotest::list_one(name);
        vimoutil::find_rftyp();
        switch (vimodata::rftype(1)) {
        case 1:
            return vimoutil::read_heidel();
        case 2:
            return vimoutil::read_compact();
        case 3:
            return vimoutil::read_raw();
        case 4:
            return vimoutil::read_ind();
        default:
            return false;
        }
    }
    static void expect_chain() {
        using namespace vimodata;
        EXPECT_EQ(ad(1), 1);
        for (int k = 1; k <= nc; ++k) {
            EXPECT_EQ(ad(k + 1) - ad(k), yr(k));
            EXPECT_EQ(ly(k), fy(k) + yr(k) - 1);
        }
    }
    static double width(int k, int j) { return vimodata::x(vimodata::ring_pos(k, j)); }
    static int flag(int k, int j) { return vimodata::xok(vimodata::ring_pos(k, j)); }
};

// ---- detection

TEST_F(VimoRead, DetectionTable) {
    testsupport::Heard heard;
    struct Case {
        std::string name, text;
        int kind, head;
    };
    const std::string t1953 = readers_tucson("AB01", 1953, readers_ramp(20, 100), 999);
    const std::vector<Case> cases = {
        {"t1953.rwl", t1953, 3, 0},
        {"t1950.rwl", readers_tucson("AB01", 1950, readers_ramp(20, 100), -9999), 3, 0},
        {"tneg5.rwl", readers_tucson("AB01", -5, readers_ramp(20, 100), 999), 3, 0},
        {"tneg1234.rwl", readers_tucson("AB01", -1234, readers_ramp(20, 100), 999), 3, 0},
        {"thead.rwl", "Site header one\nSecond header line here\n" + t1953, 3, 2},
        {"tblank.rwl", "\r\n   \r\n" + t1953, 3, 2},
        {"i1953.crn", readers_index_file("SITE", 1953, readers_ramp(30, 900), readers_ramp(30, 5)), 4, 0},
        {"i1950.crn", readers_index_file("SITE", 1950, readers_ramp(30, 900), readers_ramp(30, 5)), 4, 0},
        {"ineg5.crn", readers_index_file("SITE", -5, readers_ramp(30, 900), readers_ramp(30, 5)), 4, 0},
        {"i0.crn", readers_index_file("SITE", 0, readers_ramp(30, 900), readers_ramp(30, 5)), 4, 0},
        {"ineg10.crn", readers_index_file("SITE", -10, readers_ramp(30, 900), readers_ramp(30, 5)), 4, 0},
        {"ihead.crn",
         "A chronology\nof a site\nthree header lines\n" +
             readers_index_file("SITE", 1953, readers_ramp(30, 900), readers_ramp(30, 5)),
         4, 3},
        // The first decade line split by a line end after three title lines: a chronology file
        // past its damaged first line, which the reader starts at.
        {"isplit.crn",
         "A chronology\nof a site\nthree header lines\n" +
             readers_index_file("SITE", 1950, readers_ramp(30, 900), readers_ramp(30, 5)).insert(70, "\r"),
         4, 3},
        {"c2.rwm",
         compact_header(5, 1800, "CP01", " -2", "(10F6.0)") + compact_values(readers_ramp(5, 100), 10, 6), 2,
         0},
        {"c0.rwm",
         compact_header(5, 1800, "CP01", "   ", "(19F4.0)") + compact_values(readers_ramp(5, 100), 19, 4), 2,
         0},
        {"cblank.rwm",
         "\n\n" + compact_header(5, 1800, "CP01", " -3", "(19F4.0)") +
             compact_values(readers_ramp(5, 100), 19, 4),
         2, 0},
        {"h.fh", heidel({"KeyCode=H1", "DateBegin=1900", "Length=3"}, {100, 200, 300}), 1, 0},
        {"text.txt", "series pith.offset\n01A 79\n01B 92\n03A 148\n03B 48\n", 5, 0},
        {"hbad.fh", "HEAER:\nKeyCode=H1\nDATA:Tree\n   100   200\n", 5, 0},
        // A first line one value short of its decade is not the first line of a series.
        {"short.rwl", "AB01    1953   100   101   102   103   104   105\nAB01    1960   1\n", 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(c.name, c.text);
        vimotest::list_one(c.name);
        vimodata::rftype(1) = 0;
        vimodata::rfhead(1) = 99;
        vimoutil::find_rftyp();
        EXPECT_EQ(vimodata::rftype(1), c.kind);
        EXPECT_EQ(vimodata::rfhead(1), c.head);
        EXPECT_TRUE(messages().empty());
        // Finding the layout says nothing: the listing says a file of no known layout.
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        heard.clear();
    }
    // The first line of the 1953 series is 54 long: 72 - 6 x 3.
    EXPECT_EQ(core::rtrim(vimotest::lines_of("t1953.rwl")[0]).size(), 54u);
    // -5 takes 5 values (42 columns), -1234 four (36 columns).
    EXPECT_EQ(core::rtrim(vimotest::lines_of("tneg5.rwl")[0]).size(), 42u);
    EXPECT_EQ(core::rtrim(vimotest::lines_of("tneg1234.rwl")[0]).size(), 36u);
}

TEST_F(VimoRead, EmptyFileIsUnknownWithoutAReadError) {
    // The list names an empty file as such: no "fail err = -1" box.
    for (const std::string text : {"", "\n  \n\r\n"}) {
        gfx::erase();
        write_file("empty.rwl", text);
        vimotest::list_one("empty.rwl");
        testsupport::Heard heard;
        vimoutil::find_rftyp();
        EXPECT_EQ(vimodata::rftype(1), 5);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
    // A missing file: the open error.
    vimotest::list_one("nothere.rwl");
    vimotest::answer(1);
    vimoutil::find_rftyp();
    EXPECT_EQ(vimodata::rftype(1), 5);
    EXPECT_EQ(messages().back(), "Open nothere.rwl fail err =     2: No such file or directory");
}

// ---- Tucson raw

TEST_F(VimoRead, TucsonRawSeries) {
    using namespace vimodata;
    // 1953-1972 in 0.01 mm, marker alone on the next decade's line after 1959-1969's; 1950-1959
    // in 0.001 mm ending on a year ending in 9 (marker alone on the 1960 line); -5 to 3; -1234
    // to -985 (the id's column 8 comes from the first line without the sign).
    std::string text = readers_tucson("AB01", 1953, readers_ramp(20, 100), 999) +
                       readers_tucson("AB02", 1950, readers_ramp(10, 1000), -9999) +
                       readers_tucson("NEG5", -5, readers_ramp(9, 50), 999) +
                       readers_tucson("OLD1234X", -1234, readers_ramp(250, 10), 999);
    // Column 8 of the lines at -1230 .. -1000 holds the sign; from -990 on it holds 'X'.
    write_file("t.rwl", text);
    testsupport::Heard heard;
    ASSERT_TRUE(load("t.rwl"));
    ASSERT_EQ(nc, 4);
    expect_chain();
    EXPECT_EQ(nam(1), "AB01    ");
    EXPECT_EQ(fy(1), 1953);
    EXPECT_EQ(yr(1), 20);
    EXPECT_DOUBLE_EQ(width(1, 1), 1.00);
    EXPECT_DOUBLE_EQ(width(1, 20), 1.19);
    EXPECT_EQ(nam(2), "AB02    ");
    EXPECT_EQ(fy(2), 1950);
    EXPECT_EQ(yr(2), 10);
    EXPECT_EQ(ly(2), 1959);
    EXPECT_EQ(ad(2), 21);
    EXPECT_DOUBLE_EQ(width(2, 10), 1.009);
    EXPECT_EQ(fy(3), -5);
    EXPECT_EQ(ly(3), 3);
    EXPECT_DOUBLE_EQ(width(3, 6), 0.55);
    EXPECT_EQ(nam(4), "OLD1234X");
    EXPECT_EQ(fy(4), -1234);
    EXPECT_EQ(yr(4), 250);
    EXPECT_EQ(ly(4), -985);
    EXPECT_DOUBLE_EQ(width(4, 250), 2.59);
    for (int p = 1; p < ad(5); ++p)
        EXPECT_EQ(xok(p), 1);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
}

// Card numbers past column 72 on every line (rising through the file) are passed over, and a
// one-line series first in the file split in two by a CR is read as one line: both said, the
// series read as Kesta reads them.
TEST_F(VimoRead, TucsonRawCardNumbersAndASplitOneLineFirstSeries) {
    using namespace vimodata;
    std::istringstream lines(readers_tucson("AB01", 1953, readers_ramp(20, 100), 999) +
                             readers_tucson("AB02", 1995, {7, 8, 9}, 999));
    std::string carded;
    int k = 0;
    for (std::string l; std::getline(lines, l);)
        carded += l + std::string(72 - l.size(), ' ') + readers_fmt("%8d", ++k) + "\n";
    const std::string split =
        "AB02    1996     7  \r   8   999\n" + readers_tucson("AB01", 1953, readers_ramp(20, 100), 999);
    const struct {
        std::string what, text;
        std::vector<std::string> names;
        std::vector<int> first, rings;
        std::string said;
    } cases[] = {
        {"card numbers",
         carded,
         {"AB01    ", "AB02    "},
         {1953, 1995},
         {20, 3},
         "t.rwl lines 1-4: the number past column 72 on each line (a card number) passed over"},
        {"split one-line first series",
         split,
         {"AB02    ", "AB01    "},
         {1996, 1953},
         {2, 20},
         "t.rwl line 1 - AB02: line 2 goes on with it (a line split in two: a CR inside it?), read as "
         "one line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::erase();
        vimotest::answer(1);
        write_file("t.rwl", c.text);
        testsupport::Heard heard;
        ASSERT_TRUE(load("t.rwl"));
        gfx::test::clear_script();
        ASSERT_EQ(nc, 2);
        expect_chain();
        EXPECT_EQ(std::vector<std::string>(nam.begin(), nam.begin() + nc), c.names);
        EXPECT_EQ(std::vector<int>(fy.begin(), fy.begin() + nc), c.first);
        EXPECT_EQ(std::vector<int>(yr.begin(), yr.begin() + nc), c.rings);
        const int ab01 = c.names[0] == "AB01    " ? 1 : 2;
        EXPECT_DOUBLE_EQ(width(ab01, 20), 1.19);
        EXPECT_DOUBLE_EQ(width(3 - ab01, 2), 0.08);
        EXPECT_EQ(messages(), std::vector<std::string>{c.said});
        EXPECT_EQ(heard.said(), std::vector<std::string>{c.said});
    }
}

// A header line of four numbers before title lines joins no line in an LF file: Vimo reads
// every series, as Kesta does.
TEST_F(VimoRead, TucsonHeaderOfNumbersJoinsNoLine) {
    using namespace vimodata;
    const std::string text = "ABC  1950 1989 100 200\nABC  2 Somewhere                   Pine\n"
                             "ABC  3 Someone     1950 1989\n" +
                             readers_tucson("ABC001", 1950, readers_ramp(40, 100), 999) +
                             readers_tucson("ABC002", 1953, readers_ramp(30, 200), 999);
    gfx::erase();
    vimotest::answer(4); // the header lines refused as series, and their count
    write_file("t.rwl", text);
    ASSERT_TRUE(load("t.rwl"));
    gfx::test::clear_script();
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(std::vector<std::string>(nam.begin(), nam.begin() + nc),
              (std::vector<std::string>{"ABC001  ", "ABC002  "}));
    EXPECT_EQ(std::vector<int>(yr.begin(), yr.begin() + nc), (std::vector<int>{40, 30}));
    EXPECT_DOUBLE_EQ(width(1, 40), 1.39);
    for (const std::string& m : messages())
        EXPECT_EQ(m.find("goes on with it"), std::string::npos) << m;
}

TEST_F(VimoRead, LineEndsDoNotChangeWhatIsRead) {
    // CR LF line ends and a last line without its line end give the series of the LF file.
    using namespace vimodata;
    const std::string texts[] = {
        readers_tucson("AB01", 1953, readers_ramp(20, 100), 999) +
            readers_tucson("AB02", 1950, readers_ramp(10, 1000), -9999),
        compact_header(12, 1800, "CP01", " -2", "(10F6.0)") + compact_values(readers_ramp(12, 100), 10, 6),
        "HEADER:\nKeyCode=H1\nDateBegin=1900\nLength=12\nUnit=1/100 mm\nDATA:Tree\n" +
            compact_values(readers_ramp(12, 100), 10, 6),
    };
    testsupport::Heard heard;
    for (const std::string& lf : texts) {
        SCOPED_TRACE(lf.substr(0, 20));
        std::string crlf;
        for (char c : lf)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        crlf.resize(crlf.size() - 2);
        write_file("lf.txt", lf);
        ASSERT_TRUE(load("lf.txt"));
        const std::vector<std::string> names(nam.begin(), nam.begin() + nc);
        const std::vector<double> widths(x.begin(), x.begin() + ad(nc + 1) - 1);
        const std::vector<int> firsts(fy.begin(), fy.begin() + nc);
        write_file("crlf.txt", crlf);
        ASSERT_TRUE(load("crlf.txt"));
        EXPECT_EQ(std::vector<std::string>(nam.begin(), nam.begin() + nc), names);
        EXPECT_EQ(std::vector<double>(x.begin(), x.begin() + ad(nc + 1) - 1), widths);
        EXPECT_EQ(std::vector<int>(fy.begin(), fy.begin() + nc), firsts);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
}

TEST_F(VimoRead, TucsonRawSignStaysOutOfTheId) {
    // A series wholly before -999: every line carries the sign in column 8.
    write_file("old.rwl", readers_tucson("OLD", -1234, readers_ramp(30, 10), 999));
    ASSERT_TRUE(load("old.rwl"));
    ASSERT_EQ(vimodata::nc, 1);
    EXPECT_EQ(vimodata::nam(1), "OLD     ");
    EXPECT_EQ(vimodata::fy(1), -1234);
    EXPECT_EQ(vimodata::ly(1), -1205);
}

TEST_F(VimoRead, TucsonRawMissingRingsAndNewSeriesOnGap) {
    using namespace vimodata;
    // A missing ring (-9990 in 0.001 mm) and a series whose years jump: a new series.
    std::vector<int> v = readers_ramp(12, 1000);
    v[4] = -9990;
    std::string text =
        readers_tucson("M1", 1900, v, -9999) + readers_tucson("M2", 1900, readers_ramp(12, 3000), -9999);
    text += "M2      1950  2000  2000 -9999\n"; // same id, years not following: a series of its own
    write_file("m.rwl", text);
    ASSERT_TRUE(load("m.rwl"));
    ASSERT_EQ(nc, 3);
    EXPECT_EQ(fy(3), 1950);
    EXPECT_EQ(yr(3), 2);
    EXPECT_EQ(flag(1, 5), 0);
    // Year 1904: only M2 measured it (3.004); M1's level f = own total over the ring-number means.
    double own = 0.0, curve = 0.0;
    for (int j = 1; j <= 12; ++j) {
        if (j == 5)
            continue;
        own += (1000 + j - 1) / 1000.0;
        const double m2 = (3000 + j - 1) / 1000.0;
        const double m3 = j <= 2 ? 2.0 : -1.0;
        curve += m3 > 0 ? ((1000 + j - 1) / 1000.0 + m2 + m3) / 3.0 : ((1000 + j - 1) / 1000.0 + m2) / 2.0;
    }
    EXPECT_NEAR(width(1, 5), 3.004 * own / curve, 1e-12);
}

TEST_F(VimoRead, TucsonRawWithoutEndMarker) {
    // The second series has no marker: it is refused, as in Kesta, the series before it kept, and
    // counted among the series not read.
    write_file("nm.rwl", readers_tucson("A1", 1901, readers_ramp(12, 100), 999) +
                             "B1      1901   200   201   202   203   204   205   206   207   208\n"
                             "B1      1910   209   210   211\n");
    vimotest::answer(3);
    ASSERT_TRUE(load("nm.rwl"));
    ASSERT_EQ(vimodata::nc, 1);
    EXPECT_EQ(vimodata::nam(1), "A1      ");
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Bad end nm.rwl B1       1910 1900A1          ",
                                        "nm.rwl - B1 not read: no end marker; the file ends at line 4",
                                        "nm.rwl - 1 of 2 series not read"}));
}

// A line without a name ends the file; the lines after it are counted (their series among those
// not read), and a read error among them is said and makes the count a lower bound. The series
// before the line are kept.
TEST_F(VimoRead, TucsonRawLinesLeftAfterALineWithoutName) {
    const std::string head = readers_tucson("AB01", 1958, {100, 101}, 999) + // lines 1-2
                             std::string(8, ' ') + "1960   100   999\n";     // line 3
    const std::string rest = readers_tucson("AB02", 1950, {7, 8}, 999) + "AB03    1953   250   251 -9999\n";
    write_file("noname.rwl", head + rest);
    const std::size_t to_line_5 = head.size() + rest.find('\n') + 1; // line 4 read, then the error
    const struct {
        std::size_t fail_at;
        std::vector<std::string> said;
    } cases[] = {
        {0,
         {"noname.rwl line 3: a line without a name ends the file, 2 more series (2 lines) not read",
          "noname.rwl - 2 of 3 series not read"}},
        {to_line_5,
         {"noname.rwl line 3: a line without a name ends the file, at least 1 more series (1 line) not read",
          "Read2 noname.rwl line 5 fail err =     5: Input/output error",
          "noname.rwl - 1 of 2 series not read"}},
        {head.size(),
         {"noname.rwl line 3: a line without a name ends the file, at least 0 more series (0 lines) not read",
          "Read2 noname.rwl line 4 fail err =     5: Input/output error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fail_at);
        gfx::erase();
        vimotest::answer(static_cast<int>(c.said.size()));
        rawfmt::TextFile::fail_reads_after(c.fail_at, c.fail_at > 0 ? EIO : 0);
        const bool ok = load("noname.rwl");
        rawfmt::TextFile::fail_reads_after(0, 0);
        EXPECT_TRUE(ok);
        EXPECT_EQ(vimodata::nc, 1);
        EXPECT_EQ(vimodata::yr(1), 2);
        EXPECT_EQ(messages(), c.said);
        gfx::test::clear_script();
    }
}

TEST_F(VimoRead, TucsonRawLineBufferLimit) {
    // A series of 10010 rings is read from any first year (from a decade's first year, whose
    // lines hold buffer positions 1-10, 11-20, ..., and from a year ending in 1, 2-11, ...); one
    // of 10011 is refused by name with its line, the series around it kept.
    for (const int first : {-8000, -8001}) {
        SCOPED_TRACE(first);
        const std::size_t said = messages().size();
        write_file("fit.rwl", readers_tucson("LONG", first, std::vector<int>(10010, 150), 999));
        ASSERT_TRUE(load("fit.rwl"));
        EXPECT_EQ(vimodata::yr(1), 10010);
        EXPECT_EQ(vimodata::nam(1), "LONG    ");
        EXPECT_EQ(messages().size(), said);
        const std::string a = readers_tucson("A", 1950, {100, 101}, 999);
        const std::string b = readers_tucson("B", 1960, {200}, 999);
        const std::string text = a + readers_tucson("LONG", first, std::vector<int>(10011, 150), 999) + b;
        write_file("long.rwl", text);
        vimotest::answer(2);
        ASSERT_TRUE(load("long.rwl"));
        ASSERT_EQ(vimodata::nc, 2);
        EXPECT_EQ(vimodata::nam(1), "A       ");
        EXPECT_EQ(vimodata::nam(2), "B       ");
        EXPECT_EQ(vimodata::x(vimodata::ring_pos(2, 1)), 2.0);
        ASSERT_EQ(messages().size(), said + 2);
        EXPECT_EQ(messages()[said],
                  "Series too long in long.rwl, max=  10010: LONG from line 2 (10011 rings) not read");
        EXPECT_EQ(messages().back(), "long.rwl - 1 of 3 series not read");
        // Alone in its file: nothing read, the store as it was.
        write_file("only.rwl", readers_tucson("LONG", first, std::vector<int>(10011, 150), 999));
        vimotest::answer(2);
        EXPECT_FALSE(load("only.rwl"));
        EXPECT_EQ(vimodata::nam(1), "A       ");
        ASSERT_GE(messages().size(), 2u);
        EXPECT_EQ(messages()[messages().size() - 2],
                  "Series too long in only.rwl, max=  10010: LONG from line 1 (10011 rings) not read");
        EXPECT_EQ(messages().back(), "only.rwl - 1 of 1 series not read");
    }
}

TEST_F(VimoRead, SlotLimitLeavesRoomForChronologiesAndCopies) {
    // 10000 slots less 2 working copies less one chronology per list entry (here 3).
    vimodata::nfil = 3;
    std::string text;
    for (int i = 1; i <= 9995; ++i)
        text += readers_fmt("S%-7d1950   100   999\n", i);
    // Series of one ring: their first lines are short of a decade, so the reader is called
    // without the detection.
    write_file("many.rwl", text);
    vimotest::list_one("many.rwl");
    ASSERT_TRUE(vimoutil::read_raw());
    EXPECT_EQ(vimodata::nc, 9995);
    EXPECT_EQ(vimodata::ad(9996), 9996);
    // Past the room: the whole series that fit are kept, where the file was cut is said.
    text += readers_fmt("S%-7d1950   100   999\n", 9996) + readers_fmt("S%-7d1950   100   999\n", 9997);
    write_file("toomany.rwl", text);
    vimodata::reset();
    vimodata::nfil = 3;
    vimotest::answer(2);
    vimotest::list_one("toomany.rwl");
    EXPECT_TRUE(vimoutil::read_raw());
    EXPECT_EQ(vimodata::nc, 9995);
    EXPECT_EQ(vimodata::nam(9995), "S9995   ");
    EXPECT_EQ(
        messages(),
        (std::vector<std::string>{
            "toomany.rwl - Too many series, max=9995; from line 9996 on, 2 more series (2 lines) not read",
            "toomany.rwl - 2 of 9997 series not read"}));
}

// ---- Heidelberg

TEST_F(VimoRead, HeidelbergKeysUnitsAndSkippedBlocks) {
    using namespace vimodata;
    const std::string text =
        heidel({"KeyCode= AMK00011", "DateEnd=1910", "Length=5"},
               {400, 500, 450, 420, 480}) + // mean 450: /1000
        heidel({"KeyCode=H2", "DateBegin=1900", "Length=4", "DateEnd=1903"}, {150, 140, 160, 150}) + // /100
        heidel({"KeyCode=MEAN1", "DateBegin=1900", "Length=2", "DataFormat=Chrono"}, {100, 5, 100, 5},
               "DATA:Quadro") +
        heidel({"KeyCode=H3", "Unit=1/100 mm", "DateBegin=-20", "Length=3"}, {900, 800, 700}) +
        heidel({"KeyCode=H4", "Length=2", "DateBegin=1800", "Unit=1/1000 mm"}, {20.5, 30}) +
        heidel({"KeyCode=H5", "DateBegin=1700", "Length=3"}, {100, -999, 100});
    write_file("h.fh", text);
    vimotest::answer(3);
    ASSERT_TRUE(load("h.fh"));
    ASSERT_EQ(nc, 5);
    expect_chain();
    EXPECT_EQ(nam(1), "AMK00011");
    EXPECT_EQ(fy(1), 1906);
    EXPECT_EQ(ly(1), 1910);
    EXPECT_DOUBLE_EQ(width(1, 1), 0.4);
    EXPECT_EQ(fy(2), 1900);
    EXPECT_EQ(ly(2), 1903);
    EXPECT_DOUBLE_EQ(width(2, 2), 1.4);
    EXPECT_EQ(nam(3), "H3      ");
    EXPECT_EQ(fy(3), -20);
    EXPECT_DOUBLE_EQ(width(3, 1), 9.0); // a unit line wins over the mean
    EXPECT_EQ(fy(4), 1800);
    EXPECT_DOUBLE_EQ(width(4, 1), 0.0205);
    EXPECT_EQ(flag(5, 2), 0);
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_NE(messages()[1].find("MEAN1"), std::string::npos);
    EXPECT_EQ(messages()[2], "h.fh - 1 of 6 series not read");
    // The unit taken without a "Unit=" line is said.
    EXPECT_EQ(
        messages()[0],
        "h.fh - series without a \"Unit=\" line: 2 read in 1/100 mm, 1 in 1/1000 mm (mean value above 300)");
}

// A file ending in a block that is not read still says the units taken by the mean value and the
// names made for blocks without a key.
// Without a "Unit=" line the mean value chooses the unit: a mean of 300 is 1/100 mm, one just
// above it 1/1000 mm.
TEST_F(VimoRead, HeidelbergUnitByMeanAtItsBound) {
    using namespace vimodata;
    write_file("h.fh", heidel({"KeyCode=AT", "DateBegin=1900", "Length=2"}, {290, 310}) +
                           heidel({"KeyCode=ABOVE", "DateBegin=1900", "Length=2"}, {300, 301}));
    vimotest::answer(1);
    ASSERT_TRUE(load("h.fh"));
    ASSERT_EQ(nc, 2);
    EXPECT_DOUBLE_EQ(width(1, 1), 2.9);
    EXPECT_DOUBLE_EQ(width(2, 2), 0.301);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"h.fh - series without a \"Unit=\" line: 1 read in 1/100 mm, 1 in "
                                       "1/1000 mm (mean value above 300)"});
}

TEST_F(VimoRead, HeidelbergClosingNotesAreSaidWhenTheLastBlockIsNotRead) {
    using namespace vimodata;
    write_file("h.fh", heidel({"DateBegin=1906", "Length=2"}, {400, 500}) +
                           heidel({"KeyCode=MEAN1", "DateBegin=1900", "Length=2", "DataFormat=Chrono"},
                                  {100, 5, 100, 5}, "DATA:Quadro"));
    vimotest::answer(4);
    ASSERT_TRUE(load("h.fh"));
    ASSERT_EQ(nc, 1);
    EXPECT_DOUBLE_EQ(width(1, 1), 0.4);
    const std::vector<std::string> all = messages();
    const auto said = [&](const std::string& part) {
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& m) { return m.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(said("h.fh - series without a \"Unit=\" line: 1 in 1/1000 mm (mean value above 300)"));
    EXPECT_TRUE(said("without a name"));
}

// Blocks passed over are said once, also when a later block ends the file: a block that is not
// one value per ring, then a block whose count does not read (passed over, said with its line), or whose
// values end before its count with no block after them (the block refused, the file giving none).
TEST_F(VimoRead, HeidelbergSkippedBlocksAreSaidWhenALaterBlockFails) {
    const std::string skipped = heidel({"KeyCode=MEAN1", "DateBegin=1900", "Length=2", "DataFormat=Chrono"},
                                       {100, 5, 100, 5}, "DATA:Quadro");
    const std::string said = "Heidelberg block not read MEAN1 - mean curves: only single series are read";
    const struct {
        std::string tail;
        std::vector<std::string> said;
    } cases[] = {
        {"HEADER:\nKeyCode=H1\nDateBegin=1900\nLength=3x\nDATA:Tree\n   100   200   300\n",
         {"h.fh line 11 Length=3x is no count of rings: block H1 not read", said,
          "h.fh - 2 of 2 series not read"}},
        {"HEADER:\nKeyCode=H1\nDateBegin=1900\nLength=30\nDATA:Tree\n   100   200\n",
         {"h.fh - H1 not read: 2 of 30 values, the file ends at line 13", said,
          "h.fh - 2 of 2 series not read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        vimodata::reset();
        vimotest::add_core("KEEP", 1900, {1, 2, 3});
        gfx::erase();
        write_file("h.fh", skipped + c.tail);
        vimotest::answer(3);
        EXPECT_FALSE(load("h.fh"));
        EXPECT_EQ(messages(), c.said);
        EXPECT_EQ(vimodata::nc, 1);
        EXPECT_EQ(vimodata::nam(1), "KEEP    ");
        gfx::test::clear_script();
    }
}

TEST_F(VimoRead, HeidelbergSeriesLimit) {
    std::string text;
    for (int i = 1; i <= 5001; ++i)
        text +=
            heidel({"KeyCode=" + std::to_string(i), "DateBegin=1900", "Length=1", "Unit=1/100 mm"}, {100});
    write_file("big.fh", text);
    vimotest::answer(2);
    EXPECT_TRUE(load("big.fh"));
    EXPECT_EQ(vimodata::nc, 5000);
    EXPECT_EQ(vimodata::nam(5000), "5000    ");
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"big.fh - Too many Heidelberg series, max=5000; from line "
                                        "35001 on, 1 more series (7 lines) not read",
                                        "big.fh - 1 of 5001 series not read"}));
    // 5000 are read without a word.
    text.resize(text.rfind("HEADER:"));
    write_file("big.fh", text);
    gfx::erase();
    testsupport::Heard heard;
    ASSERT_TRUE(load("big.fh"));
    EXPECT_EQ(vimodata::nc, 5000);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
}

// ---- compact

TEST_F(VimoRead, CompactScalesAndSeries) {
    using namespace vimodata;
    const std::string text =
        compact_header(12, 1800, "CP01", " -2", "(10F6.0)") + compact_values(readers_ramp(12, 100), 10, 6) +
        compact_header(3, -10, "CP02", "   ", "(19F4.0)") + compact_values({1500, -999, 1200}, 19, 4) +
        compact_header(2, 1700, "CP03", "   ", "(10F6.0)") + compact_values({150, 250}, 10, 6) +
        compact_header(2, 1700, "CP04", " -3", "(10F6.0)") + compact_values({150, 250}, 10, 6);
    write_file("c.rwm", text);
    vimotest::answer(1);
    ASSERT_TRUE(load("c.rwm"));
    // 6-column fields without an exponent: Vimo's own unit, said (Kesta reads 1/1000 mm).
    EXPECT_EQ(messages(),
              std::vector<std::string>{"c.rwm - no unit exponent, values of CP03 read as 1/100 mm"});
    ASSERT_EQ(nc, 4);
    expect_chain();
    EXPECT_EQ(nam(1), "CP01    ");
    EXPECT_EQ(yr(1), 12);
    EXPECT_EQ(ly(1), 1811);
    EXPECT_DOUBLE_EQ(width(1, 12), 1.11);
    EXPECT_EQ(fy(2), -10);
    EXPECT_DOUBLE_EQ(width(2, 1), 1.5);
    EXPECT_EQ(flag(2, 2), 0);
    EXPECT_DOUBLE_EQ(width(3, 2), 2.5);
    EXPECT_DOUBLE_EQ(width(4, 2), 0.25);
}

// A width between -0.0005 and 0 mm is read as a measured 0, as Kesta reads it, said once for
// the file; -0.0005 mm and less are missing rings.
TEST_F(VimoRead, WidthsJustBelowZeroAreReadAsAMeasuredZeroAndSaid) {
    using namespace vimodata;
    write_file("f.rwm", compact_header(4, 2000, "F", " -3", "(10F5.1)") + " -0.4 -0.5  1.0 -0.1\n" +
                            compact_header(4, 2000, "G", " -3", "(10F5.1)") + " -0.2  1.0  1.0  1.0\n");
    vimotest::answer(1);
    testsupport::Heard heard;
    ASSERT_TRUE(load("f.rwm"));
    EXPECT_EQ(heard.said(), std::vector<std::string>{
                                "f.rwm - widths between -0.0005 and 0 mm read as 0 in F, G (2 in all)"});
    ASSERT_EQ(nc, 2);
    const std::vector<int> flags = {1, 0, 1, 1};
    for (int j = 1; j <= 4; ++j)
        EXPECT_EQ(flag(1, j), flags[static_cast<std::size_t>(j - 1)]) << j;
    EXPECT_EQ(width(1, 1), 0.0);
    EXPECT_EQ(width(1, 4), 0.0);
    EXPECT_EQ(width(2, 1), 0.0);
    EXPECT_EQ(flag(2, 1), 1);
    EXPECT_DOUBLE_EQ(width(1, 3), 0.001);
}

TEST_F(VimoRead, PoolLimit) {
    // Widths in one column each, 80 per line: 1,199,999 + 1 rings fill the pool; one more is refused.
    // The series begin in -599999, so that their years stay within +-1,000,000.
    std::string ones(80, '1');
    auto series = [&](int n, const std::string& id) {
        std::string out = compact_header(n, -599999, id, " -2", "(80F1.0)");
        for (int left = n; left > 0; left -= 80)
            out += ones.substr(0, static_cast<std::size_t>(std::min(left, 80))) + "\n";
        return out;
    };
    const std::string big = series(1199999, "BIG");
    write_file("fit.rwm", big + series(1, "ONE"));
    // BIG's years run to 599999, after this one: read as written, said.
    const auto late = [](const std::string& file) {
        return file +
               " - years after this one, read as written: BIG (line 1) ends in 599999; are the years right?";
    };
    vimotest::answer(1);
    ASSERT_TRUE(load("fit.rwm"));
    EXPECT_EQ(vimodata::ad(3), 1200001);
    EXPECT_EQ(messages().back(), late("fit.rwm"));
    // One more: the whole series that fit are kept, and where the file was cut is said.
    write_file("over.rwm", big + series(2, "TWO") + series(1, "THREE"));
    vimotest::answer(3);
    EXPECT_TRUE(load("over.rwm"));
    EXPECT_EQ(vimodata::nc, 1);
    EXPECT_EQ(vimodata::nam(1), "BIG     ");
    EXPECT_EQ(vimodata::yr(1), 1199999);
    const std::vector<std::string> said = messages();
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(
        said[said.size() - 3],
        "over.rwm - TWO not read: 2 rings, room for 1; from line 15002 on, 2 more series (4 lines) not read");
    EXPECT_EQ(said[said.size() - 2], late("over.rwm"));
    EXPECT_EQ(said.back(), "over.rwm - 2 of 3 series not read");
}

// ---- index files

TEST_F(VimoRead, IndexFirstYearsAndUnits) {
    using namespace vimodata;
    for (int first : {1953, 1950, -5, 0, -10, -1234}) {
        SCOPED_TRACE(first);
        std::vector<int> v = readers_ramp(25, 980), d = readers_ramp(25, 3);
        v[7] = 9990; // a year without data inside the chronology
        d[7] = 0;
        const std::string name = vimotest::numbered("i", first + 2000) + ".crn";
        write_file(name, "Header line of a chronology file\n" + readers_index_file("SITE", first, v, d) +
                             "\n"); // a trailing blank line ends the data
        vimotest::list_one(name);
        vimoutil::find_rftyp();
        ASSERT_EQ(rftype(1), 4);
        EXPECT_EQ(rfhead(1), 1);
        crn(30, 1) = 5.0; // stale rows are cleared
        ASSERT_TRUE(vimoutil::read_ind());
        EXPECT_EQ(cfy(1), first);
        EXPECT_EQ(cyr(1), 25);
        EXPECT_EQ(cly(1), first + 24);
        EXPECT_DOUBLE_EQ(crn(1, 1), 0.98);
        EXPECT_EQ(num(1, 1), 3);
        EXPECT_DOUBLE_EQ(crn(25, 1), 1.004);
        EXPECT_EQ(num(25, 1), 27);
        EXPECT_DOUBLE_EQ(crn(8, 1), 1.0);
        EXPECT_EQ(num(8, 1), 0);
        EXPECT_EQ(crn(30, 1), 0.0);
        EXPECT_EQ(nc, 0); // the cores are not touched
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(VimoRead, IndexLongerThanTheBankIsRefused) {
    write_file("long.crn",
               readers_index_file("LONG", -5000, std::vector<int>(12001, 1000), std::vector<int>(12001, 5)));
    vimotest::answer(1);
    EXPECT_FALSE(load("long.crn"));
    EXPECT_EQ(vimodata::cyr(1), 0);
    EXPECT_EQ(messages().back(), "Chronology too long in long.crn, max=  12000");
    write_file("fits.crn",
               readers_index_file("LONG", -5000, std::vector<int>(12000, 1000), std::vector<int>(12000, 5)));
    vimotest::answer(1); // its years after this one, said
    ASSERT_TRUE(load("fits.crn"));
    EXPECT_EQ(vimodata::cyr(1), 12000);
    EXPECT_EQ(vimodata::cfy(1), -5000);
    EXPECT_EQ(vimodata::cly(1), 6999);
    EXPECT_EQ(
        messages().back(),
        "fits.crn - years after this one, read as written: LONG (line 1) ends in 6999; are the years right?");
}

// A chronology as long as the bank column reads back from the file Vimo writes, whose last
// decade line is filled up with 9990 past the last year (a whole line of them after a year
// ending in 9); its years after this one are said, read as written.
TEST_F(VimoRead, IndexOfTheBankLengthReadsBackFromVimosFile) {
    using namespace vimodata;
    for (const int first : {-5000, -4999}) {
        SCOPED_TRACE(first);
        vimodata::reset();
        vimotest::list_one("site.crn", 4);
        for (int j = 1; j <= kYears; ++j) {
            crn(j, 1) = 1.0 + (j % 7) / 1000.0;
            num(j, 1) = j % 9 + 1;
        }
        cfy(1) = first;
        cyr(1) = kYears;
        cly(1) = first + kYears - 1;
        std::filesystem::remove("Index.prn"); // the case before's: a new run would be asked about it
        vimotest::answer(2);
        vimoutil::write_indcrn();
        gfx::erase(); // "Saved ...", and its site code cut to 5 columns
        crn(kYears, 1) = 0.0;
        vimotest::answer(1);
        ASSERT_TRUE(load("Index.prn"));
        EXPECT_EQ(cfy(1), first);
        EXPECT_EQ(cyr(1), kYears);
        EXPECT_DOUBLE_EQ(crn(kYears, 1), 1.0 + (kYears % 7) / 1000.0);
        EXPECT_EQ(num(kYears, 1), kYears % 9 + 1);
        EXPECT_EQ(messages(), std::vector<std::string>{
                                  "Index.prn - years after this one, read as written: site. (line 2) "
                                  "ends in " +
                                  std::to_string(first + kYears - 1) + "; are the years right?"});
        gfx::erase();
    }
}

// A file of several chronologies keeps its first whole and says what follows; another site's
// decade line inside a chronology ends it (its values never join), under every line end.
TEST_F(VimoRead, IndexFileOfSeveralChronologies) {
    using namespace vimodata;
    const auto abc = [](int first, int n) {
        return readers_index_file("ABC", first, readers_ramp(n, 900), readers_ramp(n, 5));
    };
    const auto xyz = [](int first, int n) {
        return readers_index_file("XYZ", first, readers_ramp(n, 500), readers_ramp(n, 5));
    };
    const auto bc = [](const std::string& head) {
        std::string line = head;
        for (int k = 0; k < 10; ++k)
            line += readers_fmt("%4d%3d", 500 + k, 5);
        return line + "\n";
    };
    struct Case {
        const char* name;
        std::string text;
        int years; // ABC's, from 1950
        std::string said;
    };
    const Case cases[] = {
        {"next.crn", abc(1950, 13) + xyz(1900, 25), 13,
         "next.crn line 3 - the chronology ends before it, ABC read 1950 to 1962; 1 more chronology (3 "
         "lines) "
         "not read"},
        {"inside.crn",
         abc(1950, 20) + xyz(1970, 10) +
             readers_index_file("ABC", 1980, readers_ramp(20, 800), readers_ramp(20, 5)),
         20,
         "inside.crn line 3 - the chronology ends before it, ABC read 1950 to 1969; 2 more chronologies (3 "
         "lines) "
         "not read"},
        // One chronology across the year -1000: column 6 carries the sign of the earlier years.
        {"sign.crn", abc(1950, 13) + bc("XYZ  -1010") + bc("XYZ  -1000") + bc("XYZ   -990"), 13,
         "sign.crn line 3 - the chronology ends before it, ABC read 1950 to 1962; 1 more chronology (3 "
         "lines) not read"},
        // Chronologies after it are counted as the readers meet them: a damaged one is one.
        {"damaged.crn", abc(1950, 13) + xyz(1900, 25).replace(101, 1, "x") + bc("DEF   1800"), 13,
         "damaged.crn line 3 - the chronology ends before it, ABC read 1950 to 1962; 2 more chronologies (4 "
         "lines) not read"},
        {"blank.crn", abc(1950, 13) + "\n" + abc(1970, 5), 13,
         "blank.crn line 3 - the chronology ends before it, ABC read 1950 to 1962; 1 more chronology (1 "
         "line) "
         "not read"},
    };
    for (const Case& c : cases)
        for (const char* end : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(std::string(c.name) + " " + testing::PrintToString(std::string(end)));
            std::string text;
            for (char ch : c.text)
                text += ch == '\n' ? std::string(end) : std::string(1, ch);
            write_file(c.name, text);
            gfx::erase();
            vimotest::answer(1);
            ASSERT_TRUE(load(c.name));
            EXPECT_EQ(cfy(1), 1950);
            ASSERT_EQ(cyr(1), c.years);
            for (int j = 1; j <= c.years; ++j)
                ASSERT_DOUBLE_EQ(crn(j, 1), (900 + j - 1) / 1000.0) << j;
            EXPECT_EQ(messages(), std::vector<std::string>{c.said});
        }
}

// A first line of a year inside its decade whose values begin in its first pair (1953's in
// pairs 1-7, 9990 after them) is read at the years its line names, and said; the decades after
// a gap stay at theirs.
TEST_F(VimoRead, IndexFirstLineLeftAligned) {
    using namespace vimodata;
    std::string first = "ABC   1953";
    for (int k = 0; k < 10; ++k)
        first += k < 7 ? readers_fmt("%4d%3d", 901 + k, 5) : readers_fmt("%4d%3d", 9990, 0);
    write_file("left.crn",
               first + "\n" + readers_index_file("ABC", 1970, readers_ramp(20, 970), readers_ramp(20, 5)));
    vimotest::answer(2);
    ASSERT_TRUE(load("left.crn"));
    EXPECT_EQ(cfy(1), 1953);
    ASSERT_EQ(cyr(1), 37);
    for (int y = 1953; y <= 1989; ++y) {
        const int j = y - 1952;
        if (y < 1960) {
            EXPECT_DOUBLE_EQ(crn(j, 1), (901 + y - 1953) / 1000.0) << y;
        } else if (y < 1970) {
            EXPECT_EQ(num(j, 1), 0) << y;
        } else {
            EXPECT_DOUBLE_EQ(crn(j, 1), (970 + y - 1970) / 1000.0) << y;
        }
    }
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "left.crn line 1 - the values of 1953 begin in the line's first pair: read as the "
                  "years 1953 to 1959",
                  "left.crn line 2 - no decade line for 1960 to 1969, read as years without data"}));

    // Values in every pair: those before 1953's own are not read, and that is said.
    std::string full = "ABC   1953";
    for (int k = 0; k < 10; ++k)
        full += readers_fmt("%4d%3d", 901 + k, 5);
    write_file("full.crn", full + "\n");
    gfx::erase();
    vimotest::answer(1);
    ASSERT_TRUE(load("full.crn"));
    EXPECT_EQ(cfy(1), 1953);
    ASSERT_EQ(cyr(1), 7);
    EXPECT_DOUBLE_EQ(crn(1, 1), 0.904);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "full.crn line 1 - values before 1953's place in its decade not read"});
}

// A first line padded before its year's place with blanks or "   0  0" pairs, as writers pad it,
// is read from the year's place without a word.
TEST_F(VimoRead, IndexFirstLinePaddedBeforeItsYear) {
    using namespace vimodata;
    for (const std::string& pad : {std::string(7, ' '), readers_fmt("%4d%3d", 0, 0)}) {
        SCOPED_TRACE(testing::PrintToString(pad));
        std::string first = "ABC   1953";
        for (int k = 0; k < 10; ++k)
            first += k < 3 ? pad : readers_fmt("%4d%3d", 901 + k, 5);
        write_file("pad.crn", first + "\n");
        gfx::erase();
        ASSERT_TRUE(load("pad.crn"));
        EXPECT_EQ(cfy(1), 1953);
        ASSERT_EQ(cyr(1), 7);
        EXPECT_DOUBLE_EQ(crn(1, 1), 0.904);
        EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
    }
}

// ---- missing-ring estimate

TEST(VimoMissing, HandWorkedEstimate) {
    using namespace vimodata;
    reset();
    // A: 1900-1903 = 1, 2, missing, 4.  B: 1901-1904 = 2, 4, 6, 8.  C: 1902-1903 both missing.
    vimotest::add_core("A", 1900, {1, 2, -1, 4});
    vimotest::add_core("B", 1901, {2, 4, 6, 8});
    vimotest::add_core("C", 1902, {-1, -1});
    xok(3) = 0;
    xok(9) = xok(10) = 0;
    vimoutil::mdet_miss(1, 3);
    // Year means C: 1900 1, 1901 (2+2)/2 = 2, 1902 4, 1903 (4+6)/2 = 5.
    // Ring-number means R: 1 (1+2)/2 = 1.5, 2 (2+4)/2 = 3, 3 6, 4 (4+8)/2 = 6.
    // A: f = (1 + 2 + 4) / (1.5 + 3 + 6) = 2 / 3; its ring of 1902 = 4 x 2/3.
    EXPECT_NEAR(x(3), 8.0 / 3.0, 1e-15);
    EXPECT_EQ(xok(3), 0);
    // C has no measured ring: f = 1; 1902 -> 4, 1903 -> 5.
    EXPECT_DOUBLE_EQ(x(9), 4.0);
    EXPECT_DOUBLE_EQ(x(10), 5.0);
    // Measured rings are untouched.
    EXPECT_DOUBLE_EQ(x(8), 8.0);
}

TEST(VimoMissing, YearWithoutMeasuredRingGetsZero) {
    using namespace vimodata;
    reset();
    vimotest::add_core("A", 1900, {1, -1, 3});
    xok(2) = 0;
    vimoutil::mdet_miss(1, 1);
    EXPECT_EQ(x(2), 0.0);
}

// ---- the real files

TEST_F(VimoRead, RealFiles) {
    namespace fs = std::filesystem;
    const fs::path real = fs::path(TR_SOURCE_DIR "/../shared/data/real");
    if (!fs::exists(real))
        GTEST_SKIP() << "no real data at " << real;
    struct Case {
        std::string file;
        int kind, series, first, last, notes;
    };
    for (const Case& c :
         {Case{"ca533.rwl", 3, 34, 626, 1983, 0}, Case{"gp.rwl", 3, 58, 1570, 1990, 0},
          Case{"DOEL1.fh", 1, 7, 1158, 1324, 3}, Case{"twyn01_compact.rwm", 2, 1, 1277, 1452, 0},
          // The public ITRDB files (their value counts are pinned in formats_test.cpp); nm580e's
          // "   0  " (line 2022) and tx042's line 431 hold a value out of step with their line's
          // others, said.
          Case{"public/ca667.rwl", 3, 311, -2649, 2005, 0}, Case{"public/cana209.rwl", 3, 21, 1735, 2001, 2},
          Case{"public/cana326_error.rwl", 3, 217, 1067, 2002, 3},
          Case{"public/co021.rwl", 3, 35, 1176, 1963, 0}, Case{"public/nc004.rwl", 3, 30, 1641, 1983, 0},
          Case{"public/nm580.rwl", 3, 119, -136, 2004, 0}, Case{"public/nm580e.rwl", 3, 119, -136, 2004, 1},
          Case{"public/nm580l.rwl", 3, 109, -136, 2004, 0}, Case{"public/th001.rwl", 3, 77, 1558, 2005, 0},
          Case{"public/tx042.rwl", 3, 95, 1473, 1992, 1}, Case{"public/viet001.rwl", 3, 82, 1030, 2008, 0},
          Case{"public/wa082.rwl", 3, 23, 1698, 1983, 0}, Case{"public/wwr.rwl", 3, 20, 946, 1186, 0},
          Case{"public/xDateRtest.rwl", 3, 18, 1226, 1963, 0}}) {
        SCOPED_TRACE(c.file);
        gfx::erase();
        const std::string file = fs::path(c.file).filename().string();
        fs::copy_file(real / c.file, file, fs::copy_options::overwrite_existing);
        vimotest::answer(c.notes);
        ASSERT_TRUE(load(file));
        EXPECT_EQ(vimodata::rftype(1), c.kind);
        ASSERT_EQ(vimodata::nc, c.series);
        expect_chain();
        int lo = vimodata::fy(1), hi = vimodata::ly(1);
        for (int k = 1; k <= vimodata::nc; ++k) {
            lo = std::min(lo, vimodata::fy(k));
            hi = std::max(hi, vimodata::ly(k));
        }
        EXPECT_EQ(lo, c.first);
        EXPECT_EQ(hi, c.last);
        EXPECT_EQ(static_cast<int>(messages().size()), c.notes);
    }
    // DOEL1: the three mean curves passed over are said in one message and counted among the
    // series not read; the single trees in file order, in 0.01 mm (no "Unit=" lines: said).
    const char* doel[7] = {"K1_091", "S38-BB", "GD3-1BB", "K1_095", "GG1-1BB", "S13A-BB", "S6-SB"};
    gfx::erase();
    vimotest::answer(3);
    load("DOEL1.fh");
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(core::rtrim(vimodata::nam(k)), doel[k - 1]);
    EXPECT_EQ(messages().front(), "DOEL1.fh - series without a \"Unit=\" line: 7 read in 1/100 mm");
    EXPECT_EQ(messages().back(), "DOEL1.fh - 3 of 10 series not read");
    EXPECT_EQ(vimodata::fy(1), 1158);
    EXPECT_EQ(vimodata::yr(1), 135);
    EXPECT_DOUBLE_EQ(width(1, 1), 2.50);
    EXPECT_EQ(vimodata::fy(5), 1240);
    EXPECT_EQ(vimodata::ly(5), 1322);
    // twyn01: 1.42, 3.38, 3.34 mm.
    load("twyn01_compact.rwm");
    EXPECT_EQ(vimodata::nam(1), "TWYN01  ");
    EXPECT_DOUBLE_EQ(width(1, 1), 1.42);
    EXPECT_DOUBLE_EQ(width(1, 2), 3.38);
    EXPECT_DOUBLE_EQ(width(1, 3), 3.34);
    // ca533: CAM011 from 1530, 1.04 mm.
    load("ca533.rwl");
    EXPECT_EQ(vimodata::nam(1), "CAM011  ");
    EXPECT_EQ(vimodata::fy(1), 1530);
    EXPECT_DOUBLE_EQ(width(1, 1), 1.04);
    // cana326: NRX14B's lines 733-737 carry the name NRX14A; the series after it are read.
    gfx::erase();
    vimotest::answer(3);
    load("cana326_error.rwl");
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(),
              "cana326_error.rwl - NRX14B not read: line 733, name \"NRX14A\" where NRX14B's 1300 is due");
    EXPECT_EQ(messages().back(), "cana326_error.rwl - 1 of 218 series not read");
    EXPECT_EQ(vimodata::nam(29), "NRX15   ");
    EXPECT_EQ(vimodata::fy(29), 1667);
    // gp.po.txt is no layout Vimo reads.
    fs::copy_file(real / "gp.po.txt", "gp.po.txt", fs::copy_options::overwrite_existing);
    vimotest::list_one("gp.po.txt");
    vimoutil::find_rftyp();
    EXPECT_EQ(vimodata::rftype(1), 5);
}

// ---- stops: blank lines between series, a series cut short, what a stop leaves unread

// Blank lines between compact series are passed over; a header without a name ends the file and
// what it leaves is said with its line.
TEST_F(VimoRead, CompactReadsOverBlankLinesAndSaysWhatANamelessHeaderLeaves) {
    const std::string a =
        compact_header(3, 1800, "CP01", " -2", "(10F6.0)") + compact_values({100, 200, 300}, 10, 6);
    const std::string b =
        compact_header(2, 1900, "CP02", " -2", "(10F6.0)") + compact_values({400, 500}, 10, 6);
    const std::string nameless = compact_header(2, 1900, "", " -2", "(10F6.0)");
    const struct {
        std::string file, text;
        std::vector<std::string> names, said;
    } cases[] = {
        {"blank.rwm", a + "\n  \r\n" + b, {"CP01    ", "CP02    "}, {}},
        {"nameless.rwm",
         a + nameless + "\n" + b + b,
         {"CP01    "},
         {"nameless.rwm line 3: a header without a name ends the file, 2 more series (4 lines) not read",
          "nameless.rwm - 2 of 3 series not read"}},
        {"trailer.rwm", a + nameless + "\n", {"CP01    "}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write_file(c.file, c.text);
        testsupport::Heard heard;
        vimotest::answer(2);
        ASSERT_TRUE(load(c.file));
        std::vector<std::string> names;
        for (int k = 1; k <= vimodata::nc; ++k)
            names.push_back(vimodata::nam(k));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(heard.said(), c.said);
        EXPECT_DOUBLE_EQ(width(1, 3), 3.0);
        if (c.names.size() == 2) {
            EXPECT_EQ(vimodata::fy(2), 1900);
            EXPECT_DOUBLE_EQ(width(2, 2), 5.0);
        }
        gfx::test::clear_script();
    }
}

// The Heidelberg key is read in any case; a block without one is named after the file and its
// block number, said once for the file.
TEST_F(VimoRead, HeidelbergKeyInAnyCaseOrNamedAfterTheFile) {
    const auto block = [](const std::string& key) {
        std::vector<std::string> keys{"DateBegin=1900", "Length=3", "Unit=1/100 mm"};
        if (!key.empty())
            keys.insert(keys.begin(), key);
        return heidel(keys, {100, 200, 300});
    };
    const struct {
        std::string text;
        std::vector<std::string> names, said;
    } cases[] = {
        {block("Keycode=H1") + block("KEYCODE=H2") + block("KeyCode=H3"),
         {"H1      ", "H2      ", "H3      "},
         {}},
        {block(""), {"h_1     "}, {"h.fh - a series without a name is named h_1"}},
        {block("") + block("KeyCode=H2") + block("KeyCode=") + block("KeyCode=H4"),
         {"h_1     ", "H2      ", "h_3     ", "H4      "},
         {"h.fh - 2 series without a name are named h_<block number>"}},
        // A made name that a series of the file holds is made unique, said.
        {block("") + block("KeyCode=h_1"),
         {"h_1_2   ", "h_1     "},
         {"h.fh - a series without a name is named h_1",
          "h.fh - names made for series without a name that would repeat made unique: h_1 as h_1_2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write_file("h.fh", c.text);
        testsupport::Heard heard;
        vimotest::answer(2);
        ASSERT_TRUE(load("h.fh"));
        std::vector<std::string> names;
        for (int k = 1; k <= vimodata::nc; ++k)
            names.push_back(vimodata::nam(k));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(heard.said(), c.said);
        gfx::test::clear_script();
    }
}

// A series whose values stop before its count is refused by name with the line: the file goes
// on at the header that cut it short; at the end of the file the series before it are kept.
TEST_F(VimoRead, SeriesCutShortIsNamedWithItsLine) {
    const std::string cp01 =
        compact_header(3, 1800, "CP01", " -2", "(10F6.0)") + compact_values({100, 200, 300}, 10, 6);
    const std::string cut =
        compact_header(30, 1800, "CUT", " -2", "(10F6.0)") + compact_values(readers_ramp(12, 100), 10, 6);
    const std::string h1 =
        heidel({"KeyCode=H1", "DateBegin=1900", "Length=3", "Unit=1/100 mm"}, {100, 200, 300});
    // Lines are counted alike whatever their ends.
    const auto ends = [](std::string text, const std::string& end) {
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + end.size()))
            text.replace(at, 1, end);
        return text;
    };
    const struct {
        std::string file, text, kept, said;
    } cases[] = {
        {"cr.rwm", ends(cut + cp01, "\r"), "CP01    ",
         "cr.rwm - CUT not read: 12 of 30 values, the next header at line 4"},
        {"crcrlf.rwm", ends(cp01 + "\n" + cut, "\r\r\n"), "CP01    ",
         "crcrlf.rwm - CUT not read: 12 of 30 values, the file ends at line 6"},
        {"end.rwm", cp01 + cut, "CP01    ",
         "end.rwm - CUT not read: 12 of 30 values, the file ends at line 5"},
        {"header.rwm", cut + cp01, "CP01    ",
         "header.rwm - CUT not read: 12 of 30 values, the next header at line 4"},
        {"end.fh", h1 + "HEADER:\nKeyCode=CUT\nDateBegin=1900\nLength=30\nDATA:Tree\n   100   200\n",
         "H1      ", "end.fh - CUT not read: 2 of 30 values, the file ends at line 13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        vimodata::reset();
        write_file(c.file, c.text);
        testsupport::Heard heard;
        vimotest::answer(2);
        ASSERT_TRUE(load(c.file));
        ASSERT_EQ(vimodata::nc, 1);
        EXPECT_EQ(vimodata::nam(1), c.kept);
        EXPECT_DOUBLE_EQ(width(1, 3), 3.0);
        EXPECT_EQ(heard.said(), (std::vector<std::string>{c.said, c.file + " - 1 of 2 series not read"}));
        gfx::test::clear_script();
    }
}

// A blank field inside a series is no width: the series is refused by name with its year, the
// rest of the file read.
TEST_F(VimoRead, BlankFieldRefusesOnlyItsSeries) {
    const struct {
        std::string file, a, bad, c;
    } cases[] = {
        {"t.rwl", readers_tucson("A", 1995, {100, 200}, 999),
         "B       1990   100   200   300   400   500   600   700   800   900  1000\n"
         "B       2000   100   200   300\nB       2010   100   999\n",
         readers_tucson("C", 1995, {300, 400}, 999)},
        {"c.rwm", compact_header(2, 1995, "A", " -2", "(10F6.0)") + compact_values({100, 200}, 10, 6),
         compact_header(3, 1990, "B", " -2", "(10F6.0)") + "   100         300\n",
         compact_header(2, 1995, "C", " -2", "(10F6.0)") + compact_values({300, 400}, 10, 6)},
        {"h.fh", heidel({"KeyCode=A", "DateBegin=1995", "Length=2", "Unit=1/100 mm"}, {100, 200}),
         "HEADER:\nKeyCode=B\nDateBegin=1990\nLength=3\nDATA:Tree\n   100         300   400\n",
         heidel({"KeyCode=C", "DateBegin=1995", "Length=2", "Unit=1/100 mm"}, {300, 400})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write_file(c.file, c.a + c.bad + c.c);
        testsupport::Heard heard;
        vimotest::answer(2);
        ASSERT_TRUE(load(c.file));
        ASSERT_EQ(vimodata::nc, 2);
        EXPECT_EQ(vimodata::nam(1), "A       ");
        EXPECT_EQ(vimodata::nam(2), "C       ");
        EXPECT_DOUBLE_EQ(width(2, 2), 4.0);
        const std::string year = c.file == "t.rwl" ? "2003" : "1991";
        EXPECT_EQ(heard.said(), (std::vector<std::string>{c.file + " - B not read: blank value in " + year,
                                                          c.file + " - 1 of 3 series not read"}));
        gfx::test::clear_script();
    }
}

// The readers tell the user through core's hooks, never through the screen kit: with other
// displays installed nothing is drawn and no key is waited for.
TEST_F(VimoRead, MessagesGoThroughCoresHooks) {
    std::vector<std::string> shown;
    // Vimo's own displays come back however the test leaves (they capture `shown`).
    struct Restore {
        Restore() = default;
        Restore(const Restore&) = delete;
        Restore& operator=(const Restore&) = delete;
        ~Restore() { vimoutil::install_displays(); }
    } restore;
    core::set_message_display([&shown](const std::string& t) { shown.push_back(t); });
    core::set_io_error_display([&shown](std::string_view label, std::string_view name, int status) {
        shown.push_back(core::io_error_text(label, name, status));
        return true;
    });
    std::string nodata = "SITE  1950";
    for (int k = 0; k < 10; ++k)
        nodata += "9990  0";
    const struct {
        std::string file, text;
        std::vector<std::string> said; // the last texts shown
    } cases[] = {
        {"badnum.rwm",
         compact_header(3, 1800, "CP01", " -2", "(10F6.0)") + "   100   1z1   102\n",
         {"badnum.rwm - 1 of 1 series not read"}},
        {"zero.rwm", compact_header(0, 1800, "C0", " -2", "(10F6.0)"), {"zero.rwm - 1 of 1 series not read"}},
        {"nodata.crn", nodata + "\n", {"nodata.crn - SITE not read: no year with data"}},
        {"long.rwl",
         readers_tucson("LONG", -4000, std::vector<int>(10011, 150), 999),
         {"Series too long in long.rwl, max=  10010: LONG from line 1 (10011 rings) not read",
          "long.rwl - 1 of 1 series not read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        shown.clear();
        gfx::erase();
        write_file(c.file, c.text);
        EXPECT_FALSE(load(c.file));
        ASSERT_GE(shown.size(), c.said.size());
        EXPECT_EQ(
            std::vector<std::string>(shown.end() - static_cast<std::ptrdiff_t>(c.said.size()), shown.end()),
            c.said);
        EXPECT_TRUE(messages().empty());
    }
    // A chronology file that the list typing passed (read as an index file all the same): where a
    // chronology begins, found as Kesta finds it, or why none.
    std::string damaged = nodata;
    damaged.replace(10, 4, "1000").insert(10, " ");
    const struct {
        std::string file, text;
        std::vector<std::string> said;
    } heads[] = {
        {"titles.crn",
         "Title\nh2\n\nh3\nh4\n" + nodata + "\n",
         {"titles.crn line 5 - a title line past the third passed over: \"h4\"",
          "titles.crn - SITE not read: no year with data"}},
        {"damaged.crn",
         "Title\n\n" + damaged + "\n",
         {"damaged.crn - SITE not read: line 3, depth 1 (columns 15-17) \"0  \": not right-aligned, a blank "
          "at "
          "column 16"}},
        {"name.crn",
         "Title\n\n",
         {"name.crn line 1 - a name line without decade lines, not read",
          "Read2 name.crn fail err =    -1: end of file"}},
    };
    for (const auto& c : heads) {
        SCOPED_TRACE(c.file);
        shown.clear();
        write_file(c.file, c.text);
        vimotest::list_one(c.file);
        vimodata::rftype(1) = 4;
        EXPECT_FALSE(vimoutil::read_ind());
        EXPECT_EQ(shown, c.said);
    }
}

// ---- broken files

TEST_F(VimoRead, BrokenFilesEndInAMessageWithTheStoreUnchanged) {
    struct Case {
        std::string name, text;
        int kind; // the reader to run
    };
    const std::vector<Case> cases = {
        {"letters.rwl", "AB01    1953   100   101   102   103   104   105   106\nAB01    1960   1x4\n", 3},
        {"badyear.rwl", "AB01    19x3   100   101   102   103   104   105   106\n", 3},
        {"cut.rwm",
         compact_header(30, 1800, "CP01", " -2", "(10F6.0)") + compact_values(readers_ramp(12, 100), 10, 6),
         2},
        {"badfmt.rwm", compact_header(3, 1800, "CP01", " -2", "(10X6.0)") + "   100   101   102\n", 2},
        {"badnum.rwm", compact_header(3, 1800, "CP01", " -2", "(10F6.0)") + "   100   1z1   102\n", 2},
        {"huge.rwm", compact_header(1, 1800, "CP01", "999", "(10F6.0)") + "   100\n", 2},
        {"cut.fh", "HEADER:\nKeyCode=H1\nDateBegin=1900\nLength=30\nDATA:Tree\n   100   200\n", 1},
        {"badlen.fh", "HEADER:\nKeyCode=H1\nDateBegin=1900\nLength=3x\nDATA:Tree\n   100   200\n", 1},
        {"nodata.fh", "", 1}, // 210 key lines without DATA, made below
        {"badind.crn", "SITE  1950 980  3 9x0  3\n", 4},
        {"empty.crn", "", 4},
        {"empty.rwl", "\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A store holding one core beforehand.
        vimodata::reset();
        vimotest::add_core("KEEP", 1900, {1, 2, 3});
        vimodata::cyr(1) = 7;
        gfx::erase();
        std::string text = c.text;
        if (c.name == "nodata.fh") {
            text = "HEADER:\n";
            for (int i = 0; i < 210; ++i)
                text += "Comment=" + std::to_string(i) + "\n";
        }
        write_file(c.name, text);
        vimotest::list_one(c.name);
        vimodata::rfhead(1) = 0;
        vimotest::answer(3);
        bool ok = true;
        switch (c.kind) {
        case 1:
            ok = vimoutil::read_heidel();
            break;
        case 2:
            ok = vimoutil::read_compact();
            break;
        case 3:
            ok = vimoutil::read_raw();
            break;
        default:
            ok = vimoutil::read_ind();
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(messages().empty());
        EXPECT_EQ(vimodata::nc, 1);
        EXPECT_EQ(vimodata::nam(1), "KEEP    ");
        EXPECT_DOUBLE_EQ(vimodata::x(3), 3.0);
        EXPECT_EQ(vimodata::cyr(1), 7);
        gfx::test::clear_script();
    }
}

} // namespace
