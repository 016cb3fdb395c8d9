/*
 * Describes an exception by rethrowing it and letting the catch clauses sort it, from Exception
 * through std::exception to types of neither kind.
 */
#include "app/ExceptionReport.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "app/DemoConst.h"
#include <corvane/platform/Exceptions.h>

namespace corvane {

namespace {

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free; "St13runtime_error" becomes
    // "std::runtime_error".
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

TExceptionReport DescribeException(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return {e.ClassName(), e.Message()};
    } catch (const std::exception& e) {
        return {TypeName(typeid(e)), e.what()};
    } catch (...) {
        return {DemoConst::UnknownExceptionClass, {}};
    }
}

} // namespace corvane
