// The engine's own module data: the work arrays and pass records of the signal-free iterations
// (detrend.cpp, rcs_detrend.cpp), the work space of the chronology means (chron_mean.cpp) and of
// the variance stabilisation (stabilise.cpp), and the biweight's message switch (stats.cpp). Each file sees
// its part under the names it uses.
#pragma once

#include "core/array.h"
#include "series/store.h"

namespace stand {

inline constexpr int kSfPassCap = 40;      // signal-free passes after pass 0 of the curve-fit run
inline constexpr int kRcsChangesCap = 100; // RCS passes whose largest change is recorded

// Written by: the curve-fit and RCS detrending runs, the chronology means, the stabilisation and
// the biweight. Worker threads: the curve-fit workers (for_each_series) each write sf_too_short
// of their own series only; the R-bar workers touch nothing here.
struct EngineData {
    // ---- curve-fit signal-free iteration, rewritten by every run: valid rows, the previous
    // pass's chronology, the spline period of each row, the change and its smooth, the method of
    // every series in the previous and the current pass, and the series whose negative
    // exponential was not tried for want of values; the change of every pass and the passes run.
    core::Vec1<int> sf_valid{detdata::kYearCap};
    core::Vec1<double> sf_prev{detdata::kYearCap};
    core::Vec1<int> sf_period{detdata::kYearCap};
    core::Vec1<double> sf_change{detdata::kYearCap}, sf_change_smooth{detdata::kYearCap};
    core::Vec1<long long> sf_cover{detdata::kYearCap + 1};
    core::Vec1<int> sf_hist_prev{detdata::kSeriesCap}, sf_hist_cur{detdata::kSeriesCap};
    core::Vec1<int> sf_too_short{detdata::kSeriesCap};
    core::Vec1<double> sf_pass_change{kSfPassCap + 1};
    int sf_passes_run = 0;

    // ---- RCS iteration: valid rows (two or more present rings), the previous pass's final
    // chronology, the largest change of passes 2 .. kRcsChangesCap and the passes run.
    core::Vec1<int> rcs_valid{detdata::kYearCap};
    core::Vec1<double> rcs_prev{detdata::kYearCap};
    core::Vec1<double> rcs_changes{kRcsChangesCap};
    int rcs_passes_run = 0;

    // ---- chronology means: the values of each chronology row for the biweight, the index
    // arrays and the deviates of the normal scores (grown to the pool in use, never shrunk).
    core::Vec1<double> block_vals;
    core::Vec1<int> members;
    core::Vec1<int> rank_idx1, rank_idx2;
    core::Vec1<double> deviates;

    // ---- variance stabilisation, held between calls: the level and change pairs of one series
    // and the high-pass indices of all series (grown to the pool in use, never shrunk).
    core::Vec1<double> levels, changes;
    core::Vec1<double> highpass;

    // "BIWGT - NO CONVERGENCE" already shown in this run.
    bool biwgt_warned = false;

    bool operator==(const EngineData&) const = default;
};
inline EngineData engine_data;

// Restores the program-start values: a fresh EngineData.
inline void reset_engine() { core::renew(engine_data); }

} // namespace stand
