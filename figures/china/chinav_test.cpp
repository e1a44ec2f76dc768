// The China set's menu: its 90 labels and its module data's reset.
#include "figures/china/chinav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "core/text.h"
#include "testing/reset_check.h"

namespace {

TEST(ChinaLabels, TableOfNinetyLabels) {
    china::reset();
    china::china_val();
    struct Case {
        int n;
        const char* label;
    };
    const Case cases[] = {
        {1, "Exit end align"},
        {2, "Save this plot"},
        {3, "( 3) Delinga Temp Stat/Hom"},
        {5, "( 5) Delinga Temp Hom/Prev"},
        {6, "( 6)"},
        {9, "( 9)"},
        {10, "(10) Create DDC Precip"},
        {22, "(22) All mean prcip"},
        {30, "(30) DHL Region"},
        {31, "(31) bbb sites"},
        {37, "(37)"},
        {43, "(43) bbb Alt - SF extremes"},
        {57, "(57) Figure 3 - HF CRNs"},
        {60, "(60)"},
        {61, "(61) bbb - 1 RCS groups"},
        {64, "(64) bbb - 1 v 4 RCS compare"},
        {77, "(77) St. Error - LP/HP 1 RCS"},
        {85, "(85) Temperature 2"},
        {87, "(87) Temperature 2"},
        {88, "(88)"},
        {90, "(90)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(china::chnam(c.n), core::pad(c.label, 30)) << c.n;
    // The 24 empty entries show only their number field; the 64 others a title after it.
    const int empty[] = {6,  9,  13, 17, 19, 37, 39, 44, 49, 53, 54, 55,
                         58, 59, 60, 69, 72, 75, 76, 81, 82, 88, 89, 90};
    int titled = 0;
    for (int n = 3; n <= 90; ++n) {
        EXPECT_EQ(china::chnam(n).size(), 30u);
        EXPECT_EQ(china::chnam(n).substr(0, 4), (n < 10 ? "( " : "(") + std::to_string(n) + ")") << n;
        const bool bare = core::rtrim(china::chnam(n)).size() == 4;
        EXPECT_EQ(bare, std::find(std::begin(empty), std::end(empty), n) != std::end(empty)) << n;
        titled += bare ? 0 : 1;
    }
    EXPECT_EQ(titled, 64);
}

TEST(ChinaData, ResetGivesAFreshInstance) {
    testsupport::expect_resets("china", china::data, china::reset, {TR_DIRT(china::chnam)});
}

} // namespace
