#include "series/crn_write.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/fields.h"
#include "core/fit_field.h"
#include "core/message.h"
#include "core/text.h"
#include "series/file_data.h"
#include "series/folders.h"
#include "series/index_read.h"
#include "series/options.h"
#include "series/raw_format.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "series/unique_name.h"
#include "series/warn.h"

namespace stand {

namespace {

// The chronology output file shared by the chronology writers, and its name (file_data.h).
OutFile& crnf = file_data.crnf;
std::string& crnname = file_data.crnname;

// The value of the decade lines that reads as missing: no value is written as it.
constexpr int kMissingCode = -999;

// File units of the decade lines' values: thousandths, hundredths when the chronology code idb is 2.
double index_scale() { return detdata::idb == 2 ? 100.0 : 1000.0; }

// One line of the chronology output file, passed on at once so that a failure is told with
// the label of the line that failed.
bool crn_put(std::string_view text, std::string_view label, std::string_view errname) {
    return crnf.put(text, label, errname, true);
}

bool file_exists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::exists(name, ec);
}

// The 2-character group number of series codes and column headings: "1 " .. "9 ", "10" .. "12".
std::string group_no(int g) { return core::pad(core::fmt_i(g, 1), 2); }

// A number of a header piece: decimal, without blanks.
std::string num_text(int v) { return core::fmt_i(v, 1); }

// Puts a piece of a header line just after the last non-blank character of m, in a field of
// `width` columns.
void piece(std::string& m, std::string_view text, int width) {
    core::put(m, static_cast<int>(core::rtrim(m).size()) + 1, core::pad(text, width));
}

// A ", " piece: the separator and a 14-character label.
void label_piece(std::string& m, const core::Vec1<std::string>& table, int code) {
    piece(m, ", " + detdata::label14(table, code), 16);
}

// A count in parentheses directly after the previous piece.
void count_piece(std::string& m, int v) {
    std::string t = "(";
    t += num_text(v);
    t += ')';
    piece(m, t, 8);
}

// The groups written besides column 12 with "Save Multiple Series": 1 .. srcno, within the
// 11 group columns.
int group_count() { return std::clamp(detdata::srcno, 0, 11); }

// First three characters of the chronology type's label ("STD", "RES", "ARS").
std::string jrb_code() { return core::cut(detdata::label14(detdata::jrblab, detdata::jrb), 3); }

// Chronology type code of a bank slot written by write_index, by jrb, else by idt.
std::string type_code() {
    if (detdata::jrb == 2 || detdata::jrb == 3)
        return jrb_code();
    // The codes -9 .. -3, which no method has, share the entry of "Not used" ("-  ").
    return detdata::crtyp(detdata::idt_entry(detdata::idt));
}

// A save directory as the file names use it: trailing blanks and slashes dropped (the root
// "/" kept); blank, "." and "./" are the working directory, given as "".
std::string save_dir(std::string_view dir) {
    std::string d = core::rtrim(dir);
    while (d.size() > 1 && d.back() == '/')
        d.pop_back();
    return d == "." ? std::string() : d;
}

// A file in a save directory: dir/name, or name alone in the working directory.
std::string in_dir(std::string_view dir, std::string_view name) {
    const std::string d = save_dir(dir);
    if (d.empty())
        return std::string(name);
    return d == "/" ? d + std::string(name) : d + "/" + std::string(name);
}

// Makes the save directory (and its parents) when missing; false after the error box
// "Make directory <dir>" when that fails.
bool make_save_dir(std::string_view dir) {
    const std::string d = save_dir(dir);
    return d.empty() || make_folder(d);
}

// The blocks a Tucson save writes, and the place among them of the chronology by year (column
// 12 of "Chronology"), else of the first block: items in their order, each with its groups
// first when they are written too.
void block_places(const CrnSave& what, int& blocks, int& place) {
    const int per = 1 + (what.groups ? group_count() : 0);
    const bool items[] = {what.rcs_mean, what.rcs_smooth, what.rcs_sd,      what.rcs_err,
                          what.chron,    what.chron_sd,   what.chron_smooth};
    blocks = 0;
    place = 1;
    for (int i = 0; i < 7; ++i) {
        if (!items[i])
            continue;
        blocks += per;
        if (i == 4)
            place = blocks;
    }
}

// Where the bank's reader finds the `blocks` chronologies a save wrote after line `after` of a
// file (0: the whole file), by the walk `w` of its first kBankLimit chronologies: the number of the one
// at `place` among them (0 when no reader reaches it); `where` says an append (", appended as
// chronology 6", "... as chronologies 6 to 9"), with `missed` after it: what keeps any of them
// from the readers (empty when they reach all), and lines before the save that the readers take
// for the title of its first chronology (text at the end of the file, a title running on).
struct Reached {
    int number = 0;
    std::string where, missed;
};
Reached reached(const rawfmt::IndexFileWalk& w, int after, int blocks, int place) {
    if (!w.opened)
        return {0, ", appended", ""};
    // The save's chronologies that the bank takes follow one another in the file's order: the
    // first of them by its number (from 1) and how many. Read once the file is in place, it may
    // already hold another append after them: only this save's blocks count.
    int first = 0, reach = 0;
    int title_from = 0; // the first line before the save that the readers take for a title of it
    for (std::size_t i = 0; i < w.read.size() && i < static_cast<std::size_t>(detdata::kBankLimit); ++i)
        if (w.read[i].first_line > after && reach < blocks) {
            if (first == 0 && w.read[i].start <= after)
                title_from = w.read[i].start;
            first = first == 0 ? static_cast<int>(i) + 1 : first;
            ++reach;
        }
    Reached r;
    if (title_from > 0)
        r.missed = "; the chronology readers take lines " + num_text(title_from) + "-" + num_text(after) +
                   " before " + (blocks == 1 ? "it as its title" : "them as the first one's title") +
                   ": mend them, or save to a file of its own";
    if (place >= 1 && reach >= place)
        r.number = first + place - 1;
    if (reach == 0)
        r.where = ", appended";
    else if (reach == 1)
        r.where = ", appended as chronology " + num_text(first);
    else
        r.where = ", appended as chronologies " + num_text(first) + " to " + num_text(first + reach - 1);
    if (reach < blocks) {
        const std::string them = reach > 0 ? "the rest" : blocks == 1 ? "it" : "them";
        if (w.stop_at > 0)
            r.missed += "; the chronology readers stop before " + them + " at line " + num_text(w.stop_at) +
                        " (" + w.stop_why + "): mend that line, or save to a file of its own";
        else
            r.missed += "; the chronology readers take a file's first " + num_text(detdata::kBankLimit) +
                        " chronologies, not " + them + ": save to a file of its own";
    }
    r.where += r.missed;
    return r;
}

// What a chronology save writes, in the order of its blocks: "RCM ages 1-250, STD 1570-1990",
// and " (also groups 1-3)" when each is also written for the RCS groups.
std::string crn_summary(const CrnSave& what);

// "1 series", "80 series".
std::string series_count(int n) { return num_text(n) + " series"; }

// Short name of a list entry: what follows its last "/" or "\", at most 20 characters.
std::string short_name(std::string_view entry) {
    const std::string c = core::rtrim(entry);
    const auto slash = c.find_last_of("/\\");
    return core::rtrim(core::cut(slash == std::string::npos ? c : c.substr(slash + 1), 20));
}

// The age series of column g of an RCS curve table: ages sfy(g) .. sly(g), within the table.
struct AgeSpan {
    int first, n;
};
AgeSpan age_span(int g, int rows) {
    const int first = detdata::sfy(g);
    const int last = std::min(detdata::sly(g), rows);
    if (first < 1 || last < first)
        return {first, 0};
    return {first, last - first + 1};
}

// A value of the column tables: 3 decimals in 7 columns, fewer decimals where it needs them.
std::string col_value(double v) { return core::fmt_fit(v, 7, 3); }

} // namespace

