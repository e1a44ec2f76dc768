// Test support of the site set's curve-type studies: ring-width series whose negative-exponential
// detrending ends with a known final curve type.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "testing/fixtures.h"

namespace testsupport {

// A Tucson series (0.01 mm) from fy to ly shaped so that the negative exponential (idt 2) ends
// with type 2 ('e', exponential decline), 5 ('u', rising: horizontal line) or 4 (any other
// shape, accelerating decline: sloping line); a shared year-to-year wobble.
inline std::string shaped(const std::string& name, int fy, int ly, char shape) {
    std::vector<int> v;
    const double n = ly - fy + 1;
    for (int y = fy; y <= ly; ++y) {
        const double t = y - fy;
        double w = 0;
        switch (shape) {
        case 'e':
            w = 60 + 240 * std::exp(-t / 15.0);
            break;
        case 'u':
            w = 80 + 120 * t / n;
            break;
        default:
            w = 260 - 200 * (t / n) * (t / n) * (t / n);
            break;
        }
        v.push_back(static_cast<int>(std::lround(w * (1.0 + 0.08 * ((y * 7) % 5 - 2) / 2.0))));
    }
    return fixtures::tucson(name, fy, v, 999);
}

// Three short series (0.01 mm) of which the first, under signal-free iteration of 5 or more
// passes, keeps switching between the exponential and its line and ends with the 66% spline
// (jdt -66); found by search. They end before this year.
inline std::string switching_trees() {
    return fixtures::tucson("S1", 1976, {114, 87, 105, 91, 95, 104, 100, 82,  86, 90, 90, 87, 98,
                                         87,  84, 77,  93, 76, 77,  96,  103, 83, 73, 98, 86},
                            999) +
           fixtures::tucson("S2", 1971, {100, 104, 94, 85, 80, 86, 87, 88, 95, 104, 82, 100, 90,
                                         99,  82,  72, 67, 73, 66, 78, 71, 62, 83,  73, 68,  82},
                            999) +
           fixtures::tucson("S3", 1972, {110, 94, 114, 92, 93, 117, 99, 101, 103, 103, 96,  94, 98,
                                         119, 99, 92,  93, 98, 107, 96, 118, 99,  110, 112, 116},
                            999);
}

} // namespace testsupport
