#include "core/whole_file.h"

#include "core/leftovers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "testing/file_limit.h"
#include "testing/heard.h"
#include "testing/save_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace savetest;

class WholeFileTest : public SaveTest {
  protected:
    // A save cut short by the file-size limit (a full disk), anew or appended, over a file holding
    // `earlier` or where none was: the earlier file stays byte for byte, or no file where none was,
    // and nothing is left beside it; the same save within the limit then goes through. The save
    // says why it failed whether the text is cut at the flush at its end or, longer than a
    // stream's buffer, at a write while it is written (the stream keeps the first failure's errno).
    static void expect_cut_saves_leave_the_earlier_file(const std::string& earlier) {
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
            for (const std::size_t size : {4000, 200000}) {
                const testsupport::FileSizeLimit limit(1000);
                EXPECT_EQ(write_text("f.rwl", std::string(size, 'x'), c.append), EFBIG) << size;
            }
            EXPECT_EQ(names_here(), before);
            if (c.there) {
                EXPECT_EQ(text_of("f.rwl"), earlier);
            }
            EXPECT_EQ(write_text("f.rwl", "new\n", c.append), 0);
            EXPECT_EQ(text_of("f.rwl"), c.there && c.append ? earlier + "\nnew\n" : "new\n");
            EXPECT_EQ(names_here(), std::set<std::string>{"f.rwl"});
        }
    }
};

// A write cut short by the file-size limit (a full disk) leaves the earlier file byte for byte,
// whether it was written anew or appended to (an unended last line included), leaves no file
// beside it, and leaves no file where none was; the same writes within the limit go through.
TEST_F(WholeFileTest, ACutWriteLeavesTheEarlierFile) {
    expect_cut_saves_leave_the_earlier_file("earlier line 1\nearlier line 2 unended");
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

// A failure before an earlier file's turn leaves no second name of it behind: b (new) cannot
// take its name, so a (whose earlier file got a second name to give back) is never replaced,
// and the folder holds what it held.
TEST_F(WholeFileTest, ASecondNameIsRemovedWhenTheFileWasNotReplaced) {
    put_text("a.rwl", "a old\n");
    core::WholeFile b, a;
    ASSERT_EQ(b.open("b.rwl", false), 0);
    ASSERT_EQ(a.open("a.rwl", false), 0);
    std::fputs("b new\n", b.stream());
    std::fputs("a new\n", a.stream());
    fs::create_directory("b.rwl");
    put_text("b.rwl/x", "x");
    EXPECT_NE(core::commit_together({&b, &a}), 0);
    EXPECT_EQ(text_of("a.rwl"), "a old\n");
    EXPECT_EQ(a.left_text(), "a.rwl: the earlier file is kept");
    EXPECT_EQ(b.left_text(), "b.rwl: nothing was written");
    EXPECT_EQ(names_here(), (std::set<std::string>{"a.rwl", "b.rwl"}));
}

// An append is written beside the file with the earlier text: until the commit the file holds
// its earlier text whole (a program killed part-way leaves it so), then it is replaced at once;
// a relative link in a subfolder leads to the file beside it there, not in the working folder.
TEST_F(WholeFileTest, AnAppendReplacesTheFileAtOnce) {
    fs::create_directory("sub");
    put_text("sub/real.rwl", "line 1\n");
    fs::create_symlink("real.rwl", "sub/link.rwl");
    core::WholeFile f;
    ASSERT_EQ(f.open("sub/link.rwl", true), 0);
    std::fputs("line 2\n", f.stream());
    ASSERT_EQ(std::fflush(f.stream()), 0);
    EXPECT_EQ(text_of("sub/real.rwl"), "line 1\n");
    EXPECT_EQ(f.commit(), 0);
    EXPECT_EQ(text_of("sub/real.rwl"), "line 1\nline 2\n");
    EXPECT_TRUE(fs::is_symlink("sub/link.rwl"));
    EXPECT_EQ(names_here("sub"), (std::set<std::string>{"real.rwl", "link.rwl"}));
    EXPECT_EQ(names_here(), std::set<std::string>{"sub"});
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

// An append ends an unended last line (by any line end: LF, CR LF, CR) with an LF, or a CR LF
// when asked, that is part of what it writes: an append that writes nothing, or is abandoned,
// leaves the file byte for byte; an ended, empty or missing file gets no line end.
TEST_F(WholeFileTest, AnAppendEndsTheLastLineOnlyWithWhatItWrites) {
    struct Case {
        const char* before;
        bool unended;
    };
    const Case cases[] = {{"a\nb", true}, {"a\r\nb", true}, {"a\rb", true},
                          {"x", true},    {"a\n", false},   {"a\r\n", false},
                          {"a\r", false}, {"", false},      {"a\r\r\n", false}};
    for (const bool crlf : {false, true}) {
        const std::string end = crlf ? "\r\n" : "\n";
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::string(c.before)) + (crlf ? " CR LF" : " LF"));
            put_text("f.rwl", c.before);
            EXPECT_EQ(write_text("f.rwl", "", true, crlf), 0);
            EXPECT_EQ(text_of("f.rwl"), c.before);
            {
                core::WholeFile f;
                ASSERT_EQ(f.open("f.rwl", true, crlf), 0);
                std::fputs("dropped\n", f.stream());
                f.abandon();
            }
            EXPECT_EQ(text_of("f.rwl"), c.before);
            EXPECT_EQ(write_text("f.rwl", "c" + end, true, crlf), 0);
            EXPECT_EQ(text_of("f.rwl"), std::string(c.before) + (c.unended ? end : "") + "c" + end);
        }
    }
    fs::remove("f.rwl");
    EXPECT_EQ(write_text("f.rwl", "", true), 0);
    EXPECT_EQ(text_of("f.rwl"), "");
    EXPECT_EQ(names_here(), std::set<std::string>{"f.rwl"});
}

