// Published properties: each persistent class lists its properties in published
// order with typed accessors, so that the stored form can enumerate, write and
// restore them through the getters and setters.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// What a property holds, and so which accessors of TPublishedProperty it sets.
enum class TPropertyKind {
    Text,        ///< std::string
    Integer,     ///< std::int32_t, or std::int64_t where Wide
    Boolean,     ///< bool
    Float,       ///< double (TDateTime)
    Enumeration, ///< ordinal into ValueNames
    Set,         ///< bit mask over ValueNames (bit i = ValueNames[i])
    Object,      ///< a sub-object, stored by dotted path
    Collection,  ///< a collection, stored as a list of items
    Identifier,  ///< std::string holding a bare name, stored unquoted (a colour clBtnFace, a handler FormShow)
};

/// One published property: its stored name, its kind and type-erased access
/// through the class's own getter and setter, so that a restored value passes
/// the setter's clamps and raises its change flag as a caller's would.
struct CORVANE_EXPORT TPublishedProperty {
    std::string_view Name;                        ///< as stored: "Title", "TTL", "h01"
    TPropertyKind Kind = TPropertyKind::Text;     ///< which accessors are set
    bool DefaultFalse = false;                    ///< Boolean: not stored while false; Enumeration: while its first value
    bool Wide = false;                            ///< Integer: 64 bits (an enclosure's length)
    std::span<const std::string_view> ValueNames; ///< Enumeration and Set

    /// Accessors; only those of the property's kind are set.
    std::function<std::string(const TPersistent&)> GetText;
    std::function<void(TPersistent&, const std::string&)> SetText; ///< Text and Identifier
    std::function<std::int64_t(const TPersistent&)> GetOrdinal;    ///< Integer, Boolean, Enumeration, Set
    std::function<void(TPersistent&, std::int64_t)> SetOrdinal;    ///< Integer, Boolean, Enumeration, Set
    std::function<double(const TPersistent&)> GetFloat;            ///< Float
    std::function<void(TPersistent&, double)> SetFloat;            ///< Float
    std::function<TPersistent&(TPersistent&)> Object;              ///< Object
    std::function<TCollection&(TPersistent&)> Items;               ///< Collection
};

/// Builders. Each takes the owning class and member functions of it, for example
///   Publish::Text<&TRSSItem::Title, &TRSSItem::SetTitle>("Title")
namespace Publish {

namespace detail {
template <class> struct MemberClass;
template <class R, class C> struct MemberClass<R (C::*)() const> {
    using type = C;
};
template <class R, class C> struct MemberClass<R (C::*)() const noexcept> {
    using type = C;
};
template <class R, class C> struct MemberClass<R (C::*)()> {
    using type = C;
};
template <class R, class C> struct MemberClass<R (C::*)() noexcept> {
    using type = C;
};
template <auto M> using ClassOf = typename MemberClass<decltype(M)>::type;

inline TPublishedProperty Make(std::string_view name, TPropertyKind kind, bool defaultFalse = false,
                               std::span<const std::string_view> names = {})
{
    TPublishedProperty p;
    p.Name = name;
    p.Kind = kind;
    p.DefaultFalse = defaultFalse;
    p.ValueNames = names;
    return p;
}
} // namespace detail

/// A text property; the getter may return a copy (a placeholder) or a reference.
template <auto Getter, auto Setter> TPublishedProperty Text(std::string_view name)
{
    using C = detail::ClassOf<Getter>;
    TPublishedProperty p = detail::Make(name, TPropertyKind::Text);
    p.GetText = [](const TPersistent& o) { return std::string((static_cast<const C&>(o).*Getter)()); };
    p.SetText = [](TPersistent& o, const std::string& v) { (static_cast<C&>(o).*Setter)(v); };
    return p;
}

/// A 32-bit or 64-bit integer property, as its getter returns; always stored.
template <auto Getter, auto Setter> TPublishedProperty Integer(std::string_view name)
{
    using C = detail::ClassOf<Getter>;
    using TValue = std::remove_cvref_t<decltype((std::declval<const C&>().*Getter)())>;
    static_assert(std::is_same_v<TValue, std::int32_t> || std::is_same_v<TValue, std::int64_t>);
    TPublishedProperty p = detail::Make(name, TPropertyKind::Integer);
    p.Wide = std::is_same_v<TValue, std::int64_t>;
    p.GetOrdinal = [](const TPersistent& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*Getter)()); };
    p.SetOrdinal = [](TPersistent& o, std::int64_t v) { (static_cast<C&>(o).*Setter)(static_cast<TValue>(v)); };
    return p;
}

