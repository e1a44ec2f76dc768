// A save written in place while held by its lock file (a system without locks; another user's
// file in a sticky folder) writes its text aside on the user's own disk first, in the keep folder
// beside the copy of the earlier text, whatever TMPDIR names; a text that cannot be written
// aside is said with where and why, and the file is left as it was.
#include "core/whole_file.h"

#include "core/leftovers.h"
#include "core/save_stream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testing/heard.h"
#include "testing/save_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace savetest;

// A disk that is full once `room` more bytes are written into files under `full_folder`, imitated
// through the save stream's writes: the write that meets the end writes what fits, the next fails
// with ENOSPC. Files elsewhere are written as they are.
std::string full_folder;
std::size_t room = 0;
ssize_t full_write(int fd, const void* data, std::size_t n) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char to[4096];
    const ssize_t got = ::readlink(link, to, sizeof to - 1);
    if (got <= 0 || std::string(to, static_cast<std::size_t>(got)).rfind(full_folder + "/", 0) != 0)
        return ::write(fd, data, n);
    if (room == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t fits = n < room ? n : room;
    room -= fits;
    return ::write(fd, data, fits);
}

// TMPDIR for the life of the object ("" unsets it).
class TempFolder {
  public:
    explicit TempFolder(const std::string& dir) {
        if (const char* t = std::getenv("TMPDIR"); t != nullptr)
            old_ = t;
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

  private:
    std::optional<std::string> old_;
};

class WholeFileStageTest : public SaveTest {};

// Another user's file in a sticky folder on a system without locks, TMPDIR a folder that is not
// there: a save anew shorter than the file leaves exactly its text (the earlier tail cut off), an
// append adds to the earlier text; with the user's disk full while the text is written aside
// (part-way, or at the first write), the save is refused with EBUSY's words, naming the keep
// folder and the reason, and the file, the sticky folder and the keep folder are as they were.
TEST_F(WholeFileStageTest, ATextWrittenAsideGoesToTheUsersOwnDisk) {
    SAVETEST_NEEDS_ROOT();
    ASSERT_EQ(::chmod(".", 0777), 0);
    ASSERT_TRUE(fs::create_directory("sticky"));
    ASSERT_EQ(::chmod("sticky", 01777), 0);
    const Disk disk(0, ENOLCK, 0);
    const TempFolder tmp((fs::current_path() / "no such folder").string());
    const std::string earlier = "earlier text, longer than the new one\nand a second line\n";
    full_folder = fs::canonical(home_).string();
    const std::string said = "sticky/gp.rwl: its new text could not be written aside in " +
                             told(keep_folder("sticky")) + " (" + std::strerror(ENOSPC) +
                             "); this save wrote nothing - save again once that folder can take it";
    struct Case {
        const char* what;
        bool append;
        std::string text;
        int full; // -1: room enough, else the bytes that fit
        std::string after;
    };
    const std::string big(200000, 'm');
    for (const Case& c : {Case{"anew, shorter", false, "mine\n", -1, "mine\n"},
                          Case{"append", true, "mine\n", -1, earlier + "mine\n"},
                          Case{"anew, full part-way", false, big, 10000, earlier},
                          Case{"append, full part-way", true, big, 10000, earlier},
                          Case{"anew, full at once", false, "mine\n", 0, earlier}}) {
        SCOPED_TRACE(c.what);
        put_text("sticky/gp.rwl", earlier);
        ASSERT_EQ(::chmod("sticky/gp.rwl", 0666), 0);
        room = c.full < 0 ? 0 : static_cast<std::size_t>(c.full);
        const core::saves::WriteCall was = core::saves::set_write_call(c.full < 0 ? nullptr : full_write);
        EXPECT_EQ(as_nobody([&] {
                      testsupport::Heard heard;
                      core::WholeFile f;
                      if (f.open("sticky/gp.rwl", c.append) != 0 || !fs::exists("sticky/gp.rwl.lock"))
                          return 1;
                      std::fwrite(c.text.data(), 1, c.text.size(), f.stream());
                      const int err = f.commit();
                      if (c.full < 0)
                          return err == 0 && heard.said().empty() ? 0 : 2;
                      return err == ENOSPC && f.busy() && heard.said() == std::vector<std::string>{said} ? 0
                                                                                                         : 3;
                  }),
                  0);
        core::saves::set_write_call(was);
        EXPECT_EQ(text_of("sticky/gp.rwl"), c.after);
        EXPECT_EQ(stat_of("sticky/gp.rwl").st_uid, 0u);
        EXPECT_EQ(names_here("sticky"), std::set<std::string>{"gp.rwl"});
        EXPECT_EQ(names_here(keep_folder("sticky")), std::set<std::string>{});
    }
}

} // namespace
