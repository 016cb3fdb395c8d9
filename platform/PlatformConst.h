// Constant texts of the class-library layer: the messages of lists, variants,
// number and date conversions, and the keywords and messages of the stored form.
#pragma once

/// The texts of the class library layer.
namespace corvane::PlatformConst {

/// The markers of a time of day, the names of variant types and the messages of conversions.
///@{
inline constexpr const char* TimeAm = "AM";
inline constexpr const char* TimePm = "PM";
inline constexpr const char* MsgListIndex = "List index out of bounds (%d)";
inline constexpr const char* MsgOutOfMemory = "Out of memory";
inline constexpr const char* MsgVariantCast = "Could not convert variant of type (%s) into type (%s)";
inline constexpr const char* VarTypeNull = "Null";
inline constexpr const char* VarTypeString = "String";
inline constexpr const char* VarTypeInteger = "Integer";
inline constexpr const char* MsgInvalidTime = "'%s' is not a valid time";
inline constexpr const char* MsgInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* MsgInvalidDate = "Invalid argument to date encode";
inline constexpr const char* MsgInvalidTimeEncode = "Invalid argument to time encode";
///@}

} // namespace corvane::PlatformConst

// ---- Stored form: keywords and messages of the text form ------------------
/// The texts of the stored form of objects.
namespace corvane::FormConst {

/// Keywords and value words (matched ignoring ASCII letter case)
///@{
inline constexpr const char* KwObject = "object";
inline constexpr const char* KwEnd = "end";
inline constexpr const char* KwItem = "item";
inline constexpr const char* WordTrue = "True";
inline constexpr const char* WordFalse = "False";
inline constexpr const char* WordNaN = "NaN";
inline constexpr const char* WordInf = "Inf";
///@}

/// Read errors: "Line 7: expected '=' but found 'x'"
///@{
inline constexpr const char* MsgLine = "Line %d: %s";
// Neither %s is quoted here, so the Want texts bring their own quotes where they name a literal
// token: WantEquals yields "expected '=' but found ...", while WantInteger yields "expected an
// integer but found ...".
inline constexpr const char* MsgExpected = "expected %s but found %s";
inline constexpr const char* MsgUnknownProperty = "unknown property '%s' of %s";
inline constexpr const char* MsgNotAValue = "property '%s' of %s is an object and holds no value";
inline constexpr const char* MsgUnknownValue = "unknown value '%s' for '%s'";
inline constexpr const char* MsgUnknownObject = "unknown object '%s: %s'";
inline constexpr const char* MsgUnterminatedString = "unterminated string";
inline constexpr const char* MsgBadCharacter = "unexpected character %s";
inline constexpr const char* MsgBadCharacterCode = "invalid character code %s";
// The number goes in as text, so digits too long for any integer type can still be shown in full.
inline constexpr const char* MsgIntegerRange = "integer %s out of range";
inline constexpr const char* MsgNumberRange = "number %s out of range";
inline constexpr const char* MsgTooDeep = "nesting deeper than %d levels";
///@}

/// What a read error says was expected, and what it found instead.
///@{
inline constexpr const char* WantObject = "'object'";
inline constexpr const char* WantEquals = "'='";
inline constexpr const char* WantColon = "':'";
inline constexpr const char* WantObjectName = "an object name";
inline constexpr const char* WantClassName = "a class name";
inline constexpr const char* WantPropertyOrEnd = "a property name, 'object' or 'end'";
inline constexpr const char* WantItemPropertyOrEnd = "a property name or 'end'";
inline constexpr const char* WantItemOrClose = "'item' or '>'";
inline constexpr const char* WantString = "a string";
inline constexpr const char* WantIdentifier = "an identifier";
inline constexpr const char* WantInteger = "an integer";
inline constexpr const char* WantNumber = "a number";
inline constexpr const char* WantBoolean = "True or False";
inline constexpr const char* WantValueName = "a value name";
inline constexpr const char* WantCollection = "'<'";
inline constexpr const char* WantSet = "'['";
inline constexpr const char* WantSetMember = "a value name or ']'";
inline constexpr const char* WantCommaOrClose = "',' or ']'";
inline constexpr const char* WantEndOfText = "end of text";
// Same wording as WantEndOfText, but meant for the second %s of MsgExpected, as in "expected '='
// but found end of text".
inline constexpr const char* FoundEndOfText = "end of text";
inline constexpr const char* FoundString = "a string";
///@}

/// Write errors
///@{
inline constexpr const char* MsgNotIdentifier = "'%s' is not a valid identifier";
// %lld requires a long long. Format hands integers to snprintf unchanged, so a std::int64_t has to
// be cast first on platforms where that type is long.
inline constexpr const char* MsgNoValueName = "value %lld of '%s' has no name";
///@}

} // namespace corvane::FormConst
