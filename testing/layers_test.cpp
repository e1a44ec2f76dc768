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
// Each figure set is a library of its own ("figures/<set>"): the sets lie beside each other, above
// what they share in figures/common.
const std::map<std::string, int> kRank = {
    {"core", 0},           {"platform", 1}, {"series", 2},       {"engine", 3},
    {"utils", 4},          {"reports", 5},  {"crossdater", 5},   {"compare", 5},
    {"figures/common", 6}, {"figures", 7},  {"standardiser", 8}, {"workbench", 9},
};

// The library of a quoted include or of a source path relative to the top ("series/store.h" ->
// "series", "figures/tornetrask/vantle.h" -> "figures/tornetrask").
std::string top_of(const std::string& inc) {
    const auto slash = inc.find('/');
    if (slash == std::string::npos)
        return std::string();
    const std::string top = inc.substr(0, slash);
    if (top != "figures")
        return top;
    const auto second = inc.find('/', slash + 1);
    return second == std::string::npos ? top : inc.substr(0, second);
}

int rank_of(const std::string& lib) {
    if (const auto it = kRank.find(lib); it != kRank.end())
        return it->second;
    if (lib.starts_with("figures/"))
        return kRank.at("figures");
    return -1;
}

TEST(Layers, EveryIncludeGoesDownwards) {
    const fs::path root = TR_SOURCE_DIR;
    const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    int files = 0;
    for (const auto& [top, unused] : kRank) {
        if (!fs::exists(root / top) || top.find('/') != std::string::npos)
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const auto ext = e.path().extension();
            if (ext != ".h" && ext != ".cpp")
                continue;
            ++files;
            const std::string dir = top_of(fs::relative(e.path(), root).generic_string());
            const int rank = rank_of(dir);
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
                const int to_rank = rank_of(to);
                ASSERT_GE(to_rank, 0)
                    << e.path() << ":" << n << " includes " << m[1] << " from outside the libraries";
                EXPECT_LT(to_rank, rank)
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
