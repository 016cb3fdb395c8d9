#include "reader/ChannelElements.h"

#include "reader/ReadValues.h"
#include "platform/PlatformConst.h"

namespace corvane {

using namespace reader;

namespace {

void ReadLanguage(const IXMLNode& node, TRSSChannelOpt& opt)
{
    std::string code = TextOf(node);
    const TLanguages language = LanguageFromCode(code);
    opt.SetLanguage(language);
    opt.SetXLang(language == langX ? std::move(code) : std::string());
}

// The value of an attribute that must be there once the element has any: a
// missing one reads as Null (after the lookup that would create it).
IXMLNode CloudAttribute(const IXMLNodeList& attributes, const char* name)
{
    if (IXMLNode found = attributes.FindNode(name)) return found;
    attributes.Nodes(name); // without auto-creation this raises "not found"
    throw EVariantTypeCastError(Format(PlatformConst::MsgVariantCast, PlatformConst::VarTypeNull,
                                       name == std::string_view(Const::AtPort) ? PlatformConst::VarTypeInteger
                                                                               : PlatformConst::VarTypeString));
}

void ReadCloud(const IXMLNode& node, TRSSCloud& cloud)
{
    IXMLNodeList attributes = node.AttributeNodes();
    cloud.SetInclude(attributes.Count() > 0);
    if (!cloud.Include()) return;
    cloud.SetDomain(TextOf(CloudAttribute(attributes, Const::AtDomain)));
    cloud.SetPort(ChildNumber(CloudAttribute(attributes, Const::AtPort)));
    cloud.SetPath(TextOf(CloudAttribute(attributes, Const::AtPath)));
    cloud.SetRegisterProcedure(TextOf(CloudAttribute(attributes, Const::AtRegisterProcedure)));
    cloud.SetProtocol(TextOf(CloudAttribute(attributes, Const::AtProtocol)));
}

void ReadImage(const IXMLNode& node, TRSSImage& image)
{
    IXMLNodeList children = node.ChildNodes();
    IXMLNode url = RequireChild(children, Const::ElImage, Const::ElUrl);
    IXMLNode title = RequireChild(children, Const::ElImage, Const::ElTitle);
    IXMLNode link = RequireChild(children, Const::ElImage, Const::ElLink);
    image.SetInclude(true);
    image.Required().SetURL(ChildText(url));
    image.Required().SetTitle(ChildText(title));
    image.Required().SetLink(ChildText(link));
    TRSSImageOpt& opt = image.Optional();
    if (IXMLNode description = children.FindNode(Const::ElDescription)) SetPresentText(opt, &TRSSImageOpt::SetDescription, ChildText(description));
    if (IXMLNode width = children.FindNode(Const::ElWidth)) SetPresentNumber(opt, &TRSSImageOpt::Width, &TRSSImageOpt::SetWidth, ChildNumber(width));
    if (IXMLNode height = children.FindNode(Const::ElHeight)) SetPresentNumber(opt, &TRSSImageOpt::Height, &TRSSImageOpt::SetHeight, ChildNumber(height));
}

void ReadTextInput(const IXMLNode& node, TRSSTextInput& input)
{
    IXMLNodeList children = node.ChildNodes();
    IXMLNode title = RequireChild(children, Const::ElTextInput, Const::ElTitle);
    IXMLNode description = RequireChild(children, Const::ElTextInput, Const::ElDescription);
    IXMLNode name = RequireChild(children, Const::ElTextInput, Const::ElName);
    IXMLNode link = RequireChild(children, Const::ElTextInput, Const::ElLink);
    input.SetInclude(true);
    input.SetTitle(ChildText(title));
    input.SetDescription(ChildText(description));
    input.SetLink(ChildText(link));
    input.SetTextInputName(ChildText(name));
}

// Children are matched by value, whatever their names: mark(i) for each
// child whose value is texts[i]; values that are none of them are skipped.
template <class Texts, class Mark> void MarkChildValues(const IXMLNode& node, const Texts& texts, Mark mark)
{
    IXMLNodeList children = node.ChildNodes();
    const int count = children.Count();
    for (int i = 0; i < count; ++i) {
        const IXMLNode child = children.Nodes(i);
        const TVariant value = Within(child, [&] { return child.NodeValue(); });
        for (std::size_t t = 0; t < texts.size(); ++t)
            if (value.Equals(texts[t])) mark(t);
    }
}

void ReadSkipHours(const IXMLNode& node, TRSSChannelSkipHours& hours)
{
    // HourTexts runs from "1" to "23", then "0".
    MarkChildValues(node, Const::HourTexts,
                    [&](std::size_t h) { hours.SetHour(static_cast<int>((h + 1) % 24), true); });
}

void ReadSkipDays(const IXMLNode& node, TRSSChannelSkipDays& days)
{
    MarkChildValues(node, Const::DayNames, [&](std::size_t d) { days.SetDay(static_cast<int>(d), true); });
}

} // namespace

void ReadChannelElement(const IXMLNode& child, std::string_view name, TRSSChannelOpt& opt)
{
    if (name == Const::ElLanguage) ReadLanguage(child, opt);
    else if (name == Const::ElCopyright) SetPresentText(opt, &TRSSChannelOpt::SetCopyright, TextOf(child));
    else if (name == Const::ElManagingEditor) SetPresentText(opt, &TRSSChannelOpt::SetManagingEditor, TextOf(child));
    else if (name == Const::ElWebMaster) SetPresentText(opt, &TRSSChannelOpt::SetWebMaster, TextOf(child));
    else if (name == Const::ElPubDate) ReadDate(child, opt.PubDate());
    else if (name == Const::ElLastBuildDate) ReadDate(child, opt.LastBuildDate());
    else if (name == Const::ElGenerator) SetPresentText(opt, &TRSSChannelOpt::SetGenerator, TextOf(child));
    else if (name == Const::ElDocs) opt.SetDocs(TextOf(child));
    else if (name == Const::ElCloud) ReadCloud(child, opt.Cloud());
    else if (name == Const::ElTtl) SetPresentNumber(opt, &TRSSChannelOpt::TTL, &TRSSChannelOpt::SetTTL, NumberOf(child));
    else if (name == Const::ElImage) ReadImage(child, opt.Image());
    else if (name == Const::ElRating) SetPresentText(opt, &TRSSChannelOpt::SetRating, TextOf(child));
    else if (name == Const::ElTextInput) ReadTextInput(child, opt.TextInput());
    else if (name == Const::ElSkipHours) ReadSkipHours(child, opt.SkipHours());
    else if (name == Const::ElSkipDays) ReadSkipDays(child, opt.SkipDays());
}

bool IsChannelElementName(std::string_view name) noexcept
{
    static constexpr std::string_view Names[] = {
        Const::ElItem, Const::ElTitle, Const::ElLink, Const::ElDescription, Const::ElCategory, Const::ElLanguage,
        Const::ElCopyright, Const::ElManagingEditor, Const::ElWebMaster, Const::ElPubDate, Const::ElLastBuildDate,
        Const::ElGenerator, Const::ElDocs, Const::ElCloud, Const::ElTtl, Const::ElImage, Const::ElRating,
        Const::ElTextInput, Const::ElSkipHours, Const::ElSkipDays};
    for (const std::string_view known : Names)
        if (known == name) return true;
    return false;
}

} // namespace corvane
