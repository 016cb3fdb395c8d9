/*
 * Gives each finding its path and line and stores it. Add joins the two through PathOf and LineOf,
 * and they depend on the item number and places set earlier. The methods are const, yet the line
 * counter and the scratch finding change underneath.
 */
#include <corvane/reader/ReadContext.h>

#include <corvane/model/CorvaneConst.h>

namespace corvane::reader {

template <class TDocument> std::string TReadContext<TDocument>::PathOf(std::string_view relative) const
{
    if (!relative.empty() && relative.front() == '/') return std::string(relative.substr(1));
    // With item 3 entered, title becomes rss/channel/item[3]/title under the default places.
    std::string path = Item_ > 0 ? ItemPath_ + "[" + std::to_string(Item_) + "]" : ChannelPath_;
    if (!relative.empty()) path.append("/").append(relative);
    return path;
}

template <class TDocument>
TFinding& TReadContext<TDocument>::Add(TFindingSeverity severity, const char* code, std::string message, const TNode& node,
                                       std::string_view relative) const
{
    TFinding finding{severity, code, std::move(message), PathOf(relative), LineOf(node)};
    // Without a list the returned reference is overwritten by the next Add.
    if (!Findings_) return Scratch_ = std::move(finding);
    return Findings_->emplace_back(std::move(finding));
}

template <class TDocument> int TReadContext<TDocument>::LineOf(const TNode& node) const
{
    if (!node) return 0;
    // Without noted line feeds the node finds its line on its own.
    if (!Document_.TrackLines()) return node.Line();
    const int line = Lines_.LineOf(node.IsAttribute() ? node.ParentNode() : node);
    return line > 0 ? line + Document_.SourceRepairs().LineBreaksDropped : 0;
}

template <class TDocument>
void TReadContext<TDocument>::Report(TFindingSeverity severity, const char* code, std::string message, const TNode& node,
                                     std::string_view relative) const
{
    Add(severity, code, std::move(message), node, relative);
}

#define CORVANE_READ_CONTEXT(TDocument) template class TReadContext<TDocument>;
CORVANE_XML_SOURCES(CORVANE_READ_CONTEXT)

} // namespace corvane::reader
