#include "core/fields.h"
#include "core/rng.h"
#include "core/stop.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

TEST(Fields, ReadIntegers) {
    //                 123456789012345
    std::string line = "ABC  -12  7   ";
    EXPECT_EQ(core::int_field(line, 4, 5), -12);
    EXPECT_EQ(core::int_field(line, 9, 3), 7);
    EXPECT_EQ(core::int_field(line, 12, 3), 0); // blank reads 0
    EXPECT_EQ(core::int_field(line, 40, 6), 0); // past the end of the line
    int v = 99;
    EXPECT_FALSE(core::try_int_field(line, 1, 3, v)); // letters are no number
    EXPECT_TRUE(core::try_int_field("  +5", 1, 4, v));
    EXPECT_EQ(v, 5);
}

TEST(Fields, ReadReals) {
    struct Case {
        const char* text;
        int decimals;
        double want;
    } cases[] = {
        {"  1.25", 0, 1.25},
        {"  1234", 3, 1.234},
        {" -1234", 2, -12.34},
        {"1.5E-3", 0, 0.0015},
        {"1.5D+2", 0, 150.0},
        {" 1.5-3", 0, 0.0015},
        {"      ", 2, 0.0},
        {"  .5", 0, 0.5},
        // Implied decimals with an exponent; a zero mantissa stays zero at any exponent.
        {"  12+2", 1, 120.0},
        {"  5E-1", 2, 0.005},
        {" 0+873", 3, 0.0},
        {"-0E999", 3, 0.0},
    };
    for (const auto& c : cases) {
        double v = -1;
        ASSERT_TRUE(core::try_real_field(c.text, 1, 6, v, c.decimals)) << c.text;
        EXPECT_DOUBLE_EQ(v, c.want) << c.text;
    }
    double v = 0;
    EXPECT_FALSE(core::try_real_field("1.2.3", 1, 5, v));
    EXPECT_FALSE(core::try_real_field("nan", 1, 3, v));
    // Garbage is refused, never read as a value that is no number.
    for (const char* bad :
         {"+", "-", "E5", "1E", "..", "1-", "1+-2", "1e+99999999999", "0x1p3", "inf", "1,5"}) {
        v = 7.0;
        EXPECT_FALSE(core::try_real_field(bad, 1, 20, v, 3)) << bad;
        EXPECT_EQ(v, 7.0) << bad;
    }
}

TEST(Fields, WriteEdits) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {core::fmt_i(42, 5), "   42"},
        {core::fmt_i(-1234, 5), "-1234"},
        {core::fmt_i(123456, 4, core::Ovf::stars), "****"},
        {core::fmt_i(123456, 4), "123456"},
        {core::fmt_i(0, 1), "0"},
        {core::fmt_i(-99999, 6), "-99999"},
        {core::fmt_i(-100000, 6), "-100000"},
        {core::fmt_i(-100000, 6, core::Ovf::stars), "******"},
        {core::fmt_i(7, 0), "7"}, // no room: written whole, or as no stars at all
        {core::fmt_i(7, 0, core::Ovf::stars), ""},
        {core::fmt_i(-7, -3), "-7"},
        {core::fmt_i(-7, -3, core::Ovf::stars), ""},
        {core::fmt_i(std::numeric_limits<long long>::min(), 20), "-9223372036854775808"},
        {core::fmt_i(std::numeric_limits<long long>::min(), 22), "  -9223372036854775808"},
        {core::fmt_i(std::numeric_limits<long long>::max(), 6), "9223372036854775807"},
        {core::fmt_f(0.125, 6, 2), "  0.13"}, // half away from zero
        {core::fmt_f(-0.125, 6, 2), " -0.13"},
        {core::fmt_f(2.5, 3, 0), " 3."},
        {core::fmt_f(2.675, 5, 2), " 2.68"},    // as written, not as stored in binary
        {core::fmt_f(-0.0004, 6, 3), " 0.000"}, // no sign on a zero
        {core::fmt_f(0.5, 3, 2), ".50"},        // leading zero dropped without room
        {core::fmt_f(99.996, 5, 2), "100.00"},
        {core::fmt_f(99.996, 5, 2, core::Ovf::stars), "*****"},
        {core::fmt_f(1e300, 8, 1, core::Ovf::stars), "********"},
        {core::fmt_e(1234.5, 11, 4), " 0.1235E+04"},
        {core::fmt_e(-0.00012, 11, 3), " -0.120E-03"},
        {core::fmt_e(0.0, 10, 3), " 0.000E+00"},
        {core::fmt_e(9.99996, 10, 4), "0.1000E+02"},
        {core::fmt_a("abc", 5), "  abc"},
        {core::fmt_a("abcdef", 4), "abcd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
    // Appended to a line, an integer edit is the number's text right-aligned in w columns, whole
    // when it needs more (or w stars), the line before it kept; fmt_i gives the same. Widths from
    // none to more blanks than a short number's buffer holds.
    for (const long long v : {0LL, 7LL, -7LL, 999999LL, -99999LL, 1000000LL,
                              std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()})
        for (const int w : {-3, 0, 1, 4, 6, 20, 25, 30, 47})
            for (const core::Ovf o : {core::Ovf::widen, core::Ovf::stars}) {
                const std::string text = std::to_string(v);
                const int n = static_cast<int>(text.size());
                const std::string want = n <= w ? std::string(static_cast<std::size_t>(w - n), ' ') + text
                                         : o == core::Ovf::stars
                                             ? std::string(static_cast<std::size_t>(std::max(w, 0)), '*')
                                             : text;
                std::string line = "TEST1   1745";
                core::append_i(line, v, w, o);
                EXPECT_EQ(line, "TEST1   1745" + want) << v << " " << w;
                EXPECT_EQ(core::fmt_i(v, w, o), want) << v << " " << w;
            }
    EXPECT_EQ(core::fmt_i(-7, 30), std::string(28, ' ') + "-7");
    EXPECT_DOUBLE_EQ(core::round_dec(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(core::round_dec(-1.005, 2), -1.01);
    EXPECT_EQ(core::nint(2.5), 3);
    EXPECT_EQ(core::nint(-2.5), -3);
}

TEST(Text, PadCutTrim) {
    EXPECT_EQ(core::pad("ab", 4), "ab  ");
    EXPECT_EQ(core::pad("abcdef", 4), "abcd");
    EXPECT_EQ(core::cut("abcdef", 2), "ab");
    EXPECT_EQ(core::rtrim("ab  \r\n"), "ab");
    EXPECT_EQ(core::sub("abcdef", 3, 2), "cd");
    EXPECT_EQ(core::sub("abc", 3, 3), "c  ");
    std::string s = "ab";
    core::put(s, 5, "xy");
    EXPECT_EQ(s, "ab  xy");
}

TEST(Stop, ThrowsAfterShowingTheText) {
    std::string shown;
    core::set_stop_display([&](const std::string& t) { shown = t; });
    EXPECT_THROW(core::stop("Bad end "), core::Stop);
    EXPECT_EQ(shown, "Bad end ");
    core::set_stop_display(nullptr);
}

TEST(Rng, SameSeedSameSequence) {
    core::Rng a(12848), b(12848), c(12);
    double first = a.uniform();
    EXPECT_EQ(first, b.uniform());
    EXPECT_NE(first, c.uniform());
    for (int i = 0; i < 1000; ++i) {
        double u = a.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

} // namespace
