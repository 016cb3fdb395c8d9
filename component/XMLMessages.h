// Texts of the XML document facility that model/CorvaneConst.h does not hold
// yet: what is wrong with a text, and the reasons of a failed load. Kept in
// one place so that they can move to the shared table as a whole.
#pragma once

namespace corvane::XmlMsg {

// ---- What is wrong with a text (the %s of Const::MsgInvalidXmlText) --------
inline constexpr const char* ControlChar = "control character U+%04X";
inline constexpr const char* NotUtf8Byte = "byte 0x%02X that is not UTF-8";
inline constexpr const char* TruncatedUtf8 = "truncated UTF-8 sequence";
inline constexpr const char* OverlongUtf8 = "overlong UTF-8 form";
inline constexpr const char* EncodedSurrogate = "UTF-8 encoded surrogate";
inline constexpr const char* AboveUnicode = "code point above U+10FFFF";
inline constexpr const char* NonCharacter = "noncharacter U+%04X";
inline constexpr const char* DoubleHyphenInComment = "\"--\" in a comment";
inline constexpr const char* CommentEndsInHyphen = "comment ending in \"-\"";
inline constexpr const char* EndInProcessingInstr = "\"?>\" in a processing instruction";
inline constexpr const char* ReservedTarget = "reserved processing instruction target";
inline constexpr const char* NotAnXmlName = "not an XML name";
inline constexpr const char* NotADeclaration = "not an XML declaration";

// Names under which texts without a name of their own are reported.
inline constexpr const char* CommentNodeName = "#comment";
inline constexpr const char* TextNodeName = "#text";
inline constexpr const char* CDataNodeName = "#cdata-section";
inline constexpr const char* DocumentNodeName = "#document";

// ---- Node operations ---------------------------------------------------------
inline constexpr const char* NoNode = "Node is not assigned";
inline constexpr const char* NotAnElement = "Node \"%s\" is not an element";
inline constexpr const char* NoValueToSet = "Node \"%s\" has no value that can be set";
inline constexpr const char* CannotAddNode = "Node \"%s\" cannot be added to \"%s\"";
inline constexpr const char* SecondDocumentElement = "The document already has a document element";
inline constexpr const char* UnsupportedNodeType = "Nodes of type %d cannot be created";

// ---- Reasons of a failed load (the first %s of Const::MsgParseError) --------
inline constexpr const char* NotARegularFile = "Not a regular file";
inline constexpr const char* InvalidDocumentText = "Text cannot be read as XML 1.0: %s";
inline constexpr const char* InvalidEncodedText = "Invalid byte sequence for encoding \"%s\"";
inline constexpr const char* BadCharReference = "Character reference \"%s\" names a character that XML 1.0 does not allow";
inline constexpr const char* MalformedReference = "Malformed entity or character reference";
inline constexpr const char* UndefinedEntity = "Reference to undefined entity \"%s\"";
inline constexpr const char* TextOutsideRoot = "Text outside the document element";
inline constexpr const char* SecondRoot = "More than one document element";
inline constexpr const char* DuplicateAttribute = "Duplicate attribute \"%s\"";
inline constexpr const char* CommentHyphens = "\"--\" inside a comment";
inline constexpr const char* MisplacedDoctype = "Misplaced document type declaration";
inline constexpr const char* MalformedDoctype = "Malformed document type declaration";
inline constexpr const char* MalformedMarkup = "Malformed markup";

} // namespace corvane::XmlMsg