// A user's permissions, tried as the user nobody: a file that user may write but not read
// (mode 0200) is refused an append (its earlier text, and whether its last line is ended, cannot
// be known) and left as it was; and a file of another user with set-id bits, replaced by this
// user (who cannot give it back to its owner but is in its group), keeps its mode without those
// bits.
TEST_F(WholeFileTest, TheUsersPermissionsDecide) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_EQ(::chmod(".", 0777), 0);
    constexpr uid_t nobody = 65534;

    put_text("w_only.rwl", "a\nb");
    ASSERT_EQ(::chown("w_only.rwl", nobody, nobody), 0);
    ASSERT_EQ(::chmod("w_only.rwl", 0200), 0);
    const int appended = as_nobody([] { return write_text("w_only.rwl", "c\n", true); });
    ASSERT_NE(appended, -1) << "cannot act as nobody";
    EXPECT_EQ(appended, EACCES);
    EXPECT_EQ(as_nobody([] { return core::may_write("w_only.rwl", true); }), EACCES);
    ASSERT_EQ(::chmod("w_only.rwl", 0600), 0);
    EXPECT_EQ(text_of("w_only.rwl"), "a\nb");

    put_text("setid.rwl", "old\n");
    ASSERT_EQ(::chown("setid.rwl", 0, nobody), 0);
    ASSERT_EQ(::chmod("setid.rwl", 06666), 0);
    EXPECT_EQ(as_nobody([] { return write_text("setid.rwl", "new\n", false); }), 0);
    struct stat st = stat_of("setid.rwl");
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(text_of("setid.rwl"), "new\n");
    // Where the owner is given back (root may), the set-id bits stay the file's.
    ASSERT_EQ(::chown("setid.rwl", 0, 0), 0);
    ASSERT_EQ(::chmod("setid.rwl", 06640), 0);
    EXPECT_EQ(write_text("setid.rwl", "root's\n", false), 0);
    EXPECT_EQ(stat_of("setid.rwl").st_mode & 07777, 06640u);
}

// A file the user may write where no file can be put beside it to take its name -- in a folder
// the user may not write, or another user's file in a sticky folder -- is written in place: the
// same file (owner, mode, links) gets the new text, an append ends its unended last line, a cut
// write gives it back its earlier text byte for byte, the copy of the earlier text is removed
// each time, and an unreadable one (whose earlier text could not be kept) is refused first. A new
// file there is refused as the folder refuses it; a new file of the user's own in a sticky folder
// is written as usual.
TEST_F(WholeFileTest, AFileWhoseFolderTakesNoFileBesideIsWrittenInPlace) {
    SAVETEST_NEEDS_ROOT();
    constexpr uid_t nobody = 65534;
    ASSERT_TRUE(shut_folder());
    fs::create_directory("sticky");
    ASSERT_EQ(::chmod("sticky", 01777), 0);
    for (const char* f : {"shut/f.rwl", "sticky/f.rwl"}) {
        SCOPED_TRACE(f);
        const std::string name = f;
        put_text(name, "old line 1\nold line 2\n");
        ASSERT_EQ(::chmod(f, 0666), 0); // root's file, anyone may write it
        const ino_t inode = stat_of(name).st_ino;
        EXPECT_EQ(as_nobody([&] { return core::may_write(name); }), 0);
        EXPECT_EQ(as_nobody([&] {
                      const testsupport::FileSizeLimit limit(30);
                      return write_text(name, std::string(100, 'x'), false);
                  }),
                  EFBIG);
        EXPECT_EQ(text_of(name), "old line 1\nold line 2\n");
        EXPECT_EQ(as_nobody([&] { return write_text(name, "new", false); }), 0);
        EXPECT_EQ(text_of(name), "new");
        // An append of nothing takes back the line end it put first, LF or CR LF.
        for (const bool crlf : {false, true})
            EXPECT_EQ(as_nobody([&] { return write_text(name, "", true, crlf); }), 0);
        EXPECT_EQ(text_of(name), "new");
        EXPECT_EQ(as_nobody([&] { return write_text(name, "more\n", true); }), 0);
        EXPECT_EQ(text_of(name), "new\nmore\n");
        const struct stat st = stat_of(name);
        EXPECT_EQ(st.st_ino, inode);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
    }
    EXPECT_EQ(names_here("shut"), std::set<std::string>{"f.rwl"});
    EXPECT_EQ(names_here("sticky"), std::set<std::string>{"f.rwl"});
    EXPECT_EQ(names_here(keep_folder("shut")), std::set<std::string>{});
    EXPECT_EQ(names_here(keep_folder("sticky")), std::set<std::string>{});
    EXPECT_EQ(as_nobody([] { return write_text("shut/new.rwl", "new\n", false); }), EACCES);
    EXPECT_EQ(as_nobody([] { return core::may_write("shut/new.rwl"); }), EACCES);
    EXPECT_EQ(as_nobody([] { return write_text("sticky/mine.rwl", "mine\n", false); }), 0);
    EXPECT_EQ(stat_of("sticky/mine.rwl").st_uid, nobody);
    // Put in place together with a file that then cannot take its name: given back whole.
    EXPECT_EQ(as_nobody([] {
                  core::WholeFile a, b;
                  if (a.open("shut/f.rwl", false) != 0 || b.open("taken.rwl", false) != 0)
                      return 100;
                  std::fputs("lost\n", a.stream());
                  std::fputs("b\n", b.stream());
                  fs::create_directory("taken.rwl");
                  put_text("taken.rwl/x", "x");
                  return core::commit_together({&a, &b}) != 0 &&
                                 a.left_text() == "shut/f.rwl: the earlier file is kept"
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(text_of("shut/f.rwl"), "new\nmore\n");
    ASSERT_EQ(::chmod("shut/f.rwl", 0222), 0);
    EXPECT_EQ(as_nobody([] { return core::may_write("shut/f.rwl"); }), EACCES);
    EXPECT_EQ(as_nobody([] { return write_text("shut/f.rwl", "lost\n", false); }), EACCES);
    ASSERT_EQ(::chmod("shut/f.rwl", 0644), 0);
    EXPECT_EQ(text_of("shut/f.rwl"), "new\nmore\n");
}

// A file written in place that is larger than the pieces its earlier text is copied in, cut
// short by a full disk part-way through a write anew or an append, gets its earlier text back
// byte for byte (an unended last line included) from the copy, which is then removed; done
// again within the limit, each save goes through.
TEST_F(WholeFileTest, ALargeFileCutInPlaceIsGivenBackWhole) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_TRUE(shut_folder());
    std::string earlier;
    for (int k = 0; earlier.size() < 200000; ++k)
        earlier += "gp" + std::to_string(k % 1000) + " 1950   100   200   300\n";
    earlier += "gp999 1960 unended";
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "anew");
        put_text("shut/big.rwl", earlier);
        ASSERT_EQ(::chmod("shut/big.rwl", 0666), 0);
        // 300,000 bytes in lines, as a writer puts them; the errno of the write that fails.
        EXPECT_EQ(as_nobody([append] {
                      const testsupport::FileSizeLimit limit(250000);
                      core::WholeFile f;
                      if (const int err = f.open("shut/big.rwl", append); err != 0)
                          return err;
                      const std::string line = std::string(99, 'x') + "\n";
                      for (int k = 0; k < 3000; ++k)
                          if (std::fputs(line.c_str(), f.stream()) == EOF)
                              return errno;
                      return f.commit();
                  }),
                  EFBIG);
        EXPECT_EQ(text_of("shut/big.rwl"), earlier);
        EXPECT_EQ(names_here(keep_folder("shut")), std::set<std::string>{});
        EXPECT_EQ(as_nobody([append] { return write_text("shut/big.rwl", "new\n", append); }), 0);
        EXPECT_EQ(text_of("shut/big.rwl"), append ? earlier + "\nnew\n" : "new\n");
    }
    EXPECT_EQ(names_here("shut"), std::set<std::string>{"big.rwl"});
}

