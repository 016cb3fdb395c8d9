/*
 * Turns members of a JSON Feed back into extension elements, in two ways. For a module object,
 * FitsMembers and FitsElement first check the whole value, then AddMembers and AddElement build
 * the elements without further checks, so the check has to come first and the two pairs have to
 * accept the same shapes. For XML text, PlaceXml parses it and copies the tree, with MakeElement
 * and Resolve working out namespaces from the declarations. PlaceExtensionMember picks the way by
 * the member's name and returns false for a value of another shape.
 */
#include <corvane/reader/JSONFeedModules.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FeedFormat.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/xml/XMLDocument.h>

namespace corvane {

namespace {

using json = nlohmann::ordered_json;

// As deep as a save writes a module's element.
constexpr int MostModuleDepth = 8;

// Bytes from 0x80 up pass without being decoded, so letters outside ASCII are accepted. A colon is
// refused, as the prefix is given apart from the local name.
bool IsLocalName(std::string_view name) noexcept
{
    if (name.empty()) return false;
    const auto start = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; };
    if (!start(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!start(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    return true;
}

bool FitsElement(const json& value, int depth);

// The members of a module's object, or of an element's object.
bool FitsMembers(const json& object, int depth, bool element)
{
    for (auto member = object.begin(); member != object.end(); ++member) {
        const std::string& key = member.key();
        const json& v = member.value();
        // The text and attribute keys have a meaning only inside an element; in the module's own
        // object they go on to the name check like other keys.
        if (element && key == JSONFeedKeys::Text) {
            if (!v.is_string()) return false;
            continue;
        }
        if (element && key.rfind(JSONFeedKeys::AttributePrefix, 0) == 0) {
            // What follows the attribute prefix becomes the attribute's name, so it must be a
            // valid one; an empty rest fails too.
            if (!v.is_string() || !IsLocalName(std::string_view(key).substr(JSONFeedKeys::AttributePrefix.size()))) return false;
            continue;
        }
        if (!IsLocalName(key)) return false;
        if (v.is_array()) {
            // An array stands for repeated elements of one name. Its entries stay at the same
            // depth, and an array inside an array fails, being neither string nor object.
            for (const json& each : v)
                if (!FitsElement(each, depth)) return false;
        } else if (!FitsElement(v, depth)) {
            return false;
        }
    }
    return true;
}

bool FitsElement(const json& value, int depth)
{
    if (value.is_string()) return true;
    // The module's members start at depth 1, so eight nested objects fit and a ninth fails. A
    // string returned above is not held to this limit.
    if (!value.is_object() || depth > MostModuleDepth) return false;
    bool text = false, children = false;
    for (auto member = value.begin(); member != value.end(); ++member) {
        if (member.key() == JSONFeedKeys::Text) text = true;
        else if (member.key().rfind(JSONFeedKeys::AttributePrefix, 0) != 0) children = true;
    }
    // An element may hold text or child elements, not both; attributes go with either.
    return !(text && children) && FitsMembers(value, depth + 1, true);
}

void AddElement(TExtensionElements& into, std::string_view uri, std::string_view prefix, const std::string& local, const json& value);

void AddMembers(TExtensionElements& into, std::string_view uri, std::string_view prefix, const json& object, TExtensionElement* element)
{
    for (auto member = object.begin(); member != object.end(); ++member) {
        const std::string& key = member.key();
        const json& v = member.value();
        if (element && key == JSONFeedKeys::Text) {
            // get_ref throws on a value that is not a string; FitsMembers has ruled that out for
            // text and attributes.
            element->AppendText(v.get_ref<const std::string&>());
        } else if (element && key.rfind(JSONFeedKeys::AttributePrefix, 0) == 0) {
            element->AppendAttribute({{}, {}, std::string_view(key).substr(JSONFeedKeys::AttributePrefix.size()), v.get_ref<const std::string&>()});
        } else if (v.is_array()) {
            for (const json& each : v) AddElement(into, uri, prefix, key, each);
        } else {
            AddElement(into, uri, prefix, key, v);
        }
    }
}

// FitsElement bounds the depth of this recursion.
void AddElement(TExtensionElements& into, std::string_view uri, std::string_view prefix, const std::string& local, const json& value)
{
    TExtensionElement& element = into.Add(uri, local, prefix);
    // A plain string is the short form of an element that has text and no attributes or children.
    if (value.is_string()) {
        element.AppendText(value.get_ref<const std::string&>());
        return;
    }
    AddMembers(element.Children(), uri, prefix, value, &element);
}

using TBindings = std::unordered_map<std::string, std::string>; // prefix -> URI, "" the default

// The URI of a qualified name under the bindings, with its prefix and local name.
std::string Resolve(const TBindings& bound, std::string_view qualified, bool attribute, std::string_view& prefix,
                    std::string_view& local)
{
    const std::size_t colon = qualified.find(':');
    prefix = colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
    local = colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
    // The xml prefix is bound by the XML namespaces standard itself and needs no declaration.
    if (prefix == "xml") return std::string(Namespaces::Xml);
    // A default namespace does not apply to attributes, so this has to come before the lookup,
    // which would find the default under the empty prefix.
    if (attribute && prefix.empty()) return {};
    const auto found = bound.find(std::string(prefix));
    // A prefix without a binding gives an empty URI, the same result as no namespace.
    return found == bound.end() ? std::string() : found->second;
}

// Appends the element of `node` (its name and attributes) to `into`; its
// bindings are those of its parent and its own declarations.
TExtensionElement& MakeElement(const IXMLNode& node, TExtensionElements& into, TBindings& bound)
{
    // Declarations are gathered in a pass of their own, since they also bind the element's name
    // and attributes that stand before them, as in <p:a p:x="1" xmlns:p="u"/>.
    for (IXMLNode a = node.FirstAttribute(); a; a = a.NextSibling()) {
        const std::string_view name = a.RawName();
        // xmlns="" stores an empty URI, which takes the element out of an inherited default
        // namespace.
        if (name == "xmlns") bound[""] = std::string(a.Text());
        else if (name.rfind("xmlns:", 0) == 0) bound[std::string(name.substr(6))] = std::string(a.Text());
    }
    std::string_view prefix, local;
    const std::string uri = Resolve(bound, node.RawName(), false, prefix, local);
    TExtensionElement& element = into.Add(uri, local, prefix);
    for (IXMLNode a = node.FirstAttribute(); a; a = a.NextSibling()) {
        const std::string_view name = a.RawName();
        if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
        std::string_view aPrefix, aLocal;
        const std::string aURI = Resolve(bound, name, true, aPrefix, aLocal);
        element.AppendAttribute({aURI, aPrefix, aLocal, a.Text()});
    }
    return element;
}

// The elements of the XML text, with the namespaces their declarations
// bind, from a work list of its own (no depth of nesting is too deep).
bool PlaceXml(const std::string& text, TExtensionElements& into)
{
    TXMLDocument document;
    document.SetActive(true);
    try {
        // The wrapper gives several top-level elements the one root that XML asks for. Text that
        // does not parse fails here, before anything was added to the list.
        document.LoadFromBytes("<r>" + text + "</r>");
    } catch (const Exception&) {
        return false;
    }
    struct TFrame {
        IXMLNode Node;
        TExtensionElement* Element;
        TBindings Bound;
    };
    std::vector<TFrame> pending;
    const auto make = [&pending](const IXMLNode& node, TExtensionElements& list, const TBindings& parent) {
        // Each element gets its own copy of the bindings, so its declarations reach its
        // descendants but not its siblings.
        TBindings bound = parent;
        TExtensionElement& element = MakeElement(node, list, bound);
        pending.push_back({node, &element, std::move(bound)});
    };
    // Each element is made where it stands among its siblings and their
    // texts; what it holds follows once its frame comes up.
    const IXMLNode root = document.DocumentElement();
    for (IXMLNode c = root.FirstChild(); c; c = c.NextSibling()) {
        // Text between the top-level elements is passed over.
        if (c.NodeType() != ntElement) continue;
        make(c, into, {});
        while (!pending.empty()) {
            // Moved out before the pop, because make pushes onto the same vector and could
            // invalidate a reference into it.
            TFrame frame = std::move(pending.back());
            pending.pop_back();
            const std::size_t below = pending.size();
            for (IXMLNode child = frame.Node.FirstChild(); child; child = child.NextSibling()) {
                if (child.NodeType() == ntText || child.NodeType() == ntCData) frame.Element->AppendText(child.Text(), child.NodeType() == ntCData);
                else if (child.NodeType() == ntElement) make(child, frame.Element->Children(), frame.Bound);
            }
            // The children just pushed are turned around so that the first is on top: a, b becomes
            // b, a, and a is taken next. The walk thus goes depth first in document order.
            std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(below), pending.end());
        }
    }
    return true;
}

} // namespace

bool PlaceExtensionMember(std::string_view name, const json& value, TExtensionElements& into)
{
    if (name == JSONFeedKeys::ITunes || name == JSONFeedKeys::Podcast) {
        // The whole value is checked before the first element is made, so a refused value leaves
        // nothing behind in the list.
        if (!value.is_object() || !FitsMembers(value, 1, false)) return false;
        const std::string_view uri = name == JSONFeedKeys::ITunes ? Namespaces::ITunes : Namespaces::Podcast;
        AddMembers(into, uri, Namespaces::ConventionalPrefix(uri), value, nullptr);
        return true;
    }
    if (name == JSONFeedKeys::Xml) {
        // The one member must be the expected one: the lookup below is on a const object, where a
        // missing key is not allowed.
        if (!value.is_object() || value.size() != 1 || !value.contains(JSONFeedKeys::XmlElements)) return false;
        const json& elements = value[std::string(JSONFeedKeys::XmlElements)];
        return elements.is_string() && PlaceXml(elements.get_ref<const std::string&>(), into);
    }
    return false;
}

} // namespace corvane
