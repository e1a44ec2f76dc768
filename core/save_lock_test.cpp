#include "core/save_lock.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/leftovers.h"
#include "core/whole_file.h"
#include "testing/heard.h"
#include "testing/save_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace savetest;
using core::saves::Hold;

class SaveLockTest : public SaveTest {};

// The first line of a system file, read here apart from the code under test ("-" when missing).
std::string system_word(const char* path) {
    std::ifstream in(path);
    std::string w;
    return std::getline(in, w) && !w.empty() ? w : "-";
}
std::string host() {
    char h[256] = {};
    return ::gethostname(h, sizeof h - 1) == 0 && h[0] != '\0' ? h : "-";
}
const std::string kMachine = system_word("/etc/machine-id");
const std::string kBoot = system_word("/proc/sys/kernel/random/boot_id");

// A lock file's line as a save writes it (with its pid space, or without as an earlier release's); one
// of an earlier release without machine, boot and start.
std::string line(long pid, const std::string& on, const std::string& machine, const std::string& boot,
                 const std::string& start, const std::string& space = "") {
    return "save lock: pid " + std::to_string(pid) + " on " + on + " machine " + machine + " boot " + boot +
           " start " + start + (space.empty() ? "" : " pidns " + space) + " 1-1-1\n";
}
// This process's pid space, read here apart from the code under test.
const std::string kSpace = [] {
    std::error_code ec;
    const std::string s = fs::read_symlink("/proc/self/ns/pid", ec).string();
    return ec || s.empty() ? std::string("-") : s;
}();
std::string earlier_line(long pid, const std::string& on) {
    return "save lock: pid " + std::to_string(pid) + " on " + on + " 1-1-1\n";
}
// This process's start in clock ticks after the boot, read from /proc/self/stat by its own rule:
// the 22nd field, counted after the command's name in brackets.
std::string own_start() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string rest = text.substr(text.rfind(')') + 2);
    for (int field = 3; field < 22; ++field)
        rest = rest.substr(rest.find(' ') + 1);
    return rest.substr(0, rest.find(' '));
}
void age(const std::string& path, std::time_t seconds) {
    const struct timeval when[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::lutimes(path.c_str(), when), 0) << path;
}
constexpr long kGone = 99999999; // above every system's highest process number

