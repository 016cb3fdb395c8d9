// What the readers of Atom, RSS 1.0 and JSON Feed share when they place a
// value of their format into the RSS 2.0 model.
#pragma once

#include <string>
#include <string_view>

#include <corvane/model/CorvaneTypes.h>
#include <corvane/model/Findings.h>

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

// Reads a date of RFC 3339 (W3C-DTF) into `date`, which it flags as read.
// Returns false for a text of another form: a strict read then fails with
// `strictMessage`'s finding; a lenient one reads the other forms dates take
// and records what it did.
enum class TDateRead { Read, ReadAsOther, Unread };
TDateRead ReadRFC3339(std::string_view text, TRFC822DateTime& date, std::string& formRead);

} // namespace corvane::reader
