// Test support for the utilities and Kesta's front end: module data back to start values, the
// utilities' shared settings included. Kept apart from store_setup.h, whose series and engine
// tests must not see the layers above them.
#pragma once

#include "testing/store_setup.h"
#include "utils/settings.h"

namespace testsupport {

// The series store, the option codes, the screen tables and the utilities' settings (line
// styles, display ranges, display menu, window size) as at program start.
inline void reset_all() {
    reset_data();
    detdata::reset_settings();
}

} // namespace testsupport
