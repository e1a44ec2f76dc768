// Test support for sweeps over the figure sets' entries through Sylvor's browser on the demo
// tree: each entry run alone on the tree as copied (what an entry writes is undone before the
// next), what it said and whether it drew or wrote, and the hints an entry gives about what to
// make first ("Run entry 3 first", "Choose the list plot1.fil and its file 2 on the main menu first").
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/message.h"
#include "core/program.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "figures/common/dispatch.h"
#include "figures/nat98/nat98.h"
#include "figures/odds/odds.h"
#include "figures/plot/plot.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "figures/scand/scand.h"
#include "figures/tornetrask/vantle.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "reports/rfigs.h"
#include "reports/rfigs_data.h"
#include "series/drawing.h"
#include "series/file_data.h"
#include "series/store.h"
#include "standardiser/browser.h"
#include "standardiser/start.h"
#include "standardiser/tables.h"
#include "testing/browser_page.h"
#include "testing/frame_check.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/sets_root.h"
#include "utils/list_file.h"
#include "workbench/browser.h"
#include "workbench/start.h"

namespace testsupport {

// The labels of Sylvor's set `set` (1 to 9).
inline const core::Vec1<std::string>& set_labels(int set) {
    static const core::Vec1<std::string>* const labels[] = {
        &rfigs::rfnam,  &plot::plnam,   &yamal1::y1nam, &yamal2::y2nam, &odds::odnam,
        &vantle::vtnam, &nat98::natnam, &china::chnam,  &scand::scnam,
    };
    return *labels[set - 1];
}

// Whether entry n of set `set` has a title of its own (an entry showing its number alone runs
// nothing).
inline bool titled(int set, int n) {
    static const std::regex number_alone(R"(\(\s*\d+\))");
    return !std::regex_match(core::trim(set_labels(set)(n)), number_alone);
}

// The copied demo tree, kept as it was made: undo() removes what was added since and copies back
// what was changed or removed.
class TreeKeeper {
  public:
    explicit TreeKeeper(const std::filesystem::path& root) : root_(root) {
        namespace fs = std::filesystem;
        keep_ = root.string() + ".kept";
        fs::copy(root_, keep_, fs::copy_options::recursive);
        for (const auto& e : fs::recursive_directory_iterator(root_))
            if (e.is_regular_file())
                files_[e.path()] = {e.file_size(), e.last_write_time()};
            else if (e.is_directory())
                dirs_.insert(e.path());
    }
    TreeKeeper(const TreeKeeper&) = delete;
    TreeKeeper& operator=(const TreeKeeper&) = delete;
    ~TreeKeeper() {
        std::error_code ec;
        std::filesystem::remove_all(keep_, ec);
    }

    void undo() {
        namespace fs = std::filesystem;
        std::vector<fs::path> added_dirs, added;
        for (const auto& e : fs::recursive_directory_iterator(root_)) {
            if (e.is_directory()) {
                if (!dirs_.contains(e.path()))
                    added_dirs.push_back(e.path());
                continue;
            }
            const auto f = files_.find(e.path());
            if (f == files_.end())
                added.push_back(e.path());
            else if (!e.is_regular_file() || f->second.first != e.file_size() ||
                     f->second.second != e.last_write_time())
                put_back(e.path());
        }
        for (const fs::path& p : added)
            fs::remove(p);
        for (auto d = added_dirs.rbegin(); d != added_dirs.rend(); ++d)
            fs::remove_all(*d);
        for (const auto& [p, stamp] : files_)
            if (!fs::exists(p))
                put_back(p);
    }

  private:
    void put_back(const std::filesystem::path& p) {
        namespace fs = std::filesystem;
        fs::create_directories(p.parent_path());
        fs::copy_file(keep_ / fs::relative(p, root_), p, fs::copy_options::overwrite_existing);
        files_[p] = {fs::file_size(p), fs::last_write_time(p)};
    }

