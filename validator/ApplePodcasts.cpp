// Apple Podcasts' published requirements for a show's feed: what Apple
// refuses is an error, what it recommends a warning.
#include <array>
#include <initializer_list>
#include <utility>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/model/Languages.h>
#include <corvane/model/NamespaceVariants.h>
#include <corvane/platform/Format.h>
#include <corvane/validator/Checker.h>
#include <corvane/validator/ValidationMessages.h>

namespace corvane::validation {

namespace {

using namespace FindingCode;
namespace Msg = ValidationMsg;

// Holds a show to Apple's feed requirements and reports each breach to the checker passed in.
// There are three entry points: one for the channel, one for an episode, and one that reads the
// findings of the load for namespace declarations the feed lacked. Channel and episode share the
// helpers for namespace spelling, the explicit value, dates and ASCII URLs, while categories are
// looked up in a fixed table. The checker remembers spellings and enclosure URLs between calls, so
// one checker has to serve all episodes of a feed for repeats to be noticed.
struct TCategory {
    std::string_view Name;
    // Refers to an array and does not own it. That works for entries written as braces in the
    // static table, whose arrays live as long as the table does. An empty list means that any
    // subcategory is refused.
    std::initializer_list<std::string_view> Subcategories;
};

// Apple's list, spelled and capitalised as Apple spells it.
const TCategory Categories[] = {
    {"Arts", {"Books", "Design", "Fashion & Beauty", "Food", "Performing Arts", "Visual Arts"}},
    {"Business", {"Careers", "Entrepreneurship", "Investing", "Management", "Marketing", "Non-Profit"}},
    {"Comedy", {"Comedy Interviews", "Improv", "Stand-Up"}},
    {"Education", {"Courses", "How To", "Language Learning", "Self-Improvement"}},
    {"Fiction", {"Comedy Fiction", "Drama", "Science Fiction"}},
    {"Government", {}},
    {"History", {}},
    {"Health & Fitness", {"Alternative Health", "Fitness", "Medicine", "Mental Health", "Nutrition", "Sexuality"}},
    {"Kids & Family", {"Education for Kids", "Parenting", "Pets & Animals", "Stories for Kids"}},
    {"Leisure", {"Animation & Manga", "Automotive", "Aviation", "Crafts", "Games", "Hobbies", "Home & Garden", "Video Games"}},
    {"Music", {"Music Commentary", "Music History", "Music Interviews"}},
    {"News", {"Business News", "Daily News", "Entertainment News", "News Commentary", "Politics", "Sports News", "Tech News"}},
    {"Religion & Spirituality", {"Buddhism", "Christianity", "Hinduism", "Islam", "Judaism", "Religion", "Spirituality"}},
    {"Science",
     {"Astronomy", "Chemistry", "Earth Sciences", "Life Sciences", "Mathematics", "Natural Sciences", "Nature", "Physics",
      "Social Sciences"}},
    {"Society & Culture", {"Documentary", "Personal Journals", "Philosophy", "Places & Travel", "Relationships"}},
    {"Sports",
     {"Baseball", "Basketball", "Cricket", "Fantasy Sports", "Football", "Golf", "Hockey", "Rugby", "Running", "Soccer", "Swimming",
      "Tennis", "Volleyball", "Wilderness", "Wrestling"}},
    {"Technology", {}},
    {"True Crime", {}},
    {"TV & Film", {"After Shows", "Film History", "Film Interviews", "Film Reviews", "TV Reviews"}},
};

// Compared exactly, so "Audio/MPEG" does not match. The size is written out and has to change with
// the list: too small does not compile, too large leaves empty entries.
constexpr std::array<std::string_view, 7> MediaTypes = {"audio/mpeg", "audio/x-m4a", "audio/mp4", "video/mp4",
                                                        "video/x-m4v", "video/quicktime", "application/pdf"};

// The cast matters where char is signed: the byte 0xC3 would be -61 there and pass as below 0x80.
// Empty text passes, and so does a percent-encoded URL.
bool IsASCII(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The itunes: elements of a list under a spelling of the namespace other than Apple's.
void CheckSpelling(TChecker& checker, const TExtensionElements& extensions, const std::string& path)
{
    for (int i = 0; i < extensions.Count(); ++i) {
        const TExtensionElement& e = extensions.Items(i);
        const std::string_view uri = e.NamespaceURI();
        // FirstMeeting records its key, so it comes last and is reached only by a variant
        // spelling. Each spelling is then reported once per checker, at the first element that
        // uses it. The "apple " in front keeps the key apart from one another check may record for
        // the same URI.
        if (uri != Namespaces::ITunes && Namespaces::ModuleOf(uri) == Namespaces::ITunes && checker.FirstMeeting("apple " + std::string(uri)))
            checker.Error(NamespaceVariant, Format(Msg::AppleNamespace, std::string(uri)), path + "/" + ShownName(e), e.Line());
    }
}

void CheckExplicit(TChecker& checker, const TExtensionElements& extensions, const std::string& path)
{
    const std::optional<TModuleValue> value = ModuleText(extensions, Namespaces::ITunes, "explicit");
    // The comparison is exact on trimmed text: " true " passes, while "True", "yes" and an empty
    // element are errors. A missing element is not reported here, as only the channel must have
    // one.
    if (value && value->Text != "true" && value->Text != "false")
        checker.Error(InvalidPodcastValue, Format(Msg::AppleExplicit, "itunes:explicit", value->Text), PathOf(path, "itunes", "explicit"),
                      value->Line);
}

void CheckCategories(TChecker& checker, const TExtensionElements& extensions, const std::string& path)
{
    TSteps steps(extensions);
    for (int i = 0; i < extensions.Count(); ++i) {
        const TExtensionElement* e = &extensions.Items(i);
        // Asked for every element, before the filter below, because TSteps counts positions as it
        // is called. Skipping an index would give later elements of the same name a wrong
        // position.
        const std::string step = steps.Next(i);
        if (e->LocalName() != "category" || !Namespaces::InModule(e->NamespaceURI(), Namespaces::ITunes)) continue;
        const std::string name = e->Attribute("text");
        const TCategory* found = nullptr;
        // Upper and lower case count, so "arts" is not found. Names occur once in the table, which
        // makes running on after a match harmless.
        for (const TCategory& c : Categories)
            if (c.Name == name) found = &c;
        const std::string at = path + "/" + step;
        if (!found) {
            checker.Error(InvalidItunesCategory, Format(Msg::AppleCategory, name), at, e->Line());
            // Without a known category there is no list to hold the subcategories to, so they are
            // passed over and the fault gives one finding.
            continue;
        }
        // A subcategory must belong to its own parent: "Hockey" is accepted inside "Sports" but
        // reported inside "Arts".
        for (const TExtensionElement* sub : FindAllInModule(e->Children(), Namespaces::ITunes, "category")) {
            const std::string subName = sub->Attribute("text");
            bool known = false;
            for (std::string_view s : found->Subcategories) known = known || s == subName;
            if (!known)
                checker.Error(InvalidItunesCategory, Format(Msg::AppleSubcategory, subName, name), at + "/" + ShownName(*sub), sub->Line());
        }
    }
}

// RFC 822 lets a date leave out the day of the week; Apple does not.
void CheckDayOfWeek(TChecker& checker, const TRFC822DateTime& date, const std::string& path)
{
    // A date that was never set is left alone, so this reports a date without its weekday and not
    // a missing date.
    if (date.Modified() && date.DayOfWeekMissing()) checker.Error(MissingDayOfWeek, Format(Msg::AppleDayOfWeek, path), path);
}

} // namespace

// The items go unused here, since episodes are checked one at a time by CheckAppleItem.
void CheckAppleChannel(TChecker& checker, const TRSSChannel& channel, const TRSSItems&)
{
    const std::string path = "rss/channel";
    const TExtensionElements& ext = channel.Extensions();
    CheckSpelling(checker, ext, path);
    const TExtensionElement* image = FindInModule(ext, Namespaces::ITunes, "image");
    // A missing image and one with an empty href give the same finding, without a line. The ASCII
    // test is reached only when there is an href to test.
    if (!image || image->Attribute("href").empty())
        checker.Error(MissingPodcastElement, Format(Msg::AppleNeeds, "itunes:image with its href"), PathOf(path, "itunes", "image"));
    else if (!IsASCII(image->Attribute("href")))
        checker.Error(NonASCIIURL, Format(Msg::AppleASCII, "itunes:image"), PathOf(path, "itunes", "image"), image->Line());
    // Absence is told here and bad values by the two calls below, which stay silent when the
    // element is missing, so one fault is not reported twice.
    for (const char* name : {"category", "explicit"})
        if (!FindInModule(ext, Namespaces::ITunes, name))
            checker.Error(MissingPodcastElement, Format(Msg::AppleNeeds, "itunes:" + std::string(name)), PathOf(path, "itunes", name));
    CheckExplicit(checker, ext, path);
    CheckCategories(checker, ext, path);
    const TRSSChannelOpt& opt = channel.Optional();
    // langX alone does not mean that the language is missing: any text in XLang is accepted, and
    // only an empty one is reported.
    if (opt.Language() == langX && opt.XLang().empty())
        checker.Error(MissingPodcastElement, Format(Msg::AppleNeeds, Const::ElLanguage), path + "/language");
    // The limit is in bytes, not characters: 4000 pass and 4001 do not. In UTF-8, 2001 letters "é"
    // take 4002 bytes and are refused.
    if (const std::size_t bytes = channel.Required().Desc().size(); bytes > 4000)
        checker.Error(TooLong, Format(Msg::AppleTooLong, "the description", static_cast<int>(bytes)), path + "/description");
    CheckDayOfWeek(checker, opt.PubDate(), path + "/pubDate");
    CheckDayOfWeek(checker, opt.LastBuildDate(), path + "/lastBuildDate");
    if (!IsASCII(channel.Required().Link()))
        checker.Error(NonASCIIURL, Format(Msg::AppleASCII, "link"), path + "/link");
    // A recommendation, hence a warning: the lint command fails a feed only for errors.
    if (!FindInModule(ext, Namespaces::ITunes, "author"))
        checker.Warning(MissingPodcastElement, Format(Msg::AppleRecommends, "itunes:author"), PathOf(path, "itunes", "author"));
}

// The path also identifies the episode when enclosure URLs are compared, so each episode needs a
// path of its own.
void CheckAppleItem(TChecker& checker, const TRSSItem& item, const std::string& path)
{
    const TExtensionElements& ext = item.Extensions();
    CheckSpelling(checker, ext, path);
    if (item.Title().empty()) checker.Error(MissingPodcastElement, Format(Msg::AppleNeeds, "an episode title"), path + "/title");
    CheckDayOfWeek(checker, item.PubDate(), path + "/pubDate");
    const TRSSItemEnclosure& enclosure = item.Enclosure();
    // Without an enclosure the checks of its length, type and URL are skipped, leaving one finding
    // on the item itself.
    if (!enclosure.Include()) {
        checker.Error(MissingEnclosure, Msg::NoEnclosure, path);
    } else {
        const std::string at = path + "/enclosure";
        if (enclosure.Length() <= 0) checker.Error(InvalidPodcastValue, Format(Msg::AppleLength, enclosure.Length()), at + "/@length");
        bool known = false;
        for (std::string_view type : MediaTypes) known = known || type == enclosure.EnclosureType();
        // An empty type is not reported as unsupported.
        if (!known && !enclosure.EnclosureType().empty())
            checker.Error(UnsupportedEnclosureType, Format(Msg::AppleMediaType, enclosure.EnclosureType()), at + "/@type");
        if (!IsASCII(enclosure.URL())) checker.Error(NonASCIIURL, Format(Msg::AppleASCII, "the enclosure url"), at + "/@url");
        // FirstWith stores the path for a new URL and otherwise returns the one stored before. If
        // episodes A, B and C share a URL, A gets its own path back and passes, while B and C are
        // both reported with A as the first user.
        if (const std::string first = checker.FirstWith("enclosure", enclosure.URL(), path); first != path)
            checker.Error(DuplicateEnclosureURL, Format(Msg::AppleReusedURL, first, enclosure.URL()), at + "/@url");
    }
    if (!item.GUID().Include()) checker.Error(MissingGuid, Format(Msg::AppleNeeds, "a guid that never changes"), path);
    // An episode may leave the element out; only a value that is present is checked.
    CheckExplicit(checker, ext, path);
}

void CheckAppleDeclarations(TChecker& checker, const TFindings& load)
{
    // Apple's requirements open with the declaration of both namespaces on
    // rss. The load's finding names the element (or attribute) that used the
    // prefix first, once per prefix.
    const std::pair<std::string_view, std::string_view> required[] = {{"itunes", Namespaces::ITunes}, {"content", Namespaces::Content}};
    // A lenient load binds these prefixes itself, so the elements no longer show that the
    // declaration was missing. The findings of the load still do, and those with other codes are
    // passed over.
    for (const TFinding& finding : load) {
        if (finding.Code != UndeclaredPrefix) continue;
        std::string_view step = finding.Path;
        // Cuts the path down to its last step: "rss/channel/itunes:author" has its last slash at
        // 11, so 12 characters go and "itunes:author" is left. The view points into the finding's
        // own path, which outlives it.
        step.remove_prefix(step.rfind('/') + 1); // npos + 1: all of it
        // An attribute's step starts with @, which would otherwise end up in the prefix and match
        // neither name.
        if (step.starts_with('@')) step.remove_prefix(1);
        const std::string_view prefix = step.substr(0, step.find(':'));
        // The finding's path names the declaration that rss should carry, while its line is that
        // of the element or attribute that first used the prefix.
        for (const auto& [name, uri] : required)
            if (prefix == name)
                checker.Error(UndeclaredPrefix, Format(Msg::AppleUndeclared, std::string(name), std::string(name), std::string(uri)),
                              "rss/@xmlns:" + std::string(name), finding.Line);
    }
}

} // namespace corvane::validation
