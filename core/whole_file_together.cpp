// Several files of one save put in place together (commit_together): all, or none of them.
#include "core/whole_file.h"

#include "core/keep_folder.h"
#include "core/leftovers.h"
#include "core/save_access.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

using saves::no_second_names;

namespace {

// A copy of the earlier file `target` beside it under a name of the earlier files' kind, with
// its mode and owner where the disk keeps them, flushed: what gives it back where the disk
// keeps no second names. `lock` keeps the copy's descriptor (locked: a look for leftovers passes
// it over) until the set is in place. 0, or the errno (nothing left beside).
int keep_copy_beside(const std::string& target, std::string& name, int& lock) {
    const int fd = saves::make_beside(target, name, 0600, saves::kEarlier);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    const int src = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    off_t size = 0;
    char last = '\n';
    bool reading = false;
    int err = src < 0 ? errno : saves::copy_text(src, fd, size, last, reading);
    if (src >= 0)
        ::close(src);
    if (err == 0) {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) {
            saves::own_file(fd, st.st_uid, st.st_gid); // as far as this user and the disk may
            saves::mode_file(fd, st.st_mode & 07777);
        }
        if (::fsync(fd) != 0 && errno != EINVAL)
            err = errno;
    }
    if (err != 0) {
        ::close(fd);
        ::unlink(name.c_str());
        name.clear();
        return err;
    }
    lock = fd;
    return 0;
}

} // namespace

// The files of one commit_together, put in place step by step: each finished and its hold
// checked; the earlier files kept meanwhile (a second name, else a copy beside, else put in place
// last); the new files put in place in that order; on a failure those put in place given back;
// then the names kept meanwhile removed and each file ended (forgotten, or abandoned on failure).
class Together {
  public:
    explicit Together(const std::vector<WholeFile*>& files)
        : files_(files), backup_(files.size()), backup_lock_(files.size(), -1) {}
    int finish_all();
    int keep_earlier();
    int put_in_place();
    void give_back_placed();
    void end(int err);

  private:
    using Way = WholeFile::Way;
    // Whether w takes its name by a rename of the file beside it.
    static bool renamed(const WholeFile& w) { return w.way_ == Way::beside && !w.unchanged_; }
    int second_name(std::size_t i);

    const std::vector<WholeFile*>& files_;
    std::vector<std::string> backup_; // each earlier file's second name or copy beside ("": none)
    std::vector<int> backup_lock_;    // open on it, locked: a look for leftovers passes it over
    std::vector<std::size_t> order_;  // the order the files are put in place
    std::size_t placed_ = 0;          // how many of them are in place
};

// Flushes, syncs and closes every file (all of them, whatever one meets), then checks that each
// still holds its file alone. 0, or the first errno.
int Together::finish_all() {
    int err = 0;
    for (WholeFile* w : files_)
        if (const int e = w->finish(); e != 0 && err == 0)
            err = e;
    for (WholeFile* w : files_)
        if (err == 0)
            err = w->check_hold();
    return err;
}

// Gives the earlier file of files_[i] a second name (a hard link) beside it, tried under a few
// fresh names; its second name stays empty where the folder's system keeps none. 0, or the errno.
int Together::second_name(std::size_t i) {
    const WholeFile& w = *files_[i];
    for (int tries = 0; tries < 20 && backup_[i].empty(); ++tries) {
        std::string name;
        const int fd = saves::make_beside(w.target_, name, 0600, saves::kEarlier);
        if (fd < 0)
            return errno;
        ::unlink(name.c_str());
        ::close(fd);
        if (saves::link_file(w.target_.c_str(), name.c_str()) == 0) {
            backup_[i] = name;
            // Shared, as the target's own lock (one file under two names): either marks the
            // second name in use for the look for leftovers, until the set is in place.
            if ((backup_lock_[i] = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) >= 0)
                ::flock(backup_lock_[i], LOCK_SH | LOCK_NB);
        } else if (no_second_names(errno))
            return 0;
        else if (errno != EEXIST)
            return errno;
    }
    return 0;
}

