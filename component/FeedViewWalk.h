// The walk that fills a TFeedView from a loaded document: the channel's and
// the items' texts taken as views where a strict load reads them, by the
// same lookups, over any document whose nodes answer IXMLNode's reading
// questions. It raises at the first thing a strict load refuses but for the
// parses of values, which the view makes when asked.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <corvane/component/FeedView.h>
#include <corvane/model/CorvaneConst.h>
#include <corvane/model/CorvaneException.h>
#include <corvane/model/ElementNames.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLRecords.h>

namespace corvane::detail {

// What a view's texts live in: the document, whose decoded text they point
// into, and the parts that are not in it.
struct TFeedViewData {
    // The document the texts point into: its records, or where only a tree
    // reads it as a load does, its tree.
    std::optional<xml::TRecordDocument> Records;
    std::unique_ptr<TXMLDocument> Document;
    TFeedViewChannel Channel;
    std::vector<TFeedViewItem> Items;
    std::vector<TFeedViewCategory> ChannelCategories;
    std::vector<TFeedViewCategory> ItemCategories;
    std::vector<TViewText> SkipHours;
    std::vector<TViewText> SkipDays;
    std::deque<std::string> Joined; // texts of several runs; a deque never moves them

    // Gives a failure of a value's parse the path and line a load's failure
    // on the same node has: `position` is the item's, 0 for the channel;
    // `element` the child of the channel or item (the channel's last of that
    // name, as the one whose value a load keeps), `part` a child of that, and
    // `attribute` an attribute of the deepest of them.
    void Place(Exception& failure, std::size_t position, std::string_view element, std::string_view part,
               std::string_view attribute) const;
};

// A failure of the view's walk; the load's own message comes from the strict
// load that the view then runs.
[[noreturn]] inline void Refuse(std::string_view what)
{
    std::string message(Const::MsgRequiredField);
    message += what;
    throw TCorvaneException(std::move(message));
}

struct TFeedViewBuilder {
    static bool ReadRecords(std::string_view bytes, std::string_view externalEncoding, TFeedView& view);
    // The message of the refusal of a document that is no RSS; empty once read.
    static std::string ReadTree(std::string_view bytes, std::string_view externalEncoding, TFeedView& view);
    template <class Document> static void Build(Document& document, TFeedView& view);
    // The parses of the channel's values, kept out of its exported members.
    static std::optional<std::int32_t> NumberValue(const TFeedViewChannel& channel, TChannelText text);
    static bool DateValue(const TFeedViewChannel& channel, TChannelText text, TRFC822DateTime& date);
};

template <class Document> class TFeedViewWalk {
public:
    using TNode = std::remove_cvref_t<decltype(std::declval<Document&>().DocumentElement())>;

    explicit TFeedViewWalk(TFeedViewData& data) : Data_(data) {}

    TViewText Version(const TNode& root) const
    {
        const TNode version = root.AttributeNodes().FindNode(Const::AtVersion);
        if (!version) Refuse(Const::AtVersion);
        return TViewText(version.RawValue());
    }

    // Every child of the channel in order: a repeated element sets again, so
    // the last one counts; categories and items append.
    void Channel(const TNode& channel)
    {
        for (const char* required : {Const::ElTitle, Const::ElLink, Const::ElDescription})
            if (!channel.ChildNodes().FindNode(required)) Refuse(required);
        TFeedViewChannel& out = Data_.Channel;
        // Counted first, so that the items are made in place once: growing
        // their array would copy and fault in several times its final size.
        std::size_t items = 0;
        for (TNode child = channel.FirstChild(); child; child = child.NextSibling())
            items += child.NodeType() == ntElement && child.RawName() == Const::ElItem;
        Data_.Items.reserve(items);
        for (TNode child = channel.FirstChild(); child; child = child.NextSibling()) {
            if (child.NodeType() != ntElement) continue;
            const std::string_view name = child.RawName();
            if (name == Const::ElItem) Item(child);
            else if (name == Const::ElCategory) Data_.ChannelCategories.push_back(Category(child));
            else if (const int text = ChannelTextOf(name); text >= 0) out.Texts_[static_cast<std::size_t>(text)] = Text(child);
            else if (name == Const::ElImage) Image(child, out);
            else if (name == Const::ElCloud) Cloud(child, out);
            else if (name == Const::ElTextInput) TextInput(child, out);
            else if (name == Const::ElSkipHours) Skipped(child, Const::HourTexts, Data_.SkipHours, out.SkippedHours_, true);
            else if (name == Const::ElSkipDays) Skipped(child, Const::DayNames, Data_.SkipDays, out.SkippedDays_, false);
        }
    }

private:
    // The item's children looked up by name: those of ItemElementNames but
    // category (the last), each at its place there.
    static constexpr std::size_t PartCount = ItemElementNames.size() - 1;
    static_assert(ItemElementNames[PartCount] == Const::ElCategory);
    static consteval std::size_t Part(std::string_view name) noexcept
    {
        std::size_t part = 0;
        while (ItemElementNames[part] != name) ++part;
        return part;
    }
    static constexpr std::array<std::string_view, 3> EnclosureNames = {Const::AtUrl, Const::AtLength, Const::AtType};
    static constexpr std::array<std::string_view, 5> CloudNames = {Const::AtDomain, Const::AtPort, Const::AtPath,
                                                                   Const::AtRegisterProcedure, Const::AtProtocol};

    // The channel's elements of one text, by name; -1 for any other.
    static int ChannelTextOf(std::string_view name) noexcept
    {
        static constexpr std::array<std::pair<std::string_view, TChannelText>, 13> Texts = {{
            {Const::ElTitle, ctTitle},
            {Const::ElLink, ctLink},
            {Const::ElDescription, ctDescription},
            {Const::ElLanguage, ctLanguage},
            {Const::ElCopyright, ctCopyright},
            {Const::ElManagingEditor, ctManagingEditor},
            {Const::ElWebMaster, ctWebMaster},
            {Const::ElPubDate, ctPubDate},
            {Const::ElLastBuildDate, ctLastBuildDate},
            {Const::ElGenerator, ctGenerator},
            {Const::ElDocs, ctDocs},
            {Const::ElTtl, ctTtl},
            {Const::ElRating, ctRating},
        }};
        for (const auto& [known, text] : Texts)
            if (known == name) return text;
        return -1;
    }

    static bool IsText(TNodeType type) noexcept { return type == ntText || type == ntCData; }

    // An element's text as the load reads it: its one text or CDATA child as
    // it stands, the runs of several joined, "" for none; markup fails.
    TViewText Text(const TNode& element)
    {
        const TNode first = element.FirstChild();
        if (!first) return TViewText(std::string_view());
        if (!first.NextSibling() && IsText(first.NodeType())) return TViewText(first.RawValue());
        TNode only;
        std::size_t runs = 0;
        for (TNode child = first; child; child = child.NextSibling()) {
            const TNodeType type = child.NodeType();
            if (type == ntElement) throw EXMLDocError(XmlMsg::MsgNotSingleTextNode);
            if (IsText(type) && runs++ == 0) only = child;
        }
        if (runs <= 1) return TViewText(runs == 0 ? std::string_view() : only.RawValue());
        std::string& joined = Data_.Joined.emplace_back();
        for (TNode child = first; child; child = child.NextSibling())
            if (IsText(child.NodeType())) joined += child.RawValue();
        return TViewText(joined);
    }

    static TViewText AttributeText(const TNode& element, const char* name)
    {
        const TNode attribute = element.AttributeNodes().FindNode(name);
        return attribute ? TViewText(attribute.RawValue()) : TViewText();
    }

    TFeedViewCategory Category(const TNode& element)
    {
        TFeedViewCategory category;
        category.Text_ = Text(element);
        category.Domain_ = AttributeText(element, Const::AtDomain);
        return category;
    }

    // Within an item only the first element of each name counts, while every
    // child whose local name is category makes a category.
    void Item(const TNode& element)
    {
        element.ChildNodes().FindNodes(std::span(ItemElementNames).template first<PartCount>(), Parts_, Const::ElCategory, &Categories_);
        if (!Parts_[Part(Const::ElTitle)] && !Parts_[Part(Const::ElDescription)]) Refuse(std::string(Const::ElItem) + Const::PathSeparator + Const::ElTitle);
        TFeedViewItem& item = Data_.Items.emplace_back();
        const auto text = [&](std::size_t part, TItemText into) {
            if (const TNode& node = Parts_[part]) item.Texts_[into] = Text(node);
        };
        text(Part(Const::ElTitle), itTitle);
        text(Part(Const::ElLink), itLink);
        text(Part(Const::ElDescription), itDescription);
        text(Part(Const::ElAuthor), itAuthor);
        text(Part(Const::ElComments), itComments);
        if (const TNode& enclosure = Parts_[Part(Const::ElEnclosure)]) {
            std::array<TNode, 3> found;
            enclosure.AttributeNodes().FindNodes(EnclosureNames, found);
            for (std::size_t i = 0; i < found.size(); ++i) {
                if (!found[i]) Refuse(std::string(Const::ElEnclosure) + Const::PathSeparator + std::string(EnclosureNames[i]));
                item.Texts_[itEnclosureURL + i] = TViewText(found[i].RawValue());
            }
        }
        if (const TNode& guid = Parts_[Part(Const::ElGuid)]) {
            item.Texts_[itGuid] = Text(guid);
            item.Texts_[itIsPermaLink] = AttributeText(guid, Const::AtIsPermaLink);
        }
        text(Part(Const::ElPubDate), itPubDate);
        if (const TNode& source = Parts_[Part(Const::ElSource)]) {
            item.Texts_[itSourceURL] = AttributeText(source, Const::AtUrl);
            if (!item.Texts_[itSourceURL].Present()) Refuse(std::string(Const::ElSource) + Const::PathSeparator + Const::AtUrl);
            item.Texts_[itSource] = Text(source);
        }
        for (const TNode& category : Categories_) Data_.ItemCategories.push_back(Category(category));
        item.CategoryCount_ = static_cast<std::uint32_t>(Categories_.size());
        Categories_.clear();
    }

    // The required children of an image or a text input, then the rest; each
    // occurrence sets what it has, as a load does.
    template <std::size_t N>
    void Children(const TNode& element, const std::array<std::pair<const char*, TChannelText>, N>& parts, std::size_t required,
                  TFeedViewChannel& out)
    {
        const auto children = element.ChildNodes();
        std::array<TNode, N> found;
        for (std::size_t i = 0; i < N; ++i) {
            found[i] = children.FindNode(parts[i].first);
            if (i < required && !found[i]) Refuse(std::string(element.RawName()) + Const::PathSeparator + parts[i].first);
        }
        for (std::size_t i = 0; i < N; ++i)
            if (found[i]) out.Texts_[parts[i].second] = Text(found[i]);
    }

    void Image(const TNode& element, TFeedViewChannel& out)
    {
        static constexpr std::array<std::pair<const char*, TChannelText>, 6> Parts = {{
            {Const::ElUrl, ctImageURL},
            {Const::ElTitle, ctImageTitle},
            {Const::ElLink, ctImageLink},
            {Const::ElDescription, ctImageDescription},
            {Const::ElWidth, ctImageWidth},
            {Const::ElHeight, ctImageHeight},
        }};
        Children(element, Parts, 3, out);
    }

    void TextInput(const TNode& element, TFeedViewChannel& out)
    {
        // Checked in this order, read in the model's.
        static constexpr std::array<std::pair<const char*, TChannelText>, 4> Parts = {{
            {Const::ElTitle, ctTextInputTitle},
            {Const::ElDescription, ctTextInputDescription},
            {Const::ElName, ctTextInputName},
            {Const::ElLink, ctTextInputLink},
        }};
        Children(element, Parts, Parts.size(), out);
    }

    // A cloud without attributes is none; one with any needs them all.
    void Cloud(const TNode& element, TFeedViewChannel& out)
    {
        const auto attributes = element.AttributeNodes();
        for (std::size_t i = 0; i < CloudNames.size(); ++i) out.Texts_[ctCloudDomain + i] = TViewText();
        if (attributes.Count() == 0) return;
        for (std::size_t i = 0; i < CloudNames.size(); ++i) {
            const TNode attribute = attributes.FindNode(CloudNames[i]);
            if (!attribute) Refuse(std::string(Const::ElCloud) + Const::PathSeparator + std::string(CloudNames[i]));
            out.Texts_[ctCloudDomain + i] = TViewText(attribute.RawValue());
        }
    }

    // Children are matched by value, whatever their kind and name, as a load
    // matches them; the elements' values are kept.
    template <std::size_t N>
    void Skipped(const TNode& element, const std::array<const char*, N>& names, std::vector<TViewText>& values,
                 std::uint32_t& marks, bool hours)
    {
        for (TNode child = element.FirstChild(); child; child = child.NextSibling()) {
            const bool isElement = child.NodeType() == ntElement;
            const TViewText value = isElement ? Text(child) : TViewText(child.Text());
            if (isElement) values.push_back(value);
            if (value.empty()) continue; // an empty value is Null, which equals nothing
            for (std::size_t i = 0; i < N; ++i)
                if (value == names[i]) marks |= 1U << (hours ? (i + 1) % 24 : i);
        }
    }

    TFeedViewData& Data_;
    std::array<TNode, PartCount> Parts_;
    std::vector<TNode> Categories_;
};

template <class Document> void TFeedViewBuilder::Build(Document& document, TFeedView& view)
{
    TFeedViewData& data = *view.Data_;
    TFeedViewWalk<Document> walk(data);
    const auto root = document.DocumentElement();
    const auto channel = root.ChildNodes().FindNode(Const::ElChannel);
    view.Version_ = walk.Version(root);
    if (!channel) Refuse(Const::ElTitle);
    walk.Channel(channel);

    // The parts are where they stay only once every one is there.
    TFeedViewChannel& out = data.Channel;
    out.Data_ = &data;
    out.Categories_ = data.ChannelCategories;
    out.SkipHours_ = data.SkipHours;
    out.SkipDays_ = data.SkipDays;
    const TFeedViewCategory* categories = data.ItemCategories.data();
    for (TFeedViewItem& item : data.Items) {
        item.Data_ = &data;
        item.Categories_ = categories;
        categories += item.CategoryCount_;
    }
    view.Channel_ = &out;
    view.Items_.Items_ = data.Items;
}

} // namespace corvane::detail