// A lock file is judged by its holder. On this machine by its process, whatever its age: running
// (the same number and start) it is held; gone, or its number now a later process's, or made
// before the machine last started, it was left. Another machine's (or one of the same name that
// is not this one) by its age on the disk's clock, which may run far from this machine's: left
// past 600 s. A file these programs did not make is never judged left.
TEST(SaveLockJudge, ALockFileIsJudgedByItsHolder) {
    const long me = ::getpid();
    const std::string h = host(), start = own_start();
    const std::string mine = "process " + std::to_string(me) + " on " + h;
    const std::time_t machine_now = std::time(nullptr);
    struct Case {
        const char* what;
        std::string text;
        std::time_t disk_now; // -1: the disk's time cannot be read
        std::time_t age;      // on the disk's clock (on this machine's where the disk's is not read)
        Hold::Kind kind;
        std::string why;
        bool asks_disk;
        std::time_t ahead = 0; // how far it is dated ahead, as said
    };
    const std::time_t behind = machine_now - 3600, ahead = machine_now + 1800; // a server's clock
    std::vector<Case> cases = {
        {"running, 11 minutes old", line(me, h, kMachine, kBoot, start), behind, 660, Hold::held,
         "held by " + mine + ", which is running", false},
        {"its number a later process's", line(me, h, kMachine, kBoot, "1"), behind, 0, Hold::left,
         "its save (process " + std::to_string(me) + ") is gone; that number names a later process", false},
        {"its process gone", line(kGone, h, kMachine, kBoot, "1"), behind, 0, Hold::left,
         "its save (process 99999999) is gone", false},
        {"an earlier release's, running", earlier_line(me, h), behind, 3600, Hold::held,
         "held by " + mine + ", which is running", false},
        {"an earlier release's, gone", earlier_line(kGone, h), behind, 0, Hold::left,
         "its save (process 99999999) is gone", false},
        {"elsewhere, a minute old, the server behind", line(4163, "ws2", "ab", "cd", "5"), behind, 60,
         Hold::held, "made by process 4163 on ws2 1 minute ago by the disk's clock", true},
        {"elsewhere, fresh, the server ahead", earlier_line(4163, "ws2"), ahead, 59, Hold::held,
         "made by process 4163 on ws2 under a minute ago by the disk's clock", true},
        {"elsewhere, at the bound", line(4163, "ws2", "ab", "cd", "5"), ahead, 600, Hold::held,
         "made by process 4163 on ws2 10 minutes ago by the disk's clock", true},
        {"elsewhere, past the bound", line(4163, "ws2", "ab", "cd", "5"), behind, 601, Hold::left,
         "made by process 4163 on ws2 10 minutes ago by the disk's clock", true},
        {"elsewhere, old", earlier_line(4163, "ws2"), behind, 660, Hold::left,
         "made by process 4163 on ws2 11 minutes ago by the disk's clock", true},
        {"elsewhere, the disk's time unread", earlier_line(4163, "ws2"), -1, 3600, Hold::held,
         "made by process 4163 on ws2; its age on the disk cannot be read", true},
        // Dated ahead of the disk's clock (another time zone, a folder unpacked from an archive):
        // said so, held until it is 600 s old; under a minute ahead is a clock's drift.
        {"elsewhere, dated ahead", line(4163, "ws2", "ab", "cd", "5"), ahead, -7500, Hold::held,
         "made by process 4163 on ws2, dated 2 hours 5 minutes ahead of the disk's clock (a clock or time "
         "zone "
         "set apart from the disk's), so it holds 2 hours 15 minutes more",
         true, 7500},
        {"elsewhere, dated a minute ahead", line(4163, "ws2", "ab", "cd", "5"), behind, -60, Hold::held,
         "made by process 4163 on ws2, dated 1 minute ahead of the disk's clock (a clock or time zone set "
         "apart "
         "from the disk's), so it holds 11 minutes more",
         true, 60},
        {"elsewhere, dated days ahead", line(4163, "ws2", "ab", "cd", "5"), behind, -3 * 86400 - 5,
         Hold::held,
         "made by process 4163 on ws2, dated 3 days ahead of the disk's clock (a clock or time zone set "
         "apart "
         "from the disk's), so it holds 3 days more",
         true, 3 * 86400 + 5},
        {"elsewhere, drifted ahead", line(4163, "ws2", "ab", "cd", "5"), behind, -59, Hold::held,
         "made by process 4163 on ws2 under a minute ago by the disk's clock", true},
        {"empty", "", behind, 3600, Hold::empty, "empty", false},
        {"a user's text", "my notes\n", behind, 3600, Hold::foreign, "it holds other text", false},
        {"no process", "save lock: pid 0 on ws2 1-1-1\n", behind, 3600, Hold::foreign, "it holds other text",
         false},
        {"words missing", "save lock: pid 12 on ws2 machine ab 1-1-1\n", behind, 3600, Hold::foreign,
         "it holds other text", false},
    };
    if (kMachine != "-") {
        // A machine of this name that is not this one; this one before it last started.
        cases.push_back({"same name, another machine", line(me, h, "0000", kBoot, start), behind, 60,
                         Hold::held, "made by " + mine + " 1 minute ago by the disk's clock", true});
        cases.push_back({"before the last start", line(me, h, kMachine, "another-boot", start), behind, 0,
                         Hold::left, "made by " + mine + " before it last started", false});
    }
    if (kMachine != "-" && kBoot != "-" && kSpace != "-") {
        // Another pid space of this machine and boot (a sandbox, a container): its number names no
        // process here, so it is judged by its age as another machine's; one of this pid space by
        // its process.
        const std::string other = "process " + std::to_string(me) + " in another pid space on " + h;
        cases.push_back({"another pid space, fresh", line(me, h, kMachine, kBoot, start, "pid:[1]"), behind,
                         60, Hold::held, "made by " + other + " 1 minute ago by the disk's clock", true});
        cases.push_back({"another pid space, its number gone here",
                         line(kGone, h, kMachine, kBoot, "1", "pid:[1]"), behind, 59, Hold::held,
                         "made by process 99999999 in another pid space on " + h +
                             " under a minute ago by the disk's clock",
                         true});
        cases.push_back({"another pid space, old", line(me, h, kMachine, kBoot, start, "pid:[1]"), behind,
                         601, Hold::left, "made by " + other + " 10 minutes ago by the disk's clock", true});
        cases.push_back({"this pid space, running", line(me, h, kMachine, kBoot, start, kSpace), behind, 660,
                         Hold::held, "held by " + mine + ", which is running", false});
        cases.push_back({"this pid space, gone", line(kGone, h, kMachine, kBoot, "1", kSpace), behind, 0,
                         Hold::left, "its save (process 99999999) is gone", false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat st {};
        st.st_mode = S_IFREG | 0644;
        st.st_mtime = (c.disk_now < 0 ? machine_now : c.disk_now) - c.age;
        int asked = 0;
        const Hold got = core::saves::judge_hold(c.text, st, [&] {
            ++asked;
            return c.disk_now;
        });
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.what, c.why);
        EXPECT_EQ(asked, c.asks_disk ? 1 : 0);
        EXPECT_EQ(got.ahead, c.ahead);
    }
    // A save's own line is judged held by its own process.
    const Hold own =
        core::saves::judge_hold(core::saves::hold_line("1-1-1"), {}, [] { return std::time_t{-1}; });
    EXPECT_EQ(own.kind, Hold::held);
    EXPECT_EQ(own.what, "held by " + mine + ", which is running");
}

// A save's line names its process, machine, boot, the process's start and its pid space, each read
// here by its own rule, then the save's mark.
TEST(SaveLockJudge, ASavesLineNamesItsProcessMachineBootStartAndPidSpace) {
    EXPECT_EQ(core::saves::hold_line("7-8-9"), "save lock: pid " + std::to_string(::getpid()) + " on " +
                                                   host() + " machine " + kMachine + " boot " + kBoot +
                                                   " start " + own_start() + " pidns " + kSpace + " 7-8-9\n");
}

// A lock file that cannot be read is judged by its age on the disk's clock: up to 600 s it may be
// a running save's; past that it holds no save; its age unknown, it may.
TEST(SaveLockJudge, ALockFileThatCannotBeReadIsJudgedByItsAge) {
    const std::time_t disk = std::time(nullptr) - 3600; // the disk's clock an hour behind this machine's
    struct Case {
        const char* what;
        std::time_t disk_now, age;
        Hold::Kind kind;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"fresh", disk, 60, Hold::unread,
         "it cannot be read: Permission denied; made 1 minute ago by the disk's clock"},
        {"at the bound", disk, 600, Hold::unread,
         "it cannot be read: Permission denied; made 10 minutes ago by the disk's clock"},
        {"past the bound", disk, 601, Hold::stray,
         "it cannot be read: Permission denied; made 10 minutes ago by the disk's clock, so it holds no "
         "save"},
        {"the disk's time unread", -1, 3600, Hold::unread,
         "it cannot be read: Permission denied; its age on the disk cannot be read"},
        {"dated ahead", disk, -3600, Hold::unread,
         "it cannot be read: Permission denied; dated 1 hour ahead of the disk's clock (a clock or time zone "
         "set "
         "apart from the disk's), so it holds 1 hour 10 minutes more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat st {};
        st.st_mode = S_IFREG | 0600;
        st.st_mtime = (c.disk_now < 0 ? std::time(nullptr) : c.disk_now) - c.age;
        const Hold got = core::saves::judge_unread(EACCES, st, [&] { return c.disk_now; });
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.what, c.why);
        EXPECT_EQ(got.ahead, c.age < 0 ? -c.age : 0);
    }
}

