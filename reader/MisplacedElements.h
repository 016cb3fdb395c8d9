// RSS elements where RSS 2.0 does not put them, as a lenient read finds and
// reads them: `channel` as the document element, items directly under `rss`,
// the old Userland namespaces of RSS 2.0, and names in another letter case.
#pragma once

#include <span>
#include <string_view>

#include <corvane/reader/ReadContext.h>

namespace corvane::reader {

// The namespaces that RSS 2.0 once gave its elements.
bool IsUserlandNamespace(std::string_view uri) noexcept;

// Whether a lenient load reads a document that format detection does not
// take for RSS as RSS all the same: its root is `rss` or `channel` in any
// letter case, or holds a `channel` in another case.
template <class TNode> bool IsRSSInOtherShape(const TNode& root);

// The first child element of that name in any letter case, or none.
template <class TNode> TNode ChildNamedInAnyCase(const TNode& parent, std::string_view name);

// The document's `rss` element (none when the channel is the root) and its channel.
template <class TNode> struct TRSSFrame {
    TNode Rss;
    TNode Channel;
};

// The frame of the document: `rss` and its `channel`; a lenient read also
// takes `channel` as the root (with a finding), and both names in another
// letter case. The channel is looked up as a strict read looks it up where
// nothing else fits (which raises when there is none).
template <class TDocument>
TRSSFrame<TNodeOf<TDocument>> FindRSSFrame(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& root);

// For a lenient read: the RSS 2.0 name among `names` that the child's name
// spells in another letter case, or in a Userland namespace with a prefix,
// reported as ElementNameCase for the case; `name` itself otherwise.
template <class TDocument>
std::string_view RSSNameOf(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view name,
                           std::span<const std::string_view> names);

// UserlandNamespace, once, when the document's RSS elements are in one of them.
template <class TDocument>
void ReportUserlandNamespace(const TReadContext<TDocument>& context, const TRSSFrame<TNodeOf<TDocument>>& frame);

// MisplacedItem for an item that stands directly under `rss`; `position`
// counts them from 1.
template <class TDocument>
void ReportMisplacedItem(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& item, int position);

} // namespace corvane::reader
