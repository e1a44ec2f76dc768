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
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What writes a file outside the routine: streams for writing, C and POSIX opens for writing,
// renames, removals, cuts, copies, temporary files and the cairo surfaces that write a file by
// name; and what runs a command (a shell, a pipe to one, another program), which could do any of
// them. C's remove is caught where it is qualified, or unqualified where a call stands (at the
// start of a statement, after an operator, a bracket or "return"): a member or a declaration of
// another routine named remove is no call of it.
const std::regex kWrites(
    R"(\bo?fstream\b|\bfopen\s*\(|\bfreopen\b|\bfdopen\b|\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b|)"
    R"(\brename(at2?)?\s*\(|(filesystem|fs|std)::remove(_all)?\s*\(|(^|[^\w:])::remove\(|)"
    R"((^\s*|[=(!,&|?]\s*|\breturn\s+)remove\(|\bunlink(at)?\s*\(|\b(f?truncate)\s*\(|)"
    R"(\bresize_file\b|\bcopy_file\b|(filesystem|fs)::copy\b|\bmk[so]?stemps?\s*\(|\bcreat\s*\(|)"
    R"((^|[^\w:])::p?write\s*\(|\bcairo_(ps|pdf|svg)_surface_create\s*\(|\bcairo_surface_write_to_png\s*\(|)"
    R"((^|[^\w.>])(system|popen)\(|\b(exec(l|lp|le|v|vp|vpe)|posix_spawnp?)\()");

// Words one of which each match holds: the expression is tried on those lines only.
const char* const kWords[] = {"fstream", "fopen",    "freopen", "fdopen", "O_",    "rename", "remove",
                              "unlink",  "truncate", "resize",  "copy",   "stemp", "creat",  "write",
                              "cairo_",  "system",   "popen",   "exec",   "spawn"};

// Production lines the scan would take for writes that are none: file and the line's text (its
// leading blanks left out), each with why it stays.
struct Allowed {
    const char* file;
    const char* text;
    const char* why;
};
const Allowed kAllowed[] = {
    {"compare/operations.cpp", "remove(st);",
     "the comparison tools' own routine: takes series out of the store"},
};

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
            const bool allowed = std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Allowed& a) {
                return rel.generic_string() == a.file && line.compare(code, std::string::npos, a.text) == 0;
            });
            if (allowed)
                continue;
            const bool word = std::any_of(std::begin(kWords), std::end(kWords),
                                          [&](const char* w) { return line.find(w) != std::string::npos; });
            if (word && std::regex_search(line, kWrites))
                found.push_back(rel.generic_string() + ":" + std::to_string(n) + ": " + line);
        }
    }
    return found;
}

// "file:line: name" of each output file a production source under `root` declares (`OutFile
// name;`, several names allowed) and never closes: the source holds no `name.close(`,
// `name.discard(` and no close_together( call naming `&name`. A file left to its destructor is
// not put in place (the save is said to have failed), so every writer closes its own.
std::vector<std::string> unclosed_outputs(const fs::path& root) {
    static const std::regex kDeclared(R"(\bOutFile\s+(\w+(\s*,\s*\w+)*)\s*;)");
    static const std::regex kWord(R"(\w+)");
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), root);
        if (it->is_directory()) {
            if (outside_production(rel))
                it.disable_recursion_pending();
            continue;
        }
        if (rel.extension() != ".cpp" || outside_production(rel))
            continue;
        std::ifstream in(it->path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto m = std::sregex_iterator(text.begin(), text.end(), kDeclared); m != std::sregex_iterator();
             ++m) {
            const int line =
                1 + static_cast<int>(std::count(text.begin(), text.begin() + m->position(), '\n'));
            const std::string names = (*m)[1].str();
            for (auto n = std::sregex_iterator(names.begin(), names.end(), kWord);
                 n != std::sregex_iterator(); ++n) {
                const std::string name = n->str();
                const std::regex closed("\\b" + name + R"(\.(close|discard)\(|close_together\([^;]*&)" +
                                        name + "\\b");
                if (!std::regex_search(text, closed))
                    found.push_back(rel.generic_string() + ":" + std::to_string(line) + ": " + name);
            }
        }
    }
    return found;
}