// A disk whose clock runs an hour behind this machine's: a file made now is dated an hour ago (the
// files a test dates itself are dated by that clock already).
int an_hour_behind(int fd, struct stat* st) {
    const int r = ::fstat(fd, st);
    if (r == 0 && std::abs(st->st_mtime - std::time(nullptr)) < 5)
        st->st_mtime -= 3600;
    return r;
}
class ClockBehind {
  public:
    ClockBehind() : was_(core::saves::set_stat_call(an_hour_behind)) {}
    ClockBehind(const ClockBehind&) = delete;
    ClockBehind& operator=(const ClockBehind&) = delete;
    ~ClockBehind() { core::saves::set_stat_call(was_); }

  private:
    core::saves::StatCall was_;
};

// A lock file found beside the file where the system keeps no locks: one a killed save left, one
// whose number is now a later process's and another machine's old on the disk's clock are said and
// taken; a running save's (even 11 minutes old) and another machine's fresh one are waited for,
// then the save is refused naming machine, process and age, the lock file left to its owner; one
// these programs did not make (empty, other text) is never taken nor removed: refused naming it.
TEST_F(SaveLockTest, ALockFileIsTakenOnlyFromASaveThatDidNotFinish) {
    const Disk disk(0, ENOLCK, 0);
    put_text("gp.rwl", "earlier\n");
    ASSERT_TRUE(killed_part_way(
        [] {
            auto* held = new core::WholeFile; // alive while the child waits
            if (held->open("gp.rwl", true) != 0)
                ::_exit(1);
        },
        false));
    ASSERT_TRUE(fs::exists("gp.rwl.lock"));
    const std::string left = "gp.rwl.lock: left by a save that did not finish (";
    {
        testsupport::Heard heard;
        EXPECT_EQ(write_text("gp.rwl", "mine\n", true), 0);
        ASSERT_EQ(heard.said().size(), 1u);
        EXPECT_EQ(heard.said()[0].rfind(left + "its save (process ", 0), 0u) << heard.said()[0];
        EXPECT_TRUE(heard.said()[0].ends_with(") is gone); removed")) << heard.said()[0];
        EXPECT_EQ(text_of("gp.rwl"), "earlier\nmine\n");
        EXPECT_FALSE(fs::exists("gp.rwl.lock"));
    }
    const long me = ::getpid();
    const std::string h = host();
    const auto busy = [](const std::string& whose) {
        return "gp.rwl: being written by another save (its lock file gp.rwl.lock is there: " + whose +
               "); this save wrote nothing - save again once that one is done, or remove gp.rwl.lock if no "
               "save of it is running";
    };
    const auto not_ours = [](const std::string& what) {
        return "gp.rwl: could not be held alone for this save (gp.rwl.lock is there and is no lock file of "
               "these programs: " +
               what +
               "); this save wrote nothing - remove gp.rwl.lock if no program uses it, then save again";
    };
    struct Case {
        const char* what;
        std::string text;
        int age_s;
        std::string said; // taken: "" for a refusal
        std::string refused;
    };
    const std::vector<Case> cases = {
        {"a running save's, 11 minutes old", line(me, h, kMachine, kBoot, own_start()), 660, "",
         busy("held by process " + std::to_string(me) + " on " + h + ", which is running")},
        {"its number a later process's", line(me, h, kMachine, kBoot, "1"), 0,
         left + "its save (process " + std::to_string(me) +
             ") is gone; that number names a later process); removed",
         ""},
        {"another machine's, fresh", line(4163, "ws2", "ab", "cd", "5"), 60, "",
         busy("made by process 4163 on ws2 1 minute ago by the disk's clock")},
        {"another machine's, old", line(4163, "ws2", "ab", "cd", "5"), 660,
         left + "made by process 4163 on ws2 11 minutes ago by the disk's clock); removed", ""},
        {"an empty old one", "", 660, "", not_ours("empty")},
        {"another program's", "mine\n", 3600, "", not_ours("it holds other text")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_text("gp.rwl", "earlier\n");
        put_text("gp.rwl.lock", c.text);
        age("gp.rwl.lock", c.age_s);
        testsupport::Heard heard;
        core::WholeFile f;
        const int err = f.open("gp.rwl", true);
        if (!c.said.empty()) {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(heard.said(), std::vector<std::string>{c.said});
            std::fputs("mine\n", f.stream());
            EXPECT_EQ(f.commit(), 0);
            EXPECT_EQ(text_of("gp.rwl"), "earlier\nmine\n");
            EXPECT_FALSE(fs::exists("gp.rwl.lock"));
        } else {
            EXPECT_NE(err, 0);
            EXPECT_TRUE(f.busy());
            EXPECT_EQ(heard.said(), std::vector<std::string>{c.refused});
            EXPECT_EQ(text_of("gp.rwl"), "earlier\n");
            EXPECT_EQ(text_of("gp.rwl.lock"), c.text);
        }
    }
    fs::remove("gp.rwl.lock");
    const Disk shut(0, EACCES, 0);
    testsupport::Heard heard;
    EXPECT_EQ(write_text("gp.rwl", "mine\n", true), EACCES);
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"gp.rwl: may not be locked by this user for this save "
                                       "(Permission denied); this save wrote nothing - ask the "
                                       "file's owner for write permission, or save under another "
                                       "name"});
    EXPECT_EQ(text_of("gp.rwl"), "earlier\n");
}

