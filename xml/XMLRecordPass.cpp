#include <corvane/xml/XMLRecordPass.h>

#include <algorithm>
#include <cstring>

#include <vector>

#include <corvane/platform/TextConv.h>
#include <corvane/xml/XMLByteScan.h>
#include <corvane/xml/XMLCharScan.h>
#include <corvane/xml/XMLNameBytes.h>
#include <corvane/xml/XMLNodeSupport.h>
#include <corvane/xml/XMLSourceIndex.h>
#include <corvane/xml/XMLText.h>

namespace corvane::xml {

using records::None;
using records::TKind;

namespace {

constexpr bool IsXmlLetters(std::string_view target) noexcept
{
    return target.size() == 3 && (target[0] | ' ') == 'x' && (target[1] | ' ') == 'm' && (target[2] | ' ') == 'l';
}

// The largest text whose offsets the records hold.
constexpr std::size_t LargestText = 0xFFFFFFF0u;

} // namespace

// Reads the markup of a text that the source check passed, so that only
// what the check leaves to the parse is looked at again here: where that
// read would differ from the tree's (a declaration it does not take, an
// internal subset), Run gives up.
class TRecordBuilder {
public:
    TRecordBuilder(TRecordDocument& doc, char* text, std::size_t size, bool keepWhitespace)
        : Doc_(doc),
          T_(text),
          U_(reinterpret_cast<const unsigned char*>(text)),
          N_(size),
          KeepWhitespace_(keepWhitespace)
    {
    }

    bool Run()
    {
        if (N_ >= LargestText) return false;
        // Characters first: a fault anywhere fails the text, and no byte is
        // decoded before it has passed.
        if (HasCharFault(U_, N_)) return false;
        // A node starts at nearly every "<" (an element and its text at its
        // start and end tags): room for them all at once, and little more.
        Doc_.Nodes_.reserve(CountByte(U_, N_, '<') + 16);
        Last_.push_back(None);
        if (N_ >= 3 && std::memcmp(T_, "\xEF\xBB\xBF", 3) == 0) P_ = 3;
        const std::size_t start = P_;
        while (P_ < N_) {
            if (T_[P_] != '<') {
                if (!Text()) return false;
                continue;
            }
            const char kind = P_ + 1 < N_ ? T_[P_ + 1] : '\0';
            bool sound;
            if (kind == '/') sound = EndTag();
            else if (kind == '?') sound = Instruction(P_ == start);
            else if (kind == '!') sound = Exclamation();
            else sound = IsNameStartByte(kind) && StartTag();
            if (!sound) return false;
        }
        return RootSeen_ && Open_.empty();
    }

    static std::optional<TRecordDocument> Build(TPreparedText prepared, const TRecordLoadSettings& settings, const TRecordOrigin& origin)
    {
        std::optional<TRecordDocument> doc(std::in_place);
        auto source = std::make_shared<TTextBuffer>(std::move(prepared.Text));
        TRecordBuilder builder(*doc, source->Data(), source->Size(), settings.KeepWhitespace);
        if (!builder.Run()) return std::nullopt;
        doc->Source_ = std::move(source);
        doc->Text_ = doc->Source_->Data();
        doc->Options_ = settings.Options;
        doc->HasNamespaces_ = builder.HasNamespaces_;
        doc->DeepestDeclaration_ = builder.DeepestDeclaration_;
        doc->TrackLines_ = settings.TrackLines;
        doc->KeepWhitespace_ = settings.KeepWhitespace;
        doc->LineBreaks_ = std::move(prepared.LineBreaks);
        doc->Repairs_ = std::move(prepared.Repairs);
        doc->Path_ = origin.Path;
        doc->Origin_ = origin.Bytes;
        doc->OriginEncoding_ = origin.Encoding;
        return doc;
    }

private:
    std::uint32_t Append(TKind kind)
    {
        const auto index = static_cast<std::uint32_t>(Doc_.Nodes_.size());
        const std::uint32_t parent = Open_.empty() ? None : Open_.back();
        Doc_.Nodes_.push_back(records::TNode{kind, false, 0, 0, 0, 0, parent, None});
        std::uint32_t& last = Last_.back();
        if (last != None) Doc_.Nodes_[last].Next = index;
        else if (parent != None) Doc_.Nodes_[parent].HasChildren = true;
        else Doc_.FirstTop_ = index;
        last = index;
        return index;
    }
    std::uint32_t AppendValue(TKind kind, std::size_t value, std::size_t size)
    {
        const std::uint32_t index = Append(kind);
        Doc_.Nodes_[index].Value = static_cast<std::uint32_t>(value);
        Doc_.Nodes_[index].Size = static_cast<std::uint32_t>(size);
        return index;
    }

