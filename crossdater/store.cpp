#include "crossdater/store.h"

namespace vimodata {

// The fresh instance's arrays are untouched zero pages; the old ones are freed member by member
// as the move assignment takes each one over.
void reset() { data = Data{}; }

} // namespace vimodata