// The earlier files stay reachable until every new one is in place, so that a rename that fails
// can give them back: under a second name; where the folder's system keeps none (EPERM and the
// like), one such file is put in place last (a failure there leaves it as it was) and any others
// are kept by a copy beside them (a full disk refuses the set here, before any is put in place).
// Sets the order the files are put in place. 0, or the errno.
int Together::keep_earlier() {
    int err = 0;
    std::vector<std::size_t> last;
    for (std::size_t i = 0; i < files_.size() && err == 0; ++i) {
        const WholeFile& w = *files_[i];
        if (files_.size() == 1 || !renamed(w) || !w.existed_) {
            order_.push_back(i);
            continue;
        }
        err = second_name(i);
        (backup_[i].empty() ? last : order_).push_back(i);
    }
    for (std::size_t k = 0; k + 1 < last.size() && err == 0; ++k) {
        const std::size_t i = last[k];
        if (!renamed(*files_[i]) || !files_[i]->existed_)
            continue;
        err = keep_copy_beside(files_[i]->target_, backup_[i], backup_lock_[i]);
        if (err == 0)
            order_.push_back(i);
    }
    std::erase_if(last, [this](std::size_t i) { return !backup_[i].empty(); });
    order_.insert(order_.end(), last.begin(), last.end());
    return err;
}

// Puts the new files in place in order: a new file held alone only where no other save made it
// meanwhile (make_new), any other by a rename over its earlier file; an append of nothing leaves
// its target as it is. Stops at the first that fails. 0, or its errno.
int Together::put_in_place() {
    for (; placed_ < order_.size(); ++placed_) {
        WholeFile& w = *files_[order_[placed_]];
        int err = 0;
        if (renamed(w) && w.alone_ && !w.existed_)
            err = w.make_new();
        else if (renamed(w) && ::rename(w.temp_.c_str(), w.target_.c_str()) != 0)
            err = errno != 0 ? errno : EIO;
        if (err != 0)
            return err;
        if (w.unchanged_)
            ::unlink(w.temp_.c_str());
        w.temp_.clear();
    }
    return 0;
}

// After a failure, gives back the earlier files of those put in place (files written in place get
// their earlier text back when abandoned) and removes the new ones; what could not be is said in
// the file's left_text().
void Together::give_back_placed() {
    for (std::size_t k = 0; k < placed_; ++k) {
        const std::size_t i = order_[k];
        WholeFile& w = *files_[i];
        if (!renamed(w))
            continue;
        if (!backup_[i].empty()) {
            if (::rename(backup_[i].c_str(), w.target_.c_str()) == 0)
                backup_[i].clear();
            else
                w.left_ = w.name_ + ": holds the new text; the earlier file is kept as " + backup_[i];
        } else if (!w.existed_) {
            if (::unlink(w.target_.c_str()) != 0)
                w.left_ = w.name_ + ": holds the new text, which could not be removed";
        } else {
            w.left_ = w.name_ + ": holds the new text; the earlier file could not be kept";
        }
        w.active_ = false;
    }
}

// Removes the names the earlier files were kept under, then ends each file: abandoned after a
// failure `err`, else its folder flushed to the disk, what it could not keep said (the set now in
// place, nothing of it beside), and the file forgotten; where it was written anew whole, any copy
// a save of it cut short kept is removed (this text is later).
void Together::end(int err) {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        // A second name still standing after a failed give-back is the only copy of the earlier
        // file and stays (its name said).
        if (!backup_[i].empty() && (err == 0 || files_[i]->left_.empty()))
            ::unlink(backup_[i].c_str());
        if (backup_lock_[i] >= 0)
            ::close(backup_lock_[i]);
        if (err == 0)
            saves::sync_folder(files_[i]->target_);
    }
    for (WholeFile* w : files_) {
        if (err != 0) {
            w->abandon();
            continue;
        }
        const bool anew = w->way_ != Way::direct && !w->appended_;
        const std::string name = w->name_, target = w->target_;
        w->say_lost();
        w->forget(true);
        if (anew)
            saves::drop_superseded(name, target);
    }
}

int commit_together(const std::vector<WholeFile*>& files) {
    Together set(files);
    int err = set.finish_all();
    if (err == 0)
        err = set.keep_earlier();
    if (err == 0)
        err = set.put_in_place();
    if (err != 0)
        set.give_back_placed();
    set.end(err);
    return err;
}

} // namespace core
