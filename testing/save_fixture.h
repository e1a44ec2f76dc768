// Test support of the saves (core/whole_file.h, core/keep_folder.h, core/leftovers.h): a fresh
// folder and a fresh home folder for each test, files read and written byte for byte, a save
// through a WholeFile, and children that act as another user or are killed part-way.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/leftovers.h"
#include "core/whole_file.h"
#include "testing/workdir.h"

namespace savetest {

namespace fs = std::filesystem;

inline std::string text_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline void put_text(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The names in a folder (the working folder).
inline std::set<std::string> names_here(const fs::path& dir = ".") {
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(dir))
        s.insert(e.path().filename().string());
    return s;
}

// Writes `text` through a WholeFile (an unended last line ended by CR LF with crlf); the errno
// of open, write or commit.
inline int write_text(const std::string& name, const std::string& text, bool append, bool crlf = false) {
    core::WholeFile f;
    if (const int err = f.open(name, append, crlf); err != 0)
        return err;
    std::fwrite(text.data(), 1, text.size(), f.stream());
    return f.commit();
}

// Tests that act as the user nobody (the road in place, other users' files) need root; run by
// another user they are skipped, and the skip says why. CI runs as root (it sets CI): there such a
// test fails instead, so that a run cannot pass with them unrun.
inline bool root() { return ::geteuid() == 0; }
inline constexpr const char* kNeedsRoot =
    "not run as root: acting as the user nobody needs root, so the saves of other users' files and "
    "the road in place are not tested here";
inline bool in_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "false" && std::string(ci) != "0";
}
#define SAVETEST_NEEDS_ROOT()                                                                                \
    do {                                                                                                     \
        if (!savetest::root()) {                                                                             \
            if (savetest::in_ci())                                                                           \
                FAIL() << "CI runs as root, where a test that needs it must run: " << savetest::kNeedsRoot;  \
            GTEST_SKIP() << savetest::kNeedsRoot;                                                            \
        }                                                                                                    \
    } while (false)

// The working folder open to every user, and a folder "shut" in it that only its owner (root)
// may write: a file there that the user nobody may write is saved in place, as no copy can be
// made beside it.
inline bool shut_folder() {
    return ::chmod(".", 0777) == 0 && fs::create_directory("shut") && ::chmod("shut", 0755) == 0;
}

// Whether this process runs one thread alone. A child forked beside another thread may inherit a
// lock that thread held (the C++ runtime's lock of first-time static initialisation, held while a
// new thread starts) and wait for it for ever; the children below are forked only from one thread.
inline bool one_thread() {
    std::error_code ec;
    const auto tasks = fs::directory_iterator("/proc/self/task", ec);
    return !ec && std::distance(fs::begin(tasks), fs::end(tasks)) == 1;
}

