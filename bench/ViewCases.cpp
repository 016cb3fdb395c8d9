/*
 * Times a feed read as a TFeedView, from opening the file to freeing the buffer. In each pass of
 * TimeViewsFromFile, FileBytes fills a string, a view is made from it, and EveryTextOf adds up the
 * sizes of its texts. A sum of zero fails the case.
 */
#include "ViewCases.h"

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "Timing.h"
#include <corvane/component/FeedView.h>

namespace corvane::bench {

namespace {

// The file read whole in one call, as pugixml's load_file reads it.
std::string FileBytes(const std::string& path)
{
    // Opening at the end makes tellg give the file's size, so the buffer is allocated once; the
    // seek back to 0 has to come before the read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
    file.seekg(0);
    // A read that gets fewer bytes than asked for sets the fail state, so a file that shrank
    // meanwhile throws.
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) throw std::runtime_error("cannot read " + path);
    return bytes;
}

// Every text the view gives, as the floor's walk reads every name and value.
std::size_t EveryTextOf(const TFeedView& view)
{
    std::size_t bytes = view.Version().size();
    const TFeedViewChannel& c = view.Channel();
    // Of the image, the cloud and the text input, only the fields named here count.
    for (const TViewText text : {c.Title(), c.Link(), c.Description(), c.Language(), c.Copyright(), c.ManagingEditor(),
                                 c.WebMaster(), c.PubDate(), c.LastBuildDate(), c.Generator(), c.Docs(), c.Ttl(), c.Rating(),
                                 c.Image().URL(), c.Image().Title(), c.Image().Link(), c.Cloud().Domain(), c.TextInput().Title()})
        bytes += text.size();
    for (const TFeedViewCategory& category : c.Categories()) bytes += category.Text().size() + category.Domain().size();
    for (const TFeedViewItem& item : view.Items()) {
        bytes += item.Title().size() + item.Link().size() + item.Description().size() + item.Author().size() +
                 item.Comments().size() + item.PubDate().size() + item.Guid().Text().size() +
                 item.Guid().IsPermaLinkText().size() + item.Source().Title().size() + item.Source().URL().size() +
                 item.Enclosure().URL().size() + item.Enclosure().Length().size() + item.Enclosure().Type().size();
        for (const TFeedViewCategory& category : item.Categories()) bytes += category.Text().size() + category.Domain().size();
    }
    return bytes;
}

} // namespace

double TimeViewsFromFile(const std::string& path, int batch, std::size_t& items)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) {
        // Declared before the view made from it, so the string is destroyed after the view.
        const std::string bytes = FileBytes(path);
        const TFeedView view(bytes);
        if (EveryTextOf(view) == 0) throw std::runtime_error("a view without texts");
        items = view.Items().size();
    }
    // The seconds of the whole batch; MeasureLoads divides them, by 20000 / 100 = 200 for a feed
    // of 100 items.
    return SecondsSince(start);
}

} // namespace corvane::bench
