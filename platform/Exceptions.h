// Exception classes of the class library layer. Every failure in Corvane is one
// of these (or TCorvaneException, which derives from Exception).
#pragma once

#include <exception>
#include <string>
#include <utility>

#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// Base of every exception the library raises: a message text and its class name,
/// so that a caller can report "Class: message" without RTTI tricks. Nothing in
/// the library catches one: each reaches the caller of the public operation.
class CORVANE_EXPORT Exception : public std::exception {
public:
    /// An exception with the message text.
    explicit Exception(std::string message) : Message_(std::move(message)) {}
    ///@{
    /// The message as given; what() returns the same text.
    const char* what() const noexcept override { return Message_.c_str(); }
    const std::string& Message() const noexcept { return Message_; }
    ///@}
    /// The class name as declared ("EConvertError", "TCorvaneException", ...).
    virtual const char* ClassName() const noexcept { return "Exception"; }

    ///@{
    /// Where in a document a load failed, beside the message, which never
    /// carries it: the failing element's path from the root, as XPath writes it
    /// ("rss/channel/item[12]/enclosure", a position counted from 1 among
    /// siblings of the same name wherever there are several; an attribute as a
    /// last step "@length"), and its 1-based line. Empty and 0 when unknown or
    /// when the failure lies in no document.
    const std::string& Path() const noexcept { return Path_; }
    int Line() const noexcept { return Line_; }
    void SetPath(std::string path) { Path_ = std::move(path); }
    void SetLine(int line) noexcept { Line_ = line; }
    ///@}
    ///@{
    /// The 1-based column on that line, in characters, where the parser
    /// stopped (a document that is not well-formed); 0 when unknown.
    int Column() const noexcept { return Column_; }
    void SetColumn(int column) noexcept { Column_ = column; }
    ///@}

private:
    std::string Message_;
    std::string Path_;
    int Line_ = 0;
    int Column_ = 0;
};

// Declares an exception class that takes its base's constructors and reports
// its own name from ClassName().
#define CORVANE_DECLARE_EXCEPTION(Name, Base)                             \
    class CORVANE_EXPORT Name : public Base {                             \
    public:                                                               \
        using Base::Base;                                                 \
        const char* ClassName() const noexcept override { return #Name; } \
    }

/// A text that cannot be read as a number, a time or a date: "'%s' is not a
/// valid time", "'%s' is not a valid integer value", "'%s' is not a valid month
/// name", "Invalid argument to date encode" (RFC 822 dates, stored forms).
CORVANE_DECLARE_EXCEPTION(EConvertError, Exception);
/// A variant that cannot be converted to the type asked for: "Could not convert
/// variant of type (Null) into type (Integer)", (String) into (Integer) for a
/// text that is no number, (Null) into (String) for a missing version attribute.
CORVANE_DECLARE_EXCEPTION(EVariantTypeCastError, Exception);
/// A collection index outside 0 .. Count-1: "List index out of bounds (%d)"
/// with the index; also an hour outside 0..23 or a day outside 0..6.
CORVANE_DECLARE_EXCEPTION(EListError, Exception);
/// A stored form text that cannot be read: "Line N: ..." with the reason.
CORVANE_DECLARE_EXCEPTION(EReadError, Exception);
/// Failures of the XML document facility: "FileName cannot be blank", "No active
/// document", "Node \"%s\" not found", "Element does not contain a single text
/// node", a text XML 1.0 cannot carry, a file that cannot be written.
CORVANE_DECLARE_EXCEPTION(EXMLDocError, Exception);
/// A file that is missing, unreadable or not well-formed XML: the parser's
/// reason, then "Line: N" and the start of the offending line.
CORVANE_DECLARE_EXCEPTION(EDOMParseError, Exception);
/// No DOM implementation is available: "No matching DOM Vendor: \"%s\"".
CORVANE_DECLARE_EXCEPTION(EDOMException, Exception);
/// Memory ran out during a load ("Out of memory"), or a kept extension text
/// or list is longer than the model can hold (4 GiB, 2^32 - 1 entries): the
/// load fails with this in place of the standard library's std::bad_alloc or
/// std::length_error, in every read mode.
CORVANE_DECLARE_EXCEPTION(EOutOfMemory, Exception);

} // namespace corvane
