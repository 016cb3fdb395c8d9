// The element, attribute and member names of the feed formats besides RSS
// 2.0, as their specifications spell them.
#pragma once

#include <string_view>

namespace corvane::FormatName {

// Atom 1.0 (RFC 4287), with the Atom 0.3 names that differ.
inline constexpr std::string_view AtomFeed = "feed";
inline constexpr std::string_view AtomEntry = "entry";
inline constexpr std::string_view AtomId = "id";
inline constexpr std::string_view AtomTitle = "title";
inline constexpr std::string_view AtomUpdated = "updated";
inline constexpr std::string_view AtomPublished = "published";
inline constexpr std::string_view AtomSubtitle = "subtitle";
inline constexpr std::string_view AtomRights = "rights";
inline constexpr std::string_view AtomGenerator = "generator";
inline constexpr std::string_view AtomLogo = "logo";
inline constexpr std::string_view AtomIcon = "icon";
inline constexpr std::string_view AtomLink = "link";
inline constexpr std::string_view AtomAuthor = "author";
inline constexpr std::string_view AtomContributor = "contributor";
// An Atom person is an element with child elements, and this name and the e-mail below are the
// pair that PersonText takes.
inline constexpr std::string_view AtomName = "name";
inline constexpr std::string_view AtomEmail = "email";
inline constexpr std::string_view AtomCategory = "category";
inline constexpr std::string_view AtomSummary = "summary";
inline constexpr std::string_view AtomContent = "content";
inline constexpr std::string_view AtomSource = "source";
inline constexpr std::string_view AtomRel = "rel";
inline constexpr std::string_view AtomHref = "href";
// On a link this attribute holds a media type; on an Atom 1.0 text it says how to read the
// content: text, html or xhtml.
inline constexpr std::string_view AtomType = "type";
inline constexpr std::string_view AtomLength = "length";
inline constexpr std::string_view AtomTerm = "term";
inline constexpr std::string_view AtomScheme = "scheme";
inline constexpr std::string_view AtomSrc = "src";
// An Atom 0.3 attribute that says how content is encoded; Atom 1.0 dropped it and leaves that to
// the type.
inline constexpr std::string_view AtomMode = "mode";
// From here to "self" these are values of the rel attribute, not names. In Atom 1.0 a link without
// rel counts as an alternate one.
inline constexpr std::string_view AtomRelAlternate = "alternate";
inline constexpr std::string_view AtomRelEnclosure = "enclosure";
inline constexpr std::string_view AtomRelSelf = "self";
// The XHTML element that wraps the content of an xhtml text; the wrapper itself is not part of
// that content.
inline constexpr std::string_view AtomDiv = "div";
inline constexpr std::string_view Atom03Tagline = "tagline";
inline constexpr std::string_view Atom03Copyright = "copyright";
inline constexpr std::string_view Atom03Modified = "modified";
inline constexpr std::string_view Atom03Issued = "issued";
// Spelled with its prefix, so it matches a qualified name and not a local one.
inline constexpr std::string_view XmlBase = "xml:base";

// RSS 0.90 and 1.0 (RDF Site Summary) and the Dublin Core elements they use.
inline constexpr std::string_view RDFRoot = "RDF";
// An attribute of RDF that holds the URI of the thing described, not a child element.
inline constexpr std::string_view RDFAbout = "about";
inline constexpr std::string_view RDFChannel = "channel";
inline constexpr std::string_view RDFItem = "item";
inline constexpr std::string_view RDFImage = "image";
// All lower case, as RSS 1.0 has it; RSS 2.0 writes textInput, and XML names are case-sensitive.
inline constexpr std::string_view RDFTextInput = "textinput";
inline constexpr std::string_view RDFUrl = "url";
inline constexpr std::string_view RDFName = "name";
// The Dublin Core names are local names too. "rights" is also an Atom name, so the text alone does
// not tell the two apart; the namespace does.
inline constexpr std::string_view DCDate = "date";
inline constexpr std::string_view DCLanguage = "language";
inline constexpr std::string_view DCRights = "rights";
inline constexpr std::string_view DCCreator = "creator";

// JSON Feed 1.0 and 1.1.
inline constexpr std::string_view JSONVersionPrefix = "https://jsonfeed.org/version/";
// The member whose value starts with the prefix above; the reader takes what follows it as the
// version.
inline constexpr std::string_view JSONVersion = "version";
inline constexpr std::string_view JSONTitle = "title";
inline constexpr std::string_view JSONHomePage = "home_page_url";
inline constexpr std::string_view JSONDescription = "description";
inline constexpr std::string_view JSONIcon = "icon";
// Used for the channel image where the feed has no icon string.
inline constexpr std::string_view JSONFavicon = "favicon";
inline constexpr std::string_view JSONLanguage = "language";
// The array of version 1.1; the reader prefers it to the single author object of 1.0 below.
inline constexpr std::string_view JSONAuthors = "authors";
inline constexpr std::string_view JSONAuthor = "author";
inline constexpr std::string_view JSONName = "name";
inline constexpr std::string_view JSONItems = "items";
// Expected as a string, but the reader takes a number as well and uses its digits.
inline constexpr std::string_view JSONId = "id";
inline constexpr std::string_view JSONUrl = "url";
inline constexpr std::string_view JSONExternalUrl = "external_url";
inline constexpr std::string_view JSONContentHtml = "content_html";
inline constexpr std::string_view JSONContentText = "content_text";
inline constexpr std::string_view JSONSummary = "summary";
inline constexpr std::string_view JSONDatePublished = "date_published";
inline constexpr std::string_view JSONTags = "tags";
inline constexpr std::string_view JSONAttachments = "attachments";
inline constexpr std::string_view JSONMimeType = "mime_type";
inline constexpr std::string_view JSONSize = "size_in_bytes";

// What the formats are called in messages.
inline constexpr const char* AtomFormat = "an Atom %s feed";
// The format strings take the version at %s, as in "an Atom 1.0 feed".
inline constexpr const char* RDFFormat = "an RSS %s (RDF) feed";
inline constexpr const char* JSONFeedFormat = "a JSON Feed %s document";
inline constexpr const char* RSSFormat = "an RSS %s feed";

} // namespace corvane::FormatName
