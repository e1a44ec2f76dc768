#include "series/text_file.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct JoinCase {
    const char* text;
    bool join; // whether the predicates take the next line (goes_on: where it did not end by a lone CR)
    // What join gives, then the lines next() gives after it, each "<number>:<line>", " CR" after a
    // line that ended with a lone CR (ended_by_cr: the held line's own end, a joined line's second
    // part's).
    bool joined;
    std::vector<std::string> after;
};

// A line split by a lone CR is joined with the next only where the next line ended otherwise in a
// file whose lines end so (a last line without a line end counts where an earlier one did), is
// not blank and both predicates take it; else the next line is held and comes next, numbered as
// the file counts it. The predicates see the second part and where it begins.
TEST(JoiningLines, JoinsOrHoldsTheNextLine) {
    const auto path = std::filesystem::temp_directory_path() / ("joining_" + std::to_string(getpid()));
    const JoinCase cases[] = {
        {"12\r34\n5\n", true, true, {"2:1234", "3:5"}},
        {"12\r34\n5\n", false, false, {"2:34", "3:5"}},
        {"12\r \n5\n", true, false, {"2: ", "3:5"}},      // a blank line goes on with nothing
        {"12\r34\r5\n", true, false, {"2:34 CR", "3:5"}}, // the part ended by a lone CR itself
        {"12\r34\r\n", true, true, {"2:1234"}},           // CR LF ends it otherwise
        {"12\r34", true, false, {"2:34"}},                // lone CRs alone: no CR inside a line
        {"12\r34\r", true, false, {"2:34 CR"}},
        {"12\r", true, false, {}}, // no line after: met again by next()
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        std::ofstream(path, std::ios::binary) << c.text;
        rawfmt::TextFile file;
        ASSERT_TRUE(file.open(path.string()));
        rawfmt::JoiningLines lines(file);
        std::string line;
        int status = 0;
        ASSERT_TRUE(lines.next(line, status));
        EXPECT_TRUE(lines.ended_by_cr());
        std::size_t part = 0;
        const bool joined = lines.join(
            line, [&](std::string_view next) { return c.join && !next.empty(); },
            [&](std::string_view whole, std::size_t at) {
                part = at;
                return c.join && !whole.empty();
            });
        EXPECT_EQ(joined, c.joined);
        if (joined) {
            EXPECT_EQ(part, 2u);
            EXPECT_EQ(lines.joined(), 1);
        } else {
            EXPECT_EQ(line, "12");
            EXPECT_EQ(lines.line_number(), 1);
            // A line held already: join reads no further.
            EXPECT_FALSE(lines.join(
                line, [](std::string_view) { return true; },
                [](std::string_view, std::size_t) { return true; }));
        }
        std::vector<std::string> after;
        const auto given = [&] {
            after.push_back(std::to_string(lines.line_number()) + ":" + line +
                            (lines.ended_by_cr() ? " CR" : ""));
        };
        if (joined)
            given();
        while (lines.next(line, status))
            given();
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(status, -1);
    }
    std::filesystem::remove(path);
}

// The line held goes to a reader that stops before it; none is held after.
TEST(JoiningLines, TakesTheLineHeld) {
    const auto path = std::filesystem::temp_directory_path() / ("held_" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary) << "a\rb\nc\n";
    rawfmt::TextFile file;
    ASSERT_TRUE(file.open(path.string()));
    rawfmt::JoiningLines lines(file);
    std::string line, held;
    int status = 0;
    ASSERT_TRUE(lines.next(line, status));
    EXPECT_FALSE(lines.take_held(held));
    EXPECT_FALSE(lines.join(
        line, [](std::string_view) { return true; }, [](std::string_view, std::size_t) { return false; }));
    EXPECT_TRUE(lines.take_held(held));
    EXPECT_EQ(held, "b");
    EXPECT_FALSE(lines.take_held(held));
    ASSERT_TRUE(lines.next(line, status));
    EXPECT_EQ(line, "c");
    std::filesystem::remove(path);
}

// A place kept (keep) is read again after back(), however many lines were read since, across
// the buffer's refills (a file of some MiB, lines of 80 columns): the same lines, numbers and
// line ends; let_go() drops it, reading on.
TEST(TextFile, GoesBackToThePlaceKept) {
    const auto path = std::filesystem::temp_directory_path() / ("kept_" + std::to_string(getpid()));
    const int n = 60000; // 81 bytes a line: 4.9 MB
    {
        std::ofstream out(path, std::ios::binary);
        for (int k = 1; k <= n; ++k)
            out << std::string(72, k % 2 ? 'a' : 'b') << std::to_string(10000000 + k)
                << (k % 3 ? "\n" : "\r");
    }
    rawfmt::TextFile file;
    ASSERT_TRUE(file.open(path.string()));
    std::string_view line;
    int status = 0;
    const auto expect_line = [&](int k) {
        ASSERT_TRUE(file.next(line, status)) << k;
        EXPECT_EQ(file.line_number(), k);
        EXPECT_EQ(line.substr(72), std::to_string(10000000 + k));
        EXPECT_EQ(line[0], k % 2 ? 'a' : 'b');
        EXPECT_EQ(file.ended_by_cr(), k % 3 == 0) << k;
    };
    for (const int from : {1, 5000, 12944, 25000}) { // the places kept, each past the last read
        for (int k = file.line_number() + 1; k < from; ++k)
            expect_line(k);
        file.keep();
        const int ahead = from == 25000 ? 30000 : 3; // a read far ahead refills the buffer
        for (int k = from; k < from + ahead; ++k)
            expect_line(k);
        file.back();
        EXPECT_EQ(file.line_number(), from - 1);
        expect_line(from);
    }
    file.keep();
    file.let_go();
    for (int k = 25001; k <= n; ++k)
        expect_line(k);
    EXPECT_FALSE(file.next(line, status));
    EXPECT_EQ(status, -1);
    std::filesystem::remove(path);
}

} // namespace
