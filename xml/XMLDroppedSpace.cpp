#include "xml/XMLDroppedSpace.h"

#include <functional>

namespace corvane {

namespace {

constexpr std::size_t None = std::string_view::npos;

constexpr bool IsSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where a loaded node starts in the text ("<" for markup), from the name or
// value that the parse left in place right behind its opening delimiter.
std::size_t StartOf(pugi::xml_node node, std::string_view text) noexcept
{
    const char* at = nullptr;
    std::size_t opener = 0;
    switch (node.type()) {
    case pugi::node_element: at = node.name(), opener = 1; break;        // <
    case pugi::node_pi: at = node.name(), opener = 2; break;             // <?
    case pugi::node_cdata: at = node.value(), opener = 9; break;         // <![CDATA[
    case pugi::node_comment: at = node.value(), opener = 4; break;       // <!--
    case pugi::node_pcdata: at = node.value(); break;
    default: return None;
    }
    const std::less_equal<const char*> atOrBefore;
    if (!atOrBefore(text.data() + opener, at) || !atOrBefore(at, text.data() + text.size())) return None;
    const std::size_t start = static_cast<std::size_t>(at - text.data()) - opener;
    if (opener > 0 && text[start] != '<') return None;
    return start;
}

} // namespace

TXMLDroppedSpace::TXMLDroppedSpace(const TXMLDocument& document)
    : Text_(document.SourceText()), Active_(!document.ParseOptions().Contains(poPreserveWhiteSpace) && !Text_.empty())
{
}

// What ends right before a run the parse dropped is markup: its ">", or the
// NUL the parse wrote over a ">" right behind a name. Anything else means
// the run belongs to something else.
std::string_view TXMLDroppedSpace::RunBefore(std::size_t at)
{
    std::size_t from = at;
    while (from > 0 && IsSpace(Text_[from - 1])) --from;
    if (from == at || from == 0 || (Text_[from - 1] != '>' && Text_[from - 1] != '\0')) return {};
    const std::string_view run = Text_.substr(from, at - from);
    if (run.find('\r') == std::string_view::npos) return run;
    Scratch_.clear();
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (run[i] != '\r') Scratch_ += run[i];
        else if (i + 1 == run.size() || run[i + 1] != '\n') Scratch_ += '\n';
    }
    return Scratch_;
}

std::string_view TXMLDroppedSpace::Before(const IXMLNode& node)
{
    const pugi::xml_node raw = node.Raw();
    const pugi::xml_node previous = raw.previous_sibling();
    if (previous && previous.type() == pugi::node_pcdata) return {};
    const std::size_t start = StartOf(raw, Text_);
    return start == None ? std::string_view() : RunBefore(start);
}

// Read backwards from the node that follows the element in document order:
// the end tags of the element and of each ancestor it is the last child of
// stand between them, nothing but whitespace around them.
std::size_t TXMLDroppedSpace::EndTagOf(pugi::xml_node element)
{
    if (!Known_.empty() && Known_.back().Element == element) {
        const std::size_t at = Known_.back().At;
        Known_.pop_back();
        return at;
    }
    Known_.clear();
    Chain_.clear();
    pugi::xml_node next;
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
        Chain_.push_back(n);
        if ((next = n.next_sibling())) break;
    }
    std::size_t at = next ? StartOf(next, Text_) : Text_.size();
    // Once a step does not read as expected the rest is not looked for, but
    // every ancestor of the chain is still remembered, so that no walk reads
    // the chain again.
    bool lost = at == None;
    for (std::size_t level = Chain_.size(); level-- > 0;) {
        const pugi::xml_node closed = Chain_[level];
        if (!lost) lost = !StepOverEndTag(closed, at);
        if (level > 0) Known_.push_back({closed, lost ? None : at});
    }
    return lost ? None : at;
}

// From behind the end tag of `element` to its "<"; false when what stands
// there is no such end tag (an empty-element tag has none).
bool TXMLDroppedSpace::StepOverEndTag(pugi::xml_node element, std::size_t& at) const
{
    while (at > 0 && IsSpace(Text_[at - 1])) --at;
    if (at < 2 || Text_[at - 1] != '>') return false;
    --at;
    // "<e/>" and "<e a='v' />": the parse wrote a NUL over the "/" or left it.
    if (!element.first_child() && (Text_[at - 1] == '/' || Text_[at - 1] == '\0')) return false;
    while (at > 0 && IsSpace(Text_[at - 1])) --at;
    const std::string_view name = element.name();
    if (at < name.size() + 2 || Text_.substr(at - name.size(), name.size()) != name) return false;
    at -= name.size();
    if (Text_[at - 1] != '/' || Text_[at - 2] != '<') return false;
    at -= 2;
    return true;
}

std::string_view TXMLDroppedSpace::AtEnd(const IXMLNode& element)
{
    const pugi::xml_node raw = element.Raw();
    const std::size_t endTag = EndTagOf(raw);
    const pugi::xml_node last = raw.last_child();
    if (endTag == None || (last && last.type() == pugi::node_pcdata)) return {};
    return RunBefore(endTag);
}

} // namespace corvane
