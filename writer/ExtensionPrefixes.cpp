/*
 * Collects the namespaces that extension elements and attributes use, gives each one prefix, and
 * refuses names that would not survive a reload. Both constructors work in two passes: the trees
 * are walked first, checking each element and noting its namespaces in order of first use, and
 * only then are prefixes assigned. Namespaces_ keeps that order while Index_ finds an entry by its
 * URI. Once built, the object only answers lookups. CheckUniqueAttributes uses none of this state
 * and is run per element at writing time.
 */
#include <corvane/writer/ExtensionPrefixes.h>

#include <algorithm>
#include <utility>

#include <corvane/model/ElementNames.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/writer/FeedWriter.h>

namespace corvane {

namespace {

constexpr const char* MsgDuplicateAttribute = "Attribute \"%s\" appears twice in extension element \"%s\"";
// Of a name a save would write but a load would not read back as written.
constexpr const char* MsgEmptyLocalName = "Extension element \"%s\" has an empty local name";
constexpr const char* MsgEmptyAttributeName = "Attribute of extension element \"%s\" has an empty local name";
constexpr const char* MsgColonInName = "Extension element \"%s\" is in no namespace, but a colon in its name would read as a prefix";
constexpr const char* MsgColonInAttribute =
    "Attribute \"%s\" of extension element \"%s\" is in no namespace, but a colon in its name would read as a prefix";
constexpr const char* MsgDeclarationAttribute =
    "Attribute \"%s\" of extension element \"%s\" would read as a namespace declaration";
constexpr const char* MsgDeclarationNamespace = "Extension element \"%s\" is in the namespace reserved for declarations";
constexpr const char* MsgCoreName =
    "Extension element \"%s\" is in no namespace and would read as the %s's own element of that name";
constexpr std::string_view GeneratedPrefix = "ns";

// Each element and the child lists below it depth first, from a work list
// of its own.
template <class Visit> void ForEachInTrees(std::vector<const TExtensionElement*> pending, Visit&& visit)
{
    while (!pending.empty()) {
        const TExtensionElement& element = *pending.back();
        pending.pop_back();
        visit(element);
        const TExtensionElements& children = element.Children();
        // Pushed last first, so that the first child is popped next: with children A and B, A and
        // all below it are visited before B. This document order decides the order of declarations
        // and the generated numbers.
        for (int i = children.Count() - 1; i >= 0; --i) pending.push_back(&children.Items(i));
    }
}

template <class Visit> void ForEachElement(const TExtensionElements& top, Visit&& visit)
{
    std::vector<const TExtensionElement*> pending;
    for (int i = top.Count() - 1; i >= 0; --i) pending.push_back(&top.Items(i));
    ForEachInTrees(std::move(pending), visit);
}

// The element as a message names it before its prefix is chosen:
// "{uri}local", or the local name alone in no namespace.
std::string Named(std::string_view uri, std::string_view local)
{
    std::string name;
    if (!uri.empty()) name.append("{").append(uri).append("}");
    return name.append(local);
}

// The reader splits a name at its first colon unless the name begins with
// it, and takes "xmlns" and "xmlns:*" as declarations.
bool ReadsAsPrefixed(std::string_view local) noexcept
{
    // "a:b" has its colon at 1 and counts as prefixed; ":b" has it at 0 and does not.
    const std::size_t colon = local.find(':');
    return colon != std::string_view::npos && colon > 0;
}

void CheckReadsBack(const TExtensionElement& element)
{
    const std::string_view uri = element.NamespaceURI();
    if (element.LocalName().empty()) throw EXMLDocError(Format(MsgEmptyLocalName, Named(uri, element.LocalName())));
    if (uri == Namespaces::Xmlns) throw EXMLDocError(Format(MsgDeclarationNamespace, Named(uri, element.LocalName())));
    // Only a name in no namespace is at risk. In a namespace, "a:b" is written as, say, "ns1:a:b",
    // which splits at its first colon and gives "a:b" back.
    if (uri.empty() && ReadsAsPrefixed(element.LocalName()))
        throw EXMLDocError(Format(MsgColonInName, Named(uri, element.LocalName())));
    for (int i = 0; i < element.AttributeCount(); ++i) {
        const TExtensionAttribute a = element.Attributes(i);
        // Throws, so it never returns to the loop. Its patterns take the attribute first and the
        // element second; the message for an empty name has one place and is thrown directly.
        const auto fail = [&](const char* pattern) {
            throw EXMLDocError(Format(pattern, Named(a.NamespaceURI, a.LocalName), Named(uri, element.LocalName())));
        };
        if (a.LocalName.empty()) throw EXMLDocError(Format(MsgEmptyAttributeName, Named(uri, element.LocalName())));
        // A bare "xmlns" has no colon, so the next test would let it through. "xmlns:a" in no
        // namespace is left to that test.
        if (a.NamespaceURI == Namespaces::Xmlns || (a.NamespaceURI.empty() && a.LocalName == "xmlns"))
            fail(MsgDeclarationAttribute);
        if (a.NamespaceURI.empty() && ReadsAsPrefixed(a.LocalName)) fail(MsgColonInAttribute);
    }
}

// A list's own elements in no namespace with a name of its parent's would
// read back as that parent's elements.
template <class IsCoreName> void CheckNotCore(const TExtensionElements& extensions, IsCoreName isCoreName, const char* parent)
{
    // Children of these elements are not looked at: their parent is an extension, not the channel
    // or item.
    for (const TExtensionElement& element : extensions)
        if (element.NamespaceURI().empty() && isCoreName(element.LocalName()))
            throw EXMLDocError(Format(MsgCoreName, std::string(element.LocalName()), std::string(parent)));
}

} // namespace

TExtensionPrefixes::TExtensionPrefixes(const TSavedFeed& feed)
{
    CheckNotCore(feed.Channel.Extensions(), IsChannelElementName, Const::ElChannel);
    NoteAll(feed.Channel.Extensions());
    // An item that is not written is passed over whole: its names cannot fail the save, and a
    // namespace used there alone is not declared.
    for (int i = 0; i < feed.Items.Count(); ++i)
        if (const TRSSItem& item = feed.Items.Items(i); IsWritten(item)) {
            CheckNotCore(item.Extensions(), IsItemElementName, Const::ElItem);
            NoteAll(item.Extensions());
        }
    AssignPrefixes();
}

// No check against channel or item names here, as the elements are not placed under either. The
// pointers must not be null.
TExtensionPrefixes::TExtensionPrefixes(std::span<const TExtensionElement* const> elements)
{
    for (const TExtensionElement* element : elements) NoteTree(*element);
    AssignPrefixes();
}

void TExtensionPrefixes::Note(std::string_view uri, std::string_view prefix)
{
    // Neither case needs a declaration: no namespace means no prefix, and "xml" is bound by XML
    // itself. QualifiedName answers the same two cases before its lookup, so the two methods must
    // change together.
    if (uri.empty() || uri == Namespaces::Xml) return;
    const auto known = Index_.find(uri);
    if (known != Index_.end()) {
        TNamespace& ns = Namespaces_[known->second];
        // The first prefix that is not empty wins. A URI met with "", then "a", then "b" keeps
        // "a".
        if (ns.Wanted.empty()) ns.Wanted = prefix;
        return;
    }
    // Taken before the push, the size is the position the new entry will have. Entries are never
    // removed or reordered, so it stays right.
    Index_.emplace(std::string(uri), Namespaces_.size());
    Namespaces_.push_back({std::string(uri), std::string(prefix), {}});
}

void TExtensionPrefixes::NoteTree(const TExtensionElement& element)
{
    ForEachInTrees({&element}, [this](const TExtensionElement& e) { NoteOne(e); });
}

void TExtensionPrefixes::NoteAll(const TExtensionElements& extensions)
{
    ForEachElement(extensions, [this](const TExtensionElement& element) { NoteOne(element); });
}

void TExtensionPrefixes::NoteOne(const TExtensionElement& element)
{
    CheckReadsBack(element);
    // The element's namespace goes in ahead of those of its attributes, which settles their order
    // of declaration.
    Note(element.NamespaceURI(), element.Prefix());
    for (int i = 0; i < element.AttributeCount(); ++i) {
        const TExtensionAttribute a = element.Attributes(i);
        Note(a.NamespaceURI, a.Prefix);
    }
}

// Earlier namespaces choose first. If two want "a", the first gets it and the second falls back to
// its conventional prefix, or to a generated one if that is unusable too.
void TExtensionPrefixes::AssignPrefixes()
{
    std::unordered_map<std::string, bool> taken;
    const auto usable = [&](const std::string& prefix) {
        // "xml..." prefixes are reserved; "" would be the default namespace,
        // which would take in the feed's own elements; a prefix set in code
        // may be no name at all (the writer checks the rest of it).
        const unsigned char first = prefix.empty() ? 0 : static_cast<unsigned char>(prefix[0]);
        // Bytes from 0x80 up are let through as the start of a non-ASCII character in UTF-8. The
        // cast to unsigned matters, since a signed char would be negative there.
        const bool nameStart = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_' || first >= 0x80;
        return nameStart && prefix.find(':') == std::string::npos && prefix.rfind("xml", 0) != 0 && !taken.count(prefix);
    };
    // Shared by all namespaces, so no number is tried twice. A generated name can still be taken:
    // if an earlier namespace was read with "ns1", the first generated prefix is "ns2".
    int generated = 0;
    for (TNamespace& ns : Namespaces_) {
        std::string prefix = ns.Wanted;
        if (!usable(prefix)) prefix = std::string(Namespaces::ConventionalPrefix(ns.URI));
        while (!usable(prefix)) prefix = std::string(GeneratedPrefix) + std::to_string(++generated);
        // Recorded before the next line moves the string away.
        taken.emplace(prefix, true);
        ns.Prefix = std::move(prefix);
    }
}

std::string TExtensionPrefixes::QualifiedName(std::string_view uri, std::string_view local) const
{
    if (uri.empty()) return std::string(local);
    if (uri == Namespaces::Xml) return "xml:" + std::string(local);
    // The URI must be one that the constructor noted, because the result of the lookup is used
    // untested.
    const TNamespace& ns = Namespaces_[Index_.find(uri)->second];
    std::string name;
    name.reserve(ns.Prefix.size() + 1 + local.size());
    name += ns.Prefix;
    name += ':';
    name += local;
    return name;
}

void CheckUniqueAttributes(const TExtensionElement& element, const std::string& elementName)
{
    const int count = element.AttributeCount();
    if (count < 2) return;
    std::vector<TExtensionAttribute> sorted;
    sorted.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) sorted.push_back(element.Attributes(i));
    // The prefix is left out of the key. Two attributes read as "a:x" and "b:x" from one URI get
    // the same prefix on writing, and so would clash.
    const auto key = [](const TExtensionAttribute& a) { return std::pair(a.NamespaceURI, a.LocalName); };
    // Sorting brings equal keys together, so comparing neighbours finds any duplicate without
    // testing every pair. It works on a copy, and the element keeps its attribute order.
    std::sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (key(sorted[i]) == key(sorted[i - 1]))
            throw EXMLDocError(Format(MsgDuplicateAttribute, std::string(sorted[i].LocalName), elementName));
}

} // namespace corvane
