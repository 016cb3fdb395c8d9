#include <corvane/xml/XMLMarkupCheck.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <corvane/platform/Format.h>
#include <corvane/platform/TextConv.h>
#include <corvane/xml/XMLCharScan.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLNameBytes.h>
#include <corvane/xml/XMLSourceIndex.h>
#include <corvane/xml/XMLText.h>

namespace corvane::xml {

namespace {

bool IsPredefinedEntity(std::string_view name) noexcept
{
    switch (name.size()) {
    case 2: return (name[0] == 'l' || name[0] == 'g') && name[1] == 't';
    case 3: return name[0] == 'a' && name[1] == 'm' && name[2] == 'p';
    case 4: return name == "apos" || name == "quot";
    default: return false;
    }
}

// Attribute lists longer than this are checked for duplicates by sorting.
constexpr std::size_t PairwiseAttributeLimit = 16;

class TSourceScanner {
public:
    TSourceScanner(std::string_view text, bool portable)
        : T_(text),
          U_(reinterpret_cast<const unsigned char*>(text.data())),
          N_(text.size()),
          Index_(text, portable)
    {
    }

    // Each chunk of the text is checked and indexed before the markup in it
    // is read, so that both find it in the cache. A markup fault or a lost
    // track stops the markup, and the rest of the characters is checked
    // then: a character fault anywhere outweighs them, as if the characters
    // had been checked first.
    TMarkupCheck Run()
    {
        bool go = true;
        while (go && P_ < N_) {
            while (Index_.End() <= P_)
                if (!Index_.Next()) return CharFault();
            go = Depth_ > 0 ? Content() : Outside();
        }
        while (Index_.End() < N_)
            if (!Index_.Next()) return CharFault();
        // At the last byte, where the parser reports it too.
        if (!Result_.Fault && !Result_.LostAt && Depth_ > 0) Fail(N_ - 1, XmlMsg::EndTagMismatch);
        return std::move(Result_);
    }

private:
    bool Fail(std::size_t at, std::string reason)
    {
        Result_.Fault = TSourceFault{at, std::move(reason)};
        return false;
    }
    bool Lost(std::size_t at)
    {
        Result_.LostAt = at;
        return false;
    }
    // The answer once the characters read so far hold a fault.
    TMarkupCheck CharFault()
    {
        if (const auto fault = Index_.Fault()) {
            Result_.LostAt.reset();
            Fail(fault->Offset, Format(XmlMsg::InvalidDocumentText, fault->What));
        }
        return std::move(Result_);
    }

    // Inside the document element, from P_ on until the end of the indexed
    // chunks or of the document element: text, references and markup. The
    // index passes text and the predefined references up to the next "<",
    // "]" or other reference: "]]>" may end a CDATA section only. The kinds
    // of tag that make up nearly all of a feed (end tags, start tags without
    // attributes) are taken here at once; everything else goes the general
    // way, which gives the same answer for these.
    bool Content()
    {
        const std::size_t until = Index_.End();
        while (P_ < until) {
            P_ = Index_.NextStop(P_);
            if (P_ >= until) return true;
            if (U_[P_] == ']') {
                if (At(P_, "]]>")) return Fail(P_, XmlMsg::CDataEndInText);
                ++P_;
                continue;
            }
            const std::size_t left = N_ - P_;
            if (U_[P_] == '&') {
                if (!ScanReference(P_, P_)) return false;
                continue;
            }
            const unsigned char kind = left > 1 ? U_[P_ + 1] : 0;
            if (kind == '/') {
                // The end tag of the open element, without whitespace before ">".
                const std::string_view open = Open_.back();
                const std::size_t nameEnd = P_ + 2 + open.size();
                if (nameEnd < N_ && U_[nameEnd] == '>' && xml::SameNameBytes(U_ + P_ + 2, open.data(), open.size())) {
                    CloseElement();
                    P_ = nameEnd + 1;
                } else if (!ScanEndTag()) {
                    return false;
                }
                if (Depth_ == 0) return true;
                continue;
            }
            if (IsNameStartByte(static_cast<char>(kind))) {
                bool colon = kind == ':';
                const std::size_t end = SkipName(P_ + 2, colon);
                if (end < N_ && U_[end] == '>') {
                    if (colon && !CheckPrefix(P_ + 1, end)) return false;
                    Open_.push_back(T_.substr(P_ + 1, end - P_ - 1));
                    if (++Depth_ > Result_.MaxDepth) Result_.MaxDepth = Depth_;
                    P_ = end + 1;
                    continue;
                }
            }
            if (!ScanMarkup()) return false;
            if (Depth_ == 0) return true;
        }
        return true;
    }

