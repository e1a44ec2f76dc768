#include "testing/fuzz/reader_check.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/lines.h"
#include "core/message.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "crossdater/readers.h"
#include "crossdater/store.h"
#include "series/file_data.h"
#include "series/problems.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "utils/index_file.h"

namespace fuzzcheck {

namespace {

namespace fs = std::filesystem;

// The file names the readers are given, inside the private folder (Vimo lists names of at most
// 60 characters, so the folder is made the working directory rather than named).
constexpr const char* kRawName = "in.rwl";
constexpr const char* kChronName = "in.crn";
constexpr const char* kPithName = "in.pth"; // the raw file's pith file

// The private temporary folder of this process, removed at its end.
class Folder {
  public:
    Folder() {
        std::string t = (fs::temp_directory_path() / "readercheck.XXXXXX").string();
        if (mkdtemp(t.data()) == nullptr) {
            std::perror("readercheck: no temporary folder");
            std::abort();
        }
        dir_ = t;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

// Works in the private folder until the end of the scope.
class InFolder {
  public:
    InFolder() {
        static Folder folder;
        old_ = fs::current_path();
        fs::current_path(folder.dir());
    }
    ~InFolder() {
        std::error_code ec;
        fs::current_path(old_, ec);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    fs::path old_;
};

// Every text said while a Said lives, messages and I/O errors alike; the displays show nothing
// and wait for no key.
class Said {
  public:
    explicit Said(std::vector<std::string>& to) {
        core::reset_displays();
        core::set_message_display([](const std::string&) {});
        core::set_io_error_display([](std::string_view label, std::string_view name, int status) {
            core::heard(core::io_error_text(label, name, status));
            return true;
        });
        core::set_stop_display([](const std::string&) {});
        core::set_message_listener([&to](const std::string& t) { to.push_back(t); });
    }
    ~Said() {
        core::set_message_listener({});
        core::reset_displays();
    }
    Said(const Said&) = delete;
    Said& operator=(const Said&) = delete;
};

void write_bytes(const char* name, std::string_view text) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The problems report a reading wrote (every problem of a file that had more than are shown): its
// lines join what the reading said, as the user reaches them; the report is removed, so that
// each reading finds only its own.
void take_report(Reading& r) {
    std::ifstream in(rawfmt::kProblemsFile);
    for (std::string line; std::getline(in, line);)
        r.said.push_back(std::string(rawfmt::kProblemsFile) + ": " + line);
    in.close();
    std::error_code ec;
    fs::remove(rawfmt::kProblemsFile, ec);
}

// Runs one reader, a stop or an exception said as a fault of the reading.
template <class F> void guarded(Reading& r, const char* who, F&& read) {
    try {
        read();
    } catch (const core::Stop& s) {
        r.said.push_back(std::string("FAULT: ") + who + " stopped the program: " + s.what());
    } catch (const std::exception& e) {
        r.said.push_back(std::string("FAULT: ") + who + " threw: " + e.what());
    }
}

// Both stores as at program start, once: a read fills only what it takes, from slot 1.
void start_stores() {
    static const bool done = [] {
        core::set_program(core::Program::kesta);
        // The problems report's headings at one time, so that readings under each line end
        // write the same lines.
        rawfmt::set_problems_clock([] {
            std::tm t{};
            t.tm_year = 2026 - 1900;
            t.tm_mday = 1;
            return t;
        });
        detdata::reset_store();
        vimodata::reset();
        return true;
    }();
    (void)done;
    stand::reset_files();
    detdata::nc = 0;
    detdata::icf = 0;
    vimodata::nc = vimodata::nd = vimodata::nfil = 0;
}

// Vimo's list with one entry, the file, typed as Vimo's list types it.
int vimo_list(const char* name) {
    using namespace vimodata;
    cnam(1) = core::pad(name, kLabel);
    rawok(1) = 1;
    rftype(1) = 0;
    rfhead(1) = 0;
    cf = 1;
    vimoutil::find_rftyp();
    return rftype(1);
}

Reading kesta_raw() {
    using namespace detdata;
    Reading r;
    {
        Said said(r.said);
        guarded(r, "Kesta", [&] { r.took = stand::read_rft(kRawName); });
    }
    take_report(r);
    for (int i = 1; i <= nc; ++i) {
        Series s{core::rtrim(nam(i)), fy(i), {}, {}};
        for (int j = 1; j <= yr(i); ++j) {
            s.values.push_back(x(ring_pos(i, j)));
            s.flags.push_back(xok(ring_pos(i, j)));
        }
        r.series.push_back(std::move(s));
        r.piths.push_back({pth(i), pthr(i)});
    }
    return r;
}

Reading vimo_raw() {
    using namespace vimodata;
    Reading r;
    {
        Said said(r.said);
        guarded(r, "Vimo", [&] {
            r.kind = vimo_list(kRawName);
            if (r.kind == 1)
                r.took = vimoutil::read_heidel();
            else if (r.kind == 2)
                r.took = vimoutil::read_compact();
            else if (r.kind == 3)
                r.took = vimoutil::read_raw();
        });
    }
    take_report(r);
    for (int k = 1; k <= nc; ++k) {
        Series s{core::rtrim(nam(k)), fy(k), {}, {}};
        for (int j = 1; j <= yr(k); ++j) {
            s.values.push_back(x(ring_pos(k, j)));
            s.flags.push_back(xok(ring_pos(k, j)));
        }
        r.series.push_back(std::move(s));
    }
    return r;
}

// Kesta's bank: every chronology the file gave; a year without data (okc 0) has depth 0.
Reading kesta_chron() {
    using namespace detdata;
    Reading r;
    {
        Said said(r.said);
        guarded(r, "Kesta", [&] { crcsutil::read_index(kChronName); });
    }
    take_report(r);
    r.took = icf > 0;
    for (int c = 1; c <= icf; ++c) {
        Series s{core::rtrim(wnam(c)), cfy(c), {}, {}};
        for (int j = 1; j <= cyr(c); ++j) {
            s.values.push_back(crn(j, c));
            s.flags.push_back(okc(j, c) == 1 ? num(j, c) : 0);
        }
        r.series.push_back(std::move(s));
    }
    return r;
}

// Vimo's bank column of the file, when its list types it a chronology (a year without data
// has depth 0).
Reading vimo_chron() {
    using namespace vimodata;
    Reading r;
    {
        Said said(r.said);
        guarded(r, "Vimo", [&] {
            r.kind = vimo_list(kChronName);
            if (r.kind == 4)
                r.took = vimoutil::read_ind();
        });
    }
    take_report(r);
    if (r.took) {
        Series s{"", cfy(1), {}, {}};
        for (int j = 1; j <= cyr(1); ++j) {
            s.values.push_back(crn(j, 1));
            s.flags.push_back(num(j, 1));
        }
        r.series.push_back(std::move(s));
    }
    return r;
}

// ---- comparison

std::string layout_name(Layout layout) { return layout == Layout::raw ? "raw" : "chronology"; }

// Values equal as read from the same digits (a division may differ in its last bit).
bool same_value(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return false;
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The first difference of two readings of one program, exact (empty when they are the same).
std::string self_difference(const Reading& a, const Reading& b) {
    if (a.kind != b.kind)
        return "layout " + std::to_string(a.kind) + " against " + std::to_string(b.kind);
    if (a.took != b.took)
        return std::string("took the file: ") + (a.took ? "yes" : "no") + " against " +
               (b.took ? "yes" : "no");
    if (a.series.size() != b.series.size())
        return std::to_string(a.series.size()) + " series against " + std::to_string(b.series.size());
    for (std::size_t i = 0; i < a.series.size(); ++i) {
        const Series &s = a.series[i], &t = b.series[i];
        const std::string which = "series " + std::to_string(i + 1) + " " + quoted(s.name);
        if (s.name != t.name)
            return which + ": name against " + quoted(t.name);
        if (s.first != t.first)
            return which + ": first year " + std::to_string(s.first) + " against " + std::to_string(t.first);
        if (s.values.size() != t.values.size())
            return which + ": " + std::to_string(s.values.size()) + " values against " +
                   std::to_string(t.values.size());
        for (std::size_t j = 0; j < s.values.size(); ++j)
            if (s.flags[j] != t.flags[j] || !(s.values[j] == t.values[j]))
                return which + ": value " + std::to_string(j + 1) + " " + std::to_string(s.values[j]) + " (" +
                       std::to_string(s.flags[j]) + ") against " + std::to_string(t.values[j]) + " (" +
                       std::to_string(t.flags[j]) + ")";
    }
    if (a.said != b.said) {
        for (std::size_t i = 0; i < std::max(a.said.size(), b.said.size()); ++i) {
            const std::string x = i < a.said.size() ? a.said[i] : "(nothing)";
            const std::string y = i < b.said.size() ? b.said[i] : "(nothing)";
            if (x != y)
                return "said " + quoted(x) + " against " + quoted(y);
        }
    }
    return {};
}

// No year: a chronology without a year of data.
constexpr long kNoYear = -999999;

// A name made for a series without one: the file's stem, "_" and a number.
bool made_name(const std::string& n) {
    const std::string stem = std::string(kRawName).substr(0, std::string(kRawName).find('.')) + "_";
    return n.starts_with(stem) && n.size() > stem.size() &&
           n.find_first_not_of("0123456789", stem.size()) == std::string::npos;
}

// Whether a program said that it named series without a name.
bool said_made(const Reading& r) {
    return std::any_of(r.said.begin(), r.said.end(),
                       [](const std::string& t) { return t.find("without a name") != std::string::npos; });
}

// Whether a text said by either program names the series (its name, trimmed, not inside a
// longer name; a made name when either said how it names series without a name), and, when
// `years` are given, one of them too (what differs there).
bool named(const Pair& p, const std::string& name, const std::vector<long>& years = {}) {
    const std::string n = core::trim(name);
    if (n.empty())
        return false;
    if (made_name(n) && (said_made(p.kesta) || said_made(p.vimo)))
        return true;
    for (const Reading* r : {&p.kesta, &p.vimo})
        for (const std::string& t : r->said)
            if (names_word(t, n) && (years.empty() || std::any_of(years.begin(), years.end(),
                                                                  [&](long y) { return names_year(t, y); })))
                return true;
    return false;
}

// Whether a program said that some of the file was not read (a refused series, a file or rest
// of a file not read, a capacity reached), or its list shows the file as of another layout.
bool said_unread(const Reading& r, Layout layout) {
    if (listed_otherwise(r, layout))
        return true;
    for (const std::string& t : r.said)
        for (const char* mark : {"not read", "skipped", "ends the file", "Too many", "Bad end", "fail err",
                                 "File type unknown", "unknown type", "too long", "Max CRN", "ends before"})
            if (t.find(mark) != std::string::npos)
                return true;
    return false;
}

// The name two programs' series are matched by: Vimo's ids hold 8 characters.
std::string match_key(const std::string& name) { return core::rtrim(core::cut(name, vimodata::kId)); }

// Whether the programs said the units they took for the series' values without a unit line: a
// text naming the series and its units ("no Unit line, values of A1 read as 1/100 mm", a compact
// header without an exponent), or Kesta's note of Heidelberg series read in 1/100 mm whose list
// of names it cut short ("H2, in_4, ... (22 in all)"), or that stands among the problems it only
// counted ("4 more problems in <file>"), beside Vimo's note of series it read in 1/1000 mm by
// their mean value: the documented rule that reads such series ten to one apart.
bool units_said(const Pair& p, const std::string& name) {
    const std::string n = core::trim(name);
    // The name as the file gives it, where Kesta cut it ("names cut to 12 characters: <whole> as
    // <cut>, ..."): its notes name the series so.
    std::string whole;
    for (const std::string& t : p.kesta.said) {
        const std::size_t at = t.find(" - names cut to ");
        const std::size_t colon = at == std::string::npos ? at : t.find(": ", at);
        if (colon == std::string::npos)
            continue;
        std::string_view rest = std::string_view(t).substr(colon + 2);
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find(", "), rest.size());
            const std::string_view item = rest.substr(0, end);
            if (const std::size_t as = item.rfind(" as ");
                as != std::string_view::npos && item.substr(as + 4) == n)
                whole = item.substr(0, as);
            rest.remove_prefix(std::min(rest.size(), end + 2));
        }
    }
    const auto units = [](const std::string& t) {
        return t.find("Unit") != std::string::npos || t.find(" read as 1/") != std::string::npos ||
               t.find(" read in 1/") != std::string::npos;
    };
    bool cut_list = false, by_mean = false;
    for (const Reading* r : {&p.kesta, &p.vimo})
        for (const std::string& t : r->said) {
            if (units(t) && (names_word(t, n) || (!whole.empty() && names_word(t, whole))))
                return true;
            cut_list = cut_list || (r == &p.kesta && ((t.find("no Unit line") != std::string::npos &&
                                                       t.find(", ... (") != std::string::npos) ||
                                                      t.find(" more problems in ") != std::string::npos));
            by_mean = by_mean ||
                      (r == &p.vimo && t.find(" in 1/1000 mm (mean value above 300)") != std::string::npos);
        }
    return cut_list && by_mean;
}

// A difference of two readings of one series: what differs, and the years it concerns.
struct Difference {
    std::string text;
    std::vector<long> years;
    bool empty() const { return text.empty(); }
};

// The measured rings of both read at one scale apart, a power of ten: each program's units for
// values without a unit line.
bool scaled(const Series& k, const Series& v) {
    double ratio = 0.0;
    for (std::size_t j = 0; j < k.values.size(); ++j) {
        if (k.flags[j] != 1 || v.flags[j] != 1 || k.values[j] == 0.0 || v.values[j] == 0.0)
            continue;
        const double r = v.values[j] / k.values[j];
        if (ratio == 0.0)
            ratio = r;
        else if (!same_value(r, ratio))
            return false;
    }
    const double e = std::log10(std::fabs(ratio));
    return ratio > 0.0 && std::fabs(e - std::round(e)) < 1e-9 && std::round(e) != 0.0;
}

// Values and flags of one series both programs took (empty when they agree).
Difference series_difference(const Series& k, const Series& v, Layout layout, bool units = false) {
    if (layout == Layout::chron) {
        // Years with data, by year: their value and depth.
        std::map<long, std::pair<double, int>> ky, vy;
        for (std::size_t j = 0; j < k.values.size(); ++j)
            if (k.flags[j] > 0)
                ky[k.first + static_cast<long>(j)] = {k.values[j], k.flags[j]};
        for (std::size_t j = 0; j < v.values.size(); ++j)
            if (v.flags[j] > 0)
                vy[v.first + static_cast<long>(j)] = {v.values[j], v.flags[j]};
        for (const auto& [year, kv] : ky) {
            const auto it = vy.find(year);
            if (it == vy.end())
                return {"year " + std::to_string(year) + ": Kesta " + std::to_string(kv.first) + " depth " +
                            std::to_string(kv.second) + ", Vimo no data",
                        {year}};
            if (!same_value(kv.first, it->second.first) || kv.second != it->second.second)
                return {"year " + std::to_string(year) + ": Kesta " + std::to_string(kv.first) + " depth " +
                            std::to_string(kv.second) + ", Vimo " + std::to_string(it->second.first) +
                            " depth " + std::to_string(it->second.second),
                        {year}};
        }
        for (const auto& [year, vv] : vy)
            if (!ky.contains(year))
                return {"year " + std::to_string(year) + ": Vimo " + std::to_string(vv.first) + " depth " +
                            std::to_string(vv.second) + ", Kesta no data",
                        {year}};
        return {};
    }
    if (k.first != v.first)
        return {"first year: Kesta " + std::to_string(k.first) + ", Vimo " + std::to_string(v.first),
                {k.first, v.first}};
    if (k.values.size() != v.values.size()) {
        // The first year one of them holds and the other not.
        const long last = k.first + static_cast<long>(std::min(k.values.size(), v.values.size()));
        return {"rings: Kesta " + std::to_string(k.values.size()) + ", Vimo " +
                    std::to_string(v.values.size()),
                {last}};
    }
    // Units said by a program, naming the series: a series read at a power of ten apart passes.
    const bool apart = units && scaled(k, v);
    for (std::size_t j = 0; j < k.values.size(); ++j) {
        const long year = k.first + static_cast<long>(j);
        // A width just below zero is a measured 0 in one program's units and missing in the
        // other's: passes in a series said with its units and read a power of ten apart.
        const bool zero_apart =
            apart && k.flags[j] + v.flags[j] == 1 &&
            ((k.flags[j] == 1 && k.values[j] == 0.0) || (v.flags[j] == 1 && v.values[j] == 0.0));
        if (k.flags[j] != v.flags[j] && !zero_apart)
            return {"ring " + std::to_string(j + 1) + " (year " + std::to_string(year) + "): flag Kesta " +
                        std::to_string(k.flags[j]) + ", Vimo " + std::to_string(v.flags[j]),
                    {year}};
        // Missing rings hold each program's own estimate.
        if (k.flags[j] == 1 && !apart && !same_value(k.values[j], v.values[j]))
            return {"ring " + std::to_string(j + 1) + " (year " + std::to_string(year) + "): Kesta " +
                        std::to_string(k.values[j]) + ", Vimo " + std::to_string(v.values[j]),
                    {year}};
    }
    return {};
}

// Whether either program said a difference of the chronology: a text naming one of its years
// and the chronology, by Kesta's name for it or by a line (Vimo keeps no name, and the
// chronology readers name lines).
bool chronology_said(const Pair& p, const std::string& name, const std::vector<long>& years) {
    const std::string n = core::trim(name);
    for (const Reading* r : {&p.kesta, &p.vimo})
        for (const std::string& t : r->said)
            if ((names_word(t, n) || t.find(" line ") != std::string::npos) &&
                std::any_of(years.begin(), years.end(), [&](long y) { return names_year(t, y); }))
                return true;
    return false;
}

// The differences of the two programs under one line end that neither said.
void cross_faults(const Pair& p, Layout layout, std::vector<std::string>& faults) {
    if (layout == Layout::chron) {
        // Vimo reads a file's first chronology: it is matched with Kesta's whose data (years of a
        // depth above 0) begin in the same year, else with Kesta's first that holds data. A
        // chronology without data counts as none.
        const auto first_data = [](const Series& c) -> long {
            for (std::size_t j = 0; j < c.flags.size(); ++j)
                if (c.flags[j] > 0)
                    return c.first + static_cast<long>(j);
            return kNoYear;
        };
        const Series* vc =
            p.vimo.series.empty() || first_data(p.vimo.series[0]) == kNoYear ? nullptr : &p.vimo.series[0];
        const Series* kc = nullptr;
        for (const Series& c : p.kesta.series)
            if (first_data(c) != kNoYear &&
                (kc == nullptr ||
                 (vc != nullptr && first_data(c) == first_data(*vc) && first_data(*kc) != first_data(*vc))))
                kc = &c;
        const bool k = kc != nullptr, v = vc != nullptr;
        if (k && v) {
            const Difference d = series_difference(*kc, *vc, layout);
            if (!d.empty() && !chronology_said(p, kc->name, d.years))
                faults.push_back("chronology " + quoted(kc->name) + " unsaid difference: " + d.text);
        } else if (k != v && !said_unread(k ? p.vimo : p.kesta, layout)) {
            faults.push_back(std::string(k ? "Kesta" : "Vimo") + " took a chronology the other left unsaid");
        }
        return;
    }
    // Series matched in file order by their names; one taken by one program only must be said
    // by the other.
    const auto& ks = p.kesta.series;
    const auto& vs = p.vimo.series;
    std::size_t i = 0, j = 0;
    const auto only = [&](const Series& s, const char* who, const Reading& other) {
        if (!named(p, s.name) && !said_unread(other, layout))
            faults.push_back(std::string("only ") + who + " took series " + quoted(s.name) +
                             " and neither said why");
    };
    // Names equal in Vimo's 8 characters, both named in what was said (a name each program cut
    // or made unique its own way, said), or the same place in both lists with the same years (a
    // name cut and made unique, said among problems only counted): the same series of the file.
    const auto same = [&](std::size_t a, std::size_t b) {
        const Series &k = ks[a], &v = vs[b];
        return match_key(k.name) == match_key(v.name) || (named(p, k.name) && named(p, v.name)) ||
               (a == b && k.first == v.first && k.values.size() == v.values.size());
    };
    // Whether a series of Vimo's after the current one matches Kesta's current series.
    const auto later = [&] {
        for (std::size_t b = j; b < vs.size(); ++b)
            if (same(i, b))
                return true;
        return false;
    };
    while (i < ks.size() || j < vs.size()) {
        if (i < ks.size() && j < vs.size() && same(i, j)) {
            const Difference d = series_difference(ks[i], vs[j], layout, units_said(p, ks[i].name));
            if (!d.empty() && !named(p, ks[i].name, d.years) && !named(p, vs[j].name, d.years))
                faults.push_back("series " + quoted(ks[i].name) + " unsaid difference: " + d.text);
            ++i;
            ++j;
        } else if (i < ks.size() && (j >= vs.size() || !later())) {
            only(ks[i++], "Kesta", p.vimo);
        } else {
            only(vs[j++], "Vimo", p.kesta);
        }
    }
}

// No value that is not a number reaches a store, and a program's own faults (stops, throws).
void own_faults(const Reading& r, const char* who, const std::string& end, std::vector<std::string>& faults) {
    for (const std::string& t : r.said)
        if (t.starts_with("FAULT: "))
            faults.push_back(t.substr(7) + " (" + end + ")");
    for (const Series& s : r.series)
        for (std::size_t j = 0; j < s.values.size(); ++j)
            if (!std::isfinite(s.values[j])) {
                faults.push_back(std::string(who) + " series " + quoted(s.name) + " value " +
                                 std::to_string(j + 1) + " is not a number (" + end + ")");
                break;
            }
}

// What each program said and took, for the description of a difference.
std::string said_by_both(const Pair& p) {
    std::string s;
    for (const auto& [who, r] :
         {std::pair<const char*, const Reading*>{"Kesta", &p.kesta}, {"Vimo", &p.vimo}}) {
        s += std::string("\n    ") + who + " (layout " + std::to_string(r->kind) + ") took";
        for (const Series& x : r->series)
            s += " " + quoted(x.name) + "@" + std::to_string(x.first) + "x" + std::to_string(x.values.size());
        for (const std::string& t : r->said)
            s += "\n      said " + quoted(t);
    }
    return s;
}

} // namespace

bool listed_otherwise(const Reading& r, Layout layout) {
    return layout == Layout::raw ? (r.kind == 4 || r.kind == 5) : (r.kind != 0 && r.kind != 4);
}

bool names_line(const std::string& t, int n) {
    const std::string key = "line " + std::to_string(n);
    for (std::size_t p = t.find(key); p != std::string::npos; p = t.find(key, p + 1)) {
        const std::size_t end = p + key.size();
        if (end == t.size() || std::isdigit(static_cast<unsigned char>(t[end])) == 0)
            return true;
    }
    return false;
}

bool names_word(const std::string& t, const std::string& name) {
    if (name.empty())
        return false;
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t p = t.find(name); p != std::string::npos; p = t.find(name, p + 1)) {
        const std::size_t end = p + name.size();
        if ((p == 0 || !word(t[p - 1])) && (end == t.size() || !word(t[end])))
            return true;
    }
    return false;
}

bool names_year(const std::string& t, long year) {
    std::vector<long> numbers;
    std::vector<bool> to_before; // the number follows " to "
    for (std::size_t p = 0; p < t.size();) {
        if (std::isdigit(static_cast<unsigned char>(t[p])) == 0 ||
            (p > 0 && std::isalnum(static_cast<unsigned char>(t[p - 1])) != 0)) {
            ++p;
            continue;
        }
        std::size_t e = p;
        while (e < t.size() && std::isdigit(static_cast<unsigned char>(t[e])) != 0 && e - p < 9)
            ++e;
        const bool neg = p > 0 && t[p - 1] == '-';
        const long v = std::stol(t.substr(p, e - p));
        to_before.push_back(p >= 4 && t.compare(p - 4, 4, " to ") == 0);
        numbers.push_back(neg && !(p > 1 && std::isdigit(static_cast<unsigned char>(t[p - 2])) != 0) ? -v
                                                                                                     : v);
        p = e;
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == year)
            return true;
        if (i > 0 && to_before[i] && numbers[i - 1] <= year && year <= numbers[i])
            return true;
    }
    return false;
}

std::string with_line_ends(std::string_view text, std::string_view end) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t p = 0;
    while (p < text.size()) {
        const char c = text[p];
        if (c == '\n' || c == '\r') {
            out += end;
            p += core::end_length(text, p, true);
        } else {
            out += c;
            ++p;
        }
    }
    return out;
}

