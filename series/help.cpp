#include "series/help.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/screen.h"

namespace stand {

namespace {

const char* const kFile = "help.prn";
constexpr int kRecords = 500;

bool inside(int x1, int y1, int x2, int y2) {
    return x1 <= detdata::msx && detdata::msx <= x2 && y1 <= detdata::msy && detdata::msy <= y2;
}

void help_box(int x1, int y1, int x2, int y2) {
    const int xs[4] = {x1, x2, x2, x1};
    const int ys[4] = {y1, y1, y2, y2};
    gfx::areaf(xs, ys, 4);
}

// One record line: end flag, button, message, text-line count and title. A field that does not
// read as a number keeps its value and makes the line a failed read.
struct Record {
    int more = 1, button = 0, message = 0, lines = 0;
    std::string title;
};

bool parse(const std::string& line, Record& r) {
    bool ok = true;
    int* fields[4] = {&r.more, &r.button, &r.message, &r.lines};
    const int col[4] = {1, 3, 7, 11}, width[4] = {2, 4, 4, 4};
    for (int f = 0; f < 4; ++f) {
        int v = 0;
        if (core::try_int_field(line, col[f], width[f], v))
            *fields[f] = v;
        else
            ok = false;
    }
    r.title = core::rtrim(core::sub(line, 15, 80));
    return ok;
}

// The program's own directory, then the source tree's demo/.
std::vector<std::string> default_dirs() {
    std::vector<std::string> dirs;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        dirs.push_back(exe.parent_path().string());
#ifdef TR_DEMO_DIR
    dirs.emplace_back(TR_DEMO_DIR);
#endif
    return dirs;
}

} // namespace

std::vector<std::string>& help_dirs() {
    static std::vector<std::string> dirs = default_dirs();
    return dirs;
}

std::string help_path(const std::string& name) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec))
        return name;
    for (const auto& dir : help_dirs()) {
        const auto path = std::filesystem::path(dir) / name;
        if (std::filesystem::is_regular_file(path, ec))
            return path.string();
    }
    core::message("Help file " + name + " not found");
    return "";
}

bool prog_help(int count, core::Span1<const int> list, int first, int last) {
    using namespace detdata;
    mous = 0;
    int button = 0, message = 0;
    for (int k = first; k <= last && button == 0; ++k)
        if (b(k).on != 0 && inside(b(k).x1, b(k).y1, b(k).x2, b(k).y2))
            button = k;
    for (int j = 1; j <= count && button == 0 && message == 0; ++j) {
        const int k = list(j);
        if (inside(madd(k).x1, madd(k).y1, madd(k).x2, madd(k).y2))
            message = k;
    }
    if (button == 0 && message == 0)
        return false;
    mous = button != 0 ? button : message;

    const std::string path = help_path(kFile);
    if (path.empty())
        return true;
    bool strip = false; // an error box was shown on the message strip
    std::ifstream in;
    errno = 0;
    in.open(path);
    if (!in.is_open()) {
        ios = errno != 0 ? errno : EACCES;
        io_err("Open ", kFile);
        return true;
    }
    std::string line;
    for (int i = 1; i <= 2; ++i)
        if (!read_line(in, line))
            strip = io_err("Read Head ", kFile) || strip;

    Record r;
    bool found = false;
    for (int n = 1; n <= kRecords && !found; ++n) {
        if (!read_line(in, line)) {
            strip = io_err("Read ", kFile) || strip;
            if (ios == -1)
                return strip; // the file ended before a last record: nothing to show
            continue;
        }
        if (!parse(line, r)) {
            ios = EINVAL;
            strip = io_err("Read ", kFile) || strip;
        }
        found = (button != 0 && r.button == button) || (message != 0 && r.message == message) || r.more == 0;
        for (int j = 1; j <= r.lines && !found; ++j) {
            if (!read_line(in, line)) {
                strip = io_err("Read Lines ", kFile) || strip;
                if (ios == -1)
                    return strip;
            }
        }
    }
    if (!found)
        return strip;

    gfx::setclr(7);
    help_box(80, 1800, 1250, 2080);
    gfx::setclr(12);
    gfx::shdpat(0);
    help_box(80, 1800, 1250, 2080);
    gfx::shdpat(16);
    gfx::setclr(15);
    gfx::messag(r.title, 88, 1822);
    gfx::height(20);
    for (int j = 1; j <= r.lines; ++j) {
        if (!read_line(in, line))
            break; // the file ends before the record's last line
        gfx::messag(core::rtrim(core::cut(line, 80)), 88, 1872 + 50 * (j - 1));
    }
    gfx::height(25);
    // The box answers: an error said before it (a record that did not read) must not make the
    // menu draw its screen again over the box.
    return false;
}

} // namespace stand
