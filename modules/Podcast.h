// The Podcasting 2.0 tags (podcast:) of the show and of an episode.
#pragma once

#include <optional>
#include <string_view>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/modules/ModuleView.h>
#include <corvane/modules/PodcastTags.h>
#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// A podcast:funding link: where listeners can support the show.
struct CORVANE_EXPORT TPodcastFunding {
    std::string URL;  ///< the url attribute
    std::string Text; ///< what the link says
};

/// A podcast:transcript of an episode.
struct CORVANE_EXPORT TPodcastTranscript {
    std::string URL;      ///< the url attribute
    std::string Type;     ///< text/vtt, application/srt, text/html, application/json
    std::string Language; ///< a language code, as the channel's language
    std::string Rel;      ///< "captions" for closed captions
};

/// A podcast:person who takes part in the show or an episode.
struct CORVANE_EXPORT TPodcastPerson {
    std::string Name;  ///< the element's text
    std::string Role;  ///< host, guest, ...
    std::string Group; ///< cast, writing, ...
    std::string Image; ///< the img attribute: a picture of the person
    std::string Href;  ///< a page about the person
};

/// Reads the Podcasting 2.0 elements of a channel or an item; a missing one
/// reads "" (or false, or nothing).
class CORVANE_EXPORT TPodcastView : public TModuleView {
public:
    /// A view of the podcast: elements of extensions.
    explicit TPodcastView(const TExtensionElements& extensions) noexcept : TModuleView(extensions, Namespaces::Podcast) {}
    /// The show's podcast:guid.
    std::string Guid() const { return TextOf("guid"); }
    ///@{
    /// podcast:locked is "yes"; its owner attribute.
    bool Locked() const { return TextOf("locked") == "yes"; }
    std::string LockedOwner() const { return AttributeOf("locked", "owner"); }
    ///@}
    /// The podcast:funding elements, in order.
    std::vector<TPodcastFunding> Funding() const;
    /// The podcast:transcript elements, in order.
    std::vector<TPodcastTranscript> Transcripts() const;
    ///@{
    /// podcast:chapters: the URL of the chapters file and its type.
    std::string ChaptersURL() const { return AttributeOf("chapters", "url"); }
    std::string ChaptersType() const { return AttributeOf("chapters", "type"); }
    ///@}
    /// The podcast:person elements, in order.
    std::vector<TPodcastPerson> Persons() const;
    ///@{
    /// podcast:season and podcast:episode, 0 when missing or not a number
    /// (an episode number may have decimals; this reads whole ones).
    long long Season() const { return NumberOf("season"); }
    long long Episode() const { return NumberOf("episode"); }
    ///@}
    ///@{
    /// The name attribute of podcast:season and the display attribute of
    /// podcast:episode.
    std::string SeasonName() const { return AttributeOf("season", "name"); }
    std::string EpisodeDisplay() const { return AttributeOf("episode", "display"); }
    ///@}
    /// The podcast:soundbite elements, in order.
    std::vector<TPodcastSoundbite> Soundbites() const;
    /// The podcast:location elements, in order.
    std::vector<TPodcastLocation> Locations() const;
    /// podcast:license; empty when missing.
    TPodcastLicense License() const;
    /// podcast:medium: "podcast", "music", "video", ... ("" when missing, which
    /// readers take for "podcast").
    std::string Medium() const { return TextOf("medium"); }
    /// The srcset attribute of podcast:images: URLs with their widths.
    std::string ImagesSrcset() const { return AttributeOf("images", "srcset"); }
    /// The podcast:trailer elements, in order.
    std::vector<TPodcastTrailer> Trailers() const;
    /// The podcast:alternateEnclosure elements, in order, with their sources.
    std::vector<TPodcastAlternateEnclosure> AlternateEnclosures() const;
    /// The podcast:value elements, in order, with their recipients and splits.
    std::vector<TPodcastValue> Values() const;
    /// The podcast:txt elements, in order.
    std::vector<TPodcastTxt> Txts() const;
    /// The podcast:remoteItem elements directly in the channel or item.
    std::vector<TPodcastRemoteItem> RemoteItems() const;
    /// The podcast:remoteItem elements of podcast:podroll: shows recommended.
    std::vector<TPodcastRemoteItem> Podroll() const;
    /// The podcast:remoteItem of podcast:publisher; empty when missing.
    TPodcastRemoteItem Publisher() const;
    /// podcast:updateFrequency; empty when missing.
    TPodcastUpdateFrequency UpdateFrequency() const;
    /// The podcast:liveItem elements, in order.
    std::vector<TPodcastLiveItem> LiveItems() const;
    /// The podcast:block elements, in order.
    std::vector<TPodcastBlock> Blocks() const;
    /// podcast:chat; empty when missing.
    TPodcastChat Chat() const;
    /// The podcast:socialInteract elements, in order.
    std::vector<TPodcastSocialInteract> SocialInteracts() const;
    /// The usesPodping attribute of podcast:podping is "true".
    bool UsesPodping() const { return AttributeOf("podping", "usesPodping") == "true"; }

