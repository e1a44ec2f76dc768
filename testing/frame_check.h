// Checks on the axis frames of the test page's display list. A curve that leaves a frame of fixed
// range is clipped at the frame's edge, so a curve point (or a corner of a band drawn as fills)
// lying on the top or bottom edge of a frame shows a curve cut there. A title or legend written
// inside a frame where one of its curves runs through it cannot be read.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/text.h"
#include "platform/gfx.h"
#include "utils/graph.h"

namespace testsupport {

// Curve points and fill corners of the given colours that lie on the top or bottom edge of
// an axis frame (frames of the display list), where clipping leaves them: "x,y" texts in page
// units. Axis lines, ticks and grid lines (horizontal or vertical) are no curve segments.
inline std::vector<std::string> cut_at_frames(const std::set<int>& colours, bool fills = false) {
    std::vector<std::string> out;
    auto on_edge = [](double x, double y) {
        for (const gfx::test::Frame& f : gfx::test::frames())
            if ((std::abs(y - f.t) < 0.01 || std::abs(y - f.b) < 0.01) && x >= f.l - 0.01 && x <= f.r + 0.01)
                return true;
        return false;
    };
    auto point = [](double x, double y) { return std::to_string(x) + "," + std::to_string(y); };
    for (const gfx::test::Line& l : gfx::test::lines()) {
        if (!colours.contains(l.colour) || l.x1 == l.x2 || l.y1 == l.y2)
            continue;
        for (const auto& [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}})
            if (on_edge(x, y))
                out.push_back(point(x, y));
    }
    if (fills)
        for (const gfx::test::Fill& f : gfx::test::fills())
            if (colours.contains(f.colour))
                for (std::size_t k = 0; k < f.x.size(); ++k)
                    if (on_edge(f.x[k], f.y[k]))
                        out.push_back(point(f.x[k], f.y[k]));
    return out;
}

// The points where a curve of the page leaves a frame through its top or bottom edge: "x,y"
// texts in page units. A curve whose extreme touches the edge of a frame fitted to its data
// passes through the point (two segments meet there); a clipped one ends there. So a line end
// on such an edge counts when no other segment of its colour, width and line type ends at the
// same point (a curve drawn thick over its thin self is two curves, each cut); so does a line
// end whose ink (half the line's width about it) the frame cuts by a page unit or more; and a fill
// corner counts when a side of the fill runs along the edge, unless the fill turns straight up or
// down at both ends of that side, or one of its sides along that edge spans its whole width (it
// stands on the axis: a bar, a depth profile that is zero over some years). Axis lines, ticks and
// grid lines are no curve segments.
inline std::vector<std::string> curves_cut_at_frames() {
    std::vector<std::string> out;
    const std::vector<gfx::test::Frame>& frames = gfx::test::frames();
    auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
    // The edge a point lies on: the frame's index and top (0) or bottom (1), or -1.
    auto edge = [&](double x, double y) {
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const gfx::test::Frame& f = frames[k];
            if (x < f.l - 0.01 || x > f.r + 0.01)
                continue;
            if (near(y, f.t))
                return static_cast<int>(2 * k);
            if (near(y, f.b))
                return static_cast<int>(2 * k + 1);
        }
        return -1;
    };
    auto point = [](double x, double y) { return std::to_string(x) + "," + std::to_string(y); };
    // Segment ends on an edge, by colour, width, line type and point.
    std::map<std::tuple<int, int, int, std::string>, int> ends;
    for (const gfx::test::Line& l : gfx::test::lines()) {
        if (l.x1 == l.x2 || l.y1 == l.y2)
            continue;
        for (const auto& [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}})
            if (edge(x, y) >= 0)
                ++ends[{l.colour, l.width, l.type, point(x, y)}];
    }
    for (const auto& [key, n] : ends)
        if (n == 1)
            out.push_back(std::get<3>(key));
    // A curve point inside a frame whose line's ink reaches a page unit or more past its top or
    // bottom edge (half the line's width beyond the point): the frame cuts the ink there,
    // flattening a peak that almost reaches a fixed range's edge.
    std::set<std::string> inked;
    for (const gfx::test::Line& l : gfx::test::lines()) {
        if (l.x1 == l.x2 || l.y1 == l.y2)
            continue;
        for (const auto& [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}})
            for (const gfx::test::Frame& f : frames) {
                if (x < f.l - 0.01 || x > f.r + 0.01 || y < f.t - 0.01 || y > f.b + 0.01)
                    continue;
                const double d = std::min(y - f.t, f.b - y);
                if (d > 0.01 && l.width / 2.0 - d >= 1.0 && inked.insert(point(x, y)).second)
                    out.push_back(point(x, y));
            }
    }
    for (const gfx::test::Fill& f : gfx::test::fills()) {
        const std::size_t n = f.x.size();
        // The corner before k and after j, passing over corners repeated in place.
        auto before = [&](std::size_t k) {
            std::size_t p = k;
            for (std::size_t m = 1; m < n && f.x[p] == f.x[k] && f.y[p] == f.y[k]; ++m)
                p = (k + n - m) % n;
            return p;
        };
        auto after = [&](std::size_t j) {
            std::size_t q = j;
            for (std::size_t m = 1; m < n && f.x[q] == f.x[j] && f.y[q] == f.y[j]; ++m)
                q = (j + m) % n;
            return q;
        };
        // The sides running along an edge: first corner and edge.
        std::vector<std::pair<std::size_t, int>> along;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t j = (k + 1) % n;
            const int e = edge(f.x[k], f.y[k]);
            if (e >= 0 && e == edge(f.x[j], f.y[j]) && f.x[k] != f.x[j])
                along.push_back({k, e});
        }
        // The edges along which one side spans the fill's whole width: its base. The fill stands
        // on that axis, and its other sides along it lie where its profile is zero.
        const auto [xlo, xhi] = std::minmax_element(f.x.begin(), f.x.end());
        std::set<int> based;
        for (const auto& [k, e] : along) {
            const std::size_t j = (k + 1) % n;
            if (std::min(f.x[k], f.x[j]) <= *xlo + 0.01 && std::max(f.x[k], f.x[j]) >= *xhi - 0.01)
                based.insert(e);
        }
        for (const auto& a : along) {
            const std::size_t k = a.first, j = (k + 1) % n;
            // Both ends turning straight up or down: a shape standing on the axis (a bar, a
            // depth profile), not a band cut off.
            if (f.x[before(k)] == f.x[k] && f.x[after(j)] == f.x[j])
                continue;
            if (based.contains(a.second))
                continue;
            out.push_back(point(f.x[k], f.y[k]));
        }
    }
    return out;
}

