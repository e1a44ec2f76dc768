// The writers' field formats, byte for byte: whole series in the Tucson, Heidelberg and compact
// layouts over values at and past their fields' limits, negatives, the missing-ring codes, the
// end marker and the Heidelberg fill, each against the same lines built with printf's integer
// edit (an independent formatter), and a few lines pinned as literal text.
#include "series/write_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// v right-aligned in w columns, wider when it needs more (printf's %*lld).
std::string wf_printf(long long v, int w) {
    char text[32];
    std::snprintf(text, sizeof text, "%*lld", w, v);
    return text;
}

// The first `width` characters of `name`, blank-padded, a "-" in column `sign` written "_".
std::string wf_name(const std::string& name, int width, int sign) {
    std::string s = name.substr(0, std::min<std::size_t>(name.size(), static_cast<std::size_t>(width)));
    s.resize(static_cast<std::size_t>(width), ' ');
    if (sign <= width && s[static_cast<std::size_t>(sign - 1)] == '-')
        s[static_cast<std::size_t>(sign - 1)] = '_';
    return s;
}

// The Tucson lines of a series from `first`: values 10 a decade, the first line from `first`,
// the marker -9999 after the last; an 8-column name and 4-column year, or 7 and 5 before -999.
std::vector<std::string> wf_tucson(const std::string& name, int first, const std::vector<long long>& v) {
    std::vector<std::string> lines;
    std::vector<long long> all = v;
    all.push_back(-9999);
    for (std::size_t j = 0; j < all.size(); ++j) {
        const int year = first + static_cast<int>(j);
        if (j == 0 || year % 10 == 0)
            lines.push_back(year >= -999 ? wf_name(name, 8, 8) + wf_printf(year, 4)
                                         : wf_name(name, 7, 8) + wf_printf(year, 5));
        lines.back() += wf_printf(all[j], 6);
    }
    return lines;
}

std::vector<std::string> wf_heidel(const std::string& name, int last, const std::vector<long long>& v) {
    const auto left = [](long long x) {
        char text[32];
        std::snprintf(text, sizeof text, "%-6lld", x);
        return std::string(text);
    };
    std::vector<std::string> lines = {"HEADER:",
                                      "KeyCode=" + name,
                                      "Unit=1/1000 mm",
                                      "DateEnd=" + left(last),
                                      "Length=" + left(static_cast<long long>(v.size())),
                                      "DATA:Tree"};
    for (std::size_t j = 0; j < (v.size() + 9) / 10 * 10; ++j) {
        if (j % 10 == 0)
            lines.emplace_back();
        lines.back() += wf_printf(j < v.size() ? v[j] : 0, 6);
    }
    return lines;
}

std::vector<std::string> wf_compact(const std::string& name, int first, int e,
                                    const std::vector<long long>& v) {
    std::vector<std::string> lines = {wf_printf(static_cast<long long>(v.size()), 8) + "=N" +
                                      wf_printf(first, 8) + "=I " + wf_name(name, 12, 13) +
                                      std::string(35, ' ') + (e == 0 ? std::string("   ") : wf_printf(e, 3)) +
                                      "(19F4.0)"};
    for (std::size_t j = 0; j < v.size(); ++j) {
        if (j % 19 == 0)
            lines.emplace_back();
        lines.back() += wf_printf(v[j], 4);
    }
    return lines;
}

struct WfLines {
    std::vector<std::string> lines;
    std::vector<bool> heads;
};

WfLines wf_write(int layout, const std::string& name, int first, const std::vector<long long>& v) {
    WfLines got;
    const int n = static_cast<int>(v.size());
    const auto value = [&v](int j) { return v[static_cast<std::size_t>(j - 1)]; };
    const auto put = [&got](const std::string& line, bool head) {
        got.lines.push_back(line);
        got.heads.push_back(head);
        return true;
    };
    bool ok = false;
    if (layout == 0)
        ok = rawfmt::tucson_series(name, first, n, value,
                                   [&](const std::string& line) { return put(line, false); });
    else if (layout == 1)
        ok = rawfmt::heidel_series(name, first + n - 1, n, value, put);
    else
        ok = rawfmt::compact_series(name, first, n, first < 0 ? -2 : 0, "(19F4.0)", 19, 4, value, put);
    EXPECT_TRUE(ok);
    return got;
}

