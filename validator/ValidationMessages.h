// The messages of the findings of a validation; %s stands for a path or a value.
#pragma once

namespace corvane::ValidationMsg {

inline constexpr const char* MissingRequired = "%s is required and must not be blank";
inline constexpr const char* ItemWithoutText = "An item must hold a title or a description";
inline constexpr const char* NotAbsoluteURL = "%s must be an absolute URL with a scheme: '%s'";
inline constexpr const char* NotHttpGUID = "guid with isPermaLink true must be an absolute URL: '%s'";
inline constexpr const char* ZoneNotRFC822 = "%s has the zone '%s', which RFC 822 does not have";
inline constexpr const char* NegativeLength = "enclosure length must not be negative: %lld";
inline constexpr const char* PortOutOfRange = "cloud port must be from 1 to 65535: %d";
inline constexpr const char* NotLanguageTag = "language is not a language code: '%s'";
inline constexpr const char* NotContact = "%s must be an e-mail address, with the name in parentheses: '%s'";
inline constexpr const char* NoRealName = "%s gives no name: '%s'";
inline constexpr const char* CloudLacks = "cloud has no %s";
inline constexpr const char* CloudPath = "cloud path must start with '/': '%s'";
inline constexpr const char* CloudProtocol = "cloud protocol must be xml-rpc, soap or http-post: '%s'";
inline constexpr const char* GuidTwice = "The guid '%s' is also that of item %d";
inline constexpr const char* MarkupInText = "%s holds HTML, but is plain text";
inline constexpr const char* DangerousElement = "%s should not hold a %s tag";
inline constexpr const char* DangerousAttribute = "%s should not hold the %s attribute";
inline constexpr const char* UndefinedElement = "Undefined %s element: %s";
inline constexpr const char* NoGuid = "An item should hold a guid";
inline constexpr const char* ImageLink = "image link should equal the channel's link: '%s'";
inline constexpr const char* ImageTitle = "image title should equal the channel's title: '%s'";
inline constexpr const char* NoSelfLink = "The channel has no atom:link with rel=\"self\"";
inline constexpr const char* NoPodcastElement = "A podcast needs %s";
inline constexpr const char* NoEnclosure = "A podcast episode needs an enclosure";

} // namespace corvane::ValidationMsg
