#include "core/keep_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/leftovers.h"
#include "core/whole_file.h"
#include "testing/file_limit.h"
#include "testing/heard.h"
#include "testing/save_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace savetest;

class KeepFolderTest : public SaveTest {};

// A save written in place and killed part-way (written anew or appended to) leaves its earlier
// text whole in the keep folder; the next start in that folder (or the next save to it) says
// where, named from the working folder; once the file holds that text again the copy is removed
// unsaid. A failed save whose earlier text cannot be given back names the copy.
TEST_F(KeepFolderTest, InPlaceTheEarlierTextIsKeptOnDisk) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_TRUE(shut_folder());
    const std::string earlier = "gp001 1950 100 200\ngp002 1950 110 210\ngp003 1950 120 220";
    const fs::path keep = keep_folder("shut");
    // The one copy in the keep folder, named as the user is told it.
    const auto copy = [&] {
        const std::set<std::string> names = names_here(keep);
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? fs::path() : keep / *names.begin();
    };
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "anew");
        put_text("shut/rawdata.rww", earlier);
        ASSERT_EQ(::chmod("shut/rawdata.rww", 0666), 0);
        ASSERT_TRUE(killed_part_way(
            [append] {
                auto* f = new core::WholeFile; // alive until the kill
                if (f->open("shut/rawdata.rww", append) != 0)
                    ::_exit(1);
                std::fputs("gp001 1950 999 999\n", f->stream());
                std::fflush(f->stream());
            },
            true));
        EXPECT_NE(text_of("shut/rawdata.rww"), earlier);
        const fs::path kept = copy();
        EXPECT_EQ(kept.filename().string().rfind("rawdata.rww.earlier-", 0), 0u);
        EXPECT_EQ(text_of(kept), earlier);
        // Said from the working folder, and (the append) at a start in that folder.
        testsupport::Heard heard;
        ASSERT_EQ(::chdir(append ? "shut" : "."), 0);
        core::say_leftovers(append ? "." : "shut");
        ASSERT_EQ(::chdir(append ? ".." : "."), 0);
        EXPECT_EQ(heard.said(), std::vector<std::string>{(append ? "rawdata.rww" : "shut/rawdata.rww") +
                                                         std::string(": a save writing it in place did not "
                                                                     "finish; its earlier text is kept in ") +
                                                         told(kept)});
        heard.clear();
        put_text("shut/rawdata.rww", earlier);
        core::say_leftovers("shut");
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        EXPECT_EQ(names_here(keep), std::set<std::string>{});
    }
    EXPECT_EQ(as_nobody([] {
                  core::WholeFile f;
                  if (f.open("shut/rawdata.rww", false) != 0)
                      return 100;
                  const testsupport::FileSizeLimit limit(10);
                  std::fputs(std::string(100, 'x').c_str(), f.stream());
                  if (f.commit() != EFBIG)
                      return 101;
                  const std::string left = f.left_text();
                  return left.rfind(
                             "shut/rawdata.rww: could not be given back its earlier text, which it may hold "
                             "in part; the earlier text is kept in ~/.tree-ring/earlier/",
                             0) == 0
                             ? 0
                             : 102;
              }),
              0);
    EXPECT_EQ(text_of(copy()), earlier);
    EXPECT_EQ(names_here("shut"), std::set<std::string>{"rawdata.rww"});

    // Where the copy cannot be made (a home folder the user may not write), nothing is written.
    const std::string shut_home = shut_file_and_home(earlier);
    EXPECT_EQ(as_nobody([&] {
                  ::setenv("HOME", shut_home.c_str(), 1);
                  testsupport::Heard heard;
                  return write_text("shut/f.rwl", "new\n", false) == EACCES &&
                                 heard.said() ==
                                     std::vector<std::string>{
                                         "shut/f.rwl: to be written in place, its earlier text must "
                                         "first be kept in ~/.tree-ring/earlier" +
                                         fs::canonical("shut").string() +
                                         ", which failed (Permission denied); the file is left as it "
                                         "was"}
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(text_of("shut/f.rwl"), earlier);
}

// A copy as a save writing `file` in place and killed part-way leaves it: `text` in the keep
// folder as "<name>.earlier-<six>"; its path.
fs::path plant_copy(const fs::path& keep, const std::string& name, const std::string& six,
                    const std::string& text) {
    fs::create_directories(keep);
    const fs::path p = keep / (name + ".earlier-" + six);
    put_text(p, text);
    return p;
}

// A start says every copy kept for a file in its folder or a folder below it (Kesta's Save RAW
// writes into work/), named from the start folder, at every start; a copy for a file of another
// folder is not its own. A save says only the copies of its own folder, once in a run. A copy
// that holds what its file holds now is removed unsaid.
TEST_F(KeepFolderTest, AStartSaysTheCopiesKeptForFilesBelowItsFolder) {
    fs::create_directories("site/work/old");
    fs::create_directories("other");
    put_text("site/gp.rwl", "gp part new\n");
    put_text("site/work/rawdata.rww", "rww part new\n");
    put_text("site/work/old/a.rww", "a whole\n");
    put_text("other/b.rwl", "b part new\n");
    const fs::path gp = plant_copy(keep_folder("site"), "gp.rwl", "Ab12Cd", "gp earlier\n");
    const fs::path rww = plant_copy(keep_folder("site/work"), "rawdata.rww", "Ef34Gh", "rww earlier\n");
    const fs::path same = plant_copy(keep_folder("site/work/old"), "a.rww", "Ij56Kl", "a whole\n");
    const fs::path b = plant_copy(keep_folder("other"), "b.rwl", "Mn78Op", "b earlier\n");
    const std::string note = ": a save writing it in place did not finish; its earlier text is kept in ";
    const std::vector<std::string> at_start = {"gp.rwl" + note + told(gp),
                                               "work/rawdata.rww" + note + told(rww)};

    ASSERT_EQ(::chdir("site"), 0);
    testsupport::Heard heard;
    core::say_leftovers(".");
    EXPECT_EQ(heard.said(), at_start);
    EXPECT_FALSE(fs::exists(same));
    heard.clear();
    core::say_leftovers(".");
    EXPECT_EQ(heard.said(), at_start);
    ASSERT_EQ(::chdir(".."), 0);
    EXPECT_TRUE(fs::exists(gp));
    EXPECT_TRUE(fs::exists(rww));
    EXPECT_TRUE(fs::exists(b));

    // A save into other/ says that folder's copy, once in the run; not those below the folder.
    heard.clear();
    EXPECT_EQ(write_text("other/c.rwl", "c\n", false), 0);
    EXPECT_EQ(write_text("other/d.rwl", "d\n", false), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>{"other/b.rwl" + note + told(b)});
    heard.clear();
    EXPECT_EQ(write_text("site/e.rwl", "e\n", false), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
}

// Once a later save wrote the file anew and whole, the copy a cut save left is no longer its
// earlier text: that save removes it and says so once, and no start says it again. An append
// leaves the part-written text in the file, so the copy stays and is said. The copy of another
// file stays.
TEST_F(KeepFolderTest, ALaterWholeSaveRemovesTheCopyOnce) {
    fs::create_directory("work");
    put_text("work/rawdata.rww", "part new\n");
    put_text("work/rawdata.pth", "pth\n");
    const fs::path keep = keep_folder("work");
    const fs::path copy = plant_copy(keep, "rawdata.rww", "Ab12Cd", "earlier\n");
    const fs::path other = plant_copy(keep, "rawdata.pth", "Ef34Gh", "pth earlier\n");
    testsupport::Heard heard;
    EXPECT_EQ(write_text("work/rawdata.rww", "more\n", true), 0);
    EXPECT_TRUE(fs::exists(copy));
    heard.clear();
    core::say_leftovers(".");
    EXPECT_EQ(heard.said().size(), 2u);

    heard.clear();
    EXPECT_EQ(write_text("work/rawdata.rww", "whole\n", false), 0);
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"work/rawdata.rww: saved whole; the earlier text a save that "
                                       "did not finish kept in " +
                                       told(copy) + " is removed"});
    EXPECT_EQ(text_of("work/rawdata.rww"), "whole\n");
    EXPECT_EQ(names_here(keep), std::set<std::string>{other.filename().string()});
    heard.clear();
    EXPECT_EQ(write_text("work/rawdata.rww", "again\n", false), 0);
    core::say_leftovers(".");
    EXPECT_EQ(heard.said(), std::vector<std::string>{
                                "work/rawdata.pth: a save writing it in place did not finish; its earlier "
                                "text is kept in " +
                                told(other)});
}

// A save running in place holds its copy: another program's start, and that program's save to
// the folder, leave it alone (not said, not removed, however it differs from the file); when the
// running save ends whole, its copy is gone and the file holds its text.
TEST_F(KeepFolderTest, ARunningSavesCopyIsLeftAlone) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_TRUE(shut_folder());
    put_text("shut/gp.rwl", "earlier\n");
    ASSERT_EQ(::chmod("shut/gp.rwl", 0666), 0);
    core::WholeFile* running = nullptr;
    Child child(
        [&] {
            running = new core::WholeFile; // alive while the child waits
            if (running->open("shut/gp.rwl", false) != 0)
                ::_exit(1);
            std::fputs("new text, half", running->stream());
            std::fflush(running->stream());
        },
        true,
        [&] {
            std::fputs(" and the rest\n", running->stream());
            ::_exit(running->commit() == 0 ? 0 : 2);
        });
    ASSERT_TRUE(child.reached());
    const fs::path keep = keep_folder("shut");
    const std::set<std::string> copies = names_here(keep);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies.begin()->rfind("gp.rwl.earlier-", 0), 0u);
    testsupport::Heard heard;
    core::say_leftovers("shut");
    EXPECT_EQ(write_text("shut/other.rwl", "other\n", false), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    EXPECT_EQ(names_here(keep), copies);
    EXPECT_EQ(child.finish(), 0);
    EXPECT_EQ(text_of("shut/gp.rwl"), "new text, half and the rest\n");
    EXPECT_EQ(names_here(keep), std::set<std::string>{});
}

} // namespace
