#include "series/raw_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Integer fields as the readers take them: blanks anywhere are ignored, one leading sign, digits;
// a value beyond the int range, a lone sign or any other character does not read.
TEST(RawFormat, IntTextReadsFieldsWithBlanksSignsAndLimits) {
    struct Case {
        const char* text;
        rawfmt::Field field;
        int value;
    };
    const Case cases[] = {
        {"   123", rawfmt::kOk, 123},
        {"  -999", rawfmt::kOk, -999},
        {"-9999", rawfmt::kOk, -9999},
        {"    -0", rawfmt::kOk, 0},
        {"12    ", rawfmt::kOk, 12},
        {" 1 2 3", rawfmt::kOk, 123},
        {"- 5", rawfmt::kOk, -5},
        {"  +42", rawfmt::kOk, 42},
        {"\t7", rawfmt::kOk, 7},
        {"2147483647", rawfmt::kOk, INT_MAX},
        {"-2147483647", rawfmt::kOk, -INT_MAX},
        {"-2147483648", rawfmt::kBad, 0},
        {"2147483648", rawfmt::kBad, 0},
        {"99999999999", rawfmt::kBad, 0},
        {"      ", rawfmt::kBlank, 0},
        {"", rawfmt::kBlank, 0},
        {"    -", rawfmt::kBad, 0},
        {"  12a", rawfmt::kBad, 0},
        {"1-2", rawfmt::kBad, 0},
        {"--1", rawfmt::kBad, 0},
        {" 1.5", rawfmt::kBad, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        int v = 77;
        EXPECT_EQ(rawfmt::int_text(c.text, v), c.field);
        EXPECT_EQ(v, c.value);
    }
}

} // namespace
