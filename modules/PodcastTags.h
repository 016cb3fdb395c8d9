// The Podcasting 2.0 tags with attributes and children, as plain values: each
// attribute as written (numbers too, which the namespace lets be decimal),
// "" when missing. TPodcastView reads them and TPodcast writes them.
#pragma once

#include <string>
#include <vector>

#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// A podcast:soundbite of an episode: a clip for sharing.
struct CORVANE_EXPORT TPodcastSoundbite {
    std::string StartTime; ///< seconds from the start, "73.0"
    std::string Duration;  ///< seconds
    std::string Title;     ///< the element's text, "" when the clip has none
    /// Every member equal.
    bool operator==(const TPodcastSoundbite&) const = default;
};

/// podcast:location: the place a show or episode is about.
struct CORVANE_EXPORT TPodcastLocation {
    std::string Name;    ///< the element's text, "Austin, TX"
    std::string Geo;     ///< a geo: URI, "geo:30.2672,97.7431"
    std::string OSM;     ///< an OpenStreetMap id, "R113314"
    std::string Rel;     ///< "subject" (the default) or "creator"
    std::string Country; ///< an ISO 3166-1 alpha-2 code
    /// Every member equal.
    bool operator==(const TPodcastLocation&) const = default;
};

/// podcast:license: an SPDX identifier or a custom licence's name, with the
/// URL of its text.
struct CORVANE_EXPORT TPodcastLicense {
    std::string Identifier; ///< the element's text, "cc-by-4.0"
    std::string URL;        ///< the url attribute; required for a custom licence
    /// Every member equal.
    bool operator==(const TPodcastLicense&) const = default;
};

/// podcast:trailer of a show: a clip that presents it or a season.
struct CORVANE_EXPORT TPodcastTrailer {
    std::string Title;   ///< the element's text
    std::string URL;     ///< the media file
    std::string PubDate; ///< the pubdate attribute, an RFC 2822 date
    std::string Length;  ///< bytes
    std::string Type;    ///< a media type
    std::string Season;  ///< the season it presents
    /// Every member equal.
    bool operator==(const TPodcastTrailer&) const = default;
};

/// podcast:source inside podcast:alternateEnclosure.
struct CORVANE_EXPORT TPodcastSource {
    std::string URI;         ///< where the media can be fetched or streamed
    std::string ContentType; ///< the media type when the transport differs (a torrent)
    /// Every member equal.
    bool operator==(const TPodcastSource&) const = default;
};

/// podcast:integrity inside podcast:alternateEnclosure.
struct CORVANE_EXPORT TPodcastIntegrity {
    std::string Type;  ///< "sri" or "pgp-signature"
    std::string Value; ///< the SRI string or the base64 signature
    /// Every member equal.
    bool operator==(const TPodcastIntegrity&) const = default;
};

/// podcast:alternateEnclosure: another version of, or companion to, the
/// episode's enclosure.
struct CORVANE_EXPORT TPodcastAlternateEnclosure {
    std::string Type;                    ///< the media type
    std::string Length;                  ///< bytes
    std::string Bitrate;                 ///< bits per second
    std::string Height;                  ///< pixels, for video
    std::string Lang;                    ///< a BCP 47 language tag
    std::string Title;                   ///< a name for the version
    std::string Rel;                     ///< groups versions of the same content
    std::string Codecs;                  ///< an RFC 6381 codecs string
    std::string Default;                 ///< "true" when it is the enclosure's own file
    std::vector<TPodcastSource> Sources; ///< one at least
    TPodcastIntegrity Integrity;         ///< empty when there is none
    /// Every member equal.
    bool operator==(const TPodcastAlternateEnclosure&) const = default;
};

/// podcast:valueRecipient inside podcast:value or podcast:valueTimeSplit.
struct CORVANE_EXPORT TPodcastValueRecipient {
    std::string Name;        ///< who the recipient is
    std::string CustomKey;   ///< a custom record key sent with the payment
    std::string CustomValue; ///< its value
    std::string Type;        ///< the kind of address, "node"
    std::string Address;     ///< where payments go
    std::string Split;       ///< the recipient's shares
    std::string Fee;         ///< "true" for a fee taken off the top
    /// Every member equal.
    bool operator==(const TPodcastValueRecipient&) const = default;
};

