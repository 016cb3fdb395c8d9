// The messages of the findings of a validation; %s stands for a path or a value.
#pragma once

namespace corvane::ValidationMsg {

// The conversions in a text fix how many arguments its callers hand to Format, in what order and
// of what type. Whoever adds, drops or reorders one here must change each call along with it.
inline constexpr const char* MissingRequired = "%s is required and must not be blank";
inline constexpr const char* ItemWithoutText = "An item must hold a title or a description";
// The quotes show where the value begins and ends, so that an empty one or one with blanks at its
// edge can be seen.
inline constexpr const char* NotAbsoluteURL = "%s must be an absolute URL with a scheme: '%s'";
inline constexpr const char* NotHttpGUID = "guid with isPermaLink true must be an absolute URL: '%s'";
inline constexpr const char* ZoneNotRFC822 = "%s has the zone '%s', which RFC 822 does not have";
// The only text here with %lld, which takes a long long; the other numbers are %d and take an int.
inline constexpr const char* NegativeLength = "enclosure length must not be negative: %lld";
// A port has 16 bits, hence 65535; 0 is no port to call.
inline constexpr const char* PortOutOfRange = "cloud port must be from 1 to 65535: %d";
inline constexpr const char* NotLanguageTag = "language is not a language code: '%s'";
inline constexpr const char* NotContact = "%s must be an e-mail address, with the name in parentheses: '%s'";
inline constexpr const char* NoRealName = "%s gives no name: '%s'";
inline constexpr const char* CloudLacks = "cloud has no %s";
inline constexpr const char* CloudPath = "cloud path must start with '/': '%s'";
inline constexpr const char* CloudProtocol = "cloud protocol must be xml-rpc, soap or http-post: '%s'";
// Takes the guid first, then the number of the other item as an int.
inline constexpr const char* GuidTwice = "The guid '%s' is also that of item %d";
inline constexpr const char* MarkupInText = "%s holds HTML, but is plain text";
inline constexpr const char* DangerousElement = "%s should not hold a %s tag";
inline constexpr const char* DangerousAttribute = "%s should not hold the %s attribute";
inline constexpr const char* UndefinedElement = "Undefined %s element: %s";
inline constexpr const char* NoGuid = "An item should hold a guid";
inline constexpr const char* ImageLink = "image link should equal the channel's link: '%s'";
inline constexpr const char* ImageTitle = "image title should equal the channel's title: '%s'";
// The same lack has another text under PSP-1, where CheckPSP1Channel builds it from PSP1Needs.
inline constexpr const char* NoSelfLink = "The channel has no atom:link with rel=\"self\"";
inline constexpr const char* NoPodcastElement = "A podcast needs %s";
// Holds no conversion, so CheckPSP1Item passes it on without Format. It names no source, unlike
// the texts of the profiles below.
inline constexpr const char* NoEnclosure = "A podcast episode needs an enclosure";
inline constexpr const char* Blank = "%s should not be blank";
// The example in the text is a full date with a time and the zone Z.
inline constexpr const char* NotW3CDTF = "%s must be a W3C-DTF date such as 2003-04-07T19:46:03Z: '%s'";
inline constexpr const char* UpdatePeriod = "sy:updatePeriod must be hourly, daily, weekly, monthly or yearly: '%s'";
inline constexpr const char* NotPositiveInteger = "%s must be a whole number of 1 or more: '%s'";
inline constexpr const char* Latitude = "geo:lat must be a number from -90 to 90: '%s'";
inline constexpr const char* Longitude = "geo:long must be a number from -180 to 180: '%s'";
inline constexpr const char* Variant = "The namespace '%s' is written for '%s', which readers take it for";
inline constexpr const char* Twice = "%s appears more than once";
inline constexpr const char* SameMeaning = "%s says what %s says";
inline constexpr const char* MarkupInName = "%s has HTML in its name";

// The podcast profiles: each message names its source.
inline constexpr const char* AppleNeeds = "Apple Podcasts requires %s";
// The place takes a noun phrase, as the sentence goes on with it; the same holds for the other
// "requires" and "recommends" texts.
inline constexpr const char* AppleRecommends = "Apple Podcasts recommends %s";
inline constexpr const char* AppleNamespace = "Apple Podcasts reads the iTunes tags only under http://www.itunes.com/dtds/podcast-1.0.dtd as written there, not '%s'";
inline constexpr const char* AppleCategory = "Apple Podcasts has no category '%s' (names are compared letter for letter)";
inline constexpr const char* AppleSubcategory = "Apple Podcasts has no subcategory '%s' under '%s'";
inline constexpr const char* AppleExplicit = "Apple Podcasts takes %s as true or false: '%s'";
inline constexpr const char* AppleMediaType = "Apple Podcasts does not take enclosures of type '%s' (audio/mpeg, audio/x-m4a, audio/mp4, video/mp4, video/x-m4v, video/quicktime, application/pdf)";
inline constexpr const char* AppleLength = "Apple Podcasts requires the enclosure's length in bytes: %d";
inline constexpr const char* AppleReusedURL = "Apple Podcasts ignores an enclosure URL that %s already has: '%s'";
inline constexpr const char* AppleASCII = "Apple Podcasts requires URLs in ASCII, with other characters percent-encoded: %s";
inline constexpr const char* AppleDayOfWeek = "Apple Podcasts requires dates with the day of the week (\"day of week, day month year\", as in Tue, 22 Dec 2026 10:00:00 GMT): %s has none";
inline constexpr const char* AppleUndeclared = "Apple Podcasts requires the %s namespace declared on rss: xmlns:%s=\"%s\"";
// The limit is part of the text, so %d is only the size found. PSP1TooLong takes its limit as an
// argument instead.
inline constexpr const char* AppleTooLong = "Apple Podcasts takes at most 4000 bytes in %s: %d";
// Wanted chooses between this and PSP1Recommends by severity. The place holds a tag such as
// "itunes:image" or words such as "a guid".
inline constexpr const char* PSP1Needs = "PSP-1 requires %s";
inline constexpr const char* PSP1Recommends = "PSP-1 recommends %s";
// Takes the tag, the allowed values in words and the value read: "PSP-1 takes itunes:type as
// episodic or serial: 'daily'".
inline constexpr const char* PSP1Values = "PSP-1 takes %s as %s: '%s'";
// Takes the limit, the unit, the path and the size: "PSP-1 takes at most 255 characters in
// rss/channel/title: 300". Both numbers are %d, which is why Length casts its sizes to int.
inline constexpr const char* PSP1TooLong = "PSP-1 takes at most %d %s in %s: %d";
// Used for itunes:episode and itunes:season, with the text as read, so '0' and '1.5' show up as
// they were written.
inline constexpr const char* PSP1NotZero = "PSP-1 takes %s as a whole number above 0: '%s'";
// The attribute's bare name comes first, then the path of the tag that lacks it.
inline constexpr const char* P20Attribute = "The Podcasting 2.0 namespace requires the %s attribute of %s";
// Serves texts and attributes alike: for an attribute the first place is a path that ends in its
// name, such as "/@status".
inline constexpr const char* P20Values = "The Podcasting 2.0 namespace takes %s as %s: '%s'";
inline constexpr const char* P20URL = "The Podcasting 2.0 namespace takes %s as an absolute URL: '%s'";
inline constexpr const char* P20Https = "The Podcasting 2.0 namespace's URLs should use https: %s is '%s'";
// Takes the tag's path. There is no value to show, as it is blank.
inline constexpr const char* P20Blank = "The Podcasting 2.0 namespace requires a value in %s";
// Takes the tag, the parents it may have as ParentsText joins them, and the parent it was found
// in.
inline constexpr const char* P20Parent = "The Podcasting 2.0 namespace puts %s in %s, not in %s";
inline constexpr const char* P20Guid = "The Podcasting 2.0 namespace takes podcast:guid as a UUID: '%s'";
// The last place is %c and takes the single character at index 14 of the guid, not a string.
inline constexpr const char* P20GuidVersion = "The Podcasting 2.0 namespace makes podcast:guid a UUID of version 5: '%s' is of version %c";
// Takes the guid as read, the URL of the self link and the guid made from that URL. A show that
// moved keeps its old guid, so the finding is only an info.
inline constexpr const char* P20GuidURL = "podcast:guid '%s' is not the one the feed URL %s gives (%s): right for a show that moved, else a slip";

} // namespace corvane::ValidationMsg
