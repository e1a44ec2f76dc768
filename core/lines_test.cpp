#include "core/lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> by_stream(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string line;
    while (core::read_line(in, line))
        lines.push_back(line);
    EXPECT_TRUE(line.empty());
    return lines;
}

// The same from a file stream (whose buffer holds a few KiB at a time).
std::vector<std::string> by_file(const std::string& text) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "lines_test.txt";
    std::ofstream(path, std::ios::binary) << text;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (core::read_line(in, line))
        lines.push_back(line);
    std::filesystem::remove(path);
    return lines;
}

// Splits with line_end, the text given in parts of `part` characters as a block reader sees it.
std::vector<std::string> by_blocks(const std::string& text, std::size_t part) {
    std::vector<std::string> lines;
    std::size_t begin = 0, seen = std::min(part, text.size()), searched = 0;
    while (begin < text.size()) {
        const bool eof = seen == text.size();
        const std::string_view rest(text.data() + begin, seen - begin);
        std::size_t stop = 0;
        const std::size_t after = core::line_end(rest, searched, eof, stop);
        if (after != std::string_view::npos) {
            lines.emplace_back(rest.substr(0, stop));
            begin += after;
            searched = 0;
        } else if (eof) {
            lines.emplace_back(rest);
            break;
        } else {
            searched = stop;
            seen = std::min(seen + part, text.size());
        }
    }
    return lines;
}

// Every line end reads the same lines, whole and with their blank lines: LF, CR LF, CR CR LF
// and a lone CR, mixed, with or without one after the last line, and a line end split between
// two blocks of the file. A CR that begins neither CR LF nor CR CR LF ends a line of its own.
TEST(Lines, EveryLineEndGivesTheSameLines) {
    const std::vector<std::string> three{"AB01    1953   100", "", "x  "};
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases = {
        {"AB01    1953   100\n\nx  \n", three},
        {"AB01    1953   100\r\n\r\nx  \r\n", three},
        {"AB01    1953   100\r\r\n\r\r\nx  \r\r\n", three},
        {"AB01    1953   100\r\rx  \r", three},
        {"AB01    1953   100\r\rx  ", three},
        {"AB01    1953   100\r\r\r\nx  ", three},
        {"AB01    1953   100\r\nx  \r", {"AB01    1953   100", "x  "}},
        {"AB01    1953   100\rx  \r", {"AB01    1953   100", "x  "}},
        {"a\n\r\nb\r\r\n\n", {"a", "", "b", ""}},
        {"", {}},
        {"\r", {""}},
        {"\r\r", {"", ""}},
        {"\r\r\n", {""}},
        {"\r\r\r", {"", "", ""}},
        {"\n\n", {"", ""}},
        {"no end", {"no end"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\r\r\r\r\nb", {"a", "", "", "b"}},
        {"a\n\rb\r\n\r", {"a", "", "b", ""}},
        {std::string(300, 'z') + "\r" + std::string(700, 'y'),
         {std::string(300, 'z'), std::string(700, 'y')}},
    };
    // A CR CR whose next character lies in the file stream's next buffer.
    for (std::size_t at : {8190u, 8191u, 8192u})
        cases.push_back({std::string(at, 'z') + "\r\rb", {std::string(at, 'z'), "", "b"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(by_stream(c.text), c.lines);
        EXPECT_EQ(by_file(c.text), c.lines);
        for (std::size_t part : {1u, 2u, 3u, 5u, 129u, 1000u, 5000u})
            EXPECT_EQ(by_blocks(c.text, part), c.lines) << "parts of " << part;
    }
}

} // namespace

// A folder opened as a file: the read fails and the stream says so (badbit where the library
// throws on it, as std::getline leaves it; the end of the file where it does not), nothing read,
// no exception out of the reader.
TEST(Lines, FailedReadLeavesBadbit) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    std::ifstream in(dir, std::ios::binary);
    if (!in.is_open())
        GTEST_SKIP() << "this library does not open a folder as a file";
    std::string line = "x";
    EXPECT_FALSE(core::read_line(in, line));
    EXPECT_TRUE(line.empty());
    EXPECT_TRUE(in.fail());
}
