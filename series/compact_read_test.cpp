// The values of compact and Heidelberg fields as their parses read them in place (real_text):
// the decimal a field holds, rounded once, as the C library reads it.
#include "series/compact_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "series/fields.h"
#include "testing/fixtures.h"

namespace {

// A field read in place gives what strtod gives for its text, to the last bit and the sign of a
// zero: up to 15 digits by the quick path, more by the full rules (16 digits no longer fit a
// double's integers exactly, so a quick read of them would round twice). A sign, a point or
// blanks alone are no number, blanks are blank, and an exponent is no number although strtod
// reads one (no writer of these layouts writes it).
TEST(CompactRead, FieldsReadAsTheCLibraryReadsTheirDecimal) {
    using rawfmt::kBad, rawfmt::kBlank, rawfmt::kOk;
    const struct {
        const char* text;
        rawfmt::Field field;
    } cases[] = {
        {"123456789012345", kOk},
        {"-999999999999999", kOk},
        {"1234567890123456", kOk},
        {"12345678901234567890", kOk},
        {"93063359.96430919", kOk}, // 16 digits: a quick read would give ...4309 2
        {"919821995971175.7", kOk}, // and ...175.6
        {"0.00000000000001", kOk},
        {"0.000000000000001", kOk},
        {"-0", kOk},
        {"-0.0", kOk},
        {"+0", kOk},
        {".5", kOk},
        {"5.", kOk},
        {"-.5", kOk},
        {"+.25", kOk},
        {"  0.3  ", kOk},
        {"\t2.675", kOk},
        {"0001.10", kOk},
        {"+", kBad},
        {"-", kBad},
        {".", kBad},
        {"-.", kBad},
        {"1e3", kBad},
        {"1E3", kBad},
        {"1.5-3", kBad},
        {"5..", kBad},
        {"1 5", kBad},
        {"", kBlank},
        {"   ", kBlank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        double v = 77.0;
        ASSERT_EQ(rawfmt::real_text(c.text, 0, v), c.field);
        if (c.field != kOk) {
            EXPECT_EQ(v, 0.0);
            continue;
        }
        const double want = std::strtod(c.text, nullptr);
        EXPECT_EQ(v, want);
        EXPECT_EQ(std::signbit(v), std::signbit(want));
    }
    // The point at every place of 15 digits, and of 16.
    for (const std::string digits : {"123456789012345", "9876543210987654"}) {
        for (std::size_t at = 0; at <= digits.size(); ++at) {
            const std::string text = digits.substr(0, at) + "." + digits.substr(at);
            SCOPED_TRACE(text);
            double v = 77.0;
            ASSERT_EQ(rawfmt::real_text(text, 0, v), kOk);
            EXPECT_EQ(v, std::strtod(text.c_str(), nullptr));
            ASSERT_EQ(rawfmt::real_text("-" + text, 3, v), kOk); // a point: no implied decimals
            EXPECT_EQ(v, -std::strtod(text.c_str(), nullptr));
        }
    }
}

// A header's format gives its field width in one digit and its decimals in one character: a digit
// added ("(10F4.09)", "(10F4.10)") leaves no format, and the header is refused (said by the reader)
// rather than its values read 10^-9 or 10^-10 of their size.
TEST(CompactRead, FormatsHoldOneCharacterOfDecimals) {
    const struct {
        const char* format;
        rawfmt::Head head;
        int w, d;
    } cases[] = {
        {"(10F4.0)", rawfmt::Head::ok, 4, 0},   {"(10F4.1)", rawfmt::Head::ok, 4, 1},
        {"(10F4.9)", rawfmt::Head::ok, 4, 9},   {"(10F4.)", rawfmt::Head::ok, 4, 0},
        {"(10F4)", rawfmt::Head::ok, 4, 0},     {"(10F4.09)", rawfmt::Head::bad, 0, 0},
        {"(10F4.10)", rawfmt::Head::bad, 0, 0}, {"(10F4.00)", rawfmt::Head::bad, 0, 0},
        {"(10F44.0)", rawfmt::Head::bad, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        rawfmt::CompactHead h;
        ASSERT_EQ(rawfmt::compact_head(fixtures::compact_header(20, 1990, "A", " -2", c.format), h), c.head);
        if (c.head == rawfmt::Head::ok) {
            EXPECT_EQ(h.w, c.w);
            EXPECT_EQ(h.d, c.d);
            EXPECT_EQ(h.name, "A");
        }
    }
}

} // namespace
