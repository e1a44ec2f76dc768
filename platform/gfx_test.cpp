#include "platform/gfx.h"

#include "core/stop.h"
#include "platform/session.h"
#include "testing/file_limit.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using gfx::test::Fill;
using gfx::test::Line;
using gfx::test::Text;

namespace {

// The start-up settings of the programs, on the off-screen test page.
void open_page(const char* kind = "XWIN") {
    gfx::metafl(kind);
    gfx::setpag("DA4L");
    gfx::scrmod("REVERS");
    gfx::window(0, 0, 0, 0);
    gfx::disini();
    gfx::winmod("NONE");
    gfx::csrmod("READ", "POS");
    gfx::setvlt("VGA");
    gfx::simplx();
    gfx::height(25);
    gfx::shdpat(16);
    gfx::setclr(15);
    gfx::linwid(1);
    gfx::lintyp(0);
    gfx::angle(0);
    gfx::ticpos("REVERS", "XY");
    gfx::hname(20);
    gfx::labdig(-1, "X");
    gfx::labdig(1, "Y");
    gfx::ticks(10, "X");
    gfx::ticks(5, "Y");
    gfx::labels("FLOAT", "XY");
    gfx::name("", "X");
    gfx::name("", "Y");
}

// axspos(300, 1800), axslen(2000, 1000): x 0..100 onto 300..2300, y 0..10 onto 1800..800.
void open_axes() {
    gfx::axspos(300, 1800);
    gfx::axslen(2000, 1000);
    gfx::graf(0, 100, 0, 10, 0, 10, 0, 1);
}

class Gfx : public ::testing::Test {
  protected:
    void SetUp() override {
        gfx::test::enable();
        open_page();
    }
    void TearDown() override {
        gfx::disfin();
        gfx::test::enable(false);
    }
    // A scratch directory of this test process.
    fs::path scratch(const std::string& name) {
        const fs::path d = fs::temp_directory_path() / ("gfx_test_" + std::to_string(getpid()));
        fs::create_directories(d);
        dirs_.push_back(d);
        return d / name;
    }
    ~Gfx() override {
        for (const auto& d : dirs_)
            fs::remove_all(d);
    }

  private:
    std::vector<fs::path> dirs_;
};

std::vector<Line> lines_after(size_t first) {
    const auto& l = gfx::test::lines();
    return {l.begin() + long(std::min(first, l.size())), l.end()};
}

#define EXPECT_LINE(l, ex1, ey1, ex2, ey2)                                                                   \
    do {                                                                                                     \
        EXPECT_NEAR((l).x1, ex1, 1e-6);                                                                      \
        EXPECT_NEAR((l).y1, ey1, 1e-6);                                                                      \
        EXPECT_NEAR((l).x2, ex2, 1e-6);                                                                      \
        EXPECT_NEAR((l).y2, ey2, 1e-6);                                                                      \
    } while (0)

std::string gfx_read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

TEST_F(Gfx, MapsTheAxisRangeExactlyOntoTheBox) {
    open_axes();
    struct Case {
        double ux, uy, px, py;
    } cases[] = {{50, 5, 1300, 1300},
                 {0, 0, 300, 1800},
                 {100, 10, 2300, 800},
                 {25, 7.5, 800, 1050},
                 {-10, 11, 100, 700}};
    for (const auto& c : cases) {
        double px, py, ux, uy;
        gfx::user_to_page(c.ux, c.uy, px, py);
        EXPECT_DOUBLE_EQ(px, c.px) << c.ux;
        EXPECT_DOUBLE_EQ(py, c.py) << c.uy;
        gfx::page_to_user(c.px, c.py, ux, uy);
        EXPECT_NEAR(ux, c.ux, 1e-9);
        EXPECT_NEAR(uy, c.uy, 1e-9);
    }
    // A descending axis and a zero range (given one unit, never infinite).
    gfx::graf(10, 0, 10, -2, 5, 5, 5, 1);
    double px, py;
    gfx::user_to_page(2.5, 5.5, px, py);
    EXPECT_DOUBLE_EQ(px, 300 + 0.75 * 2000);
    EXPECT_DOUBLE_EQ(py, 1800 - 0.5 * 1000);
}

TEST_F(Gfx, ClipsUserLinesAndAreasToTheFrameButNotTexts) {
    open_axes();
    size_t first = gfx::test::lines().size();
    gfx::setclr(9);
    gfx::linwid(4);
    gfx::rline(-50, 5, 150, 5);   // across the whole frame
    gfx::rline(-50, 20, 150, 20); // wholly above it
    auto l = lines_after(first);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_LINE(l[0], 300, 1300, 2300, 1300);
    EXPECT_EQ(l[0].colour, 9);
    EXPECT_EQ(l[0].width, 4);
    // What the frame cut away is recorded, in the line's style: the ends of the line across, the
    // line above whole.
    const std::vector<gfx::test::Hidden>& h = gfx::test::hidden();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_LINE(h[0], -700, 1300, 300, 1300);
    EXPECT_LINE(h[1], 2300, 1300, 3300, 1300);
    EXPECT_LINE(h[2], -700, -200, 3300, -200);
    EXPECT_EQ(h[2].colour, 9);
    EXPECT_EQ(h[2].width, 4);
    EXPECT_EQ(h[2].frame, 1);

    // A curve leaving the frame through the top and coming back: two pieces, and two hidden
    // beyond the top.
    first = gfx::test::lines().size();
    const double x[] = {50, 50, 65}, y[] = {5, 20, 5};
    gfx::curve(x, y, 3);
    l = lines_after(first);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_LINE(l[0], 1300, 1300, 1300, 800);
    EXPECT_LINE(l[1], 1500, 800, 1600, 1300);
    ASSERT_EQ(h.size(), 5u);
    EXPECT_LINE(h[3], 1300, 800, 1300, -200);
    EXPECT_LINE(h[4], 1300, -200, 1500, 800);

    // rlstrt / rlconn and a gap where a value is not finite.
    first = gfx::test::lines().size();
    gfx::rlstrt(0, 0);
    gfx::rlconn(10, 1);
    const double gx[] = {0, 10, 20, 30}, gy[] = {1, NAN, 1, 1};
    gfx::curve(gx, gy, 4);
    l = lines_after(first);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_LINE(l[0], 300, 1800, 500, 1700);
    EXPECT_LINE(l[1], 700, 1700, 900, 1700);

    // Areas are cut to the frame; an area wholly outside draws nothing.
    const size_t fills = gfx::test::fills().size();
    gfx::rlrec(-10, -1, 60, 6);  // lower-left (-10, -1), up to (50, 5)
    gfx::rlrec(200, 20, 10, 10); // outside
    ASSERT_EQ(gfx::test::fills().size(), fills + 1);
    const Fill& f = gfx::test::fills().back();
    EXPECT_DOUBLE_EQ(*std::min_element(f.x.begin(), f.x.end()), 300);
    EXPECT_DOUBLE_EQ(*std::max_element(f.x.begin(), f.x.end()), 1300);
    EXPECT_DOUBLE_EQ(*std::min_element(f.y.begin(), f.y.end()), 1300);
    EXPECT_DOUBLE_EQ(*std::max_element(f.y.begin(), f.y.end()), 1800);
    // The area the frame cut away whole is recorded as drawn, as is one that only touches the
    // frame's floor from below; one of no height, and the area cut in part, are not.
    gfx::rlrec(10, 0, 10, -2); // hanging from the floor
    gfx::rlrec(30, 0, 10, 0);  // no height, on the floor
    const std::vector<gfx::test::HiddenFill>& hf = gfx::test::hidden_fills();
    ASSERT_EQ(hf.size(), 2u);
    EXPECT_EQ(hf[0].x, (std::vector<double>{4300, 4500, 4500, 4300}));
    EXPECT_EQ(hf[0].y, (std::vector<double>{-200, -200, -1200, -1200}));
    EXPECT_EQ(hf[0].colour, 9);
    EXPECT_EQ(hf[0].frame, 1);
    EXPECT_EQ(hf[1].y, (std::vector<double>{1800, 1800, 2000, 2000}));

    gfx::rlmess("outside", 150, 5);
    const Text* t = gfx::test::find_text("outside");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 3300);
    EXPECT_EQ(t->y, 1300);
}

