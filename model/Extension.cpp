#include "model/Extension.h"

#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/PlatformConst.h"

namespace corvane {

namespace {

[[noreturn]] void ThrowIndex(int index) { throw EListError(Format(PlatformConst::MsgListIndex, index)); }

bool Named(const TExtensionElement& e, std::string_view namespaceURI, std::string_view localName) noexcept
{
    return e.LocalName() == localName && e.NamespaceURI() == namespaceURI;
}

} // namespace

// ---- TExtensionElements ----------------------------------------------------

TExtensionElements::~TExtensionElements() { Clear(); }

void TExtensionElements::Clear() noexcept
{
    std::vector<std::unique_ptr<TExtensionElement>> pending = std::move(Items_);
    Items_.clear();
    while (!pending.empty()) {
        std::unique_ptr<TExtensionElement> element = std::move(pending.back());
        pending.pop_back();
        std::vector<std::unique_ptr<TExtensionElement>>& children = element->Children_.Items_;
        // Moving the children out first leaves the element with none to free
        // itself; the work list grows by what was below it.
        for (std::unique_ptr<TExtensionElement>& child : children) pending.push_back(std::move(child));
        children.clear();
    }
    if (Owner_) Owner_->Texts_.clear();
}

TExtensionElement& TExtensionElements::Add(std::string namespaceURI, std::string localName, std::string prefix)
{
    Items_.push_back(std::make_unique<TExtensionElement>(std::move(namespaceURI), std::move(localName), std::move(prefix)));
    return *Items_.back();
}

TExtensionElement& TExtensionElements::Items(int index)
{
    if (index < 0 || index >= Count()) ThrowIndex(index);
    return *Items_[static_cast<std::size_t>(index)];
}

const TExtensionElement& TExtensionElements::Items(int index) const
{
    if (index < 0 || index >= Count()) ThrowIndex(index);
    return *Items_[static_cast<std::size_t>(index)];
}

TExtensionElement* TExtensionElements::Find(std::string_view namespaceURI, std::string_view localName) noexcept
{
    for (const auto& e : Items_)
        if (Named(*e, namespaceURI, localName)) return e.get();
    return nullptr;
}

const TExtensionElement* TExtensionElements::Find(std::string_view namespaceURI, std::string_view localName) const noexcept
{
    return const_cast<TExtensionElements*>(this)->Find(namespaceURI, localName);
}

std::vector<TExtensionElement*> TExtensionElements::FindAll(std::string_view namespaceURI, std::string_view localName)
{
    std::vector<TExtensionElement*> found;
    for (const auto& e : Items_)
        if (Named(*e, namespaceURI, localName)) found.push_back(e.get());
    return found;
}

std::vector<const TExtensionElement*> TExtensionElements::FindAll(std::string_view namespaceURI, std::string_view localName) const
{
    std::vector<const TExtensionElement*> found;
    for (const auto& e : Items_)
        if (Named(*e, namespaceURI, localName)) found.push_back(e.get());
    return found;
}

int TExtensionElements::IndexOf(const TExtensionElement& element) const noexcept
{
    for (std::size_t i = 0; i < Items_.size(); ++i)
        if (Items_[i].get() == &element) return static_cast<int>(i);
    return -1;
}

bool TExtensionElements::Remove(const TExtensionElement& element)
{
    const int index = IndexOf(element);
    if (index < 0) return false;
    TExtensionElements doomed;
    doomed.Items_.push_back(std::move(Items_[static_cast<std::size_t>(index)]));
    Items_.erase(Items_.begin() + index);
    if (Owner_)
        for (TExtensionText& run : Owner_->Texts_)
            if (run.Before > static_cast<std::size_t>(index)) --run.Before;
    return true; // doomed frees the element without recursion
}

int TExtensionElements::RemoveAll(std::string_view namespaceURI, std::string_view localName)
{
    int removed = 0;
    for (int i = Count() - 1; i >= 0; --i)
        if (Named(*Items_[static_cast<std::size_t>(i)], namespaceURI, localName)) {
            Remove(*Items_[static_cast<std::size_t>(i)]);
            ++removed;
        }
    return removed;
}

// ---- TExtensionElement -----------------------------------------------------

TExtensionElement::TExtensionElement(std::string namespaceURI, std::string localName, std::string prefix)
    : NamespaceURI_(std::move(namespaceURI)), LocalName_(std::move(localName)), Prefix_(std::move(prefix))
{
    Children_.Owner_ = this;
}

const TExtensionAttribute& TExtensionElement::Attributes(int index) const
{
    if (index < 0 || index >= AttributeCount()) ThrowIndex(index);
    return Attributes_[static_cast<std::size_t>(index)];
}

const std::string* TExtensionElement::FindAttribute(std::string_view localName, std::string_view namespaceURI) const noexcept
{
    for (const TExtensionAttribute& a : Attributes_)
        if (a.LocalName == localName && a.NamespaceURI == namespaceURI) return &a.Value;
    return nullptr;
}

std::string TExtensionElement::Attribute(std::string_view localName, std::string_view namespaceURI) const
{
    const std::string* value = FindAttribute(localName, namespaceURI);
    return value ? *value : std::string();
}

void TExtensionElement::SetAttribute(std::string_view localName, std::string value, std::string_view namespaceURI,
                                     std::string_view prefix)
{
    for (TExtensionAttribute& a : Attributes_)
        if (a.LocalName == localName && a.NamespaceURI == namespaceURI) {
            a.Value = std::move(value);
            return;
        }
    Attributes_.push_back({std::string(namespaceURI), std::string(prefix), std::string(localName), std::move(value)});
}

bool TExtensionElement::RemoveAttribute(std::string_view localName, std::string_view namespaceURI)
{
    const auto found = std::find_if(Attributes_.begin(), Attributes_.end(), [&](const TExtensionAttribute& a) {
        return a.LocalName == localName && a.NamespaceURI == namespaceURI;
    });
    if (found == Attributes_.end()) return false;
    Attributes_.erase(found);
    return true;
}

const TExtensionText& TExtensionElement::Texts(int index) const
{
    if (index < 0 || index >= TextCount()) ThrowIndex(index);
    return Texts_[static_cast<std::size_t>(index)];
}

void TExtensionElement::AppendText(std::string text, bool cdata)
{
    Texts_.push_back({static_cast<std::size_t>(Children_.Count()), std::move(text), cdata});
}

std::string TExtensionElement::Text() const
{
    if (Texts_.size() == 1) return Texts_.front().Text;
    std::string joined;
    for (const TExtensionText& run : Texts_) joined += run.Text;
    return joined;
}

void TExtensionElement::SetText(std::string text, bool cdata)
{
    Children_.Clear();
    Texts_.clear();
    AppendText(std::move(text), cdata);
}

} // namespace corvane
