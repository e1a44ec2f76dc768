#include "core/leftovers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/save_lock.h"
#include "core/whole_file.h"
#include "testing/heard.h"
#include "testing/save_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace savetest;

class LeftoversTest : public SaveTest {};

// What saves that did not finish leave is said with what it holds and whose it is, at the next
// save to the folder (once in a run) and at a start in it: a save killed part-way beside its
// file, and a set of files cut between its renames (a new, its earlier file under a second name;
// the new text of b not put in place). Leftovers that hold nothing are removed: empty, a second
// name of the file itself, or the same bytes as the file. A user's own names, other programs'
// names beside a file (rsync's ".<name>.XXXXXX" while it receives the file, even when empty) and
// a save still running are left alone and unsaid.
TEST_F(LeftoversTest, LeftoversOfUnfinishedSavesAreSaidOrRemoved) {
    put_text("b.rwl", "b old\n");
    ASSERT_TRUE(killed_part_way(
        [] {
            auto* f = new core::WholeFile; // alive until the kill
            if (f->open("b.rwl", false) != 0)
                ::_exit(1);
            std::fputs("b new, cut\n", f->stream());
            std::fflush(f->stream());
        },
        false));
    std::string cut;
    for (const std::string& n : names_here())
        if (n.rfind(".b.rwl.saving-", 0) == 0)
            cut = n;
    ASSERT_EQ(cut.size(), std::string(".b.rwl.saving-XXXXXX").size());
    put_text("a.rwl", "a new\n");
    put_text(".a.rwl.earlier-Abc123", "a old\n");
    if (root()) {
        ASSERT_EQ(::chown(".a.rwl.earlier-Abc123", 65534, 65534), 0);
    }
    put_text(".c.rwl.saving-Empty1", "");
    put_text(".a.rwl.earlier-Same12", "a new\n");
    fs::create_hard_link("a.rwl", ".a.rwl.earlier-Link12");
    fs::create_directory("sub");
    put_text("sub/.e.rwl.saving-abcdef", "e new\n");
    const std::set<std::string> own = {".notes.x1y2z3", ".a.rwl.backup", ".a.rwl.saving-toolong7",
                                       "a.rwl.saving-Abc123"};
    for (const std::string& n : own)
        put_text(n, "");
    // Other programs' names beside a.rwl: rsync's, one empty and one that holds a.rwl's bytes.
    const std::set<std::string> others = {".a.rwl.Xy7k2Q", ".a.rwl.x1y2z3"};
    put_text(".a.rwl.Xy7k2Q", "");
    put_text(".a.rwl.x1y2z3", "a new\n");

    struct passwd* me = ::getpwuid(::geteuid());
    const std::string mine = std::string(me != nullptr ? me->pw_name : "?") + "'s)";
    const std::vector<std::string> said = {
        ".a.rwl.earlier-Abc123: left by a save that did not finish, holds the earlier a.rwl, which that save "
        "replaced (6 bytes, " +
            (root() ? std::string("nobody's)") : mine),
        cut +
            ": left by a save that did not finish, holds new text for b.rwl that was not put in place (11 "
            "bytes, " +
            mine};
    // The next save to the folder says them; a start meanwhile says them again, and those of the
    // folders within it where the programs save too (work/), and passes over the file that save
    // uses.
    testsupport::Heard heard;
    core::WholeFile busy;
    ASSERT_EQ(busy.open("d.rwl", false), 0);
    EXPECT_EQ(heard.said(), said);
    heard.clear();
    core::say_leftovers(".");
    std::vector<std::string> at_start = said;
    at_start.push_back("sub/.e.rwl.saving-abcdef: left by a save that did not finish, holds new text for "
                       "sub/e.rwl that was not put in place (6 bytes, " +
                       mine);
    EXPECT_EQ(heard.said(), at_start);
    std::set<std::string> left = own;
    left.insert(others.begin(), others.end());
    for (const char* n : {"a.rwl", "b.rwl", "sub", ".a.rwl.earlier-Abc123"})
        left.insert(n);
    left.insert(cut);
    std::set<std::string> here = names_here();
    int running = 0; // the running save's file, empty but in use
    for (auto it = here.begin(); it != here.end();)
        it = it->rfind(".d.rwl.saving-", 0) == 0 ? (++running, here.erase(it)) : std::next(it);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(here, left);
    EXPECT_EQ(text_of("b.rwl"), "b old\n");
    EXPECT_EQ(text_of(".a.rwl.x1y2z3"), "a new\n");

    // Said once in a run: later saves to those folders say nothing again.
    heard.clear();
    EXPECT_EQ(write_text("a.rwl", "a newer\n", false), 0);
    EXPECT_EQ(write_text("sub/e.rwl", "e\n", false), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    for (const std::string& n : others)
        EXPECT_TRUE(fs::exists(n)) << n;
}

// A set of files being put in place keeps each earlier file under a second name beside it, the
// same file as the target its save holds a shared lock on: a look for leftovers meanwhile passes
// it over (removing it would leave the set nothing to give back); once the save ends, the second
// name of the file itself holds nothing and is removed.
TEST_F(LeftoversTest, ASecondNameOfAFileARunningSaveLocksIsLeftAlone) {
    put_text("f.rwl", "f old\n");
    const int held = ::open("f.rwl", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH | LOCK_NB), 0);
    fs::create_hard_link("f.rwl", ".f.rwl.earlier-Run123");
    testsupport::Heard heard;
    core::say_leftovers(".");
    EXPECT_TRUE(fs::exists(".f.rwl.earlier-Run123"));
    ::close(held);
    core::say_leftovers(".");
    EXPECT_FALSE(fs::exists(".f.rwl.earlier-Run123"));
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    EXPECT_EQ(text_of("f.rwl"), "f old\n");
}