void tell_saved(const std::string& fname, std::string_view what) {
    if (detdata::ios != 0)
        return;
    note_saved(fname);
    core::message("Saved " + fname + (what.empty() ? "" : ": " + std::string(what)));
}

std::string site_cut_head(const std::string& file) {
    return file + " - site codes cut to 5 characters, column 6 holding the sign of years before -999";
}

bool crn_open(std::string_view name, bool app, std::string_view label) {
    crnname = core::rtrim(name);
    file_data.crn_left_out.clear();
    file_data.crn_left_hint.clear();
    file_data.crn_sites.clear();
    file_data.crn_sites_renamed.clear();
    file_data.crn_sites_cut.clear();
    return crnf.open(crnname, app, label);
}

void crn_close() {
    // Said once the file is in place: codes cut and codes made unique, then the series left out.
    if (crnf.ok()) {
        for (const std::string& line : rawfmt::renamed_lines(site_cut_head(crnname), file_data.crn_sites_cut))
            crnf.after_close(line);
        for (const std::string& line : rawfmt::renamed_lines(
                 crnname + " - site codes that would repeat made unique", file_data.crn_sites_renamed))
            crnf.after_close(line);
        if (const auto& out = file_data.crn_left_out; !out.empty())
            crnf.after_close(crnname + " - " + rawfmt::listed_names(out) + " left out: values beyond " +
                             index_range() + " do not fit its decade lines" +
                             (file_data.crn_left_hint.empty() ? "" : "; " + file_data.crn_left_hint));
    }
    crnf.close("Write", crnname);
}

