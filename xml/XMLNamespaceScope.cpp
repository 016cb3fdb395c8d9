/*
 * Keeps a stack of bindings for each prefix while a walk goes down and up a tree. Enter notes how
 * many declarations are in scope and pushes the element's own; Leave pops back to that mark, so
 * the two have to be called in pairs. Names and values are held as views, so the tree's strings
 * must stay in place during the walk.
 */
#include <corvane/xml/XMLNamespaceScope.h>

#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLNodeSupport.h>

namespace corvane {

using namespace xml;

void TXMLNamespaceScope::EnterWithAncestors(const IXMLNode& element)
{
    std::vector<pugi::xml_node> path;
    for (pugi::xml_node n = element.Raw(); n && n.type() == pugi::node_element; n = n.parent()) path.push_back(n);
    // The path was gathered from the element upwards; entering it from the root leaves the
    // innermost binding last, where Lookup reads it.
    for (auto n = path.rbegin(); n != path.rend(); ++n) Enter(IXMLNode(element.Document(), *n));
}

void TXMLNamespaceScope::Enter(const IXMLNode& element)
{
    Marks_.push_back(Declared_.size());
    for (pugi::xml_attribute a = element.Raw().first_attribute(); Present(a); a = a.next_attribute())
        Declare(View(a.name()), View(a.value()));
}

void TXMLNamespaceScope::Declare(std::string_view name, std::string_view value)
{
    if (!IsXmlnsName(name)) return;
    // "xmlns:a" gives "a"; plain "xmlns" gives "", the key of the default namespace.
    const std::string_view prefix = name.size() > 5 ? name.substr(6) : std::string_view();
    Bound_[prefix].push_back(value);
    Declared_.push_back(prefix);
    Forget();
}

bool TXMLNamespaceScope::Declares(const IXMLNode& element) noexcept
{
    for (pugi::xml_attribute a = element.Raw().first_attribute(); Present(a); a = a.next_attribute())
        if (IsXmlnsName(a.name())) return true;
    return false;
}

void TXMLNamespaceScope::Leave()
{
    if (Marks_.empty()) return;
    for (std::size_t i = Declared_.size(); i > Marks_.back(); --i) {
        const auto bound = Bound_.find(Declared_[i - 1]);
        bound->second.pop_back();
        // Lookup calls back() on the list it finds, so an emptied one must not stay.
        if (bound->second.empty()) Bound_.erase(bound);
    }
    if (Declared_.size() > Marks_.back()) Forget();
    Declared_.resize(Marks_.back());
    Marks_.pop_back();
}

std::string_view TXMLNamespaceScope::Lookup(std::string_view prefix) const noexcept
{
    if (SameShort(prefix, "xml")) return XmlNamespaceUri;
    if (Bound_.empty()) return {};
    for (std::size_t i = 0; i < Remembered_; ++i)
        if (SameShort(Answers_[i].Prefix, prefix)) {
            Last_ = i;
            return Answers_[i].Namespace;
        }
    const auto bound = Bound_.find(prefix);
    // A prefix with no binding is remembered too, with an empty answer.
    const std::string_view found = bound == Bound_.end() ? std::string_view() : bound->second.back();
    Answers_[NextAnswer_] = {prefix, found};
    Last_ = NextAnswer_;
    // After slot 7 comes slot 0: a ninth answer overwrites the oldest.
    NextAnswer_ = (NextAnswer_ + 1) % RememberedAnswers;
    if (Remembered_ < RememberedAnswers) ++Remembered_;
    return found;
}

std::string_view TXMLNamespaceScope::ElementNamespace(std::string_view qualifiedName) const noexcept
{
    return Resolve(PrefixOf(qualifiedName));
}

std::string_view TXMLNamespaceScope::AttributeNamespace(std::string_view qualifiedName) const noexcept
{
    const std::string_view prefix = PrefixOf(qualifiedName);
    return prefix.empty() ? std::string_view() : Resolve(prefix);
}

} // namespace corvane
