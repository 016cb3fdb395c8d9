#include <corvane/xml/XMLRecordPass.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <corvane/platform/TextConv.h>
#include <corvane/xml/XMLCharScan.h>
#include <corvane/xml/XMLNameBytes.h>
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
        // Nearly every element has one text: room for both at once.
        Doc_.Nodes_.reserve(N_ / 32 + 16);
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
            else sound = StartTag();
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
        doc->HasNamespaces_ = prepared.Check.HasNamespaces;
        doc->DeepestDeclaration_ = prepared.Check.DeepestDeclaration;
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
        const void* lt = std::memchr(T_ + from, '<', N_ - from);
        const std::size_t to = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - T_) : N_;
        P_ = to;
        if (Open_.empty()) return true;
        if (!KeepWhitespace_ && SkipSpace(from) >= to) return true;
        AppendValue(TKind::Text, from, Decode<false>(from, to));
        return true;
    }

    // Decodes the text between `from` and `to` in place (references, and
    // line ends as one line feed; in a value every white space as a space,
    // a CR LF as one); returns the decoded length.
    template <bool Value> std::size_t Decode(std::size_t from, std::size_t to) noexcept
    {
        std::size_t r = FindAny(U_, from, to, '&', '\r', Value ? '\n' : '\r');
        if (Value) r = FindAny(U_, from, r, '\t', '\t', '\t');
        if (r == to) return to - from;
        // The runs between what must change move down in one piece each.
        std::size_t w = r;
        for (;;) {
            const char c = T_[r];
            if (c == '&') {
                r = Reference(r, w);
            } else if (c == '\r') {
                T_[w++] = Value ? ' ' : '\n';
                ++r;
                if (r < to && T_[r] == '\n') ++r;
            } else {
                T_[w++] = ' ';
                ++r;
            }
            std::size_t next = FindAny(U_, r, to, '&', '\r', Value ? '\n' : '\r');
            if (Value) next = FindAny(U_, r, next, '\t', '\t', '\t');
            std::memmove(T_ + w, T_ + r, next - r);
            w += next - r;
            r = next;
            if (r == to) break;
        }
        return w - from;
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

    // The reference at `r` (one the check let pass), written at `w`; returns
    // the offset after it.
    std::size_t Reference(std::size_t r, std::size_t& w) noexcept
    {
        std::size_t q = r + 1;
        if (T_[q] != '#') {
            char c = '&';
            switch (T_[q]) {
            case 'l': c = '<'; break;
            case 'g': c = '>'; break;
            case 'q': c = '"'; break;
            case 'a': c = T_[q + 1] == 'm' ? '&' : '\''; break;
            default: break;
            }
            T_[w++] = c;
            while (T_[q] != ';') ++q;
            return q + 1;
        }
        ++q;
        const bool hex = T_[q] == 'x';
        if (hex) ++q;
        std::uint32_t value = 0;
        for (; T_[q] != ';'; ++q) value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(hex ? HexValue(T_[q]) : T_[q] - '0');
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
        if (nameEnd == name || nameEnd - name > 0xFFFF) return false;
        if (Open_.empty()) {
            if (RootSeen_) return false;
            RootSeen_ = true;
        }
        const std::uint32_t index = Append(TKind::Element);
        records::TNode& node = Doc_.Nodes_[index];
        node.Name = static_cast<std::uint32_t>(name);
        node.NameSize = static_cast<std::uint16_t>(nameEnd - name);
        node.Value = static_cast<std::uint32_t>(Doc_.Attributes_.size());
        std::uint32_t count = 0;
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
                open = false;
                q += 2;
                break;
            }
            const std::size_t attribute = q;
            q = SkipName(q);
            const std::size_t attributeEnd = q;
            q = SkipSpace(q);
            if (attributeEnd == attribute || q >= N_ || T_[q] != '=') return false;
            q = SkipSpace(q + 1);
            if (q >= N_ || (T_[q] != '"' && T_[q] != '\'')) return false;
            const char quote = T_[q++];
            const void* close = std::memchr(T_ + q, quote, N_ - q);
            if (!close) return false;
            const auto valueEnd = static_cast<std::size_t>(static_cast<const char*>(close) - T_);
            const std::size_t size = Decode<true>(q, valueEnd);
            Doc_.Attributes_.push_back(records::TAttribute{static_cast<std::uint32_t>(attribute),
                                                           static_cast<std::uint32_t>(attributeEnd - attribute),
                                                           static_cast<std::uint32_t>(q), static_cast<std::uint32_t>(size), index});
            ++count;
            q = valueEnd + 1;
        }
        Doc_.Nodes_[index].Size = count;
        if (open) {
            Open_.push_back(index);
            Last_.push_back(None);
        }
        P_ = q;
        return true;
    }

    bool EndTag()
    {
        if (Open_.empty()) return false;
        const records::TNode& open = Doc_.Nodes_[Open_.back()];
        const std::size_t q = SkipSpace(P_ + 2 + open.NameSize);
        if (q >= N_ || T_[q] != '>') return false;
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
        if (targetEnd >= N_ || targetEnd - target > 0xFFFF) return false;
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
        if (rest.starts_with("<!DOCTYPE") && Open_.empty()) {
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
    std::vector<std::uint32_t> Open_; // the open elements, outermost first
    std::vector<std::uint32_t> Last_; // the last child so far of the document, then of each open element
};

std::optional<TRecordDocument> BuildRecords(TPreparedText prepared, const TRecordLoadSettings& settings, const TRecordOrigin& origin)
{
    return TRecordBuilder::Build(std::move(prepared), settings, origin);
}

} // namespace corvane::xml