// The look asks for a leftover's lock so that the system answers: a system that refuses an
// exclusive lock on a file open only to read (as a network system does) still tells a running
// save's file from one left free, which is removed when it holds nothing and said otherwise.
// Where the system answers no question (a network home whose lock service is down), nothing is
// removed, what holds something is said all the same with a word that it may be a running
// save's, and this program's own running save is passed over.
TEST_F(LeftoversTest, ALeftoverIsRemovedOnlyWhereTheSystemSaysItIsFree) {
    using core::saves::LockAsk;
    const LockAsk read_only_refused = [](int fd, int op) {
        if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY && (op & LOCK_EX) != 0) {
            errno = EBADF;
            return -1;
        }
        return ::flock(fd, op);
    };
    const LockAsk none_answered = [](int, int) {
        errno = ENOLCK;
        return -1;
    };
    struct passwd* me = ::getpwuid(::geteuid());
    const std::string mine = std::string(me != nullptr ? me->pw_name : "?") + "'s)";
    for (const auto& [ask, answers] : {std::pair{read_only_refused, true}, std::pair{none_answered, false}}) {
        SCOPED_TRACE(answers ? "read-only refused" : "nothing answered");
        put_text("gp.rwl", "earlier\n");
        core::WholeFile running;
        ASSERT_EQ(running.open("gp.rwl", false), 0);
        std::fputs("new\n", running.stream());
        std::fflush(running.stream());
        put_text(".gp.rwl.saving-Cut123", "");
        put_text(".gp.rwl.saving-Cut456", "cut\n");
        const fs::path keep = keep_folder(".");
        fs::create_directories(keep);
        put_text(keep / "gp.rwl.saving-Cut123", "earlier\n");
        put_text(keep / "gp.rwl.earlier-Cut789", "older\n");
        std::set<std::string> left = names_here();
        ASSERT_EQ(left.size(), 4u); // gp.rwl, the cut saves' and the running save's files beside it
        const LockAsk before = core::saves::set_lock_ask(ask);
        testsupport::Heard heard;
        core::say_leftovers(".");
        core::saves::set_lock_ask(before);
        const std::string unknown = answers ? "" : core::saves::kUnasked;
        if (answers) {
            left.erase(".gp.rwl.saving-Cut123");
            EXPECT_EQ(names_here(keep), std::set<std::string>{"gp.rwl.earlier-Cut789"});
        } else {
            EXPECT_EQ(names_here(keep),
                      (std::set<std::string>{"gp.rwl.earlier-Cut789", "gp.rwl.saving-Cut123"}));
        }
        EXPECT_EQ(names_here(), left);
        EXPECT_EQ(heard.said(), (std::vector<std::string>{
                                    ".gp.rwl.saving-Cut456: left by a save that did not finish, holds new "
                                    "text for gp.rwl that was not put in place (4 bytes, " +
                                        mine + unknown,
                                    "gp.rwl: a save writing it in place did not finish; its earlier text "
                                    "is kept in " +
                                        told(keep / "gp.rwl.earlier-Cut789") + unknown}));
        EXPECT_EQ(running.commit(), 0);
        EXPECT_EQ(text_of("gp.rwl"), "new\n");
        fs::remove(".gp.rwl.saving-Cut123");
        fs::remove(".gp.rwl.saving-Cut456");
        fs::remove_all(keep);
    }
}