// The stretches over which a curve of the page lies above or below its frame: "x1-x2 top|bottom"
// texts in page units, from the pieces of lines the frame cut away (gfx's record: a curve lying on
// the floor, or whose value lies on the edge, is drawn whole). The pieces over the frame's span of
// x, of one colour, width and line type on one side, join where they meet. A stretch counts when
// it reaches the frame's left or right side (the curve's start or end is not shown: one wholly
// outside, one that comes in from outside, one that leaves for good), when it holds a curve or a
// piece of one (between gaps) that never meets the frame, wherever it lies, or when it is `share`
// of the frame's width or more (a narrower peak is a cut point). Vertical pieces (bars) are left to
// the other checks.
inline std::vector<std::string> curves_leaving_frames(double share = 0.05) {
    std::vector<std::string> out;
    const std::vector<gfx::test::Frame>& frames = gfx::test::frames();
    const std::vector<gfx::test::Hidden>& hidden = gfx::test::hidden();
    // The pieces of one line gfx cut away follow one another, each starting where the one before
    // ended; a run of them whose two ends both lie off the frame's edges (not cut there) is a curve,
    // or a piece of one, that never meets the frame.
    auto on_edges = [&frames](int frame, double x, double y) {
        const gfx::test::Frame& f = frames[static_cast<std::size_t>(frame - 1)];
        const bool across = x >= f.l - 0.01 && x <= f.r + 0.01, down = y >= f.t - 0.01 && y <= f.b + 0.01;
        return (across && (std::abs(y - f.t) < 0.01 || std::abs(y - f.b) < 0.01)) ||
               (down && (std::abs(x - f.l) < 0.01 || std::abs(x - f.r) < 0.01));
    };
    auto framed = [&frames](const gfx::test::Hidden& h) {
        return h.frame >= 1 && static_cast<std::size_t>(h.frame) <= frames.size();
    };
    std::vector<bool> unmet(hidden.size(), false);
    for (std::size_t k = 0; k < hidden.size();) {
        std::size_t j = k + 1;
        while (j < hidden.size() && hidden[j].frame == hidden[k].frame &&
               hidden[j].colour == hidden[k].colour && hidden[j].width == hidden[k].width &&
               hidden[j].type == hidden[k].type && hidden[j].x1 == hidden[j - 1].x2 &&
               hidden[j].y1 == hidden[j - 1].y2)
            ++j;
        if (framed(hidden[k]) && !on_edges(hidden[k].frame, hidden[k].x1, hidden[k].y1) &&
            !on_edges(hidden[k].frame, hidden[j - 1].x2, hidden[j - 1].y2))
            std::fill(unmet.begin() + static_cast<std::ptrdiff_t>(k),
                      unmet.begin() + static_cast<std::ptrdiff_t>(j), true);
        k = j;
    }
    // A stretch (from, to), and whether a piece of it never meets the frame.
    struct Stretch {
        double from, to;
        bool unmet;
        bool operator<(const Stretch& o) const { return std::tie(from, to) < std::tie(o.from, o.to); }
    };
    // Stretches by frame, side (0 top, 1 bottom), colour, width and type.
    std::map<std::tuple<int, int, int, int, int>, std::vector<Stretch>> out_by;
    for (std::size_t k = 0; k < hidden.size(); ++k) {
        const gfx::test::Hidden& h = hidden[k];
        if (!framed(h) || h.x1 == h.x2)
            continue;
        const gfx::test::Frame& f = frames[static_cast<std::size_t>(h.frame - 1)];
        const double lo = std::max(std::min(h.x1, h.x2), f.l), hi = std::min(std::max(h.x1, h.x2), f.r);
        if (hi - lo < 0.01)
            continue;
        auto y_at = [&h](double x) { return h.y1 + (x - h.x1) / (h.x2 - h.x1) * (h.y2 - h.y1); };
        // Over the frame's span the piece lies on one side of it; a hair beyond an edge is on it.
        const double ya = y_at(lo), yb = y_at(hi);
        const double above = f.t - std::min(ya, yb), below = std::max(ya, yb) - f.b;
        if (above > 0.01)
            out_by[{h.frame, 0, h.colour, h.width, h.type}].push_back({lo, hi, unmet[k]});
        else if (below > 0.01)
            out_by[{h.frame, 1, h.colour, h.width, h.type}].push_back({lo, hi, unmet[k]});
    }
    for (auto& [key, pieces] : out_by) {
        const gfx::test::Frame& f = frames[static_cast<std::size_t>(std::get<0>(key) - 1)];
        const std::string side = std::get<1>(key) == 1 ? " bottom" : " top";
        std::sort(pieces.begin(), pieces.end());
        auto say = [&f, &out, &side, share](const Stretch& s) {
            if (s.unmet || s.from <= f.l + 0.01 || s.to >= f.r - 0.01 || s.to - s.from >= share * (f.r - f.l))
                out.push_back(std::to_string(s.from) + "-" + std::to_string(s.to) + side);
        };
        Stretch run = pieces.front();
        for (const Stretch& p : pieces) {
            if (p.from > run.to + 0.01) {
                say(run);
                run = p;
            }
            run.to = std::max(run.to, p.to);
            run.unmet = run.unmet || p.unmet;
        }
        say(run);
    }
    return out;
}

