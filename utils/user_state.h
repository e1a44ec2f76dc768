// The user's list and options around a figure-set browser. The studies behind a browser's
// entries may read their own list files and set their own options; on leaving the browser the
// user's list file name, list, current file and options come back as they were when the browser
// opened (or after the user chose another file in it), and the current file is read and
// standardised again.
#pragma once

#include <string>

#include "core/array.h"
#include "series/options.h"

namespace crcsutil {

struct UserState {
    std::string lnam;
    core::Vec1<std::string> cnam, wnam;
    int nfil = 0, cf = 0;
    detdata::OptionSet options{};
};

// The list file name, list entries, current entry and option codes and counts as they are now.
UserState keep_user_state();

// Puts the kept state back, then reads the current file and rebuilds its chronology
// (new_chron flag 1) when there is one. A current file that has gone is reported by the
// rebuild; the store then stays as the last entry left it.
void restore_user_state(const UserState& state);

} // namespace crcsutil
