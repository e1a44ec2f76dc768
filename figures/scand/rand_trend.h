// Set 9's random-tree trend test: four synthetic tree sets with a known linear trend common to
// all trees and uniform noise (two sub-fossil sets of 81 trees of 200 rings over years 1 to 1000,
// two living sets of 30 trees ending in year 400), each standardised by one-curve RCS without
// and with signal-free iteration, to show how much of the trend each keeps.
//
// Bank layout (row t of a year slot = year t; of a curve slot = ring age t):
//   1 to 4     the trend of variant 1 to 4, rescaled to a mean of 1 weighted by the depth of
//              its signal-free chronology
//   5, 7, 9, 11 / 6, 8, 10, 12   simple / signal-free RCS chronology of variants 1 to 4
//   25, 27, 29, 31 / 26, ...     the all-series RCS curve of those runs (num: ring counts);
//                                the simple-curve slot's length is the curve's last age
#pragma once

namespace scand {

// Replaces the store by variant v's tree set (1 sub-fossil falling, 2 rising, 3 living falling,
// 4 rising), writes its trend into rows 1..span of slot v and sets short name 20. The noise
// starts from a fixed seed on every call. Another v changes nothing.
void hb_rand(int v);
// The test over the four variants.
void rcfig04();
// The chronologies against the trends (entry 7), the RCS curves from age 2 (entry 14).
void rcfig04d();
void rcsm04d();

} // namespace scand
