// Listings of every core of the list file's raw data files.
//
// "core_names.prn": cores by name (first eight characters in capitals): name (8), first and
// last year (6 each), missing rings (5, blank when none), pith distance in cm (6.1), sum of the
// present rings in cm (10.3), two blanks, file name (60). A row with the previous row's name
// blanks its name and every field equal to the previous row's.
// "core_year.prn": cores by first year, ring count and sum: name (8), first and last year (6
// each), pith distance in cm (6.1), sum in mm (10.3), two blanks, file name (60). A row with
// the previous row's first year and ring count blanks the fields equal to the previous row's.
// Both open with "Files = " (files read completely) and "  Trees = " (cores listed).
#pragma once

namespace rfigs {

// Most cores in one listing.
inline constexpr int kMaxCores = 20000;

// Entry 14: "core_names.prn".
void list_coren();
// Entry 13: "core_year.prn".
void list_corey();

} // namespace rfigs