// A shared file stays shared: a group member who replaces root:<group> 0664 (and cannot give
// the file back to root) keeps its group, not the user's own; a new file in a set-group-id
// folder gets the folder's group; a new file's mode is what the system makes of 0666 (the
// process's mask), not that of a private temporary.
TEST_F(WholeFileTest, GroupAndModeOfSharedFiles) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_EQ(::chmod(".", 0777), 0);
    constexpr gid_t group = 100;
    put_text("shared.rwl", "old\n");
    ASSERT_EQ(::chown("shared.rwl", 0, group), 0);
    ASSERT_EQ(::chmod("shared.rwl", 0664), 0);
    ASSERT_EQ(as_nobody([] { return write_text("shared.rwl", "new\n", false); }, {group}), 0);
    struct stat st = stat_of("shared.rwl");
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(text_of("shared.rwl"), "new\n");
    ASSERT_EQ(as_nobody([] { return write_text("shared.rwl", "more\n", true); }, {group}), 0);
    EXPECT_EQ(stat_of("shared.rwl").st_gid, group);

    fs::create_directory("team");
    ASSERT_EQ(::chown("team", 0, group), 0);
    ASSERT_EQ(::chmod("team", 02777), 0);
    const mode_t mask = ::umask(002);
    EXPECT_EQ(write_text("team/new.rwl", "new\n", false), 0);
    EXPECT_EQ(as_nobody([] { return write_text("team/theirs.rwl", "new\n", false); }), 0);
    ::umask(mask);
    st = stat_of("team/new.rwl");
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(stat_of("team/theirs.rwl").st_gid, group);
}

constexpr const char* kAcl = "system.posix_acl_access";

// Gives the file `p` an access list, as the system stores it (version 2, then entries of tag,
// permissions (16 bits each) and id (32 bits), little-endian): owner rw, user nobody rw, group
// `group`, mask rw, other `other`. False where the file system keeps none.
bool set_access_list(const std::string& p, unsigned group, unsigned other) {
    constexpr unsigned kNoId = 0xffffffffu;
    std::string acl("\x02\x00\x00\x00", 4);
    for (const auto& [tag, perm, id] :
         {std::tuple{0x01u, 6u, kNoId}, std::tuple{0x02u, 6u, 65534u}, std::tuple{0x04u, group, kNoId},
          std::tuple{0x10u, 6u, kNoId}, std::tuple{0x20u, other, kNoId}})
        for (const auto& [v, bytes] : {std::pair{tag, 2}, std::pair{perm, 2}, std::pair{id, 4}})
            for (int k = 0; k < bytes; ++k)
                acl += static_cast<char>((v >> (8 * k)) & 0xff);
    return ::setxattr(p.c_str(), kAcl, acl.data(), acl.size(), 0) == 0;
}

