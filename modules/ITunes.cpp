/*
 * Translates between the texts of iTunes elements and typed values: flags, owner, categories and
 * durations. Readers take several spellings and report a text they do not know as false or as no
 * value instead of throwing. The owner and the categories are nested elements, so their methods
 * also look up or append children.
 */
#include <corvane/modules/ITunes.h>

#include <charconv>
#include <cstdio>

namespace corvane {

namespace {

// Letter case counts: "YES" reads as false, as does an empty text.
bool IsYes(const std::string& text) { return text == "Yes" || text == "yes" || text == "true"; }

} // namespace

std::optional<bool> TITunesCommonView::Explicit() const
{
    const std::string text = TextOf("explicit");
    if (text == "true" || text == "yes" || text == "explicit") return true;
    if (text == "false" || text == "no" || text == "clean") return false;
    // Keeps an absent or unknown text apart from a stated false.
    return std::nullopt;
}

bool TITunesCommonView::Block() const { return IsYes(TextOf("block")); }

bool TITunesChannelView::Complete() const { return IsYes(TextOf("complete")); }

std::string TITunesChannelView::OwnerPart(std::string_view part) const
{
    const TExtensionElement* owner = Element("owner");
    // Without an owner the lookup is skipped and the part reads "".
    const TExtensionElement* found = owner ? FindInModule(owner->Children(), Namespaces::ITunes, part) : nullptr;
    return found ? found->Text() : std::string();
}

std::vector<TITunesCategory> TITunesChannelView::Categories() const
{
    std::vector<TITunesCategory> categories;
    for (const TExtensionElement* e : Elements("category")) {
        // The reference holds for this round only, since the next emplace_back may move the
        // elements.
        TITunesCategory& category = categories.emplace_back();
        category.Text = e->Attribute("text");
        for (const TExtensionElement* sub : FindAllInModule(e->Children(), Namespaces::ITunes, "category"))
            category.Subcategories.push_back(sub->Attribute("text"));
    }
    return categories;
}

void TITunesChannel::SetOwner(std::string name, std::string email)
{
    // Old owners go first, so two empty arguments simply leave none.
    RemoveAll("owner");
    if (name.empty() && email.empty()) return;
    TExtensionElement& owner = Append("owner");
    if (!name.empty()) AppendChild(owner, "name").SetText(std::move(name));
    if (!email.empty()) AppendChild(owner, "email").SetText(std::move(email));
}

void TITunesChannel::AddCategory(std::string text, const std::vector<std::string>& subcategories)
{
    TExtensionElement& category = Append("category");
    category.SetAttribute("text", std::move(text));
    for (const std::string& sub : subcategories) AppendChild(category, "category").SetAttribute("text", sub);
}

std::optional<long long> TITunesItemView::DurationSeconds() const
{
    const std::string text = TextOf("duration");
    if (text.empty()) return std::nullopt;
    long long total = 0;
    int parts = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    // Each further part moves the total up by a factor of 60: "1:02:03" gives 1, then 62, then
    // 3723, and "90" is just 90 seconds.
    for (;;) {
        long long part = 0;
        const auto [next, error] = std::from_chars(p, end, part);
        // Refuses a fourth part, a negative one and one without digits, so "5:" has no value.
        if (error != std::errc() || part < 0 || ++parts > 3) return std::nullopt;
        total = total * 60 + part;
        if (next == end) break;
        if (*next != ':') return std::nullopt;
        p = next + 1;
    }
    return total;
}

void TITunesItem::SetDurationSeconds(long long seconds)
{
    if (seconds < 0) seconds = 0;
    char text[32];
    // Two digits are a minimum: 3723 gives "01:02:03" and 360000 gives "100:00:00", both of which
    // DurationSeconds reads back.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    SetTextOf("duration", text);
}

} // namespace corvane
