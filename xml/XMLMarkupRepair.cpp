/*
 * Copies an XML text byte by byte into a new string and mends some faults on the way: control
 * characters are dropped, stray ampersands escaped, named entities resolved or escaped, and
 * undeclared prefixes bound on the root element. Content hands each "<" to Markup and each "&" to
 * Reference; an entity's replacement text goes through the same functions as a second TSpan. Open
 * elements, declared prefixes, the current attribute and the current line are shared state from
 * which Mark records where a mend was made. Other malformed markup is copied as it stands. The
 * caller's text is replaced only at the end, and only if something changed.
 */
#include <corvane/xml/XMLMarkupRepair.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <corvane/platform/Format.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLEntities.h>
#include <corvane/xml/XMLNameBytes.h>
#include <corvane/xml/XMLParseError.h>
#include <corvane/xml/XMLText.h>

namespace corvane::xml {

namespace {

using TKind = TMarkupMend::TKind;

// These five keep their reference form in the output, since an XML parser knows them without a
// declaration.
bool IsPredefined(std::string_view name) noexcept
{
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

// Where the bytes being copied are: a line break is written as the place
// allows when it comes from a replacement text, which has no lines of the
// file to keep.
enum class TWhere { Text,
                    // Between the parts of a tag, and in a DOCTYPE: a line break from a
                    // replacement text becomes a space here, as it does in a value.
                    Tag,
                    Value,
                    Raw };

// A text being read: the document, or the replacement text of an entity.
struct TSpan {
    std::string_view S;
    std::size_t P = 0;
    bool Top = false; // the document itself

    // P must not exceed S.size(), or substr throws. Near the end the substring is merely shorter
    // and compares unequal.
    bool At(std::string_view s) const { return S.substr(P, s.size()) == s; }
    bool AtEnd() const { return P >= S.size(); }
};

// Name and Value are views into the document text and need its buffer to stay alive. An external
// entity keeps an empty Value and is never expanded.
struct TEntity {
    std::string_view Name;
    std::string_view Value;
    bool External = false;
};

// Serves a single run: its state is not reset, and the views it collects refer to the text that
// Run replaces at its end.
class TMarkupRepairer {
public:
    TMarkupRepairer(std::string_view text, TSourceRepairs& repairs, TPrefixNamespace namespaceOf)
        : Doc_(text),
          Repairs_(repairs),
          NamespaceOf_(namespaceOf),
          Budget_(EntityExpansionBudget(text.size()))
    {
        // Leaves room for mends that are longer than what they replace, as when "&" (1 byte)
        // becomes "&amp;" (5). A text of 8000 bytes reserves 9064.
        Out_.reserve(text.size() + text.size() / 8 + 64);
    }

    // Returns false and leaves `text` alone when nothing was mended. An entity that breaks an
    // expansion limit throws out of Content, also before `text` is touched, but the marks made up
    // to then stay in the repairs.
    bool Run(TTextBuffer& text)
    {
        TSpan doc{Doc_, 0, true};
        Content(doc);
        if (!Changed_) return false;
        // Which prefixes need binding is known only once the whole document has been read, so the
        // declarations are inserted afterwards, right behind the root's name and before its
        // attributes. The offset still holds because Out_ has only been appended to since it was
        // taken.
        if (!Bindings_.empty() && RootNameEnd_ != std::string::npos) {
            std::string declarations;
            for (const auto& [prefix, uri] : Bindings_) declarations.append(" xmlns:").append(prefix).append("=\"").append(uri).append("\"");
            Out_.insert(RootNameEnd_, declarations);
        }
        TTextBuffer mended(Out_.size() + 1, TTextBuffer::TFill::Whole);
        std::memcpy(mended.Data(), Out_.data(), Out_.size());
        mended.SetSize(Out_.size());
        // Must come after the last use of Doc_ and of every name or entity value taken from it, as
        // they view the old contents.
        text = std::move(mended);
        return true;
    }

private:
    // ---- Content, markup and the bytes between -----------------------------

    void Content(TSpan& in)
    {
        while (!in.AtEnd()) {
            const char c = in.S[in.P];
            if (c == '<') Markup(in);
            else if (c == '&') Reference(in, TWhere::Text, '\0');
            else CopyPlain(in, NextOf(in, "<&"), TWhere::Text);
        }
    }

    // The offset of the next of `stops` from in.P on, or the end.
    static std::size_t NextOf(const TSpan& in, const char* stops)
    {
        const std::size_t at = in.S.find_first_of(stops, in.P);
        return at == std::string_view::npos ? in.S.size() : at;
    }

    // Copies up to `upto`, dropping forbidden characters and writing line breaks as `where` allows.
    void CopyPlain(TSpan& in, std::size_t upto, TWhere where)
    {
        while (in.P < upto) {
            // Compared as unsigned, so that UTF-8 bytes from 0x80 up belong to the run. A control
            // character ends it: "ab", 0x01, "c" comes out as "abc" with one mark.
            std::size_t run = in.P;
            while (run < upto && static_cast<unsigned char>(in.S[run]) >= 0x20) ++run;
            Out_.append(in.S.substr(in.P, run - in.P));
            in.P = run;
            if (in.P >= upto) return;
            const char c = in.S[in.P];
            if (c == '\t') {
                Out_ += c;
                ++in.P;
            } else if (c == '\n' || c == '\r') {
                LineBreak(in, where);
            } else {
                Forbidden(in);
            }
        }
    }

    void LineBreak(TSpan& in, TWhere where)
    {
        // CR LF is a single break, so it adds one to Line_, not two.
        const bool pair = in.S[in.P] == '\r' && in.P + 1 < in.S.size() && in.S[in.P + 1] == '\n';
        // Only the document's own breaks are counted. A mark made inside an expansion therefore
        // carries the line of the reference in the file.
        if (in.Top) {
            Out_.append(in.S.substr(in.P, pair ? 2 : 1));
            ++Line_;
        } else if (where == TWhere::Text) {
            // The parser still sees a line break, but the output gains no line, so its line
            // numbers keep matching the file's.
            Out_ += "&#10;";
        } else if (where == TWhere::Raw) {
            Out_ += '\n'; // a CDATA section or comment of a replacement text: its lines shift the rest
        } else {
            Out_ += ' ';
        }
        in.P += pair ? 2 : 1;
    }

    // Leaves the character out and records its code, for example U+000B for a vertical tab.
    void Forbidden(TSpan& in)
    {
        Mark(TKind::ForbiddenCharacter, Format("U+%04X", static_cast<unsigned>(static_cast<unsigned char>(in.S[in.P]))), {}, Attribute_);
        ++in.P;
    }

    // Copies through the first `end` (or to the end of the text).
    void Through(TSpan& in, std::string_view end, std::size_t from)
    {
        // The search starts behind the opening characters so that they cannot count as part of the
        // end: in "<!-->" a search from the start would find "-->" at offset 2, overlapping the
        // "<!--".
        const std::size_t at = in.S.find(end, from);
        CopyPlain(in, at == std::string_view::npos ? in.S.size() : at + end.size(), TWhere::Raw);
    }

    // Comments, CDATA sections and processing instructions are passed whole, so an "&" or "<"
    // inside them is not taken for a reference or a tag.
    void Markup(TSpan& in)
    {
        if (in.At("<!--")) return Through(in, "-->", in.P + 4);
        if (in.At("<![CDATA[")) return Through(in, "]]>", in.P + 9);
        if (in.At("<!DOCTYPE")) return Doctype(in);
        if (in.At("<?")) return Through(in, "?>", in.P + 2);
        if (in.At("</")) return EndTag(in);
        if (in.P + 1 < in.S.size() && IsNameStartByte(in.S[in.P + 1])) return StartTag(in);
        // No markup known here starts at this "<". It goes out unescaped, and reading continues
        // with the next byte as content.
        Out_ += '<';
        ++in.P;
    }

    std::size_t SkipName(const TSpan& in, std::size_t q) const
    {
        return SkipNameBytes(reinterpret_cast<const unsigned char*>(in.S.data()), q, in.S.size());
    }
    std::size_t SkipSpace(const TSpan& in, std::size_t q) const
    {
        while (q < in.S.size() && IsSpace(in.S[q])) ++q;
        return q;
    }

    // ---- Tags: the element path and the namespace scope --------------------

    void StartTag(TSpan& in)
    {
        const std::size_t nameEnd = SkipName(in, in.P + 1);
        const std::string_view name = in.S.substr(in.P + 1, nameEnd - in.P - 1);
        Out_ += '<';
        Out_.append(name);
        in.P = nameEnd;
        // Line_ may advance within a tag that spans several lines; the marks for undeclared
        // prefixes use the line on which the tag name stands.
        const int line = Line_;
        const bool root = in.Top && !RootSeen_;
        if (root) {
            RootSeen_ = true;
            RootNameEnd_ = Out_.size();
        }
        // Entered before the attributes are read: marks made in a value then get this element's
        // path, and the frame notes the size of Declared_ before the element's own declarations
        // are added to it.
        Enter(name);
        std::vector<std::string_view> attributes;
        // `open` turns false for a self-closing tag, `whole` true once the tag's end is found.
        // Unless both are true at the end, the frame is dropped at once instead of waiting for an
        // end tag.
        bool open = true, whole = false;
        while (!in.AtEnd()) {
            CopyPlain(in, SkipSpace(in, in.P), TWhere::Tag);
            if (in.AtEnd()) break;
            const char c = in.S[in.P];
            if (c == '>' || (c == '/' && in.P + 1 < in.S.size() && in.S[in.P + 1] == '>')) {
                open = c == '>';
                Out_ += open ? ">" : "/>";
                in.P += open ? 1 : 2;
                whole = true;
                break;
            }
            // A malformed attribute ends the tag with `whole` still false; the bytes after it are
            // read by Content.
            if (!IsNameStartByte(c) || !Attribute(in, attributes)) break;
        }
        // The element's own declarations are in scope for its names.
        CheckPrefix(name, {}, line);
        for (const std::string_view attribute : attributes)
            if (attribute != "xmlns" && attribute.substr(0, 6) != "xmlns:") CheckPrefix(attribute, attribute, line);
        // A tag cut short is left for the check to fail on.
        if (!open || !whole) Leave();
    }

    // name = "value", copied with its value mended; false where it is no attribute.
    bool Attribute(TSpan& in, std::vector<std::string_view>& attributes)
    {
        const std::size_t nameEnd = SkipName(in, in.P);
        const std::string_view name = in.S.substr(in.P, nameEnd - in.P);
        Out_.append(name);
        in.P = nameEnd;
        CopyPlain(in, SkipSpace(in, in.P), TWhere::Tag);
        if (in.AtEnd() || in.S[in.P] != '=') return false;
        Out_ += '=';
        ++in.P;
        CopyPlain(in, SkipSpace(in, in.P), TWhere::Tag);
        if (in.AtEnd() || (in.S[in.P] != '"' && in.S[in.P] != '\'')) return false;
        const char quote = in.S[in.P++];
        Out_ += quote;
        // Set only while the value is read, so that marks made there, including those from
        // entities expanded in it, name this attribute.
        Attribute_ = name;
        Value(in, quote);
        Attribute_ = {};
        if (in.AtEnd()) return false;
        Out_ += quote;
        ++in.P;
        // An empty one is a fault of its own, which the check reports; it binds nothing here either.
        if (name.substr(0, 6) == "xmlns:") Declared_.push_back(name.substr(6));
        attributes.push_back(name);
        return true;
    }

    // An attribute's value up to its closing quote (the document's), or a
    // replacement text read within a value, whole.
    void Value(TSpan& in, char quote)
    {
        while (!in.AtEnd()) {
            const char c = in.S[in.P];
            if (in.Top && c == quote) return;
            if (c == '&') {
                Reference(in, TWhere::Value, quote);
            } else if (!in.Top && (c == '<' || c == quote)) {
                // Written raw, these would break the value the text is put into. If entity q holds
                // a"b, then x="&q;" becomes x="a&quot;b".
                Out_ += c == '<' ? "&lt;" : c == '"' ? "&quot;"
                                                     : "&apos;";
                ++in.P;
            } else {
                // Both kinds of quote stop the search, but the "<" stops it only in a replacement
                // text; one in the document's own value is copied as it is.
                const std::size_t stop = in.S.find_first_of(in.Top ? std::string_view("&\"'") : std::string_view("&<\"'"), in.P);
                const std::size_t upto = stop == std::string_view::npos ? in.S.size() : stop;
                // "&" and the delimiting quote were handled above, so a stop right here can only
                // be the other quote. It is copied singly to keep the loop moving: it's in double
                // quotes goes out as "it", "'" and "s".
                if (upto == in.P) {
                    Out_ += c; // the other quote
                    ++in.P;
                } else {
                    CopyPlain(in, upto, TWhere::Value);
                }
            }
        }
    }

    void EndTag(TSpan& in)
    {
        const std::size_t nameEnd = SkipName(in, in.P + 2);
        const std::size_t close = SkipSpace(in, nameEnd);
        // Without a name or a closing ">" this does not count as an end tag: only the "<" is used
        // up and the element stays open.
        if (nameEnd == in.P + 2 || close >= in.S.size() || in.S[close] != '>') {
            Out_ += '<';
            ++in.P;
            return;
        }
        CopyPlain(in, close + 1, TWhere::Tag);
        // The name is not compared with the open element's: the innermost frame is closed whatever
        // the tag says.
        Leave();
    }

    struct TFrame {
        std::string_view Name;
        int Position; // among the siblings of its name, from 1
        // Size of Declared_ on entry; Leave cuts the list back to it, which ends the scope of this
        // element's declarations.
        std::size_t FirstDeclared;
        std::vector<std::pair<std::string_view, int>> Children; // names seen, with their counts
    };

    // The parent's frame keeps the counts: if its Children hold "item" with 2, the next "item"
    // gets position 3. An element without an open parent gets 1.
    void Enter(std::string_view name)
    {
        int position = 1;
        if (!Frames_.empty()) {
            auto& children = Frames_.back().Children;
            auto seen = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.first == name; });
            if (seen == children.end()) children.emplace_back(name, 1);
            else position = ++seen->second;
        }
        Frames_.push_back({name, position, Declared_.size(), {}});
    }

