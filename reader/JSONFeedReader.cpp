// The mapping of a JSON Feed onto the model; the table is in JSONFeedReader.h.
#include <corvane/reader/JSONFeedReader.h>

#include <algorithm>
#include <climits>
#include <optional>

#include <nlohmann/json.hpp>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/DateForms.h>
#include <corvane/model/Extension.h>
#include <corvane/model/FeedFormat.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/reader/FormatMapping.h>
#include <corvane/reader/FormatNames.h>
#include <corvane/reader/JSONFeedModules.h>
#include <corvane/reader/ReadValues.h>
#include <corvane/reader/ReaderMessages.h>
#include <corvane/reader/URLResolve.h>

namespace corvane {

using namespace reader;
// Members in document order, so that the kept ones are too.
using json = nlohmann::ordered_json;

namespace {

using namespace FormatName;

// The prefix of the elements that KeepMembers makes for members without a place in the model.
constexpr std::string_view KeptPrefix = "jsonfeed";
// Deeper than any feed nests: parsed, written or freed, a JSON value
// recurses once per level.
constexpr int MaxDepth = 512;

// The line of a byte offset, for a parse error.
int LineAt(std::string_view bytes, std::size_t offset)
{
    // Counts from 1 and adds one for each line feed before the offset; an offset past the end
    // gives the last line.
    int line = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) line += bytes[i] == '\n';
    return line;
}

[[noreturn]] void RaiseNotJSON(std::string_view bytes, const std::string& reason, std::size_t offset)
{
    // The error carries the line of the offset, so callers pass the byte where the trouble lies
    // and not a line.
    EDOMParseError error(Format(ReaderMsg::NotJSON, reason));
    error.SetLine(LineAt(bytes, offset));
    throw error;
}

// Where the parts of a document start, for findings: the root object, each
// of its members, and each object of its items array.
struct TJSONLines {
    // Stays 0 when the document has no object or array at all.
    int Root = 0;
    // The names are the raw bytes between the quotes, with escapes left as written, in document
    // order.
    std::vector<std::pair<std::string, int>> Members;
    std::vector<int> Items;
};

// One pass over the bytes before the parser's: the lines of TJSONLines, and
// a failure for a document nested deeper than MaxDepth.
TJSONLines ScanStructure(std::string_view bytes)
{
    TJSONLines lines;
    int depth = 0, line = 1;
    bool inString = false, inItems = false;
    std::size_t stringStart = 0;
    std::string_view lastString;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') ++line;
        if (inString) {
            // Skips the escaped character, so that the quote in \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') {
                inString = false;
                lastString = bytes.substr(stringStart, i - stringStart);
            }
            // Inside a string nothing else counts: brackets and colons there are text and must not
            // change the depth.
            continue;
        }
        if (c == '"') {
            inString = true;
            stringStart = i + 1;
        } else if (c == ':' && depth == 1) {
            // Outside strings, a colon at depth 1 follows the name of a root member, which is the
            // string just closed. The line kept is that of the colon.
            lines.Members.emplace_back(std::string(lastString), line);
        } else if (c == '{' || c == '[') {
            // Level 512 is still accepted and the bracket that opens level 513 fails. This has to
            // happen before the parser recurses into the document.
            if (++depth > MaxDepth) RaiseNotJSON(bytes, "nested deeper than " + std::to_string(MaxDepth) + " levels", i);
            if (depth == 1 && lines.Root == 0) lines.Root = line;
            // A bracket that opens depth 2 belongs to the root member named last. In {"items":[{
            // the root is depth 1, the array depth 2 and the item depth 3.
            if (depth == 2) inItems = c == '[' && !lines.Members.empty() && lines.Members.back().first == JSONItems;
            if (depth == 3 && inItems && c == '{') lines.Items.push_back(line);
        } else if (c == '}' || c == ']') {
            // Brackets are not matched by kind or counted for balance here; the parser that runs
            // next rejects such a text.
            --depth;
        }
    }
    return lines;
}

