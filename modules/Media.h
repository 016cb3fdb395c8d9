// Media RSS of an item (or the channel): media:content, media:thumbnail,
// media:title, media:description, media:keywords and media:group. A group
// is a list of its own: TMediaView(group->Children()) reads what it holds,
// TMedia(group.Children()) adds to it.
#pragma once

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/modules/ModuleView.h>
#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// A media object; a number that is missing or not a number reads 0 and 0
/// is not written.
struct CORVANE_EXPORT TMediaContent {
    std::string URL;        ///< where the object is
    std::string Type;       ///< MIME type
    std::string Medium;     ///< image, audio, video, document or executable
    long long FileSize = 0; ///< bytes
    long long Duration = 0; ///< seconds
    long long Width = 0;    ///< pixels
    long long Height = 0;   ///< pixels
};

/// A media:thumbnail image; a size that is 0 is not written.
struct CORVANE_EXPORT TMediaThumbnail {
    std::string URL;      ///< where the image is
    long long Width = 0;  ///< pixels
    long long Height = 0; ///< pixels
};

/// Reads the Media RSS elements of a channel, an item or a media:group.
class CORVANE_EXPORT TMediaView : public TModuleView {
public:
    /// A view of the media: elements of extensions.
    explicit TMediaView(const TExtensionElements& extensions) noexcept : TModuleView(extensions, Namespaces::MediaRSS) {}
    /// The media:content elements of this list (not those inside groups).
    std::vector<TMediaContent> Contents() const;
    /// The media:thumbnail elements of this list.
    std::vector<TMediaThumbnail> Thumbnails() const;
    /// The media:group elements, in order.
    std::vector<const TExtensionElement*> Groups() const { return Elements("group"); }
    ///@{
    /// media:title, media:description and media:keywords; "" when missing.
    std::string Title() const { return TextOf("title"); }
    std::string Description() const { return TextOf("description"); }
    std::string Keywords() const { return TextOf("keywords"); }
    ///@}
};

/// Reads and writes the Media RSS elements.
class CORVANE_EXPORT TMedia : public TMediaView, private TModuleEditor {
public:
    /// An editor of the media: elements of extensions.
    explicit TMedia(TExtensionElements& extensions) noexcept
        : TMediaView(extensions),
          TModuleEditor(extensions, Namespaces::MediaRSS, "media")
    {
    }
    /// Appends a media:content; its empty and 0 parts are left out.
    void AddContent(const TMediaContent& content);
    /// Appends a media:thumbnail; its empty and 0 parts are left out.
    void AddThumbnail(const TMediaThumbnail& thumbnail);
    /// A new, empty media:group.
    TExtensionElement& AddGroup() { return Append("group"); }
    ///@{
    /// media:title, media:description and media:keywords; "" removes the element.
    void SetTitle(std::string title) { SetTextOf("title", std::move(title)); }
    void SetDescription(std::string description) { SetTextOf("description", std::move(description)); }
    void SetKeywords(std::string keywords) { SetTextOf("keywords", std::move(keywords)); }
    ///@}
};

} // namespace corvane