// Every routine that draws in user coordinates, thick or in outline and partly outside the frame,
// leaves nothing outside it: not in the display list, nor on the page, where the width of a line
// ending on the frame would otherwise reach past it (two stacked panels a few units apart).
TEST_F(Gfx, NothingDrawnInUserCoordinatesLiesOutsideTheFrame) {
    const double x[] = {10, 50, 90}, y[] = {9.9, 20, 9.9}; // out through the top and back
    const double lo[] = {-1, 5, -1}, hi[] = {9.9, 12, 9.9};
    struct Case {
        const char* what;
        void (*draw)();
    };
    static const double* cx = x;
    static const double* cy = y;
    static const double* clo = lo;
    static const double* chi = hi;
    const Case cases[] = {
        {"curve", [] { gfx::curve(cx, cy, 3); }},
        {"rline", [] { gfx::rline(-20, 9.95, 120, 9.95); }}, // along the top, just inside
        {"rlconn",
         [] {
             gfx::rlstrt(99.9, -5);
             gfx::rlconn(99.9, 15); // up the right edge, just inside
         }},
        {"rlarea", [] { gfx::rlarea(cx, cy, 3); }},
        {"shdcrv", [] { gfx::shdcrv(cx, clo, 3, cx, chi, 3); }},
        {"rlrec outline",
         [] {
             gfx::shdpat(0);
             gfx::rlrec(0.1, 0.05, 99.8, 9.9); // its edges just inside all four sides
         }},
        {"rlcirc outline",
         [] {
             gfx::shdpat(0);
             gfx::rlcirc(50, 9.5, 30);
         }},
        {"rlell", [] { gfx::rlell(0, 0, 20, 3); }},
    };
    gfx::disfin();
    const fs::path png = scratch("frame.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::metafl("PNG");
        gfx::setfil(png.string());
        gfx::window(0, 0, 1188, 840); // 0.4 pixels per page unit
        gfx::disini();
        gfx::labels("NONE", "XY");
        gfx::ticks(0, "XY");
        gfx::setclr(15);
        gfx::linwid(1);
        gfx::shdpat(16);
        open_axes(); // the frame: x 0..100 onto 300..2300, y 0..10 onto 1800..800
        gfx::setclr(9);
        gfx::linwid(40);
        const size_t lines = gfx::test::lines().size(), fills = gfx::test::fills().size();
        c.draw();
        auto inside = [](double px, double py) {
            return px >= 300 - 1e-6 && px <= 2300 + 1e-6 && py >= 800 - 1e-6 && py <= 1800 + 1e-6;
        };
        const auto& l = gfx::test::lines();
        const auto& f = gfx::test::fills();
        EXPECT_GT(l.size() - lines + f.size() - fills, 0u);
        for (size_t i = lines; i < l.size(); ++i)
            EXPECT_TRUE(inside(l[i].x1, l[i].y1) && inside(l[i].x2, l[i].y2)) << i;
        for (size_t i = fills; i < f.size(); ++i)
            for (size_t k = 0; k < f[i].x.size(); ++k)
                EXPECT_TRUE(inside(f[i].x[k], f[i].y[k])) << i;
        gfx::disfin();

        // On the page: no ink outside the frame line (a pixel's margin for the frame itself).
        cairo_surface_t* img = cairo_image_surface_create_from_png(png.string().c_str());
        ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
        const unsigned char* d = cairo_image_surface_get_data(img);
        const int stride = cairo_image_surface_get_stride(img);
        int outside = 0, ink = 0;
        for (int py = 0; py < 840; ++py)
            for (int px = 0; px < 1188; ++px) {
                uint32_t v;
                std::memcpy(&v, d + py * stride + 4 * px, 4);
                if ((v & 0xffffff) == 0xffffff)
                    continue;
                const bool out =
                    px < 300 * 0.4 - 2 || px > 2300 * 0.4 + 1 || py < 800 * 0.4 - 2 || py > 1800 * 0.4 + 1;
                outside += out ? 1 : 0;
                ink += out ? 0 : 1;
            }
        cairo_surface_destroy(img);
        EXPECT_EQ(outside, 0);
        EXPECT_GT(ink, 0);
    }
    gfx::window(0, 0, 0, 0);
    gfx::shdpat(16);
    gfx::linwid(1);
}

