#include "crossdater/store.h"

#include "crossdater/screen.h"
#include "series/warn.h"

namespace vimodata {

void reset() {
    core::renew(data);
    // The warning on the strip and the files saved in this run; Vimo's warnings are drawn on its
    // own strip, whichever kit was in force before.
    stand::reset_warnings();
    stand::set_warning_kit(vimoutil::kit);
}

} // namespace vimodata
