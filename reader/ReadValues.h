// How node values become model values when a feed is read.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/CorvaneTypes.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/reader/ReadContext.h>
#include <corvane/xml/XMLDocument.h>

namespace corvane::reader {

// Runs `read`; a failure that escapes it gets `node`'s step in front of its
// path, and the node's line when it has none yet. The reader steps from a
// node to its children through this, so that a path runs from the root to
// the deepest node that was reached. `position`: as IXMLNode::Step.
template <class TNode, class Read> decltype(auto) Within(const TNode& node, Read&& read, int position = 0)
{
    try {
        return read();
    } catch (Exception& e) {
        const std::string step = node.Step(position);
        e.SetPath(e.Path().empty() ? step : step + "/" + e.Path());
        if (e.Line() == 0) e.SetLine(node.Line());
        throw;
    }
}

// Stores the text of an element or attribute that is present into a value with
// a change flag. A present element is a set value even when its text is empty:
// the writer wrote it because its flag was up, so the flag goes up again (the
// setter raises it only for a text that differs from the one held, hence the
// passing value first) and the element is written back.
template <class Object, class Setter> void SetPresentText(Object& object, Setter setter, std::string text)
{
    if (text.empty()) (object.*setter)(std::string(1, '\0'));
    (object.*setter)(std::move(text));
}

// The same for a number: the flag goes up even when the file holds the value
// already there (a ttl of 60, a width of 0) or one that clamps to it.
template <class Object, class Getter, class Setter>
void SetPresentNumber(Object& object, Getter getter, Setter setter, std::int32_t number)
{
    if ((object.*getter)() == number) (object.*setter)(number == std::numeric_limits<std::int32_t>::max() ? number - 1 : number + 1);
    (object.*setter)(number);
}

// A present date raises its flag as texts and numbers do, even when it equals
// the value held already (a fresh date holds the instant it was made).
inline void FlagAsPresent(TRFC822DateTime& date)
{
    date.SetDateTime(date.DateTime());
}

// Parses an element's RFC 822 text into the date that holds the value.
template <class TNode> void ReadDate(const TNode& node, TRFC822DateTime& date)
{
    date.SetRFC822Text(node.Text());
    FlagAsPresent(date);
}

// The reads of a read that knows its mode. A strict one fails as the plain
// reads above do, after recording the fault; a lenient one records it and
// reads on: markup where text belongs is taken as its text, a number that is
// none leaves `number` and returns false, a date that is not RFC 822 is tried
// in the other forms of dates and else left unset. `relative`: the path of
// the node below the channel or the item being read.
template <class TDocument>
std::string TextOf(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative);
template <class TDocument>
bool NumberOf(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
              std::int32_t& number);
template <class TDocument>
bool NumberOf(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
              std::int64_t& number);
template <class TDocument>
void ReadDate(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
              TRFC822DateTime& date);

template <class TDocument>
std::string ChildText(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view relative)
{
    return Within(child, [&] { return TextOf(context, child, relative); });
}
template <class TDocument, class TNumber>
bool ChildNumber(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view relative,
                 TNumber& number)
{
    return Within(child, [&] { return NumberOf(context, child, relative, number); });
}
template <class TDocument>
void ReadChildDate(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view relative,
                   TRFC822DateTime& date)
{
    Within(child, [&] { ReadDate(context, child, relative, date); });
}

[[noreturn]] inline void ThrowMissing(std::string_view path)
{
    std::string message(Const::MsgRequiredField);
    message += path;
    throw TCorvaneException(std::move(message));
}

[[noreturn]] inline void ThrowMissing(std::string_view parent, std::string_view child)
{
    std::string path(parent);
    path += Const::PathSeparator;
    path += child;
    ThrowMissing(path);
}

// The child of that name; raises the required-field message "parent -> name"
// when there is none.
template <class TNodeList> auto RequireChild(const TNodeList& list, std::string_view parent, const char* name)
{
    auto node = list.FindNode(name);
    if (!node) ThrowMissing(parent, name);
    return node;
}

// The same for a read that knows its mode: a lenient one records the missing
// child under `code` and returns none.
template <class TDocument>
TNodeOf<TDocument> RequireChild(const TReadContext<TDocument>& context, const TNodeListOf<TDocument>& list,
                                const TNodeOf<TDocument>& owner, std::string_view parent, const char* name,
                                const char* code);

} // namespace corvane::reader