// On the raster page a line is whole pixels thick, rounded up: at 0.4 pixels a page unit, widths
// 1 and 2 give 1 pixel, 3 to 5 give 2 (a line made thicker for emphasis shows as thicker), 6 gives
// 3 (the ink of a pixel column across the line, whatever rows it falls on).
TEST_F(Gfx, ScreenLinesAreWholePixelsRoundedUp) {
    const fs::path png = scratch("widths.png");
    gfx::metafl("PNG");
    gfx::setfil(png.string());
    gfx::window(0, 0, 1188, 840); // 0.4 pixels per page unit
    gfx::disini();
    gfx::setclr(15);
    const int widths[] = {1, 2, 3, 4, 5, 6};
    for (int k = 0; k < 6; ++k) {
        gfx::linwid(widths[k]);
        gfx::line(200 + 300 * k, 1001, 400 + 300 * k, 1001); // a pixel row's middle: y 400.4
    }
    gfx::linwid(1);
    gfx::disfin();
    cairo_surface_t* img = cairo_image_surface_create_from_png(png.string().c_str());
    ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
    const unsigned char* d = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    const int want[] = {1, 1, 2, 2, 2, 3};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(widths[k]);
        const int px = int((300 + 300 * k) * 0.4); // the middle of the line
        double ink = 0;                            // the line's cover of the pixel column, in pixels
        for (int py = 380; py < 420; ++py) {
            uint32_t v;
            std::memcpy(&v, d + py * stride + 4 * px, 4);
            ink += (255 - (v & 0xff)) / 255.0;
        }
        EXPECT_NEAR(ink, want[k], 0.2);
    }
    cairo_surface_destroy(img);
    gfx::window(0, 0, 0, 0);
}

TEST_F(Gfx, EllipsesCirclesAndBandsUseTheAxisUnits) {
    open_axes();
    auto extent = [](const Fill& f) {
        return std::vector<double>{
            *std::min_element(f.x.begin(), f.x.end()), *std::max_element(f.x.begin(), f.x.end()),
            *std::min_element(f.y.begin(), f.y.end()), *std::max_element(f.y.begin(), f.y.end())};
    };
    gfx::rlell(50, 5, 10, 1); // 200 page units across x, 100 along y
    auto e = extent(gfx::test::fills().back());
    EXPECT_NEAR(e[0], 1100, 1e-6);
    EXPECT_NEAR(e[1], 1500, 1e-6);
    EXPECT_NEAR(e[2], 1200, 1.0);
    EXPECT_NEAR(e[3], 1400, 1.0);
    gfx::shdpat(0);
    gfx::rlcirc(50, 5, 10); // radius in x units, round on the page
    EXPECT_EQ(gfx::test::fills().back().pattern, 0);
    e = extent(gfx::test::fills().back());
    EXPECT_NEAR(e[1] - e[0], 400, 1e-6);
    EXPECT_NEAR(e[3] - e[2], 400, 1.0);
    gfx::shdpat(16);
    const double x[] = {10, 20, 30}, lo[] = {1, 2, 1}, hi[] = {3, 4, 3};
    gfx::shdcrv(x, lo, 3, x, hi, 3);
    const Fill& band = gfx::test::fills().back();
    ASSERT_EQ(band.x.size(), 6u);
    EXPECT_DOUBLE_EQ(band.x[3], 900); // the upper curve runs back
    EXPECT_DOUBLE_EQ(band.y[3], 1500);
}

TEST_F(Gfx, DisplayListHoldsAButtonAndEraseClearsIt) {
    const int x[] = {150, 400, 400, 150}, y[] = {30, 30, 75, 75};
    gfx::setclr(7);
    gfx::areaf(x, y, 4);
    gfx::setclr(12);
    gfx::shdpat(0);
    gfx::areaf(x, y, 4);
    gfx::shdpat(16);
    gfx::setclr(15);
    gfx::messag("Click Mouse", 160, 42);

    const auto& f = gfx::test::fills();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].colour, 7);
    EXPECT_EQ(f[0].pattern, 16);
    EXPECT_EQ(f[0].x, (std::vector<double>{150, 400, 400, 150}));
    EXPECT_EQ(f[0].y, (std::vector<double>{30, 30, 75, 75}));
    EXPECT_EQ(f[1].colour, 12);
    EXPECT_EQ(f[1].pattern, 0);
    const Text* t = gfx::test::find_text("Click Mouse");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 160);
    EXPECT_EQ(t->y, 42);
    EXPECT_EQ(t->height, 25);
    EXPECT_EQ(t->colour, 15);
    EXPECT_EQ(gfx::test::texts_with("Mouse").size(), 1u);

    gfx::messag("Name" + std::string(56, ' '), 10, 10); // full-length labels are found trimmed
    EXPECT_NE(gfx::test::find_text("Name"), nullptr);

    gfx::erase();
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::fills().empty());
    gfx::line(0, 0, 10, 10);
    ASSERT_EQ(gfx::test::lines().size(), 1u);
    gfx::disini(); // a second disini without disfin: the page starts afresh
    EXPECT_TRUE(gfx::test::lines().empty());
}