// The areas of the page (bars, bands, ellipses) that their frame cut away whole, lying above or
// below it over its span of x: "fill x1-x2 top|bottom" texts in page units (the area's span of x
// within the frame's). Nothing of such an area shows. Areas wholly beside a frame (years outside
// its span) are left out, as are pieces of lines.
inline std::vector<std::string> fills_outside_frames() {
    std::vector<std::string> out;
    const std::vector<gfx::test::Frame>& frames = gfx::test::frames();
    for (const gfx::test::HiddenFill& h : gfx::test::hidden_fills()) {
        if (h.frame < 1 || static_cast<std::size_t>(h.frame) > frames.size() || h.x.empty())
            continue;
        const gfx::test::Frame& f = frames[static_cast<std::size_t>(h.frame - 1)];
        const auto [xlo, xhi] = std::minmax_element(h.x.begin(), h.x.end());
        const auto [ylo, yhi] = std::minmax_element(h.y.begin(), h.y.end());
        const double lo = std::max(*xlo, f.l), hi = std::min(*xhi, f.r);
        if (hi - lo < 0.01)
            continue;
        const std::string side = *yhi <= f.t + 0.01 ? " top" : *ylo >= f.b - 0.01 ? " bottom" : " around";
        out.push_back("fill " + std::to_string(lo) + "-" + std::to_string(hi) + side);
    }
    return out;
}

