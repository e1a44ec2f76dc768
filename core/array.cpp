#include "core/array.h"

namespace core {

void index_fail(long i, long n, const char* what) {
    throw IndexError(std::string(what) + ": index " + std::to_string(i) + " outside 1.." + std::to_string(n));
}

} // namespace core
