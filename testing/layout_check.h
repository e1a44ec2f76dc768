// Test support: the layout check of every screen a run shows. At each wait for input (and on
// demand) the texts of the page are checked against each other and against the boxes and axis
// frames around them, by the ink each text covers (gfx::test::extent):
// - no two visible texts overlap (a text that a later solid fill covers wholly is hidden), and
//   texts on one line keep half a character apart, so that they do not read as one;
// - no solid rectangle drawn after a text in a colour (a bar, a box) covers part of it, and no
//   text is written over a coloured rectangle or area filled inside an axis frame (a bar of a
//   plot, a sample-depth profile);
// - a text that starts inside an outlined box (a button) stays inside it, and no other text
//   reaches into the box or ends or starts within half a character of it on its line;
// - with message boxes given (message_boxes), a message written at its place stays in its box;
// - a text written for one axis frame does not reach into another frame of the page;
// - a message of the strip (a text ending with " - hit key to continue", or any text written at
//   the place of Kesta's and Sylvor's strip text) reaches into no axis frame: it is never
//   written across a plot;
// - no text leaves the page.
// The documented layouts put a few texts so on purpose: those are listed as allowances, each
// with its reason (the screen kit's own below, a screen's or figure's own passed in).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/help.h"
#include "series/screen.h"
#include "testing/frame_check.h"

namespace testsupport {

// Texts `a` and `b` (trimmed) may overlap; with `b` empty, `a` may leave its box or frame or the
// page. With x >= 0 the allowance holds for the texts written at (x, y) only, and an empty `a`
// stands for any text there.
struct LayoutAllowance {
    std::string a, b;
    std::string why;
    int x = -1, y = -1;

    bool holds(const gfx::test::Text& t) const {
        return (a.empty() || core::trim(t.text) == a) && (x < 0 || (t.x == x && t.y == y));
    }
};

// The screen kit's texts that its documented boxes do not hold.
inline const std::vector<LayoutAllowance>& kit_allowances() {
    static const std::vector<LayoutAllowance> v = {
        {"Input Integer", "", "the status text of a typed integer is wider than the status box (150 to 400)"},
    };
    return v;
}

// Not yet mended: places where a documented box is too small for what is documented to go in it,
// which need a decision on the layout before they can change. Delete a line once it is mended.
inline const std::vector<LayoutAllowance>& known_faults() {
    static const std::vector<LayoutAllowance> v = {};
    return v;
}

// Kesta's and Sylvor's message boxes with their texts (detdata), for LayoutCheck::message_boxes.
inline std::vector<std::pair<std::string, gfx::test::Frame>> kit_message_boxes() {
    std::vector<std::pair<std::string, gfx::test::Frame>> v;
    for (int k = 1; k <= detdata::mtext.size(); ++k) {
        const detdata::Box& m = detdata::madd(k);
        if (!core::trim(detdata::mtext(k)).empty() && m.x2 > m.x1)
            v.push_back(
                {core::trim(detdata::mtext(k)), {double(m.x1), double(m.y1), double(m.x2), double(m.y2)}});
    }
    return v;
}

class LayoutCheck {
  public:
    // Checks every screen shown from now on, until destroyed.
    explicit LayoutCheck(std::vector<LayoutAllowance> allowed = {}) : allowed_(std::move(allowed)) {
        allowed_.insert(allowed_.end(), kit_allowances().begin(), kit_allowances().end());
        allowed_.insert(allowed_.end(), known_faults().begin(), known_faults().end());
        gfx::test::on_wait([this] { check(); });
    }
    ~LayoutCheck() { gfx::test::on_wait(nullptr); }
    LayoutCheck(const LayoutCheck&) = delete;
    LayoutCheck& operator=(const LayoutCheck&) = delete;

