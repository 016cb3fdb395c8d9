// Media RSS of an item (or the channel): media:content, media:thumbnail,
// media:title, media:description, media:keywords and media:group. A group
// is a list of its own: TMediaView(group->Children()) reads what it holds,
// TMedia(group.Children()) adds to it.
#pragma once

#include "model/ExtensionNamespaces.h"
#include "model/ModuleView.h"

namespace corvane {

// A media object; a number that is missing or not a number reads 0 and 0
// is not written.
struct TMediaContent {
    std::string URL;
    std::string Type;   // MIME type
    std::string Medium; // image, audio, video, document or executable
    long long FileSize = 0;
    long long Duration = 0; // seconds
    long long Width = 0;
    long long Height = 0;
};

struct TMediaThumbnail {
    std::string URL;
    long long Width = 0;
    long long Height = 0;
};

class TMediaView : public TModuleView {
public:
    explicit TMediaView(const TExtensionElements& extensions) noexcept : TModuleView(extensions, Namespaces::MediaRSS) {}
    // The media:content elements of this list (not those inside groups).
    std::vector<TMediaContent> Contents() const;
    std::vector<TMediaThumbnail> Thumbnails() const;
    // The media:group elements, in order.
    std::vector<const TExtensionElement*> Groups() const { return Elements("group"); }
    std::string Title() const { return TextOf("title"); }
    std::string Description() const { return TextOf("description"); }
    std::string Keywords() const { return TextOf("keywords"); }
};

class TMedia : public TMediaView, private TModuleEditor {
public:
    explicit TMedia(TExtensionElements& extensions) noexcept
        : TMediaView(extensions), TModuleEditor(extensions, Namespaces::MediaRSS, "media")
    {
    }
    void AddContent(const TMediaContent& content);
    void AddThumbnail(const TMediaThumbnail& thumbnail);
    // A new, empty media:group.
    TExtensionElement& AddGroup() { return Append("group"); }
    void SetTitle(std::string title) { SetTextOf("title", std::move(title)); }
    void SetDescription(std::string description) { SetTextOf("description", std::move(description)); }
    void SetKeywords(std::string keywords) { SetTextOf("keywords", std::move(keywords)); }
};

} // namespace corvane
