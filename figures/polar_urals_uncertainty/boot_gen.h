// Bootstrap limits of the current data file (entries 12 and 22) and of a data set already in the
// store (boot_u1, for the Urals studies), with their summary tables and figure.
//
// boot_gen and boot_qor read the list's current raw file cnam(cf) into the emptied store and run
// the bootstrap of figures/common/boot.h on it with the 2.5 % limits: year indices 1..n from the
// first year F, ring ages 1..m. Slots afterwards (cf is the current entry again):
//   1  all-series chronology by year index (cfy F, cyr n), rings per year
//   2  all-series curve by ring age (cfy the youngest first age, cly = cyr = m), rings per age
//   3  lower chronology limit; count column: slot 1 x 1000
//   4  upper chronology limit; count column: slot 2 x 1000
//   5  lower curve limit, 6 upper curve limit
//   20-119 (entry 12 only) the extreme lists: by year index row, columns 20-44 the highest
//      (ascending) and 45-69 the lowest (descending); by age 70-94 and 95-119; replicate counts
//      in num of slots 20 (year indices) and 70 (ages). The k-th highest chronology value of a
//      year index is in column 45 - k, the k-th lowest in 70 - k (curve: 95 - k, 120 - k).
//
// Files: the replicate file, the data file's whole name + "boot" (entry 12) or "bootc" (22);
// entry 12 appends the limit positions, per year index with replicates two lines (2I6): the
// index and 70 - k, then k and 45 - k; per age: the age and 120 - k, then k and 95 - k. The
// summary "Saved.boot" / "Saved.bootc": ten legend lines; entry 22 then (3I6) F, first age, n
// and (2I6) first age, m; then rows a = 1..m (4I5,6F8.3): a, replicates of age a, year
// F + a - 1, replicates of year index a, slots 1, 2, 3, 4, 5, 6 at row a (year columns count 0
// and 0.000 for a > n); then rows a = m + 1..n (10X,2I5,F8.3,8X,2F8.3): year, replicates,
// slots 1, 3, 4.
//
// A missing data file (or one without series) ends the study with the reader's message and
// "Polar Urals data missing - study ended": nothing written, nothing drawn. A replicate or
// summary file that fails to open or write shows its error box and is skipped.
#pragma once

#include <string>
#include <vector>

#include "core/rng.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"

namespace yamal2 {

inline bool& boot_ready = data.boot_ready;

// Entry 12: seeded afresh, extreme lists in slots 20-119, limit positions appended, "Saved.boot".
void boot_gen();
// Entry 22: boot_qor1 on the current data file.
void boot_qor();
// The bootstrap of the store (n year indices, m ages; slots 1 and 2 prepared) with its own
// seeding and lists, replicates into the file `name`, summary "Saved.bootc".
void boot_qor1(int n, int m, const std::string& name);
// The bootstrap of the store into slots s (chronology, n year indices from cfy(s)), s + 1
// (curve, m ages; cfy(s + 1) its first age) and the limits into s + 2 .. s + 5, continuing the
// caller's generator; no replicate file. Appends the summary rows to `summary`.
void boot_u1(int n, int m, int s, core::Rng& rng, std::vector<std::string>& summary);
// The ten legend lines that begin a bootstrap summary file.
std::vector<std::string> boot_legend();

// The figure of entries 12 and 22: ring-age panel (counts, curve band, curve) over calendar-year
// panel (counts, chronology band, chronology), from slots 1-6 and wnam(cf).
void boot_gend();

} // namespace yamal2