    std::filesystem::path root_, keep_;
    std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files_;
    std::set<std::filesystem::path> dirs_;
};

// Sylvor as it starts, on the demo list, with its browser's tables.
inline void sylvor_started() {
    open_browser();
    detdata::lnam = "ars.fil";
    zibprocs::start_initt();
}

// Kesta as it starts, on the demo list, with the test page.
inline void kesta_started() {
    core::set_program(core::Program::kesta);
    reset_all();
    kestaprocs::kesta_setup();
    open_test_page();
    detdata::lnam = "ars.fil";
    kestaprocs::start_initt();
}

// The clicks that entry n of set `set` waits for on screens of its own before its messages.
inline std::vector<std::pair<int, int>> own_clicks(int set, int n) {
    if (set == 2 && (n == 22 || n == 23 || n == 24 || (n >= 26 && n <= 29)))
        return {{700, 800}}; // the grid screen's "Write Grid data"
    if (set == 2 && n == 25)
        return {{2800, 52}}; // the half-degree grid screen's "Quit"
    return {};
}

// Queues entry n with its own clicks and `continues` clicks on "Continue" (an entry takes one a
// message and one for its own wait; the browser passes over the rest).
inline void queue_entry(int set, int n, int continues = 10) {
    click_entry(n);
    for (const auto& [x, y] : own_clicks(set, n))
        gfx::test::click(x, y);
    for (int k = 0; k < continues; ++k)
        click_continue();
}

// Axis names that a checked visit sets before each entry: an entry that draws axes without
// naming them (or clearing their names) shows these.
inline constexpr const char* kStaleX = "ZZX";
inline constexpr const char* kStaleY = "ZZY";

// What a visit checks besides the messages.
struct VisitChecks {
    bool cuts = false;       // curve points and fill corners on a frame's top or bottom edge,
                             // stretches where a curve lies outside a frame it left or never met,
                             // and areas lying wholly above or below their frame
    bool stale = false;      // the stale axis names set before each entry, on its pages
    bool texts = false;      // titles and legends inside a frame that a curve of it crosses, texts
                             // crowding another frame, count axes' labels with decimals
    bool save = false;       // also "Save this plot" after the last entry: its page is checked as well
    bool keep_texts = false; // the texts of its pages are kept
    bool settings = false;   // the drawing settings an entry leaves, against the drawing defaults
};

// The drawing settings in which `s` differs from `from`, each as "<setting> <value in s>"
// ("y labels off", "x ticks 0", "colour 4"); empty when they are the same.
inline std::vector<std::string> settings_changed(const gfx::Settings& s, const gfx::Settings& from) {
    std::vector<std::string> out;
    auto say = [&out](bool differ, const std::string& what) {
        if (differ)
            out.push_back(what);
    };
    say(s.colour != from.colour, "colour " + std::to_string(s.colour));
    say(s.pattern != from.pattern, "pattern " + std::to_string(s.pattern));
    say(s.width != from.width, "line width " + std::to_string(s.width));
    say(s.type != from.type, "line type " + std::to_string(s.type));
    say(s.text_h != from.text_h, "text height " + std::to_string(s.text_h));
    say(s.name_h != from.name_h, "axis-name height " + std::to_string(s.name_h));
    say(s.angle != from.angle, "angle " + std::to_string(s.angle));
    for (int k = 0; k < 2; ++k) {
        const std::string axis = k == 0 ? "x " : "y ";
        say(s.names[k] != from.names[k], axis + "name '" + s.names[k] + "'");
        say(s.digits[k] != from.digits[k], axis + "digits " + std::to_string(s.digits[k]));
        say(s.show_labels[k] != from.show_labels[k], axis + "labels " + (s.show_labels[k] ? "on" : "off"));
        say(s.ticks[k] != from.ticks[k], axis + "ticks " + std::to_string(s.ticks[k]));
        say(s.ticks_out[k] != from.ticks_out[k], axis + "ticks " + (s.ticks_out[k] ? "outside" : "inside"));
    }
    say(s.pos_x != from.pos_x || s.pos_y != from.pos_y,
        "axis position " + std::to_string(s.pos_x) + "," + std::to_string(s.pos_y));
    say(s.len_x != from.len_x || s.len_y != from.len_y,
        "axis lengths " + std::to_string(s.len_x) + "," + std::to_string(s.len_y));
    return out;
}

// What one run of an entry gave.
struct EntryOutcome {
    std::vector<std::string> said;
    bool drew = false;  // it drew a figure on the screen (known for the last entry of a visit)
    bool wrote = false; // it drew nothing but wrote a file
    std::string note;   // its no-figure line
    // In a checked visit, on its pages (and its saved figure's, marked "saved: "): the points
    // where a curve meets a frame's top or bottom edge ("x,y"), the texts holding a stale name,
    // the texts a curve crosses and those a grid line or tick strikes ("text at x,y").
    std::set<std::string> cut, stale, crossed, struck;
    // The stretches where a curve lies outside a frame it left through its top or bottom, or
    // never met ("x1-x2 top"), and the areas that lie wholly above or below their frame ("fill
    // x1-x2 top"), in a checked visit.
    std::set<std::string> outside;
    // The texts by one frame that crowd another (texts_crowding_other_frames), and the count
    // axes' labels that are not whole numbers (count_labels_not_whole), in a checked visit.
    std::set<std::string> crowding, counts;
    // The files it opened for reading (the list, the raw files, its own inputs).
    std::set<std::string> read;
    // With VisitChecks::keep_texts, the texts of its pages (trimmed).
    std::set<std::string> texts;
    // With VisitChecks::settings, the drawing settings it left changed from the drawing defaults
    // as the browser waits for the next entry (settings_changed); after "Save this plot" too.
    std::set<std::string> left;
};

// The page's texts that hold a stale axis name.
inline std::vector<std::string> stale_names() {
    std::vector<std::string> out;
    for (const gfx::test::Text& t : gfx::test::texts())
        if (t.text.find(kStaleX) != std::string::npos || t.text.find(kStaleY) != std::string::npos)
            out.push_back(t.text);
    return out;
}

// Entries `entries` of Sylvor's set `set` one after another in one browser visit (in Kesta's
// browser when `kesta`: sets 1 and 6 only) on the module data as they are; what each said, and
// for the last whether it drew or wrote.
inline std::vector<EntryOutcome> run_visit(int set, const std::vector<int>& entries, bool kesta = false,
                                           const VisitChecks& checks = {}) {
    std::vector<int> starts; // clicks queued before each entry
    for (int n : entries) {
        starts.push_back(gfx::test::pending());
        queue_entry(set, n);
    }
    if (checks.save) {
        starts.push_back(gfx::test::pending());
        queue_entry(set, 2);
    }
    click_entry(1);
    const int total = gfx::test::pending();
    std::vector<EntryOutcome> out(starts.size());
    // The entry whose click was taken last, once `taken` clicks are.
    auto current = [&starts](int taken) {
        std::size_t k = 0;
        while (k + 1 < starts.size() && starts[k + 1] < taken)
            ++k;
        return k;
    };
    core::set_message_listener(
        [&](const std::string& t) { out[current(total - gfx::test::pending())].said.push_back(t); });
    const bool paged = checks.cuts || checks.stale || checks.texts;
    // What the page (or the EPS file's page being closed) shows, for the entry taken last, and the
    // files it has read so far (the dispatchers empty the record as an entry starts).
    auto look = [&] {
        const int taken = total - gfx::test::pending();
        if (taken == 0)
            return;
        EntryOutcome& o = out[current(taken)];
        for (const std::string& f : stand::file_data.read)
            o.read.insert(f);
        if (checks.keep_texts)
            for (const gfx::test::Text& t : gfx::test::texts())
                o.texts.insert(core::trim(t.text));
        if (checks.cuts)
            for (const std::string& p : curves_cut_at_frames())
                o.cut.insert(p);
        if (checks.cuts) {
            for (const std::string& p : curves_leaving_frames())
                o.outside.insert(p);
            for (const std::string& p : fills_outside_frames())
                o.outside.insert(p);
        }
        if (checks.stale)
            for (const std::string& t : stale_names())
                o.stale.insert(t);
        if (checks.texts)
            for (const std::string& t : texts_crossed_by_curves())
                o.crossed.insert(t);
        if (checks.texts)
            for (const std::string& t : texts_struck_by_lines())
                o.struck.insert(t);
        if (checks.texts)
            for (const std::string& t : texts_crowding_other_frames())
                o.crowding.insert(t);
        if (checks.texts)
            for (const std::string& t : count_labels_not_whole())
                o.counts.insert(t);
    };
    // Every page shown, with the texts checks: no text on another, off the page or in another panel.
    LayoutCheck layout;
    gfx::Settings before_save; // the settings as the last entry click was taken
    gfx::test::on_wait([&] {
        look();
        if (checks.texts)
            layout.check();
        const int taken = total - gfx::test::pending();
        // The next click chooses an entry or leaves: the entry taken last has ended. It leaves
        // the settings it started from: the drawing defaults, or for "Save this plot" those
        // before its click.
        const bool next = std::find(starts.begin(), starts.end(), taken) != starts.end();
        if (checks.settings && (next || taken == total - 1) && taken > 0) {
            const std::size_t k = current(taken);
            const bool save = checks.save && k + 1 == starts.size();
            for (const std::string& c :
                 settings_changed(gfx::settings(), save ? before_save : stand::drawing_defaults()))
                out[k].left.insert(c);
        }
        // The next click chooses an entry: the names it finds are none of its own.
        if (checks.stale && next) {
            gfx::name(kStaleX, "X");
            gfx::name(kStaleY, "Y");
        }
        if (next)
            before_save = gfx::settings();
    });
    if (paged)
        gfx::test::on_eps_close(look);
    study::dispatch_data.entry = 0;
    rfigs::data.last = 0;
    stand::file_data.read.clear();
    try {
        if (kesta)
            kestaprocs::tfigs_menu(set == 1 ? 2 : 7);
        else
            zibprocs::tfigs_menu(set);
    } catch (const gfx::test::ScriptEnded&) {
        ADD_FAILURE() << "set " << set << ": the entries took every click";
    }
    gfx::test::on_wait({});
    layout.expect_none();
    if (paged)
        gfx::test::on_eps_close({});
    gfx::test::clear_script();
    core::set_message_listener({});
    if (checks.save) {
        const EntryOutcome saved = out.back();
        out.pop_back();
        for (const std::string& p : saved.cut)
            out.back().cut.insert("saved: " + p);
        for (const std::string& p : saved.outside)
            out.back().outside.insert("saved: " + p);
        for (const std::string& t : saved.stale)
            out.back().stale.insert("saved: " + t);
        for (const std::string& t : saved.crossed)
            out.back().crossed.insert("saved: " + t);
        for (const std::string& t : saved.struck)
            out.back().struck.insert("saved: " + t);
        for (const std::string& t : saved.crowding)
            out.back().crowding.insert("saved: " + t);
        for (const std::string& t : saved.counts)
            out.back().counts.insert("saved: " + t);
        for (const std::string& t : saved.left)
            out.back().left.insert("saved: " + t);
    }
    // The raw-data reports run on a dispatcher of their own.
    const int n = entries.back();
    EntryOutcome& o = out.back();
    if (set == 1 ? rfigs::data.last == n : study::dispatch_data.entry == n) {
        o.note = set == 1 ? rfigs::data.note : study::dispatch_data.note;
        o.drew = o.note.empty();
        o.wrote = !o.drew && o.note.find(" wrote no file") == std::string::npos;
    }
    return out;
}

// Entry n alone in a visit of its own.
inline EntryOutcome run_in_visit(int set, int n, bool kesta = false, const VisitChecks& checks = {}) {
    return run_visit(set, {n}, kesta, checks).back();
}

// A hint: the entries of the set to run first, or a list file and its entry to choose first.
struct Hint {
    std::vector<int> entries;
    std::string list;
    int file = 0;
    bool any() const { return !entries.empty() || !list.empty(); }
};

// The hint in a message, if it is one.
inline Hint hint_in(const std::string& text) {
    static const std::regex run(R"(.*Run entr(y|ies) ([0-9, andor]+) first)");
    static const std::regex choose(R"(Choose the list (\S+) and its file (\d+)(?: on the main menu)? first)");
    Hint h;
    std::smatch m;
    if (std::regex_match(text, m, run)) {
        static const std::regex number(R"(\d+)");
        const std::string list = m[2];
        for (std::sregex_iterator i(list.begin(), list.end(), number), end; i != end; ++i)
            h.entries.push_back(std::stoi(i->str()));
        // "Run entry 5 or 9 first": either will do.
        if (list.find(" or ") != std::string::npos)
            h.entries.resize(1);
    } else if (std::regex_match(text, m, choose)) {
        h.list = m[1];
        h.file = std::stoi(m[2]);
    }
    return h;
}

// Makes the list `list` and its entry `file` current, as the start menu's list and file
// buttons do.
inline void choose_list(const std::string& list, int file) {
    detdata::lnam = list;
    ASSERT_TRUE(kestaprocs::read_list_and_file()) << list;
    detdata::cf = file;
    ASSERT_TRUE(crcsutil::read_current()) << list << " file " << file;
}

// Entry n run after what its hint asks for, and what the entries so added ask for in turn (at
// most `depth` rounds), all in one visit: each round starts afresh from `start` with the tree put
// back by `undo`. The outcome of entry n in the last round.
template <class Start, class Undo>
EntryOutcome after_hints(int set, int n, const Hint& hint, Start start, Undo undo, bool kesta = false,
                         const VisitChecks& checks = {}, int depth = 4) {
    std::vector<int> chain = hint.entries;
    chain.push_back(n);
    std::vector<Hint> lists;
    if (!hint.list.empty())
        lists.push_back(hint);
    for (int round = 0;; ++round) {
        undo();
        start();
        for (const Hint& l : lists)
            choose_list(l.list, l.file);
        const std::vector<EntryOutcome> out = run_visit(set, chain, kesta, checks);
        std::size_t k = 0;
        Hint more;
        for (; k + 1 < out.size(); ++k)
            if (!out[k].said.empty() && (more = hint_in(out[k].said.front())).any())
                break;
        if (k + 1 == out.size() || round == depth)
            return out.back();
        chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(k), more.entries.begin(),
                     more.entries.end());
        if (!more.list.empty())
            lists.push_back(more);
    }
}

