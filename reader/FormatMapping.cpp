#include <corvane/reader/FormatMapping.h>

#include <corvane/model/DateForms.h>
#include <corvane/model/Extension.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/reader/FormatNames.h>
#include <corvane/reader/ReadValues.h>

namespace corvane::reader {

void AddCreator(TExtensionElements& extensions, std::string_view name)
{
    extensions.Add(Namespaces::DublinCore, FormatName::DCCreator, "dc").SetText(name);
}

void SetEncoded(TExtensionElements& extensions, std::string_view html)
{
    extensions.Add(Namespaces::Content, "encoded", "content").SetText(html, true);
}

void SetIdentifierGuid(TRSSItem& item, std::string identifier, std::string_view link)
{
    const bool web = identifier.starts_with("http://") || identifier.starts_with("https://");
    const bool permaLink = web && identifier == link;
    item.GUID().SetInclude(true);
    item.GUID().SetGUID(std::move(identifier));
    item.GUID().SetIsPermaLink(permaLink);
}

std::string PersonText(std::string_view email, std::string_view name)
{
    std::string text(email);
    if (!name.empty()) text.append(" (").append(name).append(")");
    return text;
}

TDateRead ReadRFC3339(std::string_view text, TRFC822DateTime& date, std::string& formRead)
{
    const std::string_view form = ReadOtherDateForm(text, date);
    formRead = std::string(form);
    if (form.empty()) return TDateRead::Unread;
    FlagAsPresent(date);
    return form == "W3C-DTF" ? TDateRead::Read : TDateRead::ReadAsOther;
}

} // namespace corvane::reader