bool crn_line(std::string_view text, std::string_view label, std::string_view name) {
    return crn_put(text, label, name);
}

// ---- chronology save

void save_crn(const CrnSave& what) {
    const std::string fname = in_dir(what.dir, core::rtrim(what.stem) + detdata::cftext(what.column ? 2 : 1));
    if (!make_save_dir(what.dir))
        return;
    // A series whose values the decade lines cannot hold is never clamped: the save is refused.
    if (!what.column) {
        if (const std::vector<std::string> codes = tucson_misfits(what); !codes.empty()) {
            core::message(fname + " not written: " + rawfmt::listed_names(codes) + " hold values beyond " +
                          index_range() + ", which its decade lines cannot hold; a column file holds them");
            return;
        }
    }
    // A new file over one of an earlier run is asked about first (an append replaces nothing).
    if (!what.append && !may_replace(fname, "Save CRN"))
        return;
    // An append holds the file alone from its first look, there or not: a missing file is written
    // anew and takes its name only where no other save made it meanwhile; one made while this save
    // waited for it is appended to. Whether it appends is known once it holds the file.
    if (!crn_open(fname, what.append, "Open"))
        return;
    const bool app = what.append && file_exists(fname);
    // The chronologies before this save's as the readers read them, once the append holds the
    // file: the names they take, and the lines after which this save's begin. The bank takes a
    // file's first kBankLimit: where those stand before this save's, none of this save's is
    // reached and the rest of the file is not read.
    const rawfmt::IndexFileWalk held =
        app && !what.column ? rawfmt::walk_index_file(fname, detdata::kBankLimit) : rawfmt::IndexFileWalk{};
    std::vector<std::string> names;
    for (const rawfmt::IndexFileWalk::Chron& c : held.read)
        names.push_back(c.name);
    std::vector<rawfmt::Renamed> renamed; // said once the file is in place
    if (what.column) {
        crn_head(short_name(what.entry));
        save_column(what);
    } else {
        save_tucson(what, fname, names, &renamed);
    }
    bool written = crnf.ok();
    crn_close();
    written = written && detdata::ios == 0; // put in place whole
    if (!written)
        return;
    int blocks = 0, place = 1;
    block_places(what, blocks, place);
    // Where the readers find this save's chronologies: the file read again as it now stands.
    int number = 0; // of the chronology by year (else of the first block); 0 when no reader reaches it
    std::string where;
    if (!what.column && (!app || held.opened)) {
        // The file read again as it now stands, unless its first kBankLimit chronologies stand before.
        const Reached r = held.full ? reached(held, INT_MAX, blocks, place)
                                    : reached(rawfmt::walk_index_file(fname, detdata::kBankLimit),
                                              app ? held.lines : 0, blocks, place);
        number = r.number;
        where = app ? r.where : r.missed;
    } else if (app) { // a column file, or a file whose earlier chronologies could not be read
        where = ", appended";
    }
    rawfmt::say_renamed(fname + " - chronology names that would repeat made unique", renamed);
    tell_saved(fname, crn_summary(what) + where);
    // Where the comparison tools look for it (other writers change namc, not this), and which of
    // its chronologies this save wrote (0 when no reader reaches it).
    if (!what.column) {
        file_data.saved_crn = fname;
        file_data.saved_chron = number;
    }
}

