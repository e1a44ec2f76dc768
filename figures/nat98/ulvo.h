// Growth curves of an outside party's standardisation of the northern European sites, from its
// single-series files: per site "../../treerings/WSL/RAW-DATA/SINGLES/<stem>.HER" (raw values)
// and "../../treerings/WSL/INDICES/SINGLES/<stem>.HEI" (indices), the stem being the site
// list's name (columns 15-54 of its line, its last 20 characters when longer) less its last 4
// characters.
//
// Raw file, series after series: a first line "(A12,I4,12X,F4.0,20X,F4.0)" of name, first year,
// MXD (hundredths of g/cm3) and TRW (hundredths of a mm), then lines "(12X,I4,12X,F4.0,20X,F4.0)"
// of year and values; a line of year 9999 ends the series. Index file: one line for each raw
// line, "(28X,F4.0,20X,F4.0)", the MXD and TRW indices in thousandths. -999 is missing.
#pragma once

namespace nat98 {

// Entry 76: per site (the list's first 46) the MXD curves (raw - index) into
// "../../raw/mxd/<stem>.hum" and the TRW curves (raw / index) into ".hur", Tucson decadal. An
// MXD ring is missing where its raw value or index is missing; a TRW ring also where its index
// is 0 or below; missing rings are written -9990. A site whose series file is missing, whose
// stem holds "/", "\" or "..", or that exceeds the store's series or rings is skipped after a
// message. Leaves the last site's series in the store (xok its TRW flags) and append 0.
void ulvohug();

} // namespace nat98
