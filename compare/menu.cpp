#include "compare/menu.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "compare/chrondata.h"
#include "compare/operations.h"
#include "compare/plots.h"
#include "compare/stores.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/file_data.h"
#include "series/options.h"
#include "series/screen.h"
#include "utils/climate.h"
#include "utils/mouse.h"
#include "utils/options_file.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace zibprocs {

namespace {

constexpr int kPasses = 10000;

void set_label(int k, const std::string& t) { detdata::b(k).label = core::pad(t, detdata::kLabel); }

// Spans of the current top and bottom series. A line that shows no series (outside its store)
// takes the other line's span, so the period follows the series shown; 0 when neither shows one.
void spans(int top, int bottom, int& fa, int& la, int& fb, int& lb) {
    const chron::StoreView ts = chron::store_view(detdata::toplin), bs = chron::store_view(detdata::botlin);
    const bool th = top >= 1 && top <= ts.count, bh = bottom >= 1 && bottom <= bs.count;
    fa = th ? ts.first(top) : bh ? bs.first(bottom) : 0;
    la = th ? ts.last(top) : bh ? bs.last(bottom) : 0;
    fb = bh ? bs.first(bottom) : fa;
    lb = bh ? bs.last(bottom) : la;
}

// Series number within 1..count of its store (1 for an empty store).
int bring(int s, int kind) { return std::clamp(s, 1, std::max(chron::store_view(kind).count, 1)); }

// The bank slot of the chronology "Save CRN" last wrote, when the bank was read from that file
// and holds it; else 1.
int just_saved() {
    const auto& f = stand::file_data;
    if (f.saved_chron < 1 || f.saved_chron > detdata::icf)
        return 1;
    std::error_code ea, eb;
    const auto read = std::filesystem::weakly_canonical(chron::bank_file(), ea);
    const auto saved = std::filesystem::weakly_canonical(f.saved_crn, eb);
    return !ea && !eb && read == saved ? f.saved_chron : 1;
}

void journal_labels() {
    set_label(347, detdata::journal == 1 ? " On" : "Off");
    set_label(451, detdata::journal == 1 ? "Journal On" : "Journal Off");
}

} // namespace

int period_least(int fa, int la, int fb, int lb) {
    return std::clamp(std::max(la, lb) - std::min(fa, fb) + 1, 1, kPeriodLeast);
}

namespace {

// What the period needs, said where a typed year misses it.
std::string needs(int least) {
    return least == kPeriodLeast ? fmt::format("the period needs {}", kPeriodLeast)
                                 : fmt::format("the period needs all {} years the two series span", least);
}

// Why a period of two series spanning fewer than kPeriodLeast years holds all of them.
std::string short_span(int fa, int la, int fb, int lb) {
    const int first = std::min(fa, fb), last = std::max(la, lb);
    return fmt::format(
        "the two series span {} years, {}-{}, fewer than the {} of a period: it holds them all",
        last - first + 1, first, last, kPeriodLeast);
}

// The range of one end of the display period, the first year (`first`) or the last, the other
// end `other` in force: the period runs within the years from the earlier first year (or the
// First Year) to the Last Year (or the later last year), at least period_least years long.
YearRange period_end_range(bool first, int other, int fa, int la, int fb, int lb) {
    const int least = period_least(fa, la, fb, lb);
    const int from = first ? std::min(fa, fb) : other, to = first ? other : std::max(la, lb);
    const int lo = first ? from : from + (least - 1), hi = first ? to - (least - 1) : to;
    if (lo > hi) {
        const std::string a =
            first ? fmt::format("{}, the earlier first year,", from) : fmt::format("the First Year {}", from);
        const std::string b =
            first ? fmt::format("the Last Year {}", to) : fmt::format("{}, the later last year", to);
        const int span = to - from + 1;
        const std::string why = to < from ? fmt::format("between {} and {}", a, b)
                                          : fmt::format("within the {} {} from {} to {}: {}", span,
                                                        span == 1 ? "year" : "years", a, b, needs(least));
        return {lo, hi, why, ""};
    }
    const std::string note = least < kPeriodLeast ? short_span(fa, la, fb, lb) : "";
    return {lo, hi, note, note};
}

} // namespace

YearRange first_year_range(int dsly, int fa, int la, int fb, int lb) {
    return period_end_range(true, dsly, fa, la, fb, lb);
}

YearRange last_year_range(int dsfy, int fa, int la, int fb, int lb) {
    return period_end_range(false, dsfy, fa, la, fb, lb);
}

void dsfyly(int& top, int& bottom) {
    int fa, la, fb, lb;
    spans(top, bottom, fa, la, fb, lb);
    chrondata::dsfy = std::max(fa, fb);
    chrondata::dsly = std::min(la, lb);
    chrondata::dsfy = std::min(chrondata::dsfy, chrondata::dsly - kPeriodLeast);
    // Opened on years the fields take: a first year before both series starts at the earlier
    // first year, the period then kPeriodLeast years long where the series reach so far, else
    // all their years (period_least).
    if (const int lo = std::min(fa, fb); chrondata::dsfy < lo) {
        chrondata::dsfy = lo;
        chrondata::dsly = std::max(chrondata::dsly, std::min(std::max(la, lb), lo + kPeriodLeast - 1));
    }
    set_label(343, fmt::format("{:5d}", chrondata::dsfy));
    set_label(344, fmt::format("{:5d}", chrondata::dsly));
}

