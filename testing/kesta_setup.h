// Test support for the utilities and Kesta's front end: module data back to start values, the
// utilities' shared settings included. Kept apart from store_setup.h, whose series and engine
// tests must not see the layers above them.
#pragma once

#include "testing/store_setup.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace testsupport {

// The series store, the option codes, the screen tables, the utilities' settings (line
// styles, display ranges, display menu, window size) and their own data as at program start.
inline void reset_all() {
    reset_data();
    detdata::reset_settings();
    crcsutil::reset();
}

} // namespace testsupport
