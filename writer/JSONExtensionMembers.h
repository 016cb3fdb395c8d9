// The kept extensions of the channel or of an item as members of its JSON
// Feed object, so that a JSON Feed written and read back loses nothing:
//   - iTunes and Podcasting 2.0 elements go under `_itunes` and `_podcast`,
//     each by its local name: an element of text alone is its text; any
//     other is an object of "@name" for each attribute, "#text" for its text
//     and each child element by its local name; a name that comes more than
//     once is an array of them, in order. An element goes there only when
//     everything below it is in the module's namespace, its attributes in
//     none, and no text stands beside its child elements (whitespace between
//     them aside), at most eight levels deep;
//   - elements of Namespaces::JSONFeed are the members they were read from:
//     the local name is the key, the text the JSON value;
//   - everything else, and any of those that cannot be written so (a name
//     already taken, a text that is no JSON value), goes into
//     `"_xml": {"elements": "..."}` as XML text, each element declaring the
//     namespaces it uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <corvane/model/Extension.h>
#include <corvane/model/FeedFormat.h>
#include <corvane/writer/JSONText.h>
#include <corvane/xml/XMLMarkupWriter.h>

namespace corvane {

// One for a save: what it keeps (the writer of the XML texts and its room)
// serves every object of the feed.
class TJSONExtensionMembers {
public:
    TJSONExtensionMembers();
    ~TJSONExtensionMembers();

    // Writes the members into the open object of `out`, leaving out the
    // elements in `skip` (those the object's own members carry already) and
    // never a key in `taken` (the members written already), which it extends.
    void Write(TJSONText& out, const TExtensionElements& extensions, const std::vector<const TExtensionElement*>& skip,
               std::vector<std::string_view>& taken);

private:
    using Elements = std::vector<const TExtensionElement*>;
    class TStringSink final : public xml::TByteSink {
    public:
        explicit TStringSink(std::string& out) : Out_(out) {}
        void Write(const char* data, std::size_t size) override { Out_.append(data, size); }

    private:
        std::string& Out_;
    };

    std::string_view XmlTextOf(const Elements& elements);

    std::string Xml_;
    TStringSink Sink_;
    xml::TMarkupWriter XmlOut_;
    Elements ITunes_, Podcast_, XmlElements_;
    std::vector<int> Members_;
    std::vector<bool> AsXml_;
};

} // namespace corvane
