#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "testing/file_limit.h"
#include "testing/workdir.h"

namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void put_text(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The names in the working folder.
std::set<std::string> names_here() {
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator("."))
        s.insert(e.path().filename().string());
    return s;
}

class WholeFileTest : public testing::Test {
  protected:
    void SetUp() override { dir_.enter("whole_file_"); }
    void TearDown() override { dir_.leave(); }
    testsupport::WorkDir dir_;
};

// Writes `text` through a WholeFile; the errno of open, write or commit.
int write_text(const std::string& name, const std::string& text, bool append) {
    core::WholeFile f;
    if (const int err = f.open(name, append); err != 0)
        return err;
    std::fwrite(text.data(), 1, text.size(), f.stream());
    return f.commit();
}

// A write cut short by the file-size limit (a full disk) leaves the earlier file byte for byte,
// whether it was written anew or appended to (an unended last line included), leaves no file
// beside it, and leaves no file where none was; the same writes within the limit go through.
TEST_F(WholeFileTest, ACutWriteLeavesTheEarlierFile) {
    const std::string earlier = "earlier line 1\nearlier line 2 unended";
    const std::string big(4000, 'x');
    struct Case {
        const char* what;
        bool there, append;
    };
    for (const Case c : {Case{"anew over a file", true, false}, Case{"append", true, true},
                         Case{"anew, no file", false, false}, Case{"append, no file", false, true}}) {
        SCOPED_TRACE(c.what);
        fs::remove("f.rwl");
        if (c.there)
            put_text("f.rwl", earlier);
        const auto before = names_here();
        {
            const testsupport::FileSizeLimit limit(1000);
            EXPECT_EQ(write_text("f.rwl", big, c.append), EFBIG);
        }
        EXPECT_EQ(names_here(), before);
        if (c.there)
            EXPECT_EQ(text_of("f.rwl"), earlier);
        EXPECT_EQ(write_text("f.rwl", "new\n", c.append), 0);
        EXPECT_EQ(text_of("f.rwl"), c.there && c.append ? earlier + "\nnew\n" : "new\n");
    }
}

