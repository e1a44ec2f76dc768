// Batch chronologies and column tables of the raw-data reports.
//
// "crns.fil": a title line, then per entry two lines: the raw file name (columns 1-60) with a
// 4-character code (61-64), and its options: 15 codes of 4 columns from column 4 (idt, itn,
// rdt, ind, krb, isb, sfo, poo, src, trc, gtr, tst, bfc, idb, jrb), then 4 counts of 6 columns
// from column 64 (srcno, sfono, rdtno, gtrno). At most 120 entries.
//
// "Column.prn": per block of at most 30 chronologies, a title "  0  Year", the value-column
// number and name of each chronology, a heading of column numbers, and one row per year: the
// year (6), then per chronology its value x 1000 (6; -9999 outside its years) and its sample
// depth (4).
#pragma once

#include <string>
#include <string_view>

namespace rfigs {

// Most chronologies in one column table (two count columns each in the bank of 120).
inline constexpr int kColumnCrns = 60;

// Short name of a batch entry: the file name's stem (after the last '/' or '\', before a '.'
// among its last four characters), a blank and the code, cut to 20 characters.
std::string crn_name(std::string_view file, std::string_view code);

// Entry 3: one chronology per entry of "crns.fil" into bank slots 1.., written to "crns.crn"
// (cft other than 2) or, with their header lines, as the column table "Column.prn".
void crns_save();

// The column table of bank slots 1..icf (at most 60). from_file 1 reads "crns.crn" into the
// bank first and opens "Column.prn"; 0 writes into the "Column.prn" crns_save has open.
void column_crn(int from_file);

// Entry 9: the indices of every series of the store as chronologies of their own, "trees.crn".
void tree_crn();

} // namespace rfigs
