/*
 * Renews the shared comparison data in place, so the header's reference aliases stay bound.
 */
#include "compare/chrondata.h"

namespace chrondata {

void reset() { core::renew(data); }

} // namespace chrondata
