/*
 * Carries out the list operations on two in-memory stores of yearly series, reached through a
 * StoreView whose members write straight into the store. met_change and ind_change turn the
 * highlighted field into an Op for store_op, which trims the choice held in detdata::chs and chc,
 * runs the matching helper and leaves its result line, if there is one, in chrondata::data.done.
 * Derived series are appended after st.count and marked made until they are saved. Those marks and
 * st.edited decide what keep_stores sets aside for put_back, and the marks decide which operations
 * ask before dropping work.
 */
#include "compare/operations.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "compare/chrondata.h"
#include "compare/pcomp.h"
#include "compare/plots.h"
#include "compare/stores.h"
#include "core/message.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/file_data.h"
#include "series/folders.h"
#include "series/names.h"
#include "series/options.h"
#include "series/raw_format.h"
#include "series/screen.h"
#include "series/warn.h"
#include "utils/climate.h"
#include "utils/index_file.h"

namespace chron {

namespace {

// The climate store's list of files.
constexpr const char* kClimList = "clim.fil";

// Empties series slot s of the store (values, flags, depths over all its rows).
void clear_slot(const StoreView& st, int s) {
    // Wipes all st.rows rows, not just the series length: mean adds into the slot it gets, so a
    // value left over from an earlier series would end up in the sum.
    std::fill_n(st.val.column(s), st.rows, 0.0);
    std::fill_n(st.ok.column(s), st.rows, 0);
    if (st.depth)
        std::fill_n(st.depth->column(s), st.rows, 0);
    st.first(s) = st.last(s) = st.len(s) = 0;
    st.name(s).clear();
    st.made(s) = 0;
}

// Copies series `from` into slot `to`, every row.
void copy_slot(const StoreView& st, int from, int to) {
    std::copy_n(st.val.column(from), st.rows, st.val.column(to));
    std::copy_n(st.ok.column(from), st.rows, st.ok.column(to));
    if (st.depth)
        std::copy_n(st.depth->column(from), st.rows, st.depth->column(to));
    st.first(to) = st.first(from);
    st.last(to) = st.last(from);
    st.len(to) = st.len(from);
    st.name(to) = st.name(from);
    // The made mark travels with the series, so one moved down by Delete still counts as unsaved.
    st.made(to) = st.made(from);
}

// Joins the trimmed name and the suffix and keeps at most 20 characters, the width Rename and
// Create Mean also use: "ABC" with "HP" gives "ABCHP".
std::string derived(const std::string& name, const char* suffix) {
    return core::rtrim((core::trim(name) + suffix).substr(0, 20));
}

// A label of one character counts as empty too, so a typed name needs at least two characters to
// be used.
bool field_empty(int field) { return core::trim(detdata::b(field).label).size() < 2; }

// Appends one copy of each chosen series (shifted by `shift` years; filtered when pass is 'H' or
// 'L'); `what` names the operation in its message.
void copies(const StoreView& st, const char* what, int shift, char pass, const char* suffix) {
    const int chs = detdata::chs;
    // All or nothing: with 38 series, 3 chosen and room for 40, 41 exceeds the limit and not even
    // the first copy is made.
    if (st.count + chs > st.cap) {
        core::message(no_room(what, st, chs, "a copy", true, 1));
        return;
    }
    for (int i = 1; i <= chs; ++i) {
        const int s = detdata::chc(i);
        // New slots lie above the old count, so the chosen slots stay where they are and chc stays
        // valid through the loop.
        const int t = ++st.count;
        copy_slot(st, s, t);
        // Only the years move, the rows stay as copied. With shift 1 the value of 1950 stands
        // under 1951, so a year shows the value of the year before it, which is what the suffix
        // "-1" says.
        st.first(t) += shift;
        st.last(t) += shift;
        st.name(t) = made_name(st, t, derived(st.name(s), suffix));
        st.made(t) = 1;
        if (pass != ' ') {
            const int n = st.len(s);
            // At least one element, so a series of length 0 still has a buffer to pass on.
            core::Vec1<double> g(std::max(n, 1));
            // v looks into the new copy t, not the chosen series, so the loop below overwrites
            // only the copy. The smooth curve arrives in g, with a spline setting of at least 5
            // and the presence flags marking which years count. Low pass keeps the curve, high
            // pass what is left after subtracting it.
            core::Span1<double> v = core::Span1<double>::column(st.val, t, n);
            stand::spline_miss(n, v, std::max(detdata::cdsp, 5), g,
                               core::Span1<const int>::column(st.ok, t, n));
            for (int k = 1; k <= n; ++k)
                v(k) = pass == 'H' ? v(k) - g(k) : g(k);
        }
    }
}

// Averages the chosen series year by year over the whole span they cover, each year divided by the
// number of series present in it. The result goes into a new slot, which becomes both the
// comparison line's series and the only chosen one.
void mean(const StoreView& st, int& series, int field) {
    if (st.count >= st.cap) {
        core::message(no_room("Create Mean", st, detdata::chs, "the mean", false, 1));
        return;
    }
    if (detdata::chs < 1)
        return;
    const int m = ++st.count;
    clear_slot(st, m);
    // The span runs from the earliest first year to the latest last year: 1900-1950 and 1910-1980
    // give 1900-1980, 81 rows.
    int f = st.first(detdata::chc(1)), l = st.last(detdata::chc(1));
    for (int i = 2; i <= detdata::chs; ++i) {
        f = std::min(f, st.first(detdata::chc(i)));
        l = std::max(l, st.last(detdata::chc(i)));
    }
    st.first(m) = f;
    st.last(m) = l;
    st.len(m) = l - f + 1;
    core::Vec1<int> cnt(st.rows);
    for (int i = 1; i <= detdata::chs; ++i) {
        const int s = detdata::chc(i);
        // Row offset of this series within the mean: one starting in 1910 under a mean starting in
        // 1900 has offset 10, so its row 1 is added to row 11.
        const int off = st.first(s) - f;
        for (int k = 1; k <= st.len(s); ++k)
            if (st.ok(k, s)) {
                st.val(k + off, m) += st.val(k, s);
                ++cnt(k + off);
                st.ok(k + off, m) = 1;
            }
    }
    for (int k = 1; k <= st.len(m); ++k) {
        // The flag was set only where a series contributed, so cnt(k) is at least 1 here and the
        // division is defined. A year nobody has gets -999 in the climate store and keeps the 0
        // from clear_slot in the other.
        if (st.ok(k, m))
            st.val(k, m) /= cnt(k);
        else if (st.climate)
            st.val(k, m) = -999.0;
        if (st.depth)
            (*st.depth)(k, m) = cnt(k);
    }
    st.made(m) = 1;
    // The choice is replaced only now, after the loops above have read chc for the last time.
    series = m;
    detdata::chs = 1;
    detdata::chc(1) = m;
    st.name(m) = made_name(st, m,
                           field_empty(field) ? std::string("Mean")
                                              : core::rtrim(core::pad(detdata::b(field).label, 20)));
}

// A series without spread over its period (fewer than 2 values, or all equal) has no z-scores:
// it is left as it was, said by name. Returns the names of those normalised.
std::vector<std::string> normalise(const StoreView& st) {
    std::vector<std::string> done;
    for (int i = 1; i <= detdata::chs; ++i) {
        const int s = detdata::chc(i);
        const int n = st.len(s);
        // Rows a to b are the part of the period dsfy-dsly that the series covers: for a series of
        // 1900-2000 and a period of 1950-1980 they are 51 and 81. With fewer than 10 rows, or no
        // overlap at all (b below a), the whole series is used instead.
        int a = std::max(chrondata::dsfy, st.first(s)) - st.first(s) + 1;
        int b = std::min(chrondata::dsly, st.last(s)) - st.first(s) + 1;
        if (b - a + 1 < 10) {
            a = 1;
            b = n;
        }
        if (n < 1)
            continue;
        core::Span1<double> v = core::Span1<double>::column(st.val, s, n);
        // The scores go to a buffer of their own and are copied back only on success, which is how
        // a refused series stays unchanged.
        core::Vec1<double> z(n);
        if (!norm_dat(v, core::Span1<double>(z), n, a, b, core::Span1<const int>::column(st.ok, s, n))) {
            core::message(fmt::format("Normalise: {} has no spread in {}-{}; left as it was",
                                      core::rtrim(st.name(s)), st.first(s) + a - 1, st.first(s) + b - 1));
            continue;
        }
        // All n rows are replaced, those outside a to b included; the period is only handed to
        // norm_dat as its reference rows.
        for (int k = 1; k <= n; ++k)
            v(k) = z(k);
        st.made(s) = 1;
        done.push_back(core::rtrim(st.name(s)));
    }
    return done;
}

// Deletes the chosen series from the last entry of the choice to the first, closing each gap by
// moving the later series down one slot.
void remove(const StoreView& st) {
    for (int e = detdata::chs; e >= 1; --e) {
        const int s = detdata::chc(e);
        for (int k = s; k < st.count; ++k)
            copy_slot(st, k + 1, k);
        // After the move the last series stands twice, so its old slot is emptied before the count
        // drops.
        clear_slot(st, st.count);
        // Entries still to be handled that lie above the removed slot have moved down by one. With
        // the choice 5, 2, slot 2 goes first and the 5 becomes 4, which is where that series now
        // is.
        for (int j = 1; j < e; ++j)
            if (detdata::chc(j) > s)
                --detdata::chc(j);
        --st.count;
    }
    // Nothing stays chosen: the next Ok acts only on what is clicked next.
    detdata::chs = 0;
}

void read_bank_from(const std::string& file);

} // namespace

bool climate_list_missing() {
    std::error_code ec;
    // exists follows links, so a link whose target is gone would look like no file. The second
    // test lets it count as present, and the failure to open it is then reported as such and not
    // as a missing list.
    if (std::filesystem::exists(kClimList, ec) || std::filesystem::is_symlink(kClimList, ec))
        return false;
    core::message(std::string("No climate series: Chron's reads the monthly climate files named in ") +
                  kClimList + " (one file name a line), and this folder has no " + kClimList);
    return true;
}

void read_climate() {
    if (!climate_list_missing())
        crcsutil::read_met();
}

namespace {

// Reads the store again from its files; false, the store kept as it was, when its list (the
// climate store's clim.fil) or its chronology file cannot be read: the reader or bank_file said
// why.
bool reload(const StoreView& st, int& series) {
    if (st.climate) {
        if (climate_list_missing())
            return false;
        // The list is opened as a trial before anything is reset, because once the count is 0 the
        // old series could not be kept.
        if (std::ifstream probe(kClimList); !probe) {
            crcsutil::read_met(); // says the list cannot be read, the store untouched
            return false;
        }
        st.count = 0;
        st.made.fill(0);
        crcsutil::read_met();
    } else {
        const std::string file = bank_file();
        std::error_code ec;
        if (file.empty())
            return false;
        // errno is cleared first so that a value left by an earlier call is not taken for the
        // reason this open failed.
        errno = 0;
        // Opening a directory for reading can succeed on some systems, so that is tested
        // separately. The code reported is EISDIR for a directory, otherwise errno, or EACCES when
        // the open failed without setting it.
        if (std::ifstream probe(file); !probe || std::filesystem::is_directory(file, ec)) {
            detdata::ios = std::filesystem::is_directory(file, ec) ? EISDIR : errno != 0 ? errno : EACCES;
            stand::io_err("Open", file);
            return false;
        }
        // Every slot up to the capacity is emptied, not just those in use, and this clears the
        // made marks as well. It comes after the trial open, so a failure leaves the store whole.
        for (int s = 1; s <= st.cap; ++s)
            clear_slot(st, s);
        st.count = 0;
        read_bank_from(file);
    }
    series = 1;
    return true;
}

// Makes the folder of a file name with a folder part when missing; false after the error box
// "Make directory <folder>" when that fails.
bool make_folder_of(const std::string& file) {
    // A bare file name has an empty parent path and needs no folder, so it succeeds at once.
    const std::filesystem::path dir = std::filesystem::path(file).parent_path();
    return dir.empty() || stand::make_folder(dir.string());
}

// The file Load Saved last read the store from ("": none).
std::string& loaded_from(const StoreView& st) {
    return st.climate ? chrondata::data.loaded_met : chrondata::data.loaded_bank;
}

// "Save Files": the chosen series to the save file of the name field; chronologies also as
// Tucson decade lines to kSavedCrn. Each file written is said; the series written count as saved.
void save_files(const StoreView& st, int field) {
    const std::string file =
        st.climate ? save_name(field, "Metsav.met", ".met") : save_name(field, "Crnsav.ind", ".ind");
    if (!make_folder_of(file))
        return;
    // Files of an earlier run are replaced only at the next "Ok" (the save's own click); the file
    // Load Saved read the store from is its own.
    if (!stand::may_replace(st.climate ? std::vector<std::string>{file}
                                       : std::vector<std::string>{file, kSavedCrn},
                            "Ok", loaded_from(st)))
        return;
    detdata::ios = 0;
    {
        // The save file and the chronology file are put in place together, or neither.
        rawfmt::Together set;
        if (st.climate) {
            crcsutil::write_metsav(file);
        } else {
            crcsutil::write_indsav(file);
            // The chronology file is not attempted once the first write has failed, since the set
            // would not be put in place anyway.
            if (!set.failed())
                crcsutil::write_crnsav(kSavedCrn, file);
        }
        // A set that cannot be put in place ends the save here, with the made marks still on, so
        // the series go on counting as unsaved.
        if (!set.close())
            return;
    }
    stand::tell_saved(file);
    if (detdata::ios != 0)
        return;
    // Only the chosen series were written, so only they lose the mark; others made here stay
    // unsaved.
    for (int i = 1; i <= detdata::chs; ++i)
        st.made(detdata::chc(i)) = 0;
    if (!st.climate)
        stand::tell_saved(kSavedCrn);
}

// Names of the store's series made or changed here and not saved.
std::vector<std::string> made_names(const StoreView& st) {
    std::vector<std::string> v;
    for (int s = 1; s <= std::min(st.count, st.cap); ++s)
        if (st.made(s) == 1)
            v.push_back(core::rtrim(st.name(s)));
    return v;
}

} // namespace

std::string name_list(const std::vector<std::string>& names, int most) {
    // With no names allowed the list shrinks to its count, such as "5 series". fit_list_line
    // relies on this short form as its last resort.
    if (most < 1 && !names.empty())
        return fmt::format("{} series", names.size());
    return rawfmt::listed_names(names, most);
}

// Builds the line with `most` names, then one fewer each time, and returns the first that fits the
// page width. If even one name is too wide, line(0) is returned without being measured.
std::string fit_list_line(const std::function<std::string(int)>& line, int most) {
    constexpr int kRoom = 2970 - 30 - kListLineX; // to the page's right margin
    for (int k = most; k > 0; --k)
        if (std::string t = line(k); gfx::text_length(t, kListLineHeight) <= kRoom)
            return t;
    return line(0);
}

// Finds the chronology file: the one in the current folder wins, then the last saved one, then the
// standard place. Returns an empty string, after a message listing what was tried, when there is
// none; callers must test for that.
std::string bank_file() {
    const std::string here = kBankFile;
    std::error_code ec;
    if (std::filesystem::exists(here, ec))
        return here;
    // Where the chronology save last wrote, then its standard directory and name.
    std::vector<std::string> tried{here};
    // An empty or repeated path is left out, so the final message does not name the same file
    // twice.
    for (const std::string& t : {stand::file_data.saved_crn, std::string(kSaveDir) + "/" + here})
        if (!t.empty() && std::find(tried.begin(), tried.end(), t) == tried.end())
            tried.push_back(t);
    for (std::size_t i = 1; i < tried.size(); ++i)
        if (std::filesystem::is_regular_file(tried[i], ec)) {
            // The note about reading from elsewhere is given once per file stamp and comes again
            // only when the stamp differs, so repeated calls do not repeat it.
            if (const std::string stamp = stand::file_stamp(tried[i]); stamp != chrondata::bank_told) {
                chrondata::bank_told = stamp;
                core::message("No " + here + " in this folder: read " + tried[i]);
            }
            return tried[i];
        }
    std::string looked;
    for (const std::string& t : tried)
        looked += (looked.empty() ? "" : ", ") + t;
    core::message("No chronologies: none of " + looked + " exists; save one with \"Save CRN\" (directory " +
                  kSaveDir + ", name crns) or copy it here as " + here);
    return std::string();
}

namespace {

// Reads the chronology file `file` ("" none) into the bank; a year with samples is present.
void read_bank_from(const std::string& file) {
    using namespace detdata;
    if (!file.empty()) {
        // The count before the read tells series already in the bank from those the file added;
        // the name rule gets this as a flag for each name.
        const int before = icf;
        crcsutil::read_index(file);
        // Chronologies of one name (a file that several saves appended to) are told apart by the
        // one name rule, said: the first keeps the name.
        std::vector<rawfmt::NameField> names;
        for (int s = 1; s <= icf; ++s)
            names.push_back({core::rtrim(wnam(s)), 20, s > before, core::rtrim(wnam(s))});
        const std::vector<rawfmt::Renamed> renamed = rawfmt::unique_names(names);
        // The names were collected from series 1 on, so entry 0 of the list is series 1, hence the
        // + 1.
        for (const rawfmt::Renamed& r : renamed)
            wnam(static_cast<int>(r.field) + 1) = r.now;
        rawfmt::say_renamed(file + " - names that would repeat made unique", renamed);
    }
    // The flags are rebuilt for the whole bank from the sample counts, even when no file was read.
    for (int s = 1; s <= kBankLimit; ++s)
        for (int y = 1; y <= kYearCap; ++y)
            okc(y, s) = num(y, s) > 0 ? 1 : 0;
}

} // namespace

void read_bank() { read_bank_from(bank_file()); }

// Save Files and Load Saved both build their name here, so the same field text leads back to the
// same file: "oak" gives "oak.ind", an empty field the fallback. The text is cut to 40 characters
// before the extension is added.
std::string save_name(int field, const char* fallback, const char* ext) {
    if (field_empty(field))
        return fallback;
    return core::trim(detdata::b(field).label).substr(0, 40) + ext;
}

namespace {

const char* op_label(Op op) {
    switch (op) {
    case Op::LastYear:
        return "Last Year";
    case Op::NextYear:
        return "Next Year";
    case Op::Mean:
        return "Create Mean";
    case Op::HighPass:
        return "High Pass";
    case Op::LowPass:
        return "Low Pass";
    case Op::Normalise:
        return "Normalise";
    case Op::Delete:
        return "Delete";
    case Op::Rename:
        return "Rename";
    case Op::Reload:
        return "Reload";
    case Op::Save:
        return "Save Files";
    case Op::PrincComp:
        return "Princ Comp";
    case Op::Load:
        return "Load Saved";
    default:
        return "";
    }
}

// Operations that act on the chosen series.
bool needs_choice(Op op) {
    return op != Op::Choose && op != Op::NotUsed && op != Op::Reload && op != Op::Load;
}

// The comparison line's series after "Delete": the same series renumbered, or 1 when it went.
int after_delete(int series, const core::Vec1<int>& gone, int n) {
    // Counts the deleted slots below the series: with slots 2 and 5 gone, series 7 becomes 5.
    // `gone` must hold the numbers from before the deletion, since chc is rewritten while remove
    // runs.
    int lower = 0;
    for (int i = 1; i <= n; ++i) {
        if (gone(i) == series)
            return 1;
        lower += gone(i) < series ? 1 : 0;
    }
    return std::max(series - lower, 1);
}

} // namespace

std::vector<std::string> unsaved_series() {
    std::vector<std::string> v;
    // While the stores are open their own marks are current; otherwise the copies set aside by
    // keep_stores are the ones to ask.
    if (chrondata::data.open) {
        for (int kind : {1, 0})
            for (const std::string& n : made_names(store_view(kind)))
                v.push_back(n);
        return v;
    }
    for (const chrondata::Kept& k : chrondata::data.kept)
        for (int s = 1; s <= k.count; ++s)
            if (k.made[static_cast<std::size_t>(s - 1)] == 1)
                v.push_back(core::rtrim(k.name[static_cast<std::size_t>(s - 1)]));
    return v;
}

std::string drop_warning(const std::string& action, const std::vector<std::string>& names,
                         std::string_view again) {
    if (names.empty())
        return "";
    const char* them = names.size() == 1 ? "it" : "them";
    return fmt::format(
        "{} drops {} series made or changed here and not saved ({}): Save Files keeps {}, or {} "
        "again to drop {}",
        action, names.size(), name_list(names), them, again, them);
}

bool may_drop(std::string_view button, const std::string& action, const std::vector<std::string>& names) {
    if (names.empty())
        return true;
    // The key joins button and action, as in "Ok Reload", so a warning given for Reload does not
    // stand for Load Saved as well.
    return stand::warn_once(std::string(button) + " " + action,
                            drop_warning(action, names, "click " + std::string(button)));
}

// Copies each changed store into chrondata::data.kept, replacing what was kept before. A store
// neither edited nor holding made series is skipped, and put_back then returns false for it.
void keep_stores() {
    chrondata::data.kept.clear();
    for (int kind : {1, 0}) {
        const StoreView st = store_view(kind);
        const int n = std::clamp(st.count, 0, st.cap);
        // Both tests are needed: a deletion leaves no made series behind and shows only in
        // `edited`.
        if (!st.edited && made_names(st).empty())
            continue;
        chrondata::Kept k;
        k.climate = st.climate;
        k.count = n;
        k.rows = st.rows;
        const auto rows = static_cast<std::size_t>(st.rows);
        for (int s = 1; s <= n; ++s) {
            // Columns are laid end to end, st.rows values each, so series s starts at (s - 1) *
            // rows. put_back uses the same arithmetic.
            k.val.insert(k.val.end(), st.val.column(s), st.val.column(s) + rows);
            k.ok.insert(k.ok.end(), st.ok.column(s), st.ok.column(s) + rows);
            if (st.depth)
                k.depth.insert(k.depth.end(), st.depth->column(s), st.depth->column(s) + rows);
            k.first.push_back(st.first(s));
            k.last.push_back(st.last(s));
            k.len.push_back(st.len(s));
            k.made.push_back(st.made(s));
            k.name.push_back(st.name(s));
        }
        chrondata::data.kept.push_back(std::move(k));
    }
}

// Restores the kept copy of one store and returns true, or returns false with the store untouched
// when no copy matches.
bool put_back(int kind) {
    const StoreView st = store_view(kind);
    for (const chrondata::Kept& k : chrondata::data.kept) {
        // The row count must agree as well, because the kept columns are cut out of one long
        // vector by that length.
        if (k.climate != st.climate || k.rows != st.rows)
            continue;
        const auto rows = static_cast<std::size_t>(st.rows);
        for (int s = 1; s <= k.count; ++s) {
            const std::size_t at = static_cast<std::size_t>(s - 1) * rows,
                              i = static_cast<std::size_t>(s - 1);
            std::copy_n(k.val.begin() + static_cast<std::ptrdiff_t>(at), rows, st.val.column(s));
            std::copy_n(k.ok.begin() + static_cast<std::ptrdiff_t>(at), rows, st.ok.column(s));
            if (st.depth)
                std::copy_n(k.depth.begin() + static_cast<std::ptrdiff_t>(at), rows, st.depth->column(s));
            st.first(s) = k.first[i];
            st.last(s) = k.last[i];
            st.len(s) = k.len[i];
            st.made(s) = k.made[i];
            st.name(s) = k.name[i];
        }
        // Slots above the restored count lose their marks, so an old mark cannot attach to a
        // series that lands there later.
        for (int s = k.count + 1; s <= st.cap; ++s)
            st.made(s) = 0;
        st.count = k.count;
        // The restored content still differs from the files, so it stays marked and the next
        // keep_stores keeps it again.
        st.edited = true;
        return true;
    }
    return false;
}

// Runs one operation on store `kind`; `series` is the comparison line's series, which some
// operations move, and `field` is the text field holding a name. A return before the end leaves
// the result line empty, as it is cleared first.
void store_op(int kind, Op op, int& series, int field) {
    const StoreView st = store_view(kind);
    chrondata::data.done.clear();
    // Keep only chosen entries within the store.
    int kept = 0;
    // Entries are packed in place: 3, 9, 4 in a store of 6 becomes 3, 4. kept never runs ahead of
    // i, so no entry is overwritten before it is read.
    for (int i = 1; i <= detdata::chs; ++i)
        if (detdata::chc(i) >= 1 && detdata::chc(i) <= st.count)
            detdata::chc(++kept) = detdata::chc(i);
    detdata::chs = kept;
    if (kept == 0 && needs_choice(op)) {
        core::message(fmt::format("{}: no series chosen; click them in the list first", op_label(op)));
        return;
    }
    // Names and numbers of the choice are saved now because the operations change it: Delete
    // empties it and Create Mean points it at the new series, while the result line and
    // after_delete need the old one.
    std::vector<std::string> chosen;
    core::Vec1<int> was(std::max(kept, 1));
    for (int i = 1; i <= kept; ++i) {
        chosen.push_back(core::rtrim(st.name(detdata::chc(i))));
        was(i) = detdata::chc(i);
    }
    const int before = st.count;
    // The line names up to four series of each list, fewer where it would leave the page.
    const auto on = [&](int most) { return name_list(chosen, most); };
    std::string done;
    switch (op) {
    case Op::Choose:
    case Op::NotUsed:
        break;
    case Op::LastYear:
        copies(st, op_label(op), 1, ' ', "-1");
        break;
    case Op::NextYear:
        copies(st, op_label(op), -1, ' ', "+1");
        break;
    case Op::Mean:
        mean(st, series, field);
        break;
    case Op::HighPass:
        copies(st, op_label(op), 0, 'H', "HP");
        break;
    case Op::LowPass:
        copies(st, op_label(op), 0, 'L', "LP");
        break;
    case Op::Normalise:
        if (const std::vector<std::string> z = normalise(st); !z.empty())
            done = fit_list_line([&](int most) { return "Normalised " + name_list(z, most); });
        break;
    case Op::Delete:
        remove(st);
        series = after_delete(series, was, kept);
        done = fit_list_line([&](int most) { return "Deleted " + on(most); });
        break;
    case Op::Rename: {
        const int s = detdata::chc(1);
        // With nothing typed, Rename puts the current name of the first chosen series into the
        // field for editing and changes nothing in the store; a second Ok with text there does the
        // renaming.
        if (field_empty(field)) {
            detdata::b(field).label = core::pad(core::pad(st.name(s), 20), detdata::kLabel);
        } else {
            st.name(s) = made_name(st, s, core::rtrim(core::pad(detdata::b(field).label, 20)));
            st.made(s) = 1;
            done = "Renamed " + chosen.front() + " to " + core::rtrim(st.name(s));
        }
        break;
    }
    case Op::Reload:
        if (!may_drop("Ok", "Reload", made_names(st)))
            return;
        if (!reload(st, series)) {
            done = fmt::format("Not reloaded: the {} series stay as they were", st.count);
            break;
        }
        // The store no longer comes from a saved file, so a later save does not treat that file as
        // its own.
        loaded_from(st).clear();
        detdata::chs = 0;
        done = fmt::format("Reload read {} series from their files", st.count);
        break;
    case Op::Save:
        save_files(st, field);
        break;
    case Op::Load: {
        if (!may_drop("Ok", "Load Saved", made_names(st)))
            return;
        const std::string file =
            st.climate ? save_name(field, "Metsav.met", ".met") : save_name(field, "Crnsav.ind", ".ind");
        // The readers report failure through ios, so it is reset first; a value left from an
        // earlier operation would look like a failed load.
        detdata::ios = 0;
        if (st.climate)
            crcsutil::read_metsav(file);
        else
            crcsutil::read_indsav(file);
        if (detdata::ios != 0)
            break; // said by the reader; the store is as it was
        // What was just read equals its file, so nothing counts as unsaved. The old choice is
        // dropped because its numbers referred to the previous series.
        st.made.fill(0);
        loaded_from(st) = file;
        series = 1;
        detdata::chs = 0;
        done = fmt::format("Load Saved read {} series from {}", st.count, file);
        break;
    }
    case Op::PrincComp:
        detdata::botlin = kind;
        if (detdata::chs < 2)
            core::message("Princ Comp: choose at least 2 series");
        else
            pc_calc(field);
        break;
    }
    // Reload and Load Saved read their series (their line says so); the others made them.
    const bool read = op == Op::Reload || op == Op::Load;
    // A higher count means series were appended, as slots before + 1 to st.count. This builds the
    // line for the shifts, filters and mean in one place; when they found no room the count is
    // unchanged and no line is made.
    if (st.count > before && !read) {
        std::vector<std::string> made;
        for (int s = before + 1; s <= st.count; ++s)
            made.push_back(core::rtrim(st.name(s)));
        // Both lists shorten together as the line is fitted, down to the form "High Pass of 3
        // series: made 3 series".
        done = fit_list_line([&](int most) {
            return fmt::format("{} of {}: made {}", op_label(op), on(most), name_list(made, most));
        });
    }
    // A store changed here is kept as it is for the comparison menu's next entry; one reloaded
    // is its files again.
    if (op == Op::Reload && !done.empty())
        st.edited = false;
    else if (st.count != before || !done.empty())
        st.edited = true;
    chrondata::data.done = done;
    if (!done.empty())
        core::heard(done);
    if (st.climate)
        met_range();
}

void met_change(int& series) {
    // Position in the table is the field number less 366, so the order must follow the fields on
    // the screen: field 371 gives entry 5, Normalise. An unused field keeps its NotUsed entry so
    // that the later ones stay in step.
    static const Op ops[] = {Op::Choose,    Op::LastYear,  Op::NotUsed, Op::Mean,   Op::HighPass,
                             Op::Normalise, Op::LowPass,   Op::Delete,  Op::Rename, Op::Reload,
                             Op::Save,      Op::PrincComp, Op::Load};
    for (int k = 366; k <= 378; ++k)
        if (detdata::b(k).hi) {
            store_op(1, ops[k - 366], series, 382);
            return;
        }
}

void ind_change(int& series) {
    // This list has its own order, so the two tables cannot be shared: field 435 gives entry 5,
    // which is LowPass here. There are 13 entries for fields 430 to 442, and a new operation needs
    // both the entry and the loop limit changed.
    static const Op ops[] = {Op::Choose,    Op::LastYear, Op::NextYear, Op::Mean,   Op::HighPass,
                             Op::LowPass,   Op::Delete,   Op::Rename,   Op::Reload, Op::Save,
                             Op::PrincComp, Op::Load,     Op::Normalise};
    for (int k = 430; k <= 442; ++k)
        if (detdata::b(k).hi) {
            store_op(0, ops[k - 430], series, 446);
            return;
        }
}

} // namespace chron
