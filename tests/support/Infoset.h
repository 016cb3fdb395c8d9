// The XML infoset of a document as lines of text, for comparing two files
// that may differ in prefixes and declarations but not in meaning: each
// element as {namespace}local with its attributes ({namespace}local=value,
// declarations left out) in order, and each run of text; comments,
// processing instructions and whitespace-only text are left out, but for
// the whitespace-only text inside prefixed elements with `spaceInExtensions`
// (there it is content; elsewhere it is only the writer's layout).
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace corvane::test {

inline std::string NamespaceIn(pugi::xml_node scope, std::string_view prefix)
{
    if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
    const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
    for (pugi::xml_node n = scope; n && n.type() == pugi::node_element; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(declaration.c_str())) return a.value();
    return {};
}

inline std::string ExpandedName(pugi::xml_node scope, std::string_view qualified, bool attribute)
{
    const std::size_t colon = qualified.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
    const std::string_view local = colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
    const std::string ns = attribute && prefix.empty() ? std::string() : NamespaceIn(scope, prefix);
    return "{" + ns + "}" + std::string(local);
}

inline std::string Infoset(const std::string& text, bool spaceInExtensions = false)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    EXPECT_TRUE(parsed) << parsed.description();
    std::ostringstream out;
    struct TFrame {
        pugi::xml_node Node;
        int Depth;
        bool InExtension = false;
    };
    std::vector<TFrame> pending{{doc.document_element(), 0}};
    while (!pending.empty()) {
        const TFrame frame = pending.back();
        pending.pop_back();
        const pugi::xml_node n = frame.Node;
        out << std::string(static_cast<std::size_t>(frame.Depth) * 2, ' ');
        if (n.type() == pugi::node_element) {
            out << ExpandedName(n, n.name(), false);
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                const std::string_view name = a.name();
                if (name == "xmlns" || name.substr(0, 6) == "xmlns:") continue;
                out << ' ' << ExpandedName(n, name, true) << "=\"" << a.value() << '"';
            }
            const bool inExtension = frame.InExtension || std::string_view(n.name()).find(':') != std::string_view::npos;
            std::vector<pugi::xml_node> children;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
                const bool space = c.type() == pugi::node_pcdata &&
                                   std::string_view(c.value()).find_first_not_of(" \t\r\n") == std::string_view::npos;
                if (space && !(spaceInExtensions && inExtension)) continue;
                if (c.type() == pugi::node_element || c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                    children.push_back(c);
            }
            for (auto c = children.rbegin(); c != children.rend(); ++c) pending.push_back({*c, frame.Depth + 1, inExtension});
        } else {
            out << "text:" << n.value();
        }
        out << '\n';
    }
    return out.str();
}

} // namespace corvane::test
