// What the demonstration tells the user about an exception: its class name and
// its message.
#pragma once

#include <exception>
#include <string>

namespace corvane {

struct TExceptionReport {
    std::string ClassName; // "EXMLDocError"; a standard exception by its type name
    std::string Message;
};

// Describes the exception held by error (which must not be null).
TExceptionReport DescribeException(const std::exception_ptr& error);

// For the catch blocks of toolkit callbacks, which must not let an exception
// into C code: hands the exception being handled to the running application's
// reporting, or writes it on standard error when there is no application.
void HandleEventException() noexcept;

} // namespace corvane
