#include "core/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The listener hears every message before it is shown, and what a screen layer shows itself;
// the display still shows each; removing the listener silences it.
TEST(Message, ListenerHearsWhatIsSaidBeforeItIsShown) {
    std::vector<std::string> log;
    core::set_message_display([&](const std::string& t) { log.push_back("shown " + t); });
    core::set_message_listener([&](const std::string& t) { log.push_back("heard " + t); });
    core::message("a");
    core::heard("b");
    core::set_message_listener({});
    core::message("c");
    core::heard("d");
    core::set_message_display({});
    EXPECT_EQ(log, (std::vector<std::string>{"heard a", "shown a", "heard b", "shown c"}));
}

} // namespace

// One blank between the operation and the file, whatever blanks either brings; the status
// right-aligned in six characters with the system's reason, or the end of the file.
TEST(Message, IoErrorTextPutsOneBlankBetweenOperationAndFile) {
    struct Case {
        const char *label, *name;
        int status;
        const char* text;
    };
    const Case cases[] = {
        {"Open", "gpmod.RWW", 2, "Open gpmod.RWW fail err =     2: No such file or directory"},
        {"Read3 ", " two.crn ", 22, "Read3 two.crn fail err =    22: Invalid argument"},
        {"Make directory ", "work/crns", -1, "Make directory work/crns fail err =    -1: end of file"},
        {"Write", "", 28, "Write fail err =    28: No space left on device"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::io_error_text(c.label, c.name, c.status), c.text) << c.label;
}