namespace {

std::string crn_summary(const CrnSave& what) {
    using namespace detdata;
    const int years = std::clamp(xyr, 0, xcrn.rows());
    const std::string by_year = years > 0 ? num_text(xfy) + "-" + num_text(xfy + years - 1) : "no years";
    const AgeSpan ages = age_span(12, mval.rows());
    const std::string by_age =
        ages.n > 0 ? "ages " + num_text(ages.first) + "-" + num_text(ages.first + ages.n - 1) : "no ages";
    const std::string code = core::rtrim(jrb_code()); // blank while no type is chosen
    const std::pair<bool, std::string> parts[] = {{what.rcs_mean, "RCM " + by_age},
                                                  {what.rcs_smooth, "RCS " + by_age},
                                                  {what.rcs_sd, "RCD " + by_age},
                                                  {what.rcs_err, "RCE " + by_age},
                                                  {what.chron, code.empty() ? by_year : code + " " + by_year},
                                                  {what.chron_sd, "CSD " + by_year},
                                                  {what.chron_smooth, "CSM " + by_year}};
    std::string s;
    for (const auto& [on, text] : parts)
        if (on)
            s += (s.empty() ? "" : ", ") + text;
    if (s.empty())
        return "header only";
    if (what.groups && group_count() > 0)
        s += " (also groups 1-" + num_text(group_count()) + ")";
    return s;
}

} // namespace

namespace {

// One block of a Tucson chronology save: its series code and its series by year or age.
struct TucsonBlock {
    std::string code;
    int first = 0, n = 0;
    core::Span1<const double> values;
    core::Span1<const int> depths;
};

// The blocks a Tucson save of `what` writes, in their order: items in their order, each with its
// groups first when they are written too.
std::vector<TucsonBlock> tucson_blocks(const CrnSave& what) {
    struct Choice {
        bool on;
        std::string letter, code12;
        bool age;
        const core::Mat1<double>* m;
    };
    const Choice choices[] = {
        {what.rcs_mean, "M", "RCM", true, &detdata::mval},
        {what.rcs_smooth, "S", "RCS", true, &detdata::msmo},
        {what.rcs_sd, "D", "RCD", true, &detdata::mssd},
        {what.rcs_err, "E", "RCE", true, &detdata::mserr},
        {what.chron, "C", jrb_code(), false, &detdata::xcrn},
        {what.chron_sd, "D", "CSD", false, &detdata::xcsd},
        {what.chron_smooth, "S", "CSM", false, &detdata::xcsm},
    };
    std::vector<TucsonBlock> blocks;
    auto block = [&](const Choice& ch, int g, const std::string& code) {
        TucsonBlock b;
        b.code = code;
        if (ch.age) {
            const AgeSpan s = age_span(g, ch.m->rows());
            b.first = s.first;
            if (s.n > 0) {
                b.n = s.n;
                b.values = core::Span1<const double>(ch.m->column(g) + (s.first - 1), s.n);
                b.depths = core::Span1<const int>(detdata::mcnt.column(g) + (s.first - 1), s.n);
            }
        } else {
            b.first = detdata::xfy;
            b.n = std::clamp(detdata::xyr, 0, ch.m->rows());
            b.values = core::Span1<const double>(ch.m->column(g), b.n);
            b.depths = core::Span1<const int>(detdata::xnum.column(g), b.n);
        }
        blocks.push_back(b);
    };
    for (const Choice& ch : choices) {
        if (!ch.on)
            continue;
        if (what.groups)
            for (int g = 1; g <= group_count(); ++g)
                block(ch, g, ch.letter + group_no(g));
        block(ch, 12, ch.code12);
    }
    return blocks;
}

} // namespace

