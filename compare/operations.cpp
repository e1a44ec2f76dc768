#include "compare/operations.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "compare/chrondata.h"
#include "compare/pcomp.h"
#include "compare/plots.h"
#include "compare/stores.h"
#include "core/message.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "series/file_data.h"
#include "series/folders.h"
#include "series/options.h"
#include "series/screen.h"
#include "utils/climate.h"
#include "utils/index_file.h"

namespace chron {

namespace {

// Empties series slot s of the store (values, flags, depths over all its rows).
void clear_slot(const StoreView& st, int s) {
    std::fill_n(st.val.column(s), st.rows, 0.0);
    std::fill_n(st.ok.column(s), st.rows, 0);
    if (st.depth)
        std::fill_n(st.depth->column(s), st.rows, 0);
    st.first(s) = st.last(s) = st.len(s) = 0;
    st.name(s).clear();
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
}

std::string derived(const std::string& name, const char* suffix) {
    return core::rtrim((core::trim(name) + suffix).substr(0, 20));
}

bool field_empty(int field) { return core::trim(detdata::b(field).label).size() < 2; }

// Appends one copy of each chosen series (shifted by `shift` years; filtered when pass is 'H' or 'L').
void copies(const StoreView& st, int shift, char pass, const char* suffix) {
    const int chs = detdata::chs;
    if (st.count + chs > st.cap)
        return;
    for (int i = 1; i <= chs; ++i) {
        const int s = detdata::chc(i);
        const int t = ++st.count;
        copy_slot(st, s, t);
        st.first(t) += shift;
        st.last(t) += shift;
        st.name(t) = derived(st.name(s), suffix);
        if (pass != ' ') {
            const int n = st.len(s);
            core::Vec1<double> g(std::max(n, 1));
            core::Span1<double> v = core::Span1<double>::column(st.val, t, n);
            stand::spline_miss(n, v, std::max(detdata::cdsp, 5), g,
                               core::Span1<const int>::column(st.ok, t, n));
            for (int k = 1; k <= n; ++k)
                v(k) = pass == 'H' ? v(k) - g(k) : g(k);
        }
    }
}

void mean(const StoreView& st, int& series, int field) {
    if (st.count >= st.cap || detdata::chs < 1)
        return;
    const int m = ++st.count;
    clear_slot(st, m);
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
        const int off = st.first(s) - f;
        for (int k = 1; k <= st.len(s); ++k)
            if (st.ok(k, s)) {
                st.val(k + off, m) += st.val(k, s);
                ++cnt(k + off);
                st.ok(k + off, m) = 1;
            }
    }
    for (int k = 1; k <= st.len(m); ++k) {
        if (st.ok(k, m))
            st.val(k, m) /= cnt(k);
        else if (st.climate)
            st.val(k, m) = -999.0;
        if (st.depth)
            (*st.depth)(k, m) = cnt(k);
    }
    series = m;
    detdata::chs = 1;
    detdata::chc(1) = m;
    st.name(m) =
        field_empty(field) ? std::string("Mean") : core::rtrim(core::pad(detdata::b(field).label, 20));
}

void normalise(const StoreView& st) {
    for (int i = 1; i <= detdata::chs; ++i) {
        const int s = detdata::chc(i);
        const int n = st.len(s);
        int a = std::max(chrondata::dsfy, st.first(s)) - st.first(s) + 1;
        int b = std::min(chrondata::dsly, st.last(s)) - st.first(s) + 1;
        if (b - a + 1 < 10) {
            a = 1;
            b = n;
        }
        core::Span1<double> v = core::Span1<double>::column(st.val, s, n);
        norm_dat(v, v, n, a, b, core::Span1<const int>::column(st.ok, s, n));
    }
}

void remove(const StoreView& st, int& series) {
    for (int e = detdata::chs; e >= 1; --e) {
        const int s = detdata::chc(e);
        for (int k = s; k < st.count; ++k)
            copy_slot(st, k + 1, k);
        clear_slot(st, st.count);
        for (int j = 1; j < e; ++j)
            if (detdata::chc(j) > s)
                --detdata::chc(j);
        --st.count;
    }
    series = 1;
    detdata::chs = 1;
    detdata::chc(1) = 1;
}

void reload(const StoreView& st, int& series) {
    if (st.climate) {
        st.count = 0;
        crcsutil::read_met();
    } else {
        for (int s = 1; s <= st.cap; ++s)
            clear_slot(st, s);
        st.count = 0;
        read_bank();
    }
    series = 1;
}

// Makes the folder of a file name with a folder part when missing; false after the error box
// "Make directory <folder>" when that fails.
bool make_folder_of(const std::string& file) {
    const std::filesystem::path dir = std::filesystem::path(file).parent_path();
    return dir.empty() || stand::make_folder(dir.string());
}

// Says "Saved <file>" after a writer that met no failure.
void tell_saved(const std::string& file) {
    if (detdata::ios == 0)
        core::message("Saved " + file);
}

// "Save Files": the chosen series to the save file of the name field; chronologies also as
// Tucson decade lines to kSavedCrn. Each file written is said.
void save_files(const StoreView& st, int field) {
    const std::string file =
        st.climate ? save_name(field, "Metsav.met", ".met") : save_name(field, "Crnsav.ind", ".ind");
    if (!make_folder_of(file))
        return;
    detdata::ios = 0;
    if (st.climate) {
        crcsutil::write_metsav(file);
        tell_saved(file);
        return;
    }
    crcsutil::write_indsav(file);
    tell_saved(file);
    if (detdata::ios != 0)
        return;
    crcsutil::write_crnsav(kSavedCrn);
    tell_saved(kSavedCrn);
}

} // namespace

