// Libraries depend downwards only: each directory's sources may include headers of their own
// directory and of the layers below it, never of a layer above or beside it, and CMake links each
// library only to the layers below it. testing/ (test support) may use every library; tools/ and
// bench/ may use every library and are used by none.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Rank of each library directory; a directory includes only directories of lower rank (and itself).
// Each figure set is a library of its own ("figures/<set>"): the sets lie beside each other, above
// what they share in figures/common.
const std::map<std::string, int> kRank = {
    {"core", 0},           {"platform", 1}, {"series", 2},       {"engine", 3},
    {"utils", 4},          {"reports", 5},  {"crossdater", 5},   {"compare", 5},
    {"figures/common", 6}, {"figures", 7},  {"standardiser", 8}, {"workbench", 9},
};
// Directories outside the layers: test support, the helper programs, the benchmarks.
const std::set<std::string> kOutside = {"testing", "tools", "bench"};

// The library of an include or of a source path relative to the top ("series/store.h" ->
// "series", "figures/tornetrask/vantle.h" -> "figures/tornetrask"); empty without a directory.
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

// A directory of the project: a library or one of the outside directories.
bool in_project(const std::string& top) { return rank_of(top) >= 0 || kOutside.contains(top); }

// Why file `from` (in directory `dir`) may not include `inc` of directory `to`; empty when it may.
std::string include_fault(const std::string& dir, const std::string& file, const std::string& to) {
    if (to == dir)
        return {};
    if (to == "tools" || to == "bench")
        return to + "/ is used by no other directory";
    if (to == "testing")
        return kOutside.contains(dir) || file.ends_with("_test.cpp") ? "" : "only tests use testing/";
    if (rank_of(to) < 0)
        return "it lies outside the libraries";
    if (kOutside.contains(dir))
        return {};
    return rank_of(to) < rank_of(dir) ? "" : "it lies above or beside " + dir;
}

// Every include of the project's sources under root that breaks the layers, as "path:line: why".
// Quoted includes are all project headers; angle-bracket ones are when they name a project
// directory (system and outside libraries' headers name none).
std::vector<std::string> include_faults(const fs::path& root) {
    const std::regex include_line(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
    std::set<std::string> tops(kOutside);
    for (const auto& [lib, rank] : kRank)
        tops.insert(lib.substr(0, lib.find('/')));
    std::vector<std::string> faults;
    for (const std::string& top : tops) {
        if (!fs::exists(root / top))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const auto ext = e.path().extension();
            if (ext != ".h" && ext != ".cpp")
                continue;
            const std::string rel = fs::relative(e.path(), root).generic_string();
            const std::string dir = top_of(rel);
            std::ifstream in(e.path());
            int n = 0;
            for (std::string line; std::getline(in, line);) {
                ++n;
                std::smatch m;
                // Most lines name no include: the plain look first spares the pattern.
                if (line.find("include") == std::string::npos || !std::regex_search(line, m, include_line))
                    continue;
                const std::string inc = m[2], to = top_of(inc);
                if (m[1] == "<" && !in_project(to))
                    continue;
                if (const std::string why = include_fault(dir, e.path().filename().string(), to);
                    !why.empty())
                    faults.push_back(rel + ":" + std::to_string(n) + ": includes " + inc + ": " + why);
            }
        }
    }
    return faults;
}

