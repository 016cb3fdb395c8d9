// Lines of a loaded document's elements, for a walk that asks in document
// order: each answer moves on from the last, so a whole walk costs one pass
// over the line table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace corvane {

// Over a TXMLDocument or an xml::TRecordDocument: both note the same line
// feeds and say where a loaded element starts in the same text.
template <class TDocument> class TXMLLineCounter {
public:
    explicit TXMLLineCounter(const TDocument& document)
        : Doc_(document),
          Breaks_(document.LineBreaks()),
          Text_(document.SourceText())
    {
    }

    // The 1-based line of the element's start tag; 0 when lines were not
    // tracked or the element was not loaded.
    int LineOf(const typename TDocument::TNode& element) { return LineAt(Doc_.SourceOffset(element)); }
    // The same for the name of a loaded element (its NodeName), which says
    // where it starts.
    int LineOfName(std::string_view name)
    {
        const bool loaded = name.data() >= Text_.data() && name.data() < Text_.data() + Text_.size();
        return LineAt(loaded ? static_cast<std::size_t>(name.data() - Text_.data()) : std::string_view::npos);
    }

private:
    int LineAt(std::size_t offset)
    {
        if (offset == std::string_view::npos || (Breaks_.empty() && !Doc_.TrackLines())) return 0;
        if (offset < Last_) Index_ = static_cast<std::size_t>(std::lower_bound(Breaks_.begin(), Breaks_.end(), offset) - Breaks_.begin());
        while (Index_ < Breaks_.size() && Breaks_[Index_] < offset) ++Index_;
        Last_ = offset;
        return static_cast<int>(Index_ + 1);
    }

    const TDocument& Doc_;
    std::span<const std::size_t> Breaks_;
    std::string_view Text_;
    std::size_t Index_ = 0; // line feeds before Last_
    std::size_t Last_ = 0;
};

} // namespace corvane
