// The registry of DOM implementations. Corvane registers one, over pugixml, as
// the default; a program may unregister it (then no document can be made).
#pragma once

#include <string>
#include <vector>

#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// A DOM implementation that documents can be made with; TXMLFileOptions refers
/// to one without owning it. A vendor must outlive every component using it.
class CORVANE_EXPORT TDOMVendor {
public:
    /// A vendor known by the description.
    explicit TDOMVendor(std::string description) : Description_(std::move(description)) {}
    /// The name it is known by ("pugixml" for the built-in one).
    const std::string& Description() const noexcept { return Description_; }

private:
    std::string Description_;
};

/// The first registered vendor, or nullptr when none is registered. Safe to call
/// from any thread.
CORVANE_EXPORT const TDOMVendor* DefaultDOMVendor();
/// The built-in vendor over pugixml (registered at start).
CORVANE_EXPORT const TDOMVendor& PugixmlDOMVendor();
/// Adds a vendor at the end (once); removes it. A component whose vendor is no
/// longer registered fails its next save or load with EDOMException "No
/// matching DOM Vendor: \"%s\""; with none registered, so does its construction.
///@{
CORVANE_EXPORT void RegisterDOMVendor(const TDOMVendor& vendor);
CORVANE_EXPORT void UnRegisterDOMVendor(const TDOMVendor& vendor);
///@}
/// Descriptions of the registered vendors, in registration order.
CORVANE_EXPORT std::vector<std::string> DOMVendorDescriptions();

} // namespace corvane