    void Leave()
    {
        // A surplus end tag finds no frame to drop.
        if (Frames_.empty()) return;
        Declared_.resize(Frames_.back().FirstDeclared);
        Frames_.pop_back();
    }

    // Builds paths such as rss/channel/item[1]/link[2]/@href. Position 1 is left out except for
    // "item", which is numbered from the first on.
    std::string Path(std::string_view attribute) const
    {
        std::string path;
        for (const TFrame& frame : Frames_) {
            if (!path.empty()) path += '/';
            path.append(frame.Name);
            if (frame.Position > 1 || frame.Name == "item") path.append("[").append(std::to_string(frame.Position)).append("]");
        }
        if (!attribute.empty()) path.append("/@").append(attribute);
        return path;
    }

    // Binds the name's prefix on the root unless a declaration in scope or an earlier binding
    // covers it. A root binding is found by later uses too, so a prefix is bound and marked once,
    // at the first use that needs it.
    void CheckPrefix(std::string_view name, std::string_view attribute, int line)
    {
        const std::size_t colon = name.find(':');
        // A name with no local part is no prefixed name: no binding mends it.
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == name.size()) return;
        const std::string_view prefix = name.substr(0, colon);
        if (prefix == XmlMsg::XmlTarget || prefix == "xmlns") return;
        if (std::find(Declared_.begin(), Declared_.end(), prefix) != Declared_.end()) return;
        for (const auto& binding : Bindings_)
            if (binding.first == prefix) return;
        // The lookup function may be absent or know no answer; the prefix is then appended to a
        // fixed namespace, so that different prefixes get different names.
        const std::string_view known = NamespaceOf_ ? NamespaceOf_(prefix) : std::string_view();
        std::string uri = known.empty() ? std::string(XmlMsg::UnboundPrefixNamespace).append(prefix) : std::string(known);
        Bindings_.emplace_back(std::string(prefix), uri);
        Mark(TKind::UndeclaredPrefix, std::string(prefix), std::move(uri), attribute, line);
    }