// A new page is white whatever the page before held (the test page's image is kept between
// pages), after disfin and after a second disini alike.
TEST_F(Gfx, ANewPageHoldsNoInkOfTheOneBefore) {
    const int x[] = {0, 2970, 2970, 0}, y[] = {0, 0, 2100, 2100};
    for (bool finished : {true, false}) {
        SCOPED_TRACE(finished);
        gfx::setclr(12);
        gfx::areaf(x, y, 4);
        ASSERT_EQ(gfx::test::inked(0, 0, 2970, 2100), 1188L * 840L); // every pixel
        if (finished)
            gfx::disfin();
        gfx::disini();
        EXPECT_EQ(gfx::test::inked(0, 0, 2970, 2100), 0);
        gfx::setclr(15);
        gfx::line(100, 100, 500, 100); // and takes ink again
        EXPECT_GT(gfx::test::inked(0, 90, 2970, 110), 0);
        EXPECT_EQ(gfx::test::inked(0, 200, 2970, 2100), 0);
    }
}

TEST_F(Gfx, AxisSystemDrawsLabelsNamesTicksAndGrid) {
    gfx::axspos(300, 1800);
    gfx::axslen(2000, 1000);
    gfx::name("Calendar Years", "X");
    gfx::name("Index", "Y");
    gfx::graf(1601, 2000, 1700, 100, 0, 10, 0, 5);
    for (const char* s : {"1700", "1800", "1900", "2000", "0.0", "5.0", "10.0"})
        EXPECT_NE(gfx::test::find_text(s), nullptr) << s;
    EXPECT_EQ(gfx::test::find_text("1600"), nullptr); // labels start at the first label
    // Right-aligned y labels of a fixed-pitch face: one character more starts one pitch further left.
    const int pitch = gfx::test::find_text("5.0")->x - gfx::test::find_text("10.0")->x;
    EXPECT_GT(pitch, 10);
    EXPECT_EQ(gfx::test::find_text("0.0")->x, gfx::test::find_text("5.0")->x);
    EXPECT_GT(gfx::test::find_text("1700")->y, 1800); // below the frame
    const Text* xn = gfx::test::find_text("Calendar Years");
    const Text* yn = gfx::test::find_text("Index");
    ASSERT_TRUE(xn && yn);
    EXPECT_EQ(xn->height, 20);
    EXPECT_GT(xn->y, gfx::test::find_text("1700")->y);
    EXPECT_EQ(yn->angle, 90);
    EXPECT_LT(yn->x, gfx::test::find_text("10.0")->x);

    // Ticks outward ("REVERS"): 10 per x label step from 1610 to 2000, all below the frame.
    int below = 0;
    for (const Line& l : gfx::test::lines())
        if (l.y1 == 1800 && l.y2 > 1800 && l.x1 == l.x2)
            ++below;
    EXPECT_EQ(below, 40);

    // Grid: one line per label step inside the frame, in the current colour.
    gfx::setclr(8);
    size_t first = gfx::test::lines().size();
    gfx::grid(1, 1);
    auto g = lines_after(first);
    EXPECT_EQ(g.size(), 3u + 1u); // x 1700, 1800, 1900; y 5 (0 and 10 are frame edges)
    for (const Line& l : g)
        EXPECT_EQ(l.colour, 8);
    first = gfx::test::lines().size();
    gfx::grid(2, 0);
    EXPECT_EQ(lines_after(first).size(), 7u); // every 50 years from 1650 to 1950

    // Hidden and shown again; automatic and fixed digits; ticks off.
    gfx::erase();
    gfx::labels("NONE", "X");
    gfx::labdig(-2, "Y");
    gfx::ticks(0, "XY");
    gfx::name("", "X");
    first = gfx::test::lines().size();
    gfx::graf(1601, 2000, 1700, 100, 0, 1, 0.25, 0.25);
    EXPECT_EQ(gfx::test::find_text("1700"), nullptr);
    EXPECT_EQ(gfx::test::find_text("Calendar Years"), nullptr);
    EXPECT_NE(gfx::test::find_text("0.25"), nullptr);
    EXPECT_NE(gfx::test::find_text("0.50"), nullptr);
    EXPECT_EQ(lines_after(first).size(), 4u); // the frame only
    gfx::labels("FLOAT", "X");
    gfx::labdig(2, "X");
    gfx::graf(-3, 3, -3, 1, -1, 1, -1, 1);
    EXPECT_NE(gfx::test::find_text("-3.00"), nullptr);
    EXPECT_NE(gfx::test::find_text("0.00"), nullptr);
    EXPECT_NE(gfx::test::find_text("3.00"), nullptr);
}

