/*
 * Turns media:content and media:thumbnail elements into plain structs and back. The readers copy
 * attributes from the elements found in the viewed list; the Add methods append one element and
 * write only the parts that are set. A 0 stands for an absent number both ways, so width="0" reads
 * the same as no width.
 */
#include <corvane/modules/Media.h>

#include <corvane/modules/ModuleNumbers.h>

namespace corvane {

std::vector<TMediaContent> TMediaView::Contents() const
{
    std::vector<TMediaContent> contents;
    // The braces fill TMediaContent by position, so their order must follow its fields; two
    // swapped strings would still compile.
    for (const TExtensionElement* e : Elements("content"))
        contents.push_back({e->Attribute("url"), e->Attribute("type"), e->Attribute("medium"), NumberAttribute(*e, "fileSize"),
                            NumberAttribute(*e, "duration"), NumberAttribute(*e, "width"), NumberAttribute(*e, "height")});
    return contents;
}

std::vector<TMediaThumbnail> TMediaView::Thumbnails() const
{
    std::vector<TMediaThumbnail> thumbnails;
    for (const TExtensionElement* e : Elements("thumbnail"))
        thumbnails.push_back({e->Attribute("url"), NumberAttribute(*e, "width"), NumberAttribute(*e, "height")});
    return thumbnails;
}

void TMedia::AddContent(const TMediaContent& content)
{
    TExtensionElement& e = Append("content");
    SetTextAttribute(e, "url", content.URL);
    SetTextAttribute(e, "type", content.Type);
    SetTextAttribute(e, "medium", content.Medium);
    SetNumberAttribute(e, "fileSize", content.FileSize);
    SetNumberAttribute(e, "duration", content.Duration);
    SetNumberAttribute(e, "width", content.Width);
    SetNumberAttribute(e, "height", content.Height);
}

void TMedia::AddThumbnail(const TMediaThumbnail& thumbnail)
{
    TExtensionElement& e = Append("thumbnail");
    SetTextAttribute(e, "url", thumbnail.URL);
    SetNumberAttribute(e, "width", thumbnail.Width);
    SetNumberAttribute(e, "height", thumbnail.Height);
}

} // namespace corvane
