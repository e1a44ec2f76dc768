// Bootstrap resampling of a one-curve RCS chronology, as the bootstrap studies of the figure
// sets run it, and the replicate file they write.
//
// A replicate is a one-curve RCS chronology built straight from the raw ring widths x of the
// drawn series (no engine run, no option code has any effect): the mean ring width by ring age,
// smoothed by the age-dependent spline, then per year index the mean of ring width / curve. A
// resampled replicate draws nc series with replacement (a series drawn twice counts twice); the
// all-series replicate takes series 1..nc once each. The store is never changed.
//
// Ring j (from 1) of series s lies at year index fy(s) - F + j (1..n) and ring age
// fy(s) - pth(s) + j (1..m): the default pith year, the year before the first ring, gives that
// ring age 2. Rings before their pith year (age below 1) have no place on the curve and are
// left out of the replicate.
//
// Replicate file (text), one replicate after another, each four blocks; a block is a header
// (I8,"=N",I8,"=I ",A4,I4,42X,"(26I4)"): value count, first year (1 for the curve blocks),
// tag, replicate number; then its values (26I4), 26 a line, the last line short:
//   " CRN"  n values   chronology x 1000 (0 for a year index without rings)
//   " Num"  n values   rings per year index (a series drawn twice counts twice)
//   " RCS"  m values   smoothed curve x 1000 (mm x 1000)
//   " RCS"  m values   rings per age
// Values outside -999..9999 are written "****". A writer may add lines of its own after its
// last replicate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "core/rng.h"
#include "series/raw_write.h"

namespace plot {

// A replicate file being written: the file, its name for the error boxes and the number of
// values written as "****".
struct BootFile {
    stand::OutFile out;
    std::string name;
    int stars = 0;
};

// Creates the file, replacing an older one; false after the "Open" error box (the file is then
// skipped: nothing is written to it).
bool boot_open(BootFile& f, std::string_view name);
// Closes the file; values that did not fit their columns are told in one message,
// "<count> values outside -999..9999 written as **** in <file>".
void boot_close(BootFile& f);

// Appends replicate `rep` (years first..first + n - 1, ages 1..nage): chronology num(1..n, 3)
// (the caller's chronology x 1000), year counts num(1..n, 1), the curve crn(1..nage, 2) x 1000
// (rounded halves away from zero into num(1..nage, 4), also when the file is skipped) and age
// counts num(1..nage, 2). A failed write shows its error box once ("write2" .. "write7" by
// header and block) and the rest of the file is skipped.
void boot_write(BootFile& f, int rep, int first, int n, int nage);

} // namespace plot

namespace study {

inline constexpr int kBootReps = 1000;            // resampled replicates of a run
inline constexpr int kBootList = 25;              // values kept at each end per year index and age
inline constexpr std::uint32_t kBootSeed = 12848; // seed of the bootstrap studies
inline constexpr double kCurveFloor = 0.02;       // mm: the least curve value a ring is divided by

// Where one bootstrap run works and how it varies between its callers.
struct Boot {
    int first = 0;          // F: the calendar year of year index 1
    int n = 0;              // year indices 1..n (at most kYearCap)
    int m = 0;              // ring ages 1..m (at most kYearCap)
    int c = 1;              // chronology slot: replicate chronology and rings per year index
    int r = 2;              // curve slot: replicate curve and rings per age
    bool from_age1 = false; // smooth from age 1 (ages without rings as 0), else from the first age with rings
    bool age_from_first = false; // ring j of a series at age j (no pith offset), else age fy - pth + j
    bool longest = false; // a spread run's replicate curve runs to its longest drawn series (m the cap)
};

// Where a spread run keeps its sums per year index (chron, chron_sq) and per age (curve,
// curve_sq), and, unless 0, the envelopes: the lowest and highest chronology (low, high) and
// curve (curve_low, curve_high) of all replicates.
struct BootSlots {
    int chron, curve, chron_sq, curve_sq;
    int low = 0, high = 0, curve_low = 0, curve_high = 0;
};

// The ring ages of the store: first = the youngest age of a first ring (fy - pth + 1), m = the
// greatest age of a last ring (ly - pth + 1); 0 and 0 for an empty store.
void boot_ages(int& first, int& m);

// Series numbers of a resampled replicate into drawn (nc of them): nc uniform deviates u in one
// go, series int(u nc) + 1 each.
void boot_draw(core::Rng& rng, int nc, std::vector<int>& drawn);
// Series 1..nc once each.
void boot_all(int nc, std::vector<int>& drawn);

// One replicate of the series `drawn` into slots b.c (rows 1..n) and b.r (rows 1..m): values
// and counts cleared, the mean curve by age smoothed by stand::spline3 (base stiffness 4, held at
// the least value of the last third), then the chronology, ring width / max(curve, kCurveFloor),
// averaged per year index (0 where no ring). The curve stays as smoothed.
void boot_replicate(const Boot& b, const std::vector<int>& drawn);

// num(1..n, 3) := the chronology of slot 1 x 1000 (rounded halves away from zero), then
// plot::boot_write of replicate `rep`. For runs with b.c 1 and b.r 2.
void boot_emit(const Boot& b, plot::BootFile& f, int rep);

// Per key (year index or age, 1..keys): the number of values offered and the kBootList highest
// and lowest of them, without holding all. The high list ascends (entry 1 the least held,
// entry 25 the greatest), the low list descends (entry 1 the greatest held); an entry not yet
// filled holds a marker beyond any value (lowest double in the high list, greatest in the low).
// A value equal to entry 1 does not enter (the list keeps the same values).
class Extremes {
  public:
    Extremes() = default;
    explicit Extremes(int keys);
    void offer(int key, double v);
    int keys() const { return keys_; }
    int count(int key) const { return count_(key); }
    double high(int key, int j) const { return high_(j, key); }
    double low(int key, int j) const { return low_(j, key); }
    // The rank k of the limits for `count` values: count / 40 to the nearest integer (halves
    // away from zero) within 1..25, so 1000 values give the 25th from either end (2.5 %).
    static int rank(int count);
    // The k-th highest and k-th lowest value of a key, k = rank(count(key)).
    double upper(int key) const;
    double lower(int key) const;

