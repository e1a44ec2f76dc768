// The site-study set's measurement-table converters: outside ring-width, density and metadata
// tables turned into the system's raw (Tucson decadal, 0.001 mm), compact and pith files. Each
// fills the series store from position 1 in reading order and leaves its last series there;
// outside tables hold 0.01 mm unless said otherwise. A missing input is reported by its reader
// and nothing is written for it; a line that does not read, a file that ends inside a series and
// a series without values leave that series out with a message naming file and line. Limits
// (7000 series, 4700 rings, 100 sites or trees) leave the excess out, named in one message.
#pragma once

namespace plot {

// "work/nscan.raw" and its counts of missing inner rings "work/n-scan.pth" (I3, one line per
// series; a short file gives the rest 0): pith year first year - 1 - n, pith distance the sum
// of the first n widths (n above the ring count: mean width x n); rewrites "work/nscan.raw" and
// writes "work/nscan.pth". Counts into bank slot 2's count column (row = series).
void nscan();
// "../../raw/bbb/All_P.rwl" with counts "pith_all.txt" (I4) into "All_P.pth" (A10,I6,F8.1,4I6)
// and a closing line. Starts from the default pith distance 0.1 mm: n > 0 adds n x (mean of the
// first min(n, rings) widths) + 0.1 mm and sets the pith n + 1 years before the first ring;
// n <= 0 gives the year before the first ring and 1.0 mm. Reruns write the same file.
void read_qel();
// "../../PIPE/data/zorlen/spruce.prn", one row per ring (8X,A6,6X,I4,I8): a tree's first row its
// pith (year before the first ring, distance), then its widths; into "spruce.raw" and ".pth" beside
// it, with a listing line per tree in "zzz.prn". Blank lines are passed over; the table ends at a
// row with a blank tree code, and rows after that are named in a message.
void read_zorlen();
// "../../raw/rand/nbsim1.txt" and "nbsim2.txt": 20 names (20A7), then rows for 1684-1990 of a
// 5-column label and 20 blank-separated values ("NA" or a number, mm); each series runs from its
// first to its last value, NA inside as missing rings; into "nbsim1.raw", "nbsim2.raw". The
// chronology bank is the work table (values 0, counts 0, flags 1 before each file).
void readpek();

// Sites and trees of "../../raw/cambridge/ivrel2.txt" (per tree a ".D" file under the site's
// folder: 22 header lines, one width a line), one raw file per site; listing in "zzz.prn".
void read_wolm();
// The tree files listed in "../../treerings/Norfolk/Wolm/trees.fil" into "Wolm.raw" beside it;
// listing in "zzz.prn".
void read_wolm2();
// The decadal listing "../../treerings/morvane/vax_raw/Raw2/fbindexra.w9" (list entry 5, made
// current) into "fbindexra.w92" beside it.
void read_oak();
// The nine national oak sets under "../../treerings/EUROPE OAK/": per set a summary table ".txt",
// a compact file ".com" and a raw file ".raw".
void read_gottingen();
// The keyword-header file "../../treerings/EUROPE OAK/tegel/tegel08orig.fh" into "tegel.txt",
// "tegel.com" and "tegel.raw" beside it.
void read_tegeloak();

// Multi-site decadal tables (blank lines between series passed over):
// Multi-site decadal density table "../../treerings/ivrels/tree.mxd": per site code the density
// raw file "../../treerings/ivrels/<code>.mxd". Bank slot 1's years become the last site's span.
void multimxd();
// Multi-site decadal ring-width table "../../treerings/ivrels/tree.rg": per site "<code>.raw",
// "<code>.pth" and a line of "sites.fil" in that folder.
void multicrns();
// Sites listed in "../../treerings/wsl/sitesh.fil" (five values a ring): per site whose first
// ring has an earlywood density above 0 the mean ring densities ".mnd" and the pith file ".ptt".
void meanden();
// Sites listed in "SitesH.fil": per site ".raw" (widths), ".mxd" (maximum densities), ".pth".
void ulvoher();
// Up to 37 site chronology tables listed in "SitesHug.fil": ring-width chronologies into bank
// slots 1-37, density ones into 38-74, all 74 written to "HUGcrns.crn".
void ulvohug();

// Sites of "Obzrel/list.fil", each a column table of years and series cut into blocks: per site a
// raw file and a pith file named after its table. A negative value inside a series is a missing
// ring (counted in one message naming the first one's line).
void read_obzrel();
// Pith years estimated from tree size for the current raw file and its metadata file ".dat";
// the report ".ppp".
void read_obzp();
// The 88 trees of "Obz_meta/BRNF envirodata.prn" reformatted into "Obzrel/???.dat".
void read_obze();

} // namespace plot