// Every link of CMakeLists.txt under root from a library to a project library that breaks the
// layers, as "library -> library: why". Libraries are declared by tr_module(name dir links...)
// and may gain links by target_link_libraries(name ...). testing/ is headers that link nothing
// of the project, so that a test program links only its own library's layers; tools/ may link
// every library; no library links tools/.
std::vector<std::string> link_faults(const fs::path& root) {
    std::ifstream in(root / "CMakeLists.txt");
    std::string text;
    for (std::string line; std::getline(in, line);)
        text += line.substr(0, line.find('#')) + '\n';
    const std::regex call(R"re(\b(tr_module|target_link_libraries)\s*\(([^)]*)\))re");
    std::map<std::string, std::string> dir_of;              // library name -> directory
    std::vector<std::pair<std::string, std::string>> links; // library name -> linked name
    for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m) {
        std::istringstream args((*m)[2].str());
        std::vector<std::string> a;
        for (std::string w; args >> w;)
            if (w != "PUBLIC" && w != "PRIVATE" && w != "INTERFACE")
                a.push_back(w);
        const bool module = (*m)[1] == "tr_module";
        if (a.size() < (module ? 2u : 1u))
            continue;
        if (module)
            dir_of[a[0]] = a[1];
        for (std::size_t i = module ? 2 : 1; i < a.size(); ++i)
            links.emplace_back(a[0], a[i]);
    }
    std::vector<std::string> faults;
    for (const auto& [from, to] : links) {
        if (!dir_of.contains(from) || !dir_of.contains(to) || from == to)
            continue;
        const std::string& d = dir_of.at(from);
        const std::string& t = dir_of.at(to);
        std::string why;
        if (t == "tools" || t == "bench")
            why = t + "/ is used by no library";
        else if (d == "testing")
            why = "testing/ links no library of the project";
        else if (d != "tools" && rank_of(t) >= rank_of(d))
            why = t + " lies above or beside " + d;
        if (!why.empty())
            faults.push_back(from + " -> " + to + ": " + why);
    }
    return faults;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& f : v)
        s += f + "\n";
    return s;
}

TEST(Layers, EveryIncludeGoesDownwards) {
    const fs::path root = TR_SOURCE_DIR;
    ASSERT_TRUE(fs::exists(root / "series")) << "no sources found under " << root;
    EXPECT_EQ(joined(include_faults(root)), "");
}

TEST(Layers, EveryLibraryLinksDownwards) {
    const fs::path root = TR_SOURCE_DIR;
    ASSERT_TRUE(fs::exists(root / "CMakeLists.txt")) << root;
    EXPECT_EQ(joined(link_faults(root)), "");
}

// A scratch source tree for the checks, removed afterwards.
class LayerChecks : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("layers-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    fs::path root_;
};

