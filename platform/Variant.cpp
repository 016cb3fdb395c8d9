/*
 * Converts the variant's alternatives to text or to a number. ToInteger and ToInt64 share ToNumber
 * and so differ only in range. Conversions that cannot be done end in ThrowCast, while Equals and
 * TextView look at a text without converting or throwing.
 */
#include <corvane/platform/Variant.h>

#include <charconv>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane {

namespace {

// Being noreturn lets both ToText overloads end in this call without a return value.
[[noreturn]] void ThrowCast(const char* from, const char* to)
{
    throw EVariantTypeCastError(Format(PlatformConst::MsgVariantCast, from, to));
}

const char* TypeName(const std::variant<std::monostate, std::string, std::int32_t>& v)
{
    if (std::holds_alternative<std::monostate>(v)) return PlatformConst::VarTypeNull;
    if (std::holds_alternative<std::string>(v)) return PlatformConst::VarTypeString;
    return PlatformConst::VarTypeInteger;
}

} // namespace

std::string TVariant::ToText() const&
{
    if (auto* s = std::get_if<std::string>(&Value_)) return *s;
    if (auto* i = std::get_if<std::int32_t>(&Value_)) return std::to_string(*i);
    ThrowCast(PlatformConst::VarTypeNull, PlatformConst::VarTypeString);
}

std::string TVariant::ToText() &&
{
    // Moves the text out, so the variant still holds a string afterwards, but with unspecified
    // contents.
    if (auto* s = std::get_if<std::string>(&Value_)) return std::move(*s);
    if (auto* i = std::get_if<std::int32_t>(&Value_)) return std::to_string(*i);
    ThrowCast(PlatformConst::VarTypeNull, PlatformConst::VarTypeString);
}

template <class TNumber> TNumber TVariant::ToNumber() const
{
    if (auto* i = std::get_if<std::int32_t>(&Value_)) return *i;
    auto* s = std::get_if<std::string>(&Value_);
    // Only Null is left at this point, so the message names that type.
    if (!s) ThrowCast(TypeName(Value_), PlatformConst::VarTypeInteger);
    // Decimal with an optional sign; surrounding blanks are tolerated as the
    // usual variant conversion does.
    std::string_view t = *s;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
    // from_chars reads a minus sign but not a plus.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    TNumber value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Comparing end refuses trailing characters, as in "12a", and ec reports overflow:
    // "2147483648" fails for 32 bits and passes for 64.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        ThrowCast(PlatformConst::VarTypeString, PlatformConst::VarTypeInteger);
    return value;
}

std::int32_t TVariant::ToInteger() const { return ToNumber<std::int32_t>(); }

std::int64_t TVariant::ToInt64() const { return ToNumber<std::int64_t>(); }

bool TVariant::Equals(std::string_view text) const noexcept
{
    // There is no conversion here: the integer 5 does not equal the text "5".
    auto* s = std::get_if<std::string>(&Value_);
    return s && *s == text;
}

std::string_view TVariant::TextView() const noexcept
{
    // The view points into the variant's own string and is valid only until that string changes or
    // is destroyed.
    auto* s = std::get_if<std::string>(&Value_);
    return s ? std::string_view(*s) : std::string_view();
}

} // namespace corvane
