// Published climate reconstructions (plain text tables) into the chronology bank and the system's
// chronology and index save files.
//
// Input layouts, as read:
//   QSR table          entries of a heading (I8,2X,I8,3X,A20,30X,A8): length, first year, label
//                      and the entry's value layout in columns 72-79, one of (nFw.d), (nEw.d)
//                      or (nIw); then the entry's values, n to a line
//   Orlkanov table     three lines, then 4064 lines (16X,F8.0,I8): hundredths of a degree and the
//                      sample count, years -2067 to 1996
//   Tornetrask table   7405 lines (8X,3F8.2), years -5407 to 1997
//   Qinghai tables     heading lines, then (5X,F8.0,F13.0) 1480-2008, (12X,F14.0,F18.0)
//                      1390-2008 and (8X,F12.0,F11.0) 1377-1990
// A missing input is reported and the converter goes on with its next input; a table shorter
// than its fixed line count or holding a field that does not read is reported with its file and
// line, and nothing is written for it.
#pragma once

#include <string>

namespace plot {

// The value layout of a QSR entry: n fields a line of width w, d implied decimals; kind 'F',
// 'E' or 'I'.
struct ValueLayout {
    char kind;
    int n, w, d;
};
// Parses "(nFw.d)", "(nEw.d)" or "(nIw)" (n may be left out: 1; blanks around it ignored);
// false for any other text.
bool parse_layout(const std::string& text, ValueLayout& out);

// Entry 76: the QSR table into slots 1 to 120, "Orlk2002.crn" into slot 50, and the 19th entry
// with slot 50's counts at its years (0 outside them) as "QSR2000.crn". Under 19 entries: a
// message and no file.
void read_qsr();
// Entry 77: the Orlkanov reconstruction into slot 1, "Orlk2002.crn" and the listing "zzz.prn".
void readorlk();
// Entry 78: the Tornetrask reconstruction into slots 1 to 3 and its first column as
// "Vantle2002.crn".
// Both chronology files hold hundredths of a degree (header "Normal CRN"), so that every value
// down to -9.99 is kept; the index reader gives them back at a tenth.
void readtorn();
// Entry 82: the three Qinghai tables into slots 1 to 6 and the index save file of those read.
void readqelc();

inline constexpr const char* kQsrTable = "../../raw/yam/supp/qsrcrns.prn";
inline constexpr const char* kOrlkCrn = "../../raw/yam/supp/Orlk2002.crn";
inline constexpr const char* kOrlkTable = "../../raw/yam/supp/Orlkanov2002.prn";
inline constexpr const char* kTornTable = "../../raw/torn/supp/Temp_rec_2002.prn";
inline constexpr const char* kQelc[3] = {"../../raw/bbb/clim/Climate_recon2011.prn",
                                         "../../raw/bbb/clim/Climate_recon2011a.prn",
                                         "../../raw/bbb/clim/Climate_recon_Fig6a.prn"};
inline constexpr const char* kReconsInd = "../../raw/bbb/clim/recons.ind";

} // namespace plot
