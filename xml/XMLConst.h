// Constant texts of the XML layer: its messages, what is wrong with a text,
// node errors and the reasons of a failed load.
#pragma once

namespace corvane::XmlMsg {

// The target of the XML declaration, reserved for it in every letter case.
inline constexpr const char* XmlTarget = "xml";

// ---- Messages ----------------------------------------------------------------
inline constexpr const char* MsgFileNameBlank = "FileName cannot be blank";
inline constexpr const char* MsgNoActiveDocument = "No active document";
inline constexpr const char* MsgNodeNotFound = "Node \"%s\" not found";
inline constexpr const char* MsgNotSingleTextNode = "Element does not contain a single text node";
inline constexpr const char* MsgParseError = "%s%s%s: %d%s%s"; // reason, CRLF, "Line", number, CRLF, source
inline constexpr const char* ParseErrorLine = "Line";
inline constexpr const char* LineBreak = "\r\n";
// The quotes stay empty when no vendor is set at all, since there is then no description to put in
// them.
inline constexpr const char* MsgNoDomVendor = "No matching DOM Vendor: \"%s\"";
// The placeholders take the name of the node, one of the reasons below and the byte position of
// the fault. Those reasons start in lower case because they land in the middle of this sentence.
inline constexpr const char* MsgInvalidXmlText =
    "Text of \"%s\" cannot be written as XML 1.0: %s at byte %d";
inline constexpr const char* MsgCannotWrite = "Cannot write file \"%s\": %s";
inline constexpr const char* MsgCannotRead = "Cannot open file \"%s\": %s";
inline constexpr const char* MsgCannotReadStream = "Cannot read the document from the stream: %s";
inline constexpr const char* MsgCannotWriteStream = "Cannot write the document to the stream: %s";
inline constexpr const char* MsgNullBuffer = "Buffer cannot be null";
inline constexpr const char* MsgUnsupportedEncoding = "Unsupported encoding \"%s\"";
inline constexpr const char* DefaultDomVendorName = "pugixml";

// ---- What is wrong with a text (the %s of Const::MsgInvalidXmlText) --------
inline constexpr const char* ControlChar = "control character U+%04X";
inline constexpr const char* NotUtf8Byte = "byte 0x%02X that is not UTF-8";
// The lead byte promises more bytes than follow, as when E2 82 stands without the AC that would
// complete U+20AC.
inline constexpr const char* TruncatedUtf8 = "truncated UTF-8 sequence";
// A code point spelt in more bytes than it needs, such as C0 AF for "/", which UTF-8 forbids.
inline constexpr const char* OverlongUtf8 = "overlong UTF-8 form";
// ED A0 80 would decode to U+D800, one half of a UTF-16 pair and no character by itself.
inline constexpr const char* EncodedSurrogate = "UTF-8 encoded surrogate";
inline constexpr const char* AboveUnicode = "code point above U+10FFFF";
inline constexpr const char* NonCharacter = "noncharacter U+%04X";
inline constexpr const char* DoubleHyphenInComment = "\"--\" in a comment";
// The hyphen would run into the closing delimiter and put three hyphens before the ">", which the
// XML grammar rules out.
inline constexpr const char* CommentEndsInHyphen = "comment ending in \"-\"";
// The first "?>" ends an instruction, so the rest of the data would be read as document content.
inline constexpr const char* EndInProcessingInstr = "\"?>\" in a processing instruction";
// CreateNode reports this for a target such as "XML" or "Xml"; the exact "xml" is taken as the
// declaration and its data checked as one.
inline constexpr const char* ReservedTarget = "reserved processing instruction target";
inline constexpr const char* NotAnXmlName = "not an XML name";
inline constexpr const char* NotADeclaration = "not an XML declaration";

// Names under which texts without a name of their own are reported.
inline constexpr const char* CommentNodeName = "#comment";
// "#" cannot begin an XML name, so a report under such a name cannot be mistaken for one about an
// element.
inline constexpr const char* TextNodeName = "#text";
inline constexpr const char* CDataNodeName = "#cdata-section";
inline constexpr const char* DocumentNodeName = "#document";

// ---- Node operations ---------------------------------------------------------
inline constexpr const char* NoNode = "Node is not assigned";
inline constexpr const char* NotAnElement = "Node \"%s\" is not an element";
inline constexpr const char* NoValueToSet = "Node \"%s\" has no value that can be set";
inline constexpr const char* CannotAddNode = "Node \"%s\" cannot be added to \"%s\"";
inline constexpr const char* SecondDocumentElement = "The document already has a document element";
// The number is the ordinal of the TNodeType asked for: ntDocument gives 9.
inline constexpr const char* UnsupportedNodeType = "Nodes of type %d cannot be created";

// ---- What went wrong with a stream (the %s of MsgCannotReadStream and MsgCannotWriteStream)
inline constexpr const char* StreamAlreadyFailed = "the stream is in a failed state";
inline constexpr const char* StreamReadFailed = "reading failed";
inline constexpr const char* StreamWriteFailed = "writing failed";

// ---- Reasons of a failed load (the first %s of Const::MsgParseError) --------
inline constexpr const char* NotARegularFile = "Not a regular file";
// Of a failed save (the second %s of MsgCannotWrite).
inline constexpr const char* LinkNotFollowed =
    "Symbolic link \"%s\" in a sticky folder that others may write belongs to neither the caller nor the folder's owner, and is not followed";
inline constexpr const char* InvalidDocumentText = "Text cannot be read as XML 1.0: %s";
inline constexpr const char* InvalidEncodedText = "Invalid byte sequence for encoding \"%s\"";
inline constexpr const char* BadCharReference = "Character reference \"%s\" names a character that XML 1.0 does not allow";
inline constexpr const char* MalformedReference = "Malformed entity or character reference";
inline constexpr const char* UndefinedEntity = "Reference to undefined entity \"%s\"";
inline constexpr const char* EntityNotExpanded =
    "Reference to entity \"%s\", which the document type declares, but entity expansion is disabled";
inline constexpr const char* EndTagMismatch = "Start-end tags mismatch"; // as the parser words it
inline constexpr const char* CDataEndInText = "\"]]>\" in character data outside a CDATA section";
inline constexpr const char* TextOutsideRoot = "Text outside the document element";
inline constexpr const char* SecondRoot = "More than one document element";
inline constexpr const char* LessThanInAttribute = "\"<\" in an attribute value";
inline constexpr const char* DuplicateAttribute = "Duplicate attribute \"%s\"";
inline constexpr const char* CommentHyphens = "\"--\" inside a comment";
inline constexpr const char* MisplacedDoctype = "Misplaced document type declaration";
inline constexpr const char* MalformedDoctype = "Malformed document type declaration";
inline constexpr const char* MalformedMarkup = "Malformed markup";
inline constexpr const char* UndeclaredPrefix = "Reference to undeclared namespace prefix: '%s'";
inline constexpr const char* EmptyLocalPart = "Name \"%s\" has a prefix but no local part";
inline constexpr const char* EmptyNamespaceDeclaration = "Namespace prefix '%s' declared with an empty namespace name";
inline constexpr const char* SameExpandedAttribute =
    "Attributes \"%s\" and \"%s\" are one attribute: their prefixes are bound to one namespace";
inline constexpr const char* MisplacedXmlDeclaration = "XML declaration not at the start of the document";
inline constexpr const char* EntityBudgetExceeded =
    "Expanding entity \"%s\" exceeds the limit of %zu bytes of replacement text for this document";
inline constexpr const char* EntityNestedTooDeep = "Entity \"%s\" is nested more than %d references deep";
inline constexpr const char* EntityRefersToItself = "Entity \"%s\" refers to itself";

// A prefix that no declaration binds and no known module names is bound, by
// a lenient load, to this namespace followed by the prefix.
inline constexpr const char* UnboundPrefixNamespace = "urn:x-prefix:";

} // namespace corvane::XmlMsg
