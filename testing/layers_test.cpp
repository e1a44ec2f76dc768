// Libraries depend downwards only: each directory's sources may include headers of their own
// directory and of the layers below it, never of a layer above or beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// Rank of each library directory; a directory includes only directories of lower rank (and itself).
// Directories absent from the table (tests' support, tools, benchmarks) may include anything.
const std::map<std::string, int> kRank = {
    {"core", 0},       {"platform", 1}, {"series", 2},  {"engine", 3},       {"utils", 4},     {"reports", 5},
    {"crossdater", 5}, {"compare", 5},  {"figures", 6}, {"standardiser", 7}, {"workbench", 8},
};

// The project's top directory of a quoted include ("series/store.h" -> "series").
std::string top_of(const std::string& inc) {
    const auto slash = inc.find('/');
    return slash == std::string::npos ? std::string() : inc.substr(0, slash);
}

TEST(Layers, EveryIncludeGoesDownwards) {
    const fs::path root = TR_SOURCE_DIR;
    const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    int files = 0;
    for (const auto& [dir, rank] : kRank) {
        if (!fs::exists(root / dir))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
            const auto ext = e.path().extension();
            if (ext != ".h" && ext != ".cpp")
                continue;
            ++files;
            std::ifstream in(e.path());
            int n = 0;
            for (std::string line; std::getline(in, line);) {
                ++n;
                std::smatch m;
                if (!std::regex_search(line, m, include_line))
                    continue;
                const std::string to = top_of(m[1]);
                if (to == dir || (to == "testing" && e.path().filename().string().ends_with("_test.cpp")))
                    continue;
                const auto it = kRank.find(to);
                ASSERT_NE(it, kRank.end())
                    << e.path() << ":" << n << " includes " << m[1] << " from outside the libraries";
                EXPECT_LT(it->second, rank)
                    << e.path() << ":" << n << " includes " << m[1] << ", which lies above or beside " << dir;
            }
        }
    }
    EXPECT_GT(files, 0) << "no sources found under " << root;
}

// Numeric arrays of the libraries are the 1-based, checked core arrays: a std::vector of numbers
// may only collect values to walk through, never be indexed by hand (outside the tests).
TEST(Layers, NumericArraysAreOneBased) {
    const fs::path root = TR_SOURCE_DIR;
    const std::regex numeric_vector(
        R"re(std::vector<\s*(?:double|float|int|long|unsigned|std::size_t)\s*>\s*&?\s*([^;(){=]*))re");
    const std::regex name(R"re([A-Za-z_]\w*)re");
    for (const char* dir : {"series", "engine", "utils", "standardiser", "reports", "crossdater", "compare",
                            "workbench", "figures"}) {
        if (!fs::exists(root / dir))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
            const auto file = e.path().filename().string();
            if ((!file.ends_with(".h") && !file.ends_with(".cpp")) || file.ends_with("_test.cpp"))
                continue;
            std::ifstream in(e.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (auto m = std::sregex_iterator(text.begin(), text.end(), numeric_vector);
                 m != std::sregex_iterator(); ++m) {
                const std::string names = (*m)[1];
                for (auto v = std::sregex_iterator(names.begin(), names.end(), name);
                     v != std::sregex_iterator(); ++v) {
                    const std::regex indexed("\\b" + v->str() + "\\s*\\[");
                    EXPECT_FALSE(std::regex_search(text, indexed))
                        << e.path() << ": the std::vector " << v->str()
                        << " is indexed by hand: use core::Vec1";
                }
            }
        }
    }
}

} // namespace
