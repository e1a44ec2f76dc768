#include "crossdater/store.h"

namespace vimodata {

void reset() { core::renew(data); }

} // namespace vimodata
