// Cost of one pass of the RCS menu (erase, the whole detrending screen and the option buttons,
// the wait for a click) on 5000 synthetic series of 200 years with eleven RCS curves, every line
// of the screen on: the time a user waits between a click and the redrawn menu. And the tree
// screen alone.
#include <benchmark/benchmark.h>

#include "core/message.h"
#include "core/program.h"
#include "engine/detrend.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "standardiser/rcs_menu.h"
#include "standardiser/tables.h"
#include "testing/population.h"
#include "utils/mouse.h"
#include "utils/options_file.h"
#include "utils/screens.h"
#include "utils/settings.h"

namespace {

void screens_set_up(bool all_lines) {
    using namespace detdata;
    core::set_program(core::Program::kesta);
    core::set_message_display([](const std::string&) {});
    gfx::test::enable();
    stand::graph_start("XWIN");
    kestaprocs::kesta_setup();
    testsupport::make_population(5000, 200, 500, 4711, 40, 0.5);
    idt = -2;
    itn = ind = isb = idb = jrb = poo = gtr = rdt = trc = krb = bfc = 1;
    tst = 4;
    sfo = 2;
    sfono = 10;
    src = 2;
    srcno = 11;
    cdsp = 40;
    stand::detrend();
    crcsutil::default_line_styles();
    if (all_lines)
        for (int r = 2; r <= kLineStyles; ++r)
            lins(r).on = true;
    rdfy = sfy(12);
    rdly = sly(12);
    cdfy = xfy;
    cdly = xly;
    cc = 1;
}

// Argument 0: the first-start line styles (group spreads off); 1: every line on.
void BM_rcs_menu_pass(benchmark::State& state) {
    screens_set_up(state.range(0) == 1);
    for (auto _ : state) {
        kestaprocs::rcs_draw();
        gfx::test::click(1500, 1000);
        crcsutil::mouse_click(1, 1, 38);
        benchmark::DoNotOptimize(detdata::mous);
    }
    state.counters["lines"] = static_cast<double>(gfx::test::lines().size());
}
BENCHMARK(BM_rcs_menu_pass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_tree_screen(benchmark::State& state) {
    screens_set_up(false);
    for (auto _ : state) {
        gfx::erase();
        crcsutil::plot_core();
    }
}
BENCHMARK(BM_tree_screen)->Unit(benchmark::kMillisecond);

} // namespace
