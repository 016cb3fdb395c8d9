// The Atom 1.0 (RFC 4287) form of a feed. The feed element, in the Atom
// namespace (the default one):
//   title            channel title (its placeholder when blank)
//   subtitle         channel description, unless blank
//   link             rel="alternate": channel link, unless blank
//   id, updated      derived (FeedDerivations.h)
//   author           derived: name, and email where the contact has one;
//                    where the channel names none, only when some entry
//                    has no author of its own
//   category         term: each channel category, scheme: its domain
//   generator        generator
//   logo             image URL, while the image is included
//   rights           copyright
// then the channel's kept extensions in order, and an entry for each item
// that RSS 2.0 writes:
//   id               derived
//   title            title ("" when the item has none)
//   link             rel="alternate": link; rel="enclosure": the enclosure
//                    (href, type, length)
//   updated          pubDate, else the feed's updated (beside a kept
//                    atom:updated the pubDate is the entry's published)
//   author           author, else dc:creator
//   category         as for the channel
//   summary          type="html": description; where the item has neither a
//                    link nor content:encoded, the description is its
//                    content instead (an entry must have one or the other)
//   content          type="html": content:encoded; an empty one for an item
//                    of a title alone
//   source           title and link rel="self" of the item's source
// then the item's kept extensions. Kept elements of the Atom namespace are
// written back among them as they are; one named like a derived element
// (id, updated, published, author) takes its place. An element in no
// namespace says xmlns="", so that it stays in none.
#pragma once

#include <corvane/writer/FeedWriter.h>

namespace corvane {

void WriteAtomFeed(xml::TMarkupWriter& out, const TSavedFeed& feed);

} // namespace corvane