// Findings and failures, with paths such as "items[3]/id".
class TJSONContext {
public:
    // The lines are held by reference and must outlive the context; Import passes those of the
    // parsed document.
    TJSONContext(TReadMode mode, TFindings* findings, const TJSONLines& lines)
        : Lenient_(mode == rmLenient),
          Findings_(findings),
          Lines_(lines)
    {
    }
    bool Lenient() const noexcept { return Lenient_; }
    // Numbers start at 1, and 0 means that the feed itself is being read; paths and lines depend
    // on this state.
    void EnterItem(int number) noexcept { Item_ = number; }
    void LeaveItem() noexcept { Item_ = 0; }
    std::string PathOf(std::string_view member) const
    {
        // An empty member names the item as a whole, such as "items[3]"; outside an item the path
        // is the bare member name.
        std::string path = Item_ > 0 ? std::string(JSONItems) + "[" + std::to_string(Item_) + "]" : std::string();
        if (!path.empty() && !member.empty()) path += '/';
        return path.append(member);
    }
    void Report(TFindingSeverity severity, const char* code, std::string message, std::string_view member) const
    {
        // Without a list of findings the report is dropped, so callers need not test for one.
        if (Findings_) Findings_->push_back({severity, code, std::move(message), PathOf(member), LineOf(member)});
    }
    // The item's line, or the feed's member's, or the root's.
    int LineOf(std::string_view member) const
    {
        // Gives 0 where the scan recorded fewer items than this number.
        if (Item_ > 0) return static_cast<std::size_t>(Item_) <= Lines_.Items.size() ? Lines_.Items[Item_ - 1] : 0;
        for (const auto& [name, line] : Lines_.Members)
            if (name == member) return line;
        // A missing member has no line of its own, so the finding points at the root.
        return Lines_.Root;
    }
    // Recorded; raised unless lenient, with the path.
    template <class E> void Fault(const char* code, const std::string& message, std::string_view member) const
    {
        Report(TFindingSeverity::Error, code, message, member);
        // A lenient read comes back from here, so a caller has to go on without the value.
        if (Lenient_) return;
        E error(message);
        error.SetPath(PathOf(member));
        error.SetLine(LineOf(member));
        throw error;
    }

private:
    bool Lenient_;
    TFindings* Findings_;
    const TJSONLines& Lines_;
    int Item_ = 0;
};

// What a read of one document carries from member to member.
struct TJSONRead {
    // Held by reference, which lets ReadFeed change the current item through a const TJSONRead.
    TJSONContext& Context;
    // Shared with each list of extensions that gets an element, through ShareArena before the
    // first one is added.
    TExtensionArena Arena;
    bool Keep;
    // What relative URLs are resolved against; a view, so the caller's text has to last for the
    // whole read.
    std::string_view Base;
};

const json* Member(const json& object, std::string_view name)
{
    // A member whose value is null is still found: the result is then a pointer to a JSON null,
    // and a null pointer means that the member is missing.
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// A JSON string as a text XML can carry: each control character but tab,
// line feed and carriage return, and U+FFFE and U+FFFF, become U+FFFD.
std::string XMLText(std::string text)
{
    static constexpr std::string_view Replacement = "\xEF\xBF\xBD";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            text.replace(i, 1, Replacement);
            // Moves to the last inserted byte, so the loop goes on after the replacement. One byte
            // became three, and the text grew by two.
            i += Replacement.size() - 1;
        } else if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                   (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
            // U+FFFE and U+FFFF are EF BF BE and EF BF BF in UTF-8; the mask on the third byte
            // matches both. The replacement ends in BD and does not match.
            text.replace(i, 3, Replacement);
            i += Replacement.size() - 1;
        }
    }
    return text;
}

// The value must be a string, as get throws on another type; callers test this first.
std::string StringOf(const json& value) { return XMLText(value.get<std::string>()); }

// A member's string; one of another type is a fault, and no value.
std::optional<std::string> StringMember(const TJSONRead& read, const json& object, std::string_view name)
{
    const json* value = Member(object, name);
    // A null counts as left out and is no fault, unlike a value of another type.
    if (!value || value->is_null()) return std::nullopt;
    if (value->is_string()) return StringOf(*value);
    read.Context.Fault<EConvertError>(FindingCode::InvalidJSONType,
                                      Format(ReaderMsg::WrongJSONType, read.Context.PathOf(name), std::string("a string")), name);
    return std::nullopt;
}