// A look removes a leftover while it holds its lock, beside the file and in the keep folder: a
// save that made the file and waits for its lock (or another look) finds the name gone once the
// lock is its own, never a file half gone. A process that opens the leftover as the look takes
// its lock, and waits for that lock, tells what the name held when it got it.
namespace lockwait {
std::string path;     // the leftover the waiting process opens
int told = -1;        // where it tells: 'g' the name gone, 's' the name still its file
bool started = false; // one waiting process for a look
int ask(int fd, int op) {
    const int r = ::flock(fd, op);
    if (r != 0 || (op & LOCK_EX) == 0 || started)
        return r;
    started = true;
    int ready[2], result[2];
    if (::pipe(ready) != 0 || ::pipe(result) != 0)
        return r;
    if (::fork() == 0) {
        ::close(fd); // the look's lock is on it: this process must wait for the look's own
        const int mine = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        char c = 'o';
        (void)!::write(ready[1], &c, 1);
        struct stat held {};
        struct stat named {};
        c = mine >= 0 && ::flock(mine, LOCK_EX) == 0 && ::fstat(mine, &held) == 0 &&
                    ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino
                ? 's'
                : 'g';
        (void)!::write(result[1], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ::close(result[1]);
    told = result[0];
    return r;
}
} // namespace lockwait

TEST_F(LeftoversTest, ALeftoverIsRemovedWhileItsLockIsHeld) {
    put_text("gp.rwl", "earlier\n");
    const fs::path keep = keep_folder(".");
    fs::create_directories(keep);
    for (const fs::path& left : {fs::path(".gp.rwl.saving-Cut123"), keep / "gp.rwl.earlier-Cut123"}) {
        SCOPED_TRACE(left.string());
        put_text(left, "earlier\n"); // the file's own text: nothing to keep
        lockwait::path = left.string();
        lockwait::started = false;
        const core::saves::LockAsk before = core::saves::set_lock_ask(lockwait::ask);
        testsupport::Heard heard;
        core::say_leftovers(".");
        core::saves::set_lock_ask(before);
        ASSERT_GE(lockwait::told, 0);
        char c = 0;
        EXPECT_EQ(::read(lockwait::told, &c, 1), 1);
        ::close(lockwait::told);
        lockwait::told = -1;
        int st = 0;
        while (::waitpid(-1, &st, 0) > 0) {
        }
        EXPECT_EQ(c, 'g');
        EXPECT_FALSE(fs::exists(left));
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
}

// A look for leftovers running beside a save never takes the file the save has just made, empty
// and not yet locked, for one a cut save left, nor says a running save's file: a process looking
// over and over while this one saves again and again, until both have done their count (so that
// the looks run beside the saves however fast either goes); every save ends saved, its text in
// place, and neither says anything.
TEST_F(LeftoversTest, ALookBesideSavesRemovesNoneOfTheirFiles) {
    constexpr int kSaves = 300, kLooks = 100;
    constexpr auto kBound = std::chrono::seconds(120); // a looker that stopped: the test fails
    struct Shared {
        std::atomic<int> looks{0}, said{0};
        std::atomic<bool> stop{false};
    };
    void* mem = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    Shared* shared = new (mem) Shared;
    put_text("gp.rwl", "earlier\n");
    const pid_t looker = ::fork();
    if (looker == 0) {
        testsupport::Heard heard;
        while (!shared->stop.load()) {
            core::say_leftovers(".");
            shared->said += static_cast<int>(heard.said().size());
            heard.clear();
            ++shared->looks;
        }
        ::_exit(0);
    }
    ASSERT_GT(looker, 0);
    int failed = 0, saves = 0;
    std::vector<std::string> said;
    const auto until = std::chrono::steady_clock::now() + kBound;
    while ((saves < kSaves || shared->looks.load() < kLooks) && std::chrono::steady_clock::now() < until) {
        testsupport::Heard heard;
        core::WholeFile f;
        const std::string text = "save " + std::to_string(++saves) + "\n";
        if (f.open("gp.rwl", false) != 0) {
            ++failed;
        } else {
            std::fputs(text.c_str(), f.stream());
            if (f.commit() != 0 || text_of("gp.rwl") != text)
                ++failed;
        }
        said.insert(said.end(), heard.said().begin(), heard.said().end());
    }
    shared->stop = true;
    int st = 0;
    ASSERT_EQ(::waitpid(looker, &st, 0), looker);
    EXPECT_GE(saves, kSaves);
    EXPECT_GE(shared->looks.load(), kLooks) << "looks beside " << saves << " saves";
    EXPECT_EQ(failed, 0) << "of " << saves << " saves";
    EXPECT_EQ(shared->said.load(), 0) << "texts said by the looks";
    EXPECT_EQ(said, std::vector<std::string>{});
    EXPECT_EQ(names_here(), std::set<std::string>{"gp.rwl"});
    ::munmap(mem, sizeof(Shared));
}

// A stale lock file a save moved aside to take it, left by a program killed in between, holds
// nothing of the user's: a look removes it unsaid. One of a running save (moved aside for a moment
// by a save that took it for stale) and a user's file of a like name stay.
TEST_F(LeftoversTest, ALockFileLeftAsideWhileTakenIsRemoved) {
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string mine = std::to_string(::getpid());
    struct Case {
        std::string name, text;
        bool stays;
    };
    const std::vector<Case> cases = {
        {".gp.rwl.lock.taken-1734480000-77-1", "save lock: pid 1 on elsewhere 1-1-1\n", false},
        {".b.rwl.lock.taken-1734480000-" + mine + "-2",
         "save lock: pid " + mine + " on " + host + " 1-" + mine + "-2\n", true},
        {".notes.taken-1", "my notes\n", true},
        {".gp.rwl.lock.taken-x1", "save lock: pid 1 on elsewhere 1-1-1\n", true},
    };
    for (const Case& c : cases) {
        put_text(c.name, c.text);
        const struct timeval old[2] = {{std::time(nullptr) - 660, 0}, {std::time(nullptr) - 660, 0}};
        if (c.text.find(host) == std::string::npos)
            ASSERT_EQ(::utimes(c.name.c_str(), old), 0);
    }
    testsupport::Heard heard;
    core::say_leftovers(".");
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(c.name), c.stays) << c.name;
}

// A lock file a save killed part-way left ("<name>.lock", its process gone) is named by a start's
// look, in a folder directly within its own too, and removed; a running save's, another machine's
// fresh one, a fresh one of another pid space of this machine (whose number names no process here)
// and files of that name these programs did not make stay, unsaid.
TEST_F(LeftoversTest, ALockFileAKilledSaveLeftIsNamed) {
    ASSERT_TRUE(fs::create_directory("work"));
    ASSERT_TRUE(killed_part_way(
        [] {
            auto* held = new core::WholeFile; // alive while the child waits
            if (held->open("work/new.rwl", true) != 0)
                ::_exit(1);
        },
        false));
    const std::string text = text_of("work/new.rwl.lock");
    const std::string pid = text.substr(15, text.find(' ', 15) - 15);
    put_text("gp.rwl.lock", core::saves::hold_line("1-1-1")); // this process's: running
    put_text("b.rwl.lock", "save lock: pid 4163 on ws2 1-1-1\n");
    // This machine's line, of another pid space and a number no process has here.
    std::string other_space = core::saves::hold_line("1-1-1");
    other_space.replace(15, other_space.find(' ', 15) - 15, "99999999");
    const std::size_t space = other_space.find(" pidns ") + 7;
    other_space.replace(space, other_space.find(' ', space) - space, "pid:[1]");
    put_text("d.rwl.lock", other_space);
    put_text("notes.lock", "");
    put_text("c.lock", "my notes\n");
    const struct timeval old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes("notes.lock", old), 0);
    ASSERT_EQ(::utimes("c.lock", old), 0);
    testsupport::Heard heard;
    core::say_leftovers(".");
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"work/new.rwl.lock: left by a save that did not finish (its "
                                       "save (process " +
                                       pid + ") is gone); removed"});
    EXPECT_EQ(names_here(), (std::set<std::string>{"work", "gp.rwl.lock", "b.rwl.lock", "d.rwl.lock",
                                                   "notes.lock", "c.lock"}));
    EXPECT_EQ(names_here("work"), std::set<std::string>{});
}

