// The files the damage check writes and damages: a file of known values drawn in one layout,
// each character's part of its line kept beside it, and the one damage done to it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/rng.h"
#include "testing/fuzz/damage_check.h"

namespace fuzzcheck {

// A file as it is written: its text, the place and field of each character (a field being what
// one put() wrote, counted from 1 in its line; 0 a line end), the series of each line (from 0,
// -1 none), the number of the line being written and the series being written.
struct Draft {
    std::string text, places;
    std::vector<int> fields;
    std::vector<int> line_series;
    std::set<int> left; // the lines written left (values inside their fields, header parts apart)
    int line = 1, field = 0, series = -1;
    void put(const std::string& s, char place) {
        ++field;
        text += s;
        places.append(s.size(), place);
        fields.insert(fields.end(), s.size(), field);
    }
    void end_line() {
        text += '\n';
        places += '\n';
        fields.push_back(0);
        line_series.push_back(series);
        ++line;
        field = 0;
    }
};

// One series as written: its values (mm; a chronology's in index units with their depths) from
// its first year, the line each stands on; a pith file's year and distance (mm) and line.
struct Made {
    std::string name;
    int first = 0;
    std::vector<double> values;
    std::vector<int> depths;
    std::vector<int> lines;
    int pith_year = 0;
    double pith_mm = 0.0;
    int pith_line = 0;
};

// A written file: the file damaged (for a pith try, the pith file; `raw` the raw file beside).
struct Sample {
    Draft file;
    std::string raw;
    std::vector<Made> series;
};

// The name of a place code (kPlaces in damage_draw.cpp): "name", "value", "unit", ...
const char* place_of(char code);
// A file of the layout drawn from the generator: its text, places and the series it holds.
Sample write_sample(Written layout, core::Rng& r);
// Damages the draft's text once, drawn among what the damage can hit; returns where it fell
// (line 0: nowhere to fall).
Hit damage_text(Draft& d, Damage damage, core::Rng& r);
// A text without the blanks and tabs around it.
std::string trimmed(const std::string& s);

} // namespace fuzzcheck
