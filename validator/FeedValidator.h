// Checks a feed's model, as built in code or loaded, against RSS 2.0 and its
// best practice, and says what it found.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <corvane/model/Channel.h>
#include <corvane/model/Findings.h>
#include <corvane/model/Item.h>
#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// What a validation holds a feed to, besides RSS 2.0 and the modules it uses,
/// which every profile checks. vpCore: nothing more; vpBestPractice: the RSS
/// Advisory Board's best practice profile; vpApple: Apple Podcasts' published
/// requirements (what Apple refuses an error, what it recommends a warning);
/// vpPSP1: the Podcast Standards Project's PSP-1 (its required, recommended
/// and situational tags as errors, warnings and infos); vpPodcasting2: the
/// Podcasting 2.0 namespace's rules for its tags; vpPodcast: the last three
/// at once, each fault once at the highest severity a source gives it.
enum TValidationProfile : std::uint8_t { vpCore,
                                         vpBestPractice,
                                         vpPodcast,
                                         vpApple,
                                         vpPSP1,
                                         vpPodcasting2 };

/// Their names, as the command takes them.
inline constexpr std::array<std::string_view, 6> ValidationProfileNames = {"rss", "best-practice", "podcast",
                                                                           "apple", "psp1", "podcasting2"};

/// The findings about the channel and its items, channel first, then item by
/// item. Paths count items from 1 ("rss/channel/item[3]/link"); lines are
/// those kept extensions remember, else 0. A required text that is blank (or
/// holds the placeholder its getter supplies) counts as missing. What only a
/// document shows (an element given twice, a date's two-digit year) a lenient
/// load reports instead.
CORVANE_EXPORT TFindings ValidateFeed(const TRSSChannel& channel, const TRSSItems& items, TValidationProfile profile = vpCore);

/// The same, with the findings of the load the model came from
/// (TCorvane::Findings()) for what only the document showed: under vpApple
/// and vpPodcast, an UndeclaredPrefix finding of a lenient load that bound
/// the itunes or content prefix gives Apple's error, at the line of the
/// element that used it.
CORVANE_EXPORT TFindings ValidateFeed(const TRSSChannel& channel, const TRSSItems& items, TValidationProfile profile,
                                      const TFindings& load);

} // namespace corvane
