// Loading a feed of another format against loading the RSS 2.0 feed with
// the same content: the same entries written as RSS 2.0, Atom 1.0, RSS 1.0
// and JSON Feed, each loaded from memory into a fresh component (made and
// freed off the clock), in rotation, with the median of the per-round ratios
// to the RSS 2.0 load. Usage: corvane_formats_bench [ENTRIES] [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <corvane/corvane.h>
#include <corvane/component/LoadRoute.h>

namespace {

// Builds one list of made-up entries in memory, writes it out as four documents and times how long
// the component takes to parse each. Entries fills the plain values held here, and the As...
// functions turn that one list into text, each applying the escaping its format needs. main then
// passes the finished strings to TimeLoad round after round, so generating and writing the feeds
// is never part of a measured time. The RSS 2.0 load comes first in every round, because the other
// loads of that round are divided by it.
struct TEntry {
    std::string Title, Link, Html, Name, Email, Category, Rfc822, Rfc3339;
};

// Goes through the text once and writes to a new string, so the ampersand of an inserted entity is
// not escaped again: "a<b" becomes "a&lt;b", not "a&amp;lt;b".
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Returns the text with its surrounding quotes. Only quotes and backslashes are escaped, so the
// text must hold no control characters such as line breaks; the strings made by Entries have none.
std::string JSONString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::vector<TEntry> Entries(int count)
{
    static const char* words[] = {"river", "stone", "quiet", "signal", "harbour", "lantern", "meadow", "copper", "orbit", "paper"};
    std::vector<TEntry> entries;
    // A fixed seed gives every run the same entries, which keeps runs comparable.
    unsigned seed = 12345;
    // The unsigned multiplication may wrap, which is well defined. The shift drops the low bits,
    // which repeat after short cycles in a generator of this kind and would show in the % 10
    // picks.
    const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < count; ++i) {
        TEntry e;
        e.Title = "Entry " + std::to_string(i) + ": " + words[next() % 10] + " " + words[next() % 10];
        e.Link = "https://news.example/items/" + std::to_string(i);
        e.Html = "<p>";
        // A full stop follows every seventh word, so the 30 words hold four of them, after words
        // 7, 14, 21 and 28.
        for (int w = 0; w < 30; ++w) e.Html += std::string(words[next() % 10]) + (w % 7 == 6 ? ". " : " ");
        e.Html += "</p>";
        e.Name = std::string("Writer ") + words[i % 10];
        e.Email = "writer" + std::to_string(i % 10) + "@news.example";
        e.Category = words[next() % 10];
        // Days stay in 1 to 28 and hours in 0 to 23, so every date is valid: entry 27 gets day 28,
        // hour 3, and entry 28 gets day 1, hour 4. Both strings below name the same moment.
        const int day = 1 + i % 28, hour = i % 24;
        char rfc822[64], rfc3339[64];
        std::snprintf(rfc822, sizeof rfc822, "%02d Mar 2026 %02d:15:00 +0100", day, hour);
        std::snprintf(rfc3339, sizeof rfc3339, "2026-03-%02dT%02d:15:00+01:00", day, hour);
        e.Rfc822 = rfc822;
        e.Rfc3339 = rfc3339;
        entries.push_back(std::move(e));
    }
    return entries;
}

// Title and Html go through Escaped; the other fields are built from plain words and numbers and
// hold no markup characters.
std::string AsRSS(const std::vector<TEntry>& entries)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>News</title>"
                      "<link>https://news.example/</link><description>The news</description>\n";
    for (const TEntry& e : entries)
        out += "<item><title>" + Escaped(e.Title) + "</title><link>" + e.Link + "</link><description>" + Escaped(e.Html) +
               "</description><author>" + e.Email + " (" + e.Name + ")</author><category>" + e.Category +
               "</category><guid isPermaLink=\"true\">" + e.Link + "</guid><pubDate>" + e.Rfc822 + "</pubDate></item>\n";
    return out + "</channel></rss>\n";
}

std::string AsAtom(const std::vector<TEntry>& entries)
{
    // The feed's date is the latest an entry can have, day 28 at hour 23, first reached by entry
    // 167.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>News</title>"
                      "<link href=\"https://news.example/\"/><subtitle>The news</subtitle><id>https://news.example/</id>"
                      "<updated>2026-03-28T23:15:00+01:00</updated>\n";
    for (const TEntry& e : entries)
        out += "<entry><title>" + Escaped(e.Title) + "</title><link href=\"" + e.Link + "\"/><summary type=\"html\">" + Escaped(e.Html) +
               "</summary><author><name>" + e.Name + "</name><email>" + e.Email + "</email></author><category term=\"" + e.Category +
               "\"/><id>" + e.Link + "</id><published>" + e.Rfc3339 + "</published><updated>" + e.Rfc3339 + "</updated></entry>\n";
    return out + "</feed>\n";
}