std::vector<std::string> tucson_misfits(const CrnSave& what) {
    std::vector<std::string> codes;
    for (const TucsonBlock& b : tucson_blocks(what))
        if (!index_fits(b.n, b.values, b.depths))
            codes.push_back(core::rtrim(b.code));
    return codes;
}

void save_tucson(const CrnSave& what, std::string_view fname, std::vector<std::string> taken,
                 std::vector<rawfmt::Renamed>* renamed) {
    // The series code goes after a "." among the last four characters of the short name, else
    // directly after the name; beyond 20 characters it is cut.
    const std::string base = short_name(what.entry);
    const std::string site = core::rtrim(what.stem);
    const int len = static_cast<int>(base.size());
    int at = len + 1;
    for (int q = len; q >= std::max(1, len - 3); --q) {
        if (base[static_cast<std::size_t>(q - 1)] == '.') {
            at = q + 1;
            break;
        }
    }
    for (const TucsonBlock& b : tucson_blocks(what)) {
        std::string w = core::pad(base, 20);
        core::put(w, at, b.code);
        const std::string want = core::rtrim(core::cut(w, 20));
        const std::string name = stand::unique_name(want, 20, [&](const std::string& n) {
            return std::find(taken.begin(), taken.end(), n) != taken.end();
        });
        if (name != want && renamed != nullptr)
            renamed->push_back({want, name});
        taken.push_back(name);
        crn_head(name);
        write_ind(b.n, b.first, b.values, b.depths, b.code, fname, site);
    }
}

// ---- header lines

void crn_head() { crn_head(detdata::wnam(detdata::cf)); }

void crn_head(std::string_view name) {
    using namespace detdata;
    crn_put(core::pad("", 20) + core::pad(name, 20), "Write head ", "CRN file");

    // Lines 2 and 3 are built here, leaving the message text detdata::mess alone; 160
    // characters at most.
    std::string m;
    std::string method;
    if (idt >= -9 && idt <= 9)
        method = label14(idtlab, idt_entry(idt)); // -9 .. -3: "Not used"
    else if (idt > 9)
        method = num_text(idt) + "yr Spline";
    else
        method = num_text(idt) + "% Spline ";
    piece(m, core::cut(method, 14), 14);
    label_piece(m, itnlab, itn);
    label_piece(m, indlab, ind);
    label_piece(m, krblab, krb);
    label_piece(m, isblab, isb);
    label_piece(m, poolab, poo);
    if (idt == -2) {
        if (rdt == 6)
            piece(m, ", " + num_text(rdtno) + "yr Smo", 16);
        else if (rdt == 7)
            piece(m, ", " + num_text(-rdtno) + "% Smo", 16);
        else
            label_piece(m, rdtlab, rdt);
    }
    label_piece(m, idblab, idb);
    m = core::cut(core::rtrim(m), 160);
    crn_put(m, "Write head2 ", "CRN file");

    m.clear();
    if (idt == -2) {
        piece(m, label14(trclab, trc), 14);
        label_piece(m, tstlab, tst);
    } else {
        piece(m, label14(tstlab, tst), 14);
    }
    label_piece(m, sfolab, sfo);
    if (sfo == 2)
        count_piece(m, sfono);
    if (idt == -2) {
        label_piece(m, srclab, src);
        if (src == 2)
            count_piece(m, srcno);
    }
    label_piece(m, gtrlab, gtr);
    if (gtr == 2)
        count_piece(m, gtrno);
    label_piece(m, bfclab, bfc);
    label_piece(m, jrblab, jrb);
    m = core::cut(core::rtrim(m), 160);
    crn_put(m, "Write head2", " CRN file");
}

