#include <corvane/component/FeedView.h>

#include <optional>
#include <type_traits>

#include <corvane/component/Corvane.h>
#include <corvane/component/FeedViewWalk.h>
#include <corvane/component/WithinMemory.h>
#include <corvane/platform/Variant.h>
#include <corvane/reader/FormatDetect.h>
#include <corvane/reader/ReaderMessages.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLRecords.h>

namespace corvane {

namespace detail {

namespace {

// The last child element of that name, as the one whose value a load keeps.
template <class Node> Node LastChildNamed(const Node& parent, std::string_view name)
{
    Node last;
    for (Node child = parent.FirstChild(); child; child = child.NextSibling())
        if (child.NodeType() == ntElement && child.RawName() == name) last = child;
    return last;
}

// The item at `position` (from 1) among the channel's children.
template <class Node> Node ItemAt(const Node& channel, std::size_t position)
{
    for (Node child = channel.FirstChild(); child; child = child.NextSibling())
        if (child.NodeType() == ntElement && child.RawName() == Const::ElItem && --position == 0) return child;
    return {};
}

template <class Document>
void PlaceIn(Document& document, Exception& failure, std::size_t position, std::string_view element, std::string_view part,
             std::string_view attribute)
{
    using TNode = std::remove_cvref_t<decltype(document.DocumentElement())>;
    const TNode root = document.DocumentElement();
    const TNode channel = root.ChildNodes().FindNode(Const::ElChannel);
    const TNode item = position > 0 ? ItemAt(channel, position) : TNode();
    TNode node = position > 0 ? item.ChildNodes().FindNode(element) : LastChildNamed(channel, element);
    std::string path = root.Step();
    const auto step = [&path](const TNode& at) { path.append(1, '/').append(at.Step()); };
    step(channel);
    if (item) step(item);
    step(node);
    if (!part.empty()) {
        node = node.ChildNodes().FindNode(part);
        step(node);
    }
    if (!attribute.empty()) step(node.AttributeNodes().FindNode(attribute));
    failure.SetPath(std::move(path));
    failure.SetLine(node.Line());
}

// The number of a text as a load converts a node's value: an empty one is Null.
TVariant ValueOf(std::string_view text) { return text.empty() ? TVariant() : TVariant(std::string(text)); }

// Parses into `date` as a load does; a present date is a set one.
auto DateInto(TRFC822DateTime& date)
{
    return [&date](std::string_view text) {
        date.SetRFC822Text(text);
        date.SetDateTime(date.DateTime());
        return true;
    };
}

} // namespace

void TFeedViewData::Place(Exception& failure, std::size_t position, std::string_view element, std::string_view part,
                          std::string_view attribute) const
{
    if (Records) PlaceIn(*Records, failure, position, element, part, attribute);
    else PlaceIn(*Document, failure, position, element, part, attribute);
}

} // namespace detail

using namespace detail;

namespace {

// Where a value of the channel was read from.
struct TChannelPlace {
    const char* Element;
    const char* Part;
    const char* Attribute;
};

TChannelPlace PlaceOf(TChannelText text) noexcept
{
    switch (text) {
    case ctTtl: return {Const::ElTtl, "", ""};
    case ctImageWidth: return {Const::ElImage, Const::ElWidth, ""};
    case ctImageHeight: return {Const::ElImage, Const::ElHeight, ""};
    case ctCloudPort: return {Const::ElCloud, "", Const::AtPort};
    case ctLastBuildDate: return {Const::ElLastBuildDate, "", ""};
    default: return {Const::ElPubDate, "", ""};
    }
}

// Parses a present text with `parse`; a failure gets the place of its node.
template <class Parse>
auto ParsedValue(const TViewText& text, const TFeedViewData* data, std::size_t position, const char* element, const char* part,
                 const char* attribute, Parse parse) -> std::optional<decltype(parse(text))>
{
    if (!text.Present()) return std::nullopt;
    try {
        return parse(text);
    } catch (Exception& failure) {
        data->Place(failure, position, element, part, attribute);
        throw;
    }
}

std::int32_t Int32Of(std::string_view text) { return ValueOf(text).ToInteger(); }

// What a strict load raises on the same bytes: the view refuses what it
// refuses, with its exception to the letter (the order of its checks, its
// paths and lines); `own` when the load should take them after all.
template <class Own> [[noreturn]] void RaiseAsLoad(std::string_view bytes, std::string_view externalEncoding, Own own)
{
    TCorvane load;
    load.LoadFromString(bytes, externalEncoding);
    own();
    throw; // unreachable: `own` raises
}

} // namespace

std::optional<std::int32_t> TFeedViewBuilder::NumberValue(const TFeedViewChannel& channel, TChannelText text)
{
    const TChannelPlace place = PlaceOf(text);
    return ParsedValue(channel.Texts_[text], channel.Data_, 0, place.Element, place.Part, place.Attribute, Int32Of);
}

bool TFeedViewBuilder::DateValue(const TFeedViewChannel& channel, TChannelText text, TRFC822DateTime& date)
{
    const TChannelPlace place = PlaceOf(text);
    return ParsedValue(channel.Texts_[text], channel.Data_, 0, place.Element, place.Part, place.Attribute, DateInto(date)).has_value();
}

bool TFeedViewChannel::PubDateValue(TRFC822DateTime& date) const { return TFeedViewBuilder::DateValue(*this, ctPubDate, date); }
bool TFeedViewChannel::LastBuildDateValue(TRFC822DateTime& date) const
{
    return TFeedViewBuilder::DateValue(*this, ctLastBuildDate, date);
}
std::optional<std::int32_t> TFeedViewChannel::TtlValue() const { return TFeedViewBuilder::NumberValue(*this, ctTtl); }
std::optional<std::int32_t> TFeedViewImage::WidthValue() const { return TFeedViewBuilder::NumberValue(Channel_, ctImageWidth); }
std::optional<std::int32_t> TFeedViewImage::HeightValue() const { return TFeedViewBuilder::NumberValue(Channel_, ctImageHeight); }
std::optional<std::int32_t> TFeedViewCloud::PortValue() const { return TFeedViewBuilder::NumberValue(Channel_, ctCloudPort); }

bool TFeedViewItem::PubDateValue(TRFC822DateTime& date) const
{
    const std::size_t position = static_cast<std::size_t>(this - Data_->Items.data()) + 1;
    return ParsedValue(Texts_[itPubDate], Data_, position, Const::ElPubDate, "", "", DateInto(date)).has_value();
}

std::optional<std::int64_t> TFeedViewEnclosure::LengthValue() const
{
    const std::size_t position = static_cast<std::size_t>(&Item_ - Item_.Data_->Items.data()) + 1;
    return ParsedValue(Length(), Item_.Data_, position, Const::ElEnclosure, "", Const::AtLength,
                       [](std::string_view text) { return ValueOf(text).ToInt64(); });
}

// Reads the view through the records of one pass over the text, which
// build no tree; false, and nothing read, where only the tree reads the
// document as a load does: a text the pass does not take, a root that is
// not rss (whose format the tree's detection tells), a question only a tree answers.
bool TFeedViewBuilder::ReadRecords(std::string_view bytes, std::string_view externalEncoding, TFeedView& view)
{
    std::optional<xml::TRecordDocument> records = xml::LoadRecordsFromBytes(bytes, externalEncoding, {});
    if (!records) return false;
    const xml::TRecordNode root = records->DocumentElement();
    if (!root || root.NodeName() != Const::ElRss) return false;
    view.Data_->Records = std::move(records);
    try {
        Build(*view.Data_->Records, view);
    } catch (const xml::ENeedsTree&) {
        view.Data_ = std::make_unique<TFeedViewData>();
        return false;
    }
    return true;
}

std::string TFeedViewBuilder::ReadTree(std::string_view bytes, std::string_view externalEncoding, TFeedView& view)
{
    TXMLDocument& document = *(view.Data_->Document = std::make_unique<TXMLDocument>());
    document.SetDOMVendor(DefaultDOMVendor());
    document.SetOptions(DefaultXMLDocOptions);
    document.SetActive(true);
    document.LoadFromBytes(bytes, externalEncoding);
    const TDetectedFormat format = DetectDocument(document);
    if (!format.IsFeed) return format.NotAFeed;
    if (format.Format != ffRSS) return UnacceptedFormatMessage(format.Format, format.Version);
    Build(document, view);
    return {};
}

TFeedView::TFeedView(std::string_view bytes, std::string_view externalEncoding) : Data_(std::make_unique<TFeedViewData>())
{
    // JSON and HTML are no RSS: the load says what they are.
    if (SniffBytes(bytes) != TByteKind::Markup)
        RaiseAsLoad(bytes, externalEncoding, [] { throw TCorvaneException(ReaderMsg::NotAFeedJSON); });
    WithinMemory([&] {
        std::string notRSS;
        try {
            if (!TFeedViewBuilder::ReadRecords(bytes, externalEncoding, *this))
                notRSS = TFeedViewBuilder::ReadTree(bytes, externalEncoding, *this);
        } catch (const EDOMParseError&) {
            throw; // the load's own, from the same load path
        } catch (const Exception&) {
            RaiseAsLoad(bytes, externalEncoding, [] { throw; });
        }
        if (!notRSS.empty()) RaiseAsLoad(bytes, externalEncoding, [&] { throw TCorvaneException(notRSS); });
    });
}

TFeedView::TFeedView(const void* data, std::size_t size)
    : TFeedView([&] {
          if (!data && size > 0) throw EXMLDocError(XmlMsg::MsgNullBuffer);
          return size == 0 ? std::string_view() : std::string_view(static_cast<const char*>(data), size);
      }())
{
}

TFeedView::~TFeedView() = default;
TFeedView::TFeedView(TFeedView&& other) noexcept = default;
TFeedView& TFeedView::operator=(TFeedView&& other) noexcept = default;

} // namespace corvane
