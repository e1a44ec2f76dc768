// Extraction of one cell or box out of gridded monthly climate data sets into climate files
// (".met": a 64-column header with the first and last year in columns 57-64, then (I4,12I5) a
// year). Each extractor shows a latitude/longitude screen (buttons 468 to 470, messages 33 and
// 34 of Sylvor's tables), reads its data set once from start to end and writes the chosen cell.
//
// Data set layouts (text), as read:
//   half-degree grid   per year, per month: 360 lines (row 1 = 90 S), 720 fields (I8) a line
//                      (column 1 = 180 W); whole numbers in the set's units; 9999 missing
//   5-degree global    per month from January 1850: a heading line, then 36 band lines (line 1 =
//                      85-90 N) of 72 fields of 11 columns (E10 and a blank; column 1 = 180 W);
//                      anomalies in deg C, -1.0E30 missing; the set may end before its last year
//   5-degree US        per month from January 1880: a heading line, then 216 lines of 12 fields
//                      (I6); anomalies as whole numbers, -32768 missing
//   European scPDSI    blocks of a heading (10X,2I4,A28: longitude key, latitude key, text) and
//                      102 lines (12I5), 1901 to 2002; 9999 missing
//   Cyprus scPDSI      a first line, then three series of a heading and 108 lines (12I6)
// The readers take the layout as a parameter (the documented one by default). A data set that
// is missing is reported and nothing is written for it; one shorter than its layout or holding a
// field that does not read is reported with its file and line, and nothing is written for it.
#pragma once

#include <string>

namespace plot {

// Shape of a gridded data set: `years` years from `first`, `months` blocks a year, `rows` lines
// of `cols` fields of `width` columns a block.
struct GridLayout {
    int first, years, months, rows, cols, width;
};
inline constexpr GridLayout kHalfDegree{1901, 109, 12, 360, 720, 8};
inline constexpr GridLayout kFiveDegree{1850, 163, 12, 36, 72, 11};
inline constexpr GridLayout kUsGrid{1880, 126, 12, 216, 12, 6};
inline constexpr GridLayout kEuroPdsi{1901, 102, 12, 1, 12, 5};

// ---- cell and box arithmetic

// Half-degree row of a latitude in -90..90 (nearest to 2 lat + 180.5, within 1..360), else 286;
// column of a longitude in -180..180 (nearest to 2 lon + 360.5, within 1..720), else 363.
int half_row(double lat);
int half_col(double lon);
// Centre of a half-degree row or column in degrees.
double half_lat(int row);
double half_lon(int col);
// Output name (18 characters) of cell (row, col) for variable letter c: c, the centre
// latitude (F6.2) with "S"/"N" in character 7, the longitude (F7.2) with "W"/"E" in character
// 14, ".met"; ("T", 286, 363) gives "T52.75N  1.25E.met".
std::string name30(char c, int row, int col);

// 5-degree band row of a whole latitude in -89..90 ((95 - lat) / 5), else 8; band column of a
// longitude in -180..179 ((lon + 185) / 5), else 36.
int band_row(int lat);
int band_col(int lon);
// Button labels of a band row ("50N-55N") and column ("  5W-  0W"), blank-padded to 60.
std::string row_label(int row);
std::string col_label(int col);
// The 19-character box title of two labels: "50N>55N  5W  >0W   ".
std::string box_title(const std::string& lat_label, const std::string& lon_label);

// US box corner from a typed latitude in -90..85 (5 x (v / 5), toward zero), else 0; from a
// typed longitude in -180..175 (-5 x (v / 5): positive numbers are degrees west), else 0.
int us_lat5(int v);
int us_lon5(int v);
// Labels of a US corner: latitude lat5 to lat5 + 5, longitude lon5 to lon5 - 5.
std::string us_lat_label(int lat5);
std::string us_lon_label(int lon5);
// Where the box of corner (lat5, lon5) lies in a month block: A, B, line and field.
struct UsPos {
    int a, b, line, field;
};
UsPos us_pos(int lat5, int lon5);

// European scPDSI row of a latitude in [35, 70) and column of a longitude in [10, 60) (as
// half_row and half_col), else 286 and 363.
int pdsi_row(double lat);
int pdsi_col(double lon);
// Output name (19 characters) of a cell: "D 52.75N 20.25E.met".
std::string pdsi_name(int row, int col);

// ---- the extractors (menu entries)

// Entry 25: the half-degree cell of a typed point out of the temperature, precipitation and
// cloud data sets chosen (buttons 471 to 473), one file each, named by name30 with "T", "P",
// "C". "Quit" (474) leaves without extracting.
void extract30(const GridLayout& g = kHalfDegree);
// Entry 23: a 5-degree box of the global anomaly grid into "T" + labels + ".met".
void extract_temp(const GridLayout& g = kFiveDegree);
// Entries 26 to 29: the same from one of the four global data sets (variant 1 to 4), the
// variant's letter before ".met". Any other variant: a message, nothing read.
void extract_qort4(int variant, const GridLayout& g = kFiveDegree);
// Entry 24: a box of the US anomaly grid into "U" + labels + ".met".
void extract_ustemp(const GridLayout& g = kUsGrid);
// Entry 22: a typed cell of the European scPDSI data set, through write_epdsi.
void extract_pdsi(const GridLayout& g = kEuroPdsi);
// Writes the block of (latkey, lonkey) of the scPDSI data set at `path` (searched through at
// most 10000 blocks) as the climate file `out`; "No Data this Grid" when there is none.
void write_epdsi(const std::string& path, int latkey, int lonkey, const std::string& out,
                 const GridLayout& g = kEuroPdsi);
// Entry 4: the three series of the Cyprus scPDSI file into "pdsi1.prn" to "pdsi3.prn".
void test1();

// The data sets' paths.
inline constexpr const char* kQor30[3] = {"../../clim/qor3.0/qorts3_2009tmp.dat",
                                          "../../clim/qor3.0/qorts3_2009pre.dat",
                                          "../../clim/qor3.0/qorts3_2009cld.dat"};
inline constexpr const char* kQor3v = "../../clim/qordata/qortem3v.dat";
inline constexpr const char* kQor4[4] = {"../../clim/qordata/QORTEM4.txt", "../../clim/qordata/QORTEM4v.txt",
                                         "../../clim/qordata/QORTEM4_2.5pc.txt",
                                         "../../clim/qordata/QORTEM4_97.5pc.txt"};
inline constexpr const char* kUsPath = "../../clim/usdata/anomgrid.dat";
inline constexpr const char* kEuroPath = "../../clim/qordata/scpdsi.europe.dat";
inline constexpr const char* kCyprusPath = "../../raw/cyprus/scpdsi-cyprus.dat";

} // namespace plot