    // Before and after the document element: only markup and whitespace.
    bool Outside()
    {
        const char c = T_[P_];
        if (c == '<') return ScanMarkup();
        if (!IsSpace(c)) return Fail(P_, XmlMsg::TextOutsideRoot);
        ++P_;
        return true;
    }

    bool At(std::size_t pos, std::string_view s) const { return T_.substr(pos, s.size()) == s; }

    bool ScanMarkup()
    {
        const char kind = P_ + 1 < N_ ? T_[P_ + 1] : '\0';
        if (kind == '/') return ScanEndTag();
        if (IsNameStartByte(kind)) return ScanStartTag();
        if (kind == '!') {
            if (At(P_, "<!--")) return ScanComment(P_, P_);
            if (At(P_, "<![CDATA[")) {
                if (Depth_ == 0) return Fail(P_, XmlMsg::TextOutsideRoot);
                const std::size_t end = T_.find("]]>", P_ + 9);
                if (end == std::string_view::npos) return Lost(P_);
                P_ = end + 3;
                return true;
            }
            if (At(P_, "<!DOCTYPE")) return ScanDoctype();
        } else if (kind == '?') {
            // The target, then whitespace or the end: as the parser reads an instruction.
            const std::size_t target = SkipName(P_ + 2);
            if (P_ + 2 >= N_ || !IsNameStartByte(T_[P_ + 2]) || target >= N_ || !(IsSpace(T_[target]) || At(target, "?>"))) return Lost(P_);
            if (IsXmlDeclarationAt(P_) && P_ != ByteOrderMarkLength()) return Fail(P_, XmlMsg::MisplacedXmlDeclaration);
            const std::size_t end = T_.find("?>", P_ + 2);
            if (end == std::string_view::npos) return Lost(P_);
            if (IsXmlDeclarationAt(P_) && !PseudoAttributes(P_ + 5, end)) return Lost(P_);
            P_ = end + 2;
            return true;
        }
        return Lost(P_);
    }

    // The declaration's content from `from` to `to`: name="value" pairs apart,
    // which the parser reads as attributes.
    bool PseudoAttributes(std::size_t from, std::size_t to) const
    {
        std::size_t q = SkipSpace(from);
        while (q < to) {
            if (!IsNameStartByte(T_[q])) return false;
            q = SkipName(q);
            if (q >= to) return false;
            q = SkipSpace(q);
            if (q >= to || T_[q] != '=') return false;
            q = SkipSpace(q + 1);
            if (q >= to || (T_[q] != '"' && T_[q] != '\'')) return false;
            const std::size_t close = T_.find(T_[q], q + 1);
            if (close >= to) return false;
            q = close + 1;
            if (q < to && !IsSpace(T_[q])) return false;
            q = SkipSpace(q);
        }
        return true;
    }

    // An end tag at P_: "</", the name of the element it closes, whitespace
    // and ">". Found here rather than by the parser, which has rewritten the
    // text by then, so that the message quotes the text as it was; the same
    // for a text that ends inside the document element.
    bool ScanEndTag()
    {
        const std::size_t start = P_;
        if (Depth_ == 0) return Lost(start);
        const std::string_view open = Open_.back();
        const std::size_t nameEnd = start + 2 + open.size();
        if (nameEnd > N_ || !xml::SameNameBytes(U_ + start + 2, open.data(), open.size()) ||
            (nameEnd < N_ && IsNameByte(T_[nameEnd])))
            return Fail(start + 2, XmlMsg::EndTagMismatch);
        const std::size_t close = SkipSpace(nameEnd);
        if (close >= N_ || T_[close] != '>') return Lost(start);
        CloseElement();
        P_ = close + 1;
        return true;
    }

    // A comment starting at `from`; `next` receives the offset after it.
    bool ScanComment(std::size_t from, std::size_t& next)
    {
        const std::size_t hyphens = T_.find("--", from + 4);
        if (hyphens == std::string_view::npos || hyphens + 2 >= N_) return Lost(from);
        if (T_[hyphens + 2] != '>') return Fail(hyphens, XmlMsg::CommentHyphens);
        next = hyphens + 3;
        return true;
    }

    std::size_t SkipName(std::size_t q) const { return xml::SkipNameBytes(U_, q, N_); }
    std::size_t SkipName(std::size_t q, bool& colon) const { return xml::SkipNameBytes(U_, q, N_, colon); }
    std::size_t SkipSpace(std::size_t q) const
    {
        while (q < N_ && IsSpace(T_[q])) ++q;
        return q;
    }

