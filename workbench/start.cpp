#include "workbench/start.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "compare/chrondata.h"
#include "compare/menu.h"
#include "compare/operations.h"
#include "core/leftovers.h"
#include "core/message.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "platform/gfx.h"
#include "platform/session.h"
#include "series/drawing.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "standardiser/rcs_menu.h"
#include "standardiser/srcs_menu.h"
#include "standardiser/start.h"
#include "standardiser/tree_menu.h"
#include "utils/list_file.h"
#include "utils/mouse.h"
#include "utils/options_file.h"
#include "utils/settings.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace zibprocs {

namespace {

constexpr int kJournal = 451, kList = 452, kStartFile = 453, kQuit = 454, kLast = 466;

// The window's size as opened (0 x 0 the default size); opened once per run.
struct Window {
    bool open = false;
    int w = 0, h = 0;
};
Window window;

// 1 when a file of that name is there to be read, else 0 (the flags fileok, lfileok, chronok).
int exists(const std::string& name) { return crcsutil::file_there(name) ? 1 : 0; }

std::string current_name() { return crcsutil::current_file(); }

// Opens the window at the options file's size the first time; later gives it the settings
// again, opened afresh when the size has changed.
void graphics() {
    using namespace detdata;
    if (!window.open || window.w != screenw || window.h != screenh) {
        gfx::window(0, 0, screenw, screenh);
        stand::graph_start("XWIN");
        window = {true, screenw, screenh};
    } else {
        stand::page_settings(25);
    }
    stand::use_drawing_defaults();
}

void set_label(int k, const char* text) { detdata::b(k).label = core::pad(text, detdata::kLabel); }

// While the window is not open yet: the messages and I/O errors said meanwhile are heard as
// always and kept in `held` for the window, in place of standard error. Without `held` nothing
// changes.
class Hold {
  public:
    explicit Hold(std::vector<std::string>* held) : on_(held != nullptr) {
        if (!on_)
            return;
        core::set_message_display([held](const std::string& text) { held->push_back(text); });
        core::set_io_error_display([held](std::string_view label, std::string_view name, int status) {
            const std::string text = core::io_error_text(label, name, status);
            core::heard(text);
            held->push_back(text);
            return true;
        });
    }
    ~Hold() {
        if (!on_)
            return;
        core::set_message_display(nullptr);
        core::set_io_error_display(nullptr);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    bool on_;
};

} // namespace

bool may_close() {
    // One warning for whatever a close would drop, and one second close that drops it.
    std::string text = kestaprocs::srcs_warning(stand::kCloseAction);
    const std::string series =
        chron::drop_warning("Closing the window", chron::unsaved_series(), stand::kCloseAction);
    if (!series.empty())
        text += (text.empty() ? "" : "; ") + series;
    return stand::close_once(text);
}

bool start_initt() {
    using namespace detdata;
    fill_set_labels();

    // The options file gives the window its size, so it is read before the window opens: what
    // it says then is held and shown in the window.
    std::vector<std::string> held;
    {
        const Hold hold(window.open ? nullptr : &held);
        fileok = exists(crcsutil::kDefaultFile);
        if (fileok == 0)
            crcsutil::write_first_default();
        crcsutil::read_default();
    }
    set_label(kJournal, journal != 0 ? "Journal On" : "Journal Off");
    graphics();
    for (const std::string& text : held)
        stand::show_message(stand::kit(), text);

    // The list and its current file are read in the window, as Kesta reads them: what they
    // refused is said before the user works on the series.
    return kestaprocs::read_list_and_file();
}

void start_menu() {
    using namespace detdata;
    lnam = "ars.fil";
    start_initt();
    core::say_leftovers("."); // what saves cut short here left

    for (int pass = 1; pass <= 10000; ++pass) {
        gfx::erase();
        stand::but_draw(kJournal, "");
        kestaprocs::draw_start_common(kLast);
        crcsutil::mouse_click(13, kJournal, kLast);

        const int k = mous;
        if (k == kJournal) {
            journal = journal != 0 ? 0 : 1;
            set_label(kJournal, journal != 0 ? "Journal On" : "Journal Off");
        } else if (k == kList) {
            const crcsutil::UserState before = crcsutil::keep_user_state();
            if (kestaprocs::typed_list_name() && !start_initt())
                kestaprocs::put_back(before);
        } else if (k == kStartFile) {
            kestaprocs::choose_start_file();
            if (sccc > nfil - 150)
                sccc = 1;
        } else if (k == kQuit) {
            if (chron::may_drop("Quit", "Quit", chron::unsaved_series()))
                return;
        } else if (k == 455) {
            if (!crcsutil::have_data())
                continue;
            kestaprocs::detrend_menu();
            crcsutil::read_default();
            crcsutil::new_chron(1);
            chronok = exists(current_name());
        } else if (k == 456) {
            kestaprocs::rcs_menu();
        } else if (k == 457) {
            chron_menu();
        } else if (k >= 458 && k <= kLast) {
            // Leaving the browser reads and standardises the user's current file again.
            tfigs_menu(k - 457);
            chronok = exists(current_name());
        }
    }
}

int sylvor() {
    core::set_program(core::Program::sylvor);
    detdata::reset_options(); // Sylvor's label tables of the tree adjustment and group chronologies
    // Until the window opens, stops go to standard error without a wait (the start's messages
    // are held for the window, start_initt).
    core::set_stop_display(nullptr);
    core::set_message_display(nullptr);
    window = {};
    return gfx::run_window(
        [] {
            gfx::set_close_guard(may_close);
            zib_setup();
            start_menu();
        },
        [] {
            if (window.open)
                gfx::hold_stop_text();
        });
}

} // namespace zibprocs
