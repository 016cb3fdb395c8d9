/*
 * Formats short texts for paths and messages, raises the exceptions that quote a node's name or a
 * list index, and frees subtrees. RemoveSubtree asks DeeperThan how far a subtree reaches and,
 * when that is too deep for pugixml's nested free, empties it from the leaves up before unlinking
 * it from its parent.
 */
#include <corvane/xml/XMLNodeSupport.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>
#include <corvane/xml/XMLDocument.h>

namespace corvane::xml {

std::string Decimal(std::int32_t number)
{
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot fail; no NUL
    // is written, and the end pointer gives the length.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    return std::string(digits, result.ptr);
}

std::string StepText(std::string_view name, int position, bool several)
{
    std::string step(name);
    if (several) {
        step += '[';
        step += std::to_string(position);
        step += ']';
    }
    return step;
}

std::string QuotedName(pugi::xml_node node)
{
    return node ? std::string(IXMLNode(nullptr, node).NodeName()) : std::string();
}

[[noreturn]] void ThrowCannotAdd(const IXMLNode& node, pugi::xml_node owner)
{
    throw EXMLDocError(Format(XmlMsg::CannotAddNode, std::string(node.NodeName()), QuotedName(owner)));
}

[[noreturn]] void ThrowNotAnElement(pugi::xml_node node)
{
    throw EXMLDocError(Format(XmlMsg::NotAnElement, QuotedName(node)));
}

// Walks without recursion and stops at the first node past the limit. A child of top has depth 1,
// so with limit 64 a chain of 65 nodes below top answers true.
bool DeeperThan(pugi::xml_node top, int limit) noexcept
{
    pugi::xml_node node = top.first_child();
    int depth = 1;
    while (node) {
        if (depth > limit) return true;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (!node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == top) return false;
        }
        node = node.next_sibling();
    }
    return false;
}

void RemoveSubtree(pugi::xml_node parent, pugi::xml_node node, bool knownShallow)
{
    if (!knownShallow && DeeperThan(node, RecursiveFreeDepth)) {
        pugi::xml_node n = node;
        // Removes the leading childless children of n, then descends into the first child that has
        // some. Once n is empty it is removed from its parent, where the walk resumes.
        for (;;) {
            pugi::xml_node c = n.first_child();
            while (c && !c.first_child()) {
                const pugi::xml_node next = c.next_sibling();
                n.remove_child(c);
                c = next;
            }
            if (c) {
                n = c;
                continue;
            }
            if (n == node) break;
            pugi::xml_node up = n.parent();
            up.remove_child(n);
            n = up;
        }
    }
    parent.remove_child(node);
}

[[noreturn]] void ThrowListIndex(int index)
{
    throw EListError(Format(PlatformConst::MsgListIndex, index));
}

} // namespace corvane::xml
