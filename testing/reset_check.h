// Checks of a module's data and its reset, the same for every module:
//  - every member has a program-start value: an instance built by default-initialisation over
//    memory full of a non-zero byte pattern equals a value-initialised one, so a member without
//    an initialiser keeps the pattern and the two differ;
//  - reset() brings back a fresh instance: every member is changed (dirty(), through the names
//    the routines use where they are public), then the live instance must equal a fresh one
//    after reset().
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "core/array.h"
#include "core/rng.h"

namespace testsupport {

// Changes a value so that it differs from what it was (for arrays: their last element; an empty
// array gets one element).
inline void dirty(bool& v) { v = !v; }
inline void dirty(std::string& v) { v += "#"; }
inline void dirty(core::Rng& g) { g.uniform(); }
template <class T> void dirty(T& v) requires std::is_arithmetic_v<T> { v = static_cast<T>(v + 7); }
template <class T>
requires std::is_enum_v<T>
void dirty(T& v) { v = static_cast<T>(static_cast<std::underlying_type_t<T>>(v) + 1); }
// Buttons and boxes: their left edge.
template <class T>
requires requires(T& r) { r.x1; }
void dirty(T& v) { v.x1 += 7; }
template <class T> void dirty(core::Vec1<T>& v) {
    if (v.size() == 0)
        v.resize(1); // work space that grows when used
    else
        dirty(v(v.size()));
}
template <class T> void dirty(core::Mat1<T>& m) {
    if (m.rows() == 0 || m.cols() == 0)
        m.resize(1, 1);
    else
        dirty(m(m.rows(), m.cols()));
}
template <class T, std::size_t N> void dirty(std::array<T, N>& a) { dirty(a[N - 1]); }
template <class T> void dirty(std::vector<T>& v) { v.emplace_back(); }

// True when a default-initialised D over garbage equals a value-initialised D.
template <class D> bool initialisers_complete() {
    struct alignas(D) Raw {
        unsigned char b[sizeof(D)];
    };
    auto raw = std::make_unique<Raw>();
    std::memset(raw->b, 0xA5, sizeof(D));
    D* garbage = new (raw->b) D; // no braces: members without an initialiser keep the pattern
    const auto fresh = std::make_unique<D>();
    const bool same = *garbage == *fresh;
    garbage->~D();
    return same;
}

// One change to the live instance.
struct Dirt {
    const char* name;
    std::function<void()> apply;
};
// clang-format off
#define TR_DIRT(n) testsupport::Dirt{#n, [] { testsupport::dirty(n); }}
// clang-format on

// The whole check for the module data `what`, whose live instance is `live` and whose reset is `reset`.
template <class D>
void expect_resets(const char* what, const D& live, void (*reset)(), std::initializer_list<Dirt> dirts) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(initialisers_complete<D>()) << "a member has no initialiser";
    reset();
    const auto fresh = std::make_unique<D>();
    ASSERT_TRUE(live == *fresh) << "reset() does not give a fresh instance";
    for (const Dirt& d : dirts)
        d.apply();
    EXPECT_FALSE(live == *fresh) << "the changes did not reach the instance";
    reset();
    EXPECT_TRUE(live == *fresh) << "reset() leaves a change behind";
}

} // namespace testsupport
