// The Podcasting 2.0 tags with attributes and children, read and written
// through one table of attribute names per tag.
#include <corvane/modules/Podcast.h>

#include <initializer_list>

#include <corvane/model/NamespaceVariants.h>
#include <corvane/model/PodcastGuid.h>
#include <corvane/modules/ModuleNumbers.h>

namespace corvane {

namespace {

// One row of a tag's table: an attribute name paired with the member that holds its value. Read
// and Write walk the same rows, so a row added here works in both directions, and a wrong name is
// wrong in both. The rows' order is also the order in which Write sets the attributes.
template <class T> struct TField {
    const char* Attribute; // nullptr: the element's text
    std::string T::*Member;
};
// An initializer_list does not own its rows. The tables below are variables at namespace scope, so
// their rows live as long as the program; a list returned from a function would refer to rows
// already gone.
template <class T> using TFields = std::initializer_list<TField<T>>;

// Fills only the members that have a row. Those without one, such as the vectors of children, come
// back empty for the caller to fill. T is deduced from the table passed in.
template <class T> T Read(const TExtensionElement& e, TFields<T> fields)
{
    T value{};
    for (const TField<T>& f : fields) value.*f.Member = f.Attribute ? e.Attribute(f.Attribute) : e.Text();
    return value;
}

// The reverse of Read, for an element the caller has just appended. An empty text is skipped, so
// SetText is not called for it. Members without a row are not written, so callers add child
// elements themselves.
template <class T> void Write(TExtensionElement& e, const T& value, TFields<T> fields)
{
    for (const TField<T>& f : fields) {
        if (f.Attribute) SetTextAttribute(e, f.Attribute, value.*f.Member);
        else if (!(value.*f.Member).empty()) e.SetText(value.*f.Member);
    }
}

// One value per element, in the elements' order; no elements give an empty vector. The pointers
// are dereferenced unchecked, so none may be null.
template <class T> std::vector<T> ReadAll(const std::vector<const TExtensionElement*>& elements, TFields<T> fields)
{
    std::vector<T> values;
    values.reserve(elements.size());
    for (const TExtensionElement* e : elements) values.push_back(Read(*e, fields));
    return values;
}

// Searches the children of one element, where TPodcastView's Elements serves the tags at the top.
std::vector<const TExtensionElement*> PodcastChildren(const TExtensionElement& e, std::string_view name)
{
    return FindAllInModule(e.Children(), Namespaces::Podcast, name);
}

using S = TPodcastSoundbite;
// With these rows a startTime of "73.0", a duration of "60.0" and the text "Intro" become
// StartTime, Duration and Title, and AddSoundbite writes them back to the same places.
const TFields<S> SoundbiteFields = {{"startTime", &S::StartTime}, {"duration", &S::Duration}, {nullptr, &S::Title}};
using L = TPodcastLocation;
const TFields<L> LocationFields = {
    {"geo", &L::Geo}, {"osm", &L::OSM}, {"rel", &L::Rel}, {"country", &L::Country}, {nullptr, &L::Name}};
using Lic = TPodcastLicense;
const TFields<Lic> LicenseFields = {{"url", &Lic::URL}, {nullptr, &Lic::Identifier}};
using Tr = TPodcastTrailer;
const TFields<Tr> TrailerFields = {{"url", &Tr::URL}, {"pubdate", &Tr::PubDate}, {"length", &Tr::Length}, {"type", &Tr::Type}, {"season", &Tr::Season}, {nullptr, &Tr::Title}};
using Src = TPodcastSource;
const TFields<Src> SourceFields = {{"uri", &Src::URI}, {"contentType", &Src::ContentType}};
using In = TPodcastIntegrity;
const TFields<In> IntegrityFields = {{"type", &In::Type}, {"value", &In::Value}};
using AE = TPodcastAlternateEnclosure;
// Sources and Integrity have no row because they are child elements; AlternateEnclosures and
// AddAlternateEnclosure handle them.
const TFields<AE> AlternateEnclosureFields = {
    {"type", &AE::Type}, {"length", &AE::Length}, {"bitrate", &AE::Bitrate}, {"height", &AE::Height}, {"lang", &AE::Lang}, {"title", &AE::Title}, {"rel", &AE::Rel}, {"codecs", &AE::Codecs}, {"default", &AE::Default}};
using VR = TPodcastValueRecipient;
// Shared by the recipients directly under a value and those inside a valueTimeSplit, so a change
// here affects both.
const TFields<VR> RecipientFields = {{"name", &VR::Name}, {"customKey", &VR::CustomKey}, {"customValue", &VR::CustomValue}, {"type", &VR::Type}, {"address", &VR::Address}, {"split", &VR::Split}, {"fee", &VR::Fee}};
using RI = TPodcastRemoteItem;
// Serves four places: remoteItem on its own, in a podroll, in a publisher and in a valueTimeSplit.
const TFields<RI> RemoteItemFields = {
    {"feedGuid", &RI::FeedGuid}, {"feedUrl", &RI::FeedURL}, {"itemGuid", &RI::ItemGuid}, {"medium", &RI::Medium}};
using TS = TPodcastValueTimeSplit;
// The split's own recipients and its remote item are children, added by Values and AddValue.
const TFields<TS> TimeSplitFields = {{"startTime", &TS::StartTime},
                                     {"duration", &TS::Duration},
                                     {"remoteStartTime", &TS::RemoteStartTime},
                                     {"remotePercentage", &TS::RemotePercentage}};
using V = TPodcastValue;
const TFields<V> ValueFields = {{"type", &V::Type}, {"method", &V::Method}, {"suggested", &V::Suggested}};
using UF = TPodcastUpdateFrequency;
const TFields<UF> UpdateFrequencyFields = {
    {"complete", &UF::Complete}, {"dtstart", &UF::DTStart}, {"rrule", &UF::RRule}, {nullptr, &UF::Text}};
using B = TPodcastBlock;
const TFields<B> BlockFields = {{"id", &B::Id}, {nullptr, &B::Value}};
using Tx = TPodcastTxt;
const TFields<Tx> TxtFields = {{"purpose", &Tx::Purpose}, {nullptr, &Tx::Text}};
using C = TPodcastChat;
const TFields<C> ChatFields = {{"server", &C::Server}, {"protocol", &C::Protocol}, {"accountId", &C::AccountId}, {"space", &C::Space}};
using SI = TPodcastSocialInteract;
const TFields<SI> SocialInteractFields = {{"uri", &SI::URI},
                                          {"protocol", &SI::Protocol},
                                          {"accountId", &SI::AccountId},
                                          {"accountUrl", &SI::AccountURL},
                                          {"priority", &SI::Priority}};
using CL = TPodcastContentLink;
const TFields<CL> ContentLinkFields = {{"href", &CL::Href}, {nullptr, &CL::Text}};
using LI = TPodcastLiveItem;
// Only the attributes. Title, guid and enclosure are children in no namespace, and the content
// links are children in the podcast namespace.
const TFields<LI> LiveItemFields = {{"status", &LI::Status}, {"start", &LI::Start}, {"end", &LI::End}};

// The text of a child in no namespace (an item's own elements in a liveItem).
std::string CoreChildText(const TExtensionElement& e, std::string_view name)
{
    const TExtensionElement* child = e.Children().Find("", name);
    // A missing child and one with empty text both give "", so callers cannot tell them apart.
    return child ? child->Text() : std::string();
}

} // namespace

// The values are copies: changing one does not change the feed. The same holds for the other
// readers below.
std::vector<TPodcastSoundbite> TPodcastView::Soundbites() const { return ReadAll(Elements("soundbite"), SoundbiteFields); }
std::vector<TPodcastLocation> TPodcastView::Locations() const { return ReadAll(Elements("location"), LocationFields); }
std::vector<TPodcastTrailer> TPodcastView::Trailers() const { return ReadAll(Elements("trailer"), TrailerFields); }
std::vector<TPodcastTxt> TPodcastView::Txts() const { return ReadAll(Elements("txt"), TxtFields); }
std::vector<TPodcastRemoteItem> TPodcastView::RemoteItems() const { return ReadAll(Elements("remoteItem"), RemoteItemFields); }
std::vector<TPodcastBlock> TPodcastView::Blocks() const { return ReadAll(Elements("block"), BlockFields); }
std::vector<TPodcastSocialInteract> TPodcastView::SocialInteracts() const
{
    return ReadAll(Elements("socialInteract"), SocialInteractFields);
}

TPodcastLicense TPodcastView::License() const
{
    const TExtensionElement* e = Element("license");
    // Without the tag every member is "", which lets callers test Identifier instead of a pointer.
    return e ? Read(*e, LicenseFields) : TPodcastLicense{};
}

TPodcastUpdateFrequency TPodcastView::UpdateFrequency() const
{
    const TExtensionElement* e = Element("updateFrequency");
    return e ? Read(*e, UpdateFrequencyFields) : TPodcastUpdateFrequency{};
}

TPodcastChat TPodcastView::Chat() const
{
    const TExtensionElement* e = Element("chat");
    return e ? Read(*e, ChatFields) : TPodcastChat{};
}

std::vector<TPodcastRemoteItem> TPodcastView::Podroll() const
{
    const TExtensionElement* e = Element("podroll");
    // Only the remote items inside the podroll; RemoteItems asks for the ones that stand on their
    // own.
    return e ? ReadAll(PodcastChildren(*e, "remoteItem"), RemoteItemFields) : std::vector<TPodcastRemoteItem>{};
}

TPodcastRemoteItem TPodcastView::Publisher() const
{
    const TExtensionElement* e = Element("publisher");
    // Either level may be missing, the publisher or the remoteItem in it, and both cases end in an
    // empty value.
    const TExtensionElement* item = e ? FindInModule(e->Children(), Namespaces::Podcast, "remoteItem") : nullptr;
    return item ? Read(*item, RemoteItemFields) : TPodcastRemoteItem{};
}

std::vector<TPodcastAlternateEnclosure> TPodcastView::AlternateEnclosures() const
{
    std::vector<TPodcastAlternateEnclosure> enclosures;
    for (const TExtensionElement* e : Elements("alternateEnclosure")) {
        // The reference holds only until the next emplace_back may move the vector's contents, so
        // the children are filled in during the same pass.
        TPodcastAlternateEnclosure& enclosure = enclosures.emplace_back(Read(*e, AlternateEnclosureFields));
        enclosure.Sources = ReadAll(PodcastChildren(*e, "source"), SourceFields);
        // Without this child Integrity keeps its empty strings, and an empty Type is what makes
        // AddAlternateEnclosure leave the child out.
        if (const TExtensionElement* integrity = FindInModule(e->Children(), Namespaces::Podcast, "integrity"))
            enclosure.Integrity = Read(*integrity, IntegrityFields);
    }
    return enclosures;
}

std::vector<TPodcastValue> TPodcastView::Values() const
{
    std::vector<TPodcastValue> values;
    // Three levels are read: the value, its time splits, and the recipients or remote item of each
    // split.
    for (const TExtensionElement* e : Elements("value")) {
        TPodcastValue& value = values.emplace_back(Read(*e, ValueFields));
        value.Recipients = ReadAll(PodcastChildren(*e, "valueRecipient"), RecipientFields);
        for (const TExtensionElement* s : PodcastChildren(*e, "valueTimeSplit")) {
            // Growing TimeSplits does not move the value itself, so both references stay good
            // through this pass.
            TPodcastValueTimeSplit& split = value.TimeSplits.emplace_back(Read(*s, TimeSplitFields));
            split.Recipients = ReadAll(PodcastChildren(*s, "valueRecipient"), RecipientFields);
            if (const TExtensionElement* remote = FindInModule(s->Children(), Namespaces::Podcast, "remoteItem"))
                split.RemoteItem = Read(*remote, RemoteItemFields);
        }
    }
    return values;
}

std::vector<TPodcastLiveItem> TPodcastView::LiveItems() const
{
    std::vector<TPodcastLiveItem> items;
    for (const TExtensionElement* e : Elements("liveItem")) {
        TPodcastLiveItem& item = items.emplace_back(Read(*e, LiveItemFields));
        item.Title = CoreChildText(*e, "title");
        item.Guid = CoreChildText(*e, "guid");
        // The enclosure is one child spread over three members; without it all three stay "".
        if (const TExtensionElement* enclosure = e->Children().Find("", "enclosure")) {
            item.EnclosureURL = enclosure->Attribute("url");
            item.EnclosureType = enclosure->Attribute("type");
            item.EnclosureLength = enclosure->Attribute("length");
        }
        item.ContentLinks = ReadAll(PodcastChildren(*e, "contentLink"), ContentLinkFields);
    }
    return items;
}

std::string TPodcastView::GuidForFeedURL(std::string_view feedURL) { return PodcastGuidForFeedURL(feedURL); }

// An attribute of the tag already there; "" removes it. Without the tag there
// is nothing to qualify.
static void SetQualifier(TExtensionElements& list, std::string_view localName, std::string_view attribute, std::string value)
{
    TExtensionElement* e = FindInModule(list, Namespaces::Podcast, localName);
    if (!e) return;
    // Tested before the move below, which leaves the string's content unspecified.
    if (value.empty()) e->RemoveAttribute(attribute);
    else e->SetAttribute(attribute, std::move(value));
}

// The season tag has to be there before this call; otherwise the name is dropped without an error.
// SetEpisodeDisplay depends on the episode tag in the same way.
void TPodcast::SetSeasonName(std::string name) { SetQualifier(Writable(), "season", "name", std::move(name)); }
void TPodcast::SetEpisodeDisplay(std::string display) { SetQualifier(Writable(), "episode", "display", std::move(display)); }

// The Add methods append without looking at what is there: adding the same value twice gives two
// elements, and an empty value still gives one.
void TPodcast::AddSoundbite(const TPodcastSoundbite& soundbite) { Write(Append("soundbite"), soundbite, SoundbiteFields); }
void TPodcast::AddLocation(const TPodcastLocation& location) { Write(Append("location"), location, LocationFields); }
void TPodcast::AddTrailer(const TPodcastTrailer& trailer) { Write(Append("trailer"), trailer, TrailerFields); }
void TPodcast::AddTxt(const TPodcastTxt& txt) { Write(Append("txt"), txt, TxtFields); }
void TPodcast::AddRemoteItem(const TPodcastRemoteItem& item) { Write(Append("remoteItem"), item, RemoteItemFields); }
void TPodcast::AddBlock(const TPodcastBlock& block) { Write(Append("block"), block, BlockFields); }
void TPodcast::AddSocialInteract(const TPodcastSocialInteract& interact)
{
    Write(Append("socialInteract"), interact, SocialInteractFields);
}

void TPodcast::SetLicense(const TPodcastLicense& license)
{
    // Removing first makes this a replacement. The identifier decides whether a tag follows: a
    // license with only a URL removes the old tag and writes none.
    RemoveAll("license");
    if (!license.Identifier.empty()) Write(Append("license"), license, LicenseFields);
}

void TPodcast::SetUpdateFrequency(const TPodcastUpdateFrequency& frequency)
{
    RemoveAll("updateFrequency");
    // Text is what counts here: a frequency with an RRule but no Text only clears the tag.
    if (!frequency.Text.empty()) Write(Append("updateFrequency"), frequency, UpdateFrequencyFields);
}

void TPodcast::SetChat(const TPodcastChat& chat)
{
    RemoveAll("chat");
    // A chat without a server clears the tag, whatever its other members hold.
    if (!chat.Server.empty()) Write(Append("chat"), chat, ChatFields);
}

// Podroll reads a single podroll element, so the items have to gather in one rather than each get
// its own.
void TPodcast::AddToPodroll(const TPodcastRemoteItem& item) { Write(AppendChild(Ensure("podroll"), "remoteItem"), item, RemoteItemFields); }

void TPodcast::SetPublisher(const TPodcastRemoteItem& item)
{
    RemoveAll("publisher");
    // FeedGuid decides; an item with only a FeedURL clears the publisher. Append is enough here,
    // since RemoveAll has just taken away any earlier one.
    if (!item.FeedGuid.empty()) Write(AppendChild(Append("publisher"), "remoteItem"), item, RemoteItemFields);
}

void TPodcast::AddAlternateEnclosure(const TPodcastAlternateEnclosure& enclosure)
{
    TExtensionElement& e = Append("alternateEnclosure");
    Write(e, enclosure, AlternateEnclosureFields);
    for (const TPodcastSource& source : enclosure.Sources) Write(AppendChild(e, "source"), source, SourceFields);
    // Type decides whether the child is written; a Value alone is not.
    if (!enclosure.Integrity.Type.empty()) Write(AppendChild(e, "integrity"), enclosure.Integrity, IntegrityFields);
}

void TPodcast::AddValue(const TPodcastValue& value)
{
    TExtensionElement& e = Append("value");
    Write(e, value, ValueFields);
    for (const TPodcastValueRecipient& recipient : value.Recipients) Write(AppendChild(e, "valueRecipient"), recipient, RecipientFields);
    // Each split is finished, children included, before the next is appended, so the order of
    // TimeSplits is kept.
    for (const TPodcastValueTimeSplit& split : value.TimeSplits) {
        TExtensionElement& s = AppendChild(e, "valueTimeSplit");
        Write(s, split, TimeSplitFields);
        for (const TPodcastValueRecipient& recipient : split.Recipients) Write(AppendChild(s, "valueRecipient"), recipient, RecipientFields);
        // Checked independently of the recipients: a split that has both gets both, and one
        // without a FeedGuid gets no remoteItem.
        if (!split.RemoteItem.FeedGuid.empty()) Write(AppendChild(s, "remoteItem"), split.RemoteItem, RemoteItemFields);
    }
}

void TPodcast::AddLiveItem(const TPodcastLiveItem& item)
{
    TExtensionElement& e = Append("liveItem");
    Write(e, item, LiveItemFields);
    // These children go in with an empty namespace because LiveItems looks them up that way; in
    // the podcast namespace they would not be found again.
    if (!item.Title.empty()) e.Children().Add("", "title").SetText(item.Title);
    if (!item.Guid.empty()) e.Children().Add("", "guid").SetText(item.Guid);
    // The URL decides for all three members: a length or type without it is not written.
    if (!item.EnclosureURL.empty()) {
        TExtensionElement& enclosure = e.Children().Add("", "enclosure");
        enclosure.SetAttribute("url", item.EnclosureURL);
        SetTextAttribute(enclosure, "length", item.EnclosureLength);
        SetTextAttribute(enclosure, "type", item.EnclosureType);
    }
    for (const TPodcastContentLink& link : item.ContentLinks) Write(AppendChild(e, "contentLink"), link, ContentLinkFields);
}

} // namespace corvane
