#pragma once
// What C++20's standard library has and emscripten 3.1.6's (libc++ 13) lacks, given to every
// source of the WebAssembly build; each piece stands aside where the library has its own.

#include <algorithm>
#include <bit>
#include <functional>
#include <ranges>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {

// The standard's own is this builtin of the compiler.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif

// The range algorithms the program uses, which libc++ has from version 15 on.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std::ranges {

template <class Range, class Predicate, class Projection = identity>
constexpr bool any_of(Range&& range, Predicate predicate, Projection projection = {}) {
    for (auto&& element : range) {
        if (invoke(predicate, invoke(projection, element))) {
            return true;
        }
    }
    return false;
}

template <class Range, class Predicate, class Projection = identity>
constexpr bool all_of(Range&& range, Predicate predicate, Projection projection = {}) {
    return !ranges::any_of(range, not_fn(predicate), projection);
}

template <class Range, class Predicate, class Projection = identity>
constexpr bool none_of(Range&& range, Predicate predicate, Projection projection = {}) {
    return !ranges::any_of(range, predicate, projection);
}

template <class Range1, class Range2, class Compare = ranges::less, class Projection1 = identity,
          class Projection2 = identity>
constexpr bool lexicographical_compare(Range1&& a, Range2&& b, Compare compare = {},
                                       Projection1 projection_a = {},
                                       Projection2 projection_b = {}) {
    auto at_a = ranges::begin(a);
    auto at_b = ranges::begin(b);
    for (; at_a != ranges::end(a) && at_b != ranges::end(b); ++at_a, ++at_b) {
        if (invoke(compare, invoke(projection_a, *at_a), invoke(projection_b, *at_b))) {
            return true;
        }
        if (invoke(compare, invoke(projection_b, *at_b), invoke(projection_a, *at_a))) {
            return false;
        }
    }
    return at_a == ranges::end(a) && at_b != ranges::end(b);
}

template <class Range, class Compare = ranges::less, class Projection = identity>
constexpr auto stable_sort(Range&& range, Compare compare = {}, Projection projection = {}) {
    std::stable_sort(ranges::begin(range), ranges::end(range), [&](const auto& x, const auto& y) {
        return invoke(compare, invoke(projection, x), invoke(projection, y));
    });
    return ranges::end(range);
}

}  // namespace std::ranges
#endif
