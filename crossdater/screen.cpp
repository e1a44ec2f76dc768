#include "crossdater/screen.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "crossdater/files.h"
#include "crossdater/store.h"
#include "platform/gfx.h"
#include "series/help.h"
#include "series/warn.h"

namespace vimoutil {

namespace {

constexpr int kScreenChoose = 5; // left button
constexpr int kHelp = 6;         // right or middle button

// Help box (80, 1770) - (1640, 2070), below the message strip, where no menu, list or caption
// lies: title at (88, 1792), text lines of height 20 from 40 units below the title, 30 apart,
// as many as the box holds.
constexpr int kHelpX1 = 80, kHelpY1 = 1770, kHelpX2 = 1640, kHelpY2 = 2070;
constexpr int kHelpTextX = 88, kHelpTitleY = 1792, kHelpFirstY = kHelpTitleY + 40, kHelpStep = 30;
constexpr int kHelpTextH = 20;
constexpr int kHelpRecords = 500;

// The box (x1, y1)-(x2, y2) in the current colour and pattern.
void scr_box(int x1, int y1, int x2, int y2) {
    const int xs[4] = {x1, x2, x2, x1};
    const int ys[4] = {y1, y1, y2, y2};
    gfx::areaf(xs, ys, 4);
}

// Filled in `fill`, bordered in colour 12; the solid pattern is left in force.
void framed_box(int x1, int y1, int x2, int y2, int fill) {
    gfx::setclr(fill);
    scr_box(x1, y1, x2, y2);
    gfx::setclr(12);
    gfx::shdpat(0);
    scr_box(x1, y1, x2, y2);
    gfx::shdpat(16);
}

// The message strip, cleared before a text is written on it. It lies below the lists and the
// edit table (to y 1640), the start menu's output-type row (to 1600), the list's note on files
// it cannot show (to 1665) and the page buttons (to 1700): a message leaves the row it is about
// in sight.
constexpr int kStripX1 = 300, kStripY1 = kStripTop, kStripX2 = 2100, kStripY2 = kStripBottom;

void clear_strip() {
    if (!gfx::output_open())
        return; // no window yet: the kit writes the text to stderr
    gfx::setclr(0);
    gfx::shdpat(16);
    scr_box(kStripX1, kStripY1, kStripX2, kStripY2);
    gfx::setclr(15);
}

// Waits for one key or mouse button; the pointer goes to msx, msy.
int read_key() { return gfx::csrpos(vimodata::msx, vimodata::msy); }

bool inside(int x1, int y1, int x2, int y2) {
    return x1 <= vimodata::msx && vimodata::msx <= x2 && y1 <= vimodata::msy && vimodata::msy <= y2;
}

// One record line of "Help.prn": end mark (0 = end record), button, message, text lines, title.
struct HelpRecord {
    int mark = 0, button = 0, message = 0, lines = 0;
    std::string title;
};

bool parse_record(const std::string& line, HelpRecord& r) {
    r.title = core::sub(line, 15, 80);
    return core::try_int_field(line, 1, 2, r.mark) && core::try_int_field(line, 3, 4, r.button) &&
           core::try_int_field(line, 7, 4, r.message) && core::try_int_field(line, 11, 4, r.lines);
}

// Shows the read error of "Help.prn" for the status in ios (end of file included).
void help_read_error() { io_err("Read", "Help.prn"); }

} // namespace

stand::Kit kit() {
    using namespace vimodata;
    stand::Kit k;
    k.b = &b;
    k.mtext = &mtext;
    k.madd = &madd;
    k.msx = &msx;
    k.msy = &msy;
    k.highlight = 14;
    k.label_dx = 5;
    k.name_keys = kNameKeys;
    k.name_dx = 5; // a typed name stands where its label will, clear of the box's left border
    k.number_dx = 8;
    k.status = false;
    k.strip_bottom = kStripBottom;
    k.strip_top = kStripTop;
    k.grid_top = 240;
    k.grid_right = 2700;
    k.row_h = 46;
    k.first_shown = sccc + 1;
    k.n_from_first = true;
    k.chosen = chok != 0 ? 14 : 11;
    k.last_chosen = chok != 0 ? 14 : 4;
    k.say = [](std::string_view text) { out_err(text); };
    return k;
}

void but_draw(int k, int colour) { stand::but_draw(kit(), k, "", colour); }

void mwrite(int k) { stand::mwrite(kit(), k); }

void graph_mes(std::string_view text) {
    using namespace vimodata;
    const auto& top = b(34);
    const auto& bottom = b(35);
    // A slot outside the table (none chosen yet) has no id to show.
    auto id = [](int slot) {
        return slot >= 1 && slot <= kSlots ? core::pad(nam(slot), kId) : std::string(kId, ' ');
    };
    gfx::setclr(15);
    gfx::messag(text, top.x2 + 10, top.y1 - 50);
    gfx::setclr(9);
    gfx::messag(id(tr1), top.x2 + 10, top.y1 + 12);
    gfx::setclr(12);
    gfx::messag(id(tr2), bottom.x2 + 10, bottom.y1 + 12);
    gfx::setclr(15);
}

void ch_disp(int ncols, int n, const core::Vec1<std::string>& names) {
    stand::ch_disp(kit(), ncols, n, names, vimodata::chs, vimodata::chc, 1);
}

void get_str(int k) { stand::get_str(kit(), k); }

void get_int(int k, int& value) { stand::get_int(kit(), k, value); }

bool typed_number(int k, int& value, int lo, int hi, std::string_view what, std::string_view unit,
                  const std::string& lo_set, const std::string& hi_set) {
    return stand::typed_number(kit(), k, value, lo, hi, what, unit, nullptr, lo_set, hi_set);
}

void out_err(std::string_view text) {
    clear_strip();
    stand::out_err(kit(), text);
}

void show_message(std::string_view text) {
    clear_strip();
    stand::show_message(kit(), text);
}

bool io_err(std::string_view label, std::string_view name) {
    gfx::setclr(15);
    if (vimodata::ios == 0)
        return false;
    // With the prompt of every other message, so that the click that answers it is not taken
    // for a click on the menu.
    const std::string text = core::io_error_text(label, name, vimodata::ios);
    core::heard(text);
    show_message(text);
    return true;
}

void mouse_click(int first, int last) {
    using namespace vimodata;
    int key = 0;
    // The help file describes the start menu: elsewhere its boxes would name other buttons and
    // cover the screen's own values (the lag table), so the help key is let pass there.
    const bool start_menu = first <= 94 && last >= 115;
    // A warning stays on the strip until the click: the screen has been drawn afresh.
    stand::draw_warning();
    while (key != kScreenChoose) {
        if (key == kHelp && start_menu) {
            vimo_help();
            stand::draw_warning(); // help is no action: a warning under its box shows again
        }
        key = read_key();
    }
    stand::action_came();
    mous = 0;
    for (int k = std::max(first, 1); k <= std::min(last, kButtons); ++k) {
        const auto& btn = b(k);
        if (btn.on != 0 && inside(btn.x1, btn.y1, btn.x2, btn.y2)) {
            mous = k;
            return;
        }
    }
}

void vimo_help() {
    using namespace vimodata;
    mous = 0;
    bool by_button = true;
    for (int k = 94; k <= 115 && mous == 0; ++k) {
        const auto& btn = b(k);
        if (btn.on != 0 && inside(btn.x1, btn.y1, btn.x2, btn.y2))
            mous = k;
    }
    if (mous == 0) {
        by_button = false;
        for (int k = 20; k <= 37 && mous == 0; ++k) {
            const auto& m = madd(k);
            if (inside(m.x1, m.y1, m.x2, m.y2))
                mous = k;
        }
    }

    const std::string path = stand::help_path("Help.prn");
    if (path.empty())
        return;
    rawfmt::TextFile in;
    if (!open_in(in, path, "Open"))
        return;
    std::string line;
    for (int h = 1; h <= 2; ++h) {
        if (!read_line(in, line)) {
            if (ios != -1)
                help_read_error();
            return;
        }
    }
    HelpRecord rec;
    bool found = false;
    for (int r = 1; r <= kHelpRecords && !found; ++r) {
        if (!read_line(in, line)) {
            if (ios != -1)
                help_read_error();
            return; // end of file: no record to show
        }
        if (!parse_record(line, rec)) {
            ios = EINVAL;
            help_read_error();
            return;
        }
        found = rec.mark == 0 || (by_button ? rec.button == mous : rec.message == mous);
        if (found)
            break;
        for (int t = 1; t <= rec.lines; ++t) {
            if (!read_line(in, line)) {
                if (ios != -1)
                    help_read_error();
                return;
            }
        }
    }
    if (!found)
        return;

    framed_box(kHelpX1, kHelpY1, kHelpX2, kHelpY2, 7);
    gfx::setclr(15);
    gfx::messag(core::pad(rec.title, 80), kHelpTextX, kHelpTitleY);
    gfx::height(kHelpTextH);
    for (int t = 1; t <= rec.lines; ++t) {
        const int y = kHelpFirstY + kHelpStep * (t - 1);
        if (y + kHelpTextH > kHelpY2)
            break;
        if (!read_line(in, line)) {
            if (ios != -1)
                help_read_error();
            break;
        }
        gfx::messag(core::pad(core::cut(line, 80), 80), kHelpTextX, y);
    }
    gfx::height(25);
}

} // namespace vimoutil
