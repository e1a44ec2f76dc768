// The band-filtered regional chronologies' shared routines: the combined "Yamalia" chronology,
// which averages the Yamal and Polar Urals ring-width series' indices from their own sets' runs
// (no new engine run), and the "PY_Chrons.prn" table of four band-filtered chronologies.
//
// "PY_Chrons.prn", one block per slot k = 1..4 (study::py_cols2 run on each):
//   (A12,4A14,"  Filtered Chronology")  wnam(k), "Chronology", "High Pass", "Band Pass", "Low Pass"
//   "  Year Count  Index   2*SE" x 4 "   High   Band    Low"
//   (2I6,11F7.3) per row: year, depth, slots k+4, k+20, k+8, k+24, k+12, k+28, k+16, k+32
//                (tree-level mean and two standard errors by band), k+36, k+40, k+44
//   an empty line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace study {

// The indices of one engine run, kept to be paired again with the same rings: its series'
// lengths and their indices dx, series after series.
struct SavedRun {
    std::vector<int> lengths;
    std::vector<double> dx;
};

// The store's series (1..nc) and their indices.
SavedRun save_run();

// Reads paths(j) after one another into the emptied store (set `set`'s reader; a missing file
// ends the study as read_group does), takes the joint span and depth into slot `slot`
// (stand::det_crnfy, cf := slot), puts back each run's saved indices into dx and forms their
// arithmetic mean into the slot's values and flags. Each file must give its run's series and ring
// counts again; otherwise the mismatch is shown and false returned (the slot is left empty).
bool combined_chron(std::string_view set, const std::vector<std::string>& paths,
                    const std::vector<SavedRun>& runs, int slot);

// Writes "PY_Chrons.prn" (or `name`) from slots 1..4 and their band slots.
void write_py_chrons(std::string_view name = "PY_Chrons.prn");

} // namespace study