    std::size_t SkipSpace(std::size_t q) const noexcept
    {
        while (q < N_ && IsSpace(T_[q])) ++q;
        return q;
    }
    std::size_t SkipName(std::size_t q) const noexcept { return SkipNameBytes(U_, q, N_); }
    std::size_t Find(std::string_view what, std::size_t from) const noexcept
    {
        return std::string_view(T_, N_).find(what, from);
    }

    // Character data up to the next markup: outside the document element it
    // is whitespace (the check saw to that) and no node; inside, whitespace
    // alone is a node only when it is kept.
    bool Text()
    {
        const std::size_t from = P_;
        if (Open_.empty()) {
            // Beside the document element: whitespace, and no node.
            const void* lt = std::memchr(T_ + from, '<', N_ - from);
            P_ = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - T_) : N_;
            return SkipSpace(from) >= P_;
        }
        const std::size_t content = SkipSpace(from);
        if (content >= N_) {
            P_ = N_; // inside the document element at the end: the text fails there
            return true;
        }
        const bool blank = T_[content] == '<';
        if (blank && !KeepWhitespace_) {
            P_ = content;
            return true;
        }
        // Most texts hold nothing to decode: one scan finds their end.
        const std::size_t change = blank ? FindFirst<'\r'>(U_, from, content) : FindFirst<'<', '&', '\r', ']'>(U_, from, N_);
        std::size_t size = 0;
        if (blank && change == content) {
            P_ = content;
            size = content - from;
        } else if (!blank && (change >= N_ || T_[change] == '<')) {
            P_ = change;
            size = change - from;
        } else if (!Decode<false>(from, change, N_, size)) {
            return false;
        }
        AppendValue(TKind::Text, from, size);
        return true;
    }

    // Decodes in place into `size` bytes a value between `from` and `to`, or
    // a text from `from` to the next markup (whose offset P_ receives):
    // references, and line ends as one line feed; in a value every white
    // space as a space, a CR LF as one. False where the text may not stand
    // so: a reference that is not one of XML's own, "]]>" in text, "<" in a value.
    template <bool Value> std::size_t NextToChange(std::size_t from, std::size_t to) const noexcept
    {
        if (!Value) return FindFirst<'<', '&', '\r', ']'>(U_, from, to);
        return FindFirst<'&', '\r', '\n', '\t', '<'>(U_, from, to);
    }
    // `r`: the first byte that must change (to: none).
    template <bool Value> bool Decode(std::size_t from, std::size_t r, std::size_t to, std::size_t& size) noexcept
    {
        if (r == to) {
            size = to - from;
            return true;
        }
        // The runs between what must change move down in one piece each.
        std::size_t w = r;
        for (;;) {
            const char c = T_[r];
            if (c == '&') {
                r = Reference(r, to, w);
                if (r == NoReference) return false;
            } else if (c == '\r') {
                T_[w++] = Value ? ' ' : '\n';
                ++r;
                if (r < to && T_[r] == '\n') ++r;
            } else if (c == ']') {
                if (r + 2 < N_ && T_[r + 1] == ']' && T_[r + 2] == '>') return false;
                T_[w++] = ']';
                ++r;
            } else if (c == '<') {
                if (Value) return false;
                break;
            } else {
                T_[w++] = ' ';
                ++r;
            }
            const std::size_t next = NextToChange<Value>(r, to);
            std::memmove(T_ + w, T_ + r, next - r);
            w += next - r;
            r = next;
            if (r == to) break;
        }
        if (!Value) P_ = r;
        size = w - from;
        return true;
    }

    // Line ends alone, as in comments and CDATA sections.
    std::size_t DecodeLineEnds(std::size_t from, std::size_t to) noexcept
    {
        std::size_t r = static_cast<std::size_t>(std::find(T_ + from, T_ + to, '\r') - T_);
        std::size_t w = r;
        while (r < to) {
            const char c = T_[r++];
            if (c != '\r') {
                T_[w++] = c;
                continue;
            }
            T_[w++] = '\n';
            if (r < to && T_[r] == '\n') ++r;
        }
        return w - from;
    }

