// Cohort adjustment of the density (MXD) update collections G08, G11, G12 and G1112 to the
// reference collection S88. For each cohort (old trees, then young trees) six passes each build
// one RCS chronology of the reference and the cohort together, compare the cohort's mean index
// series with the reference's over a common period, and rescale the cohort's raw values to the
// reference's mean and spread. The adjusted cohorts are written into the working directory as
// "<C>oA.mxd" and "<C>yA.mxd" with their ".pth" files; the statistics of every pass go to the
// report "Update<C>MXD.prn". No figure.
#pragma once

namespace vantle {

// Entries 31 to 34: name the files of collection G08, G11, G12 or G1112 in cnam(1..6) and
// wnam(1..5), then run the study.
void adjg08();
void adjg11();
void adjg12();
void adjg1112();

// The study from cnam(1..6): reference, old cohort, adjusted old cohort, young cohort, adjusted
// young cohort, report. Chronology slots 1 (reference), 2 to 7 and 8 to 13 (the passes), 20 and
// 21 (mean index series of the last pass); cf ends at 13 and tst at 1.
void adjmxdx();

// One pass of one cohort (series first..last of the store), the reference group being series
// 1..first - 1, over the calendar years a..b: cf := cf + 1 and detrend; the raw and index
// statistics of both groups; the cohort's raw values rescaled; the running mean and spread
// factors multiplied by the pass's corrections; the pass's report lines. When a statistic is
// undefined (no year in the period, under two present rings or two years with rings, a cohort
// index mean or spread of 0) nothing is rescaled, the reason is reported and false returned.
bool adja(int pass, int a, int b, int first, int last, double& mean_factor, double& spread_factor);

} // namespace vantle