    // Names the screens checked from now on in the faults found ("set 9 entry 81").
    void where(std::string w) { where_ = std::move(w); }
    // Names each screen by what the script has done so far: `mark` before queueing the clicks
    // of a step names the screens that the step's events lead to.
    void mark(std::string step) { marks_.push_back({gfx::test::pending(), std::move(step)}); }

    // The message boxes shown so far, in order, without their " - hit key to continue": read at
    // each wait, while the page still holds them (the studies' own boxes included, which do not
    // pass through core's message hook), each once.
    std::vector<std::string> take_messages() {
        std::vector<std::string> r;
        r.swap(messages_);
        return r;
    }

    // Message boxes by their texts: a text equal to one (trimmed) and written at its place, 15
    // below the box's upper-left corner, must keep its ink inside the box.
    void message_boxes(std::vector<std::pair<std::string, gfx::test::Frame>> boxes) {
        message_boxes_ = std::move(boxes);
    }

    // Checks the page as it is now.
    void check() {
        read_messages();
        if (!marks_.empty()) {
            if (queued_ < 0)
                queued_ = gfx::test::pending(); // the first wait: the whole script is queued
            const int done = queued_ - gfx::test::pending();
            for (const auto& [first, step] : marks_)
                if (first < std::max(done, 1))
                    where_ = step;
        }
        using gfx::test::Frame;
        using gfx::test::Text;
        const auto& texts = gfx::test::texts();
        const auto& frames = gfx::test::frames();
        std::vector<Frame> boxes;                    // outlined rectangles: buttons, boxes of the screens
        std::vector<std::pair<size_t, Frame>> solid; // solid rectangles, by their place in the list
        const auto& fills = gfx::test::fills();
        for (size_t i = 0; i < fills.size(); ++i)
            if (fills[i].x.size() == 4 && rectangle(fills[i])) {
                if (fills[i].pattern == 0)
                    boxes.push_back(bounds(fills[i]));
                else if (fills[i].pattern == 16)
                    solid.push_back({i, bounds(fills[i])});
            }
        // Coloured rectangles filled inside an axis frame: the bars of a plot.
        std::vector<std::pair<size_t, Frame>> bars;
        for (size_t i = 0; i < fills.size(); ++i)
            if (upright_box(fills[i]) && fills[i].pattern != 0 && fills[i].colour != 0)
                for (const Frame& f : frames)
                    if (within(bounds(fills[i]), f)) {
                        bars.push_back({i, bounds(fills[i])});
                        break;
                    }
        // Other coloured areas filled inside an axis frame: depth profiles, bands.
        std::vector<size_t> areas;
        for (size_t i = 0; i < fills.size(); ++i)
            if (!upright_box(fills[i]) && fills[i].x.size() >= 3 && fills[i].pattern != 0 &&
                fills[i].colour != 0)
                for (const Frame& f : frames)
                    if (within(bounds(fills[i]), f)) {
                        areas.push_back(i);
                        break;
                    }
        // The texts shown and their ink, each measured once.
        std::vector<size_t> shown;
        std::vector<Frame> ink;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (blank(texts[i]))
                continue;
            const Frame e = gfx::test::extent(texts[i]);
            if (!hidden(texts[i], e, solid)) {
                shown.push_back(i);
                ink.push_back(e);
            }
        }
        // The box each text starts in (the first so found), -1 none: texts in different boxes
        // have an edge between them.
        std::vector<int> box_of(shown.size(), -1);
        for (size_t p = 0; p < shown.size(); ++p)
            for (size_t i = 0; i < boxes.size() && box_of[p] < 0; ++i)
                if (inside(texts[shown[p]].x, texts[shown[p]].y, boxes[i]))
                    box_of[p] = int(i);
        for (size_t p = 0; p < shown.size(); ++p) {
            const Text& t = texts[shown[p]];
            const Frame& e = ink[p];
            if ((e.l < -0.5 || e.t < -0.5 || e.r > 2970.5 || e.b > 2100.5) && !allowed(t))
                fault(t, "leaves the page");
            for (size_t q = p + 1; q < shown.size(); ++q) {
                if (!meet(e, ink[q]))
                    continue;
                const Text& u = texts[shown[q]];
                if (u.x == t.x && u.y == t.y && u.angle == t.angle && u.height == t.height &&
                    (u.text.rfind(t.text, 0) == 0 || t.text.rfind(u.text, 0) == 0))
                    continue; // the same text, or more of it (a typed name's echo), drawn again in its place
                if (inked_together(t, u) && !allowed(t, u))
                    fault(t, "overlaps '" + core::trim(u.text) + "'");
            }
            for (size_t q = p + 1; q < shown.size(); ++q) {
                const Text& u = texts[shown[q]];
                if (t.angle != 0 || u.angle != 0 || box_of[p] != box_of[q] || meet(e, ink[q]))
                    continue;
                const int h = std::min(t.height, u.height);
                if (one_line(e, ink[q], h) && apart(e, ink[q]) < gap(h) && !allowed(t, u))
                    fault(t, "runs into '" + core::trim(u.text) + "'");
            }
            for (const Frame& bx : boxes) {
                if (inside(t.x, t.y, bx) ? !within(e, bx) : meet(e, bx)) {
                    if (!allowed(t))
                        fault(t, inside(t.x, t.y, bx) ? "leaves its box" : "runs into a box");
                } else if (box_of[p] < 0 && t.angle == 0 && one_line(e, bx, t.height) &&
                           apart(e, bx) < gap(t.height) && !allowed(t)) {
                    fault(t, "runs against a box");
                }
            }
            for (const auto& [i, f] : solid) // a clearing fill (colour 0) erases, as the strip's
                if (i >= size_t(std::max(0, t.fills)) && fills[i].colour != 0 && meet(e, f) && !allowed(t))
                    fault(t, "is covered in part by a fill");
            // A bar of a plot under a text: the text is written over the bar's colour.
            for (const auto& [i, f] : bars)
                if (i < size_t(std::max(0, t.fills)) && meet(e, f) && !allowed(t)) {
                    fault(t, "is written over a filled bar");
                    break;
                }
            for (const size_t i : areas)
                if (i < size_t(std::max(0, t.fills)) && meet(e, bounds(fills[i])) &&
                    area_meets(fills[i], e) && !allowed(t)) {
                    fault(t, "is written over a filled area");
                    break;
                }
            for (const auto& [text, box] : message_boxes_)
                if (t.x == int(box.l) && t.y == int(box.t) + 15 && core::trim(t.text) == text &&
                    !within(e, box) && !allowed(t))
                    fault(t, "leaves its message box");
            if (strip_text(t))
                for (const Frame& f : frames)
                    if (meet(e, f) && !allowed(t))
                        fault(t, "is written across a plot");
            if (t.frame > 0) {
                const Frame own = frames[size_t(t.frame - 1)];
                for (const Frame& f : frames)
                    if (!same(f, own) && meet(e, f) && !allowed(t))
                        fault(t, "reaches into another panel");
            }
        }
    }