// A lock file that is no regular file (a link to an old empty file, a link to nothing, a folder, a
// pipe) is judged by itself, not by what a link leads to: a first append is refused in words at
// once, naming it, and it stays as it was; a save anew of the file goes on. Each save runs in a
// child that the test ends should it hang.
TEST_F(SaveLockTest, ALockFileThatIsNoRegularFileIsRefusedAtOnce) {
    put_text("old", "");
    age("old", 3600);
    struct Case {
        const char* what;
        std::function<bool()> make;
        bool link;
    };
    const std::vector<Case> cases = {
        {"a symbolic link", [] { return ::symlink("old", "crns.crn.lock") == 0; }, true},
        {"a symbolic link", [] { return ::symlink("nowhere", "crns.crn.lock") == 0; }, true},
        {"a folder", [] { return fs::create_directory("crns.crn.lock"); }, false},
        {"not a regular file", [] { return ::mkfifo("crns.crn.lock", 0644) == 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        age("crns.crn.lock", 3600);
        const std::string said =
            "crns.crn: could not be held alone for this save (crns.crn.lock is there and is no lock file of "
            "these programs: " +
            std::string(c.what) +
            "); this save wrote nothing - remove crns.crn.lock if no program uses it, then "
            "save again";
        const auto start = std::chrono::steady_clock::now();
        const std::vector<int> r = at_once({[&said] {
            ::alarm(20); // a save that spins on it is ended and fails the test
            testsupport::Heard heard;
            return write_text("crns.crn", "first\n", true) != 0 &&
                           heard.said() == std::vector<std::string>{said}
                       ? 0
                       : 1;
        }});
        EXPECT_EQ(r, std::vector<int>{0});
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(core::WholeFile::kHoldWaitMs / 2));
        EXPECT_FALSE(fs::exists("crns.crn"));
        struct stat st {};
        ASSERT_EQ(::lstat("crns.crn.lock", &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), c.link);
        EXPECT_EQ(text_of("old"), "");
        put_text("crns.crn", "earlier\n");
        EXPECT_EQ(write_text("crns.crn", "anew\n", false), 0);
        EXPECT_EQ(text_of("crns.crn"), "anew\n");
        fs::remove("crns.crn");
        fs::remove("crns.crn.lock");
    }
}

// Where the system keeps no locks, a save anew and an append of one file hold it by its lock file
// alike: a save anew that finds an append holding it waits, and is refused in words when the
// append outlasts the wait, or goes through once the append is done; an append that finds a save
// anew holding it is refused in words. Never both saved with one text lost.
TEST_F(SaveLockTest, ASaveAnewAndAnAppendWithoutLocksWaitForEachOther) {
    const Disk disk(0, ENOLCK, 0);
    core::WholeFile* running = nullptr;
    const auto hold = [&] {
        running = new core::WholeFile; // alive while the child waits
        if (running->open("crns.crn", true) != 0)
            ::_exit(1);
        std::fputs("appended\n", running->stream());
        std::fflush(running->stream());
    };
    const auto put = [&] { ::_exit(running->commit() == 0 ? 0 : 2); };
    for (const bool outlasts : {true, false}) {
        SCOPED_TRACE(outlasts ? "the append outlasts the wait" : "the append ends within the wait");
        put_text("crns.crn", "earlier\n");
        Child child(hold, false, put);
        ASSERT_TRUE(child.reached());
        std::thread ends;
        if (!outlasts)
            ends = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                EXPECT_EQ(child.finish(), 0);
            });
        testsupport::Heard heard;
        const int err = write_text("crns.crn", "anew\n", false);
        if (ends.joinable())
            ends.join();
        if (outlasts) {
            EXPECT_EQ(err, EBUSY);
            ASSERT_EQ(heard.said().size(), 1u);
            EXPECT_EQ(
                heard.said()[0].rfind("crns.crn: being written by another save (its lock file crns.crn.lock "
                                      "is there: held by process ",
                                      0),
                0u)
                << heard.said()[0];
            EXPECT_EQ(child.finish(), 0);
            EXPECT_EQ(text_of("crns.crn"), "earlier\nappended\n");
        } else {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(heard.said(), std::vector<std::string>{});
            EXPECT_EQ(text_of("crns.crn"), "anew\n");
        }
        EXPECT_EQ(names_here(), std::set<std::string>{"crns.crn"});
    }
    core::WholeFile anew;
    ASSERT_EQ(anew.open("crns.crn", false), 0);
    std::fputs("anew again\n", anew.stream());
    EXPECT_EQ(at_once({[] {
                  testsupport::Heard heard;
                  return write_text("crns.crn", "appended\n", true) == EBUSY && heard.said().size() == 1 ? 0
                                                                                                         : 1;
              }}),
              std::vector<int>{0});
    EXPECT_EQ(anew.commit(), 0);
    EXPECT_EQ(text_of("crns.crn"), "anew again\n");
    EXPECT_EQ(names_here(), std::set<std::string>{"crns.crn"});
}

