// Running RBar and EPS of the set's data sets (entries 36 to 42 and 66 to 69): one raw file
// standardised with signal-free RCS in one of three forms, the 50-year windows of
// crcsutil::eps_prep1 in slots 1 to 19, its report "EPS_<label less its last 4 characters>.prn".
//
//   k  raw file                           label                 RCS form
//   1  ../../raw/ural/urals.raw           Urals.raw             one curve, ratio
//   2  ../../raw/ural/urals_nor.raw       Urals_Nor.raw         one curve, ratio
//   3  ../../raw/ural/polarmav.raw        Polar_Mav.raw         one curve, ratio
//   4  ../../raw/ural/polarmav_nor.raw    Polar_Mav_Nor.raw     one curve, ratio
//   5  ../../raw/polar/polar.raw          Polar TRW Ratio       two curves, ratio
//   6  ../../raw/polar/polar.mxd          Polar MXD Ratio       two curves, ratio
//   7  ../../raw/yam/yml-all.raw          Yamal TRW ratio       two curves, ratio
//   8  ../../raw/yam/yamalad.raw          Yamal (Dovrel 2000)   two curves, ratio
//   9  ../../raw/polar/polar.raw          Polar TRW Norm        two curves, normal
//  10  ../../raw/polar/polar.mxd          Polar MXD Norm        two curves, normal
//  11  ../../raw/yam/yml-all.raw          Yamal TRW norm        two curves, normal
//
// Names left for the report and the drawing: cnam(21) the raw file, wnam(21) the label,
// cnam(60) and wnam(61) the label, cnam(61) the method title, cnam(62) the report name.
#pragma once

namespace yamal2 {

// The study of variant k (1 to 11; others do nothing). A missing raw file ends it with the
// set's message (nothing written or drawn); a report that fails to open shows its error box
// and the windows are still computed. Afterwards cf is 21, idb 1 and idt 50.
void urals_eps(int k);

// RBar above, EPS over the sample depth below, at the window centres but the last, titled with
// the label and the method title. Nothing when the study did not finish.
void eps_prepd();

} // namespace yamal2