const char* file_name(Layout layout) { return layout == Layout::raw ? kRawName : kChronName; }

Pair read_both(Layout layout, std::string_view text, const std::string* pith) {
    InFolder here;
    const char* name = file_name(layout);
    write_bytes(name, text);
    if (pith != nullptr)
        write_bytes(kPithName, *pith);
    Pair p;
    p.text = text;
    start_stores();
    p.kesta = layout == Layout::raw ? kesta_raw() : kesta_chron();
    start_stores();
    p.vimo = layout == Layout::raw ? vimo_raw() : vimo_chron();
    std::error_code ec;
    fs::remove(name, ec);
    fs::remove(kPithName, ec);
    return p;
}

std::vector<std::string> compare(const Pair& p, Layout layout) {
    std::vector<std::string> faults;
    cross_faults(p, layout, faults);
    return faults;
}

std::vector<std::string> check(Layout layout, std::string_view text, Pair* lf) {
    struct End {
        const char* name;
        std::string_view text;
    };
    static const End ends[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR CR LF", "\r\r\n"}, {"CR", "\r"}};
    std::vector<std::string> faults;
    const std::string lead = layout_name(layout) + ": ";
    Pair first;
    for (const End& e : ends) {
        const Pair p = read_both(layout, with_line_ends(text, e.text));
        own_faults(p.kesta, "Kesta", e.name, faults);
        own_faults(p.vimo, "Vimo", e.name, faults);
        if (&e == &ends[0]) {
            first = p;
            for (std::string& f : compare(p, layout))
                faults.push_back(f + said_by_both(p));
            continue;
        }
        if (const std::string d = self_difference(first.kesta, p.kesta); !d.empty())
            faults.push_back("Kesta reads otherwise under " + std::string(e.name) + " than under LF: " + d);
        if (const std::string d = self_difference(first.vimo, p.vimo); !d.empty())
            faults.push_back("Vimo reads otherwise under " + std::string(e.name) + " than under LF: " + d);
    }
    for (std::string& f : faults)
        f = lead + f;
    if (lf != nullptr)
        *lf = std::move(first);
    return faults;
}

const std::vector<Known>& known_differences() {
    static const std::vector<Known> table = {
        {"series are matched by the first 8 characters of their names",
         "compact header \"5=N 1800=I LONGNAME12 -2(10F6.0)~\": Kesta keeps \"LONGNAME12\", Vimo "
         "\"LONGNAME\"",
         "Vimo's store holds ids of 8 characters; Kesta keeps the names whole"},
        {"missing rings are compared by their flags, not their estimates",
         "a Tucson series with a ring of -1: both flag it missing and fill in their own estimate",
         "Kesta estimates a missing ring from its calendar year and age curve, Vimo from the ring-number "
         "curve of the file's series"},
        {"a chronology file is compared on its first chronology, by its years with data",
         "two blocks of different sites: Kesta reads both, Vimo the first and says the rest not read",
         "Vimo's bank holds one chronology a listed file and keeps no site name"},
        {"values without a unit line: Kesta reads Heidelberg blocks in 1/100 mm, Vimo by their mean value",
         "Heidelberg blocks without \"Unit=\", one of values 150 140 160 150 and H3 of 900 800 700: Kesta "
         "9.0 mm for H3's first, Vimo 0.9 mm; each says the units it took without naming every series",
         "Vimo takes a block in 1/1000 mm when its mean value is above 300; series read a power of ten "
         "apart pass where a text names the series and its units, or where Vimo said it read series "
         "by their mean and Kesta's note of series without a unit line cut its names short or stands "
         "among the problems it only counted"},
    };
    return table;
}

} // namespace fuzzcheck