// Whether the segment (x1, y1)-(x2, y2) meets the box (page units, t < b): the segment clipped to
// the box's slabs keeps some length or a point.
inline bool segment_meets_box(double x1, double y1, double x2, double y2, const gfx::test::Frame& box) {
    double lo = 0.0, hi = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x1 - box.l, box.r - x1, y1 - box.t, box.b - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double u = q[k] / p[k];
        if (p[k] < 0.0)
            lo = std::max(lo, u);
        else
            hi = std::min(hi, u);
        if (lo > hi)
            return false;
    }
    return true;
}

// How far the page font's descenders (g, j, p, q, y, commas, brackets) reach below the
// baseline, in text heights (capital heights).
constexpr double kDescent = 0.28;

// The box a text's ink covers, page units (t < b): gfx's box of its capitals, reaching down to
// its descenders where it has some, turned with the text; all zero for a blank text.
inline gfx::test::Frame ink_box(const gfx::test::Text& t) {
    const std::string_view low = "gjpqy,;()[]{}|_";
    if (t.text.find_first_of(low) == std::string::npos)
        return gfx::test::extent(t);
    gfx::test::Text flat = t;
    flat.angle = 0;
    const gfx::test::Frame run = gfx::test::extent(flat); // from a to e along the text
    if (run.l == run.r)
        return run;
    const double a = run.l - t.x, e = run.r - t.x, h = t.height * (1.0 + kDescent);
    const double rad = t.angle * std::numbers::pi / 180, c = std::cos(rad), sn = std::sin(rad);
    gfx::test::Frame box{1e300, 1e300, -1e300, -1e300};
    for (const double u : {a, e})
        for (const double v : {0.0, h}) {
            const double px = t.x + u * c + v * sn, py = t.y - u * sn + v * c;
            box = {std::min(box.l, px), std::min(box.t, py), std::max(box.r, px), std::max(box.b, py)};
        }
    return box;
}

// Horizontal lines (grid lines, frame edges) and vertical ones (ticks, bars drawn as lines,
// marker lines) but those from a frame's top to its bottom (its sides and vertical grid lines):
// the lines a text placed among curves on purpose must still keep clear of.
inline bool grid_or_tick(const gfx::test::Line& l) {
    if (l.y1 == l.y2)
        return true;
    if (l.x1 != l.x2)
        return false;
    const double t = std::min(l.y1, l.y2), b = std::max(l.y1, l.y2);
    for (const gfx::test::Frame& f : gfx::test::frames())
        if (std::abs(t - f.t) < 0.01 && std::abs(b - f.b) < 0.01 && l.x1 >= f.l - 0.01 && l.x1 <= f.r + 0.01)
            return false;
    return true;
}

// The lines of the page (curves, grid lines, ticks: every segment drawn) that meet a text's ink
// box, each as "x1,y1 to x2,y2"; empty when the text stands clear. `keep` picks the lines looked
// at (all when empty).
inline std::vector<std::string> lines_touching(const gfx::test::Text& t,
                                               const std::function<bool(const gfx::test::Line&)>& keep = {}) {
    const gfx::test::Frame box = ink_box(t);
    std::vector<std::string> out;
    for (const gfx::test::Line& l : gfx::test::lines())
        if ((!keep || keep(l)) && segment_meets_box(l.x1, l.y1, l.x2, l.y2, box))
            out.push_back(std::to_string(l.x1) + "," + std::to_string(l.y1) + " to " + std::to_string(l.x2) +
                          "," + std::to_string(l.y2));
    return out;
}

// The first text reading `text` is on the page, no line (curve, grid line, tick, frame edge)
// meets its ink box (descenders included), and every other text keeps clear of its box, half a
// character apart on one line.
inline ::testing::AssertionResult stands_clear(const char* text) {
    const gfx::test::Text* t = gfx::test::find_text(text);
    if (t == nullptr)
        return ::testing::AssertionFailure() << "no text " << text;
    const gfx::test::Frame a = gfx::test::extent(*t);
    if (a.l < 0 || a.t < 0 || a.r > 2970 || a.b > 2100)
        return ::testing::AssertionFailure() << text << " leaves the page";
    const std::vector<std::string> lines = lines_touching(*t);
    if (!lines.empty())
        return ::testing::AssertionFailure() << text << " met by the line " << lines.front();
    const double gap = t->height / 2.0;
    for (const gfx::test::Text& u : gfx::test::texts()) {
        const gfx::test::Frame b = gfx::test::extent(u);
        if (&u != t && b.l != b.r && b.r + gap > a.l && b.l < a.r + gap && b.b > a.t && b.t < a.b)
            return ::testing::AssertionFailure() << text << " meets the text " << u.text;
    }
    return ::testing::AssertionSuccess();
}

