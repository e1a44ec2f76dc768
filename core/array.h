// 1-based arrays of fixed capacity.
//
// Vec1<T>   one-dimensional, v(1) .. v(size()).
// Mat1<T>   two-dimensional, m(row, column), rows fastest (column-major storage).
// Span1<T>  a 1-based view of n consecutive elements of another array, for the numerical
//           routines that take "an array indexed from 1 with a count".
//
// Indexing is checked unless NDEBUG is defined (Release builds); a bad index throws
// core::IndexError naming the index and the bounds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace core {

struct IndexError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

[[noreturn]] void index_fail(long i, long n, const char* what);

#ifdef NDEBUG
inline constexpr bool kChecked = false;
#else
inline constexpr bool kChecked = true;
#endif

[[gnu::always_inline]] inline void check_index(long i, long n, const char* what) {
    if constexpr (kChecked) {
        if (i < 1 || i > n)
            index_fail(i, n, what);
    }
}

template <class T> class Span1;

// Zero-filled memory of `bytes` bytes aligned to `align` (a power of two up to the page size) for
// ZeroBuf (std::bad_alloc when there is none). A large block is mapped from the system on its own,
// so its pages cost nothing until touched and go back to the system when it is freed; the C
// library's heap would otherwise keep a freed large block and clear it again, page by page, for
// the next one of its size.
void* zero_alloc(std::size_t bytes, std::size_t align = alignof(std::max_align_t));
void zero_free(void* p, std::size_t bytes);

// Storage of numeric arrays: zero-filled memory (zero_alloc), so a large array (the series
// store holds about 100 MB) costs nothing until its pages are touched, and a module reset takes
// fresh pages instead of writing every element.
template <class T> class ZeroBuf {
  public:
    ZeroBuf() = default;
    explicit ZeroBuf(std::size_t n) : n_(n), p_(alloc(n)) {}
    ZeroBuf(const ZeroBuf& o) : n_(o.n_), p_(alloc(o.n_)) {
        if (n_ > 0)
            std::memcpy(p_, o.p_, n_ * sizeof(T));
    }
    ZeroBuf(ZeroBuf&& o) noexcept : n_(o.n_), p_(o.p_) {
        o.n_ = 0;
        o.p_ = nullptr;
    }
    ZeroBuf& operator=(ZeroBuf o) noexcept {
        std::swap(n_, o.n_);
        std::swap(p_, o.p_);
        return *this;
    }
    ~ZeroBuf() {
        if (p_)
            zero_free(p_, bytes(n_));
    }
    [[gnu::always_inline]] std::size_t size() const { return n_; }
    [[gnu::always_inline]] T* data() { return p_; }
    [[gnu::always_inline]] const T* data() const { return p_; }
    [[gnu::always_inline]] T& operator[](std::size_t i) { return p_[i]; }
    [[gnu::always_inline]] const T& operator[](std::size_t i) const { return p_[i]; }
    T* begin() { return p_; }
    T* end() { return p_ + n_; }
    const T* begin() const { return p_; }
    const T* end() const { return p_ + n_; }
    bool operator==(const ZeroBuf& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

  private:
    static std::size_t bytes(std::size_t n) { return (n == 0 ? 1 : n) * sizeof(T); }
    static T* alloc(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(zero_alloc(bytes(n), alignof(T)));
    }
    std::size_t n_ = 0;
    T* p_ = nullptr;
};

template <class T> using Store = std::conditional_t<std::is_arithmetic_v<T>, ZeroBuf<T>, std::vector<T>>;

// A new store of n elements equal to init.
template <class T> Store<T> make_store(std::size_t n, const T& init) {
    if constexpr (std::is_arithmetic_v<T>) {
        ZeroBuf<T> d(n);
        if (init != T())
            std::fill(d.begin(), d.end(), init);
        return d;
    } else {
        return std::vector<T>(n, init);
    }
}

template <class T> class Vec1 {
  public:
    Vec1() = default;
    explicit Vec1(int n, const T& init = T())
        : d_(make_store<T>(static_cast<std::size_t>(n < 0 ? 0 : n), init)) {}

    [[gnu::always_inline]] T& operator()(int i) {
        check_index(i, size(), "Vec1");
        return d_[static_cast<std::size_t>(i - 1)];
    }
    [[gnu::always_inline]] const T& operator()(int i) const {
        check_index(i, size(), "Vec1");
        return d_[static_cast<std::size_t>(i - 1)];
    }
    [[gnu::always_inline]] int size() const { return static_cast<int>(d_.size()); }
    // Pointer to element 1 (for the plotting layer and other pointer + count interfaces).
    T* data() { return d_.data(); }
    const T* data() const { return d_.data(); }
    // Sets every element to v in place (views stay valid).
    void fill(const T& v) { std::fill(d_.begin(), d_.end(), v); }
    // Changes the capacity; used only for scratch arrays sized to their data.
    void resize(int n, const T& init = T()) {
        d_ = make_store<T>(static_cast<std::size_t>(n < 0 ? 0 : n), init);
    }
    auto begin() { return d_.begin(); }
    auto end() { return d_.end(); }
    auto begin() const { return d_.begin(); }
    auto end() const { return d_.end(); }
    // Same size and equal elements.
    bool operator==(const Vec1& o) const { return d_ == o.d_; }

  private:
    Store<T> d_;
};

template <class T> class Mat1 {
  public:
    Mat1() = default;
    Mat1(int rows, int cols, const T& init = T())
        : rows_(rows < 0 ? 0 : rows), cols_(cols < 0 ? 0 : cols),
          d_(make_store<T>(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), init)) {}

    [[gnu::always_inline]] T& operator()(int r, int c) {
        check_index(r, rows_, "Mat1 row");
        check_index(c, cols_, "Mat1 column");
        return d_[at(r, c)];
    }
    [[gnu::always_inline]] const T& operator()(int r, int c) const {
        check_index(r, rows_, "Mat1 row");
        check_index(c, cols_, "Mat1 column");
        return d_[at(r, c)];
    }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Pointer to element (1, c): the start of column c, whose rows are contiguous.
    T* column(int c) {
        check_index(c, cols_, "Mat1 column");
        return d_.data() + at(1, c);
    }
    const T* column(int c) const {
        check_index(c, cols_, "Mat1 column");
        return d_.data() + at(1, c);
    }
    // Sets every element to v in place (views stay valid).
    void fill(const T& v) { std::fill(d_.begin(), d_.end(), v); }
    void resize(int rows, int cols, const T& init = T()) {
        rows_ = rows < 0 ? 0 : rows;
        cols_ = cols < 0 ? 0 : cols;
        d_ = make_store<T>(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), init);
    }
    // Same shape and equal elements.
    bool operator==(const Mat1& o) const { return rows_ == o.rows_ && cols_ == o.cols_ && d_ == o.d_; }

  private:
    [[gnu::always_inline]] std::size_t at(int r, int c) const {
        return static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(rows_) +
               static_cast<std::size_t>(r - 1);
    }
    int rows_ = 0, cols_ = 0;
    Store<T> d_;
};

