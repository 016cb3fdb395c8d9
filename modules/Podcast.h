// The Podcasting 2.0 tags (podcast:) of the show and of an episode.
#pragma once

#include <optional>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/modules/ModuleView.h>

namespace corvane {

/// A podcast:funding link: where listeners can support the show.
struct CORVANE_EXPORT TPodcastFunding {
    std::string URL;  ///< the url attribute
    std::string Text; ///< what the link says
};

/// A podcast:transcript of an episode.
struct CORVANE_EXPORT TPodcastTranscript {
    std::string URL;  ///< the url attribute
    std::string Type; ///< text/vtt, application/srt, text/html, application/json
    std::string Language; ///< a language code, as the channel's language
    std::string Rel; ///< "captions" for closed captions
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
};

/// Reads and writes the Podcasting 2.0 elements. Setters replace the first
/// element of their name (adding one); "" removes it. Add appends, leaving
/// out empty parts.
class CORVANE_EXPORT TPodcast : public TPodcastView, private TModuleEditor {
public:
    /// An editor of the podcast: elements of extensions.
    explicit TPodcast(TExtensionElements& extensions) noexcept
        : TPodcastView(extensions), TModuleEditor(extensions, Namespaces::Podcast, "podcast")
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
};

} // namespace corvane
