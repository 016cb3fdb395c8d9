// The walk of an Atom document: the children of a feed, an entry or a
// source sorted by their Atom names, in document order, for the mapping of
// AtomReader.cpp to place. Only this file looks at how the document is held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <corvane/reader/GatheredChildren.h>
#include <corvane/reader/NamespacedWalk.h>

namespace corvane::reader {

// The Atom elements a feed or an entry holds at most one of; Atom 0.3's
// tagline, copyright, modified and issued are the subtitle, rights, updated
// and published of Atom 1.0.
enum TAtomPart {
    apId,
    apTitle,
    apUpdated,
    apPublished,
    apSubtitle,
    apRights,
    apGenerator,
    apLogo,
    apIcon,
    apSummary,
    apContent,
    apSource,
    AtomPartCount
};
// The Atom elements that may repeat.
enum TAtomList { alLink,
                 alAuthor,
                 alContributor,
                 alCategory,
                 alEntry,
                 AtomListCount };

// The children of a feed, an entry or a source, and the Atom elements of
// each list among them, all placed.
template <class TDocument> struct TAtomChildren : TGatheredChildren<TDocument, AtomPartCount> {
    std::array<std::vector<std::size_t>, AtomListCount> Lists;
    void Clear();
};

// The walk over a feed's elements: namespaces, xml:base and the Atom version.
template <class TDocument> class TAtomWalk {
public:
    using TNode = TNodeOf<TDocument>;

    TAtomWalk(TDocument& document, const TNode& feed, std::string_view base, bool atom03);

    bool Atom03() const noexcept { return Atom03_; }
    std::string_view Namespace() const noexcept { return Namespace_; }
    TNamespacedWalk<TDocument>& Names() noexcept { return Names_; }

    // Sorts the children of `element` (the element entered last) into
    // `children`: the first of each part and every element of a list are
    // placed; the rest, and everything in another namespace, are not.
    void Gather(const TNode& element, TAtomChildren<TDocument>& children);
    // The Atom attribute of `element` ("" when missing).
    static std::string_view Attribute(const TNode& element, std::string_view name);
    // The first Atom child of `element` named `name`, or none.
    TNode Child(const TNode& element, std::string_view name);
    // Whether `uri` (as a walk resolved it) is the Atom namespace: the text
    // of the declaration found last is known by its address.
    bool IsAtom(std::string_view uri) noexcept
    {
        if (uri.data() == Known_.data() && uri.size() == Known_.size()) return true;
        if (uri != Namespace_) return false;
        Known_ = uri;
        return true;
    }

private:
    TNamespacedWalk<TDocument> Names_;
    bool Atom03_;
    std::string_view Namespace_;
    std::string_view Known_;
    // The lists and parts (bits: the lists, then the parts) whose Atom name
    // begins with a byte, by its low six bits.
    std::array<std::uint32_t, 64> ByFirstLetter_{};
};

} // namespace corvane::reader