  private:
    int keys_ = 0;
    core::Vec1<int> count_;
    core::Mat1<double> high_, low_; // entry j of key k at (j, k)
};

// The limit routines' run: seeded or continued `rng`; replicates 1..1000 resampled and 1001 of
// all series, each written to `file` when given (boot_emit); the resampled ones offered per year
// index with rings to `years` and per age with rings to `ages` (both fresh, sized n and m). Then
// the limits: slot c + 2 / c + 3 the lower / upper chronology limit by year index, c + 4 / c + 5
// the lower / upper curve limit by age; a year index or age that no resampled replicate reached
// takes the all-series value as both. Slots c and r keep the all-series replicate; slots c + 2,
// c + 3 get the span of slot c (first, n), c + 4 and c + 5 that of slot r.
void boot_limits(const Boot& b, core::Rng& rng, plot::BootFile* file, Extremes& years, Extremes& ages);

// The spread run: seeded or continued `rng`; replicate 0 of all series, then 1..1000 resampled,
// each written to `file` when given (boot_emit). Every replicate is summed per year index with
// rings (slot `sums`: value the sum, num the replicates; slot sums + 2 the sum of squares) and
// per age with rings (sums + 1 and sums + 3). The four slots are cleared over all rows first.
// Slots c and r keep the last replicate.
void boot_sums(const Boot& b, core::Rng& rng, plot::BootFile* file, int sums);
// The same into the slots `to` (sums and squares cleared over all rows). With envelopes: they are
// cleared, start from replicate 0 (every year index, ages 1..m) and then follow the year indices
// with rings and the ages each resampled replicate reaches. With b.longest a replicate's curve
// and curve blocks run to the ring count of its longest drawn series.
void boot_sums(const Boot& b, core::Rng& rng, plot::BootFile* file, const BootSlots& to);
// From sums (value sum, num count) and squares sq over rows 1..rows: mean := sum / c where c > 0;
// sd := sqrt((sq - mean sum) / c) where c >= 3 (divisor c, a negative rounding residue as 0).
// Every row of `mean` and `sd` is cleared first, so rows without replicates hold 0.
// With `sample`, sd := sqrt((sq - mean sum) / max(c - 1, 1)) wherever c > 0.
void boot_moments(int sums, int sq, int rows, int mean, int sd, bool sample = false);

// Bootstrap error bands of the chronology of slot b, built by the engine from the indices dx of
// the store: crcsutil::boots into b + 1 (lower) and b + 2 (upper); then every series' indices are
// replaced by their 10-year smoothing spline, slot b + 3 gets the mean of the smoothed indices of
// the present rings per year (span and depths by det_crnfy; a year without present rings is
// missing: value 0, flag 0) and boots its limits into b + 4 and b + 5 (0 where b + 3 is missing).
// cf is b + 3 afterwards.
void error_bands(int b);

} // namespace study
