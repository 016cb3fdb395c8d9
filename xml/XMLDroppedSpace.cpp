#include <corvane/xml/XMLDroppedSpace.h>

#include <functional>

namespace corvane {

namespace {

constexpr std::size_t None = std::string_view::npos;

// Where a loaded name or text lies in `text`, npos when it is not from it.
std::size_t OffsetIn(const char* at, std::string_view text) noexcept
{
    const std::less_equal<const char*> atOrBefore;
    if (!atOrBefore(text.data(), at) || !atOrBefore(at, text.data() + text.size())) return None;
    return static_cast<std::size_t>(at - text.data());
}

// The parse leaves a node's name or text in place right behind its opening
// delimiter ("<", "<?", "<![CDATA[", "<!--"); a text starts where it is.
std::size_t OpenerOf(pugi::xml_node node, const char*& at) noexcept
{
    switch (node.type()) {
    case pugi::node_element: at = node.name(); return 1;
    case pugi::node_pi: at = node.name(); return 2;
    case pugi::node_cdata: at = node.value(); return 9;
    case pugi::node_comment: at = node.value(); return 4;
    case pugi::node_pcdata: at = node.value(); return 0;
    default: at = nullptr; return 0;
    }
}

} // namespace

TXMLDroppedSpace::TXMLDroppedSpace(const TXMLDocument& document)
    : Text_(document.SourceText()),
      Runs_(Text_),
      Active_(!document.ParseOptions().Contains(poPreserveWhiteSpace) && !Text_.empty())
{
}

std::string_view TXMLDroppedSpace::RunBeforeMarkup(const char* at, std::size_t opener)
{
    const std::size_t offset = OffsetIn(at, Text_);
    if (offset == None || offset < opener || Text_[offset - opener] != '<') return {};
    return Runs_.RunBefore(offset - opener);
}

std::string_view TXMLDroppedSpace::BeforeElement(std::string_view name) { return RunBeforeMarkup(name.data(), 1); }

std::string_view TXMLDroppedSpace::BeforeCData(std::string_view text) { return RunBeforeMarkup(text.data(), 9); }

std::string_view TXMLDroppedSpace::Before(pugi::xml_node node)
{
    const char* at = nullptr;
    const std::size_t opener = OpenerOf(node, at);
    return at && opener > 0 ? RunBeforeMarkup(at, opener) : std::string_view();
}

// Where the markup of a loaded node starts (its "<"), npos when unknown.
std::size_t TXMLDroppedSpace::StartOfMarkup(pugi::xml_node node) const noexcept
{
    const char* start = nullptr;
    const std::size_t opener = OpenerOf(node, start);
    const std::size_t at = start ? OffsetIn(start, Text_) : None;
    return at == None || at < opener ? None : at - opener;
}

// Read backwards from the node that follows the element in document order:
// the end tags of the element and of each ancestor it is the last child of
// stand between them, nothing but whitespace around them.
std::size_t TXMLDroppedSpace::EndTagOf(pugi::xml_node element, std::string_view name, bool hasChildren, pugi::xml_node next)
{
    if (!Known_.empty() && Known_.back().Element == element) {
        const std::size_t at = Known_.back().At;
        Known_.pop_back();
        return at;
    }
    Known_.clear();
    // Most elements have a next sibling: then no ancestor's end tag stands
    // between, and no chain is needed.
    if (xml::Present(next)) {
        std::size_t at = StartOfMarkup(next);
        return at != None && Runs_.StepOverEndTag(name, hasChildren, at) ? at : None;
    }
    Chain_.clear();
    Chain_.push_back(element);
    for (pugi::xml_node n = element; !xml::Present(next);) {
        n = n.parent();
        if (!xml::Present(n) || n.type() != pugi::node_element) break;
        Chain_.push_back(n);
        next = n.next_sibling();
    }
    const std::size_t at = xml::Present(next) ? StartOfMarkup(next) : Text_.size();
    // Once a step does not read as expected the rest is not looked for, but
    // every ancestor of the chain is still remembered, so that no walk reads
    // the chain again.
    bool lost = at == None;
    std::size_t end = at;
    for (std::size_t level = Chain_.size(); level-- > 0;) {
        if (!lost) lost = level == 0 ? !Runs_.StepOverEndTag(name, hasChildren, end) : !Runs_.StepOverEndTag(Chain_[level].name(), true, end);
        if (level > 0) Known_.push_back({Chain_[level], lost ? None : end});
    }
    return lost ? None : end;
}

std::string_view TXMLDroppedSpace::AtEnd(pugi::xml_node element, std::string_view name, bool hasChildren, pugi::xml_node next)
{
    const std::size_t endTag = EndTagOf(element, name, hasChildren, next);
    return endTag == None ? std::string_view() : Runs_.RunBefore(endTag);
}

} // namespace corvane
