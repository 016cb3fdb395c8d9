// The whitespace-only text that a load leaves out of the tree (without
// poPreserveWhiteSpace), read back from the loaded text for the elements
// whose whole content matters (mixed content): the parse leaves those runs
// where they were, so the rest of the document keeps its lean tree and only
// the elements asked about pay.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLSpaceRuns.h>
#include <corvane/xml/XMLText.h>

namespace corvane {

class TXMLDroppedSpace {
public:
    explicit TXMLDroppedSpace(const TXMLDocument& document);

    // Whether the load left such text out at all.
    bool Active() const noexcept { return Active_; }
    // The run just before a loaded node whose previous sibling is no text:
    // an element by its qualified name (RawName), a CDATA section by its
    // text, anything else by itself; "" when there is none. Line ends read
    // as "\n".
    std::string_view BeforeElement(std::string_view name);
    std::string_view BeforeCData(std::string_view text);
    std::string_view Before(pugi::xml_node node);
    // The run between the last child of `element` (named `name`; no text)
    // and its end tag, or its whole content when it has no children. A walk
    // that asks for each element when it is done with it, innermost first,
    // reads every end tag once: the ancestors' end tags found on the way are
    // remembered.
    // `next`: the element's next sibling, none when it is the last child.
    std::string_view AtEnd(pugi::xml_node element, std::string_view name, bool hasChildren, pugi::xml_node next);
    // True when a loaded element with no children of any kind, followed by
    // the element `next`, was written as an empty-element tag ("<e/>",
    // "<e a='v' />"), so that it has no content to read back; false when
    // that is not so or not told this way (AtEnd then says). Inline: most
    // childless elements are written so, and this spares them the search
    // of AtEnd.
    bool IsEmptyElementTag(pugi::xml_node next) const noexcept
    {
        if (!xml::Present(next) || next.type() != pugi::node_element) return false;
        // The parse leaves an element's name right behind its "<".
        const char* const name = next.name();
        if (name <= Text_.data() || name > Text_.data() + Text_.size()) return false;
        return Runs_.FollowsEmptyElementTag(static_cast<std::size_t>(name - Text_.data()));
    }

private:
    // Where an end tag starts ("</"), by the element it closes.
    struct TEndTag {
        pugi::xml_node Element;
        std::size_t At;
    };
    std::size_t StartOfMarkup(pugi::xml_node node) const noexcept;
    std::size_t EndTagOf(pugi::xml_node element, std::string_view name, bool hasChildren, pugi::xml_node next);
    // The run before markup whose name or text starts `opener` bytes after its "<".
    std::string_view RunBeforeMarkup(const char* at, std::size_t opener);

    std::string_view Text_;
    xml::TSpaceRuns Runs_;
    bool Active_;
    std::vector<pugi::xml_node> Chain_;
    std::vector<TEndTag> Known_; // of the chain above the last element asked about, outermost first
};

} // namespace corvane
