// Language codes both ways.
#include <algorithm>
#include <array>
#include <string_view>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/Languages.h>

namespace corvane {

namespace {

constexpr std::size_t CodeCount = Const::LanguageCodes.size();
// The count ties the enumeration to the table: langX, the last enumerator, has the ordinal
// CodeCount, so each smaller ordinal is a valid index into LanguageCodes.
static_assert(CodeCount + 1 == LanguageCount, "every language but langX has a code");

struct TCodeEntry {
    std::string_view Code;
    TLanguages Language = langX;
};

// The codes sorted at compile time for a binary search; the codes are
// distinct, so the search finds exactly what a linear compare would.
constexpr std::array<TCodeEntry, CodeCount> SortedCodes = [] {
    std::array<TCodeEntry, CodeCount> entries{};
    // The index doubles as the enumerator's ordinal, so LanguageCodes must keep the order of
    // TLanguages; the assertion on the count would not notice two swapped codes.
    for (std::size_t i = 0; i < CodeCount; ++i)
        entries[i] = {Const::LanguageCodes[i], static_cast<TLanguages>(i)};
    std::sort(entries.begin(), entries.end(), [](const TCodeEntry& a, const TCodeEntry& b) { return a.Code < b.Code; });
    return entries;
}();

// Sorting puts equal codes side by side, so comparing neighbours is enough.
static_assert(std::adjacent_find(SortedCodes.begin(), SortedCodes.end(),
                                 [](const TCodeEntry& a, const TCodeEntry& b) { return a.Code == b.Code; }) ==
                  SortedCodes.end(),
              "language codes must be distinct");

} // namespace

std::string LanguageToCode(TLanguages language, const std::string& xlang)
{
    const auto index = static_cast<std::size_t>(language);
    return index < CodeCount ? std::string(Const::LanguageCodes[index]) : xlang;
}

TLanguages LanguageFromCode(std::string_view text) noexcept
{
    const auto it = std::lower_bound(SortedCodes.begin(), SortedCodes.end(), text,
                                     [](const TCodeEntry& e, std::string_view t) { return e.Code < t; });
    // The search stops at the first code not less than text, which may be the end or just a later
    // code: "en-a" could land on "en-za", hence the equality test.
    return it != SortedCodes.end() && it->Code == text ? it->Language : langX;
}

} // namespace corvane
