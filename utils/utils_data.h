// The utilities' own module data (namespace crcsutil): the index file being read, the screens'
// work arrays and the RCS indices the running EPS keeps. Each file sees its part under the
// names it uses. (The line styles and display ranges are detdata's, in settings.h.)
#pragma once

#include <string>

#include "core/array.h"
#include "series/raw_format.h"
#include "series/store.h"

namespace crcsutil {

// The index file that read_index is reading, for read_ind.
struct IndexSource {
    rawfmt::TextFile in; // read in large blocks
    std::string file;
    bool active = false;
    bool eof = false;    // the last read reached the end of the file
    bool failed = false; // a read failed (and was reported)
    bool stray = false;  // a line whose year does not follow ended the reading
    int line = 0;        // number of the line in detdata::mess (lines read so far)
    // The lines that do not read: five boxes per file, the rest counted.
    rawfmt::Problems damaged;

    // Same state and the same file name, both open or both closed.
    bool operator==(const IndexSource& o) const {
        return in.is_open() == o.in.is_open() && file == o.file && active == o.active && eof == o.eof &&
               failed == o.failed && stray == o.stray && line == o.line && damaged == o.damaged;
    }
};

// Written by: read_index and read_ind (index_src), the screens' drawing routines (their work
// arrays), eps_detrend (eps_rcs), read_default (options_noted, cdsp_chosen), read_current
// (raw_told), the display menu
// (cdsp_chosen), the RCS selection menu and the actions that drop its assignments (srcs_unsaved, srcs_held),
// read_srcs (srcs_read), save_figure (figure_asked; the figure-set browser clears it), zibbox
// (last_panel).
// Worker threads: the running-EPS workers read eps_rcs.
struct Data {
    IndexSource index_src;
    // The screens' work arrays: x values (ages, classes or years as reals) and a curve plus and
    // minus its spread; 10000 entries, more for a longer tree.
    core::Vec1<double> xwork{detdata::kYearCap}, plus_buf{detdata::kYearCap}, minus_buf{detdata::kYearCap};
    // The RCS indices of every ring, kept while the spline run replaces the store's indices dx.
    core::Vec1<double> eps_rcs{detdata::kRingCap};
    // The options file (path|size|time) whose lines that do not read were last said.
    std::string options_noted;
    // The raw file read_current last read (path|size|time), its problems said then.
    std::string raw_told;
    // The smoothing stiffness cdsp was chosen by the user: typed in the display menu, or read from
    // an options file that holds another value than the standard one (detdata::kSmoothStiffness).
    // A chosen stiffness stays through a rebuild of the chronology; otherwise each rebuild smooths
    // with the standard one.
    bool cdsp_chosen = false;
    // Curve assignments made by hand in the RCS selection menu (trm, trr) that the curve file does
    // not hold (an action that drops them is warned about by stand::warn_once).
    bool srcs_unsaved = false;
    // Assignments chosen in the RCS selection menu (by hand or loaded there) are held: the menu's
    // next entry keeps them until an action that drops them (after its warning) clears this.
    bool srcs_held = false;
    // The last figure save (save_figure) asked before replacing a file of an earlier run and
    // wrote nothing: the figure-set browser then leaves its entries as they were.
    bool figure_asked = false;
    // The curve file the assignments were last read from whole (read_srcs: Load SRCS, Multi RCS;
    // "": none): Save SRCS writes it back without asking.
    std::string srcs_read;
    // The box of the panel zibbox drew last (page units) and the page it is on (gfx::pages()):
    // a panel drawn close under it leaves out its top labels.
    struct Panel {
        long long page = -1;
        int l = 0, r = 0, b = 0;
        bool operator==(const Panel&) const = default;
    } last_panel;

    bool operator==(const Data&) const = default;
};
inline Data data;

// Restores the program-start values: a fresh Data (an index file left open is closed).
inline void reset() { core::renew(data); }

} // namespace crcsutil
