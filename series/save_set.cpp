/*
 * Gathers what the failures of one save have to say into a single message, and puts a set of files
 * in place together or drops them all. The first OneSave or Together to be constructed registers
 * itself in stand::file_data, and one constructed while that slot is taken owns nothing and leaves
 * the work to the registered one. Failures reach the registered OneSave through the
 * first_failure() and left() calls, and end() shows them. Together holds its files until close(),
 * which hands them on as one group or discards them.
 */
#include "series/save_set.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/whole_file.h"
#include "series/file_data.h"

namespace rawfmt {

namespace {

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t k = 0; k < names.size(); ++k)
        out += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
    return out;
}

} // namespace

// With kept {a, b}, fresh {c} and no texts this gives "a and b: the earlier files are kept; c:
// nothing was written".
std::string left_together(const std::vector<std::string>& kept, const std::vector<std::string>& fresh,
                          const std::vector<std::string>& texts) {
    std::vector<std::string> parts;
    if (!kept.empty())
        parts.push_back(listed(kept) +
                        (kept.size() == 1 ? ": the earlier file is kept" : ": the earlier files are kept"));
    if (!fresh.empty())
        parts.push_back(listed(fresh) + ": nothing was written");
    parts.insert(parts.end(), texts.begin(), texts.end());
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "; ") + p;
    return out;
}

OneSave::OneSave() : unwinding_(std::uncaught_exceptions()) {
    if (stand::file_data.one_save == nullptr) {
        stand::file_data.one_save = this;
        own_ = true;
    }
}

OneSave::~OneSave() {
    // More exceptions in flight than at construction means this scope is being unwound: the list
    // is emptied, so end() only deregisters and shows nothing.
    if (std::uncaught_exceptions() > unwinding_)
        left_.clear();
    end();
}

// Clearing own_ makes a second call, such as the destructor's after an explicit end(), do nothing.
void OneSave::end() {
    if (!own_)
        return;
    if (stand::file_data.one_save == this)
        stand::file_data.one_save = nullptr;
    own_ = false;
    std::vector<std::string> kept, fresh, texts;
    for (std::size_t k = 0; k < left_.size(); ++k) {
        const Left& l = left_[k];
        // A file named once: one that failed, then was dropped with its set, or appended to again.
        const bool named =
            std::any_of(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(k), [&](const Left& o) {
                return l.text.empty() ? o.text.empty() && o.name == l.name : o.text == l.text;
            });
        // An entry's own text takes precedence over existed; of entries with the same name, the
        // first decides between kept and fresh.
        if (!named)
            (!l.text.empty() ? texts : l.existed ? kept : fresh).push_back(l.text.empty() ? l.name : l.text);
    }
    left_.clear();
    failed_ = false;
    if (!kept.empty() || !fresh.empty() || !texts.empty())
        report_.message(left_together(kept, fresh, texts));
}

// True once per registered save, since the flag is set as it is read; with no save registered,
// every failure counts as the first.
bool OneSave::first_failure() {
    OneSave* save = stand::file_data.one_save;
    if (save == nullptr)
        return true;
    return !std::exchange(save->failed_, true);
}

void OneSave::left(const Report& report, const std::string& name, bool existed, const std::string& text) {
    OneSave* save = stand::file_data.one_save;
    if (save == nullptr) {
        report.message(!text.empty() ? text : core::kept_text(name, existed));
        return;
    }
    // The first entry's report is the one that shows the combined message.
    if (save->left_.empty())
        save->report_ = report;
    save->failed_ = true;
    save->left_.push_back({name, existed, text});
}

Together::Together() {
    if (stand::file_data.together == nullptr) {
        stand::file_data.together = this;
        own_ = true;
    }
}

Together::~Together() {
    if (own_ && stand::file_data.together == this)
        stand::file_data.together = nullptr;
    // Files still held by an owning set were never closed, so they are discarded.
    if (!files_.empty()) {
        failed_ = true;
        drop();
    }
}

void Together::hold(std::unique_ptr<OutFile> f) { files_.push_back(std::move(f)); }

void Together::drop() {
    for (const auto& f : files_) {
        f->tell_failure(true, false);
        f->discard();
        f->failed_ = true;
        // None of them is in place: a status a later file of the set left at 0 says otherwise.
        if (f->status_() == 0)
            f->status_() = EIO;
    }
    files_.clear();
}

bool Together::close(std::string_view label) {
    // A nested set puts nothing in place and only answers whether the registered set is still free
    // of failure.
    if (!own_)
        return stand::file_data.together == nullptr || !stand::file_data.together->failed();
    if (stand::file_data.together == this)
        stand::file_data.together = nullptr;
    own_ = false;
    if (failed_) {
        drop();
        save_.end();
        return false;
    }
    if (files_.empty())
        return true;
    // Borrowed pointers: files_ keeps ownership until close_together() has returned.
    std::vector<OutFile*> files;
    for (const auto& f : files_)
        files.push_back(f.get());
    const bool ok = close_together(files, label);
    failed_ = !ok;
    files_.clear();
    save_.end();
    return ok;
}

} // namespace rawfmt