// The value of the attribute `key` of the file `p` ("" when it has none).
std::string attr_of(const std::string& p, const char* key) {
    std::string v(256, '\0');
    const ssize_t n = ::getxattr(p.c_str(), key, v.data(), v.size());
    v.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return v;
}

// A replaced or appended file keeps its extended attributes, its access list among them (set
// as the system stores it); an access list the new file would take from its folder's default
// list is not added to a file that had none. Skipped where the file system keeps none.
TEST_F(WholeFileTest, AttributesAndAccessListsAreKept) {
    put_text("f.rwl", "old\n");
    const std::string note = "measured by hand";
    if (::setxattr("f.rwl", "user.note", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "no extended attributes here";
    const bool with_acl = set_access_list("f.rwl", 4, 4);
    const std::string acl_before = attr_of("f.rwl", kAcl);
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "anew");
        EXPECT_EQ(write_text("f.rwl", "new\n", append), 0);
        EXPECT_EQ(attr_of("f.rwl", "user.note"), note);
        if (with_acl) {
            EXPECT_EQ(attr_of("f.rwl", kAcl), acl_before);
        }
    }
    EXPECT_EQ(text_of("f.rwl"), "new\nnew\n");
}

// A user in no group of a shared file (root:users 0660) who may write it by an access list
// cannot give a file put beside it that group: the file is written in place, so it keeps its
// owner, group, mode and access list, and nothing is left beside it or in the keep folder.
TEST_F(WholeFileTest, AGroupTheUserCannotGiveIsKeptByWritingInPlace) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_EQ(::chmod(".", 0777), 0);
    constexpr gid_t users = 100;
    put_text("shared.rwl", "old\n");
    ASSERT_EQ(::chown("shared.rwl", 0, users), 0);
    if (!set_access_list("shared.rwl", 6, 0))
        GTEST_SKIP() << "no access lists here";
    ASSERT_EQ(stat_of("shared.rwl").st_mode & 07777, 0660u);
    const std::string acl = attr_of("shared.rwl", kAcl);
    const ino_t inode = stat_of("shared.rwl").st_ino;
    EXPECT_EQ(as_nobody([] { return core::may_write("shared.rwl"); }), 0);
    EXPECT_EQ(as_nobody([] { return write_text("shared.rwl", "new\n", false); }), 0);
    EXPECT_EQ(as_nobody([] { return write_text("shared.rwl", "more\n", true); }), 0);
    const struct stat st = stat_of("shared.rwl");
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, users);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(attr_of("shared.rwl", kAcl), acl);
    EXPECT_EQ(text_of("shared.rwl"), "new\nmore\n");
    EXPECT_EQ(names_here(), std::set<std::string>{"shared.rwl"});
    EXPECT_EQ(names_here(keep_folder(".")), std::set<std::string>{});
}

