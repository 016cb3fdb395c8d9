// Checks a feed's model, as built in code or loaded, against RSS 2.0 and its
// best practice, and says what it found.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/model/Channel.h>
#include <corvane/model/Findings.h>
#include <corvane/model/Item.h>

namespace corvane {

/// What a validation holds a feed to. vpCore: RSS 2.0 itself; vpBestPractice:
/// also the RSS Advisory Board's best practice profile; vpPodcast: RSS 2.0 and
/// the tags podcast directories require.
enum TValidationProfile : std::uint8_t { vpCore, vpBestPractice, vpPodcast };

/// Their names, as the command takes them: "rss", "best-practice", "podcast".
inline constexpr std::array<std::string_view, 3> ValidationProfileNames = {"rss", "best-practice", "podcast"};

/// The findings about the channel and its items, channel first, then item by
/// item. Paths count items from 1 ("rss/channel/item[3]/link"); lines are
/// those kept extensions remember, else 0. A required text that is blank (or
/// holds the placeholder its getter supplies) counts as missing. What only a
/// document shows (an element given twice, a date's two-digit year) a lenient
/// load reports instead.
CORVANE_EXPORT TFindings ValidateFeed(const TRSSChannel& channel, const TRSSItems& items, TValidationProfile profile = vpCore);

} // namespace corvane