    bool ScanStartTag()
    {
        const std::size_t start = P_;
        bool prefixed = false, attributePrefixed = false;
        const std::size_t nameEnd = SkipName(P_ + 1, prefixed);
        std::size_t q = nameEnd;
        Attributes_.clear();
        bool open = true;
        for (;;) {
            q = SkipSpace(q);
            if (q >= N_) return Lost(start);
            const char c = T_[q];
            if (c == '>') {
                ++q;
                break;
            }
            if (c == '/') {
                if (q + 1 >= N_ || T_[q + 1] != '>') return Lost(start);
                open = false;
                q += 2;
                break;
            }
            if (!IsNameStartByte(c)) return Lost(start);
            const std::size_t nameStart = q;
            q = SkipName(q, attributePrefixed);
            const std::string_view name = T_.substr(nameStart, q - nameStart);
            q = SkipSpace(q);
            if (q >= N_ || T_[q] != '=') return Lost(start);
            q = SkipSpace(q + 1);
            if (q >= N_ || (T_[q] != '"' && T_[q] != '\'')) return Lost(start);
            const char quote = T_[q++];
            const std::size_t valueStart = q;
            // pugixml takes a "<" in a value as text; XML 1.0 allows it only
            // escaped. The first one is the fault, once the value has ended
            // and its references have passed.
            std::size_t lessThan = N_;
            for (;;) {
                q = xml::FindAny(U_, q, N_, static_cast<unsigned char>(quote), '&', '<');
                if (q >= N_ || T_[q] == quote) break;
                if (T_[q] == '<') {
                    lessThan = std::min(lessThan, q++);
                    continue;
                }
                if (const std::size_t length = PredefinedReferenceLength(U_ + q, N_ - q)) q += length;
                else if (!ScanReference(q, q)) return false;
            }
            if (q >= N_) return Lost(start);
            if (lessThan < N_) return Fail(lessThan, XmlMsg::LessThanInAttribute);
            const bool emptyValue = q == valueStart;
            ++q;
            // Attributes are apart: the parser rejects one right after a value.
            if (q < N_ && !IsSpace(T_[q]) && T_[q] != '>' && T_[q] != '/') return Lost(start);
            if (name.substr(0, 5) == "xmlns" && (name.size() == 5 || name[5] == ':')) {
                Result_.HasNamespaces = true;
                Result_.DeepestDeclaration = std::max(Result_.DeepestDeclaration, Depth_ + 1);
                if (name.size() > 5 && !Declare(name, emptyValue, nameStart)) return false;
            }
            Attributes_.push_back(name);
        }
        if (!CheckDuplicates()) return false;
        if (!CheckPrefixes(start + 1, nameEnd, prefixed, attributePrefixed)) return false;
        if (Depth_ == 0) {
            if (RootSeen_) return Fail(start, XmlMsg::SecondRoot);
            RootSeen_ = true;
        }
        if (open) Open_.push_back(T_.substr(start + 1, nameEnd - start - 1));
        if (open && ++Depth_ > Result_.MaxDepth) Result_.MaxDepth = Depth_;
        if (!open && Depth_ + 1 > Result_.MaxDepth) Result_.MaxDepth = Depth_ + 1;
        if (!open) DropScope(Depth_ + 1);
        P_ = q;
        return true;
    }

    // ---- Namespaces: every prefix used must be bound where it is used ------
    // Declarations are counted per prefix, so that a lookup costs the same
    // however many are in scope; an element's own declarations are dropped
    // with its end tag.

    // xmlns:p="..." on the element being scanned, which will stand at Depth_ + 1.
    bool Declare(std::string_view attribute, bool emptyValue, std::size_t at)
    {
        const std::string_view prefix = attribute.substr(6);
        if (emptyValue) return Fail(at, Format(XmlMsg::EmptyNamespaceDeclaration, std::string(prefix)));
        if (Scopes_.empty() || Scopes_.back().Depth != Depth_ + 1) Scopes_.push_back({Depth_ + 1, Declared_.size()});
        Declared_.push_back(prefix);
        ++Bound_[prefix];
        return true;
    }