/// A Boolean; with defaultFalse it is not stored while false.
template <auto Getter, auto Setter> TPublishedProperty Boolean(std::string_view name, bool defaultFalse)
{
    using C = detail::ClassOf<Getter>;
    TPublishedProperty p = detail::Make(name, TPropertyKind::Boolean, defaultFalse);
    p.GetOrdinal = [](const TPersistent& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*Getter)()); };
    p.SetOrdinal = [](TPersistent& o, std::int64_t v) { (static_cast<C&>(o).*Setter)(v != 0); };
    return p;
}

/// A double, such as the DateTime of an RFC 822 date.
template <auto Getter, auto Setter> TPublishedProperty Float(std::string_view name)
{
    using C = detail::ClassOf<Getter>;
    TPublishedProperty p = detail::Make(name, TPropertyKind::Float);
    p.GetFloat = [](const TPersistent& o) { return static_cast<double>((static_cast<const C&>(o).*Getter)()); };
    p.SetFloat = [](TPersistent& o, double v) { (static_cast<C&>(o).*Setter)(v); };
    return p;
}

/// A bare name such as a colour constant or an event handler; it goes through
/// GetText/SetText like a text but is stored without quotes.
template <auto Getter, auto Setter> TPublishedProperty Identifier(std::string_view name)
{
    TPublishedProperty p = Text<Getter, Setter>(name);
    p.Kind = TPropertyKind::Identifier;
    return p;
}

/// An enumeration whose ordinals index names; with defaultFirst it is not
/// stored while it holds the first of them.
template <auto Getter, auto Setter>
TPublishedProperty Enumeration(std::string_view name, std::span<const std::string_view> names, bool defaultFirst = false)
{
    using C = detail::ClassOf<Getter>;
    using E = std::decay_t<decltype((std::declval<const C&>().*Getter)())>;
    TPublishedProperty p = detail::Make(name, TPropertyKind::Enumeration, defaultFirst, names);
    p.GetOrdinal = [](const TPersistent& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*Getter)()); };
    p.SetOrdinal = [](TPersistent& o, std::int64_t v) { (static_cast<C&>(o).*Setter)(static_cast<E>(v)); };
    return p;
}

/// A set held as a bit mask type (an integer or a type constructible from one
/// with a ToMask()/FromMask pair): Get returns the mask, Set takes it.
template <auto Getter, auto Setter> TPublishedProperty Set(std::string_view name, std::span<const std::string_view> names)
{
    using C = detail::ClassOf<Getter>;
    TPublishedProperty p = detail::Make(name, TPropertyKind::Set, false, names);
    p.GetOrdinal = [](const TPersistent& o) { return static_cast<std::int64_t>((static_cast<const C&>(o).*Getter)()); };
    p.SetOrdinal = [](TPersistent& o, std::int64_t v) { (static_cast<C&>(o).*Setter)(static_cast<unsigned>(v)); };
    return p;
}

/// Sub-objects and collections take a plain function, since their getters come
/// in const and non-const overloads:
///   Publish::Object<TRSSChannel>("Optional", [](TRSSChannel& c) -> TPersistent& { return c.Optional(); })
template <class C> TPublishedProperty Object(std::string_view name, TPersistent& (*get)(C&))
{
    TPublishedProperty p = detail::Make(name, TPropertyKind::Object);
    p.Object = [get](TPersistent& o) -> TPersistent& { return get(static_cast<C&>(o)); };
    return p;
}

/// The same for a collection, stored as the list of its items.
template <class C> TPublishedProperty Collection(std::string_view name, TCollection& (*get)(C&))
{
    TPublishedProperty p = detail::Make(name, TPropertyKind::Collection);
    p.Items = [get](TPersistent& o) -> TCollection& { return get(static_cast<C&>(o)); };
    return p;
}

} // namespace Publish
} // namespace corvane
