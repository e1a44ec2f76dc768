#include "series/save_set.h"

#include <utility>
#include <vector>

#include <unistd.h>

#include "series/file_data.h"

namespace rawfmt {

Together::Together() {
    if (stand::file_data.together == nullptr) {
        stand::file_data.together = this;
        own_ = true;
    }
}

Together::~Together() {
    if (own_ && stand::file_data.together == this)
        stand::file_data.together = nullptr;
    if (!files_.empty()) {
        failed_ = true;
        drop();
    }
}

void Together::hold(std::unique_ptr<OutFile> f) { files_.push_back(std::move(f)); }

void Together::drop() {
    for (const auto& f : files_) {
        f->tell_failure(true);
        f->discard();
        f->failed_ = true;
        // None of them is in place: a status a later file of the set left at 0 says otherwise.
        if (f->status_() == 0)
            f->status_() = EIO;
    }
    files_.clear();
}

bool Together::close(std::string_view label) {
    if (!own_)
        return stand::file_data.together == nullptr || !stand::file_data.together->failed();
    if (stand::file_data.together == this)
        stand::file_data.together = nullptr;
    own_ = false;
    if (failed_) {
        drop();
        return false;
    }
    if (files_.empty())
        return true;
    std::vector<OutFile*> files;
    for (const auto& f : files_)
        files.push_back(f.get());
    const bool ok = close_together(files, label);
    failed_ = !ok;
    files_.clear();
    return ok;
}

} // namespace rawfmt
