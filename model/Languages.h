// The channel's languages and their <language> codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

/// The channel's language, written as its `<language>` code ("en", "en-za",
/// "haw"); langX stands for any other language, whose code is the free text
/// TRSSChannelOpt::XLang. Ordinals are fixed (the stored form keeps the names).
enum TLanguages : std::uint8_t {
#define CORVANE_LANGUAGE(id, code) lang##id,
#include <corvane/model/LanguageList.def>
#include <corvane/platform/CorvaneExport.h>
#undef CORVANE_LANGUAGE
    langX
};

/// How many TLanguages there are, langX included.
inline constexpr std::size_t LanguageCount = langX + 1;

/// The enumerator names, in ordinal order, as the stored form writes them.
inline constexpr std::array<std::string_view, LanguageCount> LanguageNames = {
#define CORVANE_LANGUAGE(id, code) "lang" #id,
#include <corvane/model/LanguageList.def>
#undef CORVANE_LANGUAGE
    "langX"};

/// The code of a language; for langX (or any value past the table) the free
/// text xlang.
CORVANE_EXPORT std::string LanguageToCode(TLanguages language, const std::string& xlang);
/// The language whose code equals text byte for byte, else langX.
CORVANE_EXPORT TLanguages LanguageFromCode(std::string_view text) noexcept;

} // namespace corvane
