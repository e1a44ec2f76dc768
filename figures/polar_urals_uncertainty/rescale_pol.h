// Rescaling of one Polar Urals sample group to a reference group (entries 45 to 60): case k names
// the group and the reference (ring widths ".raw": level only; densities ".mxd": level and
// spread), the shared rescaling study runs on them, appends its block to "Rescale_Pol.prn" and
// writes the adjusted group beside the group file ("<name>adj.raw" or ".mxd" and "<name>adj.pth").
#pragma once

#include <string>
#include <vector>

namespace yamal2 {

// Case k, 1 to 13: sets cnam(1), cnam(2) and wnam(1..4) and runs resc_pol with its kind. Any
// other k (entries 58 to 60) does nothing, so that the figure is drawn from the slots as they stand.
void rescale_pol(int k);

// The study on cnam(1) (group) and cnam(2) (reference); kind 1 densities, 2 ring widths. Sets
// cnam(3), cnam(4) and wnam(3) to the adjusted file, its pith file and its label.
void resc_pol(int kind);

// One pass on the chronology of slot cf, group series 1..ng: its two report lines appended to
// `lines`, the pass's mean and spread factors; false when they are undefined.
bool resc2_pol(int kind, int ng, std::vector<std::string>& lines, double& fmean, double& fsd);

// Four panels: RCS curves by age and chronologies by year, before and after the adjustment, each
// pair on the value range of its slots. Nothing when no rescaling run finished.
void rescale_pold();

} // namespace yamal2
