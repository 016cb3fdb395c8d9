// TFeedView: an RSS 2.0 feed read for its texts alone, as views into the
// loaded document, with no model built: for programs that read a feed and
// drop it (aggregators, indexers).
//
//   corvane::TFeedView feed(body);                 // body outlives feed
//   for (const corvane::TFeedViewItem& item : feed.Items())
//       index(item.Title(), item.Link(), item.Guid().Text());
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <corvane/model/RFC822DateTime.h>
#include <corvane/platform/CorvaneExport.h>

namespace corvane {

class TFeedViewChannel;
class TFeedViewItem;

/// \namespace corvane::detail
/// What the installed headers need of the library's inner workings; not for use.
namespace detail {
struct TFeedViewData;
struct TFeedViewBuilder;
template <class Document> class TFeedViewWalk;

/// Where the texts of a view's channel and items are held.
enum TChannelText { ctTitle,
                    ctLink,
                    ctDescription,
                    ctLanguage,
                    ctCopyright,
                    ctManagingEditor,
                    ctWebMaster,
                    ctPubDate,
                    ctLastBuildDate,
                    ctGenerator,
                    ctDocs,
                    ctTtl,
                    ctRating,
                    ctImageURL,
                    ctImageTitle,
                    ctImageLink,
                    ctImageDescription,
                    ctImageWidth,
                    ctImageHeight,
                    ctCloudDomain,
                    ctCloudPort,
                    ctCloudPath,
                    ctCloudRegisterProcedure,
                    ctCloudProtocol,
                    ctTextInputTitle,
                    ctTextInputDescription,
                    ctTextInputName,
                    ctTextInputLink,
                    ChannelTextCount };
enum TItemText { itTitle,
                 itLink,
                 itDescription,
                 itAuthor,
                 itComments,
                 itGuid,
                 itIsPermaLink,
                 itPubDate,
                 itSource,
                 itSourceURL,
                 itEnclosureURL,
                 itEnclosureLength,
                 itEnclosureType,
                 ItemTextCount };
} // namespace detail

/// The text of an element or an attribute as a load reads it: a view into the
/// view's document (see TFeedView for how long it lives). An element or
/// attribute the document does not have is an empty text that is not
/// Present(); an empty element is an empty text that is.
class TViewText : public std::string_view {
public:
    /// Absent.
    constexpr TViewText() noexcept = default;
    /// Present, with that text.
    constexpr explicit TViewText(std::string_view text) noexcept
        : std::string_view(text.data() ? text : std::string_view("", 0))
    {
    }
    /// Whether the document has the element or attribute.
    constexpr bool Present() const noexcept { return data() != nullptr; }
};

/// A category of the channel or of an item: its text and its `domain` attribute.
class TFeedViewCategory {
public:
    /// The category's text.
    TViewText Text() const noexcept { return Text_; }
    /// Its `domain` attribute.
    TViewText Domain() const noexcept { return Domain_; }

private:
    friend struct detail::TFeedViewBuilder;
    template <class> friend class detail::TFeedViewWalk;
    TViewText Text_;
    TViewText Domain_;
};

/// The channel's `image`, read through the channel. Present() when the channel
/// has one; its `url`, `title` and `link` are then present too (a view, as a
/// strict load, refuses an image without them). Of repeated images the last counts.
class CORVANE_EXPORT TFeedViewImage {
public:
    /// The image of that channel.
    explicit TFeedViewImage(const TFeedViewChannel& channel) noexcept : Channel_(channel) {}
    /// Whether the channel has an image.
    bool Present() const noexcept { return URL().Present(); }
    ///@{
    /// The texts of the image's children.
    TViewText URL() const noexcept;
    TViewText Title() const noexcept;
    TViewText Link() const noexcept;
    TViewText Description() const noexcept;
    TViewText Width() const noexcept;
    TViewText Height() const noexcept;
    ///@}
    ///@{
    /// The number of `width` or `height` as a load parses it, unclamped (the
    /// model clamps to MaxWidth and MaxHeight); none when absent. A text that
    /// is no number fails as the load fails, with the element's path and line.
    std::optional<std::int32_t> WidthValue() const;
    std::optional<std::int32_t> HeightValue() const;
    ///@}

private:
    const TFeedViewChannel& Channel_;
};

/// The channel's `cloud`, read through the channel. Present() when the channel
/// has one with attributes (a load takes a cloud without any as none); all
/// five are then present. Of repeated clouds the last counts.
class CORVANE_EXPORT TFeedViewCloud {
public:
    /// The cloud of that channel.
    explicit TFeedViewCloud(const TFeedViewChannel& channel) noexcept : Channel_(channel) {}
    /// Whether the channel has a cloud with attributes.
    bool Present() const noexcept { return Domain().Present(); }
    ///@{
    /// The cloud's attributes.
    TViewText Domain() const noexcept;
    TViewText Port() const noexcept;
    TViewText Path() const noexcept;
    TViewText RegisterProcedure() const noexcept;
    TViewText Protocol() const noexcept;
    ///@}
    /// The port as a load parses it, unclamped; none when absent. A text that
    /// is no number fails as the load fails.
    std::optional<std::int32_t> PortValue() const;

private:
    const TFeedViewChannel& Channel_;
};

/// The channel's `textInput`, read through the channel. Present() when the
/// channel has one; all four parts are then present. Of repeated ones the last counts.
class TFeedViewTextInput {
public:
    /// The text input of that channel.
    explicit TFeedViewTextInput(const TFeedViewChannel& channel) noexcept : Channel_(channel) {}
    /// Whether the channel has a text input.
    bool Present() const noexcept { return Title().Present(); }
    ///@{
    /// The texts of its children.
    TViewText Title() const noexcept;
    TViewText Description() const noexcept;
    TViewText Name() const noexcept;
    TViewText Link() const noexcept;
    ///@}

private:
    const TFeedViewChannel& Channel_;
};

/// The channel of a view. Each text is the one a load reads: of an element the
/// channel repeats, the last, as a load keeps it.
class CORVANE_EXPORT TFeedViewChannel {
public:
    ///@{
    /// The channel's required texts: present in every view (a view, as a strict
    /// load, refuses a channel without them), as written (no placeholder).
    TViewText Title() const noexcept { return Texts_[detail::ctTitle]; }
    TViewText Link() const noexcept { return Texts_[detail::ctLink]; }
    TViewText Description() const noexcept { return Texts_[detail::ctDescription]; }
    ///@}
    ///@{
    /// The optional elements' texts.
    TViewText Language() const noexcept { return Texts_[detail::ctLanguage]; }
    TViewText Copyright() const noexcept { return Texts_[detail::ctCopyright]; }
    TViewText ManagingEditor() const noexcept { return Texts_[detail::ctManagingEditor]; }
    TViewText WebMaster() const noexcept { return Texts_[detail::ctWebMaster]; }
    TViewText PubDate() const noexcept { return Texts_[detail::ctPubDate]; }
    TViewText LastBuildDate() const noexcept { return Texts_[detail::ctLastBuildDate]; }
    TViewText Generator() const noexcept { return Texts_[detail::ctGenerator]; }
    TViewText Docs() const noexcept { return Texts_[detail::ctDocs]; }
    TViewText Ttl() const noexcept { return Texts_[detail::ctTtl]; }
    TViewText Rating() const noexcept { return Texts_[detail::ctRating]; }
    ///@}
    /// Every `category` of the channel, in document order.
    std::span<const TFeedViewCategory> Categories() const noexcept { return Categories_; }
    ///@{
    /// The channel's image, cloud and text input, read through the channel.
    TFeedViewImage Image() const noexcept { return TFeedViewImage(*this); }
    TFeedViewCloud Cloud() const noexcept { return TFeedViewCloud(*this); }
    TFeedViewTextInput TextInput() const noexcept { return TFeedViewTextInput(*this); }
    ///@}
    ///@{
    /// The values of the children of every `skipHours` (`skipDays`), in document
    /// order, as a load compares them with the hours and days whatever their names.
    std::span<const TViewText> SkipHours() const noexcept { return SkipHours_; }
    std::span<const TViewText> SkipDays() const noexcept { return SkipDays_; }
    ///@}
    ///@{
    /// The hours (0 to 23) and days (Monday first, as TRSSChannelSkipDays
    /// counts them) those values name, as a load marks them.
    std::bitset<24> SkippedHours() const noexcept { return std::bitset<24>(SkippedHours_); }
    std::bitset<7> SkippedDays() const noexcept { return std::bitset<7>(SkippedDays_); }
    ///@}
    ///@{
    /// The dates as a load parses them into `date` (Modified() then true);
    /// false, `date` untouched, when absent. A text that does not parse fails
    /// as the load fails (EConvertError, with its message), with the element's
    /// path and line.
    bool PubDateValue(TRFC822DateTime& date) const;
    bool LastBuildDateValue(TRFC822DateTime& date) const;
    ///@}
    /// The ttl as a load parses it; none when absent. A text that is no
    /// number fails as the load fails (EVariantTypeCastError), with the
    /// element's path and line.
    std::optional<std::int32_t> TtlValue() const;

private:
    friend struct detail::TFeedViewBuilder;
    template <class> friend class detail::TFeedViewWalk;
    friend class TFeedViewImage;
    friend class TFeedViewCloud;
    friend class TFeedViewTextInput;

