/*
 * Builds the document tree from emitter calls, with Open_ as the stack of elements under
 * construction. The root is attached to the document as soon as it opens, any other element only
 * when Close pops it. Text, comments and attributes go to the innermost open element, so one must
 * be open.
 */
#include <corvane/writer/DocumentEmitter.h>

#include <string>

#include <corvane/model/CorvaneConst.h>

namespace corvane {

void TDocumentEmitter::Declaration()
{
    Doc_.ChildNodes().Add(Doc_.CreateNode(Const::XmlTarget, ntProcessingInstr, Const::XmlDeclData));
}

void TDocumentEmitter::Open(std::string_view name)
{
    Open_.push_back(Open_.empty() ? Doc_.AddChild(name) : Doc_.CreateNode(name));
}

void TDocumentEmitter::Namespace(std::string_view prefix, std::string_view uri)
{
    std::string name = "xmlns:";
    name += prefix;
    Open_.back().AppendAttribute(name, uri);
}

// The element names the text's owner in a fault, as the emitter's owner does.
void TDocumentEmitter::Text(std::string_view, std::string_view text) { Open_.back().AppendText(text); }

void TDocumentEmitter::CData(std::string_view, std::string_view text) { Open_.back().AppendText(text, true); }

// The node becomes a child of the document itself, even while elements are open.
void TDocumentEmitter::Instruction(std::string_view target, std::string_view data)
{
    xml::TMarkupWriter::CheckInstruction(target, data);
    Doc_.ChildNodes().Add(Doc_.CreateNode(target, ntProcessingInstr, data));
}

void TDocumentEmitter::Comment(std::string_view text) { Open_.back().ChildNodes().Add(Doc_.CreateNode(text, ntComment)); }

void TDocumentEmitter::Close(std::string_view)
{
    IXMLNode node = Open_.back();
    Open_.pop_back();
    // With the stack empty the node was the root, which Open has already attached.
    if (!Open_.empty()) Open_.back().ChildNodes().Add(node);
}

void TDocumentEmitter::Element(std::string_view name, std::string_view text)
{
    Open(name);
    Text(text);
    Close(name);
}

} // namespace corvane
