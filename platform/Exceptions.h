// Exception classes of the class library layer. Every failure in Corvane is one
// of these (or TCorvaneException, which derives from Exception).
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace corvane {

// Base of every exception the library raises: a message text and its class name,
// so that a caller can report "Class: message" without RTTI tricks.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message_(std::move(message)) {}
    const char* what() const noexcept override { return Message_.c_str(); }
    const std::string& Message() const noexcept { return Message_; }
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string Message_;
};

#define CORVANE_DECLARE_EXCEPTION(Name, Base)                              \
    class Name : public Base {                                             \
    public:                                                                \
        using Base::Base;                                                  \
        const char* ClassName() const noexcept override { return #Name; } \
    }

// A text that cannot be read as a number, a time or a date.
CORVANE_DECLARE_EXCEPTION(EConvertError, Exception);
// A variant that cannot be converted to the type asked for (Null to String, ...).
CORVANE_DECLARE_EXCEPTION(EVariantTypeCastError, Exception);
// A collection index outside 0 .. Count-1.
CORVANE_DECLARE_EXCEPTION(EListError, Exception);
// A stored form text that cannot be read.
CORVANE_DECLARE_EXCEPTION(EReadError, Exception);
// Failures of the XML document facility.
CORVANE_DECLARE_EXCEPTION(EXMLDocError, Exception);
// A file that could not be parsed as XML.
CORVANE_DECLARE_EXCEPTION(EDOMParseError, Exception);
// No DOM implementation is available.
CORVANE_DECLARE_EXCEPTION(EDOMException, Exception);

} // namespace corvane