// The titled entries of set `set`, in menu order.
inline std::vector<int> titled_entries(int set) {
    std::vector<int> entries;
    for (int n = 3; n <= 90; ++n)
        if (titled(set, n))
            entries.push_back(n);
    return entries;
}

// Every titled entry of the set in menu order in one visit, on the module data and tree as they
// are: what an entry says there it says alone too (`alone(n)`: what entry n says alone and after
// the entries its hint names, asked after the visit for the entries that said something), and no
// entry's page shows the axis names the one before it left. With `read_alone` (the files entry n
// reads alone and after its hint), every file an entry reads there it reads alone too: an entry
// that an earlier one left another list or current file works on that one without a word.
inline void expect_in_order_as_alone(int set, bool kesta,
                                     const std::function<std::vector<std::string>(int)>& alone,
                                     const std::function<std::set<std::string>(int)>& read_alone = {}) {
    const std::vector<int> entries = titled_entries(set);
    VisitChecks checks;
    checks.stale = true;
    const std::vector<EntryOutcome> out = run_visit(set, entries, kesta, checks);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        SCOPED_TRACE("set " + std::to_string(set) + " entry " + std::to_string(entries[k]) + " in order");
        EXPECT_TRUE(out[k].stale.empty()) << testing::PrintToString(out[k].stale);
        if (read_alone) {
            const std::set<std::string> read = read_alone(entries[k]);
            for (const std::string& f : out[k].read)
                EXPECT_TRUE(read.contains(f))
                    << "read in order, not alone: " << f << "\nalone: " << testing::PrintToString(read);
        }
        if (out[k].said.empty())
            continue;
        const std::vector<std::string> said_alone = alone(entries[k]);
        for (const std::string& s : out[k].said)
            EXPECT_TRUE(std::find(said_alone.begin(), said_alone.end(), s) != said_alone.end())
                << "said in order, not alone: " << s << "\nalone: " << testing::PrintToString(said_alone);
    }
}

} // namespace testsupport