// The texts written for one axis frame (Text::frame) within 60 page units of it that crowd
// another frame of the page: "text at x,y". A text crowds a frame when its ink comes within `gap`
// page units of that frame's box; for frames one above the other, when it lies by its own frame's
// height and comes within `gap` of the other's, within 60 of it across (a panel's top label in the
// margin, on or by the line it shares with the floor of the panel above); for frames side by side
// (their heights overlap), when it reaches into the other frame's span of x (the last year's label
// of one standing at the other's corner). And, by zibbox's measure: where two frames whose spans of
// x meet stand one above the other less than crcsutil::kBoxLabel apart, a text reading across in
// its frame's margin (beside it, within 60) whose middle lies within kBoxLabel of the edge it
// turns to the other frame crowds that frame: zibbox leaves out the labels there.
inline std::vector<std::string> texts_crowding_other_frames(double gap = 3.0) {
    constexpr double clear = crcsutil::kBoxLabel;
    std::vector<std::string> out;
    const std::vector<gfx::test::Frame>& frames = gfx::test::frames();
    for (const gfx::test::Text& t : gfx::test::texts()) {
        if (t.frame < 1 || static_cast<std::size_t>(t.frame) > frames.size())
            continue;
        const gfx::test::Frame e = gfx::test::extent(t);
        if (e.l == e.r)
            continue;
        const gfx::test::Frame& own = frames[static_cast<std::size_t>(t.frame - 1)];
        // Only texts by their frame (its labels, titles): not the screen's buttons and status.
        if (std::max({own.l - e.r, e.l - own.r, own.t - e.b, e.t - own.b}) > 60.0)
            continue;
        // A text beside its frame, left or right of it (a y label), and where its middle lies.
        const bool in_margin = t.angle == 0 && (e.r <= own.l + 0.01 || e.l >= own.r - 0.01);
        const double middle = (e.t + e.b) / 2.0;
        for (const gfx::test::Frame& f : frames) {
            if (f.l == own.l && f.t == own.t && f.r == own.r && f.b == own.b)
                continue;
            const double dx = std::max({f.l - e.r, e.l - f.r, 0.0}),
                         dy = std::max({f.t - e.b, e.t - f.b, 0.0});
            const bool beside = std::min(f.b, own.b) > std::max(f.t, own.t);
            // A text drawn before its own frame (a depth scale's labels) counts under the frame
            // before: the margin rule takes only texts that lie by their frame's height.
            const bool by_own = e.b > own.t && e.t < own.b;
            // The other frame close above or below, as zibbox takes it, and the text's middle by
            // the edge facing it.
            const bool spans_meet = f.l < own.r && f.r > own.l;
            const bool close_above =
                spans_meet && own.t >= f.b && own.t - f.b < clear && middle - own.t < clear - 0.5;
            const bool close_below =
                spans_meet && f.t >= own.b && f.t - own.b < clear && own.b - middle < clear - 0.5;
            if (std::max(dx, dy) < gap || (beside && e.r > f.l && e.l < f.r) ||
                (!beside && by_own && dy < gap && dx <= 60.0) ||
                (!beside && by_own && in_margin && dx <= 60.0 && (close_above || close_below))) {
                out.push_back(core::rtrim(t.text) + " at " + std::to_string(t.x) + "," + std::to_string(t.y));
                break;
            }
        }
    }
    return out;
}

