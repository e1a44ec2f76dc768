/*
 * Rebuilds one chronology from several files with indices kept from earlier runs, and prints four
 * chronologies with their bands as a fixed-width table. save_run has to copy a run's indices
 * before combined_chron empties the store and reads the files again. Saved values are matched to
 * rings by position alone, so series and ring counts are checked before they go back.
 */
#include "figures/common/yamalia.h"

#include <algorithm>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/chron_mean.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "series/screen.h"
#include "series/store.h"

namespace study {

namespace {

using namespace detdata;

void clear_yamalia_slot(int s) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = 0;
        okc(r, s) = 0;
    }
    cfy(s) = cly(s) = cyr(s) = 0;
}

} // namespace

SavedRun save_run() {
    // Values lie end to end in series order; only the lengths tell where one series stops.
    SavedRun run;
    for (int i = 1; i <= nc; ++i) {
        run.lengths.push_back(yr(i));
        for (int k = 0; k < yr(i); ++k)
            run.dx.push_back(dx(ad(i) + k));
    }
    return run;
}

bool combined_chron(std::string_view set, const std::vector<std::string>& paths,
                    const std::vector<SavedRun>& runs, int slot) {
    clear_yamalia_slot(slot);
    empty_store();
    for (std::size_t j = 0; j < paths.size() && j < runs.size(); ++j) {
        const int before = nc;
        if (!read_more(set, {std::string_view(paths[j])}))
            return false;
        // Only the series this file added are compared: with 3 in the store before, series 4 is
        // held against lengths[0].
        bool same = nc - before == static_cast<int>(runs[j].lengths.size());
        for (int i = before + 1; same && i <= nc; ++i)
            same = yr(i) == runs[j].lengths[static_cast<std::size_t>(i - before - 1)];
        if (!same) {
            stand::out_err(file_part(paths[j]) + " differs from its run - study ended");
            return false;
        }
    }
    cf = slot;
    stand::det_crnfy();
    // The saved indices back at their rings, run after run in reading order.
    int i = 0;
    // i runs on across files while at restarts with each run, which fits because every file added
    // exactly its run's series.
    for (std::size_t j = 0; j < paths.size() && j < runs.size(); ++j) {
        std::size_t at = 0;
        for (int len : runs[j].lengths) {
            ++i;
            for (int k = 0; k < len; ++k)
                dx(ad(i) + k) = runs[j].dx[at++];
        }
    }
    // Averages what dx holds now, so the saved indices must already be back; the result is taken
    // from column 12.
    stand::arith_mean(dx);
    for (int r = 1; r <= std::clamp(cyr(slot), 0, kYearCap); ++r) {
        crn(r, slot) = xcrn(r, 12);
        okc(r, slot) = cok(r, 12);
    }
    return true;
}

void write_py_chrons(std::string_view name) {
    std::vector<std::string> lines;
    for (int k = 1; k <= 4; ++k) {
        lines.push_back(core::pad(core::cut(wnam(k), 12), 12) + "    Chronology     High Pass     Band Pass" +
                        "      Low Pass  Filtered Chronology");
        lines.emplace_back(
            "  Year Count  Index   2*SE  Index   2*SE  Index   2*SE  Index   2*SE   High   Band    Low");
        for (int r = 1; r <= std::clamp(cyr(k), 0, kYearCap); ++r) {
            std::string line = core::fmt_i(cfy(k) + r - 1, 6, core::Ovf::stars) +
                               core::fmt_i(num(r, k), 6, core::Ovf::stars);
            // Each mean is followed by its error: block 1 prints slots 5, 21, 9, 25 and so on.
            for (int d : {4, 20, 8, 24, 12, 28, 16, 32, 36, 40, 44})
                line += core::fmt_f(crn(r, k + d), 7, 3, core::Ovf::stars);
            lines.push_back(line);
        }
        lines.emplace_back("");
    }
    write_lines(name, lines);
}

} // namespace study