std::string AsRDF(const std::vector<TEntry>& entries)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                      "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                      "<channel rdf:about=\"https://news.example/rss\"><title>News</title><link>https://news.example/</link>"
                      "<description>The news</description></channel>\n";
    for (const TEntry& e : entries)
        out += "<item rdf:about=\"" + e.Link + "\"><title>" + Escaped(e.Title) + "</title><link>" + e.Link + "</link><description>" +
               Escaped(e.Html) + "</description><dc:creator>" + e.Name + "</dc:creator><dc:date>" + e.Rfc3339 + "</dc:date></item>\n";
    return out + "</rdf:RDF>\n";
}

std::string AsJSONFeed(const std::vector<TEntry>& entries)
{
    std::string out = "{\"version\":\"https://jsonfeed.org/version/1.1\",\"title\":\"News\",\"home_page_url\":\"https://news.example/\","
                      "\"description\":\"The news\",\"items\":[\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TEntry& e = entries[i];
        // The comma goes before every entry but the first, since JSON allows none after the last.
        out += std::string(i ? ",\n" : "") + "{\"id\":" + JSONString(e.Link) + ",\"url\":" + JSONString(e.Link) + ",\"title\":" +
               JSONString(e.Title) + ",\"content_html\":" + JSONString(e.Html) + ",\"authors\":[{\"name\":" + JSONString(e.Name) +
               "}],\"tags\":[" + JSONString(e.Category) + "],\"date_published\":" + JSONString(e.Rfc3339) + "}";
    }
    return out + "]}\n";
}

double TimeLoad(const std::string& bytes)
{
    auto feed = std::make_unique<corvane::TCorvane>();
    // Set before the clock starts; one setup serves all four formats.
    feed->SetAcceptedFormats(corvane::afAll);
    const auto start = std::chrono::steady_clock::now();
    feed->LoadFromString(bytes);
    const auto end = std::chrono::steady_clock::now();
    // Checked after the clock has stopped. A load that yields no items ends the run, so its time
    // cannot pass for a fast one.
    if (feed->Items().Count() == 0) std::abort();
    return std::chrono::duration<double>(end - start).count();
}

// Takes a copy, so sorting leaves the caller's values in round order. They must not be empty. Of
// 15 values it returns the eighth; of an even number, the upper of the middle two.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // CORVANE_BENCH_RECORDS=1 takes every load through the records of one pass, =0 through the tree, as for corvane_bench.
    if (const char* records = std::getenv("CORVANE_BENCH_RECORDS"); records && std::string(records) == "1")
        corvane::detail::SetDefaultLoadWay(corvane::detail::TLoadWay::Records);
    else if (records && std::string(records) == "0")
        corvane::detail::SetDefaultLoadWay(corvane::detail::TLoadWay::Tree);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
    const std::vector<TEntry> entries = Entries(count);
    // RSS 2.0 must stay first: the rounds and the table treat index 0 as the base.
    const struct {
        const char* Name;
        std::string Bytes;
        double Target; // 0: measured, no target
    } cases[] = {{"RSS 2.0", AsRSS(entries), 0}, {"Atom 1.0", AsAtom(entries), 1.2}, {"RSS 1.0", AsRDF(entries), 0}, {"JSON Feed", AsJSONFeed(entries), 0}};
    std::vector<std::vector<double>> ratios(std::size(cases)), seconds(std::size(cases));
    for (const auto& c : cases) TimeLoad(c.Bytes); // warm-up
    for (int round = 0; round < rounds; ++round) {
        const double rss = TimeLoad(cases[0].Bytes);
        seconds[0].push_back(rss);
        for (std::size_t i = 1; i < std::size(cases); ++i) {
            // Dividing by the RSS time of the same round cancels slowdowns that affect the whole
            // round.
            const double t = TimeLoad(cases[i].Bytes);
            seconds[i].push_back(t);
            ratios[i].push_back(t / rss);
        }
    }
    std::printf("%d entries, %d rounds (LoadFromString, medians)\n", count, rounds);
    std::printf("%-10s %10s %12s %8s %s\n", "format", "bytes", "ms", "ratio", "target");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // ratios[0] is never filled, so the base gets a fixed 1.0. The others need not equal the
        // quotient of the printed times: RSS at 10, 20, 30 ms against 12, 22, 39 ms gives ratios
        // 1.2, 1.1, 1.3 and a median of 1.2, while the median times give 22 / 20 = 1.1.
        const double ratio = i == 0 ? 1.0 : Median(ratios[i]);
        std::string target = cases[i].Target > 0 ? (ratio <= cases[i].Target ? "<= 1.2x PASS" : "<= 1.2x MISS") : "";
        std::printf("%-10s %10zu %12.2f %8.2f %s\n", cases[i].Name, cases[i].Bytes.size(), Median(seconds[i]) * 1000, ratio, target.c_str());
    }
    // A missed target shows only in the table; the exit code does not change.
    return 0;
}
