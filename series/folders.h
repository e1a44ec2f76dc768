// Folders that saves write into: made, with their parents, when missing.
#pragma once

#include <string>

namespace stand {

// Makes the folder `dir` and its parents when missing; true when it is there. False after the
// error box "Make directory <dir>" with the system's reason (a file in the way, no permission).
bool make_folder(const std::string& dir);

} // namespace stand
