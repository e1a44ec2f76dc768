#include "series/store.h"

namespace detdata {

// The fresh instance's arrays are untouched zero pages; the old ones are freed member by member
// as the move assignment takes each one over.
void reset_store() { store_data = StoreData{}; }

} // namespace detdata