// ---- decade lines

bool index_fits(int n, core::Span1<const double> values, core::Span1<const int> depths) {
    const double scale = index_scale();
    for (int i = 1; i <= n; ++i) {
        if (depths(i) <= 0)
            continue;
        const double w = values(i) * scale;
        if (!std::isfinite(w) || core::nint(w) < kMissingCode || core::nint(w) > 9999)
            return false;
    }
    return true;
}

std::string index_range() {
    const int decimals = detdata::idb == 2 ? 2 : 3;
    const double scale = index_scale();
    return fmt::format("{:.{}f} to {:.{}f}", kMissingCode / scale, decimals, 9999 / scale, decimals);
}

namespace {

// Notes a site code cut to 5 columns for a series from before -999 (`six` its 6 columns), said
// once the file is in place.
void note_site_cut(const std::string& six, const std::string& five) {
    auto& cut = file_data.crn_sites_cut;
    if (six != five && std::none_of(cut.begin(), cut.end(),
                                    [&](const rawfmt::Renamed& r) { return r.was == six && r.now == five; }))
        cut.push_back({six, five});
}

} // namespace

std::string site_code(std::string_view name, int first_year) {
    // Below -999 the code keeps 5 columns (the year takes the sixth).
    const int width = rawfmt::decade_of(first_year) < -999 ? 5 : 6;
    const std::string six = core::rtrim(name_field(name, 6, 6));
    const std::string want = core::rtrim(width == 6 ? six : core::pad(name, 5));
    if (width == 5)
        note_site_cut(six, want);
    auto& taken = file_data.crn_sites;
    const std::string code = unique_name(want, width, [&](const std::string& c) {
        return std::find(taken.begin(), taken.end(), c) != taken.end();
    });
    if (code != want)
        file_data.crn_sites_renamed.push_back({core::rtrim(name), code});
    taken.push_back(code);
    return code;
}

void crn_left_out_hint(std::string text) { file_data.crn_left_hint = std::move(text); }

void leave_out(std::string_view name) {
    auto& out = file_data.crn_left_out;
    if (const std::string s = core::rtrim(name); std::find(out.begin(), out.end(), s) == out.end())
        out.push_back(s);
}

void write_ind(int n, int fy, core::Span1<const double> values, core::Span1<const int> depths,
               std::string_view code, std::string_view name) {
    write_ind(n, fy, values, depths, code, name, detdata::namc);
}

