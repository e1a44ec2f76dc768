#include "crossdater/edit.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "crossdater/copies.h"
#include "crossdater/files.h"
#include "crossdater/readers.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"
#include "crossdater/writers.h"
#include "platform/gfx.h"
#include "series/raw_format.h"

namespace vimoutil {

namespace {

constexpr int kEditPasses = 10000;
constexpr int kMaxCols = 5; // series shown (buttons 126 .. 131 include "All Trees")
// The table's grid: 30 rows 46 high from y 240 to its bottom line at 1620; the click box of
// button 132 reaches 1640, and a click below the bottom line names no row.
constexpr int kTop = 240, kEditRowH = 46, kRowsShown = 30, kBottom = kTop + kEditRowH * kRowsShown;
constexpr int kBoxBottom = 1640;
constexpr int kNoBackupX = 200, kNoBackupY = 1650;      // under the table: what to do without Edit.raw
constexpr int kStepCaptionX = 1200, kStepCaptionY = 45; // right of the step buttons 120 .. 125
constexpr const char* kBackup = "Edit.raw";

// The last pool position in use, working copies included.
int edit_pool_end() {
    using namespace vimodata;
    ad(nd + 2) = ad(nd + 1) + yr(nd + 1);
    ad(nd + 3) = ad(nd + 2) + yr(nd + 2);
    return ad(nd + 3) - 1;
}

// The series of "Edit.raw" in order, as Vimo's Tucson reader reads them; false after the error
// box when it cannot be read or gives fewer than `count`.
bool read_backup(std::vector<rawfmt::ParsedSeries>& out, int count) {
    using namespace vimodata;
    rawfmt::TextFile in;
    if (!in.open(kBackup)) {
        ios = ENOENT;
        io_err("Open", kBackup);
        return false;
    }
    // What the parse says is shown only when the restore fails: the backup holds series of the
    // store, whose notes (years after this one, a mean wider than trees grow) were said when
    // they were read. A failed read the parse boxes (the file empty, a read error) is not boxed
    // again.
    const rawfmt::Report shown = report();
    std::vector<std::function<void()>> held;
    bool io_said = false;
    const rawfmt::Report said{
        [&](const std::string& text) { held.push_back([&shown, text] { shown.message(text); }); },
        [&](std::string_view label, std::string_view name, int status) {
            io_said = true;
            held.push_back([&shown, l = std::string(label), n = std::string(name), status] {
                shown.io_error(l, n, status);
            });
            return true;
        }};
    rawfmt::Problems problems(kBackup, said);
    rawfmt::Parsed got = parse_raw(in, kBackup, rawfmt::Layout::tucson, 0, ParseFor::backup, problems);
    problems.close();
    const bool whole = got.read_error == 0 && !io_said && static_cast<int>(got.series.size()) >= count;
    if (whole) {
        out = std::move(got.series);
        return true;
    }
    for (const auto& say : held)
        say();
    if (got.read_error == 0 && !io_said) {
        ios = problems.shown() > 0 ? EINVAL : -1; // a series refused, or the file ended
        io_err(got.series.empty() ? "Read" : "Read2", kBackup);
    }
    return false;
}

} // namespace

bool edit_write() {
    using namespace vimodata;
    OutFile out;
    if (!out.open(kBackup, false, "Open"))
        return false;
    // Through the one writer of Tucson records, so that ids the layout changes never repeat in the
    // file; the backup is read back by position, not by id.
    std::vector<int> slots;
    for (int i = 1; i <= chs; ++i)
        slots.push_back(chc(i));
    write_rrecs(slots, out, kBackup);
    const bool written = out.ok();
    ios = 0;
    out.close();
    return written && ios == 0;
}

bool edit_read() {
    using namespace vimodata;
    std::vector<rawfmt::ParsedSeries> saved;
    if (!read_backup(saved, chs))
        return false;
    long long growth = 0;
    for (int i = 1; i <= chs; ++i)
        growth += static_cast<long long>(saved[static_cast<std::size_t>(i - 1)].mm.size()) - yr(chc(i));
    if (edit_pool_end() + growth > kPool) {
        out_err("Would be too many rings");
        return false;
    }
    for (int i = 1; i <= chs; ++i) {
        const int k = chc(i);
        const auto& s = saved[static_cast<std::size_t>(i - 1)];
        const int n = static_cast<int>(s.mm.size());
        const int d = n - yr(k);
        if (d != 0) {
            const int end = edit_pool_end();
            if (d > 0)
                for (int p = end; p >= ad(k + 1); --p) {
                    x(p + d) = x(p);
                    xok(p + d) = xok(p);
                    tx(p + d) = tx(p);
                    ax(p + d) = ax(p);
                }
            else
                for (int p = ad(k + 1); p <= end; ++p) {
                    x(p + d) = x(p);
                    xok(p + d) = xok(p);
                    tx(p + d) = tx(p);
                    ax(p + d) = ax(p);
                }
            for (int j = k + 1; j <= nd + 3; ++j)
                ad(j) += d;
        }
        yr(k) = n;
        fy(k) = s.first;
        ly(k) = s.first + n - 1;
        int j = 0;
        for (const double w : s.mm) {
            const int p = ring_pos(k, ++j);
            x(p) = w;
            xok(p) = w >= 0.0 ? 1 : 0;
            tx(p) = ax(p) = 1.0;
        }
    }
    if (nc >= 1)
        mdet_miss(1, nc);
    return true;
}

void edit_setup() {
    using namespace vimodata;
    chs = std::clamp(chs, 1, kMaxCols);
    edit_pool_end(); // the working copies' start indexes packed: inserts move the pool through them
    edtree = chc(1);
    edcol = 1;
    for (int k = 132; k <= 134; ++k)
        b(k).on = 1;
    b(133).hi = b(134).hi = 0;
    edcols = chs + 1; // "All Trees" is always there, so the table can scroll
    for (int k = 126; k <= 131; ++k) {
        b(k).on = k <= 125 + edcols ? 1 : 0;
        b(k).hi = k == 126 ? 1 : 0;
        b(k).label.assign(kLabel, ' ');
    }
    for (int i = 1; i <= chs; ++i)
        b(125 + i).label = core::pad(nam(chc(i)), kLabel);
    b(126 + chs).label = core::pad("All Trees", kLabel);
    edfs = std::min(std::max(fs, fy(edtree)), ly(edtree) - 29);
}

void edit_disp() {
    using namespace vimodata;
    if (edcol <= chs) {
        b(132).x1 = 200 + 250 * edcol;
        b(132).x2 = 450 + 250 * edcol;
        const int xs[4] = {b(132).x1, b(132).x2, b(132).x2, b(132).x1};
        const int ys[4] = {kTop, kTop, kBottom, kBottom}; // the column down to the bottom line
        gfx::setclr(7);
        gfx::areaf(xs, ys, 4);
    }
    gfx::setclr(2);
    for (int c = 0; c <= edcols; ++c)
        gfx::line(200 + 250 * c, kTop, 200 + 250 * c, kBottom);
    for (int r = 0; r <= kRowsShown; ++r)
        gfx::line(200, kTop + kEditRowH * r, 200 + 250 * edcols, kTop + kEditRowH * r);
    gfx::setclr(15);
    gfx::messag("Years", 210, 210);
    for (int r = 1; r <= kRowsShown; ++r)
        gfx::messag(core::fmt_i(edfs + r - 1, 5), 210, 248 + 46 * (r - 1));
    for (int i = 1; i <= chs; ++i) {
        const int k = chc(i);
        for (int r = std::max(1, fy(k) - edfs + 1); r <= std::min(kRowsShown, ly(k) - edfs + 1); ++r) {
            const int j = edfs + r - 1 - fy(k) + 1;
            gfx::messag(core::fmt_i(core::nint(x(ring_pos(k, j)) * 1000.0), 5), 240 + 250 * i,
                        248 + 46 * (r - 1));
        }
    }
}

void edit_scr(int step) {
    using namespace vimodata;
    if (edcol >= 1 && edcol <= chs) {
        const int k = chc(edcol);
        // The other series' years: the series may move as far as keeps the store within
        // kYears years, and where the store is already wider, no further than it stands.
        int first = fy(k), last = ly(k);
        bool any = false;
        for (int j = 1; j <= nd; ++j) {
            if (j == k)
                continue;
            first = any ? std::min(first, fy(j)) : fy(j);
            last = any ? std::max(last, ly(j)) : ly(j);
            any = true;
        }
        const int lo = last - kYears + 1, hi = first + kYears - yr(k);
        const int f = any ? std::clamp(fy(k) + step, std::min(lo, fy(k)), std::max(hi, fy(k))) : fy(k) + step;
        ly(k) += f - fy(k);
        fy(k) = f;
        return;
    }
    int fmin = fy(chc(1)), lmax = ly(chc(1));
    for (int i = 2; i <= chs; ++i) {
        fmin = std::min(fmin, fy(chc(i)));
        lmax = std::max(lmax, ly(chc(i)));
    }
    edfs = std::min(std::max(fmin - 1, edfs + step), lmax - 28);
}

bool edit_cell(int row) {
    using namespace vimodata;
    insdel = edfs + row;
    const int k = edtree, f = fy(k), l = ly(k);
    bool changed = false;
    if (b(133).hi != 0) {
        if (insdel >= f && insdel <= l + 1)
            changed = ins_year(k, false);
    } else if (b(134).hi != 0) {
        if (insdel >= f && insdel <= l)
            changed = del_year(k);
    } else if (insdel >= f && insdel <= l) {
        auto& box = b(132);
        box.y1 = kTop + row * kEditRowH;
        box.y2 = box.y1 + kEditRowH;
        int v = -1; // nothing typed
        if (typed_number(132, v, 0, 9998, "Ring width", " (0.001 mm)")) {
            const int p = ring_pos(k, insdel - f + 1);
            changed = xok(p) != 1 || x(p) != v / 1000.0;
            x(p) = v / 1000.0;
            xok(p) = 1; // a typed value is a measurement
        }
        box.y1 = kTop;
        box.y2 = kBoxBottom;
        box.hi = 0;
        box.label.assign(kLabel, ' ');
    }
    return changed;
}

} // namespace vimoutil