// A child process that runs `act` as the user nobody (uid and gid 65534, no other groups but
// `groups`), so that the system's permissions apply as they do to a user, while this process
// goes on; `result` waits for it.
class AsNobody {
  public:
    explicit AsNobody(const std::function<int()>& act, const std::vector<gid_t>& groups = {}) {
        if (!one_thread()) {
            ADD_FAILURE() << "a child is forked only while the test runs one thread";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(65534) != 0 ||
                ::setuid(65534) != 0)
                ::_exit(255);
            ::_exit(act() & 0xff);
        }
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;
    ~AsNobody() { result(); }
    // Its result (0..254), or -1 when the child could not become that user.
    int result() {
        if (pid_ <= 0)
            return -1;
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
};

// Runs `act` as the user nobody in a child process (AsNobody) and waits for it: its result.
inline int as_nobody(const std::function<int()>& act, const std::vector<gid_t>& groups = {}) {
    return AsNobody(act, groups).result();
}

// A child process (as the user nobody when `nobody`) that runs `act` (which opens a save and
// writes part of it) and then waits, its files open, until it is ended: killed part-way, or let
// go on to its end by `finish`.
class Child {
  public:
    Child(const std::function<void()>& act, bool nobody, const std::function<void()>& finish = {}) {
        int ready[2], go[2];
        if (!one_thread()) {
            ADD_FAILURE() << "a child is forked only while the test runs one thread";
            return;
        }
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            if (nobody && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(1);
            act();
            char c = 0;
            if (::write(ready[1], "w", 1) != 1 || ::read(go[0], &c, 1) != 1)
                ::_exit(1);
            if (finish)
                finish();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char c = 0;
        reached_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { kill(); }
    // Whether the child got as far as waiting.
    bool reached() const { return reached_; }
    // Kills it where it waits, as a program killed part-way.
    void kill() { end(true); }
    // Lets it go on to its end; its exit status (-1 when it did not exit).
    int finish() { return end(false); }

  private:
    int end(bool killed) {
        int status = -1;
        if (pid_ > 0) {
            if (killed)
                ::kill(pid_, SIGKILL);
            else if (go_ >= 0 && ::write(go_, "g", 1) != 1)
                ::kill(pid_, SIGKILL);
            int st = 0;
            if (::waitpid(pid_, &st, 0) == pid_ && WIFEXITED(st))
                status = WEXITSTATUS(st);
        }
        if (go_ >= 0)
            ::close(go_);
        pid_ = -1;
        go_ = -1;
        return status;
    }
    pid_t pid_ = -1;
    int go_ = -1;
    bool reached_ = false;
};

// Runs `act` in a child (as nobody when `nobody`) that is then killed, as a program killed
// part-way; false when the child did not get that far.
inline bool killed_part_way(const std::function<void()>& act, bool nobody) {
    Child child(act, nobody);
    const bool reached = child.reached();
    child.kill();
    return reached;
}

// Runs each of `acts` at once, each in a process of its own that waits for one signal given to
// all; their results (0..255) in order, -1 for one that did not end by itself. Like every child
// here, forked only while the test runs one thread.
inline std::vector<int> at_once(const std::vector<std::function<int()>>& acts) {
    if (!one_thread()) {
        ADD_FAILURE() << "a child is forked only while the test runs one thread";
        return std::vector<int>(acts.size(), -1);
    }
    int go[2];
    if (::pipe(go) != 0)
        return std::vector<int>(acts.size(), -1);
    std::vector<pid_t> pids;
    for (const std::function<int()>& act : acts) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            char c = 0;
            ::_exit(::read(go[0], &c, 1) == 1 ? act() & 0xff : 254);
        }
        pids.push_back(pid);
    }
    ::close(go[0]);
    const std::string signal(acts.size(), 'g');
    EXPECT_EQ(::write(go[1], signal.data(), signal.size()), static_cast<ssize_t>(signal.size()));
    ::close(go[1]);
    std::vector<int> results;
    for (const pid_t pid : pids) {
        int st = 0;
        results.push_back(pid > 0 && ::waitpid(pid, &st, 0) == pid && WIFEXITED(st) ? WEXITSTATUS(st) : -1);
    }
    return results;
}

// A disk imitated through the saves' seams while the Disk lives: link, flock, and fchmod with
// fchown answer as such a disk does (exFAT or sftp through FUSE, FAT, a network home without a
// lock service), each with its errno; 0 leaves the system's own call. Children forked meanwhile
// see the same disk.
inline int disk_link_err = 0, disk_lock_err = 0, disk_mode_err = 0;
inline int disk_link(const char*, const char*) {
    errno = disk_link_err;
    return -1;
}
inline int disk_lock(int, int) {
    errno = disk_lock_err;
    return -1;
}
inline int disk_mode(int, mode_t) {
    errno = disk_mode_err;
    return -1;
}
inline int disk_owner(int, uid_t, gid_t) {
    errno = disk_mode_err;
    return -1;
}
class Disk {
  public:
    Disk(int link, int lock, int mode) {
        disk_link_err = link, disk_lock_err = lock, disk_mode_err = mode;
        link_ = core::saves::set_link_call(link != 0 ? disk_link : nullptr);
        lock_ = core::saves::set_save_lock(lock != 0 ? disk_lock : nullptr);
        mode_ = core::saves::set_mode_call(mode != 0 ? disk_mode : nullptr);
        owner_ = core::saves::set_owner_call(mode != 0 ? disk_owner : nullptr);
    }
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;
    ~Disk() {
        core::saves::set_link_call(link_);
        core::saves::set_save_lock(lock_);
        core::saves::set_mode_call(mode_);
        core::saves::set_owner_call(owner_);
    }

  private:
    core::saves::LinkCall link_;
    core::saves::LockAsk lock_;
    core::saves::ModeCall mode_;
    core::saves::OwnerCall owner_;
};

inline struct stat stat_of(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
}

// A fresh home folder that every user may write (where files written in place keep their
// earlier text), HOME while it lives; removed with what it holds.
class Home {
  public:
    Home() {
        std::string t = (fs::temp_directory_path() / "whole_file_home_XXXXXX").string();
        if (::mkdtemp(t.data()) == nullptr)
            ADD_FAILURE() << "no home folder made";
        path_ = t;
        ::chmod(t.c_str(), 0777);
        if (const char* h = std::getenv("HOME"); h != nullptr)
            old_ = h;
        ::setenv("HOME", t.c_str(), 1);
    }
    ~Home() {
        if (old_)
            ::setenv("HOME", old_->c_str(), 1);
        else
            ::unsetenv("HOME");
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;
    const fs::path& path() const { return path_; }
    // The folder that keeps the earlier text of files written in place in `folder`.
    fs::path keep_folder(const fs::path& folder) const {
        return path_ / ".tree-ring/earlier" / fs::canonical(folder).relative_path();
    }
    // A path in the home folder as the user is told it ("~/...").
    std::string told(const fs::path& p) const { return "~" + p.string().substr(path_.string().size()); }

  private:
    fs::path path_;
    std::optional<std::string> old_;
};

// Each test works in a fresh folder, with a fresh home folder of its own.
class SaveTest : public testing::Test {
  protected:
    void SetUp() override {
        home_folder_.emplace();
        home_ = home_folder_->path();
        dir_.enter("whole_file_");
    }
    void TearDown() override {
        dir_.leave();
        home_folder_.reset();
    }
    fs::path keep_folder(const fs::path& folder) const { return home_folder_->keep_folder(folder); }
    std::string told(const fs::path& p) const { return home_folder_->told(p); }
    // "shut/f.rwl" holding `text`, writable by every user, and a home folder for another user
    // (inside the test's home, which that user may not write in): a save in place of the file as
    // that user cannot keep its earlier text. Returns that home folder.
    std::string shut_file_and_home(const std::string& text) const {
        put_text("shut/f.rwl", text);
        EXPECT_EQ(::chmod("shut/f.rwl", 0666), 0);
        fs::create_directory(home_ / "shut");
        EXPECT_EQ(::chmod((home_ / "shut").c_str(), 0755), 0);
        return (home_ / "shut").string();
    }
    std::optional<Home> home_folder_;
    testsupport::WorkDir dir_;
    fs::path home_;
};

} // namespace savetest
