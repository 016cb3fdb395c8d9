#include <corvane/xml/XMLNodeSupport.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <corvane/xml/XMLDocument.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane::xml {

[[noreturn]] void ThrowInvalidText(std::string_view owner, const xml::TTextFault& fault)
{
    throw EXMLDocError(Format(XmlMsg::MsgInvalidXmlText, std::string(owner), fault.What, ClampedOffset(fault.Offset)));
}

void CheckText(std::string_view owner, std::string_view text)
{
    if (auto fault = xml::FindCharFault(text)) ThrowInvalidText(owner, *fault);
}

void CheckName(std::string_view name)
{
    if (!xml::IsXmlName(name)) ThrowInvalidText(name, {0, XmlMsg::NotAnXmlName});
}

void CheckDeclarationData(std::string_view data)
{
    if (auto fault = xml::FindPIDataFault(data)) ThrowInvalidText(XmlMsg::XmlTarget, *fault);
    std::size_t pos = 0;
    const auto space = [&] {
        while (pos < data.size() && (data[pos] == ' ' || data[pos] == '\t' || data[pos] == '\r' || data[pos] == '\n')) ++pos;
    };
    const auto fail = [&] { ThrowInvalidText(XmlMsg::XmlTarget, {pos, XmlMsg::NotADeclaration}); };
    space();
    while (pos < data.size()) {
        const std::size_t nameStart = pos;
        while (pos < data.size() && data[pos] != '=' && data[pos] != ' ' && data[pos] != '\t') ++pos;
        if (!xml::IsXmlName(data.substr(nameStart, pos - nameStart))) fail();
        space();
        if (pos >= data.size() || data[pos] != '=') fail();
        ++pos;
        space();
        if (pos >= data.size() || (data[pos] != '"' && data[pos] != '\'')) fail();
        const std::size_t close = data.find(data[pos], pos + 1);
        if (close == std::string_view::npos) fail();
        pos = close + 1;
        space();
    }
}

std::string Decimal(std::int32_t number)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    return std::string(digits, result.ptr);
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
