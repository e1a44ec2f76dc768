#include "series/raw_format.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The block reader gives the lines and the end status that the stream reader gives, across
// block ends (a file over 1 MiB, a line over 2 MiB), with CR LF ends, NUL bytes, blank lines,
// no final line end and an empty file; no line keeps a CR of its line end.
TEST(RawFormat, TextFileGivesTheLinesOfTheStreamReader) {
    const auto dir = std::filesystem::temp_directory_path() / ("raw_format_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string big;
    for (int k = 0; big.size() < (3u << 19); ++k)
        big += "LINE" + std::to_string(k) + (k % 3 == 0 ? "\r\n" : "\n");
    const std::string contents[] = {
        "",
        "\n",
        "a\nb",
        "a\r\n\r\nb\r\n",
        "one\r\rtwo\n",
        std::string("nul\0inside\nend\n", 15),
        big,
        big + std::string(2u << 20, 'x') + "\n" + big + "tail",
        // Lone CRs, and a CR CR LF end split by the first block's end.
        "a\rb\rc",
        std::string((1u << 20) - 2, 'y') + "\r\r\nlast\r\r\n",
        std::string((1u << 20) - 1, 'y') + "\r\r",
    };
    int n = 0;
    for (const std::string& text : contents) {
        SCOPED_TRACE(n);
        const std::string path = (dir / ("f" + std::to_string(n++))).string();
        std::ofstream(path, std::ios::binary) << text;
        std::vector<std::string> want, got;
        std::ifstream in(path);
        std::string line;
        int want_status = 0, got_status = 0;
        while (rawfmt::read_line(in, line, want_status))
            want.push_back(line);
        rawfmt::TextFile file;
        ASSERT_TRUE(file.open(path));
        while (rawfmt::read_line(file, line, got_status))
            got.push_back(line);
        EXPECT_EQ(got, want);
        for (const std::string& l : got)
            EXPECT_EQ(l.find('\r'), std::string::npos);
        EXPECT_EQ(got_status, want_status);
        EXPECT_EQ(got_status, -1);
    }
    rawfmt::TextFile missing;
    EXPECT_FALSE(missing.open((dir / "none").string()));
    EXPECT_FALSE(missing.is_open());
    std::filesystem::remove_all(dir);
}

} // namespace
