// The options file "RCSdefault.fil": the standardisation option codes and counts, the save
// formats, the stiffness of the smoothed chronology on screen and the 102 line styles, kept
// between runs; and the standard option values.
//
// Layout (Kesta, 127 lines; Sylvor adds the window width and height as lines 2 and 3, so 129):
//   1        title "DEFAULT PARAMETER VALUES FOR RCS PROGRAM" (not read)
//   2-16     codes idt itn rdt ind krb isb sfo poo src trc gtr tst bfc idb jrb: the code in
//            columns 1-3, two blanks, its 14-character label, " (IDT)" etc.
//   17-21    counts srcno sfono rdtno gtrno ignor: the count in columns 1-3 and a description
//   22-23    formats rft, cft, as the codes
//   24       cdsp in columns 1-3, "  Display Spline Length"
//   25       "PLOTTING OPTIONS" (not read)
//   26-127   line styles 1-102: T/F in column 1, thickness 2-4, line type 5-7, colour 8-10,
//            two blanks, label in columns 13-42
// Every value line is read as one integer from columns 1 to 4 (blanks ignored, a blank field 0).
// A value is written in columns 1-3 when it fits, else in the columns it needs: up to four it
// stays within the field; a wider one (a six-digit count typed in a menu) runs on without a
// blank, and the reader takes the digits that run on past column 4.
// Each program reads the other's file: the layout is known by the line count (129 Sylvor's, 127
// Kesta's, any other the running program's). Kesta passes over the window lines; Sylvor reading
// Kesta's file takes the default window size (width and height 0). Writing always gives the
// running program's layout.
#pragma once

#include <string>
#include <string_view>

namespace crcsutil {

// Name of the options file in the working directory.
inline const std::string kDefaultFile = "RCSdefault.fil";

// Replaces "RCSdefault.fil" with the current codes, counts, formats, cdsp and line styles.
// A failed open or write shows the error box and leaves the file as far as it was written.
// Returns whether the whole file was written.
bool write_default();
// "Save Params" (or the display menu's "Save as Default", `button`): write_default, but an
// options file that no save of this run wrote is replaced only when the same button is clicked
// again at once (stand::may_replace). A file written is said: "Saved RCSdefault.fil: the options
// and line styles".
void save_default(std::string_view button);

// Reads "RCSdefault.fil" into the module data and shows it on the option buttons, the shown
// flags of the buttons that depend on a code, message 12 and the display menu (disp_init).
// A line that fails to read takes its standard value; such lines are said in one message
// naming the file, the first of them and how many more. A file that ends early (or is empty)
// shows the error box once, for the first line missing, and every missing line takes its
// standard value (det_default's, cdsp 30, the first-start line styles, in Sylvor the default
// window size). A code outside its label table (a hand-edited file, 0 from a blank field)
// takes its standard value. The save names, the append switch, the curve-fit stiffnesses and
// sccc go back to their start values. A missing file stops the program after the "does not exist" message.
void read_default();

// The stiffness of the smoothed chronologies (detdata::cdsp) typed into field k, captioned
// `what`, in both programs' fields (Kesta's display menu, Sylvor's comparison menu): taken
// within detdata::kStiffnessLeast .. kStiffnessMost years, the spline's limits, and then kept
// through rebuilds (data.cdsp_chosen); outside them refused and said with the range, the value in
// force kept (stand::typed_number). True when a stiffness was taken.
bool type_stiffness(int k, std::string_view what);

// Fills the display menu's buttons from the line styles, the display ranges and the save names.
void disp_init();

// The standard option values (idt becomes RCS only when it names no method).
void det_default();

// The line styles of a first start: the screens' lines on in distinct colours, the RCS group
// curves' smoothed lines on, their spreads off, the journal off.
void default_line_styles();

// Writes "RCSdefault.fil" for a first start, when none exists: the standard option values,
// the first-start line styles and, in Sylvor, the default window size (also into the module data).
void write_first_default();

} // namespace crcsutil
