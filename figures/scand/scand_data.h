// The Scandinavian and TTHH figure set's module data: the browser's label table, the signal-free
// indices that the TTHH chronology variants keep while the second engine run overwrites dx, and
// which TTHH study last ran to its end (its drawing draws nothing otherwise); likewise whether
// the last step or slope study ran to its end.
#pragma once

#include <string>

#include "core/array.h"
#include "series/store.h"

namespace scand {

inline constexpr int kEntries = 90;
inline constexpr int kLabelWidth = 30;

// The TTHH study whose results the slots hold; a drawing draws only its own study's.
enum class TthhReady {
    none,
    variants4,
    variants,
    result,
    compare,
    mean,
    // the studies against climate: the three bar variants share their figure's data
    bars,
    ymbbar,
    ymbcrn,
    julaug,
    cantemp,
    splin,
    splin2,
    hp,
    // groups, short chronologies and slopes
    short_crns,
    slope,
    sladj,
    sladj2,
    resm,
    resp,
    resmn,
    rescale, // original trees rescaled to the update trees
};

// Written by: scand_val (the labels), the TTHH studies and the step and slope studies (the rest); the drawing
// routines read them. Worker threads: none read it.
struct Data {
    core::Vec1<std::string> scnam{kEntries};  // entry n's label, blank-padded to 30 characters
    core::Vec1<double> qx{detdata::kRingCap}; // indices of the signal-free run, by pool position
    TthhReady tthh_ready = TthhReady::none;
    bool methods_ready = false; // the step and slope drawings draw only then
    bool multi_ready = false;   // the multi-step drawing draws only then
    int subsets_ready = 0;      // the subset study's variant (1, 2) once it ran to its end, else 0
    bool subset_placed[5] = {}; // subset f lies within file 5's years (its panel is drawn)
    int eps_ready = 0;          // the EPS study (entry 62 or 63) that last ran to its end, else 0
    int oak_ready = 0;          // the oak study (entry 80 or 81) that last ran to its end, else 0
    bool living_ready = false;  // the living-tree drawing draws only then
    bool pith_ready = false;    // the pith-offset drawing draws only then
    bool ptdev_ready = false;   // the Yamal power-transform spread drawing (entry 71) draws only then
    bool ucurve_ready = false;  // the Yamal U-curve drawing (entry 64) draws only then
    bool rand_ready = false;    // the random-tree trend drawings (entries 7, 14) draw only then
    bool sdev_ready = false;    // the Yamal index-spread drawing (entry 65) draws only then
    bool torn_ready = false;    // the Tornedalen temperature drawing (entry 88) draws only then
    int sine_ready = 0;         // the synthetic-population study (12, 14) that last ran to its end, else 0
    int torn_finn_ready = 0;    // the variant (1, 2) of the Tornetrask-Finnish study once it ran to its end
    bool operator==(const Data&) const = default;
};
inline Data data;

inline core::Vec1<std::string>& scnam = data.scnam;
inline core::Vec1<double>& qx = data.qx;

// Restores the program-start values: a fresh Data.
inline void reset() { core::renew(data); }

} // namespace scand
