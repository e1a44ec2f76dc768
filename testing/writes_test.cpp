// Every file the programs write goes through the one writing routine (core/whole_file.cpp, with
// its keep folder, its look for leftovers and its lock file beside it), so that a save is whole or leaves the
// user's file untouched: no other production source opens a
// file for writing, renames, removes or cuts one, or has the plotting library write one by name.
// Tests, test support, the helper programs and the benchmarks may.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// The writing routine's files: the roads of a save (its opening, its stream, a text written
// aside, files put in place together), the copies kept of files written in place, the look that
// removes leftovers that hold nothing, the lock file that holds a file where the disk keeps no
// locks, and the parts they share (files made under a name of their own, writing whole).
const char* const kRoutine = "core/whole_file.cpp";
const char* const kRoutineFiles[] = {kRoutine,
                                     "core/whole_file_open.cpp",
                                     "core/save_stream.cpp",
                                     "core/whole_file_stage.cpp",
                                     "core/whole_file_together.cpp",
                                     "core/keep_folder.cpp",
                                     "core/leftovers.cpp",
                                     "core/save_lock.cpp",
                                     "core/save_parts.cpp"};

bool outside_production(const fs::path& rel) {
    const std::string top = rel.begin()->string();
    const std::string name = rel.filename().string();
    return top == "testing" || top == "tools" || top == "bench" || top == "demo" ||
           top.starts_with("build") || top.starts_with(".") || name.ends_with("_test.cpp") ||
           name.ends_with("_bench.cpp");
}

// Calls visit(path, path relative to `root`) for each file of the production sources under
// `root`, passing over the folders and files outside_production names.
template <class Visit> void for_each_production_file(const fs::path& root, Visit visit) {
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), root);
        if (it->is_directory()) {
            if (outside_production(rel))
                it.disable_recursion_pending();
        } else if (!outside_production(rel)) {
            visit(it->path(), rel);
        }
    }
}

// "file:line: text" of each line of the production sources under `root` that writes a file.
std::vector<std::string> writes_outside(const fs::path& root) {
    std::vector<std::string> found;
    for_each_production_file(root, [&](const fs::path& path, const fs::path& rel) {
        const std::string ext = rel.extension().string();
        if ((ext != ".cpp" && ext != ".h") ||
            std::any_of(std::begin(kRoutineFiles), std::end(kRoutineFiles),
                        [&](const char* f) { return rel.generic_string() == f; }))
            return;
        std::ifstream in(path);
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
    });
    return found;
}

// The end of a balanced group (parentheses or braces) opening at text[at]: the index after its
// close, or npos when it never closes.
std::size_t group_end(const std::string& text, std::size_t at) {
    const char open = text[at], close = open == '(' ? ')' : '}';
    int depth = 0;
    for (std::size_t k = at; k < text.size(); ++k) {
        if (text[k] == open)
            ++depth;
        else if (text[k] == close && --depth == 0)
            return k + 1;
    }
    return std::string::npos;
}

std::size_t skip_blanks(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// "file:line: name" of each output file a production source under `root` declares (`OutFile
// name;`, `OutFile name(...);`, `OutFile name{...};`, several names allowed) and never closes
// within the block that declares it: the rest of that block holds no `name.close(`,
// `name.discard(` and no close_together( call naming `&name`. A file left to its destructor is
// not put in place (the save is said to have failed), so every writer closes its own.
std::vector<std::string> unclosed_outputs(const fs::path& root) {
    static const std::regex kType(R"(\bOutFile\s+(?=[A-Za-z_]))");
    std::vector<std::string> found;
    for_each_production_file(root, [&](const fs::path& path, const fs::path& rel) {
        if (rel.extension() != ".cpp")
            return;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("OutFile") == std::string::npos)
            return;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), kType); m != std::sregex_iterator();
             ++m) {
            // The declarators: names, each with an initialiser in parentheses or braces, up to ";".
            std::vector<std::string> names;
            std::size_t at = static_cast<std::size_t>(m->position() + m->length());
            bool declaration = false;
            while (at < text.size()) {
                const std::size_t from = at;
                while (at < text.size() &&
                       (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
                    ++at;
                if (at == from)
                    break;
                names.push_back(text.substr(from, at - from));
                at = skip_blanks(text, at);
                if (at < text.size() && (text[at] == '(' || text[at] == '{'))
                    at = skip_blanks(text, group_end(text, at));
                if (at >= text.size() || (text[at] != ',' && text[at] != ';'))
                    break; // a function or something else of that type
                if (text[at] == ';') {
                    declaration = true;
                    break;
                }
                at = skip_blanks(text, at + 1);
            }
            if (!declaration)
                continue;
            // The rest of the block that declares them.
            std::size_t end = at;
            for (int depth = 0; end < text.size(); ++end) {
                if (text[end] == '{')
                    ++depth;
                else if (text[end] == '}' && --depth < 0)
                    break;
            }
            const std::string scope = text.substr(at, end - at);
            const int line =
                1 + static_cast<int>(std::count(text.begin(), text.begin() + m->position(), '\n'));
            for (const std::string& name : names) {
                const std::regex closed("\\b" + name + R"(\.(close|discard)\(|close_together\([^;]*&)" +
                                        name + "\\b");
                if (!std::regex_search(scope, closed))
                    found.push_back(rel.generic_string() + ":" + std::to_string(line) + ": " + name);
            }
        }
    });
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
        << "void c() {\n    OutFile left, dropped;\n    dropped.discard();\n}\n"
        // A name closed in another routine only; initialisers in parentheses and braces.
        << "void d() {\n    OutFile out;\n}\nvoid e() {\n    OutFile out;\n    out.close();\n}\n"
        << "void f() {\n    rawfmt::OutFile p([]() -> int& { return s(); }, r), q{t};\n"
        << "    if (p.ok()) {\n        p.close();\n    }\n}\n"
        << "OutFile& held = data.out;\nOutFile make() {\n    return {};\n}\n";
    std::ofstream(root / "utils" / "w_test.cpp") << "    OutFile open_in_a_test;\n";
    const std::vector<std::string> planted = unclosed_outputs(root);
    fs::remove_all(root);
    EXPECT_EQ(planted,
              (std::vector<std::string>{"utils/w.cpp:10: left", "utils/w.cpp:14: out", "utils/w.cpp:21: q"}));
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
        for (const char* f : kRoutineFiles)
            std::ofstream(root / f) << "    ::rename(a, b);\n";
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