    // Ends the scope of the element at `depth`, should it have declared any prefix.
    void DropScope(long long depth)
    {
        if (!Scopes_.empty() && Scopes_.back().Depth == depth) DropDeclarations();
    }
    void DropDeclarations()
    {
        for (std::size_t i = Scopes_.back().First; i < Declared_.size(); ++i) {
            const auto bound = Bound_.find(Declared_[i]);
            if (--bound->second == 0) Bound_.erase(bound);
        }
        Declared_.resize(Scopes_.back().First);
        Scopes_.pop_back();
    }

    void CloseElement()
    {
        DropScope(Depth_);
        Open_.pop_back();
        --Depth_;
    }

    // The prefix of the name between `from` and `to` is bound (or it has none),
    // and a local part follows it.
    bool CheckPrefix(std::size_t from, std::size_t to)
    {
        const std::string_view name = T_.substr(from, to - from);
        const std::size_t colon = name.find(':');
        if (colon == std::string_view::npos || colon == 0) return true;
        if (colon + 1 == name.size()) return Fail(from, Format(XmlMsg::EmptyLocalPart, std::string(name)));
        const std::string_view prefix = name.substr(0, colon);
        if (prefix == XmlMsg::XmlTarget || Bound_.count(prefix) > 0) return true;
        return Fail(from, Format(XmlMsg::UndeclaredPrefix, std::string(prefix)));
    }

    // The element's name and its attributes' names, once its declarations are
    // known; `prefixed` and `attributePrefixed` tell whether any holds a colon.
    bool CheckPrefixes(std::size_t nameFrom, std::size_t nameTo, bool prefixed, bool attributePrefixed)
    {
        if (prefixed && !CheckPrefix(nameFrom, nameTo)) return false;
        if (!attributePrefixed) return true;
        for (const std::string_view attribute : Attributes_) {
            if (attribute.substr(0, 6) == "xmlns:") continue;
            const std::size_t from = static_cast<std::size_t>(attribute.data() - T_.data());
            if (!CheckPrefix(from, from + attribute.size())) return false;
        }
        return true;
    }

    // "<?xml" followed by whitespace or "?>": the declaration, not a target such as xml-stylesheet.
    bool IsXmlDeclarationAt(std::size_t at) const
    {
        if (!At(at, "<?xml") || at + 5 >= N_) return false;
        const char after = T_[at + 5];
        return IsSpace(after) || after == '?';
    }
    std::size_t ByteOrderMarkLength() const { return At(0, "\xEF\xBB\xBF") ? 3 : 0; }