TEST_F(LayerChecks, IncludeCheckReadsBothFormsAndEveryDirectory) {
    const struct {
        const char* file;
        const char* include;
        bool fault;
    } cases[] = {
        {"series/a.cpp", "#include <engine/detrend.h>", true},
        {"series/a.cpp", "#include \"engine/detrend.h\"", true},
        {"series/a.cpp", "#  include <figures/common/x.h>", true},
        {"engine/a.cpp", "#include <series/store.h>", false},
        {"series/a.cpp", "#include <vector>", false},
        {"series/a.cpp", "#include <fmt/format.h>", false},
        {"series/a.h", "#include \"store.h\"", true},
        {"utils/a.cpp", "#include \"tools/demosets.h\"", true},
        {"workbench/a.cpp", "#include <bench/support.h>", true},
        {"testing/a.h", "#include \"tools/demosets.h\"", true},
        {"tools/a.cpp", "#include \"bench/support.h\"", true},
        {"figures/yamal/a.cpp", "#include \"figures/tornetrask/x.h\"", true},
        {"figures/yamal/a.cpp", "#include \"figures/common/x.h\"", false},
        {"series/a.cpp", "#include \"testing/store_setup.h\"", true},
        {"series/a_test.cpp", "#include \"testing/store_setup.h\"", false},
        {"testing/a.h", "#include \"workbench/tables.h\"", false},
        {"tools/a.cpp", "#include <workbench/tables.h>", false},
        {"bench/a.cpp", "#include \"testing/store_setup.h\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.include);
        fs::remove_all(root_);
        write(c.file, std::string("// x\n") + c.include + "\n");
        const auto f = include_faults(root_);
        EXPECT_EQ(f.size(), c.fault ? 1u : 0u) << joined(f);
        if (c.fault && f.size() == 1) {
            EXPECT_TRUE(f[0].starts_with(std::string(c.file) + ":2: ")) << f[0];
        }
    }
}

TEST_F(LayerChecks, LinkCheckReadsModulesAndExtraLinks) {
    const std::string layers = "tr_module(core core fmt::fmt)\n"
                               "tr_module(series series platform core)  # the store\n"
                               "tr_module(engine engine series core Eigen3::Eigen)\n"
                               "tr_module(utils utils engine series core)\n"
                               "tr_module(study figures/common utils)\n";
    const struct {
        const char* what;
        const char* lines;
        const char* fault;
    } cases[] = {
        {"downwards",
         "tr_module(tools tools utils engine)\ntr_module(testing testing GTest::gtest)\n"
         "target_link_libraries(${t} PRIVATE testing)\n",
         nullptr},
        {"a module upwards", "tr_module(crossdater crossdater utils study)\n", "crossdater -> study"},
        {"an extra link upwards", "target_link_libraries(series PUBLIC\n  engine)\n", "series -> engine"},
        {"a link beside", "tr_module(compare compare utils)\ntr_module(reports reports compare)\n",
         "reports -> compare"},
        {"a link to tools", "tr_module(tools tools core)\ntarget_link_libraries(utils PUBLIC tools)\n",
         "utils -> tools"},
        {"test support linking a library", "tr_module(testing testing engine GTest::gtest)\n",
         "testing -> engine"},
        {"a commented link", "# target_link_libraries(series PUBLIC engine)\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("CMakeLists.txt", layers + c.lines);
        const auto f = link_faults(root_);
        if (c.fault == nullptr) {
            EXPECT_EQ(joined(f), "");
        } else {
            ASSERT_EQ(f.size(), 1u) << joined(f);
            EXPECT_TRUE(f[0].starts_with(c.fault)) << f[0];
        }
    }
}

// The names of a text that stand right before a '[' (blanks between allowed): each word, at a
// word's start, that the pattern "\bname\s*\[" finds. One pass over the text in place of a
// search per name.
std::set<std::string> indexed_names(const std::string& text) {
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    std::set<std::string> names;
    for (std::size_t i = 0; i < text.size();) {
        if (!word(text[i])) {
            ++i;
            continue;
        }
        std::size_t e = i;
        while (e < text.size() && word(text[e]))
            ++e;
        std::size_t k = e;
        while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k])) != 0)
            ++k;
        if (k < text.size() && text[k] == '[')
            names.insert(text.substr(i, e - i));
        i = e;
    }
    return names;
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
            if (text.find("std::vector<") == std::string::npos)
                continue;
            const std::set<std::string> indexed = indexed_names(text);
            for (auto m = std::sregex_iterator(text.begin(), text.end(), numeric_vector);
                 m != std::sregex_iterator(); ++m) {
                const std::string names = (*m)[1];
                for (auto v = std::sregex_iterator(names.begin(), names.end(), name);
                     v != std::sregex_iterator(); ++v) {
                    EXPECT_FALSE(indexed.contains(v->str())) << e.path() << ": the std::vector " << v->str()
                                                             << " is indexed by hand: use core::Vec1";
                }
            }
        }
    }
}

// The one pass finds a name exactly where the pattern it stands for does.
TEST(Layers, IndexedNamesAreWhatThePatternFinds) {
    const std::string text = "w[1]; x [2];\ny\n\t[3]; az[4]; 2b[5]; c_1[6]; d = e; f(g)[7]; h.i[8];\n[j]";
    const std::set<std::string> found = indexed_names(text);
    for (const char* name :
         {"w", "x", "y", "z", "a", "az", "b", "c", "c_1", "d", "e", "f", "g", "h", "i", "j"}) {
        SCOPED_TRACE(name);
        const std::regex indexed("\\b" + std::string(name) + "\\s*\\[");
        EXPECT_EQ(found.contains(name), std::regex_search(text, indexed));
    }
    EXPECT_EQ(found, (std::set<std::string>{"w", "x", "y", "az", "2b", "c_1", "i"}));
}

} // namespace
