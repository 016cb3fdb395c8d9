// Helpers shared by the document, node and node list of the XML layer: name
// parts, the checks of what is written, and freeing deep subtrees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLText.h>

namespace corvane {
class IXMLNode;
}

namespace corvane::xml {

constexpr std::string_view XmlNamespaceUri = "http://www.w3.org/XML/1998/namespace";

constexpr std::string_view XmlnsNamespaceUri = "http://www.w3.org/2000/xmlns/";

inline std::string_view View(const char* s) noexcept { return s ? std::string_view(s) : std::string_view(); }

// Names are a few bytes long: the loops below beat calls into the C library.
inline std::size_t ColonIn(std::string_view name) noexcept
{
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] == ':') return i;
    return std::string_view::npos;
}

inline std::string_view PrefixOf(std::string_view qualified) noexcept
{
    const std::size_t colon = ColonIn(qualified);
    return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

inline std::string_view LocalOf(std::string_view qualified) noexcept
{
    const std::size_t colon = ColonIn(qualified);
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

inline bool NameMatches(std::string_view qualified, std::string_view name) noexcept
{
    return qualified == name || LocalOf(qualified) == name;
}

inline bool IsXmlnsName(std::string_view name) noexcept
{
    return name.substr(0, 5) == "xmlns" && (name.size() == 5 || name[5] == ':');
}

// The same for a name as the parser holds it, which need not be measured:
// no byte past a difference or the terminating NUL is read.
inline bool IsXmlnsName(const char* name) noexcept
{
    constexpr std::string_view xmlns = "xmlns";
    for (std::size_t i = 0; i < xmlns.size(); ++i)
        if (name[i] != xmlns[i]) return false;
    return name[5] == '\0' || name[5] == ':';
}

// A processing instruction with the target "xml": the declaration that
// CreateNode makes. A loaded declaration is pugixml's own node type.
inline bool IsDeclaration(pugi::xml_node node) noexcept
{
    return node.type() == pugi::node_declaration || (node.type() == pugi::node_pi && View(node.name()) == XmlMsg::XmlTarget);
}

std::string Decimal(std::int32_t number);

// An element's step in a path as XPath writes it: its name, with its
// position among the siblings of that name where there are `several`.
std::string StepText(std::string_view name, int position, bool several);

std::string QuotedName(pugi::xml_node node);

[[noreturn]] void ThrowCannotAdd(const IXMLNode& node, pugi::xml_node owner);

[[noreturn]] void ThrowNotAnElement(pugi::xml_node node);

// pugixml frees a subtree with one nested call per level; to this depth that
// is safe on any stack.
constexpr int RecursiveFreeDepth = 64;

// A loaded tree this deep is freed without a look: reading it adds at most a
// text below an empty element, and anything added through the lists ends the
// trust.
constexpr long long ShallowLoadDepth = RecursiveFreeDepth / 2;

bool DeeperThan(pugi::xml_node top, int limit) noexcept;

// Frees `node`, a child of `parent`, with everything below it. A deep subtree
// is taken apart from below, each node once it has no children left.
void RemoveSubtree(pugi::xml_node parent, pugi::xml_node node, bool knownShallow);

[[noreturn]] void ThrowListIndex(int index);

} // namespace corvane::xml