// An attribute the user may not give a file put beside it (a file capability) is said, not
// dropped in silence; the save itself goes through.
TEST_F(WholeFileTest, AnAttributeThatCannotBeKeptIsSaid) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_EQ(::chmod(".", 0777), 0);
    put_text("cap.rwl", "old\n");
    ASSERT_EQ(::chown("cap.rwl", 65534, 65534), 0);
    // Revision 2, effective; permitted: the capability to bind low ports (bit 10).
    const unsigned char cap[20] = {0x01, 0, 0, 0x02, 0, 0x04};
    if (::setxattr("cap.rwl", "security.capability", cap, sizeof cap, 0) != 0)
        GTEST_SKIP() << "no file capabilities here";
    EXPECT_EQ(as_nobody([] {
                  testsupport::Heard heard;
                  const int err = write_text("cap.rwl", "new\n", false);
                  return err == 0 && heard.said() == std::vector<std::string>{"cap.rwl: could not keep "
                                                                              "security.capability"}
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(text_of("cap.rwl"), "new\n");
}

// Two saves of one file at once never mix their texts. While a save writes it in place, another
// save of it (in place or beside it, anew or appended) is refused and said, and the file is left
// to the running save, which ends whole; then the other save goes through. A save written in
// place is refused while a save beside it runs; two saves beside it both put a whole file in
// place, the later one last.
TEST_F(WholeFileTest, TwoSavesOfOneFileAtOnceDoNotMix) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_TRUE(shut_folder());
    put_text("shut/gp.rwl", "earlier\n");
    ASSERT_EQ(::chmod("shut/gp.rwl", 0666), 0);
    const std::string busy = "shut/gp.rwl: being written by another save (the file is locked); this save "
                             "wrote nothing - save again once that one is done";
    // The other save's result, and whether it said `busy` and nothing else.
    const auto other_save = [&](bool append) {
        testsupport::Heard heard;
        const int err = write_text("shut/gp.rwl", "other\n", append);
        return err == EBUSY && heard.said() == std::vector<std::string>{busy} ? 0 : 1;
    };
    core::WholeFile* running = nullptr;
    {
        Child first(
            [&] {
                running = new core::WholeFile; // alive while the child waits
                if (running->open("shut/gp.rwl", false) != 0)
                    ::_exit(1);
                std::fputs(std::string(3000, 'a').c_str(), running->stream());
                std::fflush(running->stream());
            },
            true,
            [&] {
                std::fputs("\nfirst's end\n", running->stream());
                ::_exit(running->commit() == 0 ? 0 : 2);
            });
        ASSERT_TRUE(first.reached());
        for (const bool append : {false, true}) {
            SCOPED_TRACE(append ? "append" : "anew");
            EXPECT_EQ(as_nobody([&] { return other_save(append); }), 0); // in place
            EXPECT_EQ(other_save(append), 0);                            // beside it (root)
        }
        EXPECT_EQ(first.finish(), 0);
    }
    EXPECT_EQ(text_of("shut/gp.rwl"), std::string(3000, 'a') + "\nfirst's end\n");
    EXPECT_EQ(as_nobody([] { return write_text("shut/gp.rwl", "second\n", true); }), 0);
    EXPECT_EQ(text_of("shut/gp.rwl"), std::string(3000, 'a') + "\nfirst's end\nsecond\n");

    core::WholeFile a, b;
    ASSERT_EQ(a.open("shut/gp.rwl", false), 0);
    ASSERT_EQ(b.open("shut/gp.rwl", false), 0);
    std::fputs("a\n", a.stream());
    std::fputs("b\n", b.stream());
    EXPECT_EQ(as_nobody([&] { return other_save(false); }), 0);
    EXPECT_EQ(a.commit(), 0);
    EXPECT_EQ(b.commit(), 0);
    EXPECT_EQ(text_of("shut/gp.rwl"), "b\n");
    EXPECT_EQ(names_here("shut"), std::set<std::string>{"gp.rwl"});
    EXPECT_EQ(names_here(keep_folder("shut")), std::set<std::string>{});
}

// A save built on the file's earlier text: appends `line` (append), or reads the file once it is
// held and writes that text anew with `line` after it (open_alone). 0 when saved (saying at most
// that the disk kept no mode); 1 when refused as held, or as a file of its name appeared meanwhile,
// which it said once, naming the file; 2 otherwise.
int add_line(const std::string& name, const std::string& line, bool append) {
    testsupport::Heard heard;
    core::WholeFile f;
    int err = append ? f.open(name, true) : f.open_alone(name, false);
    if (err == 0) {
        const std::string text = append ? line : text_of(name) + line;
        std::fwrite(text.data(), 1, text.size(), f.stream());
        err = f.commit();
    }
    if (err == 0)
        return std::all_of(
                   heard.said().begin(), heard.said().end(),
                   [&](const std::string& t) { return t.rfind(name + ": could not keep its mode ", 0) == 0; })
                   ? 0
                   : 2;
    return err == EBUSY && f.busy() && heard.said().size() == 1 && heard.said()[0].rfind(name + ": ", 0) == 0
               ? 1
               : 2;
}

// Runs add_line for each line at once, each in a process of its own started by one signal; the
// results in the order of the lines.
std::vector<int> add_lines_at_once(const std::string& name, const std::vector<std::string>& lines,
                                   bool append) {
    std::vector<std::function<int()>> acts;
    for (const std::string& line : lines)
        acts.push_back([&name, &line, append] { return add_line(name, line, append); });
    return at_once(acts);
}

// Two saves built on one file's earlier text, from two processes at once (appends, and texts read
// from the file and written anew with a line added): each ends with its line in the file once,
// after the earlier text, or is refused and said; never both saved with one line lost. A file
// missing at the start is made by one; the other adds to it or is refused and said.
TEST_F(WholeFileTest, TwoSavesBuiltOnTheEarlierTextAtOnceKeepBoth) {
    const std::string earlier = std::string(300000, 'e') + "\n"; // long to copy: the saves overlap
    for (const bool append : {true, false}) {
        for (const bool missing : {false, true}) {
            SCOPED_TRACE(std::string(append ? "append" : "read and written anew") +
                         (missing ? ", missing" : ""));
            int both = 0;
            for (int round = 0; round < 6; ++round) {
                if (missing)
                    fs::remove("crns.crn");
                else
                    put_text("crns.crn", earlier);
                const std::vector<int> r = add_lines_at_once("crns.crn", {"first\n", "second\n"}, append);
                ASSERT_EQ(r.size(), 2u);
                std::string expect = missing ? "" : earlier;
                std::string other = expect;
                for (const auto& [k, line] : {std::pair{0, "first\n"}, std::pair{1, "second\n"}}) {
                    EXPECT_TRUE(r[k] == 0 || r[k] == 1) << r[k];
                    if (r[k] == 0) {
                        expect += line;
                        other.insert(missing ? 0 : earlier.size(), line);
                    }
                }
                const std::string got = text_of("crns.crn");
                EXPECT_TRUE(got == expect || got == other)
                    << got.substr(std::min(got.size(), earlier.size()));
                EXPECT_EQ(names_here(), std::set<std::string>{"crns.crn"});
                both += r[0] == 0 && r[1] == 0;
            }
            if (!missing) // the second waits for the first
                EXPECT_EQ(both, 6);
        }
    }
}

// A save built on the earlier text waits while another save holds the file: when that one ends
// within the wait, it builds on the text that one put in place (the name then holds a new file);
// else it is refused and said once, the file left to the running save. A holder killed part-way
// holds nothing: the file is free at once.
TEST_F(WholeFileTest, ASaveHoldingTheFileIsWaitedFor) {
    const std::string busy =
        "gp.rwl: being written by another save (the file is locked); this save wrote nothing - "
        "save again once that one is done";
    core::WholeFile* running = nullptr;
    const auto hold = [&] {
        running = new core::WholeFile; // alive while the child waits
        if (running->open("gp.rwl", true) != 0)
            ::_exit(1);
        std::fputs("held\n", running->stream());
        std::fflush(running->stream());
    };
    const auto put = [&] { ::_exit(running->commit() == 0 ? 0 : 2); };
    using Clock = std::chrono::steady_clock;
    {
        put_text("gp.rwl", "earlier\n");
        Child child(hold, false, put);
        ASSERT_TRUE(child.reached());
        std::thread ends([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_EQ(child.finish(), 0);
        });
        testsupport::Heard heard;
        const auto start = Clock::now();
        EXPECT_EQ(write_text("gp.rwl", "mine\n", true), 0);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(core::WholeFile::kHoldWaitMs));
        ends.join();
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        EXPECT_EQ(text_of("gp.rwl"), "earlier\nheld\nmine\n");
    }
    {
        put_text("gp.rwl", "earlier\n");
        Child child(hold, false, put);
        ASSERT_TRUE(child.reached());
        testsupport::Heard heard;
        const auto start = Clock::now();
        EXPECT_EQ(write_text("gp.rwl", "mine\n", true), EBUSY);
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(core::WholeFile::kHoldWaitMs));
        EXPECT_EQ(heard.said(), std::vector<std::string>{busy});
        EXPECT_EQ(text_of("gp.rwl"), "earlier\n");
        EXPECT_EQ(child.finish(), 0);
        EXPECT_EQ(text_of("gp.rwl"), "earlier\nheld\n");
    }
    put_text("gp.rwl", "earlier\n");
    ASSERT_TRUE(killed_part_way(hold, false));
    const auto start = Clock::now();
    EXPECT_EQ(write_text("gp.rwl", "mine\n", true), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(core::WholeFile::kHoldWaitMs / 2));
    EXPECT_EQ(text_of("gp.rwl"), "earlier\nmine\n");
}

