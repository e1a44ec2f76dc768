#include "crossdater/store.h"

#include "series/warn.h"

namespace vimodata {

void reset() {
    core::renew(data);
    stand::reset_warnings(); // the warning on the strip and the files saved in this run
}

} // namespace vimodata
