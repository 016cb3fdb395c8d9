// The names of the elements RSS 2.0 gives the channel and an item: what a
// reader takes as the feed's own when they stand in no namespace, and what
// a save therefore never writes as an extension there.
#pragma once

#include <array>
#include <string_view>

#include <corvane/model/CorvaneConst.h>

namespace corvane {

/// The children RSS 2.0 gives the channel, items included.
inline constexpr std::array<std::string_view, 20> ChannelElementNames = {
    Const::ElItem, Const::ElTitle, Const::ElLink, Const::ElDescription, Const::ElCategory, Const::ElLanguage,
    Const::ElCopyright, Const::ElManagingEditor, Const::ElWebMaster, Const::ElPubDate, Const::ElLastBuildDate,
    Const::ElGenerator, Const::ElDocs, Const::ElCloud, Const::ElTtl, Const::ElImage, Const::ElRating,
    Const::ElTextInput, Const::ElSkipHours, Const::ElSkipDays};

/// The children RSS 2.0 gives an item.
inline constexpr std::array<std::string_view, 10> ItemElementNames = {
    Const::ElTitle, Const::ElLink, Const::ElDescription, Const::ElAuthor, Const::ElComments,
    Const::ElEnclosure, Const::ElGuid, Const::ElPubDate, Const::ElSource, Const::ElCategory};

/// Whether `name` is one of `names`.
template <std::size_t N> constexpr bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view name) noexcept
{
    for (const std::string_view known : names)
        if (known == name) return true;
    return false;
}

/// Whether `name` is that of an RSS 2.0 child of the channel, items included.
constexpr bool IsChannelElementName(std::string_view name) noexcept { return IsOneOf(ChannelElementNames, name); }
/// Whether `name` is that of an RSS 2.0 child of an item.
constexpr bool IsItemElementName(std::string_view name) noexcept { return IsOneOf(ItemElementNames, name); }

} // namespace corvane
