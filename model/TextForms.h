// The forms that feed texts must have: absolute URLs, e-mail contacts,
// language tags, and plain text without markup.
#pragma once

#include <string_view>

namespace corvane {

// An absolute URL: a scheme (a letter, then letters, digits, "+", "-", ".")
// and ":", something after it, and no blank or control character but the
// white space around it, which readers strip.
bool IsAbsoluteURL(std::string_view text) noexcept;

// "local@domain" with an optional " (Real Name)" after it, the address
// perhaps written as a mailto: URL.
bool IsEmailContact(std::string_view text) noexcept;
// The name in the parentheses of a contact; "" when it has none.
std::string_view ContactName(std::string_view text) noexcept;
// The contact names a person: "local@domain (Real Name)".
bool HasRealName(std::string_view text) noexcept;

// A language tag as RFC 1766 writes it, with an ISO 639 code first: two or
// three letters (or "i" or "x" with a subtag), then "-" and 1 to 8 letters or
// digits, any number of times.
bool IsLanguageTag(std::string_view text) noexcept;

// Holds an HTML tag ("<b>", "</p>", "<br/>", "<a href=...>" of the elements
// HTML has) or a comment: what a browser would render as markup. A "<"
// before other text ("A<B", "x <y") is text.
bool ContainsMarkup(std::string_view text) noexcept;
// Holds an escaped reference ("&amp;", "&#239;", "&#x3C;") as text: markup
// escaped once too often, which readers show as written.
bool ContainsReference(std::string_view text) noexcept;

// The first of script, iframe, object, embed, applet, form, meta or link
// tags, in any letter case; empty when there is none.
std::string_view DangerousTag(std::string_view html) noexcept;
// The first attribute named on... (an event handler) inside a tag; empty
// when there is none.
std::string_view EventAttribute(std::string_view html) noexcept;

} // namespace corvane
