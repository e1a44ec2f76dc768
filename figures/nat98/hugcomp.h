// One site's ring widths and densities beside two sets of fitted Hugershoff curves, series by
// series: the outside party's (".hur", ".hum" of entry 76) and the set's own ("TRW.crv",
// "MXD.crv"). The site is the loaded list's first raw file (cnam entry 1); its six files, read
// one after another into the store, are: 1 the file itself, 2 stem + ".hur", 3 stem + "TRW.crv",
// 4 stem + ".mxd", 5 stem + ".hum", 6 stem + "MXD.crv", the stem being the name less its last 4
// characters. With k series in file 1, series t of file f is series (f - 1) k + t.
#pragma once

#include <string>

namespace nat98 {

// Entry 77: reads the six files (names 2 to 6 into cnam entries 2 to 6), icf := k, slot 1 the
// span and depth of file 1's series. A companion file with another number of series than file
// 1 ends the study after a message naming it and its count. cf is 1 while it reads, then put back.
void hug_comp();

// Draws series t of the six files in two panels, TRW above and MXD below. After the study, on the
// screen: a page per series, each followed by the key pause; run again ("Save this plot"): the
// first series' page alone, without a pause. Nothing unless hug_comp finished.
void hug_compd();

// The page a run of hug_compd without the pauses draws, for the message after saving it (the
// screen paged through every series): "the page of series 1 (abisko01) of 5"; empty when it
// draws nothing.
std::string hug_saved_page();

} // namespace nat98