std::string ResolvedURL(const TJSONRead& read, const std::string& url)
{
    std::optional<std::string> resolved = ResolveURL(read.Base, url);
    // A URL that cannot be resolved is kept as the feed wrote it.
    return resolved ? std::move(*resolved) : url;
}

// A required member that is missing: the path names the feed's member, or
// the item (`parent` given).
void Require(const TJSONRead& read, const json& object, std::string_view parent, std::string_view name, const char* code)
{
    // Presence is enough here: a null passes, and the type is checked where the value is read.
    if (Member(object, name)) return;
    std::string message(Const::MsgRequiredField);
    if (!parent.empty()) message.append(parent).append(Const::PathSeparator);
    message.append(name);
    // An item's missing member is reported on the item, since it has no place of its own; the
    // message still names it, with the parent in front.
    read.Context.Fault<TCorvaneException>(code, message, parent.empty() ? name : std::string_view());
}

// Whether a member's name can be an element's local name as it is: ASCII
// letters, digits, '_', '-' and '.', not starting with a digit, '-' or '.'.
bool IsPlainName(std::string_view name) noexcept
{
    if (name.empty()) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    return true;
}

// The members not `placed`, kept as elements of our namespace.
void KeepMembers(const TJSONRead& read, const json& object, const std::vector<std::string_view>& placed, TExtensionElements& into)
{
    // Without extensions kept, members that have no place in the model are dropped here.
    if (!read.Keep) return;
    for (auto member = object.begin(); member != object.end(); ++member) {
        const std::string& name = member.key();
        if (std::find(placed.begin(), placed.end(), name) != placed.end()) continue;
        into.ShareArena(read.Arena);
        // Members that a save wrote for extension elements become those elements again; other
        // members, and values of another shape, go on to the general form below.
        if (PlaceExtensionMember(name, member.value(), into)) continue;
        const bool plain = IsPlainName(name);
        // A name that can be an element's name is used as it is. Another, such as "my key", goes
        // into the name attribute of a generic element.
        TExtensionElement& kept = into.Add(Namespaces::JSONFeed, plain ? std::string_view(name) : Namespaces::JSONFeedMember, KeptPrefix);
        if (!plain) kept.SetAttribute("name", XMLText(name));
        // Escaped to ASCII: a string may hold characters that XML cannot carry.
        kept.SetText(member.value().dump(-1, ' ', true, json::error_handler_t::replace));
    }
}

// The authors (1.1) or the author (1.0) as creators; true when one of them
// holds more than a name, so that the member is kept whole.
bool PlaceAuthors(const TJSONRead& read, const json& object, TExtensionElements& extensions)
{
    std::vector<const json*> people;
    // Where authors is an array it wins, and a single author beside it is not looked at.
    if (const json* authors = Member(object, JSONAuthors); authors && authors->is_array())
        for (const json& author : *authors) people.push_back(&author);
    else if (const json* author = Member(object, JSONAuthor)) people.push_back(author);
    bool more = false;
    for (const json* person : people) {
        if (!person->is_object()) {
            // An entry that is not an object yields no creator, so the member has to be kept to
            // hold it.
            more = true;
            continue;
        }
        const json* name = Member(*person, JSONName);
        // A creator is itself an extension element, so it is made only when extensions are kept.
        if (name && name->is_string() && read.Keep) {
            extensions.ShareArena(read.Arena);
            AddCreator(extensions, StringOf(*name));
        }
        // {"name":"A"} has one member and is fully placed; with a url beside the name the size is
        // 2, more than 1, and the member is kept whole.
        more = more || person->size() > (name ? 1u : 0u);
    }
    return more;
}

void ReadDate(const TJSONRead& read, const std::string& text, std::string_view member, TRFC822DateTime& date)
{
    // Returns the name of the form that matched, or an empty text when none did and the date stays
    // without the flag.
    const std::string_view form = ReadOtherDateForm(text, date);
    if (!form.empty()) FlagAsPresent(date);
    // The form that JSON Feed asks for; other forms that could be read go on to be reported.
    if (form == "W3C-DTF") return;
    const std::string path = read.Context.PathOf(member);
    // Fault throws here, as the read is strict, so the report below is reached by a lenient read
    // alone.
    if (!read.Context.Lenient())
        read.Context.Fault<EConvertError>(FindingCode::InvalidRFC3339Date, Format(ReaderMsg::NotRFC3339, path, text), member);
    read.Context.Report(TFindingSeverity::Error, FindingCode::InvalidRFC3339Date,
                        form.empty() ? Format(ReaderMsg::NotRFC3339Unset, path, text)
                                     : Format(ReaderMsg::NotRFC3339ReadAs, path, text, std::string(form)),
                        member);
}

