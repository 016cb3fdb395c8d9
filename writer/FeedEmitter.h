// What a feed layout writes through. A layout (the RSS 2.0 one in
// FeedWriter.cpp) says once which elements a format has, in which order and
// with which checks; an emitter turns those calls into something: the bytes
// of a save (xml::TMarkupWriter) or the tree of ExportToDocument
// (TDocumentEmitter). A layout for another format is written the same way:
//
//     template <FeedEmitter Emitter> void WriteAtom(Emitter& out, const TSavedFeed& feed)
//     {
//         out.Declaration();
//         out.Open("feed");
//         out.Namespace("", ...);                  // declarations first, then attributes
//         out.Content(TElementContent::Elements);  // the start tag ends
//         out.Element("title", feed.Channel.Required().Title());
//         ...
//         out.Close("feed");
//     }
//
// and instantiated for both emitters in its .cpp. It is a template so that
// a save calls the byte writer directly, with nothing between them.
//
// The calls, in document order:
//   Declaration()               the XML declaration, once, first;
//   Open(name)                  a start tag begins;
//   Namespace(prefix, uri)      xmlns:prefix="uri" on the element just opened;
//   Attribute(name, value)      an attribute of it (the value is checked);
//   Content(content)            the start tag ends: Empty closes the element
//                               itself (no Close follows), Elements says only
//                               elements follow, Text that some text does (an
//                               indented save adds no whitespace inside it);
//   Text(owner, text)           a text of the open element, checked, named
//                               `owner` in a fault; Text(text) one the layout
//                               has checked already (CheckText);
//   CData(owner, text)          the same as CDATA sections;
//   Comment(text)               a fixed, known good comment;
//   Instruction(target, data)   a processing instruction before the root
//                               element, its data checked;
//   Close(name)                 the end tag of the element opened last;
//   Element(name, text)         Open, Content(Text), Text and Close.
// A fault raises EXMLDocError with the message the document's setters give.
// Where a check must come before what the emitter writes first (an element
// whose text the document checks before its attributes), the layout calls
// CheckText or CheckName itself.
#pragma once

#include <concepts>
#include <string_view>

#include <corvane/xml/XMLMarkupWriter.h>

namespace corvane {

using xml::TElementContent;

template <class E>
concept FeedEmitter = requires(E& out, std::string_view s, TElementContent content)
{
    out.Declaration();
    out.Open(s);
    out.Namespace(s, s);
    out.Attribute(s, s);
    out.Content(content);
    out.Text(s, s);
    out.Text(s);
    out.CData(s, s);
    out.Comment(s);
    out.Instruction(s, s);
    out.Close(s);
    out.Element(s, s);
};

static_assert(FeedEmitter<xml::TMarkupWriter>);

// The checks of the emitters, for a layout that must fail before it writes.
inline void CheckText(std::string_view owner, std::string_view text) { xml::TMarkupWriter::CheckText(owner, text); }
inline void CheckName(std::string_view name) { xml::TMarkupWriter::CheckName(name); }

} // namespace corvane
