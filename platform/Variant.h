// The variant that the XML document facility hands out: Null, a text or an
// integer, with the conversions the reader relies on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace corvane {

class TVariant {
public:
    TVariant() = default;                                   // Null
    TVariant(std::string text) : Value_(std::move(text)) {} // NOLINT(google-explicit-constructor)
    TVariant(const char* text) : Value_(std::string(text)) {} // NOLINT(google-explicit-constructor)
    TVariant(std::int32_t number) : Value_(number) {}       // NOLINT(google-explicit-constructor)

    static TVariant Null() { return {}; }

    bool IsNull() const noexcept { return std::holds_alternative<std::monostate>(Value_); }
    bool IsText() const noexcept { return std::holds_alternative<std::string>(Value_); }
    bool IsInteger() const noexcept { return std::holds_alternative<std::int32_t>(Value_); }

    // Null fails with EVariantTypeCastError "(Null) into type (String)".
    std::string ToText() const&;
    std::string ToText() &&;
    // Decimal text or an integer; Null and non-numbers fail with EVariantTypeCastError.
    std::int32_t ToInteger() const;
    // Equal only to an identical text; Null equals nothing and raises nothing.
    bool Equals(std::string_view text) const noexcept;

    // Raw access without conversion (empty view unless the variant is a text).
    std::string_view TextView() const noexcept;

private:
    std::variant<std::monostate, std::string, std::int32_t> Value_;
};

} // namespace corvane
