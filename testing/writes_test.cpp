// Every file the programs write goes through the one writing routine (core/whole_file.cpp), so
// that a save is whole or leaves the user's file untouched: no other production source opens a
// file for writing, renames, removes or cuts one, or has the plotting library write one by name.
// Tests, test support, the helper programs and the benchmarks may.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What writes a file outside the routine: streams for writing, C and POSIX opens for writing,
// renames, removals, cuts, copies, temporary files and the cairo surfaces that write a file by
// name.
const std::regex kWrites(
    R"(\bo?fstream\b|\bfopen\s*\(|\bfreopen\b|\bfdopen\b|\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b|)"
    R"(\brename(at)?\s*\(|(filesystem|fs|std)::remove(_all)?\s*\(|\bunlink(at)?\s*\(|\b(f?truncate)\s*\(|)"
    R"(\bresize_file\b|\bcopy_file\b|(filesystem|fs)::copy\b|\bmk[so]?stemps?\s*\(|\bcreat\s*\(|)"
    R"((^|[^\w:])::p?write\s*\(|\bcairo_(ps|pdf|svg)_surface_create\s*\(|\bcairo_surface_write_to_png\s*\()");

// Words one of which each match holds: the expression is tried on those lines only.
const char* const kWords[] = {"fstream",  "fopen",  "fdopen", "O_",    "rename", "remove", "unlink",
                              "truncate", "resize", "copy",   "stemp", "creat",  "write",  "cairo_"};

const char* const kRoutine = "core/whole_file.cpp";

bool outside_production(const fs::path& rel) {
    const std::string top = rel.begin()->string();
    const std::string name = rel.filename().string();
    return top == "testing" || top == "tools" || top == "bench" || top == "demo" ||
           top.starts_with("build") || top.starts_with(".") || name.ends_with("_test.cpp") ||
           name.ends_with("_bench.cpp");
}

// "file:line: text" of each line of the production sources under `root` that writes a file.
std::vector<std::string> writes_outside(const fs::path& root) {
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), root);
        if (it->is_directory()) {
            if (outside_production(rel))
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = rel.extension().string();
        if ((ext != ".cpp" && ext != ".h") || outside_production(rel) || rel.generic_string() == kRoutine)
            continue;
        std::ifstream in(it->path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const auto code = line.find_first_not_of(" \t");
            if (code == std::string::npos || line.compare(code, 2, "//") == 0 ||
                line.compare(code, 8, "#include") == 0)
                continue;
            const bool word = std::any_of(std::begin(kWords), std::end(kWords),
                                          [&](const char* w) { return line.find(w) != std::string::npos; });
            if (word && std::regex_search(line, kWrites))
                found.push_back(rel.generic_string() + ":" + std::to_string(n) + ": " + line);
        }
    }
    return found;
}

TEST(Writes, OnlyTheRoutineWritesFiles) {
    const std::vector<std::string> found = writes_outside(TR_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << "files written outside " << kRoutine << ":\n"
                               << testing::PrintToString(found);
}

// The scan finds each way of writing a file (a source with them planted, in a folder laid out
// as the project is), and passes over the routine itself, tests, comments and reads.
TEST(Writes, TheScanFindsEveryWay) {
    const fs::path root = fs::temp_directory_path() / "writes_scan_test";
    fs::remove_all(root);
    fs::create_directories(root / "core");
    fs::create_directories(root / "utils");
    const std::vector<std::string> planted = {
        "    std::ofstream out(name);",
        "    std::FILE* f = std::fopen(name, \"w\");",
        "    int fd = ::open(p, O_WRONLY | O_CREAT);",
        "    std::filesystem::rename(part, name, ec);",
        "    std::rename(a, b);",
        "    fs::remove(file, ec);",
        "    ::unlink(p);",
        "    ftruncate(fd, 0);",
        "    s = cairo_ps_surface_create(name, w, h);",
        "    cairo_surface_write_to_png(s, name);",
        "    ::write(fd, buf, n);",
        "    mkstemp(t);",
    };
    {
        std::ofstream out(root / "utils" / "planted.cpp");
        for (const std::string& l : planted)
            out << l << '\n';
        out << "    std::ifstream in(name);\n// std::ofstream in a comment\n    savetab::write(name);\n";
        std::ofstream(root / "utils" / "planted_test.cpp") << "    std::ofstream out(name);\n";
        std::ofstream(root / kRoutine) << "    ::rename(a, b);\n";
    }
    const std::vector<std::string> found = writes_outside(root);
    fs::remove_all(root);
    ASSERT_EQ(found.size(), planted.size()) << testing::PrintToString(found);
    for (std::size_t k = 0; k < planted.size(); ++k)
        EXPECT_EQ(found[k], "utils/planted.cpp:" + std::to_string(k + 1) + ": " + planted[k]);
}

} // namespace
