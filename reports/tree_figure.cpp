#include "reports/tree_figure.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/graph.h"

namespace rfigs {

namespace {

// Sylvor's title: its start, clear of the page's box that ends at x 400 on its line, and where it
// must end, clear of the data-file button from x 1300.
constexpr int kSylvorTitleX = 420, kSylvorTitleEnd = 1290;

} // namespace

void kktree(int kind) {
    using namespace detdata;
    const int n = nc;
    if (n > 0) {
        core::Vec1<double> key(n);
        for (int i = 1; i <= n; ++i)
            key(i) = kind == 1 ? pth(i) : ly(i);
        stand::pair_sort(n, core::Span1<double>(key), core::Span1<int>(tre, 1, n));
    }
    if (core::sylvor())
        stand::det_crnfy();
}

void kktreed() {
    using namespace detdata;
    const bool sylvor = core::sylvor();
    const int rows = sylvor ? std::min(nc, kSylvorRows) : nc;
    const bool slot = cf >= 1 && cf <= kSlots;
    int first = slot ? cfy(cf) : 0, last = slot ? cly(cf) : 0;
    if (last <= first)
        last = first + 1;

    grl = 400;
    grr = 2600;
    grt = sylvor ? 140 : 300;
    grb = rows < 199 ? 1200 : 1800;
    if (slot) {
        const int n = std::clamp(cyr(cf), 0, kYearCap);
        stand::plot_trees(n, core::Span1<const int>(num.column(cf), n));
    }

    gfx::name("Calendar Year", "X");
    gfx::name("Each Tree", "Y");
    crcsutil::zibbox(first, last, 0.0, std::max(rows, 1));
    gfx::setclr(8);
    gfx::grid(1, 1);
    gfx::height(22);
    gfx::linwid(sylvor ? 1 : 4);
    gfx::setclr(9);
    gfx::messag("Pith Estimates", sylvor ? 400 : grl, grt - 40);
    gfx::setclr(12);
    gfx::messag("Measured Rings", sylvor ? 1100 : grl + (grr - grl) / 3, grt - 40);

    const int width = rows > 0 ? std::max(1, (grb - grt) / (2 * rows)) : 1;
    gfx::linwid(width);
    for (int i = 1; i <= rows; ++i) {
        const int t = tre(i);
        const double y = i - 0.5;
        if (pth(t) < fy(t) - 1) {
            gfx::setclr(9);
            gfx::rline(pth(t), y, fy(t), y);
        }
        gfx::setclr(12);
        gfx::rline(fy(t), y, ly(t), y);
    }

    gfx::setclr(15);
    gfx::linwid(4);
    const std::string file = cf >= 1 && cf <= kListCap ? cnam(cf) : std::string();
    // Sylvor's page holds boxes on the title's line on both sides: the title keeps clear of them,
    // smaller when the file name is long; below height 12 it names the file without its folders
    // (the data-file button beside it shows the whole path).
    const std::string prefix = "Tree distribution through time ";
    std::string title = prefix + core::rtrim(file);
    int h = 22;
    if (sylvor) {
        const auto fits = [&](const std::string& t, int height) {
            return kSylvorTitleX + gfx::text_length(t, height) <= kSylvorTitleEnd;
        };
        while (h > 12 && !fits(title, h))
            --h;
        if (!fits(title, h)) {
            title = prefix + std::filesystem::path(core::rtrim(file)).filename().string();
            h = 22;
            while (h > 6 && !fits(title, h))
                --h;
        }
    }
    gfx::height(h);
    gfx::messag(core::pad(title, 91), sylvor ? kSylvorTitleX : grl, grt - 100);
    gfx::height(22);
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace rfigs