// Every layout writes each series as the independent formatter does: values at the 6-column
// limits and past them (widened, never cut), negatives, 0, the missing-ring code, the value next
// to the end marker, series that start on and off a decade, end on its last year (the marker
// alone on a line), hold no ring, lie before -999 and across 0; the Heidelberg fill of zeros and
// the compact count, exponent and 19 values a line.
TEST(WriteFormat, SeriesLinesAsPrintfWritesThem) {
    struct Case {
        const char* name;
        int first;
        std::vector<long long> v;
    };
    const Case cases[] = {
        {"TEST1", 1745, {1234, 999, 500, -9990, 2000, 1, 2, 10000, 1, 998, 3333, 120}},
        {"LIMITS88", 1740, {999999, -99999, 0, -1, 1000000, -100000, 123456789012LL, -9998, -9989, 9990}},
        {"END9", 1950, {500, 999, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"EMPTY", 1900, {}},
        {"ONE", 2009, {7}},
        {"ABCDEFG-", -1234, std::vector<long long>(250, 250)},
        {"AROUND0", -5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {"COMPACT4", 1601, {9999, -999, -998, 10000, -1000, 0,  1,  12, 123, 1234, 12345, 4,  5,  6,  7,  8,
                            9,    10,   11,   12,    13,    14, 15, 16, 17,  18,   19,    20, 21, 22, 23, 24,
                            25,   26,   27,   28,    29,    30, 31, 32, 33,  34,   35,    36, 37, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WfLines t = wf_write(0, c.name, c.first, c.v);
        EXPECT_EQ(t.lines, wf_tucson(c.name, c.first, c.v));
        const WfLines h = wf_write(1, c.name, c.first, c.v);
        EXPECT_EQ(h.lines, wf_heidel(c.name, c.first + static_cast<int>(c.v.size()) - 1, c.v));
        EXPECT_EQ(h.heads, [&] {
            std::vector<bool> heads(h.lines.size(), false);
            for (std::size_t i = 0; i < 6 && i < heads.size(); ++i)
                heads[i] = true;
            return heads;
        }());
        const WfLines k = wf_write(2, c.name, c.first, c.v);
        EXPECT_EQ(k.lines, wf_compact(c.name, c.first, c.first < 0 ? -2 : 0, c.v));
        ASSERT_FALSE(k.heads.empty());
        EXPECT_TRUE(k.heads.front());
        EXPECT_EQ(std::count(k.heads.begin(), k.heads.end(), true), 1);
    }
}

// A few lines as text, so that the formatter above is pinned too.
TEST(WriteFormat, LinesPinned) {
    EXPECT_EQ(wf_write(0, "LIMITS88", 1745, {999999, -99999, 1000000, -9990}).lines,
              (std::vector<std::string>{"LIMITS881745999999-999991000000 -9990 -9999"}));
    EXPECT_EQ(wf_write(0, "ABCDEFG-", -1001, {1, 2}).lines,
              (std::vector<std::string>{"ABCDEFG-1001     1", "ABCDEFG-1000     2 -9999"}));
    EXPECT_EQ(wf_write(0, "AB-", -990, {5}).lines, (std::vector<std::string>{"AB-     -990     5 -9999"}));
    EXPECT_EQ(wf_write(0, "ABCDEFG-", 1990, {3}).lines,
              (std::vector<std::string>{"ABCDEFG_1990     3 -9999"}));
    EXPECT_EQ(wf_write(1, "HD2 B", -5, {100, -9990}).lines,
              (std::vector<std::string>{"HEADER:", "KeyCode=HD2 B", "Unit=1/1000 mm", "DateEnd=-4    ",
                                        "Length=2     ", "DATA:Tree",
                                        "   100 -9990     0     0     0     0     0     0     0     0"}));
    EXPECT_EQ(wf_write(1, "LONGYEAR", 1234567, {1}).lines[3], "DateEnd=1234567");
    EXPECT_EQ(
        wf_write(2, "CMP1", 1900, {500, -999, 10000}).lines,
        (std::vector<std::string>{"       3=N    1900=I CMP1        " + std::string(35, ' ') + "   (19F4.0)",
                                  " 500-99910000"}));
    EXPECT_EQ(rawfmt::compact_header(123456789, -12345678, "A12345678901XYZ", -2, "(10F6.0)~"),
              "123456789=N-12345678=I A12345678901" + std::string(35, ' ') + " -2(10F6.0)~");
    EXPECT_EQ(rawfmt::index_head("SITEX-", 1700), "SITEX_1700");
    EXPECT_EQ(rawfmt::index_head("SITEX-", -1000), "SITEX-1000");
    EXPECT_EQ(rawfmt::tucson_head("NAME", -999), "NAME    -999");
}

// A line that cannot be put ends the series there: nothing more is built or put.
TEST(WriteFormat, AFailedPutEndsTheSeries) {
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        int puts = 0, asked = 0;
        const auto value = [&asked](int) {
            ++asked;
            return 5LL;
        };
        const auto put = [&puts](const std::string&, bool) { return ++puts < 2; };
        const bool ok =
            layout == 0   ? rawfmt::tucson_series("A", 1900, 40, value,
                                                  [&](const std::string& line) { return put(line, false); })
            : layout == 1 ? rawfmt::heidel_series("A", 1939, 40, value, put)
                          : rawfmt::compact_series("A", 1900, 40, 0, "(19F4.0)", 19, 4, value, put);
        EXPECT_FALSE(ok);
        EXPECT_EQ(puts, 2);
        EXPECT_EQ(asked, layout == 0 ? 20 : layout == 1 ? 0 : 19);
    }
}

} // namespace