    std::array<TViewText, detail::ChannelTextCount> Texts_{};
    std::span<const TFeedViewCategory> Categories_;
    std::span<const TViewText> SkipHours_;
    std::span<const TViewText> SkipDays_;
    std::uint32_t SkippedHours_ = 0;
    std::uint32_t SkippedDays_ = 0;
    const detail::TFeedViewData* Data_ = nullptr;
};

/// An item's `guid`, read through the item.
class CORVANE_EXPORT TFeedViewGuid {
public:
    /// The guid of that item.
    explicit TFeedViewGuid(const TFeedViewItem& item) noexcept : Item_(item) {}
    /// Whether the item has a guid.
    bool Present() const noexcept { return Text().Present(); }
    /// The guid's text.
    TViewText Text() const noexcept;
    /// The `isPermaLink` attribute as written.
    TViewText IsPermaLinkText() const noexcept;
    /// As a load reads it: true without the attribute (RSS 2.0's default) and
    /// for "true", false for any other value.
    bool IsPermaLink() const noexcept;

private:
    const TFeedViewItem& Item_;
};

/// An item's `source`, read through the item: its text and its `url`, present
/// whenever the source is (a view, as a strict load, refuses a source without one).
class TFeedViewSource {
public:
    /// The source of that item.
    explicit TFeedViewSource(const TFeedViewItem& item) noexcept : Item_(item) {}
    /// Whether the item has a source.
    bool Present() const noexcept { return Title().Present(); }
    /// The source's text, the title of the feed it names.
    TViewText Title() const noexcept;
    /// Its `url` attribute.
    TViewText URL() const noexcept;

private:
    const TFeedViewItem& Item_;
};

/// An item's `enclosure`, read through the item: its `url`, `length` and
/// `type`, all three present whenever the enclosure is (a view, as a strict
/// load, refuses an enclosure without them).
class CORVANE_EXPORT TFeedViewEnclosure {
public:
    /// The enclosure of that item.
    explicit TFeedViewEnclosure(const TFeedViewItem& item) noexcept : Item_(item) {}
    /// Whether the item has an enclosure.
    bool Present() const noexcept { return URL().Present(); }
    ///@{
    /// The enclosure's attributes.
    TViewText URL() const noexcept;
    TViewText Length() const noexcept;
    TViewText Type() const noexcept;
    ///@}
    /// The length as a load parses it; none when absent. A text that is no
    /// number fails as the load fails, with the attribute's path and line.
    std::optional<std::int64_t> LengthValue() const;

private:
    const TFeedViewItem& Item_;
};

/// An item of a view. Each text is the one a load reads: within an item, the
/// first element of a name counts.
class CORVANE_EXPORT TFeedViewItem {
public:
    ///@{
    /// The item's texts; at least one of the title and the description is
    /// present (a view, as a strict load, refuses an item without both).
    TViewText Title() const noexcept { return Texts_[detail::itTitle]; }
    TViewText Link() const noexcept { return Texts_[detail::itLink]; }
    TViewText Description() const noexcept { return Texts_[detail::itDescription]; }
    TViewText Author() const noexcept { return Texts_[detail::itAuthor]; }
    TViewText Comments() const noexcept { return Texts_[detail::itComments]; }
    TViewText PubDate() const noexcept { return Texts_[detail::itPubDate]; }
    ///@}
    ///@{
    /// The item's guid, source and enclosure, read through the item.
    TFeedViewGuid Guid() const noexcept { return TFeedViewGuid(*this); }
    TFeedViewSource Source() const noexcept { return TFeedViewSource(*this); }
    TFeedViewEnclosure Enclosure() const noexcept { return TFeedViewEnclosure(*this); }
    ///@}
    /// Every child whose local name is `category`, in document order, as a load
    /// takes them.
    std::span<const TFeedViewCategory> Categories() const noexcept { return {Categories_, CategoryCount_}; }
    /// The date as a load parses it into `date` (Modified() then true); false,
    /// `date` untouched, when absent. A text that does not parse fails as the
    /// load fails, with the element's path and line.
    bool PubDateValue(TRFC822DateTime& date) const;

private:
    friend struct detail::TFeedViewBuilder;
    template <class> friend class detail::TFeedViewWalk;
    friend class TFeedViewGuid;
    friend class TFeedViewSource;
    friend class TFeedViewEnclosure;

