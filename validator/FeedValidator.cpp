// The checks of a validation: the channel's elements, then each item's, each
// with the known modules among its extensions, then what the chosen profile
// adds.
#include <corvane/validator/FeedValidator.h>

#include <string>
#include <unordered_map>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/DateForms.h>
#include <corvane/model/Extension.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/model/Languages.h>
#include <corvane/model/NamespaceVariants.h>
#include <corvane/model/TextForms.h>
#include <corvane/platform/Format.h>
#include <corvane/validator/Checker.h>
#include <corvane/validator/ValidationMessages.h>

namespace corvane {

namespace {

using namespace FindingCode;
using validation::TChecker;
namespace Msg = ValidationMsg;

constexpr const char* ChannelPath = "rss/channel";

// A core element and the module element that says the same.
struct TTwin {
    // False skips the pair, so a core element that was not given never counts as a duplicate.
    bool Present;
    // Used only to name the core element in the message; the finding itself points at the module
    // element.
    const char* Core;
    std::string_view Namespace;
    const char* Name;
};

// Runs the checks of one validation and writes what they find through Check_ into the caller's
// TFindings. Guids_ and the checker keep state from one call to the next, so a single instance has
// to see the channel and all of its items.
class TValidator {
public:
    TValidator(TValidationProfile profile, TFindings& findings) : Check_(profile, findings) {}

    void Channel(const TRSSChannel& channel, const TRSSItems& items);
    void Item(const TRSSItem& item, int number);
    // Turns findings of the load into Apple's errors. Holds is asked instead of comparing profiles
    // because vpPodcast takes in Apple's rules as well.
    void Load(const TFindings& load)
    {
        if (Check_.Holds(vpApple)) validation::CheckAppleDeclarations(Check_, load);
    }

private:
    // These two pass no line, as the model remembers none for core elements. Undefined and Twins
    // have an extension element at hand and call Check_ directly to hand on its Line().
    void Error(const char* code, std::string message, const std::string& path) { Check_.Error(code, std::move(message), path); }
    void Warning(const char* code, std::string message, const std::string& path) { Check_.Warning(code, std::move(message), path); }
    // An exact comparison: the podcast profiles do not take in the best practice warnings.
    bool BestPractice() const noexcept { return Check_.Profile() == vpBestPractice; }

