// Chronologies (index series) in and out of the chronology bank (detdata::crn, num, okc, cfy,
// cly, cyr, wnam, icf): the chronology save file, the index save file and Tucson chronology
// files read back.
//
// Tucson chronology file as read here: one or more blocks. A block's first line holds the
// chronology's name in columns 21-40; at most two more lines that are not decade lines may
// follow; then the decade lines:
//   columns 1-6 site code (column 6 "-" is the sign of a year below -999), 7-10 year,
//   11-80 ten pairs of value (4 columns, thousandths; 9990 no data) and sample depth (3).
// A block without title lines (its first line a decade line, as other programs write by
// default, or blank lines before it) is named by its site code. A block ends at the end of the file or at the
// first line that is no decade line of its site (the next block's first line). A later decade than the one
// due leaves the decades between as years without data, said with the line; any other year
// ends the block there and the file is read no further, said with the line. The chronologies are
// met as every reader meets them (rawfmt::IndexWalk): text after a blank past column 80 is passed
// over, a line that ends inside a pair read as it stands, a decade line split by a line end read
// as one, each said with its line.
//
// Index save file: the column table of the climate save file (see climate.h) with three
// decimals and -9.999 for a year outside a chronology or without data inside it (okc 0); a
// value that would be written as -9.999 is written as -9.998, said with the count.
//
// A file that cannot be opened or read is reported and abandoned: the bank keeps what it held.
// A line that does not read costs its chronology, said with the file, the line and the field
// that breaks it; a name line with no decade line after it before the end of the file is said
// likewise.
// Capacities are checked as data enter (120 chronologies, detdata::kBankLimit, however many slots
// the bank has; 10000 years a slot); what does not fit is refused with a message.
#pragma once

#include <string_view>

#include "series/store.h"

namespace crcsutil {

// Writes the chosen chronologies (slots detdata::chc(1 .. chs)) as a chronology save file:
// per chronology a title line of 20 blanks and its short name, then its decade lines as
// stand::write_ind writes them (site code: the chronology's own short name, made unique among
// the file's by stand::site_code; code "CRN"). A chronology whose values the decade lines cannot
// hold is left out, said once the file is in place, with "<kept_in> holds them" when given.
// Replaces an existing file.
void write_crnsav(std::string_view name, std::string_view kept_in = {});

// Writes the chosen chronologies as an index save file. namc ends holding the short name of the
// last chosen chronology when a row was written.
void write_indsav(std::string_view name);

// Replaces the bank's first slots with the chronologies of an index save file: icf becomes
// their number; okc marks the values within each chronology's years other than -9.999; num
// (the file holds no depths) becomes 1 where okc is 1, else 0; the choice list becomes slot 1
// alone.
void read_indsav(std::string_view name);

// Appends the chronologies of a Tucson chronology file to the bank after slot icf and raises
// icf by their number; the choice list becomes slot 1 alone. Values are stored divided by
// 1000 whatever scale they were written at; okc marks the years with a depth above 0. A
// chronology that finds no free slot among the first `limit` (at most the bank's kSlots) is
// refused with "Max CRN limit reached " and the limit. Blank lines before a block are passed
// over. A line of numbers that does not read costs its own chronology ("<file> - <name> not read:
// line <n>, <field and why>"), and the file is read on; a title of more than three lines is read up to its
// first decade line, the lines passed over said; a failed read ends the file after its error box; the
// chronologies before it are kept, said.
void read_index(std::string_view name, int limit = detdata::kBankLimit);

// Reads one chronology into slot icf from the decade line that read_index has left in
// detdata::mess, leaving there the line that follows the chronology. Only meaningful while
// read_index reads a file; false (slot unchanged) otherwise or when the chronology failed.
bool read_ind();

} // namespace crcsutil
