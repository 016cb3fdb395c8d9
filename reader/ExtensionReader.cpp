#include "reader/ExtensionReader.h"

#include <vector>

#include "model/Extension.h"

namespace corvane {

namespace {

constexpr std::size_t ChildrenReserved = 4;
constexpr std::size_t ArenaFirstBlockBytes = 64 * 1024;

bool IsDeclaration(std::string_view name) noexcept
{
    return name.size() >= 5 && name[0] == 'x' && name.substr(0, 5) == "xmlns" && (name.size() == 5 || name[5] == ':');
}

// Names are short: a loop beats a search call.
std::size_t ColonIn(std::string_view name) noexcept
{
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] == ':') return i;
    return std::string_view::npos;
}

void AppendSpace(std::string_view run, TExtensionElement& element)
{
    if (!run.empty()) element.AppendText(run);
}

} // namespace

TExtensionReader::TExtensionReader(TXMLDocument& document, const IXMLNode& channel, bool shareSource)
    : Doc_(document), Lines_(document), Space_(document), Namespaces_(document.HasNamespaces()),
      Arena_(std::make_shared<TExtensionArenaResource>(ArenaFirstBlockBytes))
{
    if (shareSource) Arena_->Retain(document.SharedSource(), document.SourceText());
    if (Namespaces_) Scope_.EnterWithAncestors(channel);
    Parents_.push_back(Scope_.ElementNamespace(channel.NodeName()));
    UnprefixedParents_.push_back(channel.NodeName().find(':') == std::string_view::npos);
}

void TExtensionReader::Enter(const IXMLNode& parent)
{
    if (Namespaces_) Scope_.Enter(parent);
    Parents_.push_back(Scope_.ElementNamespace(parent.NodeName()));
    UnprefixedParents_.push_back(ColonIn(parent.NodeName()) == std::string_view::npos);
}

void TExtensionReader::Leave()
{
    if (Namespaces_) Scope_.Leave();
    Parents_.pop_back();
    UnprefixedParents_.pop_back();
}

bool TExtensionReader::IsExtension(const IXMLNode& child, bool coreName)
{
    if (!coreName || !Namespaces_) return !coreName;
    // A core name has no prefix: without declarations of its own the child
    // is in the default namespace in scope, which is its parent's when that
    // has no prefix either.
    bool declares = false;
    child.ForEachAttribute([&](std::string_view name, std::string_view) { return !(declares = IsDeclaration(name)); });
    if (!declares && UnprefixedParents_.back()) return false;
    // The child's own declarations may put it into a namespace.
    Scope_.Enter(child);
    const bool core = Scope_.ElementNamespace(child.NodeName()) == Namespace();
    Scope_.Leave();
    return !core;
}

TExtensionElement& TExtensionReader::Make(const IXMLNode& element, std::string_view name, TExtensionElements& into,
                                          bool& entered)
{
    // The attributes are looked at once: whether the element declares a
    // namespace decides what its own prefix and theirs mean.
    Attributes_.clear();
    entered = false;
    element.ForEachAttribute([&](std::string_view attribute, std::string_view value) {
        if (IsDeclaration(attribute)) entered = Namespaces_;
        else Attributes_.push_back({attribute, value});
        return true;
    });
    if (entered) Scope_.Enter(element);
    const std::size_t colon = ColonIn(name);
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
    TExtensionElement& made = into.Add(Scope_.Resolve(prefix), local, prefix);
    made.SetLine(Lines_.LineOfName(name));
    if (Attributes_.empty()) return made;
    made.ReserveAttributes(Attributes_.size());
    for (const TAttributeText& a : Attributes_) {
        const std::size_t split = ColonIn(a.Name);
        const std::string_view attributeLocal = split == std::string_view::npos ? a.Name : a.Name.substr(split + 1);
        const std::string_view attributePrefix = split == std::string_view::npos ? std::string_view() : a.Name.substr(0, split);
        made.AppendAttribute({attributePrefix.empty() ? std::string_view() : Scope_.Resolve(attributePrefix), attributePrefix,
                              attributeLocal, a.Value});
    }
    return made;
}

// Depth first with a stack of its own: a million nested elements need no
// more than a million small frames on the heap.
void TExtensionReader::Keep(const IXMLNode& element, TExtensionElements& into)
{
    into.ShareArena(Arena_);
    std::vector<TFrame>& stack = Stack_;
    stack.clear();
    bool entered = false;
    const std::string_view name = element.RawName();
    TExtensionElement& top = Make(element, name, into, entered);
    const IXMLNode first = element.FirstChild();
    stack.push_back({element, name, first, &top, entered, false, static_cast<bool>(first)});
    const bool space = Space_.Active();
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (!frame.Next) {
            if (space && !frame.AfterText) AppendSpace(Space_.AtEnd(frame.Element, frame.Name, frame.HasChildren), *frame.Made);
            if (frame.Entered) Scope_.Leave();
            stack.pop_back();
            continue;
        }
        const IXMLNode node = frame.Next;
        TExtensionElement& parent = *frame.Made;
        frame.Next = node.NextSibling();
        const TNodeType type = node.NodeType();
        const bool spaceBefore = space && !frame.AfterText;
        frame.AfterText = type == ntText;
        switch (type) {
        case ntElement: {
            const std::string_view name = node.RawName();
            if (spaceBefore) AppendSpace(Space_.BeforeElement(name), parent);
            // Fewer growth steps for the usual few children.
            if (parent.Children().Count() == 0) parent.Children().Reserve(ChildrenReserved);
            TExtensionElement& made = Make(node, name, parent.Children(), entered);
            const IXMLNode first = node.FirstChild();
            stack.push_back({node, name, first, &made, entered, false, static_cast<bool>(first)});
            break;
        }
        case ntText: parent.AppendText(node.RawValue()); break;
        case ntCData: {
            const std::string_view text = node.RawValue();
            if (spaceBefore) AppendSpace(Space_.BeforeCData(text), parent);
            parent.AppendText(text, true);
            break;
        }
        default: // comments and processing instructions are not content, the space before them is
            if (spaceBefore) AppendSpace(Space_.Before(node), parent);
            break;
        }
    }
}

} // namespace corvane