// The target is respected: a file marked read-only (even for a user the system lets write it)
// and a folder are refused and left as they were; mode and links are kept; a user's own
// "<name>.part" and the other names of the folder are never touched.
TEST_F(WholeFileTest, TheTargetIsRespected) {
    put_text("ro.rwl", "ro\n");
    fs::permissions("ro.rwl", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(write_text("ro.rwl", "new\n", false), EACCES);
    EXPECT_EQ(write_text("ro.rwl", "new\n", true), EACCES);
    EXPECT_EQ(core::may_write("ro.rwl"), EACCES);
    EXPECT_EQ(text_of("ro.rwl"), "ro\n");
    fs::create_directory("folder");
    EXPECT_EQ(write_text("folder", "new\n", false), EISDIR);
    EXPECT_EQ(write_text("no/such/f.rwl", "new\n", false), ENOENT);
    EXPECT_EQ(core::may_write("new.rwl"), 0);
    EXPECT_FALSE(fs::exists("new.rwl"));

    put_text("m.rwl", "m\n");
    fs::permissions("m.rwl", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    put_text("m.rwl.part", "the user's own\n");
    EXPECT_EQ(write_text("m.rwl", "new\n", false), 0);
    EXPECT_EQ(fs::status("m.rwl").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(text_of("m.rwl.part"), "the user's own\n");

    // Through a chain of two links: the linked file gets the text, the links stay links.
    fs::create_directory("data");
    put_text("data/real.rwl", "old\n");
    fs::create_symlink("data/real.rwl", "mid.rwl");
    fs::create_symlink("mid.rwl", "link.rwl");
    EXPECT_EQ(write_text("link.rwl", "new\n", false), 0);
    EXPECT_EQ(write_text("link.rwl", "more\n", true), 0);
    EXPECT_TRUE(fs::is_symlink("link.rwl"));
    EXPECT_TRUE(fs::is_symlink("mid.rwl"));
    EXPECT_EQ(text_of("data/real.rwl"), "new\nmore\n");
    EXPECT_EQ(names_here(), (std::set<std::string>{"ro.rwl", "folder", "m.rwl", "m.rwl.part", "data",
                                                   "mid.rwl", "link.rwl"}));
    fs::permissions("ro.rwl", fs::perms::owner_all);
}

// A file abandoned (or dropped unfinished) leaves the earlier one; two files put in place
// together are both replaced, or, when the second cannot take its name, neither.
TEST_F(WholeFileTest, AbandonedAndTogether) {
    put_text("a.rwl", "a old\n");
    {
        core::WholeFile f;
        ASSERT_EQ(f.open("a.rwl", false), 0);
        std::fputs("a new\n", f.stream());
    }
    EXPECT_EQ(text_of("a.rwl"), "a old\n");

    core::WholeFile a, b;
    ASSERT_EQ(a.open("a.rwl", false), 0);
    ASSERT_EQ(b.open("b.rwl", false), 0);
    std::fputs("a new\n", a.stream());
    std::fputs("b new\n", b.stream());
    // b's name taken by a folder with a file in it before the files are put in place: a is in
    // place when b's rename fails, and gets its earlier file back.
    fs::create_directory("b.rwl");
    put_text("b.rwl/x", "x");
    EXPECT_NE(core::commit_together({&a, &b}), 0);
    EXPECT_EQ(text_of("a.rwl"), "a old\n");
    EXPECT_EQ(names_here(), (std::set<std::string>{"a.rwl", "b.rwl"}));

    fs::remove_all("b.rwl");
    ASSERT_EQ(a.open("a.rwl", false), 0);
    ASSERT_EQ(b.open("b.rwl", false), 0);
    std::fputs("a new\n", a.stream());
    std::fputs("b new\n", b.stream());
    EXPECT_EQ(core::commit_together({&a, &b}), 0);
    EXPECT_EQ(text_of("a.rwl"), "a new\n");
    EXPECT_EQ(text_of("b.rwl"), "b new\n");
    EXPECT_EQ(names_here(), (std::set<std::string>{"a.rwl", "b.rwl"}));
}

// Files put in place together where none was before: when a later one cannot take its name,
// those already in place are removed again, so that no file is left where none was.
TEST_F(WholeFileTest, NewFilesTogetherLeaveNoneWhenOneFails) {
    core::WholeFile c, d, b;
    ASSERT_EQ(c.open("c.rwl", false), 0);
    ASSERT_EQ(d.open("d.rwl", true), 0); // missing: an append writes it anew
    ASSERT_EQ(b.open("b.rwl", false), 0);
    std::fputs("c new\n", c.stream());
    std::fputs("d new\n", d.stream());
    std::fputs("b new\n", b.stream());
    fs::create_directory("b.rwl");
    put_text("b.rwl/x", "x");
    EXPECT_NE(core::commit_together({&c, &d, &b}), 0);
    EXPECT_EQ(names_here(), std::set<std::string>{"b.rwl"});
}

// A chain of links that leads back to itself is refused with ELOOP, and nothing is made.
TEST_F(WholeFileTest, ALoopOfLinksIsRefused) {
    fs::create_symlink("two.rwl", "one.rwl");
    fs::create_symlink("one.rwl", "two.rwl");
    EXPECT_EQ(write_text("one.rwl", "new\n", false), ELOOP);
    EXPECT_EQ(write_text("one.rwl", "new\n", true), ELOOP);
    EXPECT_EQ(core::may_write("one.rwl"), ELOOP);
    EXPECT_EQ(names_here(), (std::set<std::string>{"one.rwl", "two.rwl"}));
    EXPECT_TRUE(fs::is_symlink("one.rwl"));
}

// An append ends an unended last line (by any line end: LF, CR LF, CR) with an LF that is part
// of what it writes: an append that writes nothing, or is abandoned, leaves the file byte for
// byte; an ended, empty or missing file gets no line end.
TEST_F(WholeFileTest, AnAppendEndsTheLastLineOnlyWithWhatItWrites) {
    struct Case {
        const char* before;
        bool unended;
    };
    const Case cases[] = {{"a\nb", true}, {"a\r\nb", true}, {"a\rb", true},
                          {"x", true},    {"a\n", false},   {"a\r\n", false},
                          {"a\r", false}, {"", false},      {"a\r\r\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.before)));
        put_text("f.rwl", c.before);
        EXPECT_EQ(write_text("f.rwl", "", true), 0);
        EXPECT_EQ(text_of("f.rwl"), c.before);
        {
            core::WholeFile f;
            ASSERT_EQ(f.open("f.rwl", true), 0);
            std::fputs("dropped\n", f.stream());
            f.abandon();
        }
        EXPECT_EQ(text_of("f.rwl"), c.before);
        EXPECT_EQ(write_text("f.rwl", "c\n", true), 0);
        EXPECT_EQ(text_of("f.rwl"), std::string(c.before) + (c.unended ? "\n" : "") + "c\n");
    }
    fs::remove("f.rwl");
    EXPECT_EQ(write_text("f.rwl", "", true), 0);
    EXPECT_EQ(text_of("f.rwl"), "");
    EXPECT_EQ(names_here(), std::set<std::string>{"f.rwl"});
}

// Runs `act` in a child process as the user nobody (uid and gid 65534, no other groups), so that
// the system's permissions apply as they do to a user; its result (0..254), or -1 when the child
// cannot become that user.
int as_nobody(const std::function<int()>& act) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(255);
        ::_exit(act() & 0xff);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

// A user's permissions, tried as the user nobody: a file that user may write but not read
// (mode 0200) takes an append, its last byte unread (no line end guessed); a file the user may
// write in a folder the user may not is refused up front for a new text (its temporary could not
// be made beside it) with the errno the writer meets, but takes an append; and a file of another
// user with set-id bits, replaced by this user (who cannot give it back to its owner), keeps its
// mode without those bits.
TEST_F(WholeFileTest, TheUsersPermissionsDecide) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    ASSERT_EQ(::chmod(".", 0777), 0);
    constexpr uid_t nobody = 65534;

    put_text("w_only.rwl", "a\nb");
    ASSERT_EQ(::chown("w_only.rwl", nobody, nobody), 0);
    ASSERT_EQ(::chmod("w_only.rwl", 0200), 0);
    const int appended = as_nobody([] { return write_text("w_only.rwl", "c\n", true); });
    ASSERT_NE(appended, -1) << "cannot act as nobody";
    EXPECT_EQ(appended, 0);
    EXPECT_EQ(text_of("w_only.rwl"), "a\nbc\n");

    fs::create_directory("shut");
    put_text("shut/f.rwl", "old\n");
    ASSERT_EQ(::chown("shut/f.rwl", nobody, nobody), 0);
    ASSERT_EQ(::chmod("shut", 0755), 0);
    EXPECT_EQ(as_nobody([] { return core::may_write("shut/f.rwl"); }), EACCES);
    EXPECT_EQ(as_nobody([] { return write_text("shut/f.rwl", "new\n", false); }), EACCES);
    EXPECT_EQ(as_nobody([] { return core::may_write("shut/f.rwl", true); }), 0);
    EXPECT_EQ(as_nobody([] { return write_text("shut/f.rwl", "more\n", true); }), 0);
    EXPECT_EQ(text_of("shut/f.rwl"), "old\nmore\n");
    EXPECT_EQ(as_nobody([] { return core::may_write("shut/new.rwl"); }), EACCES);

    put_text("setid.rwl", "old\n");
    ASSERT_EQ(::chmod("setid.rwl", 06666), 0);
    EXPECT_EQ(as_nobody([] { return write_text("setid.rwl", "new\n", false); }), 0);
    struct stat st {};
    ASSERT_EQ(::stat("setid.rwl", &st), 0);
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(text_of("setid.rwl"), "new\n");
    // Where the owner is given back (root may), the set-id bits stay the file's.
    ASSERT_EQ(::chown("setid.rwl", 0, 0), 0);
    ASSERT_EQ(::chmod("setid.rwl", 06640), 0);
    EXPECT_EQ(write_text("setid.rwl", "root's\n", false), 0);
    ASSERT_EQ(::stat("setid.rwl", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 06640u);
}

// A link whose text is longer than the size it reports (the system's links to open files
// report 64) is read whole: the file it leads to is written, and no file is made under a name
// cut from its text.
TEST_F(WholeFileTest, ALongLinkIsFollowedWhole) {
    const std::string deep = std::string(100, 'd') + "/" + std::string(100, 'e');
    fs::create_directories(deep);
    put_text(deep + "/f.rwl", "old\n");
    const int fd = ::open((deep + "/f.rwl").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    EXPECT_EQ(write_text(link, "new\n", false), 0);
    ::close(fd);
    EXPECT_EQ(text_of(deep + "/f.rwl"), "new\n");
    EXPECT_EQ(names_here(), std::set<std::string>{std::string(100, 'd')});
}

// A name as long as the system allows for one name (255 characters): the file beside it and
// the earlier file's second name, both made from it, are cut to fit, so the file is written,
// replaced (alone and together with another) and appended to, with nothing left beside it.
TEST_F(WholeFileTest, TheLongestNameIsWritten) {
    const std::string name(255, 'n');
    EXPECT_EQ(write_text(name, "first\n", false), 0);
    EXPECT_EQ(write_text(name, "second\n", false), 0);
    EXPECT_EQ(text_of(name), "second\n");
    put_text("b.rwl", "b old\n");
    core::WholeFile a, b;
    ASSERT_EQ(a.open(name, false), 0);
    ASSERT_EQ(b.open("b.rwl", false), 0);
    std::fputs("third\n", a.stream());
    std::fputs("b new\n", b.stream());
    EXPECT_EQ(core::commit_together({&a, &b}), 0);
    EXPECT_EQ(write_text(name, "more\n", true), 0);
    EXPECT_EQ(text_of(name), "third\nmore\n");
    EXPECT_EQ(text_of("b.rwl"), "b new\n");
    EXPECT_EQ(names_here(), (std::set<std::string>{name, "b.rwl"}));
}

TEST(WholeFileText, KeptText) {
    EXPECT_EQ(core::kept_text("gp.src", true), "gp.src: the earlier file is kept");
    EXPECT_EQ(core::kept_text("gp.src", false), "gp.src: nothing was written");
}

} // namespace