    static constexpr std::size_t NoReference = std::string_view::npos;
    // The reference at `r`, written at `w`; returns the offset after it, or
    // NoReference when it is none of the five predefined entities and no
    // character reference to a character XML allows.
    std::size_t Reference(std::size_t r, std::size_t to, std::size_t& w) noexcept
    {
        if (const std::size_t length = PredefinedReferenceLength(U_ + r, to - r)) {
            const char second = T_[r + 1];
            T_[w++] = second == 'l' ? '<' : second == 'g'  ? '>'
                                        : second == 'q'    ? '"'
                                        : T_[r + 2] == 'm' ? '&'
                                                           : '\'';
            return r + length;
        }
        std::size_t q = r + 1;
        if (q >= to || T_[q] != '#') return NoReference;
        const bool hex = ++q < to && T_[q] == 'x';
        if (hex) ++q;
        const std::size_t digits = q;
        const std::uint32_t value = ReferenceDigitsValue(T_, q, to, hex);
        if (q == digits || q >= to || T_[q] != ';' || !IsXmlChar(value)) return NoReference;
        w = static_cast<std::size_t>(PutUtf8(T_ + w, value) - T_);
        return q + 1;
    }
    static char* PutUtf8(char* out, std::uint32_t cp) noexcept
    {
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *out++ = static_cast<char>(0xC0 | (cp >> 6));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (cp >> 12));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (cp >> 18));
            *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        return out;
    }

    bool StartTag()
    {
        const std::size_t name = P_ + 1;
        const std::size_t nameEnd = SkipName(name);
        if (nameEnd - name > 0xFFFF) return false;
        if (Open_.empty()) {
            if (RootSeen_) return false;
            RootSeen_ = true;
        }
        const auto depth = static_cast<long long>(Open_.size()) + 1;
        const std::uint32_t index = Append(TKind::Element);
        records::TNode& node = Doc_.Nodes_[index];
        node.Name = static_cast<std::uint32_t>(name);
        node.NameSize = static_cast<std::uint16_t>(nameEnd - name);
        const auto first = static_cast<std::uint32_t>(Doc_.Attributes_.size());
        node.Value = first;
        std::size_t q = nameEnd;
        bool open = true;
        for (;;) {
            q = SkipSpace(q);
            if (q >= N_) return false;
            if (T_[q] == '>') {
                ++q;
                break;
            }
            if (T_[q] == '/') {
                if (q + 1 >= N_ || T_[q + 1] != '>') return false;
                open = false;
                q += 2;
                break;
            }
            if (!IsNameStartByte(T_[q])) return false;
            const std::size_t attribute = q;
            q = SkipName(q);
            const std::size_t attributeEnd = q;
            q = SkipSpace(q);
            if (q >= N_ || T_[q] != '=') return false;
            q = SkipSpace(q + 1);
            if (q >= N_ || (T_[q] != '"' && T_[q] != '\'')) return false;
            const char quote = T_[q++];
            // Most values hold nothing to decode: one scan finds their end.
            std::size_t valueEnd = quote == '"' ? FindFirst<'"', '&', '<', '\r', '\n', '\t'>(U_, q, N_)
                                                : FindFirst<'\'', '&', '<', '\r', '\n', '\t'>(U_, q, N_);
            const std::size_t change = valueEnd < N_ && T_[valueEnd] == quote ? std::string_view::npos : valueEnd;
            if (change != std::string_view::npos) {
                const void* close = std::memchr(T_ + valueEnd, quote, N_ - valueEnd);
                if (!close) return false;
                valueEnd = static_cast<std::size_t>(static_cast<const char*>(close) - T_);
            }
            if (valueEnd >= N_) return false;
            // Attributes are apart.
            if (valueEnd + 1 < N_ && !IsSpace(T_[valueEnd + 1]) && T_[valueEnd + 1] != '>' && T_[valueEnd + 1] != '/') return false;
            std::size_t size = valueEnd - q;
            if (change != std::string_view::npos && !Decode<true>(q, change, valueEnd, size)) return false;
            const std::string_view attributeName(T_ + attribute, attributeEnd - attribute);
            if (IsXmlnsName(attributeName)) {
                HasNamespaces_ = true;
                DeepestDeclaration_ = std::max(DeepestDeclaration_, depth);
                if (attributeName.size() > 5) {
                    if (valueEnd == q) return false; // a prefix bound to no namespace
                    Declared_.push_back({attributeName.substr(6), depth});
                }
            }
            Doc_.Attributes_.push_back(records::TAttribute{static_cast<std::uint32_t>(attribute),
                                                           static_cast<std::uint32_t>(attributeEnd - attribute),
                                                           static_cast<std::uint32_t>(q), static_cast<std::uint32_t>(size), index});
            q = valueEnd + 1;
        }
        const auto count = static_cast<std::uint32_t>(Doc_.Attributes_.size()) - first;
        Doc_.Nodes_[index].Size = count;
        if (!NamesSound(index, first, count)) return false;
        if (open) {
            Open_.push_back(index);
            Last_.push_back(None);
        } else {
            DropDeclarations(depth);
        }
        P_ = q;
        return true;
    }

    // No attribute twice, and every prefix of the element's and its
    // attributes' names bound where they stand.
    bool NamesSound(std::uint32_t element, std::uint32_t first, std::uint32_t count) const noexcept
    {
        // A long list is left to the tree's load, which sorts it.
        if (count > 64) return false;
        const auto nameOf = [&](std::uint32_t a) {
            const records::TAttribute& attribute = Doc_.Attributes_[a];
            return std::string_view(T_ + attribute.Name, attribute.NameSize);
        };
        for (std::uint32_t i = first + 1; i < first + count; ++i)
            for (std::uint32_t j = first; j < i; ++j)
                if (nameOf(i) == nameOf(j)) return false;
        const records::TNode& node = Doc_.Nodes_[element];
        if (!PrefixBound(std::string_view(T_ + node.Name, node.NameSize))) return false;
        for (std::uint32_t a = first; a < first + count; ++a)
            if (!nameOf(a).starts_with("xmlns:") && !PrefixBound(nameOf(a))) return false;
        return true;
    }
    bool PrefixBound(std::string_view name) const noexcept
    {
        const std::size_t colon = ColonIn(name);
        if (colon == std::string_view::npos || colon == 0) return true;
        if (colon + 1 == name.size()) return false;
        const std::string_view prefix = name.substr(0, colon);
        if (prefix == "xml") return true;
        for (const TDeclared& d : Declared_)
            if (d.Prefix == prefix) return true;
        return false;
    }
    void DropDeclarations(long long depth) noexcept
    {
        while (!Declared_.empty() && Declared_.back().Depth == depth) Declared_.pop_back();
    }

    bool EndTag()
    {
        if (Open_.empty()) return false;
        const records::TNode& open = Doc_.Nodes_[Open_.back()];
        const std::size_t nameEnd = P_ + 2 + open.NameSize;
        if (nameEnd > N_ || !SameNameBytes(U_ + P_ + 2, T_ + open.Name, open.NameSize) || (nameEnd < N_ && IsNameByte(T_[nameEnd])))
            return false;
        const std::size_t q = SkipSpace(nameEnd);
        if (q >= N_ || T_[q] != '>') return false;
        DropDeclarations(static_cast<long long>(Open_.size()));
        Open_.pop_back();
        Last_.pop_back();
        P_ = q + 1;
        return true;
    }

    // A processing instruction; the XML declaration only at the very start,
    // written in lower case, with values that need no decoding: the tree
    // reads those (and only those) as this does.
    bool Instruction(bool atStart)
    {
        const std::size_t target = P_ + 2;
        const std::size_t targetEnd = SkipName(target);
        if (target >= N_ || !IsNameStartByte(T_[target]) || targetEnd >= N_ || targetEnd - target > 0xFFFF) return false;
        if (!IsSpace(T_[targetEnd]) && !(T_[targetEnd] == '?' && targetEnd + 1 < N_ && T_[targetEnd + 1] == '>')) return false;
        const std::string_view name(T_ + target, targetEnd - target);
        const bool declaration = IsXmlLetters(name);
        if (declaration && (name != "xml" || !atStart)) return false;
        const std::size_t end = Find("?>", targetEnd);
        if (end == std::string_view::npos) return false;
        std::uint32_t index;
        if (declaration) {
            index = Append(TKind::Declaration);
            Doc_.Nodes_[index].Value = static_cast<std::uint32_t>(Doc_.Attributes_.size());
            if (!PseudoAttributes(targetEnd, end, index)) return false;
        } else {
            const bool data = T_[targetEnd] != '?';
            const std::size_t value = data ? SkipSpace(targetEnd) : targetEnd;
            index = AppendValue(TKind::Instruction, value, end - value);
            Doc_.Nodes_[index].HasChildren = data;
        }
        Doc_.Nodes_[index].Name = static_cast<std::uint32_t>(target);
        Doc_.Nodes_[index].NameSize = static_cast<std::uint16_t>(name.size());
        P_ = end + 2;
        return true;
    }

    bool PseudoAttributes(std::size_t q, std::size_t end, std::uint32_t index)
    {
        std::uint32_t count = 0;
        for (q = SkipSpace(q); q < end; q = SkipSpace(q)) {
            if (!IsNameStartByte(T_[q])) return false;
            const std::size_t name = q;
            q = SkipName(q);
            const std::size_t nameEnd = q;
            q = SkipSpace(q);
            if (nameEnd == name || q >= end || T_[q] != '=') return false;
            q = SkipSpace(q + 1);
            if (q >= end || (T_[q] != '"' && T_[q] != '\'')) return false;
            const char quote = T_[q++];
            const std::size_t close = Find(std::string_view(&quote, 1), q);
            if (close >= end) return false;
            for (std::size_t k = q; k < close; ++k)
                if (T_[k] == '&' || T_[k] == '<' || T_[k] == '\t' || T_[k] == '\n' || T_[k] == '\r') return false;
            Doc_.Attributes_.push_back(records::TAttribute{static_cast<std::uint32_t>(name), static_cast<std::uint32_t>(nameEnd - name),
                                                           static_cast<std::uint32_t>(q), static_cast<std::uint32_t>(close - q), index});
            ++count;
            q = close + 1;
            if (q < end && !IsSpace(T_[q])) return false;
        }
        Doc_.Nodes_[index].Size = count;
        return true;
    }

    bool Exclamation()
    {
        const std::string_view rest(T_ + P_, N_ - P_);
        if (rest.starts_with("<!--")) {
            const std::size_t end = Find("--", P_ + 4);
            if (end == std::string_view::npos || end + 2 >= N_ || T_[end + 2] != '>') return false;
            AppendValue(TKind::Comment, P_ + 4, DecodeLineEnds(P_ + 4, end));
            P_ = end + 3;
            return true;
        }
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = Find("]]>", P_ + 9);
            if (end == std::string_view::npos || Open_.empty()) return false;
            AppendValue(TKind::CData, P_ + 9, DecodeLineEnds(P_ + 9, end));
            P_ = end + 3;
            return true;
        }
        if (rest.starts_with("<!DOCTYPE")) {
            if (RootSeen_ || DoctypeSeen_) return false;
            DoctypeSeen_ = true;
            // Without an internal subset: to the first ">" outside literals.
            std::size_t q = P_ + 9;
            for (; q < N_ && T_[q] != '>'; ++q) {
                if (T_[q] == '[' || T_[q] == '<') return false;
                if (T_[q] == '"' || T_[q] == '\'') {
                    const void* close = std::memchr(T_ + q + 1, T_[q], N_ - q - 1);
                    if (!close) return false;
                    q = static_cast<std::size_t>(static_cast<const char*>(close) - T_);
                }
            }
            if (q >= N_) return false;
            const std::size_t value = SkipSpace(P_ + 9);
            AppendValue(TKind::DocType, value, q - value);
            P_ = q + 1;
            return true;
        }
        return false;
    }

    TRecordDocument& Doc_;
    char* T_;
    const unsigned char* U_;
    std::size_t N_;
    bool KeepWhitespace_;
    std::size_t P_ = 0;
    bool RootSeen_ = false;
    bool DoctypeSeen_ = false;
    bool HasNamespaces_ = false;
    long long DeepestDeclaration_ = 0;
    struct TDeclared {
        std::string_view Prefix;
        long long Depth; // of the element that declared it
    };
    std::vector<TDeclared> Declared_; // the prefixes in scope, innermost last
    std::vector<std::uint32_t> Open_; // the open elements, outermost first
    std::vector<std::uint32_t> Last_; // the last child so far of the document, then of each open element
};

std::optional<TRecordDocument> BuildRecords(TPreparedText prepared, const TRecordLoadSettings& settings, const TRecordOrigin& origin)
{
    return TRecordBuilder::Build(std::move(prepared), settings, origin);
}

} // namespace corvane::xml