    // ---- References and the internal subset --------------------------------

    void Reference(TSpan& in, TWhere where, char quote)
    {
        const std::size_t from = in.P;
        // Stays at the document's reference while nested ones are expanded, so that Fail can point
        // to a place in the file.
        if (in.Top) RefAt_ = from;
        std::size_t q = from + 1;
        if (q < in.S.size() && in.S[q] == '#') {
            const bool hex = q + 1 < in.S.size() && in.S[q + 1] == 'x';
            // For "&#x41;" at offset 0, q is 1, digits 3 and end 5. Only the form is tested here,
            // not which character the number gives, and the reference is copied as written.
            const std::size_t digits = q + (hex ? 2 : 1);
            std::size_t end = digits;
            while (end < in.S.size() && (hex ? std::isxdigit(static_cast<unsigned char>(in.S[end])) : std::isdigit(static_cast<unsigned char>(in.S[end])))) ++end;
            if (end > digits && end < in.S.size() && in.S[end] == ';') {
                Out_.append(in.S.substr(from, end + 1 - from));
                in.P = end + 1;
                return;
            }
        } else if (q < in.S.size() && IsNameStartByte(in.S[q])) {
            const std::size_t end = SkipName(in, q);
            if (end < in.S.size() && in.S[end] == ';') {
                // Moved past the reference first, since Named does not get this span and cannot
                // advance it.
                in.P = end + 1;
                return Named(in.S.substr(q, end - q), where, quote);
            }
        }
        // Only the "&" is used up; what follows is read again as ordinary text, so "AT&T" becomes
        // "AT&amp;T".
        Out_ += "&amp;";
        in.P = from + 1;
        Mark(TKind::BareAmpersand, "&", {}, Attribute_);
    }