TEST_F(Gfx, SettingsPersistAcrossOutputsUntilChanged) {
    gfx::setclr(12);
    gfx::height(30);
    gfx::hname(18);
    gfx::linwid(3);
    gfx::lintyp(2);
    gfx::angle(-20);
    gfx::disfin();
    gfx::disfin(); // twice: nothing happens
    gfx::metafl("XWIN");
    gfx::disini();
    gfx::messag("Column", 100, 100);
    gfx::line(0, 0, 100, 0);
    const Text* t = gfx::test::find_text("Column");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->colour, 12);
    EXPECT_EQ(t->height, 30);
    EXPECT_EQ(t->angle, -20);
    const Line& l = gfx::test::lines().back();
    EXPECT_EQ(l.width, 3);
    EXPECT_EQ(l.type, 2);
    gfx::angle(0);
    gfx::messag("Flat", 0, 0);
    EXPECT_EQ(gfx::test::find_text("Flat")->angle, 0);
}

// Every setting a drawing can leave to the one before it comes back with restore: the same
// drawing after other settings and the restore gives the same display list.
TEST_F(Gfx, RestoredSettingsDrawTheSameAgain) {
    auto draw = [] {
        gfx::erase();
        gfx::graf(1850, 1900, 1860, 20, 0, 2, 0, 1);
        gfx::messag("caption", 400, 200);
        gfx::line(100, 100, 900, 100);
        const int xs[] = {100, 200, 200}, ys[] = {100, 100, 200};
        gfx::areaf(xs, ys, 3);
        std::vector<std::string> list;
        for (const Text& t : gfx::test::texts())
            list.push_back(t.text + " " + std::to_string(t.x) + " " + std::to_string(t.y) + " " +
                           std::to_string(t.height) + " " + std::to_string(t.colour) + " " +
                           std::to_string(t.angle));
        for (const Line& l : gfx::test::lines())
            list.push_back(std::to_string(l.x1) + " " + std::to_string(l.y1) + " " + std::to_string(l.x2) +
                           " " + std::to_string(l.y2) + " " + std::to_string(l.colour) + " " +
                           std::to_string(l.width) + " " + std::to_string(l.type));
        for (const Fill& f : gfx::test::fills())
            list.push_back(std::to_string(f.x[0]) + " " + std::to_string(f.colour) + " " +
                           std::to_string(f.pattern));
        return list;
    };
    auto set_all = [](int k) {
        gfx::setclr(k);
        gfx::shdpat(k == 4 ? 16 : 0);
        gfx::linwid(k);
        gfx::lintyp(k % 8);
        gfx::height(20 + k);
        gfx::hname(30 + k);
        gfx::angle(k == 4 ? 0 : 90);
        gfx::name(k == 4 ? "Year" : "", "X");
        gfx::name(k == 4 ? "" : "Depth", "Y");
        gfx::labdig(k == 4 ? 2 : -1, "X");
        gfx::labdig(k == 4 ? -1 : 3, "Y");
        gfx::labels(k == 4 ? "FLOAT" : "NONE", "X");
        gfx::labels(k == 4 ? "NONE" : "FLOAT", "Y");
        gfx::ticks(k, "XY");
        gfx::ticpos(k == 4 ? "REVERS" : "LABELS", "XY");
        gfx::axspos(200 + k, 1700 + k);
        gfx::axslen(2000 + k, 1200 + k);
    };
    set_all(4);
    const gfx::Settings kept = gfx::settings();
    const auto first = draw();
    ASSERT_NE(gfx::test::find_text("1860.00"), nullptr);
    set_all(9);
    ASSERT_NE(draw(), first);
    gfx::restore(kept);
    EXPECT_TRUE(gfx::settings() == kept);
    EXPECT_EQ(draw(), first);
}

TEST_F(Gfx, ScriptedInputGivesCodesAndPositions) {
    gfx::test::click(1200, 1020);
    gfx::test::help(250, 500);
    gfx::test::keys("ab\r");
    EXPECT_EQ(gfx::test::pending(), 5);
    struct {
        int code, x, y;
    } want[] = {{5, 1200, 1020}, {6, 250, 500}, {97, 250, 500}, {98, 250, 500}, {13, 250, 500}};
    for (const auto& w : want) {
        int x = -1, y = -1;
        EXPECT_EQ(gfx::csrpos(x, y), w.code);
        EXPECT_EQ(x, w.x);
        EXPECT_EQ(y, w.y);
    }
    EXPECT_EQ(gfx::test::pending(), 0);
    int x, y;
    EXPECT_THROW(gfx::csrpos(x, y), gfx::test::ScriptEnded);
    gfx::test::keys("-");
    gfx::test::clear_script();
    EXPECT_THROW(gfx::csrpos(x, y), gfx::test::ScriptEnded);
}

// The close button with a guard: a guard that says no keeps the window and the wait goes on to
// the next event; one that says yes (and no guard at all) ends the program; enable() drops it.
TEST_F(Gfx, CloseButtonAsksTheGuardFirst) {
    int asked = 0;
    gfx::set_close_guard([&] { return ++asked > 1; });
    gfx::test::click(100, 200);
    gfx::test::close();
    gfx::test::click(300, 400);
    gfx::test::close();
    int x = 0, y = 0;
    EXPECT_EQ(gfx::csrpos(x, y), 5);
    EXPECT_EQ(gfx::csrpos(x, y), 5); // the first close was refused
    EXPECT_EQ(x, 300);
    EXPECT_EQ(asked, 1);
    EXPECT_THROW(gfx::csrpos(x, y), gfx::WindowClosed);
    EXPECT_EQ(asked, 2);

    gfx::test::enable();
    gfx::test::close();
    EXPECT_THROW(gfx::csrpos(x, y), gfx::WindowClosed);
    EXPECT_EQ(asked, 2);
}

