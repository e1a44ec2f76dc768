#include "compare/chrondata.h"

namespace chrondata {

void reset() { data = Data{}; }

} // namespace chrondata
