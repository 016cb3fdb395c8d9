/*
 * Keeps a process-wide ordered list of vendor pointers behind one mutex, which each function that
 * reads or changes the list holds while it does so. Vendors are told apart by address, not
 * description, and are not owned. Order matters: the front entry is the default.
 */
#include <corvane/xml/XMLVendor.h>

#include <algorithm>
#include <mutex>

#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLVendorRegistry.h>

namespace corvane {

namespace {

// Made on first use, so that it exists before any other static object of the
// program can ask for it; the built-in vendor is registered from the start.
struct TRegistry {
    std::mutex Lock;
    std::vector<const TDOMVendor*> Vendors;
};

TRegistry& Registry()
{
    // Building the list calls PugixmlDOMVendor(), so that static is complete before the registry
    // and is destroyed after it.
    static TRegistry registry{{}, {&PugixmlDOMVendor()}};
    return registry;
}

} // namespace

const TDOMVendor& PugixmlDOMVendor()
{
    static const TDOMVendor vendor(XmlMsg::DefaultDomVendorName);
    return vendor;
}

const TDOMVendor* DefaultDOMVendor()
{
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    return r.Vendors.empty() ? nullptr : r.Vendors.front();
}

void RegisterDOMVendor(const TDOMVendor& vendor)
{
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // A repeated registration keeps its old place; after removal, a vendor comes back at the end.
    if (std::find(r.Vendors.begin(), r.Vendors.end(), &vendor) == r.Vendors.end()) r.Vendors.push_back(&vendor);
}

void UnRegisterDOMVendor(const TDOMVendor& vendor)
{
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // Removing the front vendor makes the next one the default; an unregistered vendor changes
    // nothing.
    r.Vendors.erase(std::remove(r.Vendors.begin(), r.Vendors.end(), &vendor), r.Vendors.end());
}

std::vector<std::string> DOMVendorDescriptions()
{
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    std::vector<std::string> names;
    names.reserve(r.Vendors.size());
    // Reads through each pointer, so a vendor must be unregistered before it is destroyed.
    for (const TDOMVendor* v : r.Vendors) names.push_back(v->Description());
    return names;
}

bool IsRegisteredDOMVendor(const TDOMVendor* vendor)
{
    TRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    return std::find(r.Vendors.begin(), r.Vendors.end(), vendor) != r.Vendors.end();
}

} // namespace corvane