    // The order of the lookups decides: the predefined names come first, then the DOCTYPE's
    // declarations, then the HTML names. A document's own declaration of nbsp thus wins over
    // HTML's.
    void Named(std::string_view name, TWhere where, char quote)
    {
        if (IsPredefined(name)) {
            Out_.append("&").append(name).append(";");
            return;
        }
        const auto entity = std::find_if(Entities_.begin(), Entities_.end(), [&](const TEntity& e) { return e.Name == name; });
        if (entity != Entities_.end()) {
            // Nothing is written, so the reference disappears from the output. Unlike the other
            // kinds of entity, an external one is marked at each reference.
            if (entity->External) return Mark(TKind::ExternalEntity, std::string(name), {}, Attribute_);
            MarkOnce(TKind::InternalEntity, name, {});
            return Expand(*entity, where, quote);
        }
        if (const auto cp = HtmlEntity(name)) {
            // One code point takes at most four bytes in UTF-8.
            char utf8[4];
            const std::string_view character(utf8, static_cast<std::size_t>(AppendUtf8(utf8, *cp) - utf8));
            Out_.append(character);
            // The Netscape DTD declares ISO Latin-1's entities: a document
            // that names it is well-formed with them.
            const bool declared = NetscapeDTD_ && *cp >= 0xA0 && *cp <= 0xFF;
            // With that DTD, eacute (U+00E9) is marked as declared, while mdash (U+2014) lies
            // outside the range and counts as an HTML entity.
            return MarkOnce(declared ? TKind::NetscapeEntity : TKind::HtmlEntity, name, std::string(character));
        }
        // Escaping the "&" turns the reference into visible text: "&foo;" goes out as "&amp;foo;".
        Out_.append("&amp;").append(name).append(";");
        MarkOnce(TKind::UndefinedEntity, name, {});
    }

