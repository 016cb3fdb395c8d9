/*
 * Reads one optional child element of an RSS channel into the channel's model. ReadChannelElement
 * picks the reader by element name: simple values go straight to a setter, while cloud, image,
 * textInput, skipHours and skipDays have helpers that walk their attributes or children. The
 * context passed through them all decides between strict and lenient reading and takes the
 * findings. A doubtful number or an unknown skip value is reported here only in a lenient read,
 * and reading then goes on.
 */
#include <corvane/reader/ChannelElements.h>

#include <cstdint>
#include <string>

#include <corvane/model/FindingCodes.h>
#include <corvane/platform/PlatformConst.h>
#include <corvane/reader/DocumentFaults.h>
#include <corvane/reader/ReadValues.h>
#include <corvane/reader/ReaderMessages.h>

namespace corvane {

using namespace reader;

namespace {

// The written code is kept as XLang only when the lookup gives langX; for any other language XLang
// is emptied, so that the two fields cannot disagree. The lookup has to come before the move,
// which gives the string away.
template <class TDocument>
void ReadLanguage(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSChannelOpt& opt)
{
    std::string code = TextOf(context, node, Const::ElLanguage);
    const TLanguages language = LanguageFromCode(code);
    opt.SetLanguage(language);
    opt.SetXLang(language == langX ? std::move(code) : std::string());
}

// The value of an attribute that must be there once the element has any: a
// missing one reads as Null (after the lookup that would create it).
template <class TDocument>
TNodeOf<TDocument> CloudAttribute(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& cloud, const TNodeListOf<TDocument>& attributes, const char* name)
{
    if (TNodeOf<TDocument> found = attributes.FindNode(name)) return found;
    const std::string relative = std::string(Const::ElCloud) + "/@" + name;
    // Produces the error that fits the document's state. Where nodes are not auto-created, Nodes
    // raises its own "not found"; where they are, it returns and the cast error is thrown instead,
    // naming the integer type for the port and the string type for the other attributes.
    try {
        attributes.Nodes(name); // without auto-creation this raises "not found"
        throw EVariantTypeCastError(Format(PlatformConst::MsgVariantCast, PlatformConst::VarTypeNull,
                                           name == std::string_view(Const::AtPort) ? PlatformConst::VarTypeInteger
                                                                                   : PlatformConst::VarTypeString));
    } catch (const Exception& e) {
        std::string message(Const::MsgRequiredField);
        message.append(Const::ElCloud).append(Const::PathSeparator).append(name);
        // Reported in both modes, but with different words: the lenient message names the required
        // field, the strict one repeats the exception's text. A strict read then rethrows the same
        // exception, so the empty node below is returned only in a lenient read.
        context.ReportError(FindingCode::MissingAttribute, context.Lenient() ? message : e.Message(), cloud, relative);
        if (!context.Lenient()) throw;
    }
    return {};
}

template <class TDocument>
std::string CloudText(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& cloud, const TNodeListOf<TDocument>& attributes, const char* name)
{
    const TNodeOf<TDocument> node = CloudAttribute(context, cloud, attributes, name);
    // A missing attribute becomes an empty string here, which happens only in a lenient read, as a
    // strict one has left by exception.
    return node ? TextOf(context, node, std::string(Const::ElCloud) + "/@" + name) : std::string();
}

template <class TDocument>
void ReadCloud(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSCloud& cloud)
{
    TNodeListOf<TDocument> attributes = node.AttributeNodes();
    cloud.SetInclude(attributes.Count() > 0);
    // A cloud without attributes counts as absent: it returns before any attribute is required, so
    // it causes no finding. With a single attribute present, all five are demanded.
    if (!cloud.Include()) return;
    // The attributes are demanded in the order domain, port, path, registerProcedure, protocol. In
    // a strict read the first one missing in this order ends the read, whatever the order in the
    // document.
    cloud.SetDomain(CloudText(context, node, attributes, Const::AtDomain));
    std::int32_t port = 0;
    // SetPort is reached only when the attribute exists and ChildNumber accepts it; otherwise the
    // model's port stays as it was.
    if (const TNodeOf<TDocument> portNode = CloudAttribute(context, node, attributes, Const::AtPort))
        if (ChildNumber(context, portNode, "cloud/@port", port)) {
            // The model keeps a port below 1 as 1, so only the document shows it.
            if (context.Lenient() && port < 1)
                context.ReportError(FindingCode::InvalidIntegerAttribute, Format(ReaderMsg::PortNotPositive, port), portNode, "cloud/@port");
            cloud.SetPort(port);
        }
    cloud.SetPath(CloudText(context, node, attributes, Const::AtPath));
    cloud.SetRegisterProcedure(CloudText(context, node, attributes, Const::AtRegisterProcedure));
    cloud.SetProtocol(CloudText(context, node, attributes, Const::AtProtocol));
}

// The text of a required child that may be missing in a lenient read.
template <class TDocument>
std::string RequiredText(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view parent, std::string_view name)
{
    // Builds the path used in findings, such as "image/url" from "image" and "url".
    return node ? ChildText(context, node, std::string(parent) + "/" + std::string(name)) : std::string();
}

template <class TDocument>
void ReadImage(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSImage& image)
{
    TNodeListOf<TDocument> children = node.ChildNodes();
    if (context.Lenient()) ReportRepeatedChildren(context, children, Const::ElImage);
    const char* missing = FindingCode::MissingElement;
    // All three lookups come before SetInclude, so an error raised by one of them leaves the
    // image's Include and texts untouched. Their order also settles which missing child is met
    // first.
    TNodeOf<TDocument> url = RequireChild(context, children, node, Const::ElImage, Const::ElUrl, missing);
    TNodeOf<TDocument> title = RequireChild(context, children, node, Const::ElImage, Const::ElTitle, missing);
    TNodeOf<TDocument> link = RequireChild(context, children, node, Const::ElImage, Const::ElLink, missing);
    image.SetInclude(true);
    image.Required().SetURL(RequiredText(context, url, Const::ElImage, Const::ElUrl));
    image.Required().SetTitle(RequiredText(context, title, Const::ElImage, Const::ElTitle));
    image.Required().SetLink(RequiredText(context, link, Const::ElImage, Const::ElLink));
    TRSSImageOpt& opt = image.Optional();
    // An absent description leaves the model's value alone, unlike the required texts above, which
    // are set to an empty string when missing in a lenient read.
    if (TNodeOf<TDocument> description = children.FindNode(Const::ElDescription))
        SetPresentText(opt, &TRSSImageOpt::SetDescription, ChildText(context, description, "image/description"));
    std::int32_t size = 0;
    if (TNodeOf<TDocument> width = children.FindNode(Const::ElWidth); width && ChildNumber(context, width, "image/width", size)) {
        // These checks only report. A width of 0 gets the zero finding and -5 the negative one,
        // yet each is still passed to SetPresentNumber, as is a width above MaxWidth. A strict
        // read makes none of these checks here.
        if (context.Lenient() && size > TRSSImageOpt::MaxWidth)
            context.ReportError(FindingCode::InvalidWidth, Format(ReaderMsg::InvalidWidth, size), width, "image/width");
        if (context.Lenient() && size < 0) ReportNegative(context, width, "image/width", size);
        if (context.Lenient() && size == 0) ReportZero(context, width, "image/width", FindingCode::InvalidWidth);
        SetPresentNumber(opt, &TRSSImageOpt::Width, &TRSSImageOpt::SetWidth, size);
    }
    // The variable size is shared with width, so it may still hold that value; it is used only
    // after ChildNumber has succeeded for the height.
    if (TNodeOf<TDocument> height = children.FindNode(Const::ElHeight); height && ChildNumber(context, height, "image/height", size)) {
        if (context.Lenient() && size > TRSSImageOpt::MaxHeight)
            context.ReportError(FindingCode::InvalidHeight, Format(ReaderMsg::InvalidHeight, size), height, "image/height");
        if (context.Lenient() && size < 0) ReportNegative(context, height, "image/height", size);
        if (context.Lenient() && size == 0) ReportZero(context, height, "image/height", FindingCode::InvalidHeight);
        SetPresentNumber(opt, &TRSSImageOpt::Height, &TRSSImageOpt::SetHeight, size);
    }
}

template <class TDocument>
void ReadTextInput(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSTextInput& input)
{
    TNodeListOf<TDocument> children = node.ChildNodes();
    if (context.Lenient()) ReportRepeatedChildren(context, children, Const::ElTextInput);
    const char* missing = FindingCode::MissingElement;
    // As for the image, the four required children are looked up before anything is stored, so an
    // error raised by a lookup leaves the model's text input unchanged.
    TNodeOf<TDocument> title = RequireChild(context, children, node, Const::ElTextInput, Const::ElTitle, missing);
    TNodeOf<TDocument> description = RequireChild(context, children, node, Const::ElTextInput, Const::ElDescription, missing);
    TNodeOf<TDocument> name = RequireChild(context, children, node, Const::ElTextInput, Const::ElName, missing);
    TNodeOf<TDocument> link = RequireChild(context, children, node, Const::ElTextInput, Const::ElLink, missing);
    input.SetInclude(true);
    input.SetTitle(RequiredText(context, title, Const::ElTextInput, Const::ElTitle));
    input.SetDescription(RequiredText(context, description, Const::ElTextInput, Const::ElDescription));
    input.SetLink(RequiredText(context, link, Const::ElTextInput, Const::ElLink));
    input.SetTextInputName(RequiredText(context, name, Const::ElTextInput, Const::ElName));
}

// Children are matched by value, whatever their names: mark(i) for each
// child whose value is texts[i]; values that are none of them are skipped, and
// in a lenient read reported under `invalidCode`, as is a value given twice.
template <class TDocument, class Texts, class Mark>
void MarkChildValues(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view name, const Texts& texts,
                     const char* invalidCode, const char* invalidMessage, Mark mark)
{
    TNodeListOf<TDocument> children = node.ChildNodes();
    const int count = children.Count();
    // One bit for each entry of texts, so texts may have at most 32 entries; the 24 hours and the
    // 7 days fit. A longer table would shift past the width of the mask.
    std::uint32_t seen = 0;
    for (int i = 0; i < count; ++i) {
        const TNodeOf<TDocument> child = children.Nodes(i);
        const TVariant value = Within(child, [&] { return child.NodeValue(); });
        bool known = false;
        for (std::size_t t = 0; t < texts.size(); ++t)
            if (value.Equals(texts[t])) {
                // Tested before the bit is set, so the first occurrence passes and the second is
                // reported. The repeated value is still marked, which changes nothing because the
                // marks used here only set a flag to true.
                if (context.Lenient() && (seen >> t & 1U) != 0)
                    context.ReportError(FindingCode::DuplicateValue,
                                        Format(ReaderMsg::DuplicateValue, context.PathOf(name), std::string(child.Text())), child, name);
                seen |= 1U << t;
                known = true;
                mark(t);
            }
        // The node type matters only for this report: matching above takes any child, but a
        // comment or white space between the elements must not be reported as an invalid value.
        if (context.Lenient() && !known && child.NodeType() == ntElement)
            context.ReportError(invalidCode, Format(invalidMessage, std::string(child.Text())), child,
                                std::string(name) + "/" + std::string(child.NodeName()));
    }
}

// The remainder turns a position into an hour: position 0 ("1") gives 1, position 22 ("23") gives
// 23, and position 23 ("0") gives (23 + 1) % 24 = 0. The text "24" is not in the table, so a
// lenient read reports it as an invalid hour.
template <class TDocument>
void ReadSkipHours(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSChannelSkipHours& hours)
{
    // HourTexts runs from "1" to "23", then "0".
    MarkChildValues(context, node, Const::ElSkipHours, Const::HourTexts, FindingCode::InvalidHour, ReaderMsg::InvalidHour,
                    [&](std::size_t h) { hours.SetHour(static_cast<int>((h + 1) % 24), true); });
}

template <class TDocument>
void ReadSkipDays(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSChannelSkipDays& days)
{
    // The position in DayNames is passed on unchanged, so the order of that table has to be the
    // day numbering of SetDay.
    MarkChildValues(context, node, Const::ElSkipDays, Const::DayNames, FindingCode::InvalidDay, ReaderMsg::InvalidDay,
                    [&](std::size_t d) { days.SetDay(static_cast<int>(d), true); });
}

} // namespace

// Handles one child per call and compares names exactly, including their case. A name that matches
// no branch changes nothing and is not reported here. For the simple elements the name also serves
// as the path in findings.
template <class TDocument>
void ReadChannelElement(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view name, TRSSChannelOpt& opt)
{
    if (name == Const::ElLanguage) ReadLanguage(context, child, opt);
    else if (name == Const::ElCopyright) SetPresentText(opt, &TRSSChannelOpt::SetCopyright, TextOf(context, child, name));
    else if (name == Const::ElManagingEditor) SetPresentText(opt, &TRSSChannelOpt::SetManagingEditor, TextOf(context, child, name));
    else if (name == Const::ElWebMaster) SetPresentText(opt, &TRSSChannelOpt::SetWebMaster, TextOf(context, child, name));
    else if (name == Const::ElPubDate) ReadDate(context, child, name, opt.PubDate());
    else if (name == Const::ElLastBuildDate) ReadDate(context, child, name, opt.LastBuildDate());
    else if (name == Const::ElGenerator) SetPresentText(opt, &TRSSChannelOpt::SetGenerator, TextOf(context, child, name));
    else if (name == Const::ElDocs) opt.SetDocs(TextOf(context, child, name));
    else if (name == Const::ElCloud) ReadCloud(context, child, opt.Cloud());
    else if (name == Const::ElTtl) {
        std::int32_t ttl = 0;
        // When the text gives no number, the model's TTL is left as it was. A negative or zero
        // value is reported in a lenient read but still handed on to the setter, in the same way
        // as the image sizes.
        if (NumberOf(context, child, name, ttl)) {
            if (context.Lenient() && ttl < 0) ReportNegative(context, child, name, ttl);
            if (context.Lenient() && ttl == 0) ReportZero(context, child, name, FindingCode::InvalidInteger);
            SetPresentNumber(opt, &TRSSChannelOpt::TTL, &TRSSChannelOpt::SetTTL, ttl);
        }
    } else if (name == Const::ElImage) ReadImage(context, child, opt.Image());
    else if (name == Const::ElRating) SetPresentText(opt, &TRSSChannelOpt::SetRating, TextOf(context, child, name));
    else if (name == Const::ElTextInput) ReadTextInput(context, child, opt.TextInput());
    else if (name == Const::ElSkipHours) ReadSkipHours(context, child, opt.SkipHours());
    else if (name == Const::ElSkipDays) ReadSkipDays(context, child, opt.SkipDays());
}

// Only the entry point needs explicit instantiation; the helpers in the unnamed namespace are
// instantiated through its calls.
#define CORVANE_CHANNEL_ELEMENTS(TDocument) \
    template void ReadChannelElement(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, TRSSChannelOpt&);
CORVANE_XML_SOURCES(CORVANE_CHANNEL_ELEMENTS)

} // namespace corvane
