// The climate and index series menus: a grid of the store's names from which the comparison
// line's series and the chosen list are picked, option buttons that arm an operation, a name
// field and "Ok", which runs the operation (chron::met_change, chron::ind_change).
#include <algorithm>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "compare/menu.h"
#include "compare/operations.h"
#include "compare/stores.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "utils/mouse.h"

namespace {

constexpr int kSeriesPasses = 10000;

// Button numbers of one of the twin menus.
struct Twins {
    int kind; // 1 climate, 0 index
    int list, prev, next, choose, first_opt, last_opt, select, ok, exit, field, prompt, help;
    const char* title;
};
const Twins kMet{1, 365, 383, 384, 366, 366, 378, 379, 380, 381, 382, 43, 9, "Manipulate MET Data"};
const Twins kInd{0, 427, 428, 429, 430, 430, 442, 443, 444, 445, 446, 42, 18, "Manipulate INDEX Data"};

void series_set_label(int k, const std::string& t) { detdata::b(k).label = core::pad(t, detdata::kLabel); }

bool series_hi(int k) { return detdata::b(k).hi != 0; }

// Option roles: single choice, toggling choice, list left alone. The index menu's "Normalise"
// works on one series.
bool single(const Twins& t) {
    return t.kind == 1 ? series_hi(366) || series_hi(374)
                       : series_hi(430) || series_hi(437) || series_hi(442);
}
bool toggling(const Twins& t) {
    if (t.kind == 1)
        return series_hi(367) ||
               (series_hi(369) || series_hi(370) || series_hi(371) || series_hi(372) || series_hi(373)) ||
               series_hi(376) || series_hi(377);
    for (int k : {431, 432, 433, 434, 435, 436, 439, 440})
        if (series_hi(k))
            return true;
    return false;
}

std::string choice_message(const Twins& t) {
    if (single(t))
        return "Single Choice Allowed";
    if (toggling(t))
        return "Multiple choice allowed";
    return "No choice needed";
}

// What an option arms: the name field with its prompt (none: the field is hidden), whether the
// list stays open, and whether "Select All" is shown and relabelled.
struct Arm {
    bool used;
    const char* prompt;
    bool list, select, relabel;
};

// The climate menu's options by offset from "Choose".
Arm met_arm(int o) {
    switch (o) {
    case 1: // Last Year
    case 4:
    case 5:
    case 6:
    case 7:
        return {true, nullptr, true, true, true};
    case 2: // not used
    case 9: // Reload
        return {true, nullptr, false, false, false};
    case 3:
        return {true, " New mean name", true, true, false};
    case 8:
        return {true, "Enter new name", true, false, false};
    case 10:
        return {true, " Save file name", true, true, true};
    case 11:
        return {true, "PC name prefix", true, true, true};
    case 12:
        return {true, "Load saved name", true, false, true};
    default:
        return {false, nullptr, true, false, false};
    }
}

// The index menu's options by offset from "Choose".
Arm ind_arm(int o) {
    switch (o) {
    case 1: // Last, Next Year
    case 2:
        return {true, nullptr, true, true, false};
    case 3:
        return {true, " New mean name", true, true, false};
    case 4:
    case 5:
    case 6:
        return {true, nullptr, true, true, true};
    case 12: // Normalise: one series, so no "Select All"
        return {true, nullptr, true, false, true};
    case 7:
        return {true, "Enter new name", true, false, false};
    case 8:
        return {true, nullptr, false, false, false};
    case 9:
        return {true, "New save file name", true, true, true};
    case 10:
        return {true, "PC name prefix", true, true, true};
    case 11:
        return {true, "Load - Filename?", true, false, true};
    default:
        return {false, nullptr, true, false, false};
    }
}

void option_click(const Twins& t, int k, int& series) {
    using namespace detdata;
    const chron::StoreView st = chron::store_view(t.kind);
    const bool rename = k == (t.kind == 1 ? 374 : 437);
    const int clear_to = rename && t.kind == 0 ? 444 : t.last_opt;
    for (int j = t.first_opt; j <= clear_to; ++j)
        b(j).hi = 0;
    b(k).hi = 1;
    if (k != t.choose) {
        b(t.ok).y1 = b(k).y1;
        b(t.ok).y2 = b(k).y2;
    }
    auto field = [&](const char* prompt) {
        b(t.field).on = 1;
        b(t.field).label = std::string(kLabel, ' ');
        mtext(t.prompt) = core::pad(prompt, kLabel);
    };
    auto no_field = [&] { b(t.field).on = 0; };
    auto sel = [&](bool on, bool relabel) {
        b(t.select).on = on;
        if (relabel)
            series_set_label(t.select, "Select All");
    };
    b(t.ok).on = 1;
    b(t.list).on = 1;
    const int o = k - t.first_opt; // option offset
    if (k == t.choose) {
        b(t.ok).on = 0;
        no_field();
        // "Choose One" names the series the comparison line shows.
        chs = 1;
        chc(1) = series;
        sel(true, true);
        sccc = std::max(1, st.count - 149);
        return;
    }
    const Arm a = t.kind == 1 ? met_arm(o) : ind_arm(o);
    if (!a.used)
        return;
    if (a.prompt != nullptr)
        field(a.prompt);
    else
        no_field();
    // An operation starts from no series: it acts only on the series clicked for it, which the
    // screen names (the one the line shows, or those of another option, are not taken along).
    chs = 0;
    if (!a.list)
        b(t.list).on = 0;
    sel(a.select, a.relabel);
}

// The chosen series by name, under the list: what "Ok" will act on.
std::string chosen_text(const Twins& t, const chron::StoreView& st, int series) {
    using namespace detdata;
    if (series_hi(t.choose))
        return "Shown: " +
               (series >= 1 && series <= st.count ? core::rtrim(st.name(series)) : std::string("none"));
    if (!b(t.list).on || (!single(t) && !toggling(t)))
        return std::string(); // an option that takes no choice
    std::vector<std::string> names;
    for (int i = 1; i <= chs; ++i)
        if (chc(i) >= 1 && chc(i) <= st.count)
            names.push_back(core::rtrim(st.name(chc(i))));
    if (names.empty())
        return "Chosen: none - click the series in the list";
    return chron::fit_list_line([&](int most) { return "Chosen: " + chron::name_list(names, most); }, 6);
}

void series_menu(const Twins& t, int& series) {
    using namespace detdata;
    chs = 1;
    chc(1) = series;
    for (int k = t.choose + 1; k <= (t.kind == 1 ? 378 : 443); ++k)
        b(k).hi = 0;
    b(t.choose).hi = 1;
    b(t.ok).y1 = b(t.choose).y1;
    b(t.ok).y2 = b(t.choose).y2;
    // "Choose One" takes no name and needs no "Ok": a field or "Ok" armed by the last visit's
    // option would stand there doing nothing.
    b(t.ok).on = 0;
    b(t.field).on = 0;
    series_set_label(t.select, "Select All");
    b(t.select).on = t.kind == 1;
    if (t.kind == 1)
        b(t.select).hi = 1;
    sccc = 1;
    const int first = t.kind == 1 ? 365 : 427, last = t.kind == 1 ? 384 : 446;
    for (int pass = 1; pass <= kSeriesPasses; ++pass) {
        const chron::StoreView st = chron::store_view(t.kind);
        gfx::erase();
        gfx::setclr(15);
        gfx::messag(t.title, 800, 39);
        b(t.prev).on = b(t.next).on = st.count > 150;
        stand::ch_disp(5, st.count, st.name, chs, chc, 1);
        mess = choice_message(t);
        gfx::messag(core::rtrim(mess), 200, 155);
        gfx::height(chron::kListLineHeight);
        if (const std::string c = chosen_text(t, st, series); !c.empty())
            gfx::messag(c, chron::kListLineX, 1730);
        if (!chrondata::data.done.empty())
            gfx::messag(chrondata::data.done, chron::kListLineX, 1790);
        for (int k = first + 1; k <= last; ++k)
            k == t.field ? stand::field_draw(k) : stand::but_draw(k, ""); // a long name kept inside
        if (b(t.field).on)
            stand::mwrite(t.prompt);
        crcsutil::mouse_click(t.help, first, last);
        const int k = mous;
        if (k == 0)
            continue;
        // What an "Ok" did is shown until the next click.
        chrondata::data.done.clear();
        if (k == t.exit)
            return;
        if (k == t.list) {
            const int col = (5 * msx - 1000) / (gright(1) - 200);
            const int row = 30 * (b(t.list).y1 - msy) / (b(t.list).y1 - b(t.list).y2);
            const int entry = sccc + 30 * col + row;
            if (entry >= 1 && entry <= st.count) {
                series = entry;
                chron::ch_fil(entry, t.kind);
            }
        } else if (k == t.prev) {
            sccc = std::max(1, sccc - 120);
        } else if (k == t.next) {
            sccc = std::min(sccc + 120, st.count - 149);
        } else if (k == t.select) {
            if (chs == st.count) {
                chs = 0;
                series_set_label(t.select, "Select All");
            } else {
                for (int i = 1; i <= st.count; ++i)
                    chc(i) = i;
                chs = st.count;
                series_set_label(t.select, "Unselect");
            }
        } else if (k == t.field) {
            const int keep = b(t.select).hi;
            b(t.select).hi = b(t.ok).hi = 0;
            stand::but_draw(t.select, "");
            stand::but_draw(t.ok, "");
            b(t.field).hi = 1;
            stand::but_draw(t.field, "");
            const int lo = t.kind == 1 ? 369 : 430;
            for (int j = lo; j <= t.last_opt; ++j)
                if (b(j).hi) {
                    b(j).hi = 0;
                    stand::but_draw(j, "");
                    stand::get_str(t.field);
                    b(j).hi = 1;
                    break;
                }
            b(t.ok).hi = 1;
            b(t.field).hi = 0;
            b(t.select).hi = keep;
        } else if (k == t.ok) {
            t.kind == 1 ? chron::met_change(series) : chron::ind_change(series);
        } else if (k >= t.first_opt && k <= t.last_opt) {
            option_click(t, k, series);
        }
    }
}

} // namespace

namespace chron {

void ch_fil(int entry, int menu) {
    using namespace detdata;
    const Twins& t = menu == 1 ? kMet : kInd;
    if (single(t)) {
        chs = 1;
        chc(1) = entry;
        return;
    }
    if (!toggling(t))
        return;
    for (int i = 1; i <= chs; ++i)
        if (chc(i) == entry) {
            for (int j = i; j < chs; ++j)
                chc(j) = chc(j + 1);
            --chs;
            if (chs == 0)
                chc.fill(0);
            return;
        }
    if (chs < chc.size())
        chc(++chs) = entry;
}

} // namespace chron

namespace zibprocs {

void met_menu(int& series) { series_menu(kMet, series); }
void ind_menu(int& series) { series_menu(kInd, series); }

} // namespace zibprocs