    std::array<TViewText, detail::ItemTextCount> Texts_{};
    const TFeedViewCategory* Categories_ = nullptr;
    std::uint32_t CategoryCount_ = 0;
    const detail::TFeedViewData* Data_ = nullptr; // its position among the items is its place in the view's array
};

/// The items of a view, in document order.
class TFeedViewItems {
public:
    /// Items are walked in place: iterating allocates nothing.
    using const_iterator = const TFeedViewItem*;
    /// The number of items.
    int Count() const noexcept { return static_cast<int>(Items_.size()); }
    /// Zero-based; no check of the index.
    const TFeedViewItem& Items(int index) const noexcept { return Items_[static_cast<std::size_t>(index)]; }
    ///@{
    /// The items as a range, for range-for and the standard algorithms.
    const_iterator begin() const noexcept { return Items_.data(); }
    const_iterator end() const noexcept { return Items_.data() + Items_.size(); }
    std::size_t size() const noexcept { return Items_.size(); }
    ///@}

private:
    friend struct detail::TFeedViewBuilder;
    template <class> friend class detail::TFeedViewWalk;
    std::span<const TFeedViewItem> Items_;
};

/// An RSS 2.0 document read into views of its texts, with no TCorvane model:
/// the channel's and each item's elements as a strict load reads them, each
/// text a std::string_view into the document's decoded text.
///
/// The view refuses what a strict load (TCorvane with the default settings)
/// refuses, with the exception the load raises (class, message, path and
/// line): bytes that are not a well-formed, namespace-well-formed XML 1.0
/// document (EDOMParseError), a document that is no RSS (TCorvaneException
/// "The document is not a feed ...", or "... which this load does not
/// accept"), a missing `version` on `rss`, and the structure RSS 2.0 requires:
/// a channel with a title, a link and a description, items with a title or a
/// description, an enclosure's `url`, `length` and `type`, a source's `url`,
/// the parts of an image and a text input, a cloud's attributes, texts that
/// hold no markup. What it leaves to the value accessors (...Value()) are the
/// parses of the dates and numbers, which a load makes at once: each fails
/// when asked for, as the load would fail on it.
///
/// Lifetimes: the bytes given must stay alive and unchanged for as long as
/// the view (a failure asked for later finds its line in them); every text the
/// view gives, and every part (item, category), lives as long as the view,
/// and a move keeps them valid. A text that the document splits into
/// several runs (text beside a CDATA section, a comment within) is joined
/// once into memory of the view, so it is a view that lives as long.
///
/// Threads: separate views share nothing and may be used on separate threads;
/// one view, like one TCorvane, from one thread at a time.
class CORVANE_EXPORT TFeedView {
public:
    /// Reads the document in `bytes` (any encoding a load reads;
    /// `externalEncoding` as TCorvane::LoadFromString takes it).
    explicit TFeedView(std::string_view bytes, std::string_view externalEncoding = {});
    /// The same for a buffer; null with a size fails with EXMLDocError as
    /// TCorvane::LoadFromBuffer does.
    TFeedView(const void* data, std::size_t size);
    ~TFeedView();
    ///@{
    /// A view moves with its texts, which stay where they were.
    TFeedView(TFeedView&& other) noexcept;
    TFeedView& operator=(TFeedView&& other) noexcept;
    ///@}
    ///@{
    /// One document, one view: a view is not copied.
    TFeedView(const TFeedView&) = delete;
    TFeedView& operator=(const TFeedView&) = delete;
    ///@}

