// What the readers of Atom, RSS 1.0 and JSON Feed share when they place a
// value of their format into the RSS 2.0 model.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <corvane/model/CorvaneTypes.h>
#include <corvane/model/Findings.h>
#include <corvane/reader/DocumentFaults.h>
#include <corvane/reader/ExtensionReader.h>
#include <corvane/reader/FeedReader.h>
#include <corvane/reader/ReadContext.h>
#include <corvane/reader/ReadValues.h>

namespace corvane::reader {

// Dublin Core's creator, appended to the extensions of a channel or an item.
void AddCreator(TExtensionElements& extensions, std::string_view name);
// content:encoded, written as CDATA since it holds markup.
void SetEncoded(TExtensionElements& extensions, std::string_view html);

// The guid of an item made from an identifier: a permanent link only where
// it is an http(s) URL equal to the item's link.
void SetIdentifierGuid(TRSSItem& item, std::string identifier, std::string_view link);

// "name <e-mail>" as RSS 2.0 writes a person: "e-mail (name)".
std::string PersonText(std::string_view email, std::string_view name);

// The text of an element as it stands in the tree, without a copy; where
// it holds markup, the text the mode reads, kept in `held`.
template <class TDocument>
std::string_view TextView(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
                          std::string& held);

// Reads an element's RFC 3339 (W3C-DTF) date into `date`, flagged as read.
// A text of another form fails a strict read (EConvertError, after the
// finding InvalidRFC3339Date); a lenient one reads the other forms dates
// take, or leaves the date unset, and records what it did.
template <class TDocument>
void ReadRFC3339Date(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
                     TRFC822DateTime& date);

// The language of a channel from its code; one the list lacks is kept as its text.
void SetLanguageCode(TRSSChannelOpt& optional, std::string code);

// A load that keeps what RSS 2.0 does not have also keeps what the feed left
// out: no other format has docs, and a language only where the reader sets
// one (which lowers the flag), so that a convert writes what the source held.
void MarkUnreadAbsent(const TFeedParts& feed) noexcept;

// Whether a child of the channel (an item: `item`) in no namespace could be
// kept: one named as an RSS 2.0 element of its parent would be read back as
// that element, and is not kept.
bool KeepableInNoNamespace(std::string_view name, bool item) noexcept;

// The children of `element` (named `name`, entered into the reader when
// `entered`) that were not placed, kept in `into` in document order.
template <class TDocument, class Gathered>
void KeepUnplacedChildren(TExtensionReader<TDocument>* extensions, const TNodeOf<TDocument>& element, std::string_view name,
                          const Gathered& children, TExtensionElements& into, bool entered, bool item)
{
    if (!extensions) return;
    std::vector<typename TExtensionReader<TDocument>::TChild> kept;
    for (const auto& child : children.All)
        if (!child.Placed && (child.Node.Name.find(':') != std::string_view::npos || !child.Node.Node.NamespaceView().empty() ||
                              KeepableInNoNamespace(child.Node.Name, item)))
            kept.push_back(child.Node);
    if (kept.empty()) return;
    if (entered) extensions->Enter(element, name);
    extensions->Keep(kept, into);
    if (entered) extensions->Leave();
}

// What the read of a document of another format has besides its walk.
template <class TDocument> struct TFormatRead {
    TReadContext<TDocument>& Context;
    TExtensionReader<TDocument>* Extensions; // null unless extensions are kept
    TExtensionArena Arena;                   // where the placed extensions (dc:creator, content:encoded) live
    TSourceLines* Lines;                     // null unless lenient
    // Whether the tree is freed after the read: an item's nodes may go as
    // soon as it is read, so that the model grows into their memory.
    bool ReleaseItems;
};

// Items whose nodes stay in the tree to the end: a small tree goes in one
// piece, which costs less than freeing its nodes one at a time.
inline constexpr int ItemsLeftInTree = 256;

// The frame of such a read: the context with the places of the channel and
// the items, the document's repairs, the extension reader and the arena;
// `read(format, root)` fills the parts; the tree is freed at the end, as
// the RSS reader frees it.
template <class TDocument, class Read>
void ImportFormat(TDocument& document, const TFeedParts& feed, std::string channelPath, std::string itemPath, Read read)
{
    TReadContext<TDocument> context(document, feed.Settings.Mode, feed.Settings.Findings);
    context.SetPlaces(std::move(channelPath), std::move(itemPath));
    if (context.Lenient()) ReportSourceRepairs(context, document);
    const TNodeOf<TDocument> root = document.DocumentElement();
    const bool keepTree = document.Options().Contains(doAutoSave);
    MarkUnreadAbsent(feed);
    Within(root, [&] {
        std::optional<TExtensionReader<TDocument>> extensions;
        if (feed.Settings.KeepExtensions) extensions.emplace(document, root, !keepTree);
        constexpr std::size_t ArenaBlock = 16 * 1024;
        TExtensionArena arena = extensions ? extensions->Arena() : std::make_shared<TExtensionArenaResource>(ArenaBlock);
        const TFormatRead<TDocument> format{context, extensions ? &*extensions : nullptr, arena, context.Lenient() ? feed.Settings.Lines : nullptr,
                                            !keepTree};
        read(format, root);
    });
    if (!keepTree) xml::TXMLSource<TDocument>::Release(document);
}

} // namespace corvane::reader
