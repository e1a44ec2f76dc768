#include "core/array.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
constexpr std::size_t kMapped = std::size_t{256} << 10; // blocks from this size are mapped
#ifdef TR_ADDRESS_CHECKS
// Under AddressSanitizer a mapped block lies between two inaccessible pages, its end against the
// upper one, so that a write past its end still stops the program. (From its checked heap, the
// module stores renewed by every reset cost about half of the test time: the heap poisons and
// clears a shadow of an eighth of a block on every allocation and free.)
constexpr bool kGuarded = true;
#else
constexpr bool kGuarded = false;
#endif

std::size_t page_size() {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// The mapping of a block of `bytes` bytes: its pages, and a guard page on each side when guarded.
std::size_t mapped_bytes(std::size_t bytes) {
    const std::size_t page = page_size();
    const std::size_t span = (bytes + page - 1) / page * page;
    return kGuarded ? span + 2 * page : span;
}
} // namespace

void* zero_alloc(std::size_t bytes, std::size_t align) {
    if (bytes < kMapped) {
        void* p = std::calloc(bytes, 1);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    if (bytes > SIZE_MAX / 2)
        throw std::bad_alloc();
    const std::size_t total = mapped_bytes(bytes);
    void* p = mmap(nullptr, total, kGuarded ? PROT_NONE : PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    if (!kGuarded)
        return p;
    char* base = static_cast<char*>(p);
    const std::size_t page = page_size();
    const std::size_t span = total - 2 * page;
    if (mprotect(base + page, span, PROT_READ | PROT_WRITE) != 0) {
        munmap(p, total);
        throw std::bad_alloc();
    }
    // The block ends at the upper guard page when its size is a multiple of `align`.
    const std::size_t offset = (span - bytes) / align * align;
    return base + page + offset;
}

void zero_free(void* p, std::size_t bytes) {
    if (bytes < kMapped) {
        std::free(p);
        return;
    }
    auto at = reinterpret_cast<std::uintptr_t>(p);
    if (kGuarded)
        at = at / page_size() * page_size() - page_size();
    munmap(reinterpret_cast<void*>(at), mapped_bytes(bytes));
}

} // namespace core