/// podcast:remoteItem: a pointer to another feed or an item in it.
struct CORVANE_EXPORT TPodcastRemoteItem {
    std::string FeedGuid; ///< the other feed's podcast:guid
    std::string FeedURL;  ///< the other feed's URL
    std::string ItemGuid; ///< the item's guid in it
    std::string Medium;   ///< its podcast:medium, when not "podcast"
    /// Every member equal.
    bool operator==(const TPodcastRemoteItem&) const = default;
};

/// podcast:valueTimeSplit inside podcast:value: other recipients for a
/// stretch of the playback.
struct CORVANE_EXPORT TPodcastValueTimeSplit {
    std::string StartTime;                          ///< seconds
    std::string Duration;                           ///< seconds
    std::string RemoteStartTime;                    ///< seconds into the remote item
    std::string RemotePercentage;                   ///< the remote recipients' share
    std::vector<TPodcastValueRecipient> Recipients; ///< or else RemoteItem
    TPodcastRemoteItem RemoteItem;                  ///< empty when Recipients are given
    /// Every member equal.
    bool operator==(const TPodcastValueTimeSplit&) const = default;
};

/// podcast:value: how listeners pay the show as they listen.
struct CORVANE_EXPORT TPodcastValue {
    std::string Type;                               ///< the payment layer, "lightning"
    std::string Method;                             ///< the transport, "keysend"
    std::string Suggested;                          ///< the amount per payment
    std::vector<TPodcastValueRecipient> Recipients; ///< in order
    std::vector<TPodcastValueTimeSplit> TimeSplits; ///< in order
    /// Every member equal.
    bool operator==(const TPodcastValue&) const = default;
};

/// podcast:updateFrequency: the intended release schedule.
struct CORVANE_EXPORT TPodcastUpdateFrequency {
    std::string Text;     ///< the element's text, "Weekly"
    std::string Complete; ///< "true" when no episodes are to follow
    std::string DTStart;  ///< when the rule begins, ISO 8601
    std::string RRule;    ///< an RFC 5545 recurrence rule
    /// Every member equal.
    bool operator==(const TPodcastUpdateFrequency&) const = default;
};

/// podcast:block: whether a platform (or every one) may show the feed.
struct CORVANE_EXPORT TPodcastBlock {
    std::string Value; ///< "yes" or "no"
    std::string Id;    ///< the platform's slug; "" for every platform
    /// Every member equal.
    bool operator==(const TPodcastBlock&) const = default;
};

/// podcast:txt: free text for a purpose, as a DNS TXT record.
struct CORVANE_EXPORT TPodcastTxt {
    std::string Text;    ///< the element's text
    std::string Purpose; ///< "verify", "release", ...
    /// Every member equal.
    bool operator==(const TPodcastTxt&) const = default;
};

/// podcast:chat: where listeners talk about the show or episode.
struct CORVANE_EXPORT TPodcastChat {
    std::string Server;    ///< the chat server's host
    std::string Protocol;  ///< "irc", "xmpp", "nostr", "matrix"
    std::string AccountId; ///< the account that hosts the chat
    std::string Space;     ///< the channel or room
    /// Every member equal.
    bool operator==(const TPodcastChat&) const = default;
};

/// podcast:socialInteract: the root post of an episode's comments.
struct CORVANE_EXPORT TPodcastSocialInteract {
    std::string URI;        ///< the root post
    std::string Protocol;   ///< "activitypub", "twitter", ... or "disabled"
    std::string AccountId;  ///< the account that made the post
    std::string AccountURL; ///< its public page
    std::string Priority;   ///< lower first, among several
    /// Every member equal.
    bool operator==(const TPodcastSocialInteract&) const = default;
};

/// podcast:contentLink: the content of a podcast:liveItem elsewhere.
struct CORVANE_EXPORT TPodcastContentLink {
    std::string Href; ///< where
    std::string Text; ///< the element's text, "Listen live!"
    /// Every member equal.
    bool operator==(const TPodcastContentLink&) const = default;
};

/// podcast:liveItem: a live stream, an item of its own.
struct CORVANE_EXPORT TPodcastLiveItem {
    std::string Status;                            ///< "pending", "live" or "ended"
    std::string Start;                             ///< ISO 8601
    std::string End;                               ///< ISO 8601
    std::string Title;                             ///< its title child
    std::string Guid;                              ///< its guid child
    std::string EnclosureURL;                      ///< its enclosure's url
    std::string EnclosureType;                     ///< its enclosure's type
    std::string EnclosureLength;                   ///< its enclosure's length
    std::vector<TPodcastContentLink> ContentLinks; ///< in order
    /// Every member equal.
    bool operator==(const TPodcastLiveItem&) const = default;
};

} // namespace corvane