    /// The podcast:guid a show at `feedURL` is given: the UUID version 5 of the
    /// URL without its scheme ("https://") and trailing slashes, under the
    /// namespace's own UUID ead4c236-bf58-58c6-a2c6-a6b28d128cb6, in lower
    /// case: "podnews.net/rss" gives 9b024349-ccf0-5f69-a609-6b82873eab3c.
    static std::string GuidForFeedURL(std::string_view feedURL);
};

/// Reads and writes the Podcasting 2.0 elements. Setters replace the first
/// element of their name (adding one); "" removes it. Add appends, leaving
/// out empty parts.
class CORVANE_EXPORT TPodcast : public TPodcastView, private TModuleEditor {
public:
    /// An editor of the podcast: elements of extensions.
    explicit TPodcast(TExtensionElements& extensions) noexcept
        : TPodcastView(extensions),
          TModuleEditor(extensions, Namespaces::Podcast, "podcast")
    {
    }
    /// podcast:guid, the show's lasting identity.
    void SetGuid(std::string guid) { SetTextOf("guid", std::move(guid)); }
    /// "yes" or "no", with the owner's email when given.
    void SetLocked(bool locked, std::string owner = {});
    /// Appends a podcast:funding.
    void AddFunding(const TPodcastFunding& funding);
    /// Appends a podcast:transcript.
    void AddTranscript(const TPodcastTranscript& transcript);
    /// The one podcast:chapters, with its url and type; an empty url removes it.
    void SetChapters(std::string url, std::string type = "application/json+chapters");
    /// Appends a podcast:person.
    void AddPerson(const TPodcastPerson& person);
    ///@{
    /// 0 or less removes the tag.
    void SetSeason(long long season) { SetTextOf("season", season > 0 ? std::to_string(season) : ""); }
    void SetEpisode(long long episode) { SetTextOf("episode", episode > 0 ? std::to_string(episode) : ""); }
    ///@}
    /// The name of the podcast:season (set it after the season); "" removes the attribute.
    void SetSeasonName(std::string name);
    /// The display of the podcast:episode (set it after the episode); "" removes the attribute.
    void SetEpisodeDisplay(std::string display);
    /// Appends a podcast:soundbite.
    void AddSoundbite(const TPodcastSoundbite& soundbite);
    /// Appends a podcast:location.
    void AddLocation(const TPodcastLocation& location);
    /// The one podcast:license; an empty identifier removes it.
    void SetLicense(const TPodcastLicense& license);
    /// podcast:medium.
    void SetMedium(std::string medium) { SetTextOf("medium", std::move(medium)); }
    /// The srcset of podcast:images.
    void SetImagesSrcset(std::string srcset) { SetAttributeOf("images", "srcset", std::move(srcset)); }
    /// Appends a podcast:trailer.
    void AddTrailer(const TPodcastTrailer& trailer);
    /// Appends a podcast:alternateEnclosure with its sources and integrity.
    void AddAlternateEnclosure(const TPodcastAlternateEnclosure& enclosure);
    /// Appends a podcast:value with its recipients and time splits.
    void AddValue(const TPodcastValue& value);
    /// Appends a podcast:txt.
    void AddTxt(const TPodcastTxt& txt);
    /// Appends a podcast:remoteItem to the channel or item.
    void AddRemoteItem(const TPodcastRemoteItem& item);
    /// Appends a show to podcast:podroll, making it when there is none.
    void AddToPodroll(const TPodcastRemoteItem& item);
    /// The one podcast:publisher with its remote item; an empty feedGuid removes it.
    void SetPublisher(const TPodcastRemoteItem& item);
    /// The one podcast:updateFrequency; an empty text removes it.
    void SetUpdateFrequency(const TPodcastUpdateFrequency& frequency);
    /// Appends a podcast:liveItem with its title, guid, enclosure and content links.
    void AddLiveItem(const TPodcastLiveItem& item);
    /// Appends a podcast:block.
    void AddBlock(const TPodcastBlock& block);
    /// The one podcast:chat; an empty server removes it.
    void SetChat(const TPodcastChat& chat);
    /// Appends a podcast:socialInteract.
    void AddSocialInteract(const TPodcastSocialInteract& interact);
    /// podcast:podping with usesPodping "true" or "false".
    void SetUsesPodping(bool uses) { SetAttributeOf("podping", "usesPodping", uses ? "true" : "false"); }
};

} // namespace corvane
