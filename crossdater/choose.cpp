#include "crossdater/choose.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/message.h"
#include "core/text.h"
#include "crossdater/crossdate.h"
#include "crossdater/edit.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"
#include "crossdater/transform.h"
#include "crossdater/writers.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/unique_name.h"
#include "series/warn.h"

namespace vimoutil {

namespace {

constexpr int kPasses = 1000;
constexpr int kCols = 7, kRows = 30; // list grid
constexpr int kPage = 210, kStep = 180;
// The line that names what Ok acts on (Move mode has its message 19): right of the mode's title,
// above the list.
constexpr int kChoiceX = 1050, kChoiceY = 195;
constexpr std::size_t kChoiceWidth = 80;

bool is_core(int k) { return k >= 1 && k <= vimodata::nc; }

// List entry e is a chronology that cores can be moved to: another listed raw file.
bool destination(int e) {
    using namespace vimodata;
    const int d = e - nc;
    return d >= 1 && d <= nfil && d != cf && rftype(d) >= 1 && rftype(d) <= 3;
}

// The last pool position in use, working copies included; their start indexes are made packed.
int pool_end() {
    using namespace vimodata;
    ad(nd + 2) = ad(nd + 1) + yr(nd + 1);
    ad(nd + 3) = ad(nd + 2) + yr(nd + 2);
    return ad(nd + 3) - 1;
}

void move_ring(int from, int to) {
    using namespace vimodata;
    x(to) = x(from);
    xok(to) = xok(from);
    tx(to) = tx(from);
    ax(to) = ax(from);
}

void copy_slot(int from, int to) {
    using namespace vimodata;
    nam(to) = nam(from);
    fy(to) = fy(from);
    ly(to) = ly(from);
    yr(to) = yr(from);
}

// Removes slot q; the later slots (working copies included) and their rings move down.
void remove_slot(int q) {
    using namespace vimodata;
    const int n = yr(q), last = nd + 2, end = pool_end();
    for (int p = ad(q + 1); p <= end; ++p)
        move_ring(p, p - n);
    for (int k = q + 1; k <= last; ++k)
        copy_slot(k, k - 1);
    for (int k = q + 1; k <= last + 1; ++k)
        ad(k - 1) = ad(k) - n;
    --nc;
    nd = nc + nfil;
}

// Opens slot q of n rings (empty) before the present slot q; the later slots move up.
void insert_slot(int q, int n) {
    using namespace vimodata;
    const int last = nd + 2, end = pool_end();
    for (int p = end; p >= ad(q); --p)
        move_ring(p, p + n);
    for (int k = last; k >= q; --k)
        copy_slot(k, k + 1);
    for (int k = last + 1; k >= q + 1; --k)
        ad(k + 1) = ad(k) + n;
    ad(q + 1) = ad(q) + n;
    yr(q) = n;
    ++nc;
    nd = nc + nfil;
}

// The chosen entries that are cores, in choice order.
std::vector<int> chosen_cores(int upto) {
    std::vector<int> r;
    for (int i = 1; i <= upto; ++i)
        if (is_core(vimodata::chc(i)))
            r.push_back(vimodata::chc(i));
    return r;
}

// Removes the given cores in turn; the chosen entries above each move down with the store, and
// so does the crossdating pair (tr1, tr2), which loses a removed core (0).
void remove_cores(int upto) {
    using namespace vimodata;
    for (int i = 1; i <= upto; ++i) {
        const int q = chc(i);
        if (!is_core(q))
            continue;
        unsaved = 1;
        remove_slot(q);
        for (int j = i + 1; j <= chs; ++j)
            if (chc(j) > q)
                --chc(j);
        for (int* t : {&tr1, &tr2})
            *t = *t == q ? 0 : *t > q ? *t - 1 : *t;
    }
    for (int i = 1; i <= chs; ++i)
        chc(i) = 0;
    chs = 0;
    data_man2();
}

// Index of e among chc(1 .. n), 0 when absent.
int find_chosen(int e, int n) {
    for (int i = 1; i <= n; ++i)
        if (vimodata::chc(i) == e)
            return i;
    return 0;
}

void remove_chosen(int i) {
    using namespace vimodata;
    for (int j = i; j < chs; ++j)
        chc(j) = chc(j + 1);
    chc(chs) = 0;
    --chs;
}

} // namespace

int choose_mode() {
    for (int m = kPick; m <= kMove; ++m)
        if (vimodata::b(m).hi != 0)
            return m;
    return kPick;
}

std::string mean_name(int k) {
    const std::string id = core::rtrim(vimodata::nam(k));
    const int len = std::clamp(static_cast<int>(id.size()), 2, 7);
    return core::pad(core::pad(vimodata::nam(k), len) + "M", vimodata::kId);
}

namespace {

// "<verb> <cores><tail>": every core by its id, or their count when the ids do not fit in
// `width` characters.
std::string cores_line(const std::string& verb, const std::vector<int>& cores, const std::string& tail,
                       std::size_t width) {
    std::string ids;
    for (int k : cores)
        ids += (ids.empty() ? "" : ", ") + core::trim(vimodata::nam(k));
    std::string line = verb + " " + ids + tail;
    if (line.size() > width && cores.size() > 1)
        line = verb + " " + std::to_string(cores.size()) + " cores" + tail;
    return line;
}

std::string move_line(const std::string& verb, const std::vector<int>& cores, const std::string& file,
                      std::size_t width) {
    return cores_line(verb, cores, " to " + file, width);
}

// The name asked for a mean core of `cores`: the typed name of 2 to 8 characters, else the
// default name of the first core.
std::string asked_id(const std::vector<int>& cores) {
    const std::string label = core::rtrim(vimodata::b(69).label);
    if (label.size() >= 2 && label.size() <= 8)
        return core::pad(label, vimodata::kId);
    return cores.empty() ? std::string(vimodata::kId, ' ') : mean_name(cores.front());
}

// An id that no listed series has: `asked` itself, else made unique (ABM, then ABM_2).
std::string unique_id(const std::string& asked) {
    using namespace vimodata;
    const auto taken = [](const std::string& id) {
        for (int k = 1; k <= nd; ++k)
            if (core::rtrim(nam(k)) == id)
                return true;
        return false;
    };
    return core::pad(stand::unique_name(core::rtrim(asked), kId, taken), kId);
}

// The id a mean core of `cores` gets: the name asked for, made unique among the listed series.
std::string mean_id(const std::vector<int>& cores) { return unique_id(asked_id(cores)); }

// " (<asked> is taken)" when the mean's id is not the name asked for, else empty.
std::string renamed_tail(const std::vector<int>& cores) {
    const std::string asked = core::rtrim(asked_id(cores)), id = core::rtrim(mean_id(cores));
    return asked == id ? "" : " (" + asked + " is taken)";
}

// The slot the crossdating screen takes for a pair entry t that is not set (as set_chs does).
int pair_entry(int t, int other) { return t >= 1 && t <= vimodata::nd ? t : other == 1 ? 2 : 1; }

std::string core_id(int k) { return core::trim(vimodata::nam(k)); }

// Message 16 with the id the mean will take in its characters 16 to 23: the typed name, else
// the default mean name of the first chosen core, made unique as the mean would be.
void mean_default() {
    const auto cores = chosen_cores(vimodata::chs);
    const std::string asked = asked_id(cores);
    core::put(vimodata::mtext(16), 16, core::rtrim(asked).empty() ? asked : mean_id(cores));
}

} // namespace

void move_text() {
    using namespace vimodata;
    std::string text;
    if (chs < 1 || !destination(chc(chs)))
        text = "No other raw file to move cores to";
    else if (const auto cores = chosen_cores(chs - 1); cores.empty())
        text = "Choose the cores to move";
    else
        text = move_line("Move", cores, core::trim(cnam(chc(chs) - nc)), kLabel);
    mtext(19) = core::pad(core::cut(text, kLabel), kLabel);
}

std::string choice_text() {
    using namespace vimodata;
    const int m = choose_mode();
    const auto cores = chosen_cores(chs);
    switch (m) {
    case kPick: {
        if (nd < 2)
            return "No pair to crossdate";
        const int top = chs >= 1 ? chc(1) : 0, bottom = chs >= 2 ? chc(2) : 0;
        const int t = pair_entry(top, bottom), u = pair_entry(bottom, t);
        return "Crossdate " + core_id(t) + " (top) against " + core_id(u) + " (bottom)";
    }
    case kDelete:
        return cores.empty() ? "Choose the cores to delete" : cores_line("Delete", cores, "", kChoiceWidth);
    case kMean:
        if (cores.size() < 2)
            return "Choose two or more cores to average";
        return cores_line("Mean of", cores, " as " + core::trim(mean_id(cores)) + renamed_tail(cores),
                          kChoiceWidth);
    case kEdit:
        return chs >= 1 && is_core(chc(1)) ? "Edit " + core_id(chc(1)) : "Choose the core to edit";
    default:
        return core::rtrim(mtext(19));
    }
}

// Why chronology entry e cannot take the cores to move.
static std::string not_destination(int e) {
    using namespace vimodata;
    const int d = e - nc;
    const std::string name = core::rtrim(cnam(d));
    if (d == cf)
        return name + " is the current file: its cores are the ones to move; choose another raw file";
    return name + " is an index file: cores move only to a raw file";
}

// The first list entry that cores can be moved to; 0 when there is none.
static int first_destination() {
    for (int e = vimodata::nc + 1; e <= vimodata::nd; ++e)
        if (destination(e))
            return e;
    return 0;
}

// Move mode: the destination in the last place of the choice, the chosen cores before it (none
// when the choice holds no core first: a core moves only when clicked in this mode).
static void move_choice() {
    using namespace vimodata;
    int i = 1;
    while (i <= chs && is_core(chc(i)))
        ++i;
    chs = i;
    if (!destination(chc(chs)))
        chc(chs) = first_destination();
    move_text();
}

void set_mode(int m) {
    using namespace vimodata;
    const int was = choose_mode();
    if (was == kPick && m != kPick) { // the pair waits in tr1, tr2 for the way back
        tr1 = chs >= 1 ? chc(1) : 0;
        tr2 = chs >= 2 ? chc(2) : 0;
    }
    for (int k = kPick; k <= kMove; ++k)
        b(k).hi = k == m ? 1 : 0;
    // The legend: top and bottom in Pick mode, cores and destination in Move mode, the chosen
    // cores in the other modes (no second colour there).
    b(72).on = 1;
    b(73).on = m == kPick || m == kMove ? 1 : 0;
    b(69).on = 0;
    switch (m) {
    case kEdit:
        chs = 1;
        if (!is_core(chc(1)))
            chc(1) = 1;
        break;
    case kPick:
        if (was != kPick) { // back to the pair as it was left
            chc(1) = pair_entry(tr1, tr2);
            chc(2) = pair_entry(tr2, chc(1));
        } else if (!(chs >= 2 && chc(1) != 0 && chc(2) != 0 && is_core(chc(1)))) {
            chc(1) = 1;
            chc(2) = 2;
        }
        chs = 2;
        break;
    case kDelete:
    case kMean:
        // Ok acts on the cores chosen here: none of another mode's choice is taken along.
        if (was != kDelete && was != kMean)
            chs = 0;
        if (m == kMean) {
            b(69).on = 1;
            mean_default();
        }
        break;
    case kMove:
        // Moving writes files: no choice of another mode (the crossdating pair, the cores to
        // delete or average, the core to edit) is taken along; only the destination is chosen.
        if (was != kMove) {
            chs = 1;
            chc(1) = first_destination();
            move_text();
        } else {
            move_choice();
        }
        break;
    default:
        break;
    }
}

void list_click(int x, int y) {
    using namespace vimodata;
    const auto& box = b(60);
    const int column = (kCols * x - 1400) / 2500;
    const int row = kRows * (y - box.y1) / std::max(1, box.y2 - box.y1);
    const int pos = column * kRows + row + 1;
    const int e = pos + sccc;
    const int m = choose_mode();
    if (pos < 1 || pos > kPage || e > nd)
        return;
    if (!is_core(e) && m != kPick && m != kMove)
        return;
    switch (m) {
    case kPick:
        // With both set (as the menu opens) another entry starts a new pair, so that no click is
        // lost: it becomes the top, the bottom is picked next.
        if (e == chc(1))
            chc(1) = 0;
        else if (e == chc(2))
            chc(2) = 0;
        else if (chc(1) == 0)
            chc(1) = e;
        else if (chc(2) == 0)
            chc(2) = e;
        else {
            chc(1) = e;
            chc(2) = 0;
        }
        break;
    case kEdit:
        chc(1) = e;
        chs = 1;
        break;
    case kDelete:
    case kMean:
        if (const int i = find_chosen(e, chs); i > 0)
            remove_chosen(i);
        else if (chs < kSlots)
            chc(++chs) = e;
        break;
    case kMove:
        if (chs < 1)
            move_choice();
        if (is_core(e)) {
            if (const int i = find_chosen(e, chs - 1); i > 0) {
                remove_chosen(i);
            } else if (chs < kSlots) {
                chc(chs + 1) = chc(chs);
                chc(chs) = e;
                ++chs;
            }
        } else if (destination(e)) {
            chc(chs) = e;
        } else {
            out_err(not_destination(e));
        }
        move_text();
        break;
    default:
        break;
    }
}

void page(int dir) {
    using namespace vimodata;
    sccc = dir < 0 ? std::max(sccc - kStep, 0) : std::max(0, std::min(sccc + kStep, nd - kPage));
}

bool mean_create(bool& paired) {
    using namespace vimodata;
    paired = true;
    if (nd + 3 > kSlots) {
        out_err("Would be too many trees");
        return false;
    }
    const auto cores = chosen_cores(chs);
    if (cores.size() < 2) {
        out_err("Need more than one core");
        return false;
    }
    int y0 = fy(cores.front()), y1 = ly(cores.front());
    for (int k : cores) {
        y0 = std::min(y0, fy(k));
        y1 = std::max(y1, ly(k));
    }
    const int n = y1 - y0 + 1;
    if (static_cast<long long>(pool_end()) + n >= kPool) {
        out_err("Would be too many rings");
        return false;
    }
    // Sums and counts by year first: a mean that cannot be made leaves the store as it was.
    core::Vec1<double> sum(n);
    core::Vec1<int> cnt(n), flag(n);
    for (int k : cores)
        for (int j = 1; j <= yr(k); ++j) {
            const int t = fy(k) + j - 1 - y0 + 1;
            const int p = ring_pos(k, j);
            if (xok(p) != 0)
                flag(t) = 1;
            if (flag(t) != 0) {
                sum(t) += x(p);
                ++cnt(t);
            }
        }
    for (int t = 1; t <= n; ++t)
        if (cnt(t) == 0) {
            out_err("Warning - trees do not overlap ?");
            return false;
        }
    const int q = nc + 1;
    insert_slot(q, n);
    nam(q) = mean_id(cores);
    fy(q) = y0;
    ly(q) = y1;
    for (int j = 1; j <= n; ++j) {
        const int p = ring_pos(q, j);
        x(p) = cnt(j) > 1 ? sum(j) / cnt(j) : sum(j);
        xok(p) = flag(j);
        tx(p) = ax(p) = 0.0;
    }
    // Chosen slots and the pair past the new core moved up with the store.
    for (int i = 1; i <= chs; ++i)
        if (chc(i) >= q)
            ++chc(i);
    for (int* t : {&tr1, &tr2})
        if (*t >= q)
            ++*t;
    unsaved = 1;
    data_man2();
    paired = set_chs();
    return true;
}

void del_core() {
    // Kept by id for the question before a saved file that holds them is replaced.
    for (int k : chosen_cores(vimodata::chs))
        note_deleted(k);
    remove_cores(vimodata::chs);
}

bool move_core() {
    using namespace vimodata;
    if (chs < 1 || !destination(chc(chs))) {
        out_err(first_destination() == 0 ? "No other raw file to move cores to"
                                         : "Choose the raw file to move the cores into");
        return false;
    }
    if (chosen_cores(chs - 1).empty()) {
        out_err("Choose the cores to move");
        return false;
    }
    const int d = chc(chs) - nc;
    const std::string name = core::rtrim(cnam(d));
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) {
        ios = ENOENT;
        io_err("Open", name);
        return false;
    }
    // The current file and its saved-series file hold the cores left: a move into either would
    // put the moved cores twice in one file, or the second write would drop them.
    for (const std::string& own : {core::rtrim(cnam(cf)), core::rtrim(rawsrc), raw_output()})
        if (!own.empty() && std::filesystem::equivalent(name, own, ec)) {
            core::message(name + ": nothing was moved; it holds the current file's cores");
            return false;
        }
    // The source's saved-series file loses the cores as the destination gains them. A core the
    // destination holds another version of is added beside it: asked first, in the question over
    // the saved-series file when there is one, else on its own. The destination is held from
    // before it is read for the question until the move is in place, so that the move writes the
    // text the question was made from; a question on its own names the versions it saw, so that
    // a file that changed since it was asked is asked about afresh.
    const std::vector<int> cores = chosen_cores(chs - 1);
    OutFile to;
    if (!hold_destination(name, to))
        return false;
    const std::string versions = other_versions(name, cores);
    stand::ReplaceAsk ask = rww_ask(cores);
    bool versions_asked = false;
    if (!versions.empty())
        ask.holds = [holds = ask.holds, &versions, &versions_asked](const std::string& file) {
            versions_asked = true;
            return holds(file) + "; " + versions;
        };
    if (!stand::may_replace(std::vector<std::string>{raw_output()}, "Ok - Do it", ask) ||
        (!versions.empty() && !versions_asked &&
         !stand::warn_once("Ok - Do it\n" + name + "\n" + versions,
                           versions + ": click Ok - Do it again to move " +
                               (cores.size() == 1 ? "it" : "them")))) {
        to.discard();
        return false;
    }
    // The records are added whole or not at all, after a line end for an unended last line.
    void (*record)(int, OutFile&) = rftype(d) == 1 ? write_hrec : rftype(d) == 2 ? write_crec : write_rrec;
    if (!move_write(name, cores, record, to))
        return false;
    remove_cores(chs - 1);
    unsaved = 0; // the cores left are the ones the source's file now holds
    return true;
}

