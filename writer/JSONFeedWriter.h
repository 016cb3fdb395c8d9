// The JSON Feed 1.1 form of a feed. The feed object:
//   version             "https://jsonfeed.org/version/1.1"
//   title               channel title (its placeholder when blank)
//   home_page_url       channel link, unless blank
//   description         channel description, unless blank
//   icon                image URL, while the image is included
//   language            channel language
//   authors             [{name, url: "mailto:address"}] from managingEditor,
//                       else [{name}] from the channel's dc:creator
//   items               the items that RSS 2.0 writes, in order
// Each item:
//   id                  the entry id of FeedDerivations.h
//   url                 link
//   external_url        source URL, while the source is included
//   title               title
//   content_html        content:encoded where the item has it, else the
//                       description
//   content_text        the description, where content_html is
//                       content:encoded; "" where the item has neither
//   date_published      pubDate (RFC 3339)
//   authors             [{name, url: "mailto:address"}] from author, else
//                       [{name}] from dc:creator
//   tags                category texts
//   attachments         [{url, mime_type, size_in_bytes}] of the enclosure
// and, for both, the members of the kept extensions (JSONExtensionMembers.h).
// What RSS 2.0 has and JSON Feed has no member for (the channel's dates,
// copyright, categories, cloud, ttl, skip lists, text input, rating, docs,
// generator, webMaster; an item's comments, source title, category domains
// and whether its guid is a permanent link) is not written.
#pragma once

#include <string>
#include <string_view>

#include <corvane/writer/FeedWriter.h>

namespace corvane {

inline constexpr std::string_view JSONFeedVersion11 = "https://jsonfeed.org/version/1.1";

// The whole document (an indented one with `indent`), every text checked
// before it is returned: a fault raises EXMLDocError naming the member.
std::string WriteJSONFeed(const TSavedFeed& feed, bool indent);

} // namespace corvane