template <class T> class Span1 {
  public:
    Span1() = default;
    Span1(T* first, int n) : p_(first), n_(n < 0 ? 0 : n) {}
    // The whole array.
    template <class U> Span1(Vec1<U>& v) : p_(v.data()), n_(v.size()) {}
    template <class U> Span1(const Vec1<U>& v) : p_(v.data()), n_(v.size()) {}
    // Elements from .. from + n - 1 of v, seen as 1 .. n (a series in the ring pool).
    template <class U> Span1(Vec1<U>& v, int from, int n) : p_(nullptr), n_(n < 0 ? 0 : n) {
        if (n_ > 0) {
            check_index(from, v.size(), "Span1 start");
            check_index(from + n_ - 1, v.size(), "Span1 end");
            p_ = v.data() + (from - 1);
        }
    }
    template <class U> Span1(const Vec1<U>& v, int from, int n) : p_(nullptr), n_(n < 0 ? 0 : n) {
        if (n_ > 0) {
            check_index(from, v.size(), "Span1 start");
            check_index(from + n_ - 1, v.size(), "Span1 end");
            p_ = v.data() + (from - 1);
        }
    }
    // Column c of a matrix (Mat1 or const Mat1), rows 1 .. n (all rows when n < 0).
    template <class M> static Span1 column(M& m, int c, int n = -1) {
        const int rows = n < 0 ? m.rows() : n;
        if (kChecked && rows > m.rows())
            index_fail(rows, m.rows(), "Span1 column rows");
        return Span1(m.column(c), rows);
    }
    // A Span1<T> converts to Span1<const T>.
    operator Span1<const T>() const { return Span1<const T>(p_, n_); }

    [[gnu::always_inline]] T& operator()(int i) const {
        check_index(i, n_, "Span1");
        return p_[i - 1];
    }
    int size() const { return n_; }
    T* data() const { return p_; }
    T* begin() const { return p_; }
    T* end() const { return p_ + n_; }

  private:
    T* p_ = nullptr;
    int n_ = 0;
};

// Gives a module's data a fresh instance: the old contents are released before the fresh
// instance is made, so the old and the new arrays are never held together (a fresh numeric
// array is untouched zero pages until used).
template <class T> void renew(T& data) {
    { T old = std::move(data); }
    data = T{};
}

} // namespace core
