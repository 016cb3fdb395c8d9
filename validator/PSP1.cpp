// The Podcast Standards Project's PSP-1: what it requires is an error, what
// it recommends a warning, and what it says of its situational tags an info.
#include <charconv>
#include <initializer_list>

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
using S = TFindingSeverity;

// The iTunes tags of a list that PSP-1 requires or recommends.
void Wanted(TChecker& checker, const TExtensionElements& ext, const std::string& path, std::initializer_list<const char*> names, S severity)
{
    // Each missing name gets a finding of its own, so one call can add several. Only presence is
    // asked here: a tag that is there with a blank or wrong value passes, and its value is left to
    // ValueSet. The severity also picks the wording, "requires" for an error and "recommends" for
    // the rest.
    for (const char* name : names)
        if (!FindInModule(ext, Namespaces::ITunes, name))
            checker.Add(severity, MissingPodcastElement,
                        Format(severity == S::Error ? Msg::PSP1Needs : Msg::PSP1Recommends, "itunes:" + std::string(name)),
                        PathOf(path, "itunes", name));
}

// A tag of the module whose value, when it is there, is one of `values`.
void ValueSet(TChecker& checker, const TExtensionElements& ext, const std::string& path, std::string_view name,
              std::initializer_list<std::string_view> values, const char* shown, S severity)
{
    // ModuleText gives the text already trimmed, so blanks around a value do no harm, but the
    // comparison is exact in case: "Yes" passes where "yes" gets a finding.
    const std::optional<TModuleValue> value = ModuleText(ext, Namespaces::ITunes, name);
    // An absent tag is no finding here. Where a tag must be there, a call of Wanted says so, and
    // the two never report the same tag.
    if (!value) return;
    for (std::string_view v : values)
        if (value->Text == v) return;
    // A tag that is there but blank gets here too, since the empty text equals none of the values.
    checker.Add(severity, InvalidPodcastValue, Format(Msg::PSP1Values, "itunes:" + std::string(name), shown, value->Text),
                PathOf(path, "itunes", name), value->Line);
}

// Adds an info when the tag is there and its text is not a whole number of 1 or more.
void NotZero(TChecker& checker, const TExtensionElements& ext, const std::string& path, std::string_view name)
{
    const std::optional<TModuleValue> value = ModuleText(ext, Namespaces::ITunes, name);
    if (!value) return;
    const std::string& text = value->Text;
    long long number = 0;
    // from_chars stops at the first character that is no digit, so the end is compared as well:
    // "1.5" parses as 1 but ends at the point and is reported. An empty text or a number too large
    // for long long comes back as an error, while "0" and "-2" parse whole and fail on number <=
    // 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number <= 0)
        checker.Info(InvalidPodcastValue, Format(Msg::PSP1NotZero, "itunes:" + std::string(name), text), PathOf(path, "itunes", name),
                     value->Line);
}

// Judges the upper limit only, so an empty text passes. The finding's place is the path itself,
// which also stands in the message.
void Length(TChecker& checker, const std::string& text, std::size_t most, const char* unit, const std::string& path, S severity)
{
    // Characters are counted as UTF-8 lead bytes; bytes as they are.
    std::size_t size = text.size();
    // The unit is both printed and the switch for how to count: only the exact word "characters"
    // counts characters, any other word counts bytes.
    if (std::string_view(unit) == "characters") {
        size = 0;
        // The bytes that continue a UTF-8 character are 10xxxxxx and give 0x80 under the mask. An
        // e with an acute accent is C3 A9: C3 counts, A9 does not, so the size is 1.
        for (const char c : text) size += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    // The limit itself is allowed: a title of 255 characters passes and one of 256 is reported.
    if (size > most)
        checker.Add(severity, TooLong, Format(Msg::PSP1TooLong, static_cast<int>(most), unit, path, static_cast<int>(size)), path);
}

} // namespace

