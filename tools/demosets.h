// The figure sets' demo data under demo/sets/. The studies of a figure set read fixed paths
// relative to their working directory, such as "../../raw/torn/S88.mxd"; a run works two folders
// below a root that holds demo/sets/'s folders (R/a/b, with R/raw/..., R/treerings/...), so each
// file lies in demo/sets/ at its path with the leading "../../" taken off.
//
// One module per figure set writes the files its studies read; the registry runs them in order.
// A path several sets read is written once, by the first module that writes it: later modules
// test Sink::taken and leave it. The same seed gives the same bytes. A new set adds its module
// as tools/demosets_<set>.cpp, declares it below and lists it in the registry (demosets.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/array.h"

namespace demosets {

// One series of a raw file: ring values from the first year fy (millimetres for ring widths,
// g/cm3 for densities; both written in thousandths), ok 0 for a ring not measured (written as
// missing), the pith year (before fy) and the pith offset distance in millimetres.
struct Series {
    std::string name; // at most 8 characters
    int fy = 0;
    int pith = 0;
    double pthr = 0.1;
    std::vector<double> v;
    std::vector<int> ok;
    int n() const { return static_cast<int>(v.size()); }
    int ly() const { return fy + n() - 1; }
};
using Set = std::vector<Series>;
// The series of a set into the series store (store order = set order), as the store's writers
// and the studies take them; std::logic_error when the set exceeds the store or a series is
// malformed (no rings, or a pith year not before its first ring).
void to_store(const Set& s);

// One chronology of a Tucson chronology file: its name (columns 21-40 of its title line), site
// code (6 characters), first year, values (index units) and sample depths.
struct Chron {
    std::string name, code;
    int fy = 0;
    std::vector<double> v;
    std::vector<int> depth;
};

// The layouts a raw file is written in (each read by stand::read_rft).
enum class Layout {
    tucson,     // decadal lines, thousandths
    compact,    // header ending "(19F4.0)~", hundredths or thousandths
    heidelberg, // "KeyCode=" header, ten values a line, thousandths
};

// The files written so far, by path relative to the sets folder (the working directory while
// the modules run). Every writer creates the folders of its path, refuses a path already
// written (std::logic_error) and throws std::runtime_error when the file cannot be written.
class Sink {
  public:
    bool taken(const std::string& path) const { return taken_.contains(path); }
    // The paths written, in the order they were written.
    const std::vector<std::string>& paths() const { return paths_; }

    // A raw file in the given layout (Tucson decadal: thousandths, -9990 for a ring not measured,
    // -9999 after the last ring; compact and Heidelberg as stand::write_compact and
    // stand::write_heidel write them) and its pith file, the raw file's name up to its last "."
    // followed by "pth": name, pith year, pith offset in cm. Density and width files of the same
    // trees share one stem and so one pith file: it is written with the first of them, and a
    // later file of that stem must give the same pith lines (std::logic_error otherwise).
    // with_pith false writes the raw file alone.
    void raw(const std::string& path, const Set& s, Layout layout = Layout::tucson, bool with_pith = true);
    // A monthly climate file: header text (columns 1-56), first and last year, then per year
    // the year and twelve values (I4,12I5) from values(row, month); -999 for a missing month.
    void climate(const std::string& path, const std::string& header, int first, int last,
                 const core::Mat1<double>& values);
    // A Tucson chronology file of several chronologies: per chronology a title line (20 blanks
    // and the name) and its decade lines (value in 1/scale units and depth per year, 9990 after
    // the last value). scale 1000 (thousandths, ratio chronologies) or 100 (hundredths, as the
    // engine writes normal-distribution chronologies); another scale is a std::logic_error.
    void index(const std::string& path, const std::vector<Chron>& chrons, int scale = 1000);
    // A text file of the given lines.
    void text(const std::string& path, const std::vector<std::string>& lines);

  private:
    void claim(const std::string& path);
    std::set<std::string> taken_;
    std::vector<std::string> paths_;
    std::map<std::string, std::string> pith_; // pith file -> its lines, for the shared-stem check
};

// A module writes one figure set's inputs from its seed.
using Module = void (*)(Sink&, std::uint32_t seed);
struct Entry {
    const char* set;
    Module write;
};
// The registry, in the order the modules write.
std::span<const Entry> modules();

// Writes every module's files under root (emptied first) from the seed and returns the paths
// written, relative to root. The working directory is the same afterwards.
std::vector<std::string> write_all(const std::filesystem::path& root, std::uint32_t seed);

// The Tornetrask set's inputs (demosets_torn.cpp).
void write_torn(Sink& sink, std::uint32_t seed);
// The China set's inputs (demosets_china.cpp).
void write_china(Sink& sink, std::uint32_t seed);

// The Yamal and Polar Urals set's inputs (demosets_yamal.cpp), and the monthly grid-box
// temperature (degrees C) their trees grew under: row year - kGridFirst + 1, column month.
inline constexpr int kGridFirst = -800, kGridLast = 2010;
core::Mat1<double> yamal_grid(std::uint32_t seed);
void write_yamal(Sink& sink, std::uint32_t seed);

// The Polar Urals uncertainty set's own inputs (demosets_urals.cpp).
void write_urals(Sink& sink, std::uint32_t seed);

// The odds set's inputs (demosets_odds.cpp).
void write_odds(Sink& sink, std::uint32_t seed);

// The TTHH set's inputs (demosets_tthh.cpp).
void write_tthh(Sink& sink, std::uint32_t seed);

// The MXD network set's inputs (demosets_nat98.cpp).
void write_nat98(Sink& sink, std::uint32_t seed);

// The Scandinavian method set's inputs (demosets_scand.cpp).
void write_scand(Sink& sink, std::uint32_t seed);

// The site-study set's inputs (demosets_site.cpp).
void write_site(Sink& sink, std::uint32_t seed);

// The site set's bootstrap inputs (demosets_site_boot.cpp).
void write_site_boot(Sink& sink, std::uint32_t seed);

} // namespace demosets
