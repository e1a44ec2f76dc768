// Whether a saved EPS page holds a figure: its %%BoundingBox encloses what is drawn, and an entry
// without a figure saves its one line of text (under 60 points high), a figure much more.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline bool eps_figure(const std::filesystem::path& eps) {
    std::ifstream in(eps);
    for (std::string line; std::getline(in, line);) {
        double l, b, r, t;
        if (line.starts_with("%%BoundingBox:") &&
            std::sscanf(line.c_str() + 14, "%lf %lf %lf %lf", &l, &b, &r, &t) == 4)
            return t - b > 60 && r - l > 60;
    }
    return false;
}

} // namespace testsupport
