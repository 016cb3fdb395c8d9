/*
 * Answers questions about a loaded document from flat node and attribute records whose names and
 * values are offsets into one shared decoded text. Loading prepares that text from a file or from
 * bytes and hands it to the record builder; an empty result sends the caller to the tree's load.
 * Afterwards the records are only read, while joined texts and list positions are cached on demand
 * in mutable members. Namespaces and line numbers are worked out when asked for, not stored per
 * node.
 */
#include <corvane/xml/XMLRecords.h>

#include <algorithm>

#include <corvane/xml/XMLLoadText.h>
#include <corvane/xml/XMLNodeSupport.h>
#include <corvane/xml/XMLRecordPass.h>

namespace corvane::xml {

using records::None;
using records::TKind;

TRecordNode TRecordDocument::DocumentElement() const
{
    // The loop does not stop at the first match: with several top-level elements the last one
    // wins, and with none the result is the empty node.
    TRecordNode last;
    for (std::uint32_t n = FirstTop_; n != None; n = Nodes_[n].Next)
        if (Nodes_[n].Kind == TKind::Element) last = TRecordNode(this, n, false);
    return last;
}

TRecordNodeList TRecordDocument::ChildNodes() const { return TRecordNodeList(this, TRecordNodeList::DocumentOwner, false); }

TXMLDocOptions TRecordDocument::Options() const noexcept { return Options_; }

bool TRecordDocument::HasNamespaces() const noexcept { return HasNamespaces_; }

long long TRecordDocument::DeepestDeclaration() const noexcept { return DeepestDeclaration_; }

bool TRecordDocument::TrackLines() const noexcept { return TrackLines_; }

std::span<const std::size_t> TRecordDocument::LineBreaks() const noexcept { return LineBreaks_; }

// Where the node's name starts; a node without a name of its own in the text has none.
std::size_t TRecordDocument::SourceOffset(const TRecordNode& element) const noexcept
{
    // An attribute passes this test too; NodeIndex then gives its element, so the answer is where
    // the element's name starts.
    if (element.Document() != this || !element) return std::string_view::npos;
    const records::TNode& node = Nodes_[element.NodeIndex()];
    switch (node.Kind) {
    case TKind::Element:
    case TKind::Instruction:
    case TKind::Declaration: return node.Name;
    default: return std::string_view::npos;
    }
}

const TSourceRepairs& TRecordDocument::SourceRepairs() const noexcept { return Repairs_; }

// Holding this keeps views into the text valid after the document is gone, but not joined texts,
// which the document itself owns.
std::shared_ptr<const void> TRecordDocument::SharedSource() const noexcept { return Source_; }

std::string_view TRecordDocument::SourceText() const noexcept { return Source_ ? Source_->View() : std::string_view(); }

std::size_t TRecordDocument::RecordBytes() const noexcept
{
    // Capacity, not size, so room reserved but unused is counted as well.
    return Nodes_.capacity() * sizeof(records::TNode) + Attributes_.capacity() * sizeof(records::TAttribute);
}

// Climbs from `scope` through its ancestors, so the nearest declaration wins. For prefix "a" the
// attribute name must be 1 + 6 = 7 bytes, "xmlns:a". A declaration with an empty value also ends
// the search, which is how xmlns="" hides an outer default.
std::string_view TRecordDocument::NamespaceOf(std::uint32_t scope, std::string_view prefix) const noexcept
{
    if (prefix == "xml") return XmlNamespaceUri;
    if (prefix == "xmlns") return XmlnsNamespaceUri;
    if (!HasNamespaces_) return {};
    for (std::uint32_t n = scope; n != None && Nodes_[n].Kind == TKind::Element; n = Nodes_[n].Parent) {
        const records::TNode& node = Nodes_[n];
        for (std::uint32_t a = node.Value; a < node.Value + node.Size; ++a) {
            const std::string_view name = At(Attributes_[a].Name, Attributes_[a].NameSize);
            if (prefix.empty() ? name == "xmlns" : (name.size() == prefix.size() + 6 && name.substr(0, 6) == "xmlns:" && name.substr(6) == prefix))
                return At(Attributes_[a].Value, Attributes_[a].Size);
        }
    }
    return {};
}

int TRecordDocument::LineAtOffset(std::size_t offset) const
{
    // With the line feeds noted at the load there is nothing to read again.
    if (!LineBreaks_.empty() || TrackLines_)
        return static_cast<int>(std::lower_bound(LineBreaks_.begin(), LineBreaks_.end(), offset) - LineBreaks_.begin()) + 1 +
               Repairs_.LineBreaksDropped;
    // Tests the pointer, not the length. Origin_ owns nothing, so the bytes must still exist when
    // a line is asked for.
    if (Origin_.data()) return LineInBytes(Origin_, OriginEncoding_, offset);
    if (!Path_.empty()) return LineInFile(Path_, offset);
    return 0;
}

std::string_view TRecordDocument::Joined(std::uint32_t element, std::string joined) const
{
    for (const auto& [owner, text] : Joined_)
        if (owner == element) return *text;
    // Each string has its own allocation, so views handed out earlier survive when the vector
    // grows.
    Joined_.emplace_back(element, std::make_unique<std::string>(std::move(joined)));
    return *Joined_.back().second;
}

TRecordDocument::TListPlace& TRecordDocument::PlaceOf(std::uint32_t owner) const noexcept
{
    for (TListPlace& place : Places_)
        if (place.Owner == owner) return place;
    // Slots are reused in turn: with four, the fifth new owner takes over the first one's, so a
    // returned reference should not be kept across later calls.
    TListPlace& place = Places_[NextPlace_++ % Places_.size()];
    place = TListPlace{};
    place.Owner = owner;
    return place;
}

TRecordContentWalk::TRecordContentWalk(const TRecordDocument& document)
    : Doc_(&document),
      Nodes_(document.NodeRecords()),
      Text_(document.SourceText()),
      Runs_(Text_),
      Space_(!document.KeepsWhitespace() && !Text_.empty())
{
}

namespace {

std::optional<TRecordDocument> LoadFrom(const TSource& source, const TRecordLoadSettings& settings, TRecordOrigin origin)
{
    std::optional<TPreparedText> prepared;
    try {
        // The pass checks as it reads: a text it refuses goes to the tree's
        // load, which checks it, mends what a lenient load mends, or fails.
        prepared.emplace(PrepareText(source, settings.TrackLines, settings.Repair, false));
    } catch (const Exception&) {
        // The tree's load raises it again, with its message.
        return std::nullopt;
    }
    // Outside the try, so an exception raised while building reaches the caller instead of
    // becoming an empty result.
    return BuildRecords(std::move(*prepared), settings, origin);
}

} // namespace

std::optional<TRecordDocument> LoadRecords(const std::string& path, const TRecordLoadSettings& settings)
{
    return LoadFrom(TFileSource(path), settings, TRecordOrigin{path, {}, {}});
}

std::optional<TRecordDocument> LoadRecordsFromBytes(std::string_view bytes, std::string_view externalEncoding,
                                                    const TRecordLoadSettings& settings)
{
    return LoadFrom(TMemorySource(bytes, externalEncoding), settings, TRecordOrigin{{}, bytes, externalEncoding});
}

} // namespace corvane::xml
