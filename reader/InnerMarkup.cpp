/*
 * Turns the content of a loaded element back into markup text. InnerMarkup runs the content walk
 * of the document's source with a TMarkupSink, whose callbacks append tags, escaped text and
 * whitespace to one string in the order the walk meets them. The sink's stack pairs each End with
 * its Start; its bottom entry is the element itself, whose tags are not written.
 */
#include <corvane/reader/InnerMarkup.h>

#include <vector>

namespace corvane::reader {

namespace {

void AppendEscaped(std::string& out, std::string_view text, bool attribute)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            // Start puts attribute values in double quotes, so a quote inside one would end it
            // early; in text it can stand as it is.
            if (attribute) out += "&quot;";
            else out += c;
            break;
        default: out += c;
        }
    }
}

// Writes what the walk hands over, but for the element itself.
struct TMarkupSink {
    std::string Out;
    // For each element open: its name, and whether it was written as an empty-element tag.
    struct TOpen {
        // A view, not a copy: the name has to stay alive until End writes the closing tag.
        std::string_view Name;
        bool Empty;
    };
    std::vector<TOpen> Open;

    template <class TNode> void Start(const TNode& element, std::string_view name, const TXMLAttributeTexts& attributes)
    {
        const bool empty = !element.FirstChild();
        Open.push_back({name, empty});
        // The outer element is pushed though not written, so that its End finds an entry to pop.
        if (Open.size() == 1) return;
        Out += '<';
        Out += name;
        for (const TXMLAttributeText& attribute : attributes.All) {
            Out.append(" ").append(attribute.Name).append("=\"");
            AppendEscaped(Out, attribute.Value, true);
            Out += '"';
        }
        Out += empty ? "/>" : ">";
    }
    void Text(std::string_view text, bool) { AppendEscaped(Out, text, false); }
    void Space(std::string_view run) { Out += run; }
    void End()
    {
        const TOpen open = Open.back();
        Open.pop_back();
        // An empty stack after the pop means the outer element ended; an empty element was already
        // closed by "/>".
        if (Open.empty() || open.Empty) return;
        Out.append("</").append(open.Name).append(">");
    }
};

} // namespace

template <class TDocument> std::string InnerMarkup(TDocument& document, const TNodeOf<TDocument>& element)
{
    typename xml::TXMLSource<TDocument>::TContentWalk walk(document);
    TMarkupSink sink;
    walk.Walk(element, element.NodeName(), sink);
    return std::move(sink.Out);
}

#define CORVANE_INNER_MARKUP(TDocument) template std::string InnerMarkup(TDocument&, const TNodeOf<TDocument>&);
CORVANE_XML_SOURCES(CORVANE_INNER_MARKUP)

} // namespace corvane::reader