// The first attachment as the enclosure; true when the attachments hold more.
bool PlaceAttachment(const TJSONRead& read, const json& attachments, TRSSItemEnclosure& enclosure)
{
    // True makes the caller keep the member as an extension, since nothing of it went into the
    // enclosure.
    if (!attachments.is_array() || attachments.empty() || !attachments[0].is_object()) return true;
    const json& first = attachments[0];
    if (std::optional<std::string> url = StringMember(read, first, JSONUrl)) enclosure.SetURL(ResolvedURL(read, *url));
    // Counts the members of the first attachment that the enclosure takes, for the comparison at
    // the end.
    std::size_t placed = Member(first, JSONUrl) ? 1 : 0;
    // A size with a fraction is not taken and not counted, so the attachments are then kept as an
    // extension.
    if (const json* size = Member(first, JSONSize); size && size->is_number_integer()) {
        const std::int64_t bytes = size->get<std::int64_t>();
        // The model's length has 32 bits: a size of 5000000000 becomes 2147483647 instead of
        // wrapping to an unrelated number.
        enclosure.SetLength(static_cast<std::int32_t>(std::clamp<std::int64_t>(bytes, INT32_MIN, INT32_MAX)));
        ++placed;
    }
    if (std::optional<std::string> type = StringMember(read, first, JSONMimeType)) {
        enclosure.SetEnclosureType(std::move(*type));
        ++placed;
    }
    enclosure.SetInclude(true);
    // With url, mime_type, size_in_bytes and title the first attachment has 4 members and 3 are
    // placed, so the result is true.
    return attachments.size() > 1 || first.size() > placed;
}

void ReadItem(const TJSONRead& read, const json& object, TRSSItems& items)
{
    // Added before the value is checked, so in a lenient read an entry that is not an object still
    // leaves an empty item in its position.
    TRSSItem& item = items.Add();
    if (!object.is_object()) {
        read.Context.Fault<EConvertError>(FindingCode::InvalidJSONType,
                                          Format(ReaderMsg::WrongJSONType, read.Context.PathOf(""), std::string("an object")), "");
        return;
    }
    Require(read, object, "item", JSONId, FindingCode::MissingElement);
    if (std::optional<std::string> title = StringMember(read, object, JSONTitle)) SetPresentText(item, &TRSSItem::SetTitle, std::move(*title));
    // Has to come before the id, because the guid is a permanent link only when it equals the link
    // set here.
    if (std::optional<std::string> url = StringMember(read, object, JSONUrl)) SetPresentText(item, &TRSSItem::SetLink, ResolvedURL(read, *url));
    if (const json* id = Member(object, JSONId)) {
        if (id->is_string()) SetIdentifierGuid(item, StringOf(*id), item.Link());
        else if (id->is_number()) SetIdentifierGuid(item, id->dump(), item.Link());
        else read.Context.Fault<EConvertError>(FindingCode::InvalidJSONType,
                                               Format(ReaderMsg::WrongJSONType, read.Context.PathOf(JSONId), std::string("a string")), JSONId);
    }
    if (std::optional<std::string> external = StringMember(read, object, JSONExternalUrl)) {
        item.Source().SetURL(ResolvedURL(read, *external));
        item.Source().SetInclude(true);
    }
    const std::optional<std::string> html = StringMember(read, object, JSONContentHtml);
    const std::optional<std::string> text = StringMember(read, object, JSONContentText);
    std::optional<std::string> summary = StringMember(read, object, JSONSummary);
    bool summaryPlaced = false, textPlaced = true;
    // With both forms present the HTML goes into content:encoded, which leaves the description for
    // the summary or else the plain text.
    if (html && text) {
        if (read.Keep) {
            item.Extensions().ShareArena(read.Arena);
            SetEncoded(item.Extensions(), *html);
        }
        summaryPlaced = summary.has_value();
        // When the summary takes the description, the plain text has no place left and is passed
        // on to KeepMembers.
        textPlaced = !summaryPlaced;
        SetPresentText(item, &TRSSItem::SetDescription, summaryPlaced ? std::move(*summary) : *text);
    } else if (html || text) {
        // With a single form of content that form is the description, and a summary stays
        // unplaced.
        SetPresentText(item, &TRSSItem::SetDescription, html ? *html : *text);
    }
    if (std::optional<std::string> date = StringMember(read, object, JSONDatePublished)) ReadDate(read, *date, JSONDatePublished, item.PubDate());
    if (const json* tags = Member(object, JSONTags); tags && tags->is_array())
        for (const json& tag : *tags)
            if (tag.is_string()) item.Categories().Add().SetTitle(StringOf(tag));
    bool attachmentsKept = false;
    if (const json* attachments = Member(object, JSONAttachments)) attachmentsKept = PlaceAttachment(read, *attachments, item.Enclosure());
    const bool authorsKept = PlaceAuthors(read, object, item.Extensions());
    // Members named in this list are not kept as extensions. Those that may be placed in part or
    // not at all are added below, depending on what happened above.
    std::vector<std::string_view> placed = {JSONId, JSONTitle, JSONUrl, JSONExternalUrl, JSONContentHtml, JSONDatePublished, JSONTags};
    if (!attachmentsKept) placed.push_back(JSONAttachments);
    if (!authorsKept) placed.insert(placed.end(), {JSONAuthors, JSONAuthor});
    if (summaryPlaced) placed.push_back(JSONSummary);
    if (textPlaced) placed.push_back(JSONContentText);
    KeepMembers(read, object, placed, item.Extensions());
}