// A save held by its lock file and written in place (another user's file in a sticky folder) whose
// lock file another save took meanwhile, and whose file that save then wrote: it is refused in
// words, writes nothing into the file (its text longer than any buffer) and gives nothing back
// over the other save's text; the other's lock file stays, no copy is left.
TEST_F(SaveLockTest, ASaveThatLostItsHoldWritesNothingInPlace) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_EQ(::chmod(".", 0777), 0);
    ASSERT_TRUE(fs::create_directory("sticky"));
    ASSERT_EQ(::chmod("sticky", 01777), 0);
    const Disk disk(0, ENOLCK, 0);
    const std::string other = "save lock: pid 4163 on ws2 1-1-1\n";
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "append" : "anew");
        put_text("sticky/gp.rwl", "earlier\n");
        ASSERT_EQ(::chmod("sticky/gp.rwl", 0666), 0);
        EXPECT_EQ(as_nobody([&] {
                      core::WholeFile f;
                      if (f.open("sticky/gp.rwl", append) != 0 || !fs::exists("sticky/gp.rwl.lock"))
                          return 1;
                      // The other save takes the lock file and adds to the file.
                      if (::unlink("sticky/gp.rwl.lock") != 0)
                          return 2;
                      put_text("sticky/gp.rwl.lock", other);
                      std::ofstream("sticky/gp.rwl", std::ios::app) << "theirs\n";
                      const std::string mine(200000, 'm');
                      std::fwrite(mine.data(), 1, mine.size(), f.stream());
                      testsupport::Heard heard;
                      const int err = f.commit();
                      return err == EBUSY && f.busy() &&
                                     heard.said() ==
                                         std::vector<std::string>{
                                             "sticky/gp.rwl: its lock file sticky/gp.rwl.lock was "
                                             "taken by another save while this one wrote it; this "
                                             "save wrote nothing - save again"}
                                 ? 0
                                 : 3;
                  }),
                  0);
        EXPECT_EQ(text_of("sticky/gp.rwl"), "earlier\ntheirs\n");
        EXPECT_EQ(text_of("sticky/gp.rwl.lock"), other);
        EXPECT_EQ(names_here("sticky"), (std::set<std::string>{"gp.rwl", "gp.rwl.lock"}));
        if (fs::exists(keep_folder("sticky")))
            EXPECT_EQ(names_here(keep_folder("sticky")), std::set<std::string>{});
        fs::remove("sticky/gp.rwl.lock");
    }
    // Held throughout, the same save goes through in place.
    EXPECT_EQ(as_nobody([] { return write_text("sticky/gp.rwl", "mine\n", true); }), 0);
    EXPECT_EQ(text_of("sticky/gp.rwl"), "earlier\ntheirs\nmine\n");
    EXPECT_EQ(stat_of("sticky/gp.rwl").st_uid, 0u);
    EXPECT_EQ(names_here("sticky"), std::set<std::string>{"gp.rwl"});
}

// A save whose lock file was taken meanwhile (it ran past the bound; another save holds the file
// by a lock file of its own now) no longer holds the file alone: it is not put in place but
// refused in words, the file left as it was, and it removes at its end only the lock file it
// made, not the other's.
TEST_F(SaveLockTest, ASaveWhoseLockFileWasTakenIsRefusedAndRemovesOnlyItsOwn) {
    const Disk disk(0, ENOLCK, 0);
    put_text("gp.rwl", "earlier\n");
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "abandoned");
        core::WholeFile f;
        ASSERT_EQ(f.open("gp.rwl", true), 0);
        ASSERT_TRUE(fs::exists("gp.rwl.lock"));
        fs::remove("gp.rwl.lock");
        put_text("gp.rwl.lock", "save lock: pid 1 on elsewhere 1-1-1\n");
        std::fputs("mine\n", f.stream());
        testsupport::Heard heard;
        if (commit) {
            EXPECT_EQ(f.commit(), EBUSY);
            EXPECT_TRUE(f.busy());
            EXPECT_EQ(heard.said(), std::vector<std::string>{
                                        "gp.rwl: its lock file gp.rwl.lock was taken by another save while "
                                        "this one wrote it; this save wrote nothing - save again"});
        } else {
            f.abandon();
            EXPECT_EQ(heard.said(), std::vector<std::string>{});
        }
        EXPECT_EQ(text_of("gp.rwl.lock"), "save lock: pid 1 on elsewhere 1-1-1\n");
        EXPECT_EQ(text_of("gp.rwl"), "earlier\n");
        fs::remove("gp.rwl.lock");
    }
    // The same save with its lock file its own goes through.
    {
        core::WholeFile f;
        ASSERT_EQ(f.open("gp.rwl", true), 0);
        std::fputs("mine\n", f.stream());
        EXPECT_EQ(f.commit(), 0);
    }
    EXPECT_EQ(text_of("gp.rwl"), "earlier\nmine\n");
    // A writer handed over (moved, as a set of files to put in place takes it) takes its lock file
    // along: the one left behind removes nothing, the one it went to removes it at its commit.
    core::WholeFile to;
    {
        core::WholeFile from;
        ASSERT_EQ(from.open("gp.rwl", true), 0);
        std::fputs("moved\n", from.stream());
        to = std::exchange(from, core::WholeFile());
        from.abandon();
        EXPECT_TRUE(fs::exists("gp.rwl.lock"));
    }
    EXPECT_TRUE(fs::exists("gp.rwl.lock"));
    EXPECT_EQ(to.commit(), 0);
    EXPECT_EQ(text_of("gp.rwl"), "earlier\nmine\nmoved\n");
    EXPECT_EQ(names_here(), std::set<std::string>{"gp.rwl"});
}

