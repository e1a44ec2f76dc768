// Opening and reading Vimo's text files. File names are relative to the working directory.
// Status numbers go to vimodata::ios: 0 success, -1 end of file, otherwise the errno of the
// failed operation (EINVAL for a field that does not read as a number).
#pragma once

#include <string>
#include <string_view>

#include "series/raw_format.h"

namespace vimoutil {

// Whether the named file (trailing blanks dropped) exists; also sets vimodata::fileok.
bool exists(std::string_view name);

// Files are read in large blocks (rawfmt::TextFile), their lines taken from memory.

// Opens an existing file for reading on `in`. A missing file says "'name' - Does not exist"
// and a failed open gives the I/O error labelled "Open" (core's hooks); both leave the file
// unopened and return false.
bool read_open(rawfmt::TextFile& in, std::string_view name);

// Opens an existing file for reading on `in`; a missing file (ENOENT) or a failed open gives
// the I/O error with `label` (core's hooks) and returns false.
bool open_in(rawfmt::TextFile& in, std::string_view name, std::string_view label);

// Reads the next line without its line end (LF or CR LF); sets vimodata::ios. False at the end
// of the file (ios -1) or on a read error (ios the errno).
bool read_line(rawfmt::TextFile& in, std::string& line);

// The format layer's messages and I/O errors go to core's hooks (the error's status to
// vimodata::ios as well).
rawfmt::Report report();

// How core's messages and I/O errors show in Vimo: the message strip's text and error box, each
// waiting for a key (the error's status goes to vimodata::ios).
void install_displays();

// Whether a line holds nothing but blanks.
bool blank(std::string_view line);

} // namespace vimoutil
