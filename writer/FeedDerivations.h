// What Atom and JSON Feed require that RSS 2.0 may not have, derived from
// what the feed holds, the same way on every save of the same model:
//   feed id: the href of the channel's atom:link rel="self", else the
//     channel link, else a tag: URI of the channel title;
//   updated: lastBuildDate, else the newest item pubDate, else the time of
//     the save;
//   entry id: the item's guid, else its link, else a tag: URI made of the
//     channel link's host, the item's position and its title (one that an
//     earlier item has taken already goes on to the next choice, and so, in
//     Atom, does a text that is no absolute IRI);
//   feed author: managingEditor, else the channel's dc:creator, else the
//     channel title; entry author: the item's author, else its dc:creator.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/writer/FeedWriter.h>

namespace corvane {

// A person as RSS writes a contact: "jo@news.example (Jo Bloggs)",
// "Jo Bloggs <jo@news.example>", a bare address or a bare name.
struct TPerson {
    std::string Name;  // never empty: a bare address is its own name
    std::string Email; // "" when the contact gives none
};
TPerson PersonOf(std::string_view contact);

class TFeedDerivations {
public:
    // With `iriIds` (Atom) ids must be absolute IRIs; JSON Feed takes any text.
    TFeedDerivations(const TSavedFeed& feed, bool iriIds);

    const std::string& FeedId() const noexcept { return FeedId_; }
    // RFC 3339.
    const std::string& Updated() const noexcept { return Updated_; }
    // The id of the item at that index: called for each item written, in
    // order (an id is unique among those handed out before it). The view
    // lives as long as the item and this object.
    std::string_view EntryId(int itemIndex, const TRSSItem& item);
    const TPerson& FeedAuthor() const noexcept { return FeedAuthor_; }
    // Where the author comes from: managingEditor, or dc:creator (whose
    // element a format that writes the author no longer needs), or neither.
    const TExtensionElement* FeedAuthorElement() const noexcept { return FeedAuthorElement_; }
    bool FeedAuthorGiven() const noexcept { return FeedAuthorGiven_; }

    // The item's author, and the dc:creator element it was taken from (null
    // for the author element or none).
    struct TItemAuthor {
        std::optional<TPerson> Person;
        const TExtensionElement* Element = nullptr;
    };
    static TItemAuthor ItemAuthor(const TRSSItem& item);
    // The same with the item's first dc:creator found already (or null).
    static TItemAuthor ItemAuthor(const TRSSItem& item, const TExtensionElement* creator);

    // The first element of that name in the list that holds text alone (no
    // attributes, no child elements), or null.
    static const TExtensionElement* PlainText(const TExtensionElements& extensions, std::string_view uri,
                                              std::string_view local) noexcept;

private:
    std::string FeedId_;
    std::string Updated_;
    bool IriIds_;
    std::string TagStart_;
    // The ids handed out: an open-addressing set of views, which a save of
    // many items fills without a node for each.
    class TTaken {
    public:
        void Reserve(std::size_t count);
        bool Insert(std::string_view id); // false when it is there already
    private:
        struct TSlot {
            std::string_view Id; // a null data() is a free slot
            std::size_t Hash;
        };
        std::vector<TSlot> Slots_;
        std::size_t Used_ = 0;
    };
    TTaken Taken_;
    std::deque<std::string> Made_; // the tag: URIs, which stay where they are
    TPerson FeedAuthor_;
    const TExtensionElement* FeedAuthorElement_ = nullptr;
    bool FeedAuthorGiven_ = false;
};

// An IRI with a scheme (RFC 3987): what Atom wants of an id. A guid or a
// link that is none is not taken for one.
bool IsAbsoluteIRI(std::string_view text) noexcept;

// A required text that the model holds only as its placeholder is left out.
bool IsPlaceholder(std::string_view text) noexcept;

} // namespace corvane