// A save's own lock file that it can no longer read (its mode changed meanwhile; a network disk's
// I/O error) is still removed at the end: it is the file this save made.
TEST_F(SaveLockTest, AnUnreadableOwnLockFileIsRemoved) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_EQ(::chmod(".", 0777), 0);
    const Disk disk(0, ENOLCK, 0);
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "abandoned");
        EXPECT_EQ(as_nobody([commit] {
                      core::WholeFile f;
                      if (f.open("new.rwl", true) != 0 || ::chmod("new.rwl.lock", 0) != 0)
                          return 1;
                      std::fputs("mine\n", f.stream());
                      if (commit && f.commit() != 0)
                          return 2;
                      if (!commit)
                          f.abandon();
                      return fs::exists("new.rwl.lock") ? 3 : 0;
                  }),
                  0);
        EXPECT_EQ(fs::exists("new.rwl"), commit);
    }
}

// The lock file of the longest name (cut to take ".lock") left by a cut save is taken as any
// other by a first append: the name it is moved aside to while it is taken is cut to fit as well.
TEST_F(SaveLockTest, TheLongestNamesLockFileLeftIsTaken) {
    const Disk disk(0, ENOLCK, 0);
    const std::string name(255, 'n'), lock = std::string(250, 'n') + ".lock";
    put_text(lock, "save lock: pid 1 on elsewhere 1-1-1\n");
    const struct timeval old[2] = {{std::time(nullptr) - 660, 0}, {std::time(nullptr) - 660, 0}};
    ASSERT_EQ(::utimes(lock.c_str(), old), 0);
    testsupport::Heard heard;
    EXPECT_EQ(write_text(name, "mine\n", true), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>{lock + ": left by a save that did not finish (made by "
                                                            "process 1 on elsewhere 11 minutes ago by the "
                                                            "disk's clock); taken for this save"});
    EXPECT_EQ(text_of(name), "mine\n");
    EXPECT_EQ(names_here(), std::set<std::string>{name});
}

