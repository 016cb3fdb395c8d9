// How a flagged text of the model stores a new value.
#pragma once

#include <string>
#include <string_view>

#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// True when the text holds nothing but spaces and control characters: what a
/// required text's getter answers with its placeholder for.
inline bool IsBlankText(std::string_view text) noexcept
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

/// Moves value into field when the two differ, byte for byte; true when it did.
/// Kept out of line: it runs for every text a load sets, and an inlined
/// compare of a moved-from parameter draws false warnings from some compilers.
CORVANE_EXPORT bool StoreIfChanged(std::string& field, std::string& value);
/// The same, raising flag when it stored; a flag is never lowered.
inline void SetFlagged(std::string& field, bool& flag, std::string& value)
{
    if (StoreIfChanged(field, value)) flag = true;
}

} // namespace corvane
