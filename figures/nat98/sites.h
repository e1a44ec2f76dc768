// Site tables of the 1998 and 2001 networks: an outside site list turned into the set's table of
// region, site number, code, which site files exist and the 5-degree box that holds the site.
//
// Lists (read only): "../../raw/hug/b98sens_site.txt" and "b01abd_site.txt", 7 header lines,
// then the sites region after region in the order of the region table (the 2001 list has a line
// "(A4,I4)" of code and count before each region). Site lines: 1998 columns 34-42 code, 51-58
// longitude (degrees east), 59-68 latitude (degrees north); 2001 columns 27-35, 44-51, 52-61;
// values without a decimal point carry two implied decimals.
//
// Tables "../../raw/hug/site1998.prn", "site2001.prn": per region a line "(A4,I5)" of code and
// count (2001: a line "(2(A4,I4,2X))" of the list's and the table's code and count after it when
// they differ), then per site "(A4,I5,2X,A9,2X,A12,'  T',F4.1,A1,F5.1,A1)": region, number in
// the region, code as read, "raw ", "mxd ", "pth " for the files that exist under
// "../../treerings/ivrels/" (four blanks for one that does not), box centre latitude and
// longitude with their letters.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace nat98 {

// The regions of the 1998 network in table order, their site counts, and the folder each names
// (the code without its trailing blank): "../../raw/hug/esib/" ...
inline constexpr int kRegions98 = 8;
inline constexpr std::array<std::string_view, kRegions98> kCodes98 = {"esib", "csib", "wsib", "neur",
                                                                      "seur", "ena ", "nwna", "swna"};
inline constexpr std::array<int, kRegions98> kCounts98 = {6, 31, 42, 46, 72, 34, 30, 53};
inline constexpr int kSites98 = 314;
std::string region_folder(int region); // "../../raw/hug/esib/" for region 1

// The centre of the 5-degree box that holds a latitude or longitude (degrees), as an absolute
// value, and whether the value is 0 or more (N or E) or negative (S or W).
struct BoxCentre {
    double centre;
    bool positive;
};
BoxCentre box_centre(double degrees);

// Entry 3: the 1998 table.
void sit_1998();
// Entry 4: the 2001 table.
void sit_2001();

} // namespace nat98
