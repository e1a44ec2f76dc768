// Vimo's choose menu and the core operations it runs. The menu lists the cores of the current
// file and the chronologies of all listed files (slots 1 .. nd) in 7 columns of 30 rows and
// keeps the choice in chc(1 .. chs). Modes: Pick (the crossdating pair: chc(1) top, chc(2)
// bottom, 0 not set), Delete and Mean (any number of cores), Edit (one core) and Move (cores
// chc(1 .. chs - 1), destination chronology chc(chs)). Delete and Mean start with nothing chosen,
// and Move with the destination alone: a core moves only when clicked in Move mode;
// the pair waits in tr1, tr2 while another mode is selected (core operations renumber it with the
// store) and is what the menu leaves with from those modes. A line above the list names what Ok
// acts on, and a line on the strip says what it did until the next click (no key wait).
//
// Every operation changes the store in memory and rebuilds the transforms and the chronology of
// the current file; only a move writes a file (it appends to the destination's raw file).
#pragma once
#include <string>

namespace vimoprocs {
// The menu (at most 1000 passes). On leaving, the pair is chc(1), chc(2) and the working
// copies are rebuilt (set_chs). False when that leaves no pair to crossdate (fewer than two
// series, or no room for the copies): the caller then leaves its screen too.
bool choose();
} // namespace vimoprocs

namespace vimoutil {
// Modes of the menu: the buttons that select them.
inline constexpr int kPick = 63, kDelete = 64, kMean = 65, kEdit = 66, kMove = 67;
// The selected mode (63 .. 67).
int choose_mode();
// Selects mode m (63 .. 67) as its button does and adjusts the choice to it.
void set_mode(int m);
// Acts on a click at page position x, y inside the list box (button 60) in the selected mode.
void list_click(int x, int y);
// "<< Page" (dir -1) and "Page >>" (dir +1): the list moves by 180 entries.
void page(int dir);
// The default name of a mean core made from slot k: the first 2 to 7 characters of its id
// (its trimmed length, raised to 2 or lowered to 7) and "M", blank-padded to 8.
std::string mean_name(int k);
// Message 19 from the current move choice: "Move <cores> to <destination file>".
void move_text();
// The line naming what Ok does in the selected mode with the present choice: the pair to
// crossdate (Pick; an entry not set as the crossdating screen will take it), the cores to
// delete, the cores to average and the mean's id, the core to edit, or what to choose first;
// in Move mode message 19.
std::string choice_text();
// What Ok is about to do, said once it is done ("Deleted ...", "Made <id>, the mean of ...",
// "Moved ... to <file>"); empty when Ok has nothing to act on in the selected mode.
std::string done_text();
// A mean core of the chosen cores, inserted as core nc + 1: by year, the mean of the chosen
// cores' widths where one is measured. Its id is the typed name (button 69) or the default name
// of the first chosen core, made unique among the listed series (stand::unique_name: ABM_2 when
// ABM is taken), as the choice line and the line that confirms it say. Refused with a message, the store
// unchanged, when it does not fit, when fewer than two cores are chosen, or when some year of the span has no
// measured ring ("Warning - trees do not overlap ?"). True when the core was made; the pair is
// then set up again and `paired` tells whether that succeeded.
bool mean_create(bool& paired);
// Removes the chosen cores from the store (the chronologies and working copies move down),
// empties the choice and rebuilds the transforms.
void del_core();
// Appends the cores chc(1 .. chs - 1) to the raw file of the destination chc(chs) in its own
// layout and line ends, then removes them; a core the file holds already with the same years and
// rings is said and not added again. When the file cannot be opened or written, nothing is removed.
// True when the cores were moved.
bool move_core();
} // namespace vimoutil