// The ink box of a text runs from its first to its last non-blank character at the fixed pitch
// of the face (DejaVu Sans Mono: advance 0.602 and capital height 0.729 of the font size), one
// text height high, turned with the text; texts know the axis frame they were written in; the
// wait hook sees every wait, the last one before the script's end included.
TEST_F(Gfx, TextExtentsFramesAndWaits) {
    const double w = 30 * 0.602 / 0.729; // one character at height 30
    gfx::height(30);
    gfx::messag("  AB  ", 100, 200);
    gfx::angle(90);
    gfx::messag("ABC", 500, 600);
    gfx::angle(0);
    gfx::messag("   ", 700, 700);
    const auto& t = gfx::test::texts();
    ASSERT_EQ(t.size(), 3u);
    struct {
        double l, t, r, b;
    } want[] = {{100 + 2 * w, 200, 100 + 4 * w, 230}, {500, 600 - 3 * w, 530, 600}, {0, 0, 0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        const gfx::test::Frame e = gfx::test::extent(t[i]);
        EXPECT_NEAR(e.l, want[i].l, 0.3) << i;
        EXPECT_NEAR(e.t, want[i].t, 0.3) << i;
        EXPECT_NEAR(e.r, want[i].r, 0.3) << i;
        EXPECT_NEAR(e.b, want[i].b, 0.3) << i;
        EXPECT_EQ(t[i].frame, 0) << i;
    }

    open_axes();
    gfx::messag("in", 400, 900);
    ASSERT_EQ(gfx::test::frames().size(), 1u);
    const gfx::test::Frame f = gfx::test::frames()[0];
    EXPECT_EQ(std::vector<double>({f.l, f.t, f.r, f.b}), std::vector<double>({300, 800, 2300, 1800}));
    EXPECT_EQ(gfx::test::texts().back().frame, 1);
    gfx::erase();
    EXPECT_TRUE(gfx::test::frames().empty());

    int waits = 0, x = 0, y = 0;
    gfx::test::on_wait([&waits] { ++waits; });
    gfx::test::click(10, 10);
    gfx::csrpos(x, y);
    EXPECT_THROW(gfx::csrpos(x, y), gfx::test::ScriptEnded);
    EXPECT_EQ(waits, 2);
    gfx::test::on_wait(nullptr);
    EXPECT_THROW(gfx::csrpos(x, y), gfx::test::ScriptEnded);
    EXPECT_EQ(waits, 2);
}

TEST_F(Gfx, LongPolylinesAndOddTextsAreDrawn) {
    open_axes();
    const int n = 10002;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = 100.0 * i / (n - 1);
        y[i] = 5 + 4 * std::sin(i * 0.01);
    }
    const size_t first = gfx::test::lines().size();
    gfx::curve(x.data(), y.data(), n);
    EXPECT_EQ(gfx::test::lines().size() - first, size_t(n - 1));
    gfx::rlarea(x.data(), y.data(), n);
    EXPECT_EQ(gfx::test::fills().back().x.size(), size_t(n));
    // Latin-1 bytes, broken UTF-8 and control characters (typed keys kept in labels).
    gfx::messag("J\xf6rg \xff\x01\r end", 10, 10);
    gfx::messag("\xc3\xa9t\xc3\xa9", 10, 50);
    EXPECT_EQ(gfx::test::texts().size() >= 2, true);
}

TEST_F(Gfx, WritesEpsAndPngPages) {
    auto draw = [] {
        const int bx[] = {100, 600, 600, 100}, by[] = {100, 100, 180, 180};
        gfx::setclr(14);
        gfx::areaf(bx, by, 4);
        gfx::setclr(12);
        gfx::shdpat(0);
        gfx::areaf(bx, by, 4);
        gfx::shdpat(16);
        gfx::setclr(15);
        gfx::messag("J\xf6rg \xff\x01 Click Mouse", 110, 115); // odd bytes must not stop later drawing
        gfx::messag("\xef\xbf\xbe \xc3\xa9", 110, 150);        // a noncharacter in valid UTF-8
        gfx::axspos(300, 1800);
        gfx::axslen(2000, 1000);
        gfx::name("Calendar Years", "X");
        gfx::name("Index", "Y");
        gfx::graf(1600, 2000, 1700, 100, 0, 2, 0.5, 0.5);
        gfx::setclr(8);
        gfx::grid(1, 1);
        gfx::setclr(9);
        gfx::linwid(4);
        gfx::lintyp(3);
        const double x1[] = {1600, 1700, 1750}, y1[] = {1, 1.5, 0.5};
        const double x2[] = {1800, 1900, 2000}, y2[] = {0.8, 1.9, 1.2};
        gfx::curve(x1, y1, 3); // a curve with a gap: two calls
        gfx::curve(x2, y2, 3);
        gfx::linwid(1);
        gfx::lintyp(0);
        gfx::setclr(11);
        const double px[] = {1650, 1700, 1680}, py[] = {0.2, 0.4, 0.8};
        gfx::rlarea(px, py, 3);
        gfx::angle(-27);
        gfx::setclr(15);
        gfx::messag("slanted", 2500, 300);
        gfx::angle(0);
        gfx::endgrf();
        gfx::setclr(14); // a solid yellow block the PNG check reads back
        const int sx[] = {2600, 2900, 2900, 2600}, sy[] = {1900, 1900, 2050, 2050};
        gfx::areaf(sx, sy, 4);
    };
    gfx::disfin();

    const fs::path eps = scratch("page.eps");
    { std::ofstream(eps) << "old contents that must go"; }
    gfx::metafl("EPS");
    gfx::setfil(eps.string());
    gfx::disini();
    draw();
    gfx::disfin();
    const std::string e = gfx_read_file(eps);
    ASSERT_GT(e.size(), 1000u);
    EXPECT_EQ(e.rfind("%!PS-Adobe", 0), 0u);
    EXPECT_NE(e.find("EPSF"), std::string::npos);
    if (have("gs")) {
        const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + eps.string() +
                                "' > '" + eps.string() + ".log' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << gfx_read_file(eps.string() + ".log");
        EXPECT_EQ(gfx_read_file(eps.string() + ".log"), "");
    }

    const fs::path png = scratch("page.png");
    gfx::metafl("PNG");
    gfx::setfil(png.string());
    gfx::window(0, 0, 594, 420); // 0.2 pixels per page unit
    gfx::disini();
    draw();
    gfx::disfin();
    gfx::window(0, 0, 0, 0);
    const std::string p = gfx_read_file(png);
    ASSERT_GT(p.size(), 24u);
    EXPECT_EQ(p.substr(0, 8), "\x89PNG\r\n\x1a\n");
    cairo_surface_t* img = cairo_image_surface_create_from_png(png.string().c_str());
    ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(img), 594);
    EXPECT_EQ(cairo_image_surface_get_height(img), 420);
    auto pixel = [&](int x, int y) {
        const unsigned char* d = cairo_image_surface_get_data(img);
        uint32_t v;
        std::memcpy(&v, d + y * cairo_image_surface_get_stride(img) + 4 * x, 4);
        return v & 0xffffff;
    };
    EXPECT_EQ(pixel(550, 395), 0xffff55u); // the yellow block at page (2750, 1975)
    EXPECT_EQ(pixel(10, 400), 0xffffffu);  // white page
    int ink = 0;                           // black text on the yellow box: page (110..600, 115..140)
    for (int py = 23; py < 28; ++py)
        for (int px = 22; px < 120; ++px)
            ink += ((pixel(px, py) >> 16) & 0xff) < 0x80;
    EXPECT_GT(ink, 20);
    cairo_surface_destroy(img);

    // An output that cannot be written is reported and drawing goes on harmlessly.
    gfx::metafl("EPS");
    gfx::setfil((scratch("no such dir") / "x.eps").string());
    gfx::disini();
    draw();
    EXPECT_NO_THROW(gfx::disfin());
    gfx::metafl("XWIN");
}

