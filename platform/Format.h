// printf-style formatting of the library's message patterns ("%s", "%d").
#pragma once

#include <cstdio>
#include <string>
#include <type_traits>

namespace corvane {

namespace detail {
template <class T> auto FormatArg(const T& v)
{
    if constexpr (std::is_same_v<T, std::string>) return v.c_str();
    else return v;
}
} // namespace detail

/// `pattern` with its printf conversions ("%s", "%d") filled from `args`; a
/// std::string is passed as its text.
template <class... Args> std::string Format(const char* pattern, const Args&... args)
{
    int n = std::snprintf(nullptr, 0, pattern, detail::FormatArg(args)...);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern, detail::FormatArg(args)...);
    return out;
}

} // namespace corvane
