/*
 * Carries outside tables into the series store: lines come in through Lines, real_at and int_at
 * cut numbers out of them, and finished Tree records go to store_trees. The Lines form of bad_line
 * quotes the current line count, so a bad line has to be reported before the next one is read.
 */
#include "figures/plot/table_lines.h"

#include <cmath>
#include <filesystem>

#include "core/fields.h"
#include "core/text.h"
#include "figures/plot/convert.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"

namespace plot {

bool Lines::open(std::string_view name) {
    name_ = core::rtrim(name);
    n_ = 0;
    return stand::read_open(in_, name_);
}

bool Lines::open_quiet(std::string_view name) {
    name_ = core::rtrim(name);
    n_ = 0;
    std::error_code ec;
    // The error_code form keeps a failed lookup from throwing; a directory counts as absent too.
    if (!std::filesystem::is_regular_file(name_, ec))
        return false;
    return stand::read_open(in_, name_);
}

bool Lines::next(std::string& line) {
    if (!in_.is_open() || !stand::read_line(in_, line))
        return false;
    ++n_;
    return true;
}

int store_trees(const std::vector<Tree>& trees) {
    start_store();
    int i = 0;
    for (const Tree& t : trees) {
        // Both spans take their length from v, so ok must hold as many entries; Tree::add keeps
        // the two in step.
        const core::Span1<const double> v(t.v.data(), t.n());
        const core::Span1<const int> ok(t.ok.data(), t.n());
        if (!add_series(t.name, t.fy, t.n(), v, ok, i))
            break;
        // Without a pith year of its own a tree keeps the one already in the store, while the
        // distance is set for each tree stored.
        if (t.pith != Tree::kDefaultPith)
            detdata::pth(i) = t.pith;
        detdata::pthr(i) = t.pthr;
    }
    reading_order();
    return detdata::nc;
}

void bad_line(std::string_view file, int line) {
    stand::out_err(core::rtrim(file) + " line " + std::to_string(line) + " does not read - series left out");
}

void bad_line(const Lines& f) { bad_line(f.name(), f.line()); }

void over_limit(std::string_view file, std::string_view what, int n, int cap) {
    stand::out_err(core::rtrim(file) + ": " + std::to_string(n) + " " + std::string(what) +
                   " over the limit of " + std::to_string(cap) + " left out");
}

bool bare_name(std::string_view name, std::string_view file) {
    const std::string s = core::rtrim(name);
    // ".." is matched anywhere, so "a..b" is refused as well.
    if (s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
        s.find("..") == std::string::npos)
        return true;
    stand::out_err(core::trim(s) + " in " + core::rtrim(file) + " refused");
    return false;
}

bool real_at(std::string_view line, int col, int width, double& out) {
    // out may already hold the infinity or NaN when this returns false, so use it only on true.
    return core::try_real_field(line, col, width, out) && std::isfinite(out);
}

bool int_at(std::string_view line, int col, int width, int& out) {
    return core::try_int_field(line, col, width, out);
}

} // namespace plot
