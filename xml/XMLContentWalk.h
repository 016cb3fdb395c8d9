// The content of a loaded element as it stood in the text: its child
// elements with their attributes, its texts and CDATA sections, and the
// whitespace-only runs that the load left out of the tree. The walk goes
// over the parser's nodes directly and without recursion, so that copying a
// big subtree (or a million nested elements) pays for each node once.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLDroppedSpace.h>
#include <corvane/xml/XMLNodeSupport.h>

namespace corvane {

// An attribute of a loaded element as written: its qualified name, the
// offset of the first colon in it (npos: none) and its value (references
// resolved).
struct TXMLAttributeText {
    std::string_view Name, Value;
    std::size_t Colon;
};

// The attributes of an element beginning, and how many of them are
// namespace declarations ("xmlns" or "xmlns:p").
struct TXMLAttributeTexts {
    std::span<const TXMLAttributeText> All;
    std::size_t Declarations;
};

// Each child element of `element` with its qualified name, in order: for a
// reader that sorts an element's children by their names, with the fewest
// calls into the library.
template <class Visit> void ForEachChildElement(const IXMLNode& element, Visit&& visit)
{
    for (pugi::xml_node child = element.Raw().first_child(); xml::Present(child); child = child.next_sibling())
        if (child.type() == pugi::node_element) visit(IXMLNode(element.Document(), child), std::string_view(child.name()));
}

// The same with each name as the parser holds it, NUL-terminated and not
// measured: for a reader that tells most names by those it knows.
template <class Visit> void ForEachChildElementRaw(const IXMLNode& element, Visit&& visit)
{
    for (pugi::xml_node child = element.Raw().first_child(); xml::Present(child); child = child.next_sibling())
        if (child.type() == pugi::node_element) visit(IXMLNode(element.Document(), child), child.name());
}

// Whether the NUL-terminated `written` is `name`; reads no byte of it past a
// difference or its end.
inline bool IsWrittenName(const char* written, std::string_view name) noexcept
{
    for (std::size_t i = 0; i < name.size(); ++i)
        if (written[i] != name[i]) return false;
    return written[name.size()] == '\0';
}

// The value of the attribute of `element` named `name` as written (its
// qualified name), or an empty view: the names are compared in place, so
// that only the one found is measured.
inline std::string_view AttributeValueOf(const IXMLNode& element, std::string_view name) noexcept
{
    if (element.IsAttribute() || !element) return {};
    for (pugi::xml_attribute a = element.Raw().first_attribute(); xml::Present(a); a = a.next_attribute())
        if (IsWrittenName(a.name(), name)) return a.value();
    return {};
}

class TXMLContentWalk {
public:
    explicit TXMLContentWalk(TXMLDocument& document) : Doc_(&document),
                                                       Space_(document) {}

    // Hands `sink` the subtree of `element` (itself included, named `name`:
    // its RawName) in document order:
    //   Start(element, name, attributes): an element begins; its attributes
    //     (a TXMLAttributeTexts) in order, namespace declarations among them;
    //   Text(text, cdata): a text or a CDATA section of the element begun
    //     last that has not ended;
    //   Space(run): a whitespace-only run that the load left out there
    //     (never empty; line ends read as "\n");
    //   End(): the element begun last ends.
    // Comments and processing instructions are no content; the space before
    // them is.
    template <class Sink> void Walk(const IXMLNode& element, std::string_view name, Sink& sink);

private:
    struct TFrame {
        pugi::xml_node Element;
        std::string_view Name; // its qualified name
        pugi::xml_node Next;   // the next child to take, or none when all are done
        bool AfterText;        // the child taken last was text
        bool HasChildren;      // of any kind
    };
    template <class Sink> void Begin(pugi::xml_node element, std::string_view name, Sink& sink);
    template <class Sink> static void Emit(std::string_view run, Sink& sink)
    {
        if (!run.empty()) sink.Space(run);
    }

    TXMLDocument* Doc_;
    TXMLDroppedSpace Space_;
    // Kept from walk to walk, so that a load's many small walks reuse their room.
    std::vector<TFrame> Stack_;
    std::vector<TXMLAttributeText> Attributes_; // of the element beginning
};

template <class Sink> void TXMLContentWalk::Begin(pugi::xml_node element, std::string_view name, Sink& sink)
{
    Attributes_.clear();
    std::size_t declarations = 0;
    for (pugi::xml_attribute a = element.first_attribute(); xml::Present(a); a = a.next_attribute()) {
        // Names are short: one pass measures a name and finds its colon,
        // where a measure and a search would read it twice.
        const char* const name = a.name();
        std::size_t size = 0, colon = std::string_view::npos;
        for (; name[size] != '\0'; ++size)
            if (name[size] == ':' && colon == std::string_view::npos) colon = size;
        const TXMLAttributeText& made = Attributes_.emplace_back(TXMLAttributeText{{name, size}, std::string_view(a.value()), colon});
        if (xml::IsXmlnsName(made.Name)) ++declarations;
    }
    sink.Start(IXMLNode(Doc_, element), name, TXMLAttributeTexts{Attributes_, declarations});
    const pugi::xml_node first = element.first_child();
    Stack_.push_back({element, name, first, false, xml::Present(first)});
}

template <class Sink> void TXMLContentWalk::Walk(const IXMLNode& element, std::string_view name, Sink& sink)
{
    Stack_.clear();
    Begin(element.Raw(), name, sink);
    const bool space = Space_.Active();
    while (!Stack_.empty()) {
        TFrame& frame = Stack_.back();
        if (!xml::Present(frame.Next)) {
            if (space && !frame.AfterText) {
                // An inner element's next sibling is the child its parent takes next.
                const pugi::xml_node next = Stack_.size() > 1 ? Stack_[Stack_.size() - 2].Next : frame.Element.next_sibling();
                if (frame.HasChildren || !Space_.IsEmptyElementTag(next))
                    Emit(Space_.AtEnd(frame.Element, frame.Name, frame.HasChildren, next), sink);
            }
            Stack_.pop_back();
            sink.End();
            continue;
        }
        const pugi::xml_node node = frame.Next;
        frame.Next = node.next_sibling();
        const pugi::xml_node_type type = node.type();
        const bool spaceBefore = space && !frame.AfterText;
        frame.AfterText = type == pugi::node_pcdata;
        switch (type) {
        case pugi::node_element: {
            const std::string_view name(node.name());
            if (spaceBefore) Emit(Space_.BeforeElement(name), sink);
            Begin(node, name, sink);
            break;
        }
        case pugi::node_pcdata: sink.Text(std::string_view(node.value()), false); break;
        case pugi::node_cdata: {
            const std::string_view text(node.value());
            if (spaceBefore) Emit(Space_.BeforeCData(text), sink);
            sink.Text(text, true);
            break;
        }
        default:
            if (spaceBefore) Emit(Space_.Before(node), sink);
            break;
        }
    }
}

} // namespace corvane
