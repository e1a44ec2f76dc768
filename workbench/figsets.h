// The figure sets of Sylvor's browser that are not built yet: set 7. It has its label
// table of 90 entries of 30 characters (entry 1 leaves the browser, entry 2 saves the previous
// figure; the others show their number) and a dispatcher that runs nothing yet and only waits for
// "Continue".
#pragma once

#include <string>

#include "core/array.h"
#include "figures/china/chinav.h" // set 8, China
#include "figures/plot/plot.h"    // set 2, site studies
#include "figures/scand/scand.h"  // set 9, Scandinavia and TTHH

namespace figsets {

inline constexpr int kEntries = 90;
inline constexpr int kLabelWidth = 30;

// Fills a stand-in label table: entry 1 `exit`, entry 2 `save`, entry n "(nn)".
void fill_labels(core::Vec1<std::string>& labels, const char* exit, const char* save);

// Shows "Continue" (button 272) and waits for a click on it, at most 50 clicks, with help
// page `help`; hides it again.
void wait_continue(int help);

// A set's module data: its label table.
// Written by: the set's label routine (yam2_val, nat98_val). Worker threads: none read it.
struct Labels {
    core::Vec1<std::string> names{kEntries};
    bool operator==(const Labels&) const = default;
};

} // namespace figsets

// The figure sets of Sylvor's browser that are not built yet: set 7. It has its label

// Set 7: the hemispheric MXD network.
namespace nat98 {
inline figsets::Labels data;
inline core::Vec1<std::string>& natnam = data.names;
inline void reset() { core::renew(data); }
void nat98_val();
void nat98s(int cur, int prev);
} // namespace nat98
