// The emitter that builds a document: the tree ExportToDocument leaves, made
// by the same layout as the bytes of a save (FeedEmitter.h).
#pragma once

#include <string_view>
#include <vector>

#include <corvane/writer/FeedEmitter.h>
#include <corvane/xml/XMLDocument.h>

namespace corvane {

// Fills an empty, active document. Each element below the root is made
// detached and joins its parent when it closes: a layout that fails part way
// leaves the tree as it was before the element that failed began, but for
// the root and what was already closed.
class TDocumentEmitter {
public:
    explicit TDocumentEmitter(TXMLDocument& document) : Doc_(document) {}

    void Declaration();
    void Open(std::string_view name);
    void Namespace(std::string_view prefix, std::string_view uri);
    void Attribute(std::string_view name, std::string_view value) { Open_.back().AppendAttribute(name, value); }
    // A tree needs no layout hints; an empty element is complete.
    void Content(TElementContent content)
    {
        if (content == TElementContent::Empty) Close({});
    }
    void Text(std::string_view owner, std::string_view text);
    void Text(std::string_view text) { Open_.back().AppendText(text); }
    void CData(std::string_view owner, std::string_view text);
    void Comment(std::string_view text);
    void Instruction(std::string_view target, std::string_view data);
    void Close(std::string_view name);
    void Element(std::string_view name, std::string_view text);

private:
    TXMLDocument& Doc_;
    std::vector<IXMLNode> Open_; // the elements not yet closed, the root first
};

static_assert(FeedEmitter<TDocumentEmitter>);

} // namespace corvane