    void Expand(const TEntity& entity, TWhere where, char quote)
    {
        // Active_ holds the whole chain of open expansions, so a cycle through other entities (a
        // uses b, b uses a) is caught like a direct one.
        if (std::find(Active_.begin(), Active_.end(), entity.Name) != Active_.end())
            Fail(Format(XmlMsg::EntityRefersToItself, std::string(entity.Name)));
        if (static_cast<int>(Active_.size()) >= EntityNestingLimit)
            Fail(Format(XmlMsg::EntityNestedTooDeep, std::string(entity.Name), EntityNestingLimit));
        // Never lowered again, so the budget limits the total over the document and not one chain.
        // The extra 1 makes empty entities count as well: ten references to a 99-byte entity cost
        // 1000.
        Spent_ += entity.Value.size() + 1;
        if (Spent_ > Budget_) Fail(Format(XmlMsg::EntityBudgetExceeded, std::string(entity.Name), Budget_));
        Active_.push_back(entity.Name);
        TSpan replacement{entity.Value, 0, false};
        if (where == TWhere::Value) Value(replacement, quote);
        else Content(replacement);
        Active_.pop_back();
    }

    [[noreturn]] void Fail(const std::string& reason) const { ThrowParseError(reason, LineAt(Doc_, RefAt_), LineExcerpt(Doc_, RefAt_), ColumnAt(Doc_, RefAt_)); }