void write_ind(int n, int fy, core::Span1<const double> values, core::Span1<const int> depths,
               std::string_view code, std::string_view name, std::string_view site_code) {
    const double scale = index_scale();
    // Slots counted from 0 from the decade d0 of fy; slot s is entry s + 1 of the work area.
    const int d0 = fy - ((fy % 10) + 10) % 10;
    const int offset = fy - d0;
    const int nlines = (n + offset) / 10 + 1;
    core::Vec1<int> wv(nlines * 10, rawfmt::kNoData), wd(nlines * 10, 0);
    // A series with a value beyond the fields is left out whole, never clamped: said when the
    // file is in place.
    if (!index_fits(n, values, depths)) {
        leave_out(name);
        return;
    }
    // A value moved off a code is counted and told once when the file closes.
    int off_code = 0, off_missing = 0, deep = 0;
    for (int i = 1; i <= n; ++i) {
        if (depths(i) <= 0)
            continue;
        long long w = core::nint(values(i) * scale);
        if (w == rawfmt::kNoData) { // the code of a year without data
            ++off_code;
            w = rawfmt::kNoData - 1;
        }
        if (w == kMissingCode) {
            ++off_missing;
            w = kMissingCode + 1;
        }
        wv(offset + i) = static_cast<int>(w);
        if (depths(i) > 999)
            ++deep;
        wd(offset + i) = std::min(999, depths(i));
    }
    crnf.changed("values of 9990, the code of a year without data, written as 9989", off_code);
    crnf.changed("values of -999, the missing-value code, written as -998", off_missing);
    crnf.changed("sample depths over 999 written as 999", deep);
    const std::string site = core::rtrim(site_code);
    if (d0 < -999) // its lines below -999 keep 5 columns of the code
        note_site_cut(core::rtrim(name_field(site, 6, 6)), core::rtrim(core::cut(site, 5)));
    const std::string tail = "  " + core::pad(code, 3);
    for (int j = 0; j < nlines; ++j) {
        const int decade = d0 + 10 * j;
        const int year = j == 0 ? fy : decade;
        // Below -999 the site code gives a column to the year; else column 6, which carries the
        // sign of such a year, takes a "-" of the site code as "_".
        std::string line = decade < -999 ? core::pad(site, 5) + core::fmt_i(year, 5)
                                         : name_field(site, 6, 6) + core::fmt_i(year, 4);
        for (int s = 10 * j; s <= 10 * j + 9; ++s)
            line += core::fmt_i(wv(s + 1), 4) + core::fmt_i(wd(s + 1), 3);
        line += tail;
        if (!crn_put(line, "Write data", name))
            return;
    }
}

// ---- bank slot as a file

void write_index(std::string_view name) {
    const std::string fname = core::rtrim(name);
    const bool app = detdata::append == 1;
    // A chronology whose values the decade lines cannot hold is never clamped: not written.
    const int cf = detdata::cf;
    const int n = std::clamp(detdata::cyr(cf), 0, detdata::crn.rows());
    if (!index_fits(n, core::Span1<const double>(detdata::crn.column(cf), n),
                    core::Span1<const int>(detdata::num.column(cf), n))) {
        detdata::ios = ERANGE;
        core::message(fname + " not written: " + core::rtrim(detdata::wnam(cf)) + " holds values beyond " +
                      index_range() + ", which its decade lines cannot hold");
        return;
    }
    // An append holds the file alone from its first look, there or not (as save_crn).
    if (!crn_open(fname, app, app && file_exists(fname) ? "Open App" : "Open Replace"))
        return;
    write_slot();
    crn_close();
}

void write_slot() {
    const int cf = detdata::cf;
    const std::string code = type_code();
    detdata::namc = core::rtrim(detdata::wnam(cf));
    const int n = std::clamp(detdata::cyr(cf), 0, detdata::crn.rows());
    const core::Span1<const double> values(detdata::crn.column(cf), n);
    const core::Span1<const int> depths(detdata::num.column(cf), n);
    if (!index_fits(n, values, depths)) {
        leave_out(detdata::wnam(cf));
        return;
    }
    crn_head();
    write_ind(n, detdata::cfy(cf), values, depths, code, detdata::wnam(cf),
              site_code(detdata::namc, detdata::cfy(cf)));
}

// ---- column file