    // Absence shows as the placeholder the getter supplies, so an empty string is not tested here,
    // and a feed whose real text equals the placeholder is told as missing too.
    void Required(const std::string& value, const char* placeholder, const char* code, const std::string& path)
    {
        if (value == placeholder) Error(code, Format(Msg::MissingRequired, path), path);
    }
    // An empty value passes, since most links are optional; where one is required, the caller
    // reports its absence separately.
    void Link(const std::string& value, const char* code, const std::string& path)
    {
        if (!value.empty() && !IsAbsoluteURL(value)) Error(code, Format(Msg::NotAbsoluteURL, path, value), path);
    }
    // Only a date that was set is looked at, and of it only the zone: a default date would
    // otherwise be reported for an element the feed does not have.
    void Date(const TRFC822DateTime& date, const std::string& path)
    {
        if (date.Modified() && !IsRFC822ZoneInAnyCase(date.TimeZone()))
            Error(InvalidRFC2822Date, Format(Msg::ZoneNotRFC822, path, date.TimeZone()), path);
    }
    // Gives at most one finding, the first that fits: blank, not a contact, markup in the name, no
    // real name. `set` tells an element given blank from one not given: "" with set true warns
    // NotBlank, with set false gives nothing. The form has to be tested before ContactName, so
    // that the name is taken from a value known to be a contact.
    void Contact(const std::string& value, bool set, const std::string& path)
    {
        if (!set) return;
        if (value.empty()) Warning(NotBlank, Format(Msg::Blank, path), path);
        else if (!IsEmailContact(value)) Error(InvalidContact, Format(Msg::NotContact, path, value), path);
        else if (const std::string_view name = ContactName(value); ContainsMarkup(name) || ContainsReference(name))
            Warning(ContainsHTML, Format(Msg::MarkupInName, path), path);
        else if (BestPractice() && !HasRealName(value))
            Warning(MissingRealName, Format(Msg::NoRealName, path, value), path);
    }
    void PlainText(const std::string& value, const std::string& path)
    {
        if (ContainsMarkup(value) || ContainsReference(value)) Warning(ContainsHTML, Format(Msg::MarkupInText, path), path);
    }
    // The two tests are independent, so a text can give one finding for a tag and one for an
    // attribute. Each names just the one its helper returned, however many the text holds.
    void Html(const std::string& value, const std::string& path)
    {
        if (const std::string_view tag = DangerousTag(value); !tag.empty())
            Warning(SecurityRisk, Format(Msg::DangerousElement, path, std::string(tag)), path);
        if (const std::string_view attribute = EventAttribute(value); !attribute.empty())
            Warning(SecurityRiskAttr, Format(Msg::DangerousAttribute, path, std::string(attribute)), path);
    }
    // `text` is a pointer to the getter to call, because channel and item categories are different
    // types whose getters have different names (Category and Title).
    template <class Categories, class Text> void CategoriesNotBlank(const Categories& categories, Text text, const std::string& path)
    {
        for (int i = 0; i < categories.Count(); ++i)
            if ((categories.Items(i).*text)().empty()) {
                // Positions count from 1 over the whole category list, blank or not: a blank at i
                // = 2 is told at category[3]. The number is given even when there is a single
                // category.
                const std::string at = path + "/category[" + std::to_string(i + 1) + "]";
                Warning(NotBlank, Format(Msg::Blank, at), at);
            }
    }
    // Kept elements in no namespace are elements RSS 2.0 does not define.
    void Undefined(const TExtensionElements& extensions, const char* parent, const std::string& path)
    {
        for (int i = 0; i < extensions.Count(); ++i) {
            const TExtensionElement& e = extensions.Items(i);
            // The path carries no position, so two undefined elements of one name share it; under
            // the podcast profiles TChecker::Add then folds them into one finding, at the line of
            // the first.
            if (e.NamespaceURI().empty())
                Check_.Error(UndefinedElement, Format(Msg::UndefinedElement, parent, std::string(e.LocalName())),
                             path + "/" + std::string(e.LocalName()), e.Line());
        }
    }
    // A core element beside the module element that says the same, in `code`.
    void Twins(std::initializer_list<TTwin> twins, const TExtensionElements& ext, const char* code, const std::string& path)
    {
        for (const TTwin& twin : twins) {
            if (!twin.Present) continue;
            const TExtensionElement* other = FindInModule(ext, twin.Namespace, twin.Name);
            if (!other) continue;
            // The finding is placed at the module element, which has a line to give, and shows it
            // under the prefix the document used.
            const std::string at = path + "/" + validation::ShownName(*other);
            Check_.Warning(code, Format(Msg::SameMeaning, at, path + "/" + twin.Core), at, other->Line());
        }
    }
    // An atom:link rel="alternate" (the default rel) to a web page says what
    // link says; one to another media type is another version, which RSS has
    // no element for.
    static bool HasAlternateLink(const TExtensionElements& ext)
    {
        // One matching link is enough. A link with neither rel nor type counts as a web page;
        // rel="alternate" with type="application/json" does not. The values are compared exactly,
        // case included.
        for (const TExtensionElement* link : FindAllInModule(ext, Namespaces::Atom, "link")) {
            const auto rel = link->FindAttribute("rel");
            const auto type = link->FindAttribute("type");
            if ((!rel || *rel == "alternate") && (!type || *type == "text/html" || *type == "application/xhtml+xml")) return true;
        }
        return false;
    }
    // `linked` says whether the core link was really given. The caller works it out, since an
    // absent link reads as a placeholder in a channel but as an empty string in an item.
    void AlternateLink(bool linked, const TExtensionElements& ext, const char* code, const std::string& path)
    {
        if (linked && HasAlternateLink(ext))
            Warning(code, Format(Msg::SameMeaning, path + "/atom:link", path + "/link"), path + "/atom:link");
    }
    void Cloud(const TRSSCloud& cloud);
    void Image(const TRSSImage& image, const TRSSChannelReq& req);