void switch_kind(bool top, int& topn, int& botn) {
    int& kind = top ? detdata::toplin : detdata::botlin;
    const int other = top ? detdata::botlin : detdata::toplin;
    const int othern = top ? botn : topn;
    kind = kind != 1 ? 1 : 0;
    set_label(top ? 348 : 349, kind == 1 ? " Met Data" : "Index Data");
    (top ? topn : botn) = kind == other && othern == 1 ? 2 : 1;
    // The years of the other store mean nothing to this one: the period follows the new pair.
    dsfyly(topn, botn);
}

namespace {

// The stores hold the tools' series while the menu runs; leaving it in any way keeps those the
// tools changed for the next entry.
struct Open {
    Open() { chrondata::data.open = true; }
    ~Open() {
        chron::keep_stores();
        chrondata::data.open = false;
    }
};

} // namespace

void chron_menu() {
    using namespace detdata;
    chrondata::psyear = 0;
    // A store the tools changed comes back as it was left (series made, saved, deleted, renamed
    // or loaded); one as its files give it is read from them again, and the index series opens
    // on the chronology just saved.
    const bool kept_bank = chron::put_back(0);
    if (!kept_bank) {
        icf = 0;
        chrondata::data.made_bank.fill(0);
        chrondata::data.edited_bank = false;
        chrondata::data.loaded_bank.clear();
        chron::read_bank();
    }
    if (!chron::put_back(1)) {
        mcf = 0;
        chrondata::data.made_met.fill(0);
        chrondata::data.edited_met = false;
        chrondata::data.loaded_met.clear();
        chron::read_climate();
    }
    chron::met_range();
    const Open open;
    int top = 1, bottom = 1;
    if (!kept_bank && botlin == 0)
        bottom = just_saved();
    else if (!kept_bank && toplin == 0)
        top = just_saved();
    dsfyly(top, bottom);
    set_label(345, fmt::format("{:4d}", cdsp));
    journal_labels();
    for (int pass = 1; pass <= kPasses; ++pass) {
        top = bring(top, toplin);
        bottom = bring(bottom, botlin);
        set_label(348, toplin == 1 ? " Met Data" : "Index Data");
        set_label(349, botlin == 1 ? " Met Data" : "Index Data");
        gfx::erase();
        chron::plot_index(top, bottom);
        for (int k = 340; k <= 357; ++k)
            stand::but_draw(k, "");
        for (int k = 45; k <= 50; ++k)
            stand::mwrite(k);
        crcsutil::mouse_click(8, 340, 359);
        int fa, la, fb, lb;
        spans(top, bottom, fa, la, fb, lb);
        switch (mous) {
        case 340:
            return;
        case 341:
            toplin == 1 ? met_menu(top) : ind_menu(top);
            break;
        case 342:
            botlin == 1 ? met_menu(bottom) : ind_menu(bottom);
            break;
        case 343: {
            const YearRange r = first_year_range(chrondata::dsly, fa, la, fb, lb);
            stand::typed_number(stand::kit(), 343, chrondata::dsfy, r.lo, r.hi, "First Year", "",
                                stand::fit_low_wins, r.lo_set, r.hi_set);
            set_label(343, fmt::format("{:5d}", chrondata::dsfy));
            break;
        }
        case 344: {
            const YearRange r = last_year_range(chrondata::dsfy, fa, la, fb, lb);
            stand::typed_number(stand::kit(), 344, chrondata::dsly, r.lo, r.hi, "Last Year", "",
                                stand::fit_low_wins, r.lo_set, r.hi_set);
            set_label(344, fmt::format("{:5d}", chrondata::dsly));
            break;
        }
        case 345:
            // One rule with Kesta's display menu: a stiffness typed here is kept through rebuilds.
            crcsutil::type_stiffness(345, "Spline Stiffness");
            set_label(345, fmt::format("{:4d}", cdsp));
            break;
        case 347:
            journal = journal == 1 ? 0 : 1;
            journal_labels();
            break;
        case 348:
            switch_kind(true, top, bottom);
            break;
        case 349:
            switch_kind(false, top, bottom);
            break;
        case 350:
        case 351:
        case 352:
            for (int k : {350, 351, 352, 356})
                b(k).hi = 0;
            b(mous).hi = 1;
            b(358).on = b(352).hi;
            b(359).on = b(351).hi;
            break;
        case 353:
            xc_menu();
            break;
        case 354:
            rg_menu();
            break;
        case 356:
            chrondata::drawon = 1;
            break;
        case 358:
            chrondata::psyear = b(352).hi;
            break;
        case 359:
            chrondata::psyear = b(351).hi;
            break;
        default:
            break;
        }
    }
}

} // namespace zibprocs