// Where the system keeps no locks and the user may write the file but not its folder, no lock
// file can be made, nor one another machine's save left judged (no file can be made to read the
// disk's clock) or taken: an append is refused in words (the file, the reason, what to do) and adds
// no error box (write_whole's EBUSY); a save anew written in place goes through unheld.
TEST_F(SaveLockTest, AnAppendThatCannotBeHeldIsRefusedInWords) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_TRUE(shut_folder());
    put_text("shut/gp.rwl", "earlier\n");
    ASSERT_EQ(::chmod("shut/gp.rwl", 0666), 0);
    const Disk disk(0, ENOLCK, 0);
    EXPECT_EQ(as_nobody([] {
                  testsupport::Heard heard;
                  bool existed = false;
                  const int err = core::write_whole("shut/gp.rwl", "mine\n", true, existed);
                  return err == EBUSY &&
                                 heard.said() ==
                                     std::vector<std::string>{
                                         "shut/gp.rwl: could not be held alone for this save (its lock "
                                         "file shut/gp.rwl.lock could not be made: Permission denied); "
                                         "this save wrote nothing - save it in a folder you may write, or "
                                         "on a local disk"}
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(text_of("shut/gp.rwl"), "earlier\n");
    // Another machine's lock file, old on this machine's clock: waited for and refused in words,
    // the lock file named.
    put_text("shut/gp.rwl.lock", "save lock: pid 1 on elsewhere 1-1-1\n");
    const struct timeval old[2] = {{std::time(nullptr) - 660, 0}, {std::time(nullptr) - 660, 0}};
    ASSERT_EQ(::utimes("shut/gp.rwl.lock", old), 0);
    EXPECT_EQ(as_nobody([] {
                  ::alarm(30); // a save that spins on it fails the test
                  testsupport::Heard heard;
                  bool existed = false;
                  const int err = core::write_whole("shut/gp.rwl", "mine\n", true, existed);
                  return err == EBUSY &&
                                 heard.said() ==
                                     std::vector<std::string>{
                                         "shut/gp.rwl: being written by another save (its lock file "
                                         "shut/gp.rwl.lock is there: made by process 1 on elsewhere; its "
                                         "age on the disk cannot be read); this save wrote nothing - save "
                                         "again once that one is done, or remove shut/gp.rwl.lock if no "
                                         "save of it is running"}
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(text_of("shut/gp.rwl"), "earlier\n");
    fs::remove("shut/gp.rwl.lock");
    EXPECT_EQ(as_nobody([] { return write_text("shut/gp.rwl", "anew\n", false); }), 0);
    EXPECT_EQ(text_of("shut/gp.rwl"), "anew\n");
    EXPECT_EQ(names_here("shut"), std::set<std::string>{"gp.rwl"});
}

// In a pid space of its own (a sandbox or container of this machine: the same host, machine and
// boot, its own /proc), as the process numbered 1 there; false where this system lets none be
// made. Run in a child that goes on in the new space's first process.
bool into_own_pid_space() {
    if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0)
        return false;
    const pid_t first = ::fork();
    if (first < 0)
        return false;
    if (first > 0) { // waits for it, and ends as it ends
        int st = 0;
        ::_exit(::waitpid(first, &st, 0) == first && WIFEXITED(st) ? WEXITSTATUS(st) : 4);
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("proc", "/proc", "proc", 0, nullptr) == 0;
}

// A running save in another pid space of this machine holds its lock file (its number names
// another process here, or none): a save here waits for it and is refused naming it, the other
// save then goes through.
TEST_F(SaveLockTest, ARunningSaveInAnotherPidSpaceHoldsItsLockFile) {
    if (at_once({[] { return into_own_pid_space() && getpid() == 1 ? 0 : 1; }}) != std::vector<int>{0})
        GTEST_SKIP()
            << "no pid space of its own can be made here (it needs root, and a system that lets /proc "
               "be mounted)";
    const Disk disk(0, ENOLCK, 0);
    put_text("gp.rwl", "earlier\n");
    core::WholeFile* running = nullptr;
    Child other(
        [&] {
            if (!into_own_pid_space())
                ::_exit(5);
            running = new core::WholeFile; // alive while the child waits
            if (running->open("gp.rwl", true) != 0)
                ::_exit(1);
            std::fputs("theirs\n", running->stream());
        },
        false, [&] { ::_exit(running->commit() == 0 ? 0 : 2); });
    ASSERT_TRUE(other.reached());
    ASSERT_EQ(text_of("gp.rwl.lock").rfind("save lock: pid 1 on ", 0), 0u) << text_of("gp.rwl.lock");
    testsupport::Heard heard;
    EXPECT_EQ(write_text("gp.rwl", "mine\n", true), EBUSY);
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"gp.rwl: being written by another save (its lock file gp.rwl.lock "
                                       "is there: made by process 1 in another pid space on " +
                                       host() +
                                       " under a minute ago by the disk's clock); this save wrote "
                                       "nothing - save again once that one is done, or remove "
                                       "gp.rwl.lock if no save of it is running"});
    EXPECT_EQ(other.finish(), 0);
    EXPECT_EQ(text_of("gp.rwl"), "earlier\ntheirs\n");
    EXPECT_EQ(names_here(), std::set<std::string>{"gp.rwl"});
}

// The disk's time is that of a file made in the folder, not this machine's; the file is removed.
TEST_F(SaveLockTest, TheDisksTimeIsThatOfAFileMadeThere) {
    const ClockBehind disk;
    EXPECT_NEAR(static_cast<double>(core::saves::disk_now("gp.rwl")),
                static_cast<double>(std::time(nullptr) - 3600), 5.0);
    EXPECT_EQ(names_here(), std::set<std::string>{});
}

// On a disk whose locks work a save holds the file by its lock, and looks at its lock file all the
// same for a save on a machine whose locks this one does not see: another machine's lock file that
// may be a running save's is waited for, then the save is refused naming it (one dated ahead of
// the disk's clock says so, and how long it would hold), the file and the lock file left as they
// were. Its age is read on the disk's clock: on a disk an hour behind this machine, one made 5
// minutes ago by it still holds.
TEST_F(SaveLockTest, OnADiskWhoseLocksWorkAnotherMachinesLockFileIsWaitedFor) {
    const std::string other = line(4163, "ws2", "ab", "cd", "5");
    const std::string again =
        "save again once that one is done, or remove gp.rwl.lock if no save of it is running";
    struct Case {
        const char* what;
        bool append, behind;
        std::time_t age; // by the disk's clock
        std::string whose, advice;
    };
    const std::vector<Case> cases = {
        {"an append, fresh", true, false, 60, "made by process 4163 on ws2 1 minute ago by the disk's clock",
         again},
        {"a save anew, fresh", false, false, 60,
         "made by process 4163 on ws2 1 minute ago by the disk's clock", again},
        {"the disk's clock behind", false, true, 300,
         "made by process 4163 on ws2 5 minutes ago by the disk's clock", again},
        {"dated ahead", true, false, -7530,
         "made by process 4163 on ws2, dated 2 hours 5 minutes ahead of the disk's clock (a clock or time "
         "zone "
         "set apart from the disk's), so it holds 2 hours 15 minutes more",
         "remove gp.rwl.lock if no save of it is running, then save again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<ClockBehind> clock;
        if (c.behind)
            clock.emplace();
        put_text("gp.rwl", "earlier\n");
        put_text("gp.rwl.lock", other);
        age("gp.rwl.lock", c.age + (c.behind ? 3600 : 0));
        testsupport::Heard heard;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(write_text("gp.rwl", "mine\n", c.append), EBUSY);
        EXPECT_GE(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(core::WholeFile::kHoldWaitMs));
        EXPECT_EQ(heard.said(),
                  std::vector<std::string>{"gp.rwl: being written by another save (its lock file "
                                           "gp.rwl.lock is there: " +
                                           c.whose + "); this save wrote nothing - " + c.advice});
        EXPECT_EQ(text_of("gp.rwl"), "earlier\n");
        EXPECT_EQ(text_of("gp.rwl.lock"), other);
        EXPECT_EQ(names_here(), (std::set<std::string>{"gp.rwl", "gp.rwl.lock"}));
    }
}

// An empty lock file (a script's, flock(1)'s) holds no save: a save that needs no hold by it (any
// save where the disk's locks work, a save anew where they do not) goes on at once and unsaid, and
// the file stays.
TEST_F(SaveLockTest, AnEmptyLockFileCostsASaveThatNeedsNoHoldByItNoWait) {
    for (const bool locks : {true, false})
        for (const bool append : {true, false}) {
            if (!locks && append)
                continue; // held by the lock file alone: refused naming it (above)
            SCOPED_TRACE(std::string(locks ? "locks work, " : "no locks, ") +
                         (append ? "an append" : "a save anew"));
            std::optional<Disk> disk;
            if (!locks)
                disk.emplace(0, ENOLCK, 0);
            put_text("gp.rwl", "earlier\n");
            put_text("gp.rwl.lock", "");
            testsupport::Heard heard;
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(write_text("gp.rwl", "mine\n", append), 0);
            EXPECT_LT(std::chrono::steady_clock::now() - start,
                      std::chrono::milliseconds(core::WholeFile::kHoldWaitMs / 2));
            EXPECT_EQ(heard.said(), std::vector<std::string>{});
            EXPECT_EQ(text_of("gp.rwl"), append ? "earlier\nmine\n" : "mine\n");
            EXPECT_EQ(text_of("gp.rwl.lock"), "");
        }
}

// Two saves of `name` one after the other in one process of the user nobody: for each, its errno
// and what it said.
struct Said {
    int err = -1;
    std::vector<std::string> texts;
    bool operator==(const Said&) const = default;
};
std::vector<Said> two_saves_as_nobody(const std::string& name, bool append) {
    const int r = as_nobody([&] {
        std::ofstream out("heard.txt");
        for (int k = 0; k < 2; ++k) {
            testsupport::Heard heard;
            out << write_text(name, "mine\n", append) << "\n";
            for (const std::string& t : heard.said())
                out << t << "\n";
            out << "--\n";
        }
        return 0;
    });
    EXPECT_EQ(r, 0);
    std::vector<Said> got;
    std::ifstream in("heard.txt");
    for (std::string l; std::getline(in, l);) {
        Said s;
        s.err = std::atoi(l.c_str());
        while (std::getline(in, l) && l != "--")
            s.texts.push_back(l);
        got.push_back(s);
    }
    fs::remove("heard.txt");
    return got;
}

// Another user's lock file, private to that user (a colleague whose save was killed, in a shared
// folder where this user may not remove it), cannot be read: it is judged by its age on the disk's
// clock. A save the disk's own lock holds goes past it, said once in a run; where the disk keeps no
// locks, a fresh one is waited for, then the save refused, and an old one holds no save: a save
// anew goes past it, said once, and an append, which must be held by a lock file of its own, is
// refused at once, the one there not being taken unread.
TEST_F(SaveLockTest, ALockFileThatCannotBeReadIsJudgedByItsAgeOnTheDisk) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_EQ(::chmod(".", 0777), 0);
    ASSERT_TRUE(fs::create_directory("sticky"));
    ASSERT_EQ(::chmod("sticky", 01777), 0);
    const std::string lock = "sticky/gp.rwl.lock";
    const std::string past =
        "sticky/gp.rwl: goes on past its lock file " + lock + " (it cannot be read: Permission denied; made ";
    const std::string by_lock =
        ", held by the disk's own lock - remove " + lock + " if no save of it is running";
    struct Case {
        const char* what;
        bool locks, append;
        std::time_t age;
        Said first, second;
        const char* text;
    };
    const Said quiet{0, {}};
    const std::vector<Case> cases = {
        {"locks work, fresh, an append",
         true,
         true,
         60,
         {0, {past + "1 minute ago by the disk's clock)" + by_lock}},
         quiet,
         "earlier\nmine\nmine\n"},
        {"locks work, old, a save anew",
         true,
         false,
         660,
         {0, {past + "11 minutes ago by the disk's clock, so it holds no save)" + by_lock}},
         quiet,
         "mine\n"},
        {"no locks, fresh, an append",
         false,
         true,
         60,
         {EBUSY,
          {"sticky/gp.rwl: being written by another save (its lock file " + lock +
           " is there: it cannot be read: Permission denied; made 1 minute ago by the disk's clock); this "
           "save wrote "
           "nothing - save again once that one is done, or remove " +
           lock + " if no save of it is running"}},
         {},
         "earlier\n"},
        {"no locks, old, an append",
         false,
         true,
         660,
         {EEXIST,
          {"sticky/gp.rwl: could not be held alone for this save (its lock file " + lock +
           " is there: it cannot be read: Permission denied; made 11 minutes ago by the disk's clock, so it "
           "holds "
           "no save, but is not taken unread); this save wrote nothing - remove " +
           lock + ", then save again"}},
         {},
         "earlier\n"},
        {"no locks, old, a save anew",
         false,
         false,
         660,
         {0, {past + "11 minutes ago by the disk's clock, so it holds no save) - remove " + lock}},
         quiet,
         "mine\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Disk> disk;
        if (!c.locks)
            disk.emplace(0, ENOLCK, 0);
        put_text("sticky/gp.rwl", "earlier\n");
        ASSERT_EQ(::chown("sticky/gp.rwl", 65534, 65534), 0);
        put_text(lock, line(4163, "ws2", "ab", "cd", "5"));
        ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
        age(lock, c.age);
        const std::vector<Said> got = two_saves_as_nobody("sticky/gp.rwl", c.append);
        // A refusal is said at every save.
        EXPECT_EQ(got, (std::vector<Said>{c.first, c.second.err < 0 ? c.first : c.second}));
        EXPECT_EQ(text_of("sticky/gp.rwl"), c.text);
        EXPECT_EQ(text_of(lock), line(4163, "ws2", "ab", "cd", "5"));
        EXPECT_EQ(names_here("sticky"), (std::set<std::string>{"gp.rwl", "gp.rwl.lock"}));
    }
}

} // namespace
