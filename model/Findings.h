// What a load tolerated or refused and what a validation found: one finding
// per problem, with where it is.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// How a load treats a document that breaks the rules of RSS 2.0. rmStrict
/// fails at the first fault; rmLenient fails only on XML that is not
/// well-formed, reads what it can and records a finding for each fault.
enum TReadMode : std::uint8_t { rmStrict,
                                rmLenient };

/// The enumerator names, as the stored form writes them.
inline constexpr std::array<std::string_view, 2> ReadModeNames = {"rmStrict", "rmLenient"};

/// How much a finding matters, from Error down to Info.
enum class TFindingSeverity { Error,
                              Warning,
                              Info };

/// "error", "warning" or "info".
CORVANE_EXPORT std::string_view SeverityName(TFindingSeverity severity) noexcept;

/// One problem a load tolerated or refused, or a validation found.
struct CORVANE_EXPORT TFinding {
    TFindingSeverity Severity = TFindingSeverity::Error; ///< how much it matters
    /// Stable and short, such as "MissingTitle"; FindingExplanation tells why
    /// it matters.
    std::string Code;
    std::string Message; ///< what is wrong, in a sentence
    /// The element or attribute concerned, counted from 1 as XPath does:
    /// "rss/channel/item[3]/pubDate", "rss/channel/item[2]/enclosure/@length".
    std::string Path;
    /// The line of the element in the document read; 0 when unknown (a model
    /// built in code, a document that could not be read).
    int Line = 0;
    /// The 1-based column on that line, in characters, where the reader knows
    /// it (the place a document stops being well-formed); 0 otherwise.
    int Column = 0;

    /// Every member equal.
    bool operator==(const TFinding&) const = default;
};

/// The findings of a load or a validation, in the order they were found.
using TFindings = std::vector<TFinding>;

/// Why a finding of that code matters to a feed's readers, in a sentence; an
/// empty view for a code that is not one of these.
CORVANE_EXPORT std::string_view FindingExplanation(std::string_view code) noexcept;

/// Every code there is, in alphabetical order.
CORVANE_EXPORT std::vector<std::string_view> FindingCodes();

/// Findings sorted by line (unknown lines last), in their order within a line.
CORVANE_EXPORT void SortByLine(TFindings& findings);

} // namespace corvane