    /// The `version` of `rss`, as written.
    TViewText Version() const noexcept { return Version_; }
    /// The channel.
    const TFeedViewChannel& Channel() const noexcept { return *Channel_; }
    /// The channel's items, in document order.
    const TFeedViewItems& Items() const noexcept { return Items_; }

private:
    friend struct detail::TFeedViewBuilder;
    template <class> friend class detail::TFeedViewWalk;
    std::unique_ptr<detail::TFeedViewData> Data_; // the document, and what the texts are held in
    const TFeedViewChannel* Channel_ = nullptr;
    TFeedViewItems Items_;
    TViewText Version_;
};

inline TViewText TFeedViewImage::URL() const noexcept { return Channel_.Texts_[detail::ctImageURL]; }
inline TViewText TFeedViewImage::Title() const noexcept { return Channel_.Texts_[detail::ctImageTitle]; }
inline TViewText TFeedViewImage::Link() const noexcept { return Channel_.Texts_[detail::ctImageLink]; }
inline TViewText TFeedViewImage::Description() const noexcept { return Channel_.Texts_[detail::ctImageDescription]; }
inline TViewText TFeedViewImage::Width() const noexcept { return Channel_.Texts_[detail::ctImageWidth]; }
inline TViewText TFeedViewImage::Height() const noexcept { return Channel_.Texts_[detail::ctImageHeight]; }
inline TViewText TFeedViewCloud::Domain() const noexcept { return Channel_.Texts_[detail::ctCloudDomain]; }
inline TViewText TFeedViewCloud::Port() const noexcept { return Channel_.Texts_[detail::ctCloudPort]; }
inline TViewText TFeedViewCloud::Path() const noexcept { return Channel_.Texts_[detail::ctCloudPath]; }
inline TViewText TFeedViewCloud::RegisterProcedure() const noexcept { return Channel_.Texts_[detail::ctCloudRegisterProcedure]; }
inline TViewText TFeedViewCloud::Protocol() const noexcept { return Channel_.Texts_[detail::ctCloudProtocol]; }
inline TViewText TFeedViewTextInput::Title() const noexcept { return Channel_.Texts_[detail::ctTextInputTitle]; }
inline TViewText TFeedViewTextInput::Description() const noexcept { return Channel_.Texts_[detail::ctTextInputDescription]; }
inline TViewText TFeedViewTextInput::Name() const noexcept { return Channel_.Texts_[detail::ctTextInputName]; }
inline TViewText TFeedViewTextInput::Link() const noexcept { return Channel_.Texts_[detail::ctTextInputLink]; }
inline TViewText TFeedViewGuid::Text() const noexcept { return Item_.Texts_[detail::itGuid]; }
inline TViewText TFeedViewGuid::IsPermaLinkText() const noexcept { return Item_.Texts_[detail::itIsPermaLink]; }
inline bool TFeedViewGuid::IsPermaLink() const noexcept
{
    const TViewText text = IsPermaLinkText();
    return !text.Present() || text == "true";
}
inline TViewText TFeedViewSource::Title() const noexcept { return Item_.Texts_[detail::itSource]; }
inline TViewText TFeedViewSource::URL() const noexcept { return Item_.Texts_[detail::itSourceURL]; }
inline TViewText TFeedViewEnclosure::URL() const noexcept { return Item_.Texts_[detail::itEnclosureURL]; }
inline TViewText TFeedViewEnclosure::Length() const noexcept { return Item_.Texts_[detail::itEnclosureLength]; }
inline TViewText TFeedViewEnclosure::Type() const noexcept { return Item_.Texts_[detail::itEnclosureType]; }

} // namespace corvane
