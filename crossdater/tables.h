// Vimo's button and message tables: every screen's buttons (crossdating 1-35, correlation 46-52,
// choose 60-73, start 94-115, edit 120-137) and messages, with their boxes, labels and flags as
// the program starts. The screens change only labels, texts and flags afterwards.
#pragma once

namespace vimoprocs {

// Writes every button and message record of the tables, each as a whole (box, label or text
// blank-padded to 60 characters, shown and highlight flags). Records not in the tables are left
// as they are (all zero after vimodata::reset()).
void set_up_graph();

} // namespace vimoprocs
