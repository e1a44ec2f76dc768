// Small helpers shared by the raw-data reports: emptying the series store, the names of output
// files formed from input names, and the refusal to write over an input file.
#pragma once

#include <string>
#include <string_view>

namespace rfigs {

// Empties the series store (the next read starts at series 1, ring 1).
void empty_store();

// Position (1-based) of the last '.' among characters from..to of the trimmed name s, counted
// from the end; 0 when there is none.
int dot_in(std::string_view s, int from, int to);

// Whether the output name equals the input name: then "<out> - same as its input, not written"
// is shown and the caller writes nothing.
bool refuse_same(std::string_view out, std::string_view in);

// Writes `file` with `write` and notes it as this run's when that met no failure (detdata::ios
// 0): the entry run again replaces it without a question.
void write_noted(const std::string& file, void (*write)(const std::string&));
// Writes the store as the Tucson file `raw` and its pith file `pith`, put in place together or
// neither (a failure of either leaves both earlier files, said); both are this run's once in
// place.
void write_raw_pith_noted(const std::string& raw, const std::string& pith);

} // namespace rfigs