    // The DOCTYPE, copied as it is, with the general entities it declares
    // noted; its extent is found as the source check finds it.
    void Doctype(TSpan& in)
    {
        static constexpr std::string_view NetscapeRSS091 = "-//Netscape Communications//DTD RSS 0.91//EN";
        // Limits the search to the part before the internal subset, so that the identifier inside
        // a comment or an entity value there does not count.
        const std::size_t open = in.S.find_first_of("[>", in.P);
        NetscapeDTD_ = in.S.substr(in.P, open == std::string_view::npos ? std::string_view::npos : open - in.P).find(NetscapeRSS091) !=
                       std::string_view::npos;
        std::size_t q = in.P + 9;
        bool subset = false;
        // A ">" within the subset ends only a declaration, so the DOCTYPE ends at the first one
        // outside brackets and literals. A literal or comment that is never closed takes the rest
        // of the text.
        while (q < in.S.size()) {
            const char c = in.S[q];
            if (c == '"' || c == '\'') {
                const std::size_t close = in.S.find(c, q + 1);
                q = close == std::string_view::npos ? in.S.size() : close + 1;
            } else if (c == '[' && !subset) {
                subset = true;
                ++q;
            } else if (c == '>' && !subset) {
                ++q;
                break;
            } else if (c == ']' && subset) {
                subset = false;
                ++q;
            } else if (subset && in.S.substr(q, 4) == "<!--") {
                // Passed whole, or the apostrophe in a comment such as "don't" would open a
                // literal.
                const std::size_t close = in.S.find("-->", q + 4);
                q = close == std::string_view::npos ? in.S.size() : close + 3;
            } else if (subset && in.S.substr(q, 8) == "<!ENTITY") {
                q = EntityDeclaration(in.S, q + 8);
            } else {
                ++q;
            }
        }
        CopyPlain(in, q, TWhere::Tag);
    }