std::string done_text() {
    using namespace vimodata;
    const auto cores = chosen_cores(chs);
    switch (choose_mode()) {
    case kDelete:
        return cores.empty() ? "" : cores_line("Deleted", cores, "", kLabel);
    case kMean:
        return cores.size() < 2 ? ""
                                : cores_line("Made " + core::trim(mean_id(cores)) + ", the mean of", cores,
                                             renamed_tail(cores), kLabel);
    case kMove: {
        if (chs < 2 || !destination(chc(chs)))
            return "";
        // The cores left go to the saved-series file; the listed file keeps every core.
        const std::string rest = raw_output(), source = work_source();
        std::string tail = "; " + rest + " holds the rest";
        if (rest != source)
            tail += ", " + source + " is unchanged";
        return move_line("Moved", chosen_cores(chs - 1), core::trim(cnam(chc(chs) - nc)), kLabel) + tail;
    }
    default:
        return "";
    }
}

} // namespace vimoutil

namespace vimoprocs {

bool choose() {
    using namespace vimodata;
    using namespace vimoutil;
    for (int k = kPick; k <= kMove; ++k)
        b(k).hi = 0;
    b(kPick).hi = 1;
    b(72).on = b(73).on = 1;
    b(69).on = 0;
    b(70).on = b(71).on = nd > kPage ? 1 : 0;
    chc(1) = tr1;
    chc(2) = tr2;
    chs = 2;
    bool paired = true;
    std::string said; // what the last operation did, shown over the screen as it is now
    for (int pass = 1; pass <= kPasses; ++pass) {
        const int m = choose_mode();
        gfx::erase();
        mwrite(m == kPick ? 46 : m == kEdit ? 43 : 47);
        for (int k : {61, 62, 63, 64, 65, 66, 67, 70, 71, 69})
            but_draw(k);
        if (b(69).on != 0) {
            mean_default();
            mwrite(16);
        }
        if (m == kMove) {
            mwrite(19);
        } else {
            gfx::setclr(15);
            gfx::messag(choice_text(), kChoiceX, kChoiceY);
        }
        // The legend names what each colour means in this mode.
        if (m == kMove) {
            stand::but_draw(kit(), 72, " Cores", 11);
            stand::but_draw(kit(), 73, " Into", 4);
        } else if (m == kPick) {
            but_draw(72, 11);
            but_draw(73, 4);
        } else {
            stand::but_draw(kit(), 72, " Chosen", 14);
        }
        const bool all = m == kPick || m == kMove;
        chok = all ? 0 : 1;
        ch_disp(kCols, std::max(0, (all ? nd : nc) - sccc), nam);
        chok = 1;
        // What Ok did needs no answer: it stays on the strip until the next click, which acts on
        // the menu (a key wait would take that click).
        if (!said.empty()) {
            stand::note_until_action(said);
            said.clear();
        }
        mouse_click(60, 73);
        switch (mous) {
        case 60:
            list_click(msx, msy);
            break;
        case 61:
            pass = kPasses;
            break;
        case 62:
            if (m == kPick) {
                pass = kPasses;
            } else if (m == kDelete) {
                said = done_text();
                if (!chosen_cores(chs).empty())
                    del_core();
                else
                    out_err("Choose the cores to delete");
            } else if (m == kMean) {
                const std::string done = done_text();
                if (mean_create(paired)) {
                    said = done;
                    chs = 0;                                      // the next mean is of cores chosen anew
                    b(69).label = core::pad("Mean Core", kLabel); // a refused mean keeps the typed name
                }
                if (!paired) {
                    out_err(said);
                    return false;
                }
            } else if (m == kEdit) {
                if (chs >= 1 && is_core(chc(1)))
                    edit_menu();
                else
                    out_err("Choose the core to edit");
            } else if (m == kMove) {
                // The destination stays chosen for the next cores to move.
                const int entry = chs >= 1 ? chc(chs) - nc : 0;
                const std::string done = done_text();
                if (move_core()) {
                    said = done;
                    chc(1) = nc + entry;
                    chs = 1;
                    move_text();
                }
            }
            break;
        case 63:
        case 64:
        case 65:
        case 66:
        case 67:
            set_mode(mous);
            break;
        case 69:
            get_str(69);
            break;
        case 70:
            page(-1);
            break;
        case 71:
            page(1);
            break;
        case 72:
            if (m == kPick) {
                chc(1) = 0;
            } else if (m == kMove) { // no core to move, the destination stays
                if (chs >= 1) {
                    chc(1) = chc(chs);
                    chs = 1;
                    move_text();
                }
            } else {
                chs = 0;
            }
            break;
        case 73:
            if (m == kPick)
                chc(2) = 0;
            break;
        default:
            break;
        }
    }
    // Pick mode leaves with its pair; the other modes with the pair as Pick mode last held it.
    if (choose_mode() == kPick) {
        tr1 = chc(1);
        tr2 = chc(2);
    }
    chs = 2;
    if (!set_chs())
        return false;
    b(34).on = tr1ok;
    b(35).on = tr2ok;
    return true;
}

} // namespace vimoprocs
