/*
 * Reads an outside text file line by line and counts the lines, so that ended and bad can name the
 * place where reading stopped. A successful open has to come first; it also leaves its outcome in
 * the shared detdata::fileok and detdata::ios.
 */
#include "figures/plot/textin.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/message.h"
#include "core/text.h"
#include "series/screen.h"
#include "series/store.h"

namespace plot {

bool DataLines::open(std::string_view name) {
    name_ = core::rtrim(name);
    line_ = 0;
    in_.close();
    std::error_code ec;
    const bool exists = std::filesystem::exists(name_, ec);
    detdata::fileok = exists ? 1 : 0;
    if (!exists) {
        core::message("'" + name_ + "' - Does not exist");
        return false;
    }
    // errno is cleared so that an older error is not reported for this open. A directory is turned
    // away before in_.open runs, which leaves errno 0, and EISDIR is then reported.
    errno = 0;
    if (std::filesystem::is_directory(name_, ec) || !in_.open(name_)) {
        detdata::ios = errno != 0 ? errno : EISDIR;
        core::io_error("Open", name_, detdata::ios);
        return false;
    }
    detdata::ios = 0;
    return true;
}

bool DataLines::next(std::string_view& line) {
    if (!in_.is_open() || !in_.next(line, detdata::ios))
        return false;
    ++line_;
    return true;
}

bool DataLines::skip(int n) {
    std::string_view l;
    for (int i = 0; i < n; ++i)
        if (!next(l))
            return false;
    return true;
}

bool DataLines::ended() const {
    stand::out_err(name_ + " ends at line " + std::to_string(line_) + " - nothing written");
    return false;
}

bool DataLines::bad() const {
    stand::out_err(name_ + " line " + std::to_string(line_) + " does not read - nothing written");
    return false;
}

} // namespace plot
