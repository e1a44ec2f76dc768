// The user's list and options around a figure-set browser. The studies behind a browser's
// entries may read their own list files and set their own options; on leaving the browser the
// user's list file name, list, current file and options come back as they were when the browser
// opened (or after the user chose another file in it), and the current file is read and
// standardised again.
#pragma once

#include <string>

#include "core/array.h"
#include "series/options.h"
#include "utils/list_file.h"

namespace crcsutil {

struct UserState {
    std::string lnam;
    core::Vec1<std::string> cnam, wnam;
    int nfil = 0, cf = 0;
    std::string file_label; // button 24, the current file
    detdata::OptionSet options{};
    RawSeries raw; // the series in store
};

// The list file name, list entries, current entry, option codes and counts and the series in
// store as they are now.
UserState keep_user_state();

// Puts the kept list file name, list entries, current entry and the label of button 24 back
// (options and store as they are): a menu whose new list or file could not be read names again
// the file whose series the store holds.
void put_list(const UserState& state);

// Puts the kept state back (a bank filled past kBankLimit is emptied: icf 0), then reads the current file and
// rebuilds its chronology (new_chron flag 1) when there is one. When the current file can no longer be read
// (the rebuild says why), the kept series come back and are standardised, so the store holds the current
// file's series as they were read before.
void restore_user_state(const UserState& state);

} // namespace crcsutil