void CheckPSP1Channel(TChecker& checker, const TRSSChannel& channel)
{
    const std::string path = "rss/channel";
    const TExtensionElements& ext = channel.Extensions();
    bool self = false;
    // A channel may hold several atom:link elements, for a hub or a next page say, so one with rel
    // "self" anywhere among them is enough.
    for (const TExtensionElement* link : FindAllInModule(ext, Namespaces::Atom, "link"))
        self = self || link->Attribute("rel") == "self";
    if (!self) checker.Error(MissingAtomSelfLink, Format(Msg::PSP1Needs, "an atom:link with rel=\"self\""), path);
    const TRSSChannelOpt& opt = channel.Optional();
    // The error needs both, langX and no text in XLang. Any text there counts as a language, and
    // its form is not judged here.
    if (opt.Language() == langX && opt.XLang().empty())
        checker.Error(MissingPodcastElement, Format(Msg::PSP1Needs, Const::ElLanguage), path + "/language");
    // The two calls split the work on explicit: Wanted reports it when it is absent, ValueSet when
    // its value is neither true nor false.
    Wanted(checker, ext, path, {"category", "explicit", "image"}, S::Error);
    ValueSet(checker, ext, path, "explicit", {"true", "false"}, "true or false", S::Error);
    Length(checker, channel.Required().Desc(), 4000, "bytes", path + "/description", S::Error);
    Length(checker, channel.Required().Title(), 255, "characters", path + "/title", S::Error);
    // These two are of the podcast module, where Wanted does not look, so the loop does the same
    // for that namespace.
    for (const char* name : {"locked", "guid"})
        if (!FindInModule(ext, Namespaces::Podcast, name))
            checker.Warning(MissingPodcastElement, Format(Msg::PSP1Recommends, "podcast:" + std::string(name)), PathOf(path, "podcast", name));
    Wanted(checker, ext, path, {"author"}, S::Warning);
    // No call of Wanted names type, complete or block, so leaving them out is no finding and only
    // a value outside the set is an info.
    ValueSet(checker, ext, path, "type", {"episodic", "serial"}, "episodic or serial", S::Info);
    ValueSet(checker, ext, path, "complete", {"Yes"}, "Yes", S::Info);
    ValueSet(checker, ext, path, "block", {"Yes"}, "Yes", S::Info);
}

void CheckPSP1Item(TChecker& checker, const TRSSItem& item, const std::string& path)
{
    const TExtensionElements& ext = item.Extensions();
    // The title gets one finding at most: an empty one is missing, and only one with text is
    // measured.
    if (item.Title().empty()) checker.Error(MissingPodcastElement, Format(Msg::PSP1Needs, "an episode title"), path + "/title");
    else Length(checker, item.Title(), 255, "characters", path + "/title", S::Error);
    if (!item.Enclosure().Include()) checker.Error(MissingEnclosure, Msg::NoEnclosure, path);
    if (!item.GUID().Include()) checker.Error(MissingGuid, Format(Msg::PSP1Needs, "a guid"), path);
    if (item.Link().empty()) checker.Warning(MissingPodcastElement, Format(Msg::PSP1Recommends, "a link"), path + "/link");
    if (!item.PubDate().Modified()) checker.Warning(MissingPodcastElement, Format(Msg::PSP1Recommends, "a pubDate"), path + "/pubDate");
    if (item.Description().empty())
        checker.Warning(MissingPodcastElement, Format(Msg::PSP1Recommends, "a description"), path + "/description");
    else Length(checker, item.Description(), 4000, "bytes", path + "/description", S::Warning);
    // What the channel needs as errors, explicit and image, is only a warning on an episode.
    Wanted(checker, ext, path, {"duration", "image", "explicit"}, S::Warning);
    ValueSet(checker, ext, path, "explicit", {"true", "false"}, "true or false", S::Warning);
    NotZero(checker, ext, path, "episode");
    NotZero(checker, ext, path, "season");
    ValueSet(checker, ext, path, "episodeType", {"full", "trailer", "bonus"}, "full, trailer or bonus", S::Info);
    ValueSet(checker, ext, path, "block", {"Yes"}, "Yes", S::Info);
}

} // namespace corvane::validation
