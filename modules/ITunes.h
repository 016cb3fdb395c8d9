// The iTunes podcast tags of the channel (the show) and of an item (the
// episode), as Apple Podcasts reads them.
#pragma once

#include <optional>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/modules/ModuleView.h>
#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// A category of the show with its subcategories (itunes:category nested in it).
struct CORVANE_EXPORT TITunesCategory {
    std::string Text;                       ///< the text attribute: "Technology"
    std::vector<std::string> Subcategories; ///< the text attributes of the nested ones
};

/// The tags both levels have.
class CORVANE_EXPORT TITunesCommonView : public TModuleView {
public:
    /// A view of the itunes: elements of extensions.
    explicit TITunesCommonView(const TExtensionElements& extensions) noexcept : TModuleView(extensions, Namespaces::ITunes) {}
    /// The href of itunes:image.
    std::string Image() const { return AttributeOf("image", "href"); }
    /// itunes:explicit: true for "true", "yes" and "explicit", false for
    /// "false", "no" and "clean", nothing when missing or another text.
    std::optional<bool> Explicit() const;
    ///@{
    /// itunes:summary and itunes:subtitle; "" when missing.
    std::string Summary() const { return TextOf("summary"); }
    std::string Subtitle() const { return TextOf("subtitle"); }
    ///@}
    /// itunes:block is "Yes".
    bool Block() const;
};

/// The setters both levels have.
class CORVANE_EXPORT TITunesCommon : private TModuleEditor {
public:
    /// An editor of the itunes: elements of extensions.
    explicit TITunesCommon(TExtensionElements& extensions) noexcept : TModuleEditor(extensions, Namespaces::ITunes, "itunes") {}
    /// The href of itunes:image.
    void SetImage(std::string href) { SetAttributeOf("image", "href", std::move(href)); }
    /// Written "true" or "false".
    void SetExplicit(bool explicitContent) { SetTextOf("explicit", explicitContent ? "true" : "false"); }
    ///@{
    /// itunes:summary and itunes:subtitle.
    void SetSummary(std::string summary) { SetTextOf("summary", std::move(summary)); }
    void SetSubtitle(std::string subtitle) { SetTextOf("subtitle", std::move(subtitle)); }
    ///@}
    /// true writes "Yes"; false removes the tag.
    void SetBlock(bool block) { SetTextOf("block", block ? "Yes" : ""); }

protected:
    using TModuleEditor::Append;
    using TModuleEditor::AppendChild;
    using TModuleEditor::Ensure;
    using TModuleEditor::RemoveAll;
    using TModuleEditor::SetTextOf;
};

/// Reads the iTunes tags of a channel (the show); a missing one reads "".
class CORVANE_EXPORT TITunesChannelView : public TITunesCommonView {
public:
    using TITunesCommonView::TITunesCommonView;
    /// itunes:author.
    std::string Author() const { return TextOf("author"); }
    ///@{
    /// itunes:name and itunes:email inside itunes:owner.
    std::string OwnerName() const { return OwnerPart("name"); }
    std::string OwnerEmail() const { return OwnerPart("email"); }
    ///@}
    /// The itunes:category elements of the show, in order.
    std::vector<TITunesCategory> Categories() const;
    /// "episodic" or "serial".
    std::string Type() const { return TextOf("type"); }
    /// itunes:keywords, comma-separated.
    std::string Keywords() const { return TextOf("keywords"); }
    /// itunes:new-feed-url, where the show moved.
    std::string NewFeedURL() const { return TextOf("new-feed-url"); }
    /// itunes:complete is "Yes".
    bool Complete() const;

private:
    std::string OwnerPart(std::string_view part) const;
};

/// Setters replace the first tag of their name (adding one); "" removes it.
class CORVANE_EXPORT TITunesChannel : public TITunesChannelView, public TITunesCommon {
public:
    /// An editor of the itunes: elements of a channel's extensions.
    explicit TITunesChannel(TExtensionElements& extensions) noexcept : TITunesChannelView(extensions),
                                                                       TITunesCommon(extensions) {}
    /// itunes:author.
    void SetAuthor(std::string author) { SetTextOf("author", std::move(author)); }
    /// itunes:owner with its itunes:name and itunes:email; an empty part is left
    /// out, and both empty remove the owner.
    void SetOwner(std::string name, std::string email);
    /// Appends an itunes:category with its subcategories.
    void AddCategory(std::string text, const std::vector<std::string>& subcategories = {});
    /// itunes:type: "episodic" or "serial".
    void SetType(std::string type) { SetTextOf("type", std::move(type)); }
    /// itunes:keywords, comma-separated.
    void SetKeywords(std::string keywords) { SetTextOf("keywords", std::move(keywords)); }
    /// itunes:new-feed-url, where the show moved.
    void SetNewFeedURL(std::string url) { SetTextOf("new-feed-url", std::move(url)); }
    /// true writes "Yes"; false removes the tag.
    void SetComplete(bool complete) { SetTextOf("complete", complete ? "Yes" : ""); }
};

/// Reads the iTunes tags of an item (an episode); a missing one reads "".
class CORVANE_EXPORT TITunesItemView : public TITunesCommonView {
public:
    using TITunesCommonView::TITunesCommonView;
    /// itunes:title, the episode's title without show or numbers.
    std::string Title() const { return TextOf("title"); }
    /// itunes:duration as written ("01:02:37", "62:37" or "3757").
    std::string Duration() const { return TextOf("duration"); }
    /// The same in seconds; nothing when it is none of those forms.
    std::optional<long long> DurationSeconds() const;
    ///@{
    /// itunes:episode and itunes:season, 0 when missing or not a number.
    long long Episode() const { return NumberOf("episode"); }
    long long Season() const { return NumberOf("season"); }
    ///@}
    /// "full", "trailer" or "bonus".
    std::string EpisodeType() const { return TextOf("episodeType"); }
};

/// Reads and writes the iTunes tags of an item. Setters replace the first tag
/// of their name (adding one); "" removes it.
class CORVANE_EXPORT TITunesItem : public TITunesItemView, public TITunesCommon {
public:
    /// An editor of the itunes: elements of an item's extensions.
    explicit TITunesItem(TExtensionElements& extensions) noexcept : TITunesItemView(extensions),
                                                                    TITunesCommon(extensions) {}
    /// itunes:title.
    void SetTitle(std::string title) { SetTextOf("title", std::move(title)); }
    /// itunes:duration, as given.
    void SetDuration(std::string duration) { SetTextOf("duration", std::move(duration)); }
    /// Written hh:mm:ss.
    void SetDurationSeconds(long long seconds);
    ///@{
    /// 0 or less removes the tag.
    void SetEpisode(long long episode) { SetTextOf("episode", episode > 0 ? std::to_string(episode) : ""); }
    void SetSeason(long long season) { SetTextOf("season", season > 0 ? std::to_string(season) : ""); }
    ///@}
    /// itunes:episodeType: "full", "trailer" or "bonus".
    void SetEpisodeType(std::string type) { SetTextOf("episodeType", std::move(type)); }
};

} // namespace corvane
