// The variant that the XML document facility hands out: Null, a text or an
// integer, with the conversions the reader relies on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// Returned by NodeValue() and Attribute() of the XML facility: an empty
/// element or attribute reads Null, and so does a missing attribute under
/// doAttrNull.
class CORVANE_EXPORT TVariant {
public:
    TVariant() = default; ///< Null
    ///@{
    /// A variant holding the text or the number.
    TVariant(std::string text) : Value_(std::move(text)) {}   // NOLINT(google-explicit-constructor)
    TVariant(const char* text) : Value_(std::string(text)) {} // NOLINT(google-explicit-constructor)
    TVariant(std::int32_t number) : Value_(number) {}         // NOLINT(google-explicit-constructor)
    ///@}

    /// The Null variant, as an empty element reads.
    static TVariant Null() { return {}; }

    ///@{
    /// Which of the three the variant holds; exactly one is true.
    bool IsNull() const noexcept { return std::holds_alternative<std::monostate>(Value_); }
    bool IsText() const noexcept { return std::holds_alternative<std::string>(Value_); }
    bool IsInteger() const noexcept { return std::holds_alternative<std::int32_t>(Value_); }
    ///@}

    ///@{
    /// The text; an integer in decimal. Null fails with EVariantTypeCastError
    /// "Could not convert variant of type (Null) into type (String)".
    std::string ToText() const&;
    std::string ToText() &&;
    ///@}
    /// Decimal text (optional sign, surrounding blanks allowed) or an integer,
    /// within 32 bits. Null fails with EVariantTypeCastError "... (Null) into
    /// type (Integer)", a text that is no such number with "(String) into type (Integer)".
    std::int32_t ToInteger() const;
    /// The same for a 64-bit integer.
    std::int64_t ToInt64() const;
    /// Equal only to an identical text; Null equals nothing and raises nothing.
    bool Equals(std::string_view text) const noexcept;

    /// Raw access without conversion (empty view unless the variant is a text).
    std::string_view TextView() const noexcept;

private:
    template <class TNumber> TNumber ToNumber() const;

    std::variant<std::monostate, std::string, std::int32_t> Value_;
};

} // namespace corvane
