#include "series/out_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "series/file_data.h"
#include "series/save_set.h"

namespace rawfmt {

namespace {

// Whether a file's first line ends in CR LF: the line end its appended lines take. False for a
// file that cannot be read or holds no line end.
bool first_line_crlf(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::string line;
    return in && std::getline(in, line) && !in.eof() && !line.empty() && line.back() == '\r';
}

} // namespace

OutFile::OutFile(OutFile&& o) noexcept
    : status_(o.status_), report_(std::move(o.report_)), file_(std::move(o.file_)), name_(std::move(o.name_)),
      failed_(o.failed_), failure_text_(std::move(o.failure_text_)), unwinding_(o.unwinding_),
      changed_(std::move(o.changed_)), after_(std::move(o.after_)), quiet_(file_.is_open()), crlf_(o.crlf_) {}

OutFile& OutFile::operator=(OutFile&& o) noexcept {
    if (this != &o) {
        // A file still open at a module reset was cut short (a stop): the earlier file stays.
        file_.abandon();
        status_ = o.status_;
        report_ = std::move(o.report_);
        file_ = std::move(o.file_);
        name_ = std::move(o.name_);
        failed_ = o.failed_;
        unwinding_ = o.unwinding_;
        changed_ = std::move(o.changed_);
        after_ = std::move(o.after_);
        failure_text_ = std::move(o.failure_text_);
        quiet_ = o.quiet_;
        crlf_ = o.crlf_;
    }
    return *this;
}

OutFile::~OutFile() {
    if (!file_.is_open())
        return;
    const bool said = !quiet_ && std::uncaught_exceptions() <= unwinding_;
    file_.abandon();
    if (!said)
        return;
    // A writer that left its file open: what it wrote is not put in place, and that is said.
    status_() = EIO;
    if (stand::file_data.together != nullptr)
        stand::file_data.together->fail();
    const std::string left = file_.left_text();
    report_.message(left != core::kept_text(name_, file_.existed())
                        ? left
                        : name_ + ": not finished - " +
                              (file_.existed() ? "the earlier file is kept" : "nothing was written"));
}

void OutFile::fail(std::string_view label, std::string_view errname, int err) {
    status_() = err != 0 ? err : EIO;
    failed_ = true;
    after_.clear();
    if (stand::file_data.together != nullptr)
        stand::file_data.together->fail();
    const bool opened = file_.is_open();
    file_.abandon();
    // Refused because another save holds the file: said by the file with what to do, one text.
    const bool boxed = OneSave::first_failure();
    if (boxed && !file_.busy())
        report_.io_error(label, errname, status_());
    tell_failure(opened, boxed);
}

void OutFile::tell_failure(bool opened, bool boxed) {
    const std::string left = file_.left_text();
    if (left != core::kept_text(name_, file_.existed()))
        OneSave::left(report_, name_, file_.existed(), left); // not as it was: what it holds now
    else if (!failure_text_.empty())
        OneSave::left(report_, name_, file_.existed(), failure_text_);
    else if ((opened || !boxed) && file_.undoable() && !file_.busy()) // busy: its text said "wrote nothing"
        OneSave::left(report_, name_, file_.existed());
}

bool OutFile::open(std::string_view name, bool app, std::string_view label) {
    return open_as(name, app, label, app);
}

bool OutFile::open_alone(std::string_view name, bool app, std::string_view label) {
    return open_as(name, app, label, true);
}

bool OutFile::open_as(std::string_view name, bool app, std::string_view label, bool alone) {
    if (file_.is_open())
        close(); // a file still open is put in place first, a failure said
    name_ = core::rtrim(name);
    failed_ = false;
    changed_.clear();
    unwinding_ = std::uncaught_exceptions();
    crlf_ = app && first_line_crlf(name_);
    errno = 0;
    if (const int err = alone ? file_.open_alone(name_, app, crlf_) : file_.open(name_, app, crlf_);
        err != 0) {
        fail(label, name_, err);
        return false;
    }
    status_() = 0;
    return true;
}

bool OutFile::put(std::string_view text, std::string_view label, std::string_view errname, bool flush) {
    if (!ok())
        return false;
    std::FILE* f = file_.stream();
    errno = 0;
    bool good = std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
                (!crlf_ || std::fputc('\r', f) != EOF) && std::fputc('\n', f) != EOF;
    if (good && flush)
        good = std::fflush(f) == 0;
    if (!good || std::ferror(f)) {
        fail(label, errname, errno);
        return false;
    }
    return true;
}

void OutFile::close(std::string_view label, std::string_view errname) {
    if (file_.is_open() && !failed_ && stand::file_data.together != nullptr) {
        rawfmt::Together& set = *stand::file_data.together;
        if (!set.failed())
            status_() = 0;
        set.hold(hand_over());
        return;
    }
    if (file_.is_open()) {
        if (const int err = file_.commit(); err != 0) {
            failed_ = true;
            status_() = err;
            if (OneSave::first_failure() && !file_.busy())
                report_.io_error(label, errname, err);
            tell_failure(true);
        } else {
            status_() = 0;
            stand::note_written(name_); // in place: a file of this run
        }
    }
    tell_changes();
}

std::unique_ptr<OutFile> OutFile::hand_over() {
    // The writer may live in module data and serve many saves: it keeps its hooks and its name,
    // and gives up only this save's open file and what is to be said of it.
    auto held = std::make_unique<OutFile>(status_, report_);
    held->file_ = std::exchange(file_, core::WholeFile());
    held->name_ = name_;
    held->failure_text_ = std::exchange(failure_text_, std::string());
    held->unwinding_ = unwinding_;
    held->changed_ = std::exchange(changed_, {});
    held->after_ = std::exchange(after_, {});
    return held;
}

void OutFile::discard() {
    file_.abandon();
    changed_.clear();
    after_.clear();
}

void OutFile::tell_changes() {
    // A file that failed holds none of the values changed to fit it: nothing to tell.
    if (failed_) {
        changed_.clear();
        after_.clear();
    }
    if (!changed_.empty()) {
        std::string text = name_ + " - ";
        for (std::size_t k = 0; k < changed_.size(); ++k)
            text += (k > 0 ? "; " : "") + changed_[k].first + ": " + std::to_string(changed_[k].second);
        changed_.clear();
        report_.message(text);
    }
    for (const std::string& text : after_)
        report_.message(text);
    after_.clear();
}

bool close_together(const std::vector<OutFile*>& files, std::string_view label) {
    OneSave save; // one failure, said once
    std::vector<core::WholeFile*> open;
    std::string names;
    bool ok = true;
    for (OutFile* f : files) {
        ok = ok && f->ok();
        open.push_back(&f->file_);
        names += (names.empty() ? "" : " and ") + f->name_;
    }
    if (!ok) {
        // One failed already and said so: the others are dropped with it, named in the save's one text.
        for (OutFile* f : files) {
            if (f->ok())
                f->tell_failure(true);
            f->file_.abandon();
            f->failed_ = true;
            f->after_.clear();
        }
        return false;
    }
    if (const int err = core::commit_together(open); err != 0) {
        for (OutFile* f : files)
            f->status_() = err;
        const bool said =
            std::any_of(files.begin(), files.end(), [](const OutFile* f) { return f->file_.busy(); });
        if (OneSave::first_failure() && !said)
            files.front()->report_.io_error(label, names, err);
        // What each file holds: its failure text (said once for files that share it) where all
        // are as they were, else each file's own state.
        const bool as_before = std::all_of(files.begin(), files.end(), [](const OutFile* f) {
            return f->file_.left_text() == core::kept_text(f->name_, f->file_.existed());
        });
        for (OutFile* f : files) {
            f->failed_ = true;
            f->after_.clear();
            const std::string left = f->file_.left_text();
            const std::string text = as_before && !f->failure_text_.empty() ? f->failure_text_
                                     : left != core::kept_text(f->name_, f->file_.existed()) ? left
                                                                                             : "";
            if (!text.empty() || !f->file_.busy())
                OneSave::left(f->report_, f->name_, f->file_.existed(), text);
        }
        return false;
    }
    for (OutFile* f : files) {
        f->status_() = 0;
        stand::note_written(f->name_);
        f->tell_changes();
    }
    return true;
}

void OutFile::changed(std::string_view what, int n) {
    if (n <= 0)
        return;
    for (auto& [kind, count] : changed_) {
        if (kind == what) {
            count += n;
            return;
        }
    }
    changed_.emplace_back(std::string(what), n);
}

} // namespace rawfmt
