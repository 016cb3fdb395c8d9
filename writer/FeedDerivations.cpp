/*
 * Derives the ids, the date and the authors that other feed formats require from a saved feed. The
 * constructor settles the feed's own values at once and prepares the start of the made-up ids and
 * the set of ids in use. EntryId then runs item by item and records in that set what it hands out,
 * so its answers depend on the order of the calls. The author functions are static and share no
 * state with it. Texts are tested for blankness with Trimmed throughout, but ids are returned as
 * they stand, untrimmed.
 */
#include <corvane/writer/FeedDerivations.h>

#include <cstdint>
#include <functional>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/writer/RFC3339Date.h>

namespace corvane {

namespace {

// The tag: URIs' date: fixed, so that an id never changes from save to save.
constexpr std::string_view TagDate = ",2000:";
constexpr std::string_view TagHostFallback = "corvane.invalid";

// Strips spaces and tabs only, so a text of line breaks does not count as blank. The result is a
// view into `s` and must not outlive it.
std::string_view Trimmed(std::string_view s) noexcept
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// 64-bit FNV-1a, with the multiplication wrapping modulo 2^64. std::hash would not do for ids that
// are saved, since its values may differ between library implementations.
std::uint64_t Fnv1a(std::string_view text) noexcept
{
    std::uint64_t hash = 14695981039346656037ULL;
    // Read as unsigned char, so that bytes from 0x80 up are not sign-extended and the hash is the
    // same on every platform.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string Hex(std::uint64_t value)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the last digit backwards; the zeros already there pad the rest, so the length is
    // 16 for any value: 255 gives "00000000000000ff".
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = Digits[value & 15];
    return out;
}

bool IsHostChar(char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The host of an absolute URL, lower case, or the fallback.
std::string HostOf(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    if (scheme != std::string_view::npos) {
        std::string_view rest = url.substr(scheme + 3);
        rest = rest.substr(0, rest.find_first_of("/?#"));
        if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
        rest = rest.substr(0, rest.find(':'));
        std::string host;
        for (char c : rest) {
            // One character outside the ASCII host set gives up the whole host: a bracketed IPv6
            // address or an unencoded international name ends in the fallback.
            if (!IsHostChar(c)) return std::string(TagHostFallback);
            host += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        if (!host.empty()) return host;
    }
    return std::string(TagHostFallback);
}

std::string SelfLink(const TExtensionElements& extensions)
{
    for (int i = 0; i < extensions.Count(); ++i) {
        const TExtensionElement& e = extensions.Items(i);
        if (e.NamespaceURI() == Namespaces::Atom && e.LocalName() == "link" && e.FindAttribute("rel") == "self") {
            std::string href = e.Attribute("href");
            // A self link with a blank href does not end the search; a later one may still serve.
            if (!Trimmed(href).empty()) return href;
        }
    }
    return {};
}

} // namespace

bool IsAbsoluteIRI(std::string_view text) noexcept
{
    const std::size_t colon = text.find(':');
    // There must be something on both sides of the first colon: ":x", "mailto:" and a text without
    // a colon all fail. It also makes text[0] valid below.
    if (colon == 0 || colon == std::string_view::npos || colon + 1 == text.size()) return false;
    const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!alpha(text[0])) return false;
    for (char c : text.substr(1, colon - 1))
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    // Unsigned, so that the bytes of UTF-8 sequences are above ' ' and pass; as signed char they
    // would be negative and be refused as control characters.
    for (unsigned char c : text.substr(colon + 1)) {
        switch (c) {
        case '<':
        case '>':
        case '"':
        case '{':
        case '}':
        case '|':
        case '\\':
        case '^':
        case '`':
        case 0x7F: return false;
        default:
            if (c <= ' ') return false;
        }
    }
    return true;
}

bool IsPlaceholder(std::string_view text) noexcept
{
    return text == Const::PlaceholderTitle || text == Const::PlaceholderLink || text == Const::PlaceholderDescription ||
           text == Const::PlaceholderUrl;
}

TPerson PersonOf(std::string_view contact)
{
    // The callers in this file test for a blank contact first; one would come out with an empty
    // name. On an empty view the searches find nothing, so back() is not reached.
    contact = Trimmed(contact);
    // "address (Name)"
    if (const std::size_t open = contact.find(" ("); open != std::string_view::npos && contact.back() == ')') {
        const std::string_view name = Trimmed(contact.substr(open + 2, contact.size() - open - 3));
        const std::string_view address = Trimmed(contact.substr(0, open));
        if (!name.empty() && address.find('@') != std::string_view::npos) return {std::string(name), std::string(address)};
    }
    // "Name <address>"
    if (const std::size_t open = contact.rfind('<'); open != std::string_view::npos && contact.back() == '>') {
        const std::string_view address = Trimmed(contact.substr(open + 1, contact.size() - open - 2));
        const std::string_view name = Trimmed(contact.substr(0, open));
        if (address.find('@') != std::string_view::npos)
            return {std::string(name.empty() ? address : name), std::string(address)};
    }
    // An '@' with no space makes a bare address, which is then both name and email; anything else
    // is a name alone, even with an '@' in it.
    const bool address = contact.find('@') != std::string_view::npos && contact.find(' ') == std::string_view::npos;
    return {std::string(contact), address ? std::string(contact) : std::string()};
}

const TExtensionElement* TFeedDerivations::PlainText(const TExtensionElements& extensions, std::string_view uri,
                                                     std::string_view local) noexcept
{
    const TExtensionElement* e = extensions.Find(uri, local);
    // Only the element that Find gives is judged: when it has attributes or children, no later one
    // of the same name is tried.
    if (!e || e->AttributeCount() > 0 || e->Children().Count() > 0) return nullptr;
    return e;
}

TFeedDerivations::TItemAuthor TFeedDerivations::ItemAuthor(const TRSSItem& item)
{
    return ItemAuthor(item, item.Extensions().Count() > 0 ? item.Extensions().Find(Namespaces::DublinCore, "creator") : nullptr);
}

TFeedDerivations::TItemAuthor TFeedDerivations::ItemAuthor(const TRSSItem& item, const TExtensionElement* creator)
{
    // A null Element tells the caller that no dc:creator was used up, so an element the item also
    // has is still there to be written.
    if (item.AuthorChanged() && !Trimmed(item.Author()).empty()) return {PersonOf(item.Author()), nullptr};
    // The same test as in PlainText, repeated because `creator` may come from the caller's own
    // lookup.
    if (creator && (creator->AttributeCount() > 0 || creator->Children().Count() > 0)) creator = nullptr;
    if (creator) {
        const std::string text = creator->Text();
        if (!Trimmed(text).empty()) return {TPerson{std::string(Trimmed(text)), {}}, creator};
    }
    return {};
}

TFeedDerivations::TFeedDerivations(const TSavedFeed& feed, bool iriIds) : IriIds_(iriIds)
{
    const auto usable = [iriIds](std::string_view id) { return iriIds ? IsAbsoluteIRI(id) : !Trimmed(id).empty(); };
    const TRSSChannel& channel = feed.Channel;
    const TRSSChannelOpt& opt = channel.Optional();
    const std::string link = channel.Required().Link();
    const bool hasLink = !IsPlaceholder(link);

    FeedId_ = SelfLink(channel.Extensions());
    // A placeholder link is never an id. With `iriIds` a relative link is refused too, and the
    // empty string leads on to the tag: URI.
    if (!usable(FeedId_)) FeedId_ = hasLink && usable(link) ? link : std::string();
    if (FeedId_.empty()) FeedId_ = "tag:" + std::string(TagHostFallback) + std::string(TagDate) + "feed-" + Hex(Fnv1a(channel.Required().Title()));

    const TRFC822DateTime* newest = opt.LastBuildDate().Modified() ? &opt.LastBuildDate() : nullptr;
    if (!newest) {
        // `best` counts only once `newest` is set, so a first date before 1970 is still taken. Of
        // equal dates the earliest item's stays.
        std::chrono::sys_time<std::chrono::milliseconds> best{};
        for (int i = 0; i < feed.Items.Count(); ++i) {
            const TRSSItem& item = feed.Items.Items(i);
            if (!IsWritten(item) || !item.PubDate().Modified()) continue;
            const auto at = item.PubDate().UTCTime();
            if (!newest || at > best) {
                newest = &item.PubDate();
                best = at;
            }
        }
    }
    Updated_ = newest ? RFC3339Text(*newest) : RFC3339Now();

    if (opt.ManagingEditorChanged() && !Trimmed(opt.ManagingEditor()).empty()) {
        FeedAuthor_ = PersonOf(opt.ManagingEditor());
        FeedAuthorGiven_ = true;
    } else if (const TExtensionElement* creator = PlainText(channel.Extensions(), Namespaces::DublinCore, "creator");
               creator && !Trimmed(creator->Text()).empty()) {
        FeedAuthor_ = {std::string(Trimmed(creator->Text())), {}};
        FeedAuthorElement_ = creator;
        FeedAuthorGiven_ = true;
    } else {
        // FeedAuthorGiven_ stays false here, which is how a caller tells the title from a real
        // author.
        FeedAuthor_ = {channel.Required().Title(), {}};
    }

    TagStart_ = "tag:" + HostOf(hasLink ? link : std::string()) + std::string(TagDate) + "item-";
    // EntryId adds one id per item at most, so with this room the set need not grow while the
    // items are written in turn.
    Taken_.Reserve(static_cast<std::size_t>(feed.Items.Count()));
}

void TFeedDerivations::TTaken::Reserve(std::size_t count)
{
    // The size stays a power of two, so that `& mask` can stand for a modulo: 100 ids need 200
    // slots and get 256.
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size <= Slots_.size()) return;
    std::vector<TSlot> old(size);
    old.swap(Slots_);
    Used_ = 0;
    const std::size_t mask = Slots_.size() - 1;
    for (const TSlot& slot : old) {
        if (!slot.Id.data()) continue;
        // The stored hash saves hashing the text again, and ids already in the set are distinct,
        // so the first free slot will do.
        std::size_t at = slot.Hash & mask;
        while (Slots_[at].Id.data()) at = (at + 1) & mask;
        Slots_[at] = slot;
        ++Used_;
    }
}

bool TFeedDerivations::TTaken::Insert(std::string_view id)
{
    // Keeps the table at most half full, so the probe below always meets a free slot and ends. It
    // also gives an empty table its first 16 slots before the mask is taken.
    if (2 * (Used_ + 1) > Slots_.size()) Reserve(Used_ + 1);
    const std::size_t mask = Slots_.size() - 1;
    const std::size_t hash = std::hash<std::string_view>()(id);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        TSlot& slot = Slots_[at];
        if (!slot.Id.data()) {
            slot = {id, hash};
            ++Used_;
            return true;
        }
        if (slot.Hash == hash && slot.Id == id) return false;
    }
}

std::string_view TFeedDerivations::EntryId(int itemIndex, const TRSSItem& item)
{
    const auto usable = [this](std::string_view id) { return IriIds_ ? IsAbsoluteIRI(id) : !Trimmed(id).empty(); };
    const TRSSItemGUID& guid = item.GUID();
    // Insert comes last in the condition because it records the id: a text that is not usable must
    // not be marked as taken.
    if (guid.Include() && usable(guid.GUID()) && Taken_.Insert(guid.GUID())) return guid.GUID();
    if (item.LinkChanged() && usable(item.Link()) && Taken_.Insert(item.Link())) return item.Link();
    // The position keeps items of the same title apart: the first item of a feed on news.example
    // gets "tag:news.example,2000:item-1-" and 16 hex digits. Moving or retitling the item changes
    // its id.
    Made_.push_back(TagStart_ + std::to_string(itemIndex + 1) + "-" + Hex(Fnv1a(item.Title())));
    // The set keeps a view of the stored string, which push_back on a deque does not move. In a
    // vector, growth could move short strings and leave the view dangling.
    Taken_.Insert(Made_.back());
    return Made_.back();
}

} // namespace corvane
