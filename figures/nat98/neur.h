// Northern European sites of the network: the site list "../../raw/neur/sites.fil" (8 groups,
// each a count line "(I2)" and that many lines "(A40)" holding the path of a site's ring-width
// raw file; its density file is the path with "mxd" as its last three characters), the fixed
// group table, the six multi-chronology files of entries 9 and 10 (92 chronologies each: the 46
// TRW sites, then their MXD files) and the stacked site plots of entries 14 to 25.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace nat98 {

inline constexpr std::string_view kNeurList = "../../raw/neur/sites.fil";
inline constexpr int kNeurSites = 46, kNeurGroups = 8;

struct NeurGroup {
    const char* label; // 7 characters
    int sites, first, colour;
};
inline constexpr std::array<NeurGroup, kNeurGroups> kNeurTable{{{"others", 6, 1, 12},
                                                                {"scotpy", 10, 7, 8},
                                                                {"scanwpc", 8, 17, 4},
                                                                {"scanwpy", 2, 25, 10},
                                                                {"scanepc", 5, 27, 11},
                                                                {"scannpc", 3, 32, 9},
                                                                {"scanepy", 4, 35, 6},
                                                                {"scannpy", 8, 39, 13}}};

// The six chronology files in the order the plots number them: Hugershoff, 20-year and
// 100-year spline, each without ("sf0") and with ("sf1") signal-free passes.
inline constexpr std::array<const char*, 6> kNeurFiles{"nat98/neurhugsf0.crn",  "nat98/neurhugsf1.crn",
                                                       "nat98/neurs20sf0.crn",  "nat98/neurs20sf1.crn",
                                                       "nat98/neurs100sf0.crn", "nat98/neurs100sf1.crn"};

// The first 46 paths of the site list's 8 groups (fewer when the list holds fewer), trailing
// blanks dropped. A missing list, or a count or path line that fails to read, has shown its box
// ("Open", "Read1", "Read2") and the set's message; false then.
bool read_neur_list(std::vector<std::string>& paths);
// The same, the site lines whole (as far as they reach).
bool read_neur_lines(std::vector<std::string>& lines);

// The density file of a site: its path with "mxd" as last three characters.
std::string mxd_path(std::string_view path);

// The file entries 14 to 25 draw: (entry - 14) mod 6 + 1 of kNeurFiles.
std::string site_file(int entry);

// Whether the file name ends in ".crn", ".ind" or ".hci" (any case).
bool chronology_name(const std::string& name);

// Entries 27 and 77 read the current file cnam(1) as raw data, which the site plots (14 to 25)
// and entry 79 leave naming a chronology file. True when it is none; when it is one and an entry
// of the set started with raw data named there (data.first_raw), that name is put back and true;
// else false, after the message "<name> is a chronology file - Run entry 5 or 9 first" when
// `say` (entry 77's dispatcher has already said what to run first).
bool current_raw(bool say = true);
// The raw-data file current_raw leaves in cnam(1): cnam(1) when it names no chronology file,
// else data.first_raw (empty: none known).
std::string raw_file();

// Entries 9 (no signal-free passes) and 10 (signal-free, the default passes): the list's TRW and
// MXD files into cnam 1 to 92, labelled from their 15th character; each detrended with a
// Hugershoff curve, a 20-year and a 100-year spline into its own slot and appended to the
// method's file (the first file's chronologies replace the three files). A missing raw file
// keeps its place as a missing chronology (1990-1999, depth 0). Starts from the default options;
// cf is put back.
void neur_crns(int entry);

// Entries 14 to 25: cnam 1 := the entry's file; the bank := its 92 chronologies aligned on the
// earliest first year F (row r holds year F + r - 1; cfy and cly become rows). A file without 92
// chronologies ends the study after a message.
void site_plot(int entry);
// Draws the aligned bank's TRW (entries 14-19) or MXD (20-25) chronologies stacked by site group
// from 1620 to 1994; nothing unless site_plot finished.
void site_plotd(int entry);

} // namespace nat98