void ReadFeed(const TJSONRead& read, const json& feed, TRSSChannel& channel, TRSSItems& items)
{
    // In a strict read the first missing member ends the read; a lenient one records each and goes
    // on.
    Require(read, feed, "", JSONVersion, FindingCode::MissingElement);
    Require(read, feed, "", JSONTitle, FindingCode::MissingTitle);
    Require(read, feed, "", JSONItems, FindingCode::MissingElement);
    TRSSChannelOpt& optional = channel.Optional();
    if (std::optional<std::string> title = StringMember(read, feed, JSONTitle)) channel.Required().SetTitle(std::move(*title));
    // RSS 2.0 requires a link and a description of a channel and JSON Feed does not, so their
    // absence is information and not an error, and a strict read says nothing.
    if (std::optional<std::string> home = StringMember(read, feed, JSONHomePage)) channel.Required().SetLink(ResolvedURL(read, *home));
    else if (read.Context.Lenient())
        read.Context.Report(TFindingSeverity::Info, FindingCode::NoRSSCounterpart,
                            Format(ReaderMsg::NoCounterpart, std::string("The JSON Feed"), std::string(JSONHomePage), std::string(Const::ElLink)),
                            JSONHomePage);
    if (std::optional<std::string> description = StringMember(read, feed, JSONDescription))
        channel.Required().SetDesc(std::move(*description));
    else if (read.Context.Lenient())
        read.Context.Report(TFindingSeverity::Info, FindingCode::NoRSSCounterpart,
                            Format(ReaderMsg::NoCounterpart, std::string("The JSON Feed"), std::string(JSONDescription),
                                   std::string(Const::ElDescription)),
                            JSONDescription);
    std::optional<std::string> icon = StringMember(read, feed, JSONIcon);
    // Noted before the favicon can fill the same variable; afterwards the two cases could not be
    // told apart.
    const bool iconPlaced = icon.has_value();
    if (!icon) icon = StringMember(read, feed, JSONFavicon);
    if (icon) {
        TRSSImage& image = optional.Image();
        image.Required().SetURL(ResolvedURL(read, *icon));
        // The image repeats the channel's title and link, so both must have been read by now.
        image.Required().SetTitle(channel.Required().Title());
        image.Required().SetLink(channel.Required().Link());
        image.SetInclude(true);
    }
    if (std::optional<std::string> language = StringMember(read, feed, JSONLanguage)) SetLanguageCode(optional, std::move(*language));
    const bool authorsKept = PlaceAuthors(read, feed, channel.Extensions());
    // The items are in the list because ReadItem takes them; otherwise KeepMembers would store the
    // whole array as one text in the channel.
    std::vector<std::string_view> placed = {JSONVersion, JSONTitle, JSONHomePage, JSONDescription, JSONIcon, JSONLanguage, JSONItems};
    // If there was an icon, the favicon was not used and is left to be kept as an extension.
    if (!iconPlaced) placed.push_back(JSONFavicon);
    if (!authorsKept) placed.insert(placed.end(), {JSONAuthors, JSONAuthor});
    KeepMembers(read, feed, placed, channel.Extensions());
    const json* list = Member(feed, JSONItems);
    // Reached without a list in a lenient read, where Require has already recorded the missing
    // member.
    if (!list) return;
    if (!list->is_array()) {
        read.Context.Fault<EConvertError>(FindingCode::InvalidJSONType,
                                          Format(ReaderMsg::WrongJSONType, std::string(JSONItems), std::string("an array")), JSONItems);
        return;
    }
    int position = 0;
    for (const json& item : *list) {
        // Set around the read of an item so that its findings get the item's path and line; after
        // LeaveItem they refer to the feed again.
        read.Context.EnterItem(++position);
        ReadItem(read, item, items);
        read.Context.LeaveItem();
    }
}

} // namespace

