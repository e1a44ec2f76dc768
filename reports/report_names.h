// Small helpers shared by the raw-data reports: emptying the series store, the names of output
// files formed from input names, and the refusal to write over an input file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// A file of a save of several and its writer.
struct NotedFile {
    std::string file;
    void (*write)(const std::string&);
};
// Writes the files of one save (a raw set and its pith file), each with its writer, and puts
// them in place together or none of them (a failure said by its writer, every earlier file
// kept); once all are in place they are noted as this run's. False when one failed.
bool write_noted(const std::vector<NotedFile>& files);

} // namespace rfigs
