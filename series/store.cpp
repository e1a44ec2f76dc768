/*
 * Resets store_data itself, the object that the detdata names refer to.
 */
#include "series/store.h"

namespace detdata {

void reset_store() { core::renew(store_data); }

} // namespace detdata
