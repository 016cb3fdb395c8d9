// The Podcasting 2.0 tags (podcast:) of the show and of an episode.
#pragma once

#include <optional>

#include "model/ExtensionNamespaces.h"
#include "model/ModuleView.h"

namespace corvane {

struct TPodcastFunding {
    std::string URL;
    std::string Text; // what the link says
};

struct TPodcastTranscript {
    std::string URL;
    std::string Type; // text/vtt, application/srt, text/html, application/json
    std::string Language;
    std::string Rel; // "captions" for closed captions
};

struct TPodcastPerson {
    std::string Name;
    std::string Role;  // host, guest, ...
    std::string Group; // cast, writing, ...
    std::string Image;
    std::string Href;
};

class TPodcastView : public TModuleView {
public:
    explicit TPodcastView(const TExtensionElements& extensions) noexcept : TModuleView(extensions, Namespaces::Podcast) {}
    // The show's podcast:guid.
    std::string Guid() const { return TextOf("guid"); }
    // podcast:locked is "yes"; its owner attribute.
    bool Locked() const { return TextOf("locked") == "yes"; }
    std::string LockedOwner() const { return AttributeOf("locked", "owner"); }
    std::vector<TPodcastFunding> Funding() const;
    std::vector<TPodcastTranscript> Transcripts() const;
    // podcast:chapters: the URL of the chapters file and its type.
    std::string ChaptersURL() const { return AttributeOf("chapters", "url"); }
    std::string ChaptersType() const { return AttributeOf("chapters", "type"); }
    std::vector<TPodcastPerson> Persons() const;
    // podcast:season and podcast:episode, 0 when missing or not a number
    // (an episode number may have decimals; this reads whole ones).
    long long Season() const { return NumberOf("season"); }
    long long Episode() const { return NumberOf("episode"); }
};

class TPodcast : public TPodcastView, private TModuleEditor {
public:
    explicit TPodcast(TExtensionElements& extensions) noexcept
        : TPodcastView(extensions), TModuleEditor(extensions, Namespaces::Podcast, "podcast")
    {
    }
    void SetGuid(std::string guid) { SetTextOf("guid", std::move(guid)); }
    // "yes" or "no", with the owner's email when given.
    void SetLocked(bool locked, std::string owner = {});
    void AddFunding(const TPodcastFunding& funding);
    void AddTranscript(const TPodcastTranscript& transcript);
    void SetChapters(std::string url, std::string type = "application/json+chapters");
    void AddPerson(const TPodcastPerson& person);
    // 0 or less removes the tag.
    void SetSeason(long long season) { SetTextOf("season", season > 0 ? std::to_string(season) : ""); }
    void SetEpisode(long long episode) { SetTextOf("episode", episode > 0 ? std::to_string(episode) : ""); }
};

} // namespace corvane
