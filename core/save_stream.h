// The stream a save writes its text through. A C stream's error flag keeps no reason: once a
// write into a full disk failed, the text still to come is dropped and the flush at the end finds
// nothing to write, so that the errno of the failure is lost. This stream keeps the errno of its
// first write that failed, so that the save says why it did not finish.
#pragma once

#include <cstddef>
#include <cstdio>
#include <sys/types.h>

namespace core::saves {

// What a save stream writes to: its descriptor (closed with the stream) and the errno of its first
// write that failed (0: none). Lives as long as the stream.
struct StreamTarget {
    int fd = -1;
    int first_error = 0;
};

// A stream writing at where the open descriptor `fd` stands, fully buffered; `target` gets what it
// writes to (nullptr with the stream). Closing the stream closes `fd`. nullptr (errno set, `fd`
// left open) when none can be made.
std::FILE* open_save_stream(int fd, StreamTarget*& target);

// The call by which a save stream writes (write's form): a test puts in one that answers as a full
// disk does. Returns the one it replaces; nullptr restores the system's own.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t n);
WriteCall set_write_call(WriteCall call);

} // namespace core::saves