// The %%BoundingBox of an EPS file encloses what is drawn and little else: compared with the
// extent of the display list in points (A4 landscape, y up), and, with ghostscript's bbox device,
// with the ink itself. What an erase removed counts no longer.
TEST_F(Gfx, EpsBoundingBoxEnclosesTheDrawing) {
    gfx::disfin();
    const fs::path eps = scratch("box.eps");
    gfx::metafl("EPS");
    gfx::setfil(eps.string());
    gfx::disini();
    gfx::setclr(15);
    gfx::messag("far corner, erased", 2800, 2000);
    gfx::erase();
    gfx::height(30);
    gfx::messag("TITLE 1850", 900, 500);
    gfx::axspos(800, 1500);
    gfx::axslen(1000, 800);
    gfx::graf(0, 10, 0, 2, 0, 10, 0, 5);
    gfx::linwid(6);
    const double x[] = {0, 5, 10}, y[] = {1, 9, 3};
    gfx::curve(x, y, 3);
    gfx::endgrf();
    const int fx[] = {1900, 2000, 2000}, fy[] = {1000, 1000, 1200};
    gfx::areaf(fx, fy, 3);
    gfx::linwid(1);
    gfx::height(25);

    // The extent of the display list, page units: texts by their cell (fixed pitch: 0.6 of the
    // font size per character, the height 0.73 of it), lines widened by half their width.
    double l = 1e9, r = -1e9, t = 1e9, b = -1e9;
    auto take = [&](double px, double py, double pad) {
        l = std::min(l, px - pad);
        r = std::max(r, px + pad);
        t = std::min(t, py - pad);
        b = std::max(b, py + pad);
    };
    for (const Text& tx : gfx::test::texts()) {
        take(tx.x, tx.y, 0);
        take(tx.x + double(tx.text.size()) * tx.height * 0.6 / 0.73, tx.y + tx.height, 0);
    }
    for (const Line& ln : gfx::test::lines()) {
        take(ln.x1, ln.y1, ln.width / 2.0);
        take(ln.x2, ln.y2, ln.width / 2.0);
    }
    for (const Fill& f : gfx::test::fills())
        for (size_t i = 0; i < f.x.size(); ++i)
            take(f.x[i], f.y[i], 0);
    ASSERT_LT(l, r);
    gfx::disfin();

    const double k = std::min(842 / 2970.0, 595 / 2100.0);
    const double want[4] = {l * k, 595 - b * k, r * k, 595 - t * k};
    auto box_of = [](const std::string& text, const char* key, double v[4]) {
        const size_t at = text.find(key);
        return at != std::string::npos && std::sscanf(text.c_str() + at + std::strlen(key), "%lf %lf %lf %lf",
                                                      &v[0], &v[1], &v[2], &v[3]) == 4;
    };
    double box[4];
    ASSERT_TRUE(box_of(gfx_read_file(eps), "%%BoundingBox:", box));
    const char* side[4] = {"left", "bottom", "right", "top"};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(box[i], want[i], 4) << side[i];

    if (have("gs")) {
        const std::string log = eps.string() + ".bbox";
        const std::string cmd =
            "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + eps.string() + "' > '" + log + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << gfx_read_file(log);
        double ink[4];
        ASSERT_TRUE(box_of(gfx_read_file(log), "%%HiResBoundingBox:", ink)) << gfx_read_file(log);
        EXPECT_GE(ink[0], box[0] - 0.5);
        EXPECT_GE(ink[1], box[1] - 0.5);
        EXPECT_LE(ink[2], box[2] + 0.5);
        EXPECT_LE(ink[3], box[3] + 0.5);
        EXPECT_GT(ink[2] - ink[0], (box[2] - box[0]) - 8); // little white around the ink
        EXPECT_GT(ink[3] - ink[1], (box[3] - box[1]) - 8);
    }
    gfx::metafl("XWIN");
}

