/*
 * Opens and reads text files, leaving the outcome in shared globals: fileok for an existence test,
 * ios for a status. Opening by either route ends in open_in, which turns each failure into an
 * errno and reports it. The callbacks built at the end store the status in ios too, so callers
 * find it in one place.
 */
#include "crossdater/files.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/message.h"
#include "core/text.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"
#include "series/warn.h"

namespace vimoutil {

bool exists(std::string_view name) {
    const std::string path = core::rtrim(name);
    std::error_code ec;
    const bool found = !path.empty() && std::filesystem::exists(path, ec);
    vimodata::fileok = found ? 1 : 0;
    return found;
}

bool read_open(rawfmt::TextFile& in, std::string_view name) {
    const std::string path = core::rtrim(name);
    // Closed before the test, so a missing file cannot leave the previous one open.
    in.close();
    if (!exists(path)) {
        core::message("'" + path + "' - Does not exist");
        return false;
    }
    return open_in(in, path, "Open");
}

bool open_in(rawfmt::TextFile& in, std::string_view name, std::string_view label) {
    const std::string path = core::rtrim(name);
    in.close();
    std::error_code ec;
    // A directory passes this test, so it gets its own status before the open.
    if (!exists(path))
        vimodata::ios = ENOENT;
    else if (std::filesystem::is_directory(path, ec))
        vimodata::ios = EISDIR;
    else {
        // Cleared so that an older errno is not taken for this failure; EACCES stands in when open
        // sets none, as 0 would mean success.
        errno = 0;
        vimodata::ios = in.open(path) ? 0 : (errno != 0 ? errno : EACCES);
    }
    if (vimodata::ios == 0)
        return true;
    core::io_error(label, path, vimodata::ios);
    return false;
}

bool read_line(rawfmt::TextFile& in, std::string& line) { return rawfmt::read_line(in, line, vimodata::ios); }

rawfmt::Report report() {
    return {[](const std::string& text) { core::message(text); },
            [](std::string_view label, std::string_view name, int status) {
                vimodata::ios = status;
                return core::io_error(label, name, status);
            }};
}

void install_displays() {
    core::set_message_display([](const std::string& text) { show_message(text); });
    stand::set_warning_kit(kit);
    core::set_io_error_display([](std::string_view label, std::string_view name, int status) {
        // Set before io_err, which is not passed the status.
        vimodata::ios = status;
        return io_err(label, name);
    });
}

// An empty line counts as blank too.
bool blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

} // namespace vimoutil
