/*
 * Converts funding, transcript, person, chapters and locked elements to and from plain values. The
 * repeatable ones are read in list order and appended one per Add call, so calling twice with the
 * same value gives two elements. The other two are meant to occur once: SetLocked edits the first
 * element in place, while SetChapters replaces what is there.
 */
#include <corvane/modules/Podcast.h>

#include <corvane/modules/ModuleNumbers.h>

namespace corvane {

std::vector<TPodcastFunding> TPodcastView::Funding() const
{
    std::vector<TPodcastFunding> funding;
    for (const TExtensionElement* e : Elements("funding")) funding.push_back({e->Attribute("url"), e->Text()});
    return funding;
}

std::vector<TPodcastTranscript> TPodcastView::Transcripts() const
{
    std::vector<TPodcastTranscript> transcripts;
    for (const TExtensionElement* e : Elements("transcript"))
        transcripts.push_back({e->Attribute("url"), e->Attribute("type"), e->Attribute("language"), e->Attribute("rel")});
    return transcripts;
}

std::vector<TPodcastPerson> TPodcastView::Persons() const
{
    std::vector<TPodcastPerson> persons;
    for (const TExtensionElement* e : Elements("person"))
        persons.push_back({e->Text(), e->Attribute("role"), e->Attribute("group"), e->Attribute("img"), e->Attribute("href")});
    return persons;
}

void TPodcast::SetLocked(bool locked, std::string owner)
{
    TExtensionElement& e = Ensure("locked");
    e.SetText(locked ? "yes" : "no");
    // The element may be left from an earlier call, so an empty owner has to remove the attribute
    // or the old owner would stay.
    if (owner.empty()) e.RemoveAttribute("owner");
    else e.SetAttribute("owner", std::move(owner));
}

void TPodcast::AddFunding(const TPodcastFunding& funding)
{
    TExtensionElement& e = Append("funding");
    SetTextAttribute(e, "url", funding.URL);
    if (!funding.Text.empty()) e.SetText(funding.Text);
}

void TPodcast::AddTranscript(const TPodcastTranscript& transcript)
{
    TExtensionElement& e = Append("transcript");
    SetTextAttribute(e, "url", transcript.URL);
    SetTextAttribute(e, "type", transcript.Type);
    SetTextAttribute(e, "language", transcript.Language);
    SetTextAttribute(e, "rel", transcript.Rel);
}

void TPodcast::SetChapters(std::string url, std::string type)
{
    // Removing first clears duplicates and any old type, and puts the new element at the end of
    // the list. With an empty url the method ends here and type is ignored.
    RemoveAll("chapters");
    if (url.empty()) return;
    TExtensionElement& e = Append("chapters");
    e.SetAttribute("url", std::move(url));
    SetTextAttribute(e, "type", type);
}

void TPodcast::AddPerson(const TPodcastPerson& person)
{
    TExtensionElement& e = Append("person");
    SetTextAttribute(e, "role", person.Role);
    SetTextAttribute(e, "group", person.Group);
    SetTextAttribute(e, "img", person.Image);
    SetTextAttribute(e, "href", person.Href);
    // Set even when Name is empty, unlike the attributes above.
    e.SetText(person.Name);
}

} // namespace corvane