    bool CheckDuplicates()
    {
        const auto offsetOf = [this](std::string_view v) { return static_cast<std::size_t>(v.data() - T_.data()); };
        const auto duplicate = [&](std::string_view later) {
            return Fail(offsetOf(later), Format(XmlMsg::DuplicateAttribute, std::string(later)));
        };
        if (Attributes_.size() <= PairwiseAttributeLimit) {
            for (std::size_t i = 1; i < Attributes_.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (Attributes_[i] == Attributes_[j]) return duplicate(Attributes_[i]);
            return true;
        }
        std::sort(Attributes_.begin(), Attributes_.end(), [](std::string_view a, std::string_view b) {
            return a != b ? a < b : a.data() < b.data();
        });
        for (std::size_t i = 1; i < Attributes_.size(); ++i)
            if (Attributes_[i] == Attributes_[i - 1]) return duplicate(Attributes_[i]);
        return true;
    }

    // A reference starting at `from` ("&"); `next` receives the offset after it.
    bool ScanReference(std::size_t from, std::size_t& next)
    {
        std::size_t q = from + 1;
        if (q < N_ && T_[q] == '#') {
            ++q;
            const bool hex = q < N_ && T_[q] == 'x';
            if (hex) ++q;
            const std::size_t digits = q;
            const std::uint32_t value = ReferenceDigitsValue(T_.data(), q, N_, hex);
            if (q == digits || q >= N_ || T_[q] != ';') return Fail(from, XmlMsg::MalformedReference);
            if (!xml::IsXmlChar(value))
                return Fail(from, Format(XmlMsg::BadCharReference, std::string(T_.substr(from, q + 1 - from))));
            next = q + 1;
            return true;
        }
        if (q >= N_ || !IsNameStartByte(T_[q])) return Fail(from, XmlMsg::MalformedReference);
        q = SkipName(q);
        if (q >= N_ || T_[q] != ';') return Fail(from, XmlMsg::MalformedReference);
        const std::string_view name = T_.substr(from + 1, q - from - 1);
        if (!IsPredefinedEntity(name)) {
            const bool declared = std::find(Entities_.begin(), Entities_.end(), name) != Entities_.end();
            return Fail(from, Format(declared ? XmlMsg::EntityNotExpanded : XmlMsg::UndefinedEntity, std::string(name)));
        }
        next = q + 1;
        return true;
    }

    // The DOCTYPE is kept as text by the parser; only its extent matters here,
    // so that references in entity values are not taken for content. The
    // parser ends it at the first ">" outside literals and declarations, so
    // the internal subset may hold nothing but declarations, comments,
    // processing instructions, parameter entity references and whitespace:
    // then both agree on where it ends.
    bool ScanDoctype()
    {
        const std::size_t start = P_;
        if (RootSeen_ || DoctypeSeen_) return Fail(start, XmlMsg::MisplacedDoctype);
        DoctypeSeen_ = true;
        std::size_t q = start + 9;
        for (;;) {
            if (q >= N_) return Lost(start);
            const char c = T_[q];
            if (c == '"' || c == '\'') {
                const std::size_t close = T_.find(c, q + 1);
                if (close == std::string_view::npos) return Lost(start);
                q = close + 1;
            } else if (c == '>') {
                P_ = q + 1;
                return true;
            } else if (c == '[') {
                ++q;
                break;
            } else if (c == '<') {
                return Fail(q, XmlMsg::MalformedDoctype);
            } else {
                ++q;
            }
        }
        while (q < N_) {
            const char c = T_[q];
            if (IsSpace(c)) {
                ++q;
            } else if (c == ']') {
                q = SkipSpace(q + 1);
                if (q >= N_) return Lost(start);
                if (T_[q] != '>') return Fail(q, XmlMsg::MalformedDoctype);
                P_ = q + 1;
                return true;
            } else if (At(q, "<!--")) {
                if (!ScanComment(q, q)) return false;
            } else if (At(q, "<?")) {
                const std::size_t end = T_.find("?>", q + 2);
                if (end == std::string_view::npos) return Lost(start);
                q = end + 2;
            } else if (At(q, "<!")) {
                if (!ScanDeclaration(q, q)) return false;
            } else if (c == '%' && q + 1 < N_ && IsNameStartByte(T_[q + 1])) {
                q = SkipName(q + 1);
                if (q >= N_ || T_[q] != ';') return Fail(q, XmlMsg::MalformedDoctype);
                ++q;
            } else {
                return Fail(q, XmlMsg::MalformedDoctype);
            }
        }
        return Lost(start);
    }

    // A markup declaration of the internal subset (<!ENTITY ...>, <!ELEMENT ...>):
    // quoted literals, and no markup nested inside.
    bool ScanDeclaration(std::size_t from, std::size_t& next)
    {
        // A general entity's name, for the message of a reference to it.
        if (At(from, "<!ENTITY") && from + 8 < N_ && IsSpace(T_[from + 8])) {
            const std::size_t name = SkipSpace(from + 8);
            if (name < N_ && IsNameStartByte(T_[name])) Entities_.push_back(T_.substr(name, SkipName(name) - name));
        }
        std::size_t k = from + 2;
        while (k < N_) {
            const char ch = T_[k];
            if (ch == '"' || ch == '\'') {
                const std::size_t close = T_.find(ch, k + 1);
                if (close == std::string_view::npos) return Lost(from);
                k = close + 1;
            } else if (ch == '>') {
                next = k + 1;
                return true;
            } else if (ch == '<') {
                return Fail(k, XmlMsg::MalformedDoctype);
            } else {
                ++k;
            }
        }
        return Lost(from);
    }

    std::string_view T_;
    const unsigned char* U_;
    std::size_t N_;
    TSourceIndex Index_;
    std::size_t P_ = 0;
    long long Depth_ = 0;
    bool RootSeen_ = false;
    bool DoctypeSeen_ = false;
    std::vector<std::string_view> Attributes_;
    std::vector<std::string_view> Open_;     // names of the open elements, outermost first
    std::vector<std::string_view> Entities_; // declared in the internal subset, never expanded
    struct TScope {
        long long Depth;   // of the element that declared
        std::size_t First; // its first declaration in Declared_
    };
    std::unordered_map<std::string_view, int> Bound_;
    std::vector<std::string_view> Declared_;
    std::vector<TScope> Scopes_;
    TMarkupCheck Result_;
};

} // namespace

TMarkupCheck CheckSource(std::string_view text) { return TSourceScanner(text, false).Run(); }

TMarkupCheck CheckSourcePortable(std::string_view text) { return TSourceScanner(text, true).Run(); }

} // namespace corvane::xml
