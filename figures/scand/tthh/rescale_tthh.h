// Rescaling of the TTHH original trees to the update trees (entry 52): the shared rescaling study
// on "../../raw/tthh/tthh_orig.raw" against "../../raw/tthh/tthh_upda.raw", ring widths (level
// only); its report "Rescale_tthh.prn" is replaced at each run, the adjusted trees written as
// "../../raw/tthh/tthh_origadj.raw" with "tthh_origadj.pth".
#pragma once

#include <string>
#include <vector>

namespace scand {

// The study: cnam(1..4) and wnam(1..4) set, slots 1-4 and 23-30 filled.
void resc_tthh();

// One pass on the chronology of slot cf, the original trees being series 1..m: its two report
// lines appended to `lines`, its mean factor and spread factor (always 1); false when they are
// undefined.
bool resc2_tthh(int m, std::vector<std::string>& lines, double& fmean, double& fsd);

// Four panels: RCS curves by age (0 to 0.6 mm) and chronologies by year (0 to 2.5) before and
// after the adjustment. Nothing unless the study ran to its end.
void resc_tthhd();

} // namespace scand