// In place, the lock is on the descriptor written: a save waiting for it, whose file's name is
// given another file meanwhile (renamed over it), writes the file the name holds once it has the
// lock, not the one it opened first.
TEST_F(WholeFileTest, InPlaceTheFileLockedIsTheFileWritten) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_TRUE(shut_folder());
    put_text("shut/gp.rwl", "earlier\n");
    ASSERT_EQ(::chmod("shut/gp.rwl", 0666), 0);
    core::WholeFile* running = nullptr;
    Child child(
        [&] {
            running = new core::WholeFile; // alive while the child waits
            if (running->open("shut/gp.rwl", true) != 0)
                ::_exit(1);
            std::fputs("held\n", running->stream());
            std::fflush(running->stream());
        },
        true, [&] { ::_exit(running->commit() == 0 ? 0 : 2); });
    ASSERT_TRUE(child.reached());
    AsNobody waits([] { return write_text("shut/gp.rwl", "mine\n", true); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    put_text("shut/new.rwl", "replaced\n");
    EXPECT_EQ(::chmod("shut/new.rwl", 0666), 0);
    EXPECT_EQ(::rename("shut/new.rwl", "shut/gp.rwl"), 0);
    EXPECT_EQ(child.finish(), 0);
    EXPECT_EQ(waits.result(), 0);
    EXPECT_EQ(text_of("shut/gp.rwl"), "replaced\nmine\n");
    EXPECT_EQ(names_here("shut"), std::set<std::string>{"gp.rwl"});
    EXPECT_EQ(names_here(keep_folder("shut")), std::set<std::string>{});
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

// A disk that keeps no second names, whatever link answers (FUSE's "not implemented", "not
// supported", "not permitted", too many links, another device): a first save, a save anew, an
// append to an existing and to a missing file, a one-line note and a set put in place together
// all go through, say nothing and leave nothing beside the files.
TEST_F(WholeFileTest, DisksWithoutSecondNamesSaveAndAppend) {
    for (const int err : {ENOSYS, EOPNOTSUPP, EPERM, EMLINK, EXDEV}) {
        SCOPED_TRACE(std::strerror(err));
        for (const auto& e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        const Disk disk(err, 0, 0);
        testsupport::Heard heard;
        EXPECT_EQ(write_text("f.rwl", "first\n", false), 0);
        EXPECT_EQ(write_text("f.rwl", "anew\n", false), 0);
        EXPECT_EQ(write_text("f.rwl", "more\n", true), 0);
        EXPECT_EQ(text_of("f.rwl"), "anew\nmore\n");
        EXPECT_EQ(write_text("g.rwl", "made\n", true), 0);
        EXPECT_EQ(text_of("g.rwl"), "made\n");
        EXPECT_EQ(core::append_line("wait.txt", "wait"), 0);
        EXPECT_EQ(text_of("wait.txt"), "wait\n");
        core::WholeFile a, b;
        ASSERT_EQ(a.open("f.rwl", false), 0);
        ASSERT_EQ(b.open("g.rwl", false), 0);
        std::fputs("f new\n", a.stream());
        std::fputs("g new\n", b.stream());
        EXPECT_EQ(core::commit_together({&a, &b}), 0);
        EXPECT_EQ(text_of("f.rwl") + text_of("g.rwl"), "f new\ng new\n");
        EXPECT_EQ(names_here(), (std::set<std::string>{"f.rwl", "g.rwl", "wait.txt"}));
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
}

// A set of three files replacing earlier ones, on a local disk and on disks without second
// names: where the last cannot take its name (a folder stands there now), the two put in place
// before it get their earlier files back, mode too, and nothing is left beside them. Where the
// disk is too full to keep the earlier files meanwhile (a file-size limit), the set is refused
// before any file is put in place.
TEST_F(WholeFileTest, ASetIsPutInPlaceWholeOnDisksWithoutSecondNames) {
    const std::string big(4000, 'e');
    for (const int err : {0, EPERM, ENOSYS}) {
        SCOPED_TRACE(err == 0 ? "a local disk" : std::strerror(err));
        for (const auto& e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        const Disk disk(err, 0, 0);
        for (const char* name : {"a.rwl", "b.rwl", "c.rwl"})
            put_text(name, std::string(name) + " " + big + "\n");
        ASSERT_EQ(::chmod("a.rwl", 0640), 0);
        for (const bool full : {false, true}) {
            SCOPED_TRACE(full ? "too full to keep them" : "the last refused");
            core::WholeFile a, b, c;
            ASSERT_EQ(a.open("a.rwl", false), 0);
            ASSERT_EQ(b.open("b.rwl", false), 0);
            ASSERT_EQ(c.open("c.rwl", false), 0);
            for (core::WholeFile* w : {&a, &b, &c})
                std::fputs("new\n", w->stream());
            if (full) {
                const testsupport::FileSizeLimit limit(1000);
                EXPECT_EQ(core::commit_together({&a, &b, &c}), err == 0 ? 0 : EFBIG);
                if (err == 0) // second names need no room: the set is in place
                    break;
            } else {
                fs::remove("c.rwl");
                fs::create_directories("c.rwl/in");
                EXPECT_NE(core::commit_together({&a, &b, &c}), 0);
                EXPECT_EQ(a.left_text(), "a.rwl: the earlier file is kept");
                EXPECT_EQ(b.left_text(), "b.rwl: the earlier file is kept");
                fs::remove_all("c.rwl");
                put_text("c.rwl", "c.rwl " + big + "\n");
            }
            for (const char* name : {"a.rwl", "b.rwl", "c.rwl"})
                EXPECT_EQ(text_of(name), std::string(name) + " " + big + "\n") << name;
            EXPECT_EQ(stat_of("a.rwl").st_mode & 07777, 0640u);
            EXPECT_EQ(names_here(), (std::set<std::string>{"a.rwl", "b.rwl", "c.rwl"}));
        }
    }
}

// A save cut short (the file-size limit) on a disk that keeps no locks, second names nor modes
// leaves the earlier file byte for byte, or no file where none was, and nothing beside it (no
// lock file); the same save within the limit then goes through.
TEST_F(WholeFileTest, ACutSaveOnADiskThatKeepsNoneLeavesTheEarlierFile) {
    const Disk disk(ENOSYS, ENOLCK, ENOSYS);
    expect_cut_saves_leave_the_earlier_file("earlier unended");
    // One writer used for two appends, the second cut short: the first's text stays.
    fs::remove("f.rwl");
    core::WholeFile f;
    for (const bool cut : {false, true}) {
        ASSERT_EQ(f.open("f.rwl", true), 0);
        std::fputs(cut ? std::string(4000, 'x').c_str() : "first\n", f.stream());
        const testsupport::FileSizeLimit limit(cut ? 1000 : 1 << 20);
        EXPECT_EQ(f.commit(), cut ? EFBIG : 0);
    }
    EXPECT_EQ(text_of("f.rwl"), "first\n");
    EXPECT_EQ(names_here(), std::set<std::string>{"f.rwl"});
}

// A disk that keeps no mode or owner (FAT through FUSE, each answer it may give): a save anew and
// an append over an earlier file go through; the first says what mode was lost, the second says
// nothing (the disk was said to keep none in this run); a new file keeps nothing and says
// nothing. Another failure to give the mode or the owner (an I/O error) refuses the save, the
// file as it was.
TEST_F(WholeFileTest, AModeTheDiskCannotKeepIsSaidNotRefused) {
    for (const int err : {ENOSYS, EOPNOTSUPP, EPERM, EINVAL}) {
        SCOPED_TRACE(std::strerror(err));
        put_text("m.rwl", "old\n");
        ASSERT_EQ(::chmod("m.rwl", 0640), 0);
        const Disk disk(0, 0, err);
        core::forget_modes_said(); // a disk of its own for each answer
        testsupport::Heard heard;
        EXPECT_EQ(write_text("m.rwl", "new\n", false), 0);
        EXPECT_EQ(heard.said(), std::vector<std::string>{
                                    "m.rwl: could not keep its mode 0640 (the disk keeps "
                                    "none: " +
                                    std::string(std::strerror(err)) + "; not said again for this disk)"});
        heard.clear();
        EXPECT_EQ(write_text("m.rwl", "more\n", true), 0);
        EXPECT_EQ(text_of("m.rwl"), "new\nmore\n");
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        heard.clear();
        fs::remove("n.rwl");
        EXPECT_EQ(write_text("n.rwl", "n\n", false), 0);
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
    }
    {
        const Disk disk(0, 0, EIO);
        EXPECT_EQ(write_text("m.rwl", "lost\n", false), EIO);
        EXPECT_EQ(text_of("m.rwl"), "new\nmore\n");
        core::saves::set_owner_call(nullptr); // the owner given, the mode refused by an I/O error
        EXPECT_EQ(write_text("m.rwl", "lost\n", false), EIO);
        EXPECT_EQ(text_of("m.rwl"), "new\nmore\n");
        core::saves::set_owner_call(disk_owner); // the mode given, the owner refused by an I/O error
        core::saves::set_mode_call(nullptr);
        EXPECT_EQ(write_text("m.rwl", "lost\n", false), EIO);
        EXPECT_EQ(text_of("m.rwl"), "new\nmore\n");
    }
    EXPECT_EQ(names_here(), (std::set<std::string>{"m.rwl", "n.rwl"}));
}

// Where the system keeps no locks (a network home whose lock service does not answer), with or
// without second names, where it keeps locks but no second names (a file not yet there has none
// to lock), and where it keeps none of locks, second names and modes (FAT through FUSE): three
// saves built on one file at once, from three processes, each keep their line once, each waiting
// for the lock file before it; a file missing at the start is made by one and added to by the
// others. Nothing is left beside the file.
TEST_F(WholeFileTest, ALockFileHoldsTheFileWhereTheSystemKeepsNoLocks) {
    struct Case {
        int lock, link, mode;
    };
    for (const Case c :
         {Case{ENOLCK, 0, 0}, Case{ENOSYS, ENOSYS, 0}, Case{0, ENOSYS, 0}, Case{ENOLCK, ENOSYS, ENOSYS}}) {
        const Disk disk(c.link, c.lock, c.mode);
        for (const bool append : {true, false}) {
            for (const bool missing : {false, true}) {
                SCOPED_TRACE(std::string(std::strerror(c.lock)) + ", link " + std::strerror(c.link) +
                             ", mode " + std::strerror(c.mode) +
                             (append ? ", append" : ", read and written anew") +
                             (missing ? ", missing" : ""));
                for (int round = 0; round < 2; ++round) {
                    if (missing)
                        fs::remove("crns.crn");
                    else
                        put_text("crns.crn", "earlier\n");
                    const std::vector<std::string> lines = {"first\n", "second\n", "third\n"};
                    const std::vector<int> r = add_lines_at_once("crns.crn", lines, append);
                    EXPECT_EQ(r, (std::vector<int>{0, 0, 0}));
                    const std::string got = text_of("crns.crn");
                    const std::string before = missing ? "" : "earlier\n";
                    std::vector<std::string> added;
                    for (std::size_t at = before.size(); at < got.size();) {
                        const std::size_t end = got.find('\n', at);
                        added.push_back(got.substr(at, end == std::string::npos ? end : end + 1 - at));
                        at = end == std::string::npos ? got.size() : end + 1;
                    }
                    std::sort(added.begin(), added.end());
                    EXPECT_EQ(got.substr(0, before.size()), before);
                    EXPECT_EQ(added, (std::vector<std::string>{"first\n", "second\n", "third\n"})) << got;
                    EXPECT_EQ(names_here(), std::set<std::string>{"crns.crn"});
                }
            }
        }
    }
}

// A look for leftovers holds a file's lock for a moment (the file beside it it asked about may
// have just taken its name): a save anew waits that out and goes through; a lock held longer
// than kLookWaitMs (250 ms) refuses it, said, well before an append's wait.
TEST_F(WholeFileTest, ASaveAnewWaitsOutAMomentaryLock) {
    put_text("gp.rwl", "earlier\n");
    using Clock = std::chrono::steady_clock;
    for (const int held_ms : {100, 1500}) {
        SCOPED_TRACE(held_ms);
        const int fd = ::open("gp.rwl", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        std::thread gives_up([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(held_ms));
            ::close(fd);
        });
        testsupport::Heard heard;
        const auto start = Clock::now();
        const int err = write_text("gp.rwl", "new\n", false);
        const auto took = Clock::now() - start;
        gives_up.join();
        if (held_ms < 250) {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(text_of("gp.rwl"), "new\n");
            EXPECT_EQ(heard.said(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(err, EBUSY);
            EXPECT_GE(took, std::chrono::milliseconds(250));
            EXPECT_LT(took, std::chrono::milliseconds(1000));
            EXPECT_EQ(text_of("gp.rwl"), "new\n");
            EXPECT_EQ(heard.said().size(), 1u);
        }
    }
}

// A file to be written in place whose earlier text cannot be kept (the keep folder cannot be
// made): that is said once, and the save counts as refused in words (busy(), write_whole's
// EBUSY), so that no error box repeats it.
TEST_F(WholeFileTest, AnEarlierTextThatCannotBeKeptIsOneText) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_TRUE(shut_folder());
    const std::string shut_home = shut_file_and_home("earlier\n");
    EXPECT_EQ(as_nobody([&] {
                  ::setenv("HOME", shut_home.c_str(), 1);
                  testsupport::Heard heard;
                  bool existed = false;
                  return core::write_whole("shut/f.rwl", "new\n", false, existed) == EBUSY &&
                                 heard.said().size() == 1 &&
                                 heard.said()[0].rfind("shut/f.rwl: to be written in place", 0) == 0
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(text_of("shut/f.rwl"), "earlier\n");
}

// A look for leftovers that meets a save's file beside its target just as that save puts it in
// place (renamed between the look's open and its lock): no leftover, nothing said, the file kept.
int put_in_place_then_lend(int fd, int operation) {
    ::rename(".gp.rwl.saving-Ab12Cd", "gp.rwl");
    return ::flock(fd, operation);
}
TEST_F(WholeFileTest, AFilePutInPlaceDuringALookIsNoLeftover) {
    put_text("gp.rwl", "earlier\n");
    put_text(".gp.rwl.saving-Ab12Cd", "new\n");
    const core::saves::LockAsk was = core::saves::set_lock_ask(put_in_place_then_lend);
    testsupport::Heard heard;
    core::say_leftovers(".");
    core::saves::set_lock_ask(was);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    EXPECT_EQ(text_of("gp.rwl"), "new\n");
    EXPECT_EQ(names_here(), std::set<std::string>{"gp.rwl"});
}

TEST(WholeFileText, KeptText) {
    EXPECT_EQ(core::kept_text("gp.src", true), "gp.src: the earlier file is kept");
    EXPECT_EQ(core::kept_text("gp.src", false), "gp.src: nothing was written");
}

} // namespace
