// A new file on a disk without second names takes its name by a rename that never replaces a file
// (or, where the disk does no such rename, once the name is seen free); a mode a disk cannot keep
// is said once a run for that disk.
#include "core/whole_file.h"

#include "core/leftovers.h"
#include "core/message.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "testing/heard.h"
#include "testing/save_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace savetest;

// The rename that never replaces, imitated while a Rename lives: it answers `err` as a disk that
// does no such rename does (0: the system's own), and where `appear` holds a text, a program that
// takes no lock (an editor) puts the target with that text first, between the look and the rename.
int rename_err = 0;
std::string appear;
int rename_calls = 0;
int imitated_rename(const char* from, const char* to) {
    ++rename_calls;
    if (!appear.empty())
        put_text(to, appear);
    if (rename_err != 0) {
        errno = rename_err;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
class Rename {
  public:
    Rename(int err, const std::string& text) {
        rename_err = err, appear = text, rename_calls = 0;
        old_ = core::saves::set_rename_call(imitated_rename);
    }
    Rename(const Rename&) = delete;
    Rename& operator=(const Rename&) = delete;
    ~Rename() {
        core::saves::set_rename_call(old_);
        appear.clear();
    }

  private:
    core::saves::RenameCall old_;
};

class WholeFileDiskTest : public SaveTest {};

const std::string kMade =
    "f.rwl: a file of that name appeared while this save wrote it (another program's or another "
    "save's); it is kept and this save wrote nothing - save again to add to it";

// An append to a missing file on a disk without second names (FAT answers EPERM to link), its
// rename the system's own or refused as such disks refuse it: with the name free it is saved; with
// a file an editor put there after the save's first look, the save is refused in words and the
// editor's file stays as it is, nothing left beside it. Any other failure of the rename is the
// save's errno, nothing made.
TEST_F(WholeFileDiskTest, ANewFileNeverReplacesAFileMadeMeanwhile) {
    struct Case {
        const char* what;
        int err;
    };
    for (const Case c :
         {Case{"the system's own", 0}, Case{"refused: EINVAL", EINVAL}, Case{"refused: ENOSYS", ENOSYS},
          Case{"refused: EOPNOTSUPP", EOPNOTSUPP}, Case{"an I/O error", EIO}}) {
        for (const bool made : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (made ? ", a file made meanwhile" : ", the name free"));
            fs::remove("f.rwl");
            const Disk disk(EPERM, 0, 0);
            const Rename rename(c.err, "");
            testsupport::Heard heard;
            core::WholeFile f;
            ASSERT_EQ(f.open("f.rwl", true), 0);
            std::fputs("ours\n", f.stream());
            if (made)
                put_text("f.rwl", "editor\n");
            const int got = f.commit();
            EXPECT_EQ(rename_calls, 1);
            if (c.err == EIO) {
                EXPECT_EQ(got, EIO);
                EXPECT_FALSE(f.busy());
                EXPECT_EQ(heard.said(), std::vector<std::string>{});
            } else if (made) {
                EXPECT_EQ(got, EBUSY);
                EXPECT_TRUE(f.busy());
                EXPECT_EQ(heard.said(), std::vector<std::string>{kMade});
            } else {
                EXPECT_EQ(got, 0);
                EXPECT_EQ(heard.said(), std::vector<std::string>{});
            }
            // What the name holds after: the editor's file, ours, or nothing (the rename failed).
            const std::string left = made ? "editor\n" : c.err == EIO ? "" : "ours\n";
            EXPECT_EQ(names_here(), left.empty() ? std::set<std::string>{} : std::set<std::string>{"f.rwl"});
            if (!left.empty())
                EXPECT_EQ(text_of("f.rwl"), left);
        }
    }
}

// A file an editor puts under the name between the save's look and its rename is kept: the rename
// itself refuses to replace it (where the disk does it), not only a look before it; where the disk
// refuses such a rename, the look sees the file. Both appends to a missing file and texts read and
// written anew from it (open_alone).
TEST_F(WholeFileDiskTest, AFileMadeAtTheRenameIsNotReplaced) {
    for (const int err : {0, EINVAL}) {
        for (const bool append : {true, false}) {
            SCOPED_TRACE(std::string(err == 0 ? "the system's own" : "refused") +
                         (append ? ", append" : ", anew"));
            fs::remove("f.rwl");
            const Disk disk(EPERM, 0, 0);
            const Rename rename(err, "editor\n");
            testsupport::Heard heard;
            core::WholeFile f;
            ASSERT_EQ(append ? f.open("f.rwl", true) : f.open_alone("f.rwl", false), 0);
            std::fputs("ours\n", f.stream());
            EXPECT_EQ(f.commit(), EBUSY);
            EXPECT_EQ(rename_calls, 1);
            EXPECT_EQ(heard.said(), std::vector<std::string>{kMade});
            EXPECT_EQ(text_of("f.rwl"), "editor\n");
            EXPECT_EQ(names_here(), std::set<std::string>{"f.rwl"});
        }
    }
}

// A disk that keeps no mode is said so once a run: the first save onto it names the file and the
// mode lost; later saves of that file, of another file and into another folder of the disk say
// nothing; the first save onto another disk (a memory disk beside the test's) says it again, once.
TEST_F(WholeFileDiskTest, AModeLostIsSaidOnceForEachDisk) {
    struct stat here {};
    struct stat shm {};
    ASSERT_EQ(::stat(".", &here), 0);
    if (::stat("/dev/shm", &shm) != 0 || shm.st_dev == here.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no writable memory disk at /dev/shm beside the test's disk to be another disk";
    std::string other = "/dev/shm/whole_file_other_XXXXXX";
    ASSERT_NE(::mkdtemp(other.data()), nullptr);
    const std::string o = other + "/o.rwl";
    fs::create_directory("sub");
    for (const std::string& name :
         {std::string("a.rwl"), std::string("b.rwl"), std::string("sub/c.rwl"), o}) {
        put_text(name, "old\n");
        ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    }
    const Disk disk(0, 0, ENOSYS);
    core::forget_modes_said();
    testsupport::Heard heard;
    const auto lost = [](const std::string& name) {
        return std::vector<std::string>{name + ": could not keep its mode 0640 (the disk keeps none: " +
                                        std::strerror(ENOSYS) + "; not said again for this disk)"};
    };
    struct Save {
        std::string name;
        bool append;
        std::vector<std::string> said;
    };
    for (const Save& s : {Save{"a.rwl", false, lost("a.rwl")}, Save{"a.rwl", true, {}},
                          Save{"b.rwl", false, {}}, Save{"sub/c.rwl", false, {}}, Save{o, true, lost(o)},
                          Save{o, false, {}}, Save{"b.rwl", true, {}}}) {
        SCOPED_TRACE(s.name + (s.append ? ", append" : ", anew"));
        heard.clear();
        EXPECT_EQ(write_text(s.name, "new\n", s.append), 0);
        EXPECT_EQ(heard.said(), s.said);
    }
    EXPECT_EQ(text_of(o), "new\n");
    std::error_code ec;
    fs::remove_all(other, ec);
}

// On a disk that keeps no mode, the loss is said once the file is in place, so that a box that waits
// for a key leaves no text of the save beside the file (a user who closes the program there loses
// nothing): for a save alone and for a set of files put in place together, whose second file on
// the same disk says nothing.
TEST_F(WholeFileDiskTest, AModeLostIsSaidOnceTheFileIsInPlace) {
    for (const char* name : {"a.rwl", "b.rwl"}) {
        put_text(name, "old\n");
        ASSERT_EQ(::chmod(name, 0640), 0);
    }
    const Disk disk(0, 0, ENOSYS);
    struct Seen {
        std::string said;
        std::set<std::string> names;
        std::string a, b;
    };
    std::vector<Seen> seen;
    core::set_message_listener([&seen](const std::string& t) {
        seen.push_back({t, names_here(), text_of("a.rwl"), text_of("b.rwl")});
    });
    core::forget_modes_said();
    EXPECT_EQ(write_text("a.rwl", "alone\n", false), 0);
    ASSERT_EQ(::chmod("a.rwl", 0640), 0); // the disk imitated kept none: the file has the new file's mode
    core::forget_modes_said();
    core::WholeFile a, b;
    ASSERT_EQ(a.open("a.rwl", false), 0);
    ASSERT_EQ(b.open("b.rwl", false), 0);
    std::fputs("set a\n", a.stream());
    std::fputs("set b\n", b.stream());
    EXPECT_EQ(core::commit_together({&a, &b}), 0);
    core::set_message_listener({});
    const std::string lost =
        "a.rwl: could not keep its mode 0640 (the disk keeps none: " + std::string(std::strerror(ENOSYS)) +
        "; not said again for this disk)";
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.said, lost);
        EXPECT_EQ(s.names, (std::set<std::string>{"a.rwl", "b.rwl"}));
    }
    EXPECT_EQ(seen[0].a, "alone\n");
    EXPECT_EQ(seen[0].b, "old\n");
    EXPECT_EQ(seen[1].a, "set a\n");
    EXPECT_EQ(seen[1].b, "set b\n");
}

} // namespace
