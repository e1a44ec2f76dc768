/*
 * Detrends a list of files and writes their chronologies, and writes the store's contents in two
 * further layouts. crns_save reads a name line and an option line for each entry of crns.fil,
 * detrends the file into the bank slot of the entry's number, and either adds the chronology to
 * crns.crn or leaves it in the bank for column_crn. column_crn lays values and counts out over the
 * bank's count columns, so the slots' own counts and short names are overwritten. tree_crn borrows
 * slot cf for one tree after another. They share one output file, closed through close_noted.
 */
#include "reports/batch.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "engine/par_valid.h"
#include "platform/gfx.h"
#include "reports/report_names.h"
#include "series/crn_write.h"
#include "series/file_data.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "utils/index_file.h"

namespace rfigs {

namespace {

constexpr int kBatch = 120;

// The entries' labels: the buttons a question about replacing an earlier run's file names.
constexpr const char* kCreateCrns = "(3) Create CRNs (crns.fil)";
constexpr const char* kTreesCrn = "(9) Trees to CRN format (cf)";
constexpr const char* kCrnCols = "(10) CRN to cols (crns.crn)";

// The option line of a batch entry into the option codes and counts.
void read_options(const std::string& line) {
    using namespace detdata;
    // The order of the two lists is the column layout: fifteen codes of 4 columns from 4 to 63,
    // then four counts of 6 from 64 to 87.
    int* codes[] = {&idt, &itn, &rdt, &ind, &krb, &isb, &sfo, &poo, &src, &trc, &gtr, &tst, &bfc, &idb, &jrb};
    int col = 4;
    for (int* c : codes) {
        *c = core::int_field(line, col, 4);
        col += 4;
    }
    int* counts[] = {&srcno, &sfono, &rdtno, &gtrno};
    for (int* c : counts) {
        *c = core::int_field(line, col, 6);
        col += 6;
    }
}

// Closes the chronology output file `name` and notes it as this run's when it went in place whole.
void close_noted(const std::string& name) {
    // The state is read before the close and ios cleared first, so a failed write or a failed
    // close each keeps the file from being noted.
    const bool whole = stand::file_data.crnf.ok();
    detdata::ios = 0;
    stand::crn_close();
    if (whole && detdata::ios == 0)
        stand::note_saved(name);
}

} // namespace

// Directories and extension go, the code follows after a blank, and the result is cut to 20
// characters: data/site.rw with code AB gives site AB.
std::string crn_name(std::string_view file, std::string_view code) {
    const std::string t = core::rtrim(file);
    const int n = static_cast<int>(t.size());
    int slash = 0;
    for (int p = n; p >= 1; --p)
        if (t[static_cast<std::size_t>(p - 1)] == '/' || t[static_cast<std::size_t>(p - 1)] == '\\') {
            slash = p;
            break;
        }
    int dot = dot_in(t, n - 3, n);
    // No dot, or one in a directory name as in a.b/c, makes the name run to the end.
    if (dot <= slash)
        dot = n + 1;
    std::string name = t.substr(static_cast<std::size_t>(slash), static_cast<std::size_t>(dot - slash - 1));
    name += ' ';
    name += core::pad(code, 4);
    return core::rtrim(core::cut(name, 20));
}

void crns_save() {
    using namespace detdata;
    append = 0;
    gfx::setclr(15);
    int x = 50, y = 230;

    std::ifstream in;
    if (!stand::read_open(in, "crns.fil"))
        return;
    std::string line;
    stand::read_line(in, line); // title
    const bool columns = cft == 2;
    // The batch's output replaces an earlier run's only at the entry's second click; crns.crn is
    // written whole, every chronology or none, once the last entry is done.
    const std::string out = columns ? "Column.prn" : "crns.crn";
    if (!stand::may_replace(out, kCreateCrns))
        return;
    if (columns && !stand::crn_open(out, false, "Open"))
        return;
    // crns.crn is opened only at the first detrended entry, so a list without entries does not
    // open it.
    bool open = columns;

    int entries = 0;
    // Files standardised under pith offsets without a pith file: their names, count and the note
    // of the last.
    std::string no_pith, no_pith_note;
    int no_pith_count = 0;
    for (int k = 1; k <= kBatch; ++k) {
        cf = k;
        if (!stand::read_line(in, line)) {
            if (ios != -1)
                stand::io_err("Read", "crns.fil");
            break;
        }
        const std::string file = core::rtrim(core::str_field(line, 1, 60));
        const std::string code = core::str_field(line, 61, 4);
        std::string opts;
        if (!stand::read_line(in, opts)) {
            std::string where = file;
            where += " crns.fil";
            stand::io_err("Read", where);
            opts.clear();
        }
        read_options(opts);
        stand::par_valid(core::pad(file, 60));
        ++entries;

        gfx::setclr(15);
        gfx::messag(file, x, y);
        gfx::sendbf();
        y += 50;
        // Names step down by 50 from 230, so a column holds 32, the last at 1780.
        if (y > 1800) {
            x += 500;
            y = 230;
        }

        // Reading appends, so without this an entry would be detrended together with the files
        // before it.
        empty_store();
        if (stand::read_rft(file) && poo == 1) {
            if (std::string note = stand::no_pith_note(file); !note.empty()) {
                no_pith_note = std::move(note);
                no_pith += (no_pith.empty() ? "" : ", ") + file;
                ++no_pith_count;
            }
        }
        stand::detrend();
        wnam(k) = crn_name(file, code);
        if (columns) {
            stand::crn_head();
        } else {
            if (!open && !(open = stand::crn_open(out, false, "Open Replace")))
                break;
            stand::write_slot();
            append = 1;
        }
    }
    in.close();
    if (columns) {
        stand::crn_line("", "Write", out);
        // Tells column_crn how many slots are filled; the argument 0 says that Column.prn is
        // already open.
        icf = entries;
        column_crn(0);
    } else if (open) {
        close_noted(out);
    }
    // Left on the strip after the saves: the chronologies built with every pith at the first ring.
    if (no_pith_count == 1)
        stand::note_until_action(no_pith_note);
    else if (no_pith_count > 1)
        stand::note_until_action(std::to_string(no_pith_count) +
                                 " files read without their pith file: pith at the first ring (" + no_pith +
                                 ")");
}

// With from_file 1 the slots are read from crns.crn and Column.prn is opened here; otherwise the
// caller must have filled slots 1 to icf and opened the file. Returns after that point close it.
void column_crn(int from_file) {
    using namespace detdata;
    if (from_file == 1) {
        if (!stand::may_replace("Column.prn", kCrnCols))
            return;
        // Cleared so that a failed read is not taken for the count of an earlier run.
        icf = 0;
        crcsutil::read_index("crns.crn");
        // Nothing read leaves an earlier Column.prn as it is.
        if (icf <= 0) {
            core::message("No chronology read from crns.crn: Column.prn not written");
            return;
        }
        if (!stand::crn_open("Column.prn", false, "Open"))
            return;
    }
    int n = icf;
    if (n > kColumnCrns) {
        stand::out_err(fmt::format("Column.prn holds {} chronologies: the first {} of {} written",
                                   kColumnCrns, kColumnCrns, n));
        n = kColumnCrns;
    }
    if (n <= 0) {
        close_noted("Column.prn");
        return;
    }
    int first = cfy(1), last = cly(1);
    for (int k = 2; k <= n; ++k) {
        first = std::min(first, cfy(k));
        last = std::max(last, cly(k));
    }
    const int rows = last - first + 1;
    if (rows > kYearCap || rows < 1) {
        stand::out_err(fmt::format("Column.prn: {} to {} is more than {} years, no table written", first,
                                   last, kYearCap));
        close_noted("Column.prn");
        return;
    }
    // Slot k's columns 2k - 1 and 2k lie at or after column k, so going down reads every slot
    // before its columns are overwritten.
    core::Vec1<int> value(rows), count(rows);
    for (int k = n; k >= 1; --k) {
        for (int r = 1; r <= rows; ++r) {
            // Table row to slot row: with the table from 1800 and the slot from 1850, row 51 gives
            // p = 1.
            const int p = first + r - 1 - cfy(k) + 1;
            const bool in = p >= 1 && p <= cyr(k) && p <= kYearCap;
            // Thousandths: 1.234 is written 1234. The value -9999 with count 0 marks a year
            // outside the slot.
            value(r) = in ? static_cast<int>(core::nint(crn(p, k) * 1000.0)) : -9999;
            count(r) = in ? num(p, k) : 0;
        }
        // Written back only once the slot is read through: for k = 1 column 1 is source and
        // target, and rows shift when the table starts before the slot.
        for (int r = 1; r <= rows; ++r) {
            num(r, 2 * k) = count(r);
            num(r, 2 * k - 1) = value(r);
        }
        wnam(2 * k - 1) = wnam(k);
        wnam(2 * k) = "";
    }

    const std::string fname = "Column.prn";
    // Blocks of 60 columns hold 30 chronologies: 35 of them give columns 1 to 60 and 61 to 70,
    // each block with its own names and heading.
    for (int start = 1; start <= 2 * n; start += 60) {
        const int end = std::min(start + 59, 2 * n);
        // ok carries the first failed write through the loops, so no later line is tried.
        bool ok = stand::crn_line(core::fmt_i(0, 3) + "  Year", "Write", fname);
        for (int c = start; ok && c <= end; c += 2)
            ok = stand::crn_line(core::fmt_i(c, 3) + "  " + core::pad(wnam(c), 20), "Write", fname);
        std::string head = core::fmt_i(0, 6);
        for (int c = start; c <= end; c += 2) {
            head += core::fmt_i(c - start + 1, 6);
            head += " num";
        }
        ok = ok && stand::crn_line(head, "Write", fname);
        for (int r = 1; ok && r <= rows; ++r) {
            std::string row = core::fmt_i(first + r - 1, 6);
            for (int c = start; c <= end; c += 2) {
                row += core::fmt_i(num(r, c), 6);
                row += core::fmt_i(num(r, c + 1), 4);
            }
            ok = stand::crn_line(row, "Write", fname);
        }
        if (!ok)
            break;
    }
    close_noted("Column.prn");
}

void tree_crn() {
    using namespace detdata;
    // The slot is working space: each tree overwrites the chronology it held.
    if (cf < 1 || cf > kSlots)
        return;
    if (!stand::may_replace("trees.crn", kTreesCrn) || !stand::crn_open("trees.crn", false, "Open Replace"))
        return;
    for (int i = 1; i <= nc; ++i) {
        const int n = std::min(yr(i), kYearCap);
        cfy(cf) = fy(i);
        cly(cf) = ly(i);
        cyr(cf) = n;
        for (int k = 1; k <= n; ++k) {
            const int p = ring_pos(i, k);
            crn(k, cf) = dx(p);
            // A missing ring keeps its row with count 0, so later years stay in place.
            num(k, cf) = xok(p) == 1 ? 1 : 0;
            okc(k, cf) = num(k, cf);
        }
        namc = nam(i);
        const core::Span1<const double> values(crn.column(cf), n);
        const core::Span1<const int> depths(num.column(cf), n);
        // A tree whose indices the decade lines cannot hold is left out whole, named.
        if (!stand::index_fits(n, values, depths)) {
            stand::leave_out(nam(i));
            continue;
        }
        // Written after the fit test, so a tree left out leaves no heading behind.
        stand::crn_line(core::pad("", 20) + core::cut(nam(i), 8), "write TRE", "trees.crn");
        stand::write_ind(n, fy(i), values, depths, "TRE", nam(i), stand::site_code(nam(i), fy(i)));
    }
    close_noted("trees.crn");
}

} // namespace rfigs
