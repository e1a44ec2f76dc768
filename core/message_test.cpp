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
