// Entries 65 "(65) Y5 Khad in RCS curves" and 66 "(66) Y6 Khad in chrons": the twelve Yamal
// sites through the site template (figures/common/site_template.h): one- and two-curve
// signal-free RCS of all sites together and a separate run of each site file, by ring age and by
// year 1600-2006; sites in colours 1 to 12, their three-character labels 150 apart.
#pragma once

namespace yamal1 {

// The study over the first n sites (the dispatcher passes 12).
void figy(int n);
// The site chronologies by year (entry 66).
void figyd(int n);
// The site curves by ring age (entry 65).
void figyad(int n);

} // namespace yamal1