    // The faults found so far, each once.
    const std::vector<std::string>& faults() const { return faults_; }

    // Fails the test with every fault found.
    void expect_none() const {
        for (const std::string& f : faults_)
            ADD_FAILURE() << f;
    }

  private:
    static bool blank(const gfx::test::Text& t) { return core::trim(t.text).empty(); }
    static bool strip_text(const gfx::test::Text& t) {
        return t.text.ends_with(" - hit key to continue") || (t.x == 310 && t.y == stand::kStripTop + 10);
    }
    static bool rectangle(const gfx::test::Fill& f) {
        return f.x[0] == f.x[3] && f.x[1] == f.x[2] && f.y[0] == f.y[1] && f.y[2] == f.y[3];
    }
    // A fill whose corners all lie on the sides of its bounds: an upright rectangle, in any order.
    static bool upright_box(const gfx::test::Fill& f) {
        if (f.x.size() < 4)
            return false;
        const gfx::test::Frame b = bounds(f);
        for (size_t k = 0; k < f.x.size(); ++k)
            if ((f.x[k] != b.l && f.x[k] != b.r) || (f.y[k] != b.t && f.y[k] != b.b))
                return false;
        return b.r > b.l && b.b > b.t;
    }
    // Whether a filled polygon covers some of a box (page units) by more than a sliver: a side
    // of it crosses the box shrunk by half a unit, or the box's centre lies inside it.
    static bool area_meets(const gfx::test::Fill& f, const gfx::test::Frame& box) {
        const gfx::test::Frame in{box.l + 0.5, box.t + 0.5, box.r - 0.5, box.b - 0.5};
        if (in.r <= in.l || in.b <= in.t)
            return false;
        const size_t n = f.x.size();
        const double cx = (in.l + in.r) / 2, cy = (in.t + in.b) / 2;
        bool centre = false;
        for (size_t k = 0, j = n - 1; k < n; j = k++) {
            if ((f.y[k] > cy) != (f.y[j] > cy) &&
                cx < (f.x[j] - f.x[k]) * (cy - f.y[k]) / (f.y[j] - f.y[k]) + f.x[k])
                centre = !centre;
            if (segment_meets_box(f.x[j], f.y[j], f.x[k], f.y[k], in))
                return true;
        }
        return centre;
    }
    static gfx::test::Frame bounds(const gfx::test::Fill& f) {
        const auto [l, r] = std::minmax_element(f.x.begin(), f.x.end());
        const auto [t, b] = std::minmax_element(f.y.begin(), f.y.end());
        return {*l, *t, *r, *b};
    }
    // The ink of two texts, or a text and a frame, share more than a sliver (half a unit).
    static bool meet(const gfx::test::Frame& a, const gfx::test::Frame& b) {
        return std::min(a.r, b.r) - std::max(a.l, b.l) > 0.5 && std::min(a.b, b.b) - std::max(a.t, b.t) > 0.5;
    }
    // Two upright inks (or an ink and a box) share more than half of `h` of their heights.
    static bool one_line(const gfx::test::Frame& a, const gfx::test::Frame& b, int h) {
        return std::min(a.b, b.b) - std::max(a.t, b.t) > 0.5 * h;
    }
    // The space between two inks, or an ink and a box, side by side (negative where they meet).
    static double apart(const gfx::test::Frame& a, const gfx::test::Frame& b) {
        return std::max(a.l, b.l) - std::min(a.r, b.r);
    }
    // The least space beside a text of height h: half a character.
    static double gap(int h) { return 0.5 * gfx::text_length("0", h) - 0.5; }
    static bool inside(double x, double y, const gfx::test::Frame& f) {
        return x > f.l && x < f.r && y > f.t && y < f.b;
    }
    static bool within(const gfx::test::Frame& e, const gfx::test::Frame& f) {
        return e.l >= f.l - 0.5 && e.r <= f.r + 0.5 && e.t >= f.t - 0.5 && e.b <= f.b + 0.5;
    }
    static bool same(const gfx::test::Frame& a, const gfx::test::Frame& b) {
        return a.l == b.l && a.r == b.r && a.t == b.t && a.b == b.b;
    }
    // Two texts whose boxes meet share ink: always for texts at different angles; texts slanted
    // alike (the column names of a table) are compared in their own frame, where parallel texts
    // side by side have boxes that meet on the page but ink that does not.
    static bool inked_together(const gfx::test::Text& t, const gfx::test::Text& u) {
        if (t.angle != u.angle || t.angle == 0)
            return true;
        const auto span = [](const gfx::test::Text& x) { // ink along the text, from its corner
            gfx::test::Text flat = x;
            flat.angle = 0;
            const gfx::test::Frame e = gfx::test::extent(flat);
            return std::pair<double, double>{e.l - x.x, e.r - x.x};
        };
        const double rad = t.angle * 3.14159265358979 / 180, c = std::cos(rad), sn = std::sin(rad);
        const double dx = u.x - t.x, dy = u.y - t.y;
        const double along = dx * c - dy * sn, across = dx * sn + dy * c; // u's corner in t's frame
        const auto [ta, te] = span(t);
        const auto [ua, ue] = span(u);
        return std::min(te, along + ue) - std::max(ta, along + ua) > 0.5 &&
               std::min<double>(t.height, across + u.height) - std::max(0.0, across) > 0.5;
    }
    // A text (ink e) that a solid fill drawn after it covers wholly (a button or strip drawn
    // again); `solid` holds the solid rectangles with their places in the list of fills.
    static bool hidden(const gfx::test::Text& t, const gfx::test::Frame& e,
                       const std::vector<std::pair<size_t, gfx::test::Frame>>& solid) {
        const size_t from = size_t(std::max(0, t.fills));
        for (const auto& [i, f] : solid)
            if (i >= from && within(e, f))
                return true;
        return false;
    }
    bool allowed(const gfx::test::Text& t, const gfx::test::Text& u) const {
        const std::string a = core::trim(t.text), b = core::trim(u.text);
        for (const LayoutAllowance& w : allowed_)
            if (!w.b.empty() && ((w.holds(t) && w.b == b) || (w.holds(u) && w.b == a)))
                return true;
        return false; // two texts that may each leave their places still keep clear of each other
    }
    bool allowed(const gfx::test::Text& t) const {
        for (const LayoutAllowance& w : allowed_)
            if (w.b.empty() && w.holds(t))
                return true;
        return false;
    }
    void fault(const gfx::test::Text& t, const std::string& what) {
        std::string f = "'" + core::trim(t.text) + "' at (" + std::to_string(t.x) + ", " +
                        std::to_string(t.y) + ") height " + std::to_string(t.height) + " " + what;
        if (!where_.empty())
            f = where_ + ": " + f;
        if (seen_.insert(f).second)
            faults_.push_back(f);
    }