void save_column(const CrnSave& what) {
    using namespace detdata;
    const int groups = what.groups ? group_count() : 0;
    auto put = [](const std::string& line) { return crnf.put(line, "Write", crnname); };

    // A block of columns: the groups' columns (with "Save Multiple Series") and column 12.
    struct Part {
        bool on;
        std::string head, head12;
        const core::Mat1<double>* m;
    };
    auto table = [&](const std::string& first, int nrows, int row0, const core::Mat1<int>& count,
                     const std::vector<Part>& parts) {
        std::string line = first;
        for (int g = 1; g <= groups; ++g)
            line += "  N" + group_no(g);
        line += "  num";
        for (const Part& p : parts) {
            if (!p.on)
                continue;
            for (int g = 1; g <= groups; ++g)
                line += p.head + group_no(g);
            line += p.head12;
        }
        if (!put(line))
            return false;
        for (int i = 1; i <= nrows; ++i) {
            line = core::fmt_i(row0 + i - 1, 6);
            for (int g = 1; g <= groups; ++g)
                line += core::fmt_i(count(i, g), 5);
            line += core::fmt_i(count(i, 12), 5);
            for (const Part& p : parts) {
                if (!p.on)
                    continue;
                for (int g = 1; g <= groups; ++g)
                    line += col_value((*p.m)(i, g));
                line += col_value((*p.m)(i, 12));
            }
            if (!put(line))
                return false;
        }
        return true;
    };

    if (what.chron || what.chron_sd || what.chron_smooth) {
        const std::vector<Part> parts = {{what.chron, "    C", "    " + jrb_code(), &xcrn},
                                         {what.chron_sd, "    D", " CRNdev", &xcsd},
                                         {what.chron_smooth, "    S", " CRNsmo", &xcsm}};
        if (!table("  Year", std::clamp(xyr, 0, xcrn.rows()), xfy, xnum, parts))
            return;
    }
    if (what.rcs_mean || what.rcs_smooth || what.rcs_sd || what.rcs_err) {
        if (!put(""))
            return;
        const std::vector<Part> parts = {{what.rcs_mean, "    M", " RCmean", &mval},
                                         {what.rcs_smooth, "    S", "    RCS", &msmo},
                                         {what.rcs_sd, "    D", " RCSDev", &mssd},
                                         {what.rcs_err, "    E", " RCSerr", &mserr}};
        table("   Age", std::clamp(sly(12), 0, mval.rows()), 1, mcnt, parts);
    }
}

// ---- series save

void save_data(const DataSave& what) {
    using namespace detdata;
    if (std::none_of(std::begin(what.sets), std::end(what.sets), [](bool on) { return on; }))
        return;
    if (!make_save_dir(dirr))
        return;
    const core::Vec1<double>* arrays[] = {&x, &tx, &fx, &cx, &dx, &ax};
    const std::string stem = in_dir(dirr, core::rtrim(namr));
    // Files of an earlier run among those this save writes are named first, all at once.
    std::vector<std::string> files;
    for (int k = 1; k <= 6; ++k)
        if (what.sets[k - 1] && rft >= 1 && rft <= 3)
            files.push_back(stem + datext(k));
    if (what.sets[0])
        files.push_back(stem + ".pth");
    if (!may_replace(files, "Save RAW"))
        return;
    // The files of one save are put in place together, or none of them.
    rawfmt::Together set;
    std::vector<std::string> written;
    for (int k = 1; k <= 6 && !set.failed(); ++k) {
        if (!what.sets[k - 1])
            continue;
        const std::string fname = stem + datext(k);
        const core::Vec1<double>& a = *arrays[k - 1];
        ios = 0;
        if (rft == 1)
            write_raw(fname, a);
        else if (rft == 2)
            write_heidel(fname, a);
        else if (rft == 3)
            write_compact(fname, a);
        else
            continue;
        written.push_back(fname);
    }
    if (what.sets[0] && !set.failed()) {
        const std::string fname = stem + ".pth";
        ios = 0;
        write_pith(fname);
        written.push_back(fname);
    }
    if (!set.close())
        return;
    for (const std::string& fname : written)
        tell_saved(fname, series_count(nc));
}

} // namespace stand
