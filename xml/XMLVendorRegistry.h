// Library-internal query of the DOM vendor registry.
#pragma once

#include <corvane/xml/XMLVendor.h>

namespace corvane {

// Whether `vendor` is registered now (the pointer is only compared, never read).
bool IsRegisteredDOMVendor(const TDOMVendor* vendor);

} // namespace corvane
