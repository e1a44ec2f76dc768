// The messages said while a Heard lives, taken where they are said (core's message listener):
// the browser clears the page at every pass, so the page cannot tell what was shown.
#pragma once

#include <string>
#include <vector>

#include "core/message.h"

namespace testsupport {

class Heard {
  public:
    Heard() {
        core::set_message_listener([this](const std::string& t) { said_.push_back(t); });
    }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    ~Heard() { core::set_message_listener({}); }

    // The texts in the order they were said.
    const std::vector<std::string>& said() const { return said_; }
    void clear() { said_.clear(); }

  private:
    std::vector<std::string> said_;
};

} // namespace testsupport
