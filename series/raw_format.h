// The raw-file format layer that Kesta's and Vimo's readers and writers share, one include for
// its parts: where a reader's messages go (problems.h), lines (text_file.h) and fields
// (fields.h); each layout's primitives beside its parse (tucson_read.h, index_read.h,
// compact_read.h, heidel_read.h); the output file (out_file.h), the files of one save
// (save_set.h) and the field formats of the writers (write_format.h).
//
// The layer knows no store and no screen: the readers put what it parses into their own store,
// and it reports through a Report (by default core's message hooks).
//
// Tucson decadal line: name in columns 1-8 (column 8 carries the sign of years <= -1000), year
// in 9-12, ten 6-column integer values from column 13. End markers 999 (0.01 mm) and -9999
// (0.001 mm); a negative value is a missing ring.
// Tucson index line: site code in 1-6 (column 6 carries the sign of years <= -1000), year in
// 7-10, ten pairs of value (4 columns, thousandths; 9990 a year without data) and depth (3).
// Compact header: "<count>=N <first year>=I <name> <exponent>(<per>F<width>.<decimals>)[~]".
#pragma once

#include "series/compact_read.h"
#include "series/fields.h"
#include "series/heidel_read.h"
#include "series/index_read.h"
#include "series/out_file.h"
#include "series/parsed.h"
#include "series/problems.h"
#include "series/save_set.h"
#include "series/text_file.h"
#include "series/tucson_read.h"
#include "series/write_format.h"
