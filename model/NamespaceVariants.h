// The spellings of the known modules' namespace URIs that feeds use besides
// the published ones (iTunes' capitals, Media RSS without its trailing slash,
// https for http, ...), which readers take for the module. The tree keeps a
// URI as read; typed views and the validator look modules up through these.
#pragma once

#include <string_view>
#include <vector>

#include <corvane/model/Extension.h>
#include <corvane/platform/CorvaneExport.h>

namespace corvane::Namespaces {

/// The published URI of the known module that `uri` names, in its published
/// spelling or another one feeds use; `uri` itself when it names no known
/// module.
CORVANE_EXPORT std::string_view ModuleOf(std::string_view uri) noexcept;

/// `uri` names `module` (a published URI), spelled as published or not.
inline bool InModule(std::string_view uri, std::string_view module) noexcept
{
    return uri == module || (uri.size() + 8 >= module.size() && ModuleOf(uri) == module);
}

/// `uri` names a known module in a spelling other than the published one.
inline bool IsVariantSpelling(std::string_view uri) noexcept { return ModuleOf(uri) != uri; }

} // namespace corvane::Namespaces

namespace corvane {

///@{
/// Find and FindAll of TExtensionElements, with the module's namespace in any
/// of its spellings.
CORVANE_EXPORT const TExtensionElement* FindInModule(const TExtensionElements& list, std::string_view module, std::string_view localName) noexcept;
CORVANE_EXPORT TExtensionElement* FindInModule(TExtensionElements& list, std::string_view module, std::string_view localName) noexcept;
CORVANE_EXPORT std::vector<const TExtensionElement*> FindAllInModule(const TExtensionElements& list, std::string_view module,
                                                                     std::string_view localName);
///@}
/// Removes every element of that name in the module; returns how many there were.
CORVANE_EXPORT int RemoveAllInModule(TExtensionElements& list, std::string_view module, std::string_view localName);

} // namespace corvane
