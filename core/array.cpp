#include "core/array.h"

#include <sys/mman.h>

namespace core {

void index_fail(long i, long n, const char* what) {
    throw IndexError(std::string(what) + ": index " + std::to_string(i) + " outside 1.." + std::to_string(n));
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
#define TR_ADDRESS_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TR_ADDRESS_CHECKS 1
#endif
#endif
#ifdef TR_ADDRESS_CHECKS
// Under AddressSanitizer every block comes from its checked heap.
constexpr std::size_t kMapped = SIZE_MAX;
#else
constexpr std::size_t kMapped = std::size_t{256} << 10; // blocks from this size are mapped
#endif
} // namespace

void* zero_alloc(std::size_t bytes) {
    if (bytes < kMapped) {
        void* p = std::calloc(bytes, 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
}

void zero_free(void* p, std::size_t bytes) {
    if (bytes < kMapped)
        std::free(p);
    else
        munmap(p, bytes);
}

} // namespace core
