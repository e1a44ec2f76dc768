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

namespace vimoutil {

namespace {

constexpr int kEnter = 13;
constexpr int kMinus = 45;
constexpr int kScreenChoose = 5; // left button
constexpr int kHelp = 6;         // right or middle button

// Message strip (300, 1550) - (2100, 1760); its texts at (310, 1560).
constexpr int kStripX = 310, kStripY = 1560;

// Help box (80, 1400) - (1640, 1700): title at (88, 1422), text lines of height 20 from 40 units
// below the title, 30 apart, as many as the box holds.
constexpr int kHelpX1 = 80, kHelpY1 = 1400, kHelpX2 = 1640, kHelpY2 = 1700;
constexpr int kHelpTextX = 88, kHelpTitleY = 1422, kHelpFirstY = kHelpTitleY + 40, kHelpStep = 30;
constexpr int kHelpTextH = 20;
constexpr int kHelpRecords = 500;

// Name grid.
constexpr int kGridX = 200, kGridY = 240, kGridW = 2500, kScrRowH = 46, kScrRows = 30;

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

// Waits for one key or mouse button; the pointer goes to msx, msy.
int read_key() { return gfx::csrpos(vimodata::msx, vimodata::msy); }

void clear_strip() {
    gfx::setclr(0);
    scr_box(300, 1550, 2100, 1760);
    gfx::setclr(15);
}

bool inside(int x1, int y1, int x2, int y2) {
    return x1 <= vimodata::msx && vimodata::msx <= x2 && y1 <= vimodata::msy && vimodata::msy <= y2;
}

// Reads key i of a typed field into position `pos` of button k's label and echoes the label
// up to it at (x, y).
int key_into(int k, int pos, int x, int y) {
    const int key = read_key();
    std::string& label = vimodata::b(k).label;
    label[static_cast<std::size_t>(pos - 1)] = static_cast<char>(key);
    gfx::messag(std::string_view(label).substr(0, static_cast<std::size_t>(pos)), x, y);
    return key;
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

void but_draw(int k, int colour) {
    const auto& btn = vimodata::b(k);
    const int fill = colour != 0 ? colour : (btn.hi != 0 ? 14 : 7);
    if (btn.on == 0)
        return;
    framed_box(btn.x1, btn.y1, btn.x2, btn.y2, fill);
    gfx::setclr(15);
    gfx::messag(core::pad(btn.label, vimodata::kLabel), btn.x1 + 5, btn.y1 + 12);
}

void mwrite(int k) {
    const auto& m = vimodata::madd(k);
    gfx::setclr(15);
    gfx::messag(core::pad(vimodata::mtext(k), vimodata::kLabel), m.x1, m.y1 + 15);
}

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
    using namespace vimodata;
    ncols = std::max(ncols, 1);
    const int m = std::min(n, kScrRows * ncols);
    const int w = kGridW / ncols;

    for (int i = 1; i <= chs; ++i) {
        const int p = chc(i) - sccc - 1;
        if (p < 0 || p >= m)
            continue;
        gfx::setclr(chok != 0 ? 14 : (i == chs ? 4 : 11));
        const int x = kGridX + w * (p / kScrRows), y = kGridY + kScrRowH * (p % kScrRows);
        scr_box(x, y, x + w, y + kScrRowH);
    }

    const int cols = (m - 1) / kScrRows + 1; // truncated toward zero: at least one column
    for (int c = 1; c <= cols; ++c) {
        const int xl = kGridX + w * (c - 1), xr = xl + w;
        const int r = std::min(kScrRows, m - kScrRows * (c - 1));
        gfx::setclr(2);
        for (int j = 0; j <= r; ++j)
            gfx::line(xl, kGridY + kScrRowH * j, xr, kGridY + kScrRowH * j);
        gfx::line(xl, kGridY, xl, kGridY + kScrRowH * r);
        gfx::line(xr, kGridY, xr, kGridY + kScrRowH * r);
        gfx::setclr(15);
        for (int row = 0; row < r; ++row) {
            const int e = sccc + kScrRows * (c - 1) + row + 1;
            if (e < 1 || e > names.size())
                break;
            gfx::messag(names(e), xl + 5, 252 + kScrRowH * row);
        }
    }
}

void get_str(int k) {
    auto& btn = vimodata::b(k);
    const std::string old = btn.label;
    btn.label.assign(vimodata::kLabel, ' ');
    but_draw(k, 0);
    int typed = vimodata::kNameKeys; // keys read, Enter included
    for (int i = 1; i <= vimodata::kNameKeys; ++i) {
        if (key_into(k, i, btn.x1, btn.y1 + 12) == kEnter) {
            btn.label[static_cast<std::size_t>(i - 1)] = ' ';
            typed = i;
            break;
        }
    }
    if (typed <= 2)
        btn.label = old;
}

void get_int(int k, int& value) {
    auto& btn = vimodata::b(k);
    gfx::height(30);
    btn.label.assign(vimodata::kLabel, ' ');
    btn.hi = 1;
    but_draw(k, 0);
    int sign = 1, v = 0, offset = 0, key = 0;
    const int x = btn.x1 + 8, y = btn.y1 + 12;
    for (int i = 1; i <= 6; ++i) {
        key = key_into(k, i + offset, x, y);
        if (i == 1 && key == kMinus) {
            sign = -1;
            offset = 1;
            key = key_into(k, 2, x, y);
        }
        if (key < 48 || key > 57)
            break;
        v = 10 * v + (key - 48);
    }
    gfx::height(25);
    if (key == kEnter)
        value = sign * v;
}

void out_err(std::string_view text) {
    gfx::setclr(15);
    gfx::messag(std::string(text) + " - hit key to continue", kStripX, kStripY);
    read_key();
    clear_strip();
}

bool io_err(std::string_view label, std::string_view name) {
    gfx::setclr(15);
    if (vimodata::ios == 0)
        return false;
    gfx::messag(core::io_error_text(label, core::rtrim(name), vimodata::ios), kStripX, kStripY);
    read_key();
    clear_strip();
    return true;
}

void mouse_click(int first, int last) {
    using namespace vimodata;
    int key = 0;
    while (key != kScreenChoose) {
        if (key == kHelp)
            vimo_help();
        key = read_key();
    }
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

    rawfmt::TextFile in;
    if (!open_in(in, "Help.prn", "Open"))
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