namespace vimoprocs {

void edit_menu() {
    using namespace vimodata;
    using namespace vimoutil;
    const bool backup = edit_write();
    b(136).on = b(137).on = backup ? 1 : 0; // nothing to restore from without the backup
    const int unsaved_before = unsaved;     // what "Quit" and "Reset" return to
    edit_setup();
    for (int pass = 1; pass <= kEditPasses; ++pass) {
        gfx::erase();
        for (int k = 120; k <= 137; ++k)
            if (k != 132)
                but_draw(k);
        edit_disp();
        mwrite(40);
        if (backup) {
            mwrite(41);
            mwrite(42);
        } else { // where Quit and Reset would be: why they are not
            gfx::setclr(15);
            gfx::messag("Quit off: no Edit.raw", madd(41).x1, madd(41).y1 + 15);
            gfx::messag("Reset off: no Edit.raw", madd(42).x1, madd(42).y1 + 15);
            gfx::messag(
                "No Edit.raw: Exit keeps the edits and nothing undoes them; make Edit.raw writable and "
                "open the table again to undo",
                kNoBackupX, kNoBackupY);
        }
        // What the step buttons do with the column selected now.
        gfx::setclr(15);
        gfx::messag(edcol <= chs ? "Steps re-date " + core::trim(nam(chc(edcol)))
                                 : std::string("Steps scroll the table"),
                    kStepCaptionX, kStepCaptionY);
        if (b(133).hi != 0 && b(133).on != 0)
            mwrite(9);
        if (b(134).hi != 0 && b(134).on != 0)
            mwrite(39);
        mouse_click(120, 137);
        switch (mous) {
        case 120:
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
            if (edcol <= chs)
                unsaved = 1; // re-dates a series
            edit_scr(vv((mous - 120 + 1) % 6 + 1));
            break;
        case 126:
        case 127:
        case 128:
        case 129:
        case 130:
        case 131:
            for (int k = 126; k <= 131; ++k)
                b(k).hi = k == mous ? 1 : 0;
            edcol = mous - 125;
            if (edcol <= chs) {
                b(132).on = b(133).on = b(134).on = 1;
                edtree = chc(edcol);
            } else {
                b(132).on = b(133).on = b(134).on = 0;
            }
            break;
        case 133:
            b(133).hi = b(133).hi != 0 ? 0 : 1;
            if (b(133).hi != 0)
                b(134).hi = 0;
            break;
        case 134:
            b(134).hi = b(134).hi != 0 ? 0 : 1;
            if (b(134).hi != 0)
                b(133).hi = 0;
            break;
        case 132:
            // The row drawn under the pointer: the grid's rows, not the click box's.
            if (msy >= kTop && msy < kBottom && edit_cell((msy - kTop) / kEditRowH))
                unsaved = 1;
            break;
        case 135:
            pass = kEditPasses;
            break;
        case 136:
            if (edit_read())
                unsaved = unsaved_before;
            pass = kEditPasses;
            break;
        case 137:
            if (edit_read())
                unsaved = unsaved_before;
            break;
        default:
            break;
        }
    }
    b(136).on = b(137).on = 1;
}

} // namespace vimoprocs