std::string bank_file() {
    const std::string here = kBankFile;
    std::error_code ec;
    if (std::filesystem::exists(here, ec))
        return here;
    // Where the chronology save last wrote, then its standard directory and name.
    std::vector<std::string> tried{here};
    for (const std::string& t : {stand::file_data.saved_crn, std::string(kSaveDir) + "/" + here})
        if (!t.empty() && std::find(tried.begin(), tried.end(), t) == tried.end())
            tried.push_back(t);
    for (std::size_t i = 1; i < tried.size(); ++i)
        if (std::filesystem::is_regular_file(tried[i], ec)) {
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

void read_bank() {
    const std::string file = bank_file();
    if (!file.empty())
        crcsutil::read_index(file);
    using namespace detdata;
    for (int s = 1; s <= kBankLimit; ++s)
        for (int y = 1; y <= kYearCap; ++y)
            okc(y, s) = num(y, s) > 0 ? 1 : 0;
}

std::string save_name(int field, const char* fallback, const char* ext) {
    if (field_empty(field))
        return fallback;
    return core::trim(detdata::b(field).label).substr(0, 40) + ext;
}

void store_op(int kind, Op op, int& series, int field) {
    const StoreView st = store_view(kind);
    // Keep only chosen entries within the store.
    int kept = 0;
    for (int i = 1; i <= detdata::chs; ++i)
        if (detdata::chc(i) >= 1 && detdata::chc(i) <= st.count)
            detdata::chc(++kept) = detdata::chc(i);
    detdata::chs = kept;
    if (kept == 0 && series >= 1 && series <= st.count) {
        detdata::chs = 1;
        detdata::chc(1) = series;
    }
    const bool any = detdata::chs >= 1;
    switch (op) {
    case Op::Choose:
    case Op::NotUsed:
        break;
    case Op::LastYear:
        if (any)
            copies(st, 1, ' ', "-1");
        break;
    case Op::NextYear:
        if (any)
            copies(st, -1, ' ', "+1");
        break;
    case Op::Mean:
        mean(st, series, field);
        break;
    case Op::HighPass:
        if (any)
            copies(st, 0, 'H', "HP");
        break;
    case Op::LowPass:
        if (any)
            copies(st, 0, 'L', "LP");
        break;
    case Op::Normalise:
        normalise(st);
        break;
    case Op::Delete:
        if (any)
            remove(st, series);
        break;
    case Op::Rename:
        if (!any)
            break;
        if (field_empty(field))
            detdata::b(field).label = core::pad(core::pad(st.name(detdata::chc(1)), 20), detdata::kLabel);
        else
            st.name(detdata::chc(1)) = core::rtrim(core::pad(detdata::b(field).label, 20));
        break;
    case Op::Reload:
        reload(st, series);
        break;
    case Op::Save:
        if (!any)
            break;
        save_files(st, field);
        break;
    case Op::Load:
        if (st.climate)
            crcsutil::read_metsav(save_name(field, "Metsav.met", ".met"));
        else
            crcsutil::read_indsav(save_name(field, "Crnsav.ind", ".ind"));
        series = 1;
        break;
    case Op::PrincComp:
        detdata::botlin = kind;
        if (detdata::chs >= 2)
            pc_calc(field);
        break;
    }
    if (st.climate)
        met_range();
}

void met_change(int& series) {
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