// The names a save makes are read back as made, and only those: the kind and the file's own
// name; a name of another program, a user's or a mark without its six characters is none.
TEST(LeftoverNames, OnlyTheSavesOwnNamesAreTaken) {
    using core::saves::LeftName;
    struct Case {
        const char* name;
        bool hidden;
        LeftName::Kind kind;
        const char* own;
    };
    const Case cases[] = {
        {".gp.rwl.saving-Ab12Cd", true, LeftName::saving, "gp.rwl"},
        {".gp.rwl.earlier-Ab12Cd", true, LeftName::earlier, "gp.rwl"},
        {"gp.rwl.earlier-Ab12Cd", false, LeftName::earlier, "gp.rwl"},
        {"gp.rwl.saving-zzzzzz", false, LeftName::saving, "gp.rwl"},
        {"..saving-Ab12Cd", true, LeftName::none, ""},                   // no file's name before the mark
        {".gp.rwl.Xy7k2Q", true, LeftName::none, ""},                    // rsync's while it receives gp.rwl
        {".gp.rwl.swp", true, LeftName::none, ""},                       // an editor's
        {".gp.rwl.saving-Ab12C", true, LeftName::none, ""},              // five characters
        {".gp.rwl.saving-Ab12C!", true, LeftName::none, ""},             // not a letter or digit
        {".gp.rwl.saving-Ab12Cde", true, LeftName::none, ""},            // seven
        {"gp.rwl.saving-Ab12Cd", true, LeftName::none, ""},              // beside a file only hidden
        {".gp.rwl.earlier-Ab12Cd", false, LeftName::earlier, ".gp.rwl"}, // the copy of a hidden file
        {".gp.rwl.saving.Ab12Cd", true, LeftName::none, ""},             // a point, not the mark's dash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LeftName l = core::saves::left_name(c.name, c.hidden);
        EXPECT_EQ(l.kind, c.kind);
        EXPECT_EQ(l.own, c.own);
    }
}

} // namespace