    std::vector<LayoutAllowance> allowed_;
    std::vector<std::pair<std::string, gfx::test::Frame>> message_boxes_;
    std::string where_;
    void read_messages() {
        constexpr std::string_view kPrompt = " - hit key to continue";
        const auto& texts = gfx::test::texts();
        // A page cleared since the last look starts again from its first text.
        if (texts.size() < read_ || (read_ > 0 && texts[read_ - 1].text != last_read_))
            read_ = 0;
        for (; read_ < texts.size(); ++read_)
            if (texts[read_].text.ends_with(kPrompt))
                messages_.push_back(texts[read_].text.substr(0, texts[read_].text.size() - kPrompt.size()));
        last_read_ = read_ > 0 ? texts[read_ - 1].text : std::string();
    }

    std::vector<std::string> messages_;
    size_t read_ = 0;
    std::string last_read_;
    std::vector<std::pair<int, std::string>> marks_; // the first event of each step, its name
    int queued_ = -1;
    std::vector<std::string> faults_;
    std::set<std::string> seen_;
};

// For its scope no help file can be found (the folders beside the program are put aside; the
// test removes the working folder's own), so that help asked for gives the missing-file message.
struct NoHelpFile {
    std::vector<std::string> dirs = stand::help_dirs();
    NoHelpFile() { stand::help_dirs().clear(); }
    ~NoHelpFile() { stand::help_dirs() = dirs; }
    NoHelpFile(const NoHelpFile&) = delete;
    NoHelpFile& operator=(const NoHelpFile&) = delete;
};

// Queues help asked for over the centre of Kesta's and Sylvor's button k, and the key that
// answers the message it gives.
inline void help_over(int k) {
    const auto& b = detdata::b(k);
    gfx::test::help((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
    gfx::test::keys(" ");
}

} // namespace testsupport
