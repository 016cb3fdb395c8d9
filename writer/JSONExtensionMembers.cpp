/*
 * Turns a list of extension elements into members of a JSON object that the caller has already
 * opened. Write first sorts the elements into module elements, JSON Feed members and the rest,
 * then writes each sort in turn; whatever does not fit its sort falls back to XML text under one
 * last key. FitsModule decides what the recursive pair WriteModuleMembers and WriteModuleValue may
 * be given, and those two rely on its answer without testing again. The list of taken keys is read
 * and extended on the way, so it must hold the object's own keys before the call.
 */
#include <corvane/writer/JSONExtensionMembers.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FeedFormat.h>
#include <corvane/writer/ExtensionLayout.h>
#include <corvane/writer/ExtensionPrefixes.h>
#include <corvane/xml/XMLMarkupWriter.h>

namespace corvane {

namespace {

using Elements = std::vector<const TExtensionElement*>;

// The top element counts as depth 1, so the eighth level still fits; one element on a ninth sends
// the whole top element to the XML text.
constexpr int MostModuleDepth = 8;

// An empty text counts as blank, since all_of holds for an empty range. Only the four whitespace
// characters of XML are looked for.
bool IsBlank(std::string_view text) noexcept
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Whether the element can be written as a member of a module's object.
bool FitsModule(const TExtensionElement& element, std::string_view uri, int depth)
{
    if (depth > MostModuleDepth || element.NamespaceURI() != uri) return false;
    for (int i = 0; i < element.AttributeCount(); ++i) {
        // An attribute becomes a key made of its local name alone, so one with a namespace would
        // lose it, and two of the same local name would give the object the same key twice.
        const TExtensionAttribute a = element.Attributes(i);
        if (!a.NamespaceURI.empty()) return false;
        for (int j = 0; j < i; ++j)
            if (element.Attributes(j).LocalName == a.LocalName) return false;
    }
    const TExtensionElements& children = element.Children();
    if (children.Count() == 0) return true;
    // WriteModuleValue writes no text for an element that has children, so anything but whitespace
    // here would be lost. A leaf has returned above and may hold any text.
    for (int i = 0; i < element.TextCount(); ++i)
        if (!IsBlank(element.Texts(i).Text)) return false;
    // One unfit descendant rejects the element as a whole; it is not split between the module
    // object and the XML text.
    for (int i = 0; i < children.Count(); ++i)
        if (!FitsModule(children.Items(i), uri, depth + 1)) return false;
    return true;
}

// The elements grouped by local name, in the order each name first comes.
std::vector<Elements> ByLocalName(const Elements& elements)
{
    // A few names are found by looking; many (a hostile element of a
    // million children) by a map.
    constexpr std::size_t LookedThrough = 16;
    std::vector<Elements> groups;
    std::unordered_map<std::string_view, std::size_t> index;
    for (const TExtensionElement* e : elements) {
        // The value groups.size() stands for "no group yet" and is also the index the new group
        // will get. Names a, b, a give {a, a} and {b}.
        std::size_t at = groups.size();
        if (elements.size() <= LookedThrough) {
            for (std::size_t g = 0; g < groups.size(); ++g)
                if (groups[g].front()->LocalName() == e->LocalName()) at = g;
        } else {
            // emplace leaves an entry that exists alone and returns its position; for a new name
            // it stores groups.size(), which the test below takes as the sign to add a group.
            at = index.emplace(e->LocalName(), groups.size()).first->second;
        }
        if (at == groups.size()) groups.emplace_back();
        groups[at].push_back(e);
    }
    return groups;
}

// Declared ahead because the two functions call each other: members hold values, and a value with
// children holds members.
void WriteModuleValue(TJSONText& out, const TExtensionElement& element);

void WriteModuleMembers(TJSONText& out, const Elements& elements)
{
    for (const Elements& group : ByLocalName(elements)) {
        out.Key(group.front()->LocalName());
        // A name that comes once is written bare, without an array around it; two or more elements
        // of the name make one array under a single key.
        if (group.size() == 1) {
            WriteModuleValue(out, *group.front());
            continue;
        }
        out.BeginArray();
        for (const TExtensionElement* e : group) WriteModuleValue(out, *e);
        out.EndArray();
    }
}

// FitsModule bounds the depth of this recursion.
void WriteModuleValue(TJSONText& out, const TExtensionElement& element)
{
    const TExtensionElements& children = element.Children();
    // Without attributes and children the element is just a JSON string, also when its text is a
    // number: a text of 5 becomes "5".
    if (element.AttributeCount() == 0 && children.Count() == 0) {
        out.String(element.LocalName(), element.Text());
        return;
    }
    out.BeginObject();
    for (int i = 0; i < element.AttributeCount(); ++i) {
        const TExtensionAttribute a = element.Attributes(i);
        out.Key(std::string(JSONFeedKeys::AttributePrefix).append(a.LocalName));
        out.String(a.LocalName, a.Value);
    }
    // The element has attributes here, so its text needs a key of its own; when it has no text at
    // all, that key is left out.
    if (children.Count() == 0) {
        if (element.TextCount() > 0) {
            out.Key(JSONFeedKeys::Text);
            out.String(element.LocalName(), element.Text());
        }
    } else {
        Elements list;
        list.reserve(static_cast<std::size_t>(children.Count()));
        for (int i = 0; i < children.Count(); ++i) list.push_back(&children.Items(i));
        WriteModuleMembers(out, list);
    }
    out.EndObject();
}

} // namespace

// Sink_ refers to Xml_ and XmlOut_ writes to Sink_, so the members have to stay declared in that
// order.
TJSONExtensionMembers::TJSONExtensionMembers() : Sink_(Xml_),
                                                 XmlOut_(Sink_, false) {}

TJSONExtensionMembers::~TJSONExtensionMembers() = default;

// The view returned points into Xml_, which the next call clears, so it has to be used before
// then. The writer is flushed first so that Xml_ holds all of the text.
std::string_view TJSONExtensionMembers::XmlTextOf(const Elements& elements)
{
    Xml_.clear();
    for (const TExtensionElement* e : elements) {
        // Each element stands alone: it declares the namespaces it uses.
        const TExtensionPrefixes prefixes(std::span(&e, 1));
        TExtensionLayout<xml::TMarkupWriter>(XmlOut_, prefixes, {.DeclareOnTop = true}).WriteTree(*e);
    }
    XmlOut_.Flush();
    return Xml_;
}

void TJSONExtensionMembers::Write(TJSONText& out, const TExtensionElements& extensions, const Elements& skip,
                                  std::vector<std::string_view>& taken)
{
    Elements& itunes = ITunes_;
    Elements& podcast = Podcast_;
    std::vector<int>& members = Members_; // positions in the list
    itunes.clear();
    podcast.clear();
    members.clear();
    // One flag for each position in the list. Elements turned away in the first pass and members
    // turned away later are marked alike, and so come out in their original order.
    std::vector<bool>& asXml = AsXml_;
    asXml.assign(static_cast<std::size_t>(extensions.Count()), false);
    for (int i = 0; i < extensions.Count(); ++i) {
        const TExtensionElement& e = extensions.Items(i);
        // The comparison is by address, so `skip` must point at elements of this very list; an
        // equal copy would not be recognised.
        if (std::find(skip.begin(), skip.end(), &e) != skip.end()) continue;
        const std::string_view uri = e.NamespaceURI();
        if (uri == Namespaces::ITunes && FitsModule(e, uri, 1)) itunes.push_back(&e);
        else if (uri == Namespaces::Podcast && FitsModule(e, uri, 1)) podcast.push_back(&e);
        else if (uri == Namespaces::JSONFeed) members.push_back(i);
        else asXml[static_cast<std::size_t>(i)] = true;
    }
    // The module keys are claimed before the members are looked at, so a member of the same name
    // goes to the XML text instead of doubling the key.
    if (!itunes.empty()) taken.push_back(JSONFeedKeys::ITunes);
    if (!podcast.empty()) taken.push_back(JSONFeedKeys::Podcast);

    // The members read from a JSON Feed first, so that a name they take is
    // not given to one of ours; a text that is no JSON value is kept as XML.
    std::unordered_set<std::string_view> seen;
    if (!members.empty()) seen.insert(taken.begin(), taken.end());
    for (const int at : members) {
        const TExtensionElement* e = &extensions.Items(at);
        // accept() parses without building a value (and without recursion),
        // so the text goes out as it is. A member whose name is no XML name
        // was kept under the name "member" with its name as an attribute.
        const std::string value = e->Text();
        const bool named = e->LocalName() == Namespaces::JSONFeedMember && e->AttributeCount() == 1 && e->HasAttribute("name");
        const std::string key = named ? e->Attribute("name") : std::string(e->LocalName());
        // The key for the XML text is refused outright because it is written last and is not in
        // `taken`. For two members of the same name, the first is written and the second goes to
        // the XML text.
        if ((e->AttributeCount() > 0 && !named) || e->Children().Count() > 0 || seen.count(key) || key == JSONFeedKeys::Xml ||
            !nlohmann::json::accept(value)) {
            asXml[static_cast<std::size_t>(at)] = true;
            continue;
        }
        // The view is taken from the element and not from `key`, which ends with this round of the
        // loop while `taken` lives on in the caller.
        taken.push_back(named ? std::string_view(e->FindAttribute("name").value()) : e->LocalName());
        seen.insert(taken.back());
        // A name kept in an attribute can hold characters that need escaping, such as a quote; a
        // local name goes out as it stands.
        if (named) out.EscapedKey(key);
        else out.Key(key);
        out.Raw(value);
    }
    if (!itunes.empty()) {
        out.Key(JSONFeedKeys::ITunes);
        out.BeginObject();
        WriteModuleMembers(out, itunes);
        out.EndObject();
    }
    if (!podcast.empty()) {
        out.Key(JSONFeedKeys::Podcast);
        out.BeginObject();
        WriteModuleMembers(out, podcast);
        out.EndObject();
    }
    Elements& xml = XmlElements_;
    xml.clear();
    for (int i = 0; i < extensions.Count(); ++i)
        if (asXml[static_cast<std::size_t>(i)]) xml.push_back(&extensions.Items(i));
    if (!xml.empty()) {
        out.Key(JSONFeedKeys::Xml);
        out.BeginObject();
        out.Member(JSONFeedKeys::XmlElements, XmlTextOf(xml));
        out.EndObject();
    }
}

} // namespace corvane
