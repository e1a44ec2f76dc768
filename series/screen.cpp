#include "series/screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/fields.h"
#include "core/message.h"
#include "core/stop.h"
#include "core/text.h"
#include "platform/gfx.h"

namespace detdata {

void reset_screen() { core::renew(screen_data); }

} // namespace detdata

namespace stand {

LabelHeight::LabelHeight() : saved_(gfx::text_height()) { gfx::height(kLabelHeight); }
LabelHeight::~LabelHeight() { gfx::height(saved_); }

namespace {

constexpr int kEnter = 13;
constexpr int kMinus = 45;
constexpr int kPoint = 46;
constexpr int kStatus = 268; // status box: message and button 268

// Message strip shared by the error and message boxes.
constexpr int kStripX = 310, kStripY = 1560;

bool digit(int key) { return key >= 48 && key <= 57; }

// The box (x1, y1)-(x2, y2) as a polygon, in the current colour and pattern.
void screen_box(int x1, int y1, int x2, int y2) {
    const int xs[4] = {x1, x2, x2, x1};
    const int ys[4] = {y1, y1, y2, y2};
    gfx::areaf(xs, ys, 4);
}

// Waits for one key or mouse button; the cursor position goes to msx, msy.
int read_key() { return gfx::csrpos(detdata::msx, detdata::msy); }

// The status box showing `text`, made visible.
void status(std::string_view text) {
    mwrite(kStatus);
    but_draw(kStatus, text);
    gfx::sendbf();
}

// Key code as the one character with that code.
char as_char(int key) { return static_cast<char>(key); }

// Echoes the first n characters of button k's label at its text position.
void echo(int k, int n) {
    const auto& btn = detdata::b(k);
    gfx::messag(std::string_view(btn.label).substr(0, static_cast<std::size_t>(n)), btn.x1 + 10, btn.y1 + 12);
}

// Reads a key into position i of button k's label and echoes the label up to it.
int key_into(int k, int i) {
    const int key = read_key();
    detdata::b(k).label[static_cast<std::size_t>(i - 1)] = as_char(key);
    echo(k, i);
    return key;
}

// Button k emptied and highlighted for a typed number.
void open_number(int k) {
    detdata::b(k).label.assign(detdata::kLabel, ' ');
    detdata::b(k).hi = 1;
    but_draw(k, "");
}

} // namespace

void but_draw(int k, std::string_view text) {
    const auto& btn = detdata::b(k);
    const int fill = btn.hi != 0 ? detdata::bhigh : 7;
    if (btn.on == 0)
        return;
    gfx::setclr(fill);
    screen_box(btn.x1, btn.y1, btn.x2, btn.y2);
    gfx::setclr(12);
    gfx::shdpat(0);
    screen_box(btn.x1, btn.y1, btn.x2, btn.y2);
    gfx::shdpat(16);
    gfx::setclr(15);
    const LabelHeight label_height;
    if (text.find_first_not_of(' ') != std::string_view::npos)
        gfx::messag(text, btn.x1 + 10, btn.y1 + 12);
    else
        gfx::messag(core::pad(btn.label, detdata::kLabel), btn.x1 + 10, btn.y1 + 12);
}

void mwrite(int k) {
    const auto& m = detdata::madd(k);
    gfx::setclr(15);
    const LabelHeight label_height;
    gfx::messag(core::pad(detdata::mtext(k), detdata::kLabel), m.x1, m.y1 + 15);
}

void get_str(int k) {
    const LabelHeight label_height; // the typed name echoes at the label's size
    status("Input Name");
    const std::string old = detdata::b(k).label;
    std::string& label = detdata::b(k).label;
    label.assign(detdata::kLabel, ' ');
    but_draw(k, "");
    int typed = detdata::kLabel; // keys read, Enter included
    for (int i = 1; i <= detdata::kLabel; ++i) {
        const int key = key_into(k, i);
        if (key == kEnter) {
            label[static_cast<std::size_t>(i - 1)] = ' ';
            typed = i;
            break;
        }
    }
    // Fewer than two characters before Enter keep the old name.
    if (typed <= 2)
        label = core::pad(old, detdata::kLabel);
    status("Running");
}

void get_real(int k, double& value) {
    status("Input Real");
    gfx::height(25);
    value = 0.0;
    bool whole = true; // still in the integer part
    double scale = 0.1;
    double sign = 1.0;
    open_number(k);
    int key = 0;
    for (int i = 1; i <= 9; ++i) {
        key = key_into(k, i);
        if (i == 1 && key == kMinus) {
            sign = -1.0;
        } else if (key == kPoint && whole) {
            whole = false;
        } else if (!digit(key)) {
            break;
        } else {
            const int d = key - 48;
            if (whole) {
                value = value * 10.0 + d;
            } else {
                value += d * scale;
                scale *= 0.1;
            }
        }
    }
    value = key == kEnter ? value * sign + 0.0 : -999999.0; // + 0.0: a lone minus gives 0, not -0
    gfx::height(25);
    status("Running");
}

void get_int(int k, int& value) {
    status("Input Integer");
    gfx::height(30);
    int n = 0;
    int sign = 1;
    int offset = 0;
    open_number(k);
    int key = 0;
    for (int i = 1; i <= 6; ++i) {
        key = key_into(k, i + offset);
        if (i == 1 && key == kMinus) {
            // The minus does not count among the six keys.
            sign = -1;
            offset = 1;
            key = key_into(k, 2);
        }
        if (!digit(key))
            break;
        n = n * 10 + (key - 48);
    }
    gfx::height(25);
    if (key == kEnter)
        value = n * sign;
    status("Running");
}

namespace {

// Name grid geometry: 30 rows of 50 units from (200, 200); the columns share the width up to
// gright(1), truncated to whole units.
constexpr int kRows = 30, kRowH = 50, kX0 = 200, kY0 = 200;

int column_width(int ncol) { return ncol >= 1 ? (detdata::gright(1) - kX0) / ncol : 0; }

} // namespace

int ch_cell(int ncol, int x, int y) {
    const int w = column_width(ncol);
    if (w <= 0 || x < kX0 || y < kY0)
        return -1;
    const int c = (x - kX0) / w, r = (y - kY0) / kRowH;
    if (c >= ncol || r >= kRows)
        return -1;
    return kRows * c + r;
}

void ch_disp(int ncol, int n, const core::Vec1<std::string>& names, int chs, const core::Vec1<int>& chc,
             int mode) {
    const int w = column_width(ncol);
    const int s = std::min(n, kRows * ncol);
    const int sccc = detdata::sccc;

    // Chosen entries inside the shown range.
    gfx::setclr(14);
    for (int j = 1; j <= chs; ++j) {
        const int p = chc(j) - sccc;
        if (p >= 0 && p < s) {
            const int x = kX0 + (p / kRows) * w, y = kY0 + (p % kRows) * kRowH;
            screen_box(x, y, x + w, y + kRowH);
        }
    }

    // Ruling: an empty list still has the top line of its first column.
    const int cols = (s - 1) / kRows + 1;
    gfx::setclr(2);
    for (int c = 1; c <= cols; ++c) {
        const int x = kX0 + (c - 1) * w;
        const int r = std::min(kRows, s - kRows * (c - 1));
        for (int j = 0; j <= r; ++j)
            gfx::line(x, kY0 + kRowH * j, x + w, kY0 + kRowH * j);
        if (r > 0) {
            gfx::line(x, kY0, x, kY0 + kRowH * r);
            gfx::line(x + w, kY0, x + w, kY0 + kRowH * r);
        }
    }

    gfx::setclr(15);
    const LabelHeight label_height;
    for (int c = 1; c <= cols; ++c) {
        const int x = kX0 + (c - 1) * w + 5;
        const int last = std::min(n - sccc + 1, kRows * c) - 1;
        for (int i = kRows * (c - 1); i <= last; ++i) {
            const int y = 212 + kRowH * (i - kRows * (c - 1));
            switch (mode) {
            case 1:
                gfx::messag(names(sccc + i), x, y);
                break;
            case 2:
                gfx::messag(names(detdata::tre(sccc + i)), x, y);
                break;
            case 3: {
                const int t = detdata::tre(sccc + i);
                detdata::mess = core::pad(core::pad(names(t), 12) + "R" +
                                              core::fmt_i(detdata::trr(t), 2, core::Ovf::stars) + " D" +
                                              core::fmt_i(detdata::trm(t), 2, core::Ovf::stars),
                                          25);
                gfx::messag(detdata::mess, x, y);
                break;
            }
            default:
                break;
            }
        }
    }
}

bool io_err(std::string_view label, std::string_view name) {
    gfx::setclr(15);
    if (detdata::ios == 0)
        return false;
    const LabelHeight label_height;
    const std::string text =
        std::string(label) + core::rtrim(name) + " fail err =" + core::fmt_i(detdata::ios, 6);
    core::heard(text);
    gfx::messag(text, kStripX, kStripY);
    read_key();
    gfx::setclr(0);
    screen_box(300, 1550, 2100, 1760);
    gfx::setclr(15);
    return true;
}

namespace {
// The message strip: the text, a key wait, the strip cleared.
void show_message(std::string_view text) {
    // Before a program's window opens there is no strip to show it in, nor a key to wait for.
    if (!gfx::output_open()) {
        std::fprintf(stderr, "%s\n", std::string(text).c_str());
        return;
    }
    gfx::setclr(15);
    const LabelHeight label_height;
    gfx::messag(std::string(text) + " - hit key to continue", kStripX, kStripY);
    read_key();
    gfx::setclr(0);
    screen_box(300, 1550, 2100, 1610);
    gfx::setclr(15);
}
} // namespace

void out_err(std::string_view text) {
    core::heard(std::string(text));
    show_message(text);
}

void install_displays() {
    core::set_stop_display([](const std::string& text) {
        gfx::setclr(15);
        const LabelHeight label_height;
        gfx::messag(text, kStripX, kStripY);
        gfx::sendbf();
    });
    core::set_message_display([](const std::string& text) { show_message(text); });
    core::set_io_error_display([](std::string_view label, std::string_view name, int status) {
        detdata::ios = status;
        return io_err(label, name);
    });
}

void graph_start(const std::string& device) {
    gfx::metafl(device);
    gfx::setpag("DA4L");
    gfx::scrmod("REVERS");
    gfx::disini();
    page_settings(25);
    install_displays();
}

void page_settings(int text_height) {
    gfx::winmod("NONE");
    gfx::csrmod("READ", "POS");
    gfx::setvlt("VGA");
    gfx::simplx();
    gfx::height(text_height);
    gfx::shdpat(16);
}

void axis_settings(int name_height) {
    gfx::ticpos("REVERS", "XY");
    gfx::hname(name_height);
    gfx::labdig(-1, "X");
    gfx::ticks(10, "X");
    gfx::ticks(5, "Y");
}

} // namespace stand
