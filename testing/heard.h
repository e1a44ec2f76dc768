// The messages said while a Heard lives, taken where they are said (core's message listener):
// the browser clears the page at every pass, so the page cannot tell what was shown.
#pragma once

#include <algorithm>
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

// The texts said that name `name`, in order.
inline std::vector<std::string> said_naming(const Heard& heard, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& t : heard.said())
        if (t.find(name) != std::string::npos)
            out.push_back(t);
    return out;
}

// Whether no text of `texts` stands twice.
inline bool each_once(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return std::adjacent_find(texts.begin(), texts.end()) == texts.end();
}

} // namespace testsupport