    // <!ENTITY name "value"> or <!ENTITY name SYSTEM|PUBLIC ...> from after
    // "<!ENTITY"; the first declaration of a name binds it. Returns where the
    // scan goes on (quoted literals passed).
    std::size_t EntityDeclaration(std::string_view s, std::size_t q)
    {
        const auto skipSpace = [&](std::size_t k) {
            while (k < s.size() && IsSpace(s[k])) ++k;
            return k;
        };
        q = skipSpace(q);
        if (q >= s.size() || s[q] == '%' || !IsNameStartByte(s[q])) return q; // a parameter entity: the DTD's own
        const std::size_t nameEnd = SkipNameBytes(reinterpret_cast<const unsigned char*>(s.data()), q, s.size());
        // For hi "Hello" the entity gets the name hi and the value Hello, without the quotes.
        // References inside the value stay as written and are read when it is expanded.
        TEntity entity{s.substr(q, nameEnd - q), {}, false};
        q = skipSpace(nameEnd);
        if (q < s.size() && (s[q] == '"' || s[q] == '\'')) {
            const std::size_t close = s.find(s[q], q + 1);
            if (close == std::string_view::npos) return s.size();
            entity.Value = s.substr(q + 1, close - q - 1);
            q = close + 1;
        } else if (s.substr(q, 6) == "SYSTEM" || s.substr(q, 6) == "PUBLIC") {
            // q stays at the keyword; the loop in Doctype passes the quoted identifiers after it.
            entity.External = true;
        } else {
            return q;
        }
        const bool known = std::any_of(Entities_.begin(), Entities_.end(), [&](const TEntity& e) { return e.Name == entity.Name; });
        if (!known) Entities_.push_back(entity);
        return q;
    }

    // ---- Marks ---------------------------------------------------------------

    void Mark(TKind kind, std::string name, std::string became, std::string_view attribute, int line = 0)
    {
        Changed_ = true;
        // The path is built from the frames open now, so a mark must be made before its element is
        // left. A line of 0 stands for the current one.
        Repairs_.Mends.push_back({kind, std::move(name), std::move(became), Path(attribute), line > 0 ? line : Line_});
    }

    // Entities are noted at their first reference.
    void MarkOnce(TKind kind, std::string_view name, std::string became)
    {
        Changed_ = true;
        // The kind is part of the key, so one name met under two kinds is noted for each.
        std::string key(1, static_cast<char>(kind));
        key.append(name);
        if (Marked_.insert(std::move(key)).second) Mark(kind, std::string(name), std::move(became), Attribute_);
    }

    std::string_view Doc_;
    TSourceRepairs& Repairs_;
    TPrefixNamespace NamespaceOf_;
    std::size_t Budget_;
    std::size_t Spent_ = 0;
    std::string Out_;
    bool Changed_ = false;
    // Line of the document at the reading position, counted from 1.
    int Line_ = 1;
    std::size_t RefAt_ = 0; // the document's reference being read
    bool RootSeen_ = false;
    std::size_t RootNameEnd_ = std::string::npos;
    std::string_view Attribute_; // whose value is being read
    std::vector<TFrame> Frames_;
    std::vector<std::string_view> Declared_;                    // prefixes declared in scope, outermost first
    std::vector<std::pair<std::string, std::string>> Bindings_; // prefixes bound on the root
    std::vector<TEntity> Entities_;
    bool NetscapeDTD_ = false;             // the DOCTYPE names the Netscape RSS 0.91 DTD
    std::vector<std::string_view> Active_; // entities being expanded, outermost first
    std::unordered_set<std::string> Marked_;
};

} // namespace

// Returns whether `text` was replaced. The mends are appended to `repairs`; what it already holds
// is kept.
bool RepairMarkup(TTextBuffer& text, TSourceRepairs& repairs, TPrefixNamespace namespaceOf)
{
    return TMarkupRepairer(text.View(), repairs, namespaceOf).Run(text);
}

} // namespace corvane::xml