TEST(Writes, EveryWriterClosesItsFiles) {
    const std::vector<std::string> found = unclosed_outputs(TR_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << "output files never closed:\n" << testing::PrintToString(found);

    // The scan itself: each way of closing passes, a file left open is found.
    const fs::path root = fs::temp_directory_path() / "writes_close_test";
    fs::remove_all(root);
    fs::create_directories(root / "utils");
    std::ofstream(root / "utils" / "w.cpp")
        << "void a() {\n    stand::OutFile out;\n    out.close();\n}\n"
        << "void b() {\n    OutFile x, y;\n    rawfmt::close_together({&x, &y}, \"W\");\n}\n"
        << "void c() {\n    OutFile left, dropped;\n    dropped.discard();\n}\n";
    std::ofstream(root / "utils" / "w_test.cpp") << "    OutFile open_in_a_test;\n";
    const std::vector<std::string> planted = unclosed_outputs(root);
    fs::remove_all(root);
    EXPECT_EQ(planted, std::vector<std::string>{"utils/w.cpp:10: left"});
}

TEST(Writes, OnlyTheRoutineWritesFiles) {
    const std::vector<std::string> found = writes_outside(TR_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << "files written outside " << kRoutine << ":\n"
                               << testing::PrintToString(found);
}

// The scan finds each way of writing a file or running a command (a source with each planted,
// in a folder laid out as the project is), and passes over the routine itself, tests, comments,
// reads, members and declarations that share a name, and the allowed lines.
TEST(Writes, TheScanFindsEveryWay) {
    const fs::path root = fs::temp_directory_path() / "writes_scan_test";
    fs::remove_all(root);
    fs::create_directories(root / "core");
    fs::create_directories(root / "utils");
    fs::create_directories(root / "compare");
    const std::vector<std::string> planted = {
        "    std::ofstream out(name);",
        "    std::fstream both(name);",
        "    std::FILE* f = std::fopen(name, \"w\");",
        "    std::FILE* f = fopen(name, \"a\");",
        "    freopen(name, \"w\", stdout);",
        "    std::FILE* f = fdopen(fd, \"w\");",
        "    int fd = ::open(p, O_WRONLY);",
        "    int fd = ::open(p, O_RDWR);",
        "    int fd = open(p, O_CREAT, 0600);",
        "    int fd = ::open(p, O_TRUNC);",
        "    int fd = ::open(p, O_APPEND);",
        "    std::filesystem::rename(part, name, ec);",
        "    std::rename(a, b);",
        "    renameat(d, a, d, b);",
        "    renameat2(d, a, d, b, 0);",
        "    std::filesystem::remove(file, ec);",
        "    fs::remove_all(dir, ec);",
        "    std::remove(name.c_str());",
        "    ::remove(p);",
        "    remove(p);",
        "    if (remove(p) != 0)",
        "    return remove(p) == 0;",
        "    ::unlink(p);",
        "    unlinkat(d, p, 0);",
        "    ftruncate(fd, 0);",
        "    truncate(p, 0);",
        "    fs::resize_file(p, 0);",
        "    fs::copy_file(a, b);",
        "    fs::copy(a, b);",
        "    mkstemp(t);",
        "    mkostemp(t, O_CLOEXEC);",
        "    mkstemps(t, 4);",
        "    creat(p, 0644);",
        "    ::write(fd, buf, n);",
        "    ::pwrite(fd, buf, n, 0);",
        "    s = cairo_ps_surface_create(name, w, h);",
        "    s = cairo_pdf_surface_create(name, w, h);",
        "    s = cairo_svg_surface_create(name, w, h);",
        "    cairo_surface_write_to_png(s, name);",
        "    std::system(cmd.c_str());",
        "    (void)system(\"rm x\");",
        "    FILE* p = popen(cmd, \"r\");",
        "    execvp(argv[0], argv);",
        "    execl(\"/bin/sh\", \"sh\", nullptr);",
        "    posix_spawn(&pid, path, nullptr, nullptr, argv, env);",
    };
    const std::vector<std::string> passed = {
        "    std::ifstream in(name);",
        "// std::ofstream in a comment",
        "    savetab::write(name);",
        "    s.remove(x, w, y);",
        "    p->remove(x);",
        "    void remove(double xt, double wt, double yt) {",
        "    std::error_code ec; // a singular system (a zero pivot)",
        "    if (std::filesystem::exists(name))",
        "    core::message(\"cannot be opened\");",
    };
    {
        std::ofstream out(root / "utils" / "planted.cpp");
        for (const std::string& l : planted)
            out << l << '\n';
        for (const std::string& l : passed)
            out << l << '\n';
        std::ofstream(root / "utils" / "planted_test.cpp") << "    std::ofstream out(name);\n";
        std::ofstream(root / kRoutine) << "    ::rename(a, b);\n";
        // An allowed line is allowed in its file only.
        std::ofstream(root / "compare" / "operations.cpp") << "        remove(st);\n";
        std::ofstream(root / "compare" / "other.cpp") << "        remove(st);\n";
    }
    const std::vector<std::string> found = writes_outside(root);
    fs::remove_all(root);
    std::vector<std::string> expected = {"compare/other.cpp:1:         remove(st);"};
    for (std::size_t k = 0; k < planted.size(); ++k)
        expected.push_back("utils/planted.cpp:" + std::to_string(k + 1) + ": " + planted[k]);
    std::vector<std::string> sorted = found;
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        const auto line = [](const std::string& s) {
            const auto c = s.find(':');
            return std::make_pair(s.substr(0, c), std::stoi(s.substr(c + 1)));
        };
        return line(a) < line(b);
    });
    EXPECT_EQ(sorted, expected);
}

} // namespace
