// Fills the gaps of the web toolchain's C and C++ libraries (emscripten 3.1.6: musl, libc++ 13) that
// the code base relies on. Force-included into every web translation unit by WebToolchain.cmake, so
// the sources stay plain C++20; each piece switches itself off where the library has it.
#pragma once

#include <limits.h>
// musl's PAGE_SIZE macro clashes with members of that name.
#undef PAGE_SIZE

#if defined(__cplusplus) && __cplusplus >= 202002L
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// libc++ 13 has integer to_chars/from_chars only; floating point goes through the C library, which
// in the web build always runs in the "C" locale.
namespace std {
template <class F>
    requires is_floating_point_v<F>
inline from_chars_result from_chars(const char* first, const char* last, F& value,
                                    chars_format fmt = chars_format::general) {
    // strtod needs a terminated string and accepts forms from_chars does not (leading space, '+').
    const size_t n = static_cast<size_t>(last - first);
    if (n == 0 || first[0] == ' ' || first[0] == '+' || first[0] == '\t' || first[0] == '\n')
        return {first, errc::invalid_argument};
    std::string s(first, n);
    if (fmt == chars_format::fixed && s.find_first_of("eE") != std::string::npos) s.resize(s.find_first_of("eE"));
    if (fmt != chars_format::hex && (s.find("0x") != std::string::npos || s.find("0X") != std::string::npos))
        s.resize(s.find_first_of("xX"));
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(s.c_str(), &end);
    if (end == s.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - s.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = static_cast<F>(v);
    return {stop, errc{}};
}

template <class F>
    requires is_floating_point_v<F>
inline to_chars_result to_chars(char* first, char* last, F value) {
    // The shortest form that reads back as the same value.
    char buf[64];
    int len = 0;
    for (int precision = is_same_v<F, float> ? 6 : 15; precision <= 17; ++precision) {
        len = std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (static_cast<F>(std::strtod(buf, nullptr)) == value) break;
    }
    if (len < 0 || len > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(len));
    return {first + len, errc{}};
}
}  // namespace std
#endif

#ifdef __EMSCRIPTEN__
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif
// The page runs on one thread, so checking for the target and renaming cannot race.
static inline int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                            unsigned int flags) {
    struct stat st;
    if ((flags & RENAME_NOREPLACE) && stat(newpath, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(oldpath, newpath);
}
#endif
