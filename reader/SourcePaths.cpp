/*
 * Translates paths of the RSS model into the names of an Atom, RDF or JSON Feed document by means
 * of one constant table per format. SourcePathsIn finds the paths in a message and hands them one
 * by one to SourcePathOf, which picks the table and splits off the channel or item part. Rename
 * then looks up the next step and Join puts the result together. Nothing is kept between calls.
 */
#include <corvane/reader/SourcePaths.h>

#include <array>
#include <utility>

namespace corvane {

namespace {

using TNames = std::pair<std::string_view, std::string_view>;

// Where the channel and an item are, and how their children are named.
struct TFormatPlaces {
    std::string_view Channel; // "" for the top of a JSON document
    std::string_view Item;    // before "[n]"
    // Pairs of model name and source name. Slots left over are pairs of empty strings, which
    // Rename passes over; a longer list than nine needs a larger size here and in Rename.
    std::array<TNames, 9> ChannelChildren;
    std::array<TNames, 9> ItemChildren;
};

constexpr TFormatPlaces AtomPlaces = {
    "feed",
    "feed/entry",
    {{{"description", "subtitle"}, {"lastBuildDate", "updated"}, {"copyright", "rights"}, {"managingEditor", "author"}, {"image", "logo"}}},
    {{{"description", "summary"}, {"guid", "id"}, {"pubDate", "published"}, {"enclosure", "link"}}},
};
// In RDF the image and the text input are siblings of the channel, so their names climb one level
// with "../".
constexpr TFormatPlaces RDFPlaces = {
    "rdf:RDF/channel",
    "rdf:RDF/item",
    {{{"language", "dc:language"}, {"copyright", "dc:rights"}, {"lastBuildDate", "dc:date"}, {"image", "../image"}, {"textInput", "../textinput"}}},
    {{{"pubDate", "dc:date"}, {"guid", "@rdf:about"}}},
};
constexpr TFormatPlaces JSONPlaces = {
    "",
    "items",
    {{{"link", "home_page_url"}, {"image", "icon"}, {"managingEditor", "authors"}}},
    {{{"link", "url"}, {"guid", "id"}, {"description", "content_text"}, {"pubDate", "date_published"}, {"enclosure", "attachments[1]"}, {"category", "tags"}, {"source", "external_url"}, {"author", "authors"}}},
};

std::string Join(std::string_view parent, std::string_view step, std::string_view rest)
{
    // "rdf:RDF/channel" + "../image" is "rdf:RDF/image".
    std::string path(parent);
    // Each "../" cuts the last step off the parent; a parent without a slash becomes empty.
    while (step.substr(0, 3) == "../") {
        path.resize(path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
        step.remove_prefix(3);
    }
    // An empty parent, the top of a JSON document, gets no slash: "" and "title" give "title".
    if (!path.empty() && !step.empty()) path += '/';
    path.append(step).append(rest);
    return path;
}

std::string Rename(std::string_view parent, std::string_view tail, const std::array<TNames, 9>& names)
{
    // Just the first step is renamed, and the rest keeps its leading slash. For Atom, "image/url"
    // splits into "image" and "/url" and becomes "feed/logo/url".
    const std::size_t end = tail.find('/');
    const std::string_view step = tail.substr(0, end);
    const std::string_view rest = end == std::string_view::npos ? std::string_view() : tail.substr(end);
    for (const auto& [model, source] : names)
        if (!model.empty() && model == step) return Join(parent, source, rest);
    return Join(parent, step, rest);
}

} // namespace

std::string SourcePathOf(TFeedFormat format, std::string_view modelPath)
{
    static constexpr std::string_view Channel = "rss/channel";
    static constexpr std::string_view Item = "item[";
    const TFormatPlaces* places = format == ffAtom ? &AtomPlaces : format == ffRDF    ? &RDFPlaces
                                                               : format == ffJSONFeed ? &JSONPlaces
                                                                                      : nullptr;
    if (!places || modelPath.substr(0, Channel.size()) != Channel) return std::string(modelPath);
    std::string_view tail = modelPath.substr(Channel.size());
    if (tail.empty()) return std::string(places->Channel.empty() ? "" : places->Channel);
    tail.remove_prefix(1);
    if (tail.substr(0, Item.size()) != Item) return Rename(places->Channel, tail, places->ChannelChildren);
    const std::size_t close = tail.find(']');
    if (close == std::string_view::npos) return std::string(modelPath);
    // The index is copied with its brackets: in "item[3]/guid" the closing bracket is at 6, so
    // three characters from 4 on, "[3]", are taken. Atom then gives "feed/entry[3]" and, after
    // Rename, "feed/entry[3]/id".
    const std::string item = std::string(places->Item) + std::string(tail.substr(Item.size() - 1, close - Item.size() + 2));
    tail.remove_prefix(close + 1);
    if (tail.empty()) return item;
    return Rename(item, tail.substr(1), places->ItemChildren);
}

std::string SourcePathsIn(TFeedFormat format, std::string_view message)
{
    static constexpr std::string_view Channel = "rss/channel";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = message.find(Channel); at != std::string_view::npos; at = message.find(Channel, from)) {
        std::size_t end = at;
        while (end < message.size() && message[end] != ' ' && message[end] != '\'' && message[end] != '"' && message[end] != ',' &&
               message[end] != ':')
            ++end;
        out.append(message.substr(from, at - from)).append(SourcePathOf(format, message.substr(at, end - at)));
        // The search goes on behind the path just replaced. The path is at least as long as
        // "rss/channel", which has no stop character in it, so the loop moves forward.
        from = end;
    }
    return out.append(message.substr(from));
}

} // namespace corvane
