/*
 * Looks for a folder, creates it if missing, then looks again before reporting failure.
 */
#include "series/folders.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/message.h"

namespace stand {

bool make_folder(const std::string& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        return true;
    std::filesystem::create_directories(dir, ec);
    if (!ec && std::filesystem::is_directory(dir, ec))
        return true;
    // ec may be clear although dir is no directory; ENOTDIR then supplies the reason.
    core::io_error("Make directory ", dir, ec ? ec.value() : ENOTDIR);
    return false;
}

} // namespace stand
