#include "standardiser/start.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/leftovers.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "platform/session.h"
#include "reports/rfigs.h"
#include "series/drawing.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "standardiser/browser.h"
#include "standardiser/rcs_menu.h"
#include "standardiser/srcs_menu.h"
#include "standardiser/tables.h"
#include "standardiser/tree_menu.h"
#include "utils/list_file.h"
#include "utils/mouse.h"
#include "utils/options_file.h"

namespace kestaprocs {

namespace {

constexpr int kList = 452, kStartFile = 453, kQuit = 454, kStartLast = 465;

// 1 when a file of that name is there to be read, else 0 (the flags fileok, lfileok, chronok).
int exists(const std::string& name) { return crcsutil::file_there(name) ? 1 : 0; }

std::string current_name() { return crcsutil::current_file(); }

} // namespace

void draw_start_common(int last) {
    using namespace detdata;
    // The flags are taken afresh at every draw: a menu left since (RCS Detrend, a browser) may
    // have read the list or the file, or either may have gone.
    lfileok = exists(core::rtrim(lnam));
    chronok = exists(current_name());
    stand::but_draw(kList, lnam);
    stand::mwrite(303);
    if (lfileok != 1)
        stand::mwrite(306);
    stand::name_draw(kStartFile, current_name());
    stand::mwrite(304);
    if (chronok != 1)
        stand::mwrite(305);
    stand::but_draw(kQuit, "");
    stand::mwrite(307);
    for (int k = 455; k <= last; ++k) {
        stand::but_draw(k, "");
        stand::mwrite(k - 147);
    }
}

bool typed_list_name() {
    using namespace detdata;
    stand::get_str(kList);
    // A name of at most two characters changes nothing; a longer one is taken whole.
    const std::string typed = core::rtrim(b(kList).label);
    if (typed.size() <= 2)
        return false;
    lnam = typed;
    return true;
}

bool read_list_and_file() {
    using namespace detdata;
    lfileok = exists(core::rtrim(lnam));
    if (lfileok == 0)
        return true;
    const bool loaded = nc >= 1; // another file's series, to keep when this list's file fails
    if (!crcsutil::read_list())
        return false;
    chronok = exists(current_name());
    if (chronok == 0 && !loaded)
        return true;
    if (crcsutil::read_current()) {
        stand::detrend();
        return true;
    }
    return !loaded;
}

void put_back(const crcsutil::UserState& before) {
    using namespace detdata;
    crcsutil::put_list(before);
    lfileok = exists(core::rtrim(lnam));
    chronok = exists(current_name());
}

void choose_start_file() {
    using namespace detdata;
    const crcsutil::UserState before = crcsutil::keep_user_state();
    name_menu(1);
    chronok = exists(current_name());
    if (cf == before.cf)
        return;
    const bool loaded = nc >= 1;
    if (chronok == 0 && !loaded)
        return;
    if (crcsutil::read_current())
        stand::detrend();
    else if (loaded)
        put_back(before);
}

bool start_initt() {
    using namespace detdata;
    vantle::vantle_val();
    rfigs::rfig_val();

    fileok = exists(crcsutil::kDefaultFile);
    if (fileok == 0)
        crcsutil::write_first_default();
    crcsutil::read_default();
    return read_list_and_file();
}

void start_menu() {
    using namespace detdata;
    lnam = "ars.fil";
    start_initt();
    core::say_leftovers("."); // what saves cut short here and in the folders within (work/) left

    for (int pass = 1; pass <= 10000; ++pass) {
        gfx::erase();
        draw_start_common(kStartLast);
        stand::mwrite(319);
        crcsutil::mouse_click(13, kList, kStartLast);

        const int k = mous;
        if (k == kList) {
            const crcsutil::UserState before = crcsutil::keep_user_state();
            if (typed_list_name() && !start_initt())
                put_back(before);
        } else if (k == kStartFile) {
            choose_start_file();
        } else if (k == kQuit) {
            return;
        } else if (k == 455) {
            if (!crcsutil::have_data())
                continue;
            detrend_menu();
            crcsutil::read_default();
            crcsutil::new_chron(1);
        } else if (k == 456) {
            rcs_menu();
        } else if (k >= 457 && k <= kStartLast) {
            tfigs_menu(k - 456);
        }
    }
}

int kesta() {
    core::set_program(core::Program::kesta);
    bool window = false;
    return gfx::run_window(
        [&] {
            stand::graph_start("XWIN");
            window = true;
            // The close button warns once before hand-made RCS curve assignments are dropped.
            gfx::set_close_guard(srcs_may_close);
            stand::use_drawing_defaults();
            kesta_setup();
            start_menu();
        },
        [&] {
            if (window)
                gfx::hold_stop_text();
        });
}

} // namespace kestaprocs
