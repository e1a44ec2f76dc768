// The registry of the figure sets' demo data modules and the writers they share.
#include "tools/demosets.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/text.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "utils/climate.h"

namespace demosets {

namespace fs = std::filesystem;

namespace {

// Runs each registered module in table order with one shared Sink, after moving the process's
// working directory to the output root so that the modules' relative paths land there. A raw file
// passes through three steps: its path is claimed, its series replace the contents of the global
// detdata store, and a stand:: writer turns the store into a file. Store and working directory are
// both process-wide, so writes must follow one another and never overlap.
constexpr Entry kModules[] = {
    {"Tornetrask", write_torn},          // Sylvor's set 6, Kesta's set 7
    {"Yamal", write_yamal},              // sets 3 and 5, and the Polar Urals files of sets 4 and 9
    {"Polar Urals", write_urals},        // set 4
    {"China", write_china},              // set 8
    {"Network", write_nat98},            // set 7
    {"TTHH", write_tthh},                // set 9
    {"Scandinavian", write_scand},       // set 9's methods
    {"Odds", write_odds},                // set 5
    {"Site", write_site},                // set 2
    {"Site bootstrap", write_site_boot}, // set 2's entry 42
};

// Callers set detdata::ios to 0 before writing, so an error left over from earlier work does not
// fail this check.
void made(const std::string& path) {
    if (detdata::ios != 0 || !fs::exists(path))
        throw std::runtime_error("demo file " + path + " not written");
}

// Binary mode keeps the bytes as they are on disk, which makes the pith comparison exact.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// Packs the rings of all series end to end in x, counting from 1. Series of 3 and 2 rings give ad
// = 1, 4, 6: the second fills x(4) and x(5), and the extra last entry marks the next free place.
// The size check comes before any change to the store, but a malformed series throws when those
// before it are already stored.
void to_store(const Set& s) {
    using namespace detdata;
    int rings = 0;
    for (const Series& t : s)
        rings += t.n();
    if (static_cast<int>(s.size()) > kSeriesCap || rings > kRingCap)
        throw std::logic_error("demo set larger than the series store");
    nc = 0;
    ad(1) = 1;
    for (const Series& t : s) {
        if (t.n() < 1 || t.ok.size() != t.v.size() || t.pith >= t.fy)
            throw std::logic_error("demo series " + t.name + " is malformed");
        const int k = ++nc;
        nam(k) = t.name;
        fy(k) = t.fy;
        yr(k) = t.n();
        ly(k) = t.ly();
        ad(k + 1) = ad(k) + yr(k);
        pth(k) = t.pith;
        pthr(k) = t.pthr;
        tre(k) = k;
        for (int j = 1; j <= yr(k); ++j) {
            const auto i = static_cast<std::size_t>(j - 1);
            x(ad(k) + j - 1) = t.v[i];
            xok(ad(k) + j - 1) = t.ok[i];
        }
    }
}

// Paths are compared as plain strings, so two spellings of one file count as different. The claim
// precedes the write and stays if the write fails.
void Sink::claim(const std::string& path) {
    if (taken(path))
        throw std::logic_error("demo file " + path + " written twice");
    taken_.insert(path);
    paths_.push_back(path);
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent);
}

void Sink::raw(const std::string& path, const Set& s, Layout layout, bool with_pith) {
    claim(path);
    to_store(s);
    detdata::ios = 0;
    switch (layout) {
    case Layout::tucson:
        stand::write_raw(path, detdata::x);
        break;
    case Layout::compact:
        stand::write_compact(path, detdata::x);
        break;
    case Layout::heidelberg:
        stand::write_heidel(path, detdata::x);
        break;
    }
    made(path);
    if (!with_pith)
        return;
    const std::string pith = path.substr(0, path.rfind('.') + 1) + "pth";
    // A second file of the same stem writes its pith lines from the store just loaded to a scratch
    // file, which is never claimed and so stays out of paths(). It is removed before the
    // comparison, so a mismatch leaves none behind.
    if (const auto it = pith_.find(pith); it != pith_.end()) {
        const std::string again = pith + ".again";
        stand::write_pith(again);
        const std::string lines = slurp(again);
        fs::remove(again);
        if (lines != it->second)
            throw std::logic_error(path + " gives other pith lines than " + pith + " holds");
        return;
    }
    claim(pith);
    stand::write_pith(pith);
    made(pith);
    // Later comparisons use this saved text, not the file, so columns added afterwards, such as
    // China's altitudes, do not upset them.
    pith_[pith] = slurp(pith);
}

void Sink::climate(const std::string& path, const std::string& header, int first, int last,
                   const core::Mat1<double>& values) {
    claim(path);
    detdata::ios = 0;
    if (!crcsutil::write_met(path, header, first, last, values))
        throw std::runtime_error("demo file " + path + " not written");
}

void Sink::index(const std::string& path, const std::vector<Chron>& chrons, int scale) {
    // Tested before the claim, so a wrong scale leaves the path free.
    if (scale != 1000 && scale != 100)
        throw std::logic_error("demo file " + path + ": index scale must be 1000 or 100");
    claim(path);
    detdata::ios = 0;
    if (!stand::crn_open(path, false, "Open"))
        throw std::runtime_error("demo file " + path + " not written");
    // stand::write_ind writes hundredths for normal-distribution chronologies (idb 2).
    const int idb = detdata::idb;
    detdata::idb = scale == 100 ? 2 : 1;
    for (const Chron& c : chrons) {
        const int n = static_cast<int>(c.v.size());
        // write_ind takes spans counted from 1, hence the copies; depth needs an entry for each
        // value.
        core::Vec1<double> v(n);
        core::Vec1<int> d(n);
        for (int i = 1; i <= n; ++i) {
            v(i) = c.v[static_cast<std::size_t>(i - 1)];
            d(i) = c.depth[static_cast<std::size_t>(i - 1)];
        }
        stand::crn_line(std::string(20, ' ') + c.name, "Write", path);
        detdata::namc = c.code;
        stand::write_ind(n, c.fy, core::Span1<const double>(v, 1, n), core::Span1<const int>(d, 1, n), "IND",
                         path);
    }
    stand::crn_close();
    detdata::idb = idb;
    made(path);
}

void Sink::text(const std::string& path, const std::vector<std::string>& lines) {
    claim(path);
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines)
        out << l << '\n';
    // Closing flushes the buffer, so the one test below catches failed opens, writes and flushes
    // alike.
    out.close();
    if (!out)
        throw std::runtime_error("demo file " + path + " not written");
}

std::span<const Entry> modules() { return kModules; }

std::vector<std::string> write_all(const fs::path& root, std::uint32_t seed) {
    const fs::path old = fs::current_path();
    fs::remove_all(root);
    fs::create_directories(root);
    fs::current_path(root);
    Sink sink;
    try {
        for (const Entry& e : modules())
            e.write(sink, seed);
    } catch (...) {
        // The working directory is restored before the error travels on; files already written
        // stay under root.
        fs::current_path(old);
        throw;
    }
    fs::current_path(old);
    return sink.paths();
}

} // namespace demosets
