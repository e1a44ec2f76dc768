#include "core/save_stream.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <utility>

#include <unistd.h>

namespace core::saves {

namespace {

WriteCall write_call = nullptr; // write

// Writes all of `n` bytes, again after an interruption or a part written; the first failure's
// errno is kept. The stream is told of a failure by no byte written.
ssize_t stream_write(void* cookie, const char* data, std::size_t n) {
    auto* t = static_cast<StreamTarget*>(cookie);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = (write_call != nullptr ? write_call : ::write)(t->fd, data + done, n - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (t->first_error == 0)
                t->first_error = got < 0 && errno != 0 ? errno : EIO;
            errno = t->first_error;
            return 0;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(n);
}

int stream_close(void* cookie) {
    auto* t = static_cast<StreamTarget*>(cookie);
    const int closed = ::close(t->fd);
    const int err = errno;
    delete t;
    errno = err;
    return closed;
}

} // namespace

std::FILE* open_save_stream(int fd, StreamTarget*& target) {
    auto* t = new StreamTarget{fd, 0};
    std::FILE* f = ::fopencookie(t, "w", cookie_io_functions_t{nullptr, stream_write, nullptr, stream_close});
    if (f == nullptr) {
        const int err = errno;
        delete t;
        errno = err != 0 ? err : ENOMEM;
        target = nullptr;
        return nullptr;
    }
    target = t;
    return f;
}

WriteCall set_write_call(WriteCall call) { return std::exchange(write_call, call); }

} // namespace core::saves