// The y labels of the page's count axes that are not whole numbers: "label at x,y". A count axis
// is a frame whose y-axis name (a text by it reading upwards) holds the word "Count"; its labels
// are the texts written for it that read across and end within 60 page units left of it.
inline std::vector<std::string> count_labels_not_whole() {
    std::vector<std::string> out;
    const std::vector<gfx::test::Frame>& frames = gfx::test::frames();
    std::set<int> counts;
    for (const gfx::test::Text& t : gfx::test::texts())
        if (t.frame >= 1 && t.angle == 90 && core::upper(t.text).find("COUNT") != std::string::npos)
            counts.insert(t.frame);
    for (const gfx::test::Text& t : gfx::test::texts()) {
        if (!counts.contains(t.frame) || t.angle != 0)
            continue;
        const gfx::test::Frame& f = frames[static_cast<std::size_t>(t.frame - 1)];
        const gfx::test::Frame e = gfx::test::extent(t);
        const std::string label = core::trim(t.text);
        if (e.r > f.l || e.r < f.l - 60.0 || e.b < f.t - t.height || e.t > f.b + t.height || label.empty() ||
            label.find_first_not_of("-+.0123456789") != std::string::npos)
            continue;
        if (label.find('.') != std::string::npos)
            out.push_back(label + " at " + std::to_string(t.x) + "," + std::to_string(t.y));
    }
    return out;
}

// The texts of the page that a curve crosses inside an axis frame: "text at x,y" (its upper-left
// corner). A text counts when its ink box (descenders included) reaches into a frame and a curve
// segment lying in that frame (clipped to it, so both its ends inside) meets the box. Axis lines,
// ticks and grid lines (horizontal or vertical) are no curve segments; tick labels and axis names
// stand outside the frames.
inline std::vector<std::string> texts_crossed_by_curves() {
    std::vector<std::string> out;
    const std::vector<gfx::test::Frame>& frames = gfx::test::frames();
    auto inside = [](const gfx::test::Frame& f, double x, double y) {
        return x >= f.l - 0.01 && x <= f.r + 0.01 && y >= f.t - 0.01 && y <= f.b + 0.01;
    };
    for (const gfx::test::Text& t : gfx::test::texts()) {
        const gfx::test::Frame box = ink_box(t);
        if (box.l == box.r)
            continue;
        bool crossed = false;
        for (const gfx::test::Frame& f : frames) {
            if (box.r <= f.l || box.l >= f.r || box.b <= f.t || box.t >= f.b)
                continue;
            for (const gfx::test::Line& l : gfx::test::lines()) {
                if (l.x1 == l.x2 || l.y1 == l.y2 || !inside(f, l.x1, l.y1) || !inside(f, l.x2, l.y2))
                    continue;
                if (segment_meets_box(l.x1, l.y1, l.x2, l.y2, box)) {
                    crossed = true;
                    break;
                }
            }
            if (crossed)
                break;
        }
        if (crossed)
            out.push_back(core::rtrim(t.text) + " at " + std::to_string(t.x) + "," + std::to_string(t.y));
    }
    return out;
}

// The texts of the page that a straight line inside an axis frame strikes (a grid line, tick,
// marker line or bar): "text at x,y" (its upper-left corner). A text counts when its ink box
// (descenders included) reaches into a frame and a horizontal or vertical line of that frame
// (both ends inside it, `grid_or_tick`: not its vertical grid lines) meets the box; the frame's
// own edges do not count.
inline std::vector<std::string> texts_struck_by_lines() {
    std::vector<std::string> out;
    auto inside = [](const gfx::test::Frame& f, double x, double y) {
        return x >= f.l - 0.01 && x <= f.r + 0.01 && y >= f.t - 0.01 && y <= f.b + 0.01;
    };
    auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
    auto edge = [&near](const gfx::test::Frame& f, const gfx::test::Line& l) {
        return (l.y1 == l.y2 && (near(l.y1, f.t) || near(l.y1, f.b))) ||
               (l.x1 == l.x2 && (near(l.x1, f.l) || near(l.x1, f.r)));
    };
    for (const gfx::test::Text& t : gfx::test::texts()) {
        const gfx::test::Frame box = ink_box(t);
        if (box.l == box.r)
            continue;
        bool struck = false;
        for (const gfx::test::Frame& f : gfx::test::frames()) {
            if (box.r <= f.l || box.l >= f.r || box.b <= f.t || box.t >= f.b)
                continue;
            for (const gfx::test::Line& l : gfx::test::lines())
                if (grid_or_tick(l) && !edge(f, l) && inside(f, l.x1, l.y1) && inside(f, l.x2, l.y2) &&
                    segment_meets_box(l.x1, l.y1, l.x2, l.y2, box)) {
                    struck = true;
                    break;
                }
            if (struck)
                break;
        }
        if (struck)
            out.push_back(core::rtrim(t.text) + " at " + std::to_string(t.x) + "," + std::to_string(t.y));
    }
    return out;
}

} // namespace testsupport
