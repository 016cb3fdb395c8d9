// The whitespace-only runs that a record load left out, read back from the
// text around the records exactly as TXMLDroppedSpace reads them around the
// tree's nodes (XMLDroppedSpace.cpp), so that both walks hand their sinks
// the same runs.
#include <corvane/xml/XMLRecords.h>

namespace corvane::xml {

using records::None;
using records::TKind;

namespace {

constexpr std::size_t NoOffset = std::string_view::npos;

// Where a node's name or text starts, and how far behind its "<" that is;
// a node without either has no opener.
std::size_t OpenerOf(const records::TNode& node, std::size_t& at) noexcept
{
    switch (node.Kind) {
    case TKind::Element: at = node.Name; return 1;
    case TKind::Instruction: at = node.Name; return 2;
    case TKind::CData: at = node.Value; return 9;
    case TKind::Comment: at = node.Value; return 4;
    case TKind::Text: at = node.Value; return 0;
    default: at = NoOffset; return 0;
    }
}

} // namespace

bool TRecordContentWalk::IsEmptyElementTag(std::uint32_t next) const noexcept
{
    return next != None && Nodes_[next].Kind == TKind::Element && Runs_.FollowsEmptyElementTag(Nodes_[next].Name);
}

std::size_t TRecordContentWalk::StartOfMarkup(std::uint32_t node) const noexcept
{
    std::size_t at = NoOffset;
    const std::size_t opener = OpenerOf(Nodes_[node], at);
    return at == NoOffset || at < opener ? NoOffset : at - opener;
}

std::string_view TRecordContentWalk::Before(std::uint32_t node)
{
    std::size_t at = NoOffset;
    const std::size_t opener = OpenerOf(Nodes_[node], at);
    if (at == NoOffset || opener == 0 || at < opener || Text_[at - opener] != '<') return {};
    return Runs_.RunBefore(at - opener);
}

std::size_t TRecordContentWalk::EndTagOf(std::uint32_t element, std::string_view name, bool hasChildren, std::uint32_t next)
{
    if (!Known_.empty() && Known_.back().Element == element) {
        const std::size_t at = Known_.back().At;
        Known_.pop_back();
        return at;
    }
    Known_.clear();
    if (next != None) {
        std::size_t at = StartOfMarkup(next);
        return at != NoOffset && Runs_.StepOverEndTag(name, hasChildren, at) ? at : NoOffset;
    }
    Chain_.clear();
    Chain_.push_back(element);
    for (std::uint32_t n = element; next == None;) {
        n = Nodes_[n].Parent;
        if (n == None || Nodes_[n].Kind != TKind::Element) break;
        Chain_.push_back(n);
        next = Nodes_[n].Next;
    }
    const std::size_t at = next != None ? StartOfMarkup(next) : Text_.size();
    bool lost = at == NoOffset;
    std::size_t end = at;
    for (std::size_t level = Chain_.size(); level-- > 0;) {
        if (!lost) {
            const records::TNode& up = Nodes_[Chain_[level]];
            lost = level == 0 ? !Runs_.StepOverEndTag(name, hasChildren, end) : !Runs_.StepOverEndTag(Doc_->At(up.Name, up.NameSize), true, end);
        }
        if (level > 0) Known_.push_back({Chain_[level], lost ? NoOffset : end});
    }
    return lost ? NoOffset : end;
}

std::string_view TRecordContentWalk::AtEnd(std::uint32_t element, std::string_view name, bool hasChildren, std::uint32_t next)
{
    const std::size_t endTag = EndTagOf(element, name, hasChildren, next);
    return endTag == NoOffset ? std::string_view() : Runs_.RunBefore(endTag);
}

} // namespace corvane::xml