// Test mode turned off closes the test page left open: what runs next finds no output, where it
// took the page for a window and a message waited on a cursor no window gives.
TEST_F(Gfx, TestModeTurnedOffClosesTheTestPage) {
    ASSERT_TRUE(gfx::output_open());
    gfx::test::enable(false);
    EXPECT_FALSE(gfx::output_open());
}

TEST_F(Gfx, WindowWithoutDisplayStopsWithAMessage) {
    gfx::disfin();
    gfx::test::enable(false);
    const char* old = std::getenv("DISPLAY");
    const std::string saved = old ? old : "";
    unsetenv("DISPLAY");
    gfx::metafl("XWIN");
    gfx::window(0, 0, -5, 0);
    try {
        gfx::disini();
        ADD_FAILURE() << "disini opened a window without a display";
    } catch (const core::Stop& s) {
        EXPECT_NE(std::string(s.what()).find("cannot open the display"), std::string::npos);
    }
    int x, y;
    EXPECT_THROW(gfx::csrpos(x, y), core::Stop); // no window to read from: no hang
    gfx::messag("nowhere", 0, 0);                // drawing without an output is ignored
    gfx::disfin();
    if (old)
        setenv("DISPLAY", saved.c_str(), 1);
    gfx::test::enable();
}

// A test sees the page of an EPS file as the file is closed (its display list goes when the next
// page opens); closing a screen page does not call it.
TEST_F(Gfx, EpsCloseShowsTheFilesPageToATest) {
    std::vector<std::string> seen;
    gfx::test::on_eps_close([&seen] {
        for (const Text& t : gfx::test::texts())
            seen.push_back(t.text);
    });
    gfx::messag("on the screen", 100, 100);
    gfx::disfin();
    gfx::metafl("EPS");
    gfx::setfil(scratch("closed.eps").string());
    gfx::disini();
    gfx::messag("in the file", 100, 100);
    gfx::disfin();
    open_page();
    gfx::test::on_eps_close({});
    EXPECT_EQ(seen, std::vector<std::string>{"in the file"});
}

// A stop while an EPS or PNG figure is being drawn (the road of a stop through a program's run)
// leaves the earlier file byte for byte, with nothing beside it, and the figure counts as not
// written; the same drawing ended normally replaces the file.
TEST_F(Gfx, AStopWhileAFigureIsDrawnKeepsTheEarlierFile) {
    gfx::disfin();
    const fs::path dir = scratch("stopped");
    fs::create_directories(dir);
    for (const char* kind : {"EPS", "PNG"}) {
        SCOPED_TRACE(kind);
        const fs::path file = dir / (std::string("fig.") + (kind[0] == 'E' ? "eps" : "png"));
        { std::ofstream(file, std::ios::binary) << "an earlier figure"; }
        for (const bool stop : {true, false}) {
            SCOPED_TRACE(stop ? "stopped" : "ended");
            const int status = gfx::run_window(
                [&] {
                    gfx::metafl(kind);
                    gfx::setfil(file.string());
                    gfx::disini();
                    gfx::messag("half a figure", 100, 100);
                    if (stop)
                        core::stop("stopped while drawing");
                },
                [] { gfx::hold_stop_text(); });
            EXPECT_EQ(status, stop ? 1 : 0);
            EXPECT_EQ(gfx::file_written(), !stop);
            if (stop)
                EXPECT_EQ(gfx_read_file(file), "an earlier figure");
            else
                EXPECT_NE(gfx_read_file(file), "an earlier figure");
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
                      kind[0] == 'E' ? 1 : 2);
        }
    }
    open_page();
}

// An EPS or PNG output that cannot be written whole (a full disk, the file-size limit standing
// in for it) or over a file marked read-only keeps the earlier file byte for byte, with nothing
// beside it, and counts as not written; within the limit it replaces the file.
TEST_F(Gfx, AnOutputNotWrittenWholeKeepsTheEarlierFile) {
    gfx::disfin();
    const fs::path dir = scratch("kept");
    fs::create_directories(dir);
    auto draw = [](const char* kind, const fs::path& file) {
        gfx::metafl(kind);
        gfx::setfil(file.string());
        gfx::disini();
        for (int k = 0; k < 40; ++k)
            gfx::messag("a line of the figure to fill the file", 100, 100 + 40 * k);
        gfx::disfin();
    };
    const std::string earlier = "an earlier figure";
    for (const char* kind : {"EPS", "PNG"}) {
        SCOPED_TRACE(kind);
        const fs::path file = dir / (std::string("fig.") + (kind[0] == 'E' ? "eps" : "png"));
        { std::ofstream(file, std::ios::binary) << earlier; }
        {
            const testsupport::FileSizeLimit limit(200);
            draw(kind, file);
        }
        EXPECT_FALSE(gfx::file_written());
        EXPECT_EQ(gfx_read_file(file), earlier);
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        draw(kind, file);
        EXPECT_FALSE(gfx::file_written());
        EXPECT_EQ(gfx_read_file(file), earlier);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
                  kind[0] == 'E' ? 1 : 2);
        draw(kind, file);
        EXPECT_TRUE(gfx::file_written());
        EXPECT_GT(gfx_read_file(file).size(), 200u);
    }
    gfx::metafl("XWIN");
    open_page();
}