    TChecker Check_;
    std::unordered_map<std::string, int> Guids_; // guid -> the item that gave it first
};

void TValidator::Cloud(const TRSSCloud& cloud)
{
    const std::string path = std::string(ChannelPath) + "/cloud";
    // 65535 is the highest port TCP has, so it passes and 65536 is reported.
    if (cloud.Port() > 65535) Error(InvalidInteger, Format(Msg::PortOutOfRange, cloud.Port()), path + "/@port");
    if (cloud.Domain().empty()) Error(InvalidCloud, Format(Msg::CloudLacks, "domain"), path + "/@domain");
    // Under http-post the notification is a plain POST to the path, with no procedure to call, so
    // an empty registerProcedure is accepted there.
    if (cloud.RegisterProcedure().empty() && cloud.Protocol() != "http-post")
        Error(InvalidCloud, Format(Msg::CloudLacks, "registerProcedure"), path + "/@registerProcedure");
    // The empty test has to come first: front() may not be called on an empty string.
    if (cloud.Path().empty() || cloud.Path().front() != '/') Error(InvalidCloud, Format(Msg::CloudPath, cloud.Path()), path + "/@path");
    const std::string& protocol = cloud.Protocol();
    if (protocol != "xml-rpc" && protocol != "soap" && protocol != "http-post")
        Error(InvalidCloud, Format(Msg::CloudProtocol, protocol), path + "/@protocol");
}

void TValidator::Image(const TRSSImage& image, const TRSSChannelReq& req)
{
    const std::string path = std::string(ChannelPath) + "/image";
    Required(image.Required().URL(), Const::PlaceholderUrl, MissingElement, path + "/url");
    Required(image.Required().Title(), Const::PlaceholderTitle, MissingElement, path + "/title");
    Required(image.Required().Link(), Const::PlaceholderLink, MissingElement, path + "/link");
    // A missing url already has its MissingElement; testing the placeholder as a link could add a
    // second finding about a text the feed never held.
    if (image.Required().URL() != Const::PlaceholderUrl) Link(image.Required().URL(), InvalidLink, path + "/url");
    if (image.Required().Link() != Const::PlaceholderLink) Link(image.Required().Link(), InvalidLink, path + "/link");
    if (BestPractice()) {
        // Both sides are compared as their getters return them. If both links are missing, both
        // give the same placeholder and no mismatch is told; if only the image's is missing, this
        // warning joins the error above.
        if (image.Required().Link() != req.Link())
            Warning(ImageLinkDoesntMatch, Format(Msg::ImageLink, image.Required().Link()), path + "/link");
        if (image.Required().Title() != req.Title())
            Warning(ImageTitleDoesntMatch, Format(Msg::ImageTitle, image.Required().Title()), path + "/title");
    }
}

void TValidator::Channel(const TRSSChannel& channel, const TRSSItems& items)
{
    const std::string base = ChannelPath;
    const TRSSChannelReq& req = channel.Required();
    const TRSSChannelOpt& opt = channel.Optional();
    Required(req.Title(), Const::PlaceholderTitle, MissingTitle, base + "/title");
    Required(req.Link(), Const::PlaceholderLink, MissingLink, base + "/link");
    Required(req.Desc(), Const::PlaceholderDescription, MissingDescription, base + "/description");
    if (req.Link() != Const::PlaceholderLink) Link(req.Link(), InvalidLink, base + "/link");
    PlainText(req.Title(), base + "/title");
    // Only langX carries a tag of its own, in XLang(); the other values of Language() need no
    // check of form.
    if (opt.Language() == langX && !IsLanguageTag(opt.XLang()))
        Error(InvalidLanguage, Format(Msg::NotLanguageTag, opt.XLang()), base + "/language");
    Contact(opt.ManagingEditor(), opt.ManagingEditorChanged(), base + "/managingEditor");
    Contact(opt.WebMaster(), opt.WebMasterChanged(), base + "/webMaster");
    Date(opt.PubDate(), base + "/pubDate");
    Date(opt.LastBuildDate(), base + "/lastBuildDate");
    Link(opt.Docs(), InvalidLink, base + "/docs");
    CategoriesNotBlank(opt.Categories(), &TRSSChannelCategory::Category, base);
    if (opt.Cloud().Include()) Cloud(opt.Cloud());
    if (const TRSSImage& image = opt.Image(); image.Include()) Image(image, req);
    if (const TRSSTextInput& input = opt.TextInput(); input.Include()) {
        const std::string path = base + "/textInput";
        // Holds addresses, not copies, so these getters have to go on returning references to
        // strings the model owns.
        const std::pair<const std::string*, const char*> parts[] = {
            {&input.Title(), Const::ElTitle}, {&input.Description(), Const::ElDescription}, {&input.TextInputName(), Const::ElName}, {&input.Link(), Const::ElLink}};
        for (const auto& [value, name] : parts)
            if (value->empty()) Error(MissingElement, Format(Msg::MissingRequired, path + "/" + name), path + "/" + name);
        // An empty link was told as missing in the loop, and Link passes over empty values, so it
        // is not reported twice.
        Link(input.Link(), InvalidLink, path + "/link");
    }
    const TExtensionElements& ext = channel.Extensions();
    // Undefined takes the elements in no namespace, CheckModules those of known modules. An
    // element in some other namespace gives no finding from either, except an XHTML body, which
    // CheckModules searches.
    Undefined(ext, Const::ElChannel, base);
    validation::CheckModules(Check_, ext, Const::ElChannel, base);
    Twins({{opt.PubDate().Modified(), Const::ElPubDate, Namespaces::DublinCore, "date"},
           {opt.CopyrightChanged(), Const::ElCopyright, Namespaces::DublinCore, "rights"},
           {opt.GeneratorChanged(), Const::ElGenerator, Namespaces::Admin, "generatorAgent"}},
          ext, DuplicateSemantics, base);
    // The placeholder means the channel has no link, so an atom:link has nothing to duplicate.
    AlternateLink(req.Link() != Const::PlaceholderLink, ext, DuplicateSemantics, base);
    if (BestPractice()) {
        bool self = false;
        // Here rel has to be present and equal to "self"; a link without rel is an alternate and
        // does not count.
        for (const TExtensionElement* link : FindAllInModule(ext, Namespaces::Atom, "link"))
            if (const auto rel = link->FindAttribute("rel"); rel && *rel == "self") self = true;
        if (!self) Check_.Info(MissingAtomSelfLink, Msg::NoSelfLink, base);
    }
    validation::CheckPodcastChannel(Check_, channel, items);
}

// `number` counts from 1. It goes into the item's paths and into Guids_, where a later duplicate
// finds it.
void TValidator::Item(const TRSSItem& item, int number)
{
    const std::string base = std::string(ChannelPath) + "/item[" + std::to_string(number) + "]";
    // Either one is enough, so only an item lacking both is an error.
    if (item.Title().empty() && item.Description().empty()) Error(ItemMustContainTitleOrDescription, Msg::ItemWithoutText, base);
    Link(item.Link(), InvalidLink, base + "/link");
    Link(item.Comments(), InvalidLink, base + "/comments");
    PlainText(item.Title(), base + "/title");
    // A description may hold HTML, so it is searched for dangerous parts only, while markup of any
    // kind in the title gives a warning.
    Html(item.Description(), base + "/description");
    Contact(item.Author(), item.AuthorChanged(), base + "/author");
    Date(item.PubDate(), base + "/pubDate");
    CategoriesNotBlank(item.Categories(), &TRSSItemCategory::Title, base);
    if (const TRSSItemEnclosure& enclosure = item.Enclosure(); enclosure.Include()) {
        // Unlike the item's links, an enclosure that is present needs its URL, so an empty one is
        // an error as well.
        if (enclosure.URL().empty() || !IsAbsoluteURL(enclosure.URL()))
            Error(InvalidURLAttribute, Format(Msg::NotAbsoluteURL, base + "/enclosure/@url", enclosure.URL()), base + "/enclosure/@url");
        if (enclosure.Length() < 0)
            Error(InvalidNonNegativeInteger, Format(Msg::NegativeLength, static_cast<long long>(enclosure.Length())), base + "/enclosure/@length");
        if (enclosure.EnclosureType().empty())
            Error(MissingAttribute, Format(Msg::MissingRequired, base + "/enclosure/@type"), base + "/enclosure/@type");
    }
    if (const TRSSItemSource& source = item.Source(); source.Include() && !IsAbsoluteURL(source.URL()))
        Error(InvalidURLAttribute, Format(Msg::NotAbsoluteURL, base + "/source/@url", source.URL()), base + "/source/@url");
    if (const TRSSItemGUID& guid = item.GUID(); guid.Include()) {
        if (guid.GUID().empty()) Warning(NotBlank, Format(Msg::Blank, base + "/guid"), base + "/guid");
        else if (guid.IsPermaLink() && !IsAbsoluteURL(guid.GUID()))
            Error(InvalidHttpGUID, Format(Msg::NotHttpGUID, guid.GUID()), base + "/guid");
        // emplace leaves an existing entry alone, so later repeats name the first item: with one
        // guid in items 2, 5 and 7, the errors stand at items 5 and 7 and both name item 2. Blank
        // guids are entered too but left out of the comparison, having had their own warning. The
        // test runs even after InvalidHttpGUID, so one guid can give both errors.
        const auto [first, added] = Guids_.emplace(guid.GUID(), number);
        if (!added && !guid.GUID().empty()) Error(DuplicateGuid, Format(Msg::GuidTwice, guid.GUID(), first->second), base + "/guid");
    } else if (BestPractice()) {
        Warning(MissingGuid, Msg::NoGuid, base);
    }
    const TExtensionElements& ext = item.Extensions();
    Undefined(ext, Const::ElItem, base);
    validation::CheckModules(Check_, ext, Const::ElItem, base);
    // A blank author says nothing a dc:creator could repeat, and Contact has already warned about
    // it, so it is not counted as present.
    Twins({{item.PubDate().Modified(), Const::ElPubDate, Namespaces::DublinCore, "date"},
           {item.AuthorChanged() && !item.Author().empty(), Const::ElAuthor, Namespaces::DublinCore, "creator"}},
          ext, DuplicateItemSemantics, base);
    AlternateLink(!item.Link().empty(), ext, DuplicateItemSemantics, base);
    validation::CheckPodcastItem(Check_, item, base);
}

} // namespace

TFindings ValidateFeed(const TRSSChannel& channel, const TRSSItems& items, TValidationProfile profile)
{
    // Stands for a load without findings, for a model built in code. It is never written to, so
    // all calls can share it.
    static const TFindings none;
    return ValidateFeed(channel, items, profile, none);
}

TFindings ValidateFeed(const TRSSChannel& channel, const TRSSItems& items, TValidationProfile profile, const TFindings& load)
{
    TFindings findings;
    // Declared after `findings`, which it fills by reference. One validator serves all items, as
    // duplicate guids are found only by comparing across them.
    TValidator validator(profile, findings);
    validator.Channel(channel, items);
    for (int i = 0; i < items.Count(); ++i) validator.Item(items.Items(i), i + 1);
    validator.Load(load);
    return findings;
}

} // namespace corvane
