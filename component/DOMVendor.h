// The registry of DOM implementations. Corvane registers one, over pugixml, as
// the default; a program may unregister it (then no document can be made).
#pragma once

#include <string>
#include <vector>

namespace corvane {

class TDOMVendor {
public:
    explicit TDOMVendor(std::string description) : Description_(std::move(description)) {}
    const std::string& Description() const noexcept { return Description_; }

private:
    std::string Description_;
};

// The first registered vendor, or nullptr when none is registered. Safe to call
// from any thread.
const TDOMVendor* DefaultDOMVendor();
// The built-in vendor over pugixml (registered at start).
const TDOMVendor& PugixmlDOMVendor();
void RegisterDOMVendor(const TDOMVendor& vendor);
void UnRegisterDOMVendor(const TDOMVendor& vendor);
// Descriptions of the registered vendors, in registration order.
std::vector<std::string> DOMVendorDescriptions();

} // namespace corvane