struct TJSONFeedSource::TParsed {
    json Document;
    TJSONLines Lines;
};

TJSONFeedSource::TJSONFeedSource(std::string_view bytes) : Parsed_(std::make_unique<TParsed>())
{
    // Runs before the parser, which recurses by depth, so a document nested too deep is refused
    // first. The lines stay with the document for the findings of Import.
    Parsed_->Lines = ScanStructure(bytes);
    try {
        Parsed_->Document = json::parse(bytes.begin(), bytes.end());
    } catch (const json::parse_error& e) {
        // The parser counts bytes from 1, and offsets here start at 0; a byte of 0 means that no
        // place is known.
        RaiseNotJSON(bytes, e.what(), e.byte > 0 ? e.byte - 1 : 0);
    } catch (const json::out_of_range& e) {
        // A number past a double's range ("1E999") names its text, not its place.
        const std::string_view what = e.what();
        const std::size_t quote = what.find('\'');
        const std::string_view number = quote == std::string_view::npos ? what : what.substr(quote + 1, what.rfind('\'') - quote - 1);
        const std::size_t at = bytes.find(number);
        RaiseNotJSON(bytes, e.what(), at == std::string_view::npos ? 0 : at);
    }
    const json& document = Parsed_->Document;
    // Valid JSON that is no object is not a failure here; the version stays empty and IsJSONFeed
    // returns false.
    if (!document.is_object()) return;
    if (const json* version = Member(document, JSONVersion); version && version->is_string()) {
        const std::string text = version->get<std::string>();
        // Takes the part after the prefix, such as "1.1". A version of another form leaves
        // Version_ empty.
        if (text.starts_with(JSONVersionPrefix)) Version_ = XMLText(text.substr(JSONVersionPrefix.size()));
    }
}

// Defined here, where TParsed is complete, since the unique_ptr that owns it needs the full type
// to delete it.
TJSONFeedSource::~TJSONFeedSource() = default;

bool TJSONFeedSource::IsJSONFeed() const noexcept
{
    const json& document = Parsed_->Document;
    if (!document.is_object()) return false;
    if (!Version_.empty()) return true;
    // A document without a version passes if it has items and a title. One whose version is
    // present but not recognized is refused.
    return !Member(document, JSONVersion) && Member(document, JSONItems) && Member(document, JSONTitle);
}

void TJSONFeedSource::Import(const TFeedParts& feed, std::string_view base) const
{
    TJSONContext context(feed.Settings.Mode, feed.Settings.Findings, Parsed_->Lines);
    constexpr std::size_t ArenaBlock = 16 * 1024;
    const TJSONRead read{context, std::make_shared<TExtensionArenaResource>(ArenaBlock), feed.Settings.KeepExtensions, base};
    // Must come before the read: it marks the language as absent, and SetLanguageCode lowers that
    // flag when the feed has one.
    MarkUnreadAbsent(feed);
    ReadFeed(read, Parsed_->Document, feed.Channel, feed.Items);
}

} // namespace corvane
