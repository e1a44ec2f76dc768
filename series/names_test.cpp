// One series, one name: the "_<m>" rule and the list of names changed, in lines that fit the
// message strip.
#include "series/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx.h"
#include "series/screen.h"

namespace {

TEST(UniqueNames, ChangedNamesThatRepeatTakeTheFirstFreeNumber) {
    // Names kept as they are are taken first; a changed name that repeats one takes "_2", or
    // the next number free, within its width.
    std::vector<rawfmt::NameField> names = {{"ABCDEFGH", 8, false, "ABCDEFGH"},
                                            {"ABCDEFGH", 8, true, "ABCDEFGHI"},
                                            {"ABCDEF_2", 8, false, "ABCDEF_2"},
                                            {"ABCDEFGH", 8, true, "ABCDEFGHJ"},
                                            {"XY", 7, true, "XY-1"},
                                            {"XY", 7, true, "XY-2"}};
    const std::vector<rawfmt::Renamed> made = rawfmt::unique_names(names);
    std::vector<std::string> got;
    for (const auto& f : names)
        got.push_back(f.name);
    EXPECT_EQ(got, (std::vector<std::string>{"ABCDEFGH", "ABCDEF_3", "ABCDEF_2", "ABCDEF_4", "XY", "XY_2"}));
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].was, "ABCDEFGHI");
    EXPECT_EQ(made[0].now, "ABCDEF_3");
    EXPECT_EQ(made[2].was, "XY-2");
    EXPECT_EQ(made[2].now, "XY_2");
    EXPECT_EQ(made[0].field, 1u); // the index of the name in the list
    EXPECT_EQ(made[1].field, 3u);
    EXPECT_EQ(made[2].field, 5u);
}

// A report's column: names cut to its width keep apart by the same rule; names that fit are
// kept, trailing blanks dropped.
TEST(UniqueNames, ColumnNamesCutApart) {
    std::vector<std::string> names = {"Pinus_sylvestris_002", "Pinus_sylvestris_003", "Pinus_sylv_2        ",
                                      "Short", "Pinus_sylvestris_002"};
    const std::vector<rawfmt::Renamed> made = rawfmt::column_names(names, 12);
    EXPECT_EQ(names, (std::vector<std::string>{"Pinus_sylves", "Pinus_sylv_3", "Pinus_sylv_2", "Short",
                                               "Pinus_sylv_4"}));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0], (rawfmt::Renamed{"Pinus_sylvestris_003", "Pinus_sylv_3", 1}));
    EXPECT_EQ(made[1], (rawfmt::Renamed{"Pinus_sylvestris_002", "Pinus_sylv_4", 4}));
}

TEST(UniqueNames, ListLinesFitTheStrip) {
    // Each line with the key prompt fits from the strip's text (x 310) to the page's edge
    // (2970) at the label height; every name is in one of them, in order.
    std::vector<rawfmt::Renamed> r;
    for (int k = 1; k <= 40; ++k)
        r.push_back({"SERIES" + std::to_string(100 + k), "SERIE_" + std::to_string(k + 1)});
    const std::vector<std::string> lines = rawfmt::renamed_lines("big.rwl - names made unique", r);
    ASSERT_GT(lines.size(), 1u);
    std::string all;
    for (const std::string& l : lines) {
        EXPECT_LE(gfx::text_length(l + " - hit key to continue", stand::kLabelHeight), 2970 - 310) << l;
        EXPECT_EQ(l.rfind("big.rwl - names made unique: ", 0), 0u) << l;
        all += l.substr(std::string("big.rwl - names made unique: ").size()) + ", ";
    }
    std::string want;
    for (const auto& x : r)
        want += x.was + " as " + x.now + ", ";
    EXPECT_EQ(all, want);
    // A line holds as many names as fit: one more would not.
    const std::string first_more = lines[0] + ", " + r[0].was + " as " + r[0].now;
    EXPECT_GT(gfx::text_length(first_more + " - hit key to continue", stand::kLabelHeight), 2970 - 310);
    EXPECT_TRUE(rawfmt::renamed_lines("x", {}).empty());
}

} // namespace
