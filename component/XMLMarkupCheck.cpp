/*
 * Walks the text from front to back and stops at the first fault or the first place it cannot
 * follow. The loop in Run looks at the byte at P_ and hands over to a scan step, which either
 * moves P_ past its construct and returns true, or records a result and returns false, which ends
 * the loop. Depth_ separates element content from what stands outside the root, where character
 * data is a fault. An unterminated construct sets LostAt and not Fault, so a caller has to look at
 * both.
 */
#include "component/XMLMarkupCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/CorvaneConst.h"
#include "component/XMLText.h"
#include "platform/Format.h"

namespace corvane::xmlsource {

namespace {

constexpr bool IsSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes from 0x80 up count as name characters, so a multi-byte UTF-8 character is never split, and
// names are taken more loosely than XML 1.0 defines them.
constexpr bool IsNameStart(char ch) noexcept
{
    const auto c = static_cast<unsigned char>(ch);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

constexpr bool IsNameChar(char ch) noexcept
{
    const auto c = static_cast<unsigned char>(ch);
    return IsNameStart(ch) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

constexpr int HexValue(char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsPredefinedEntity(std::string_view name)
{
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

// Attribute lists longer than this are checked for duplicates by sorting.
constexpr std::size_t PairwiseAttributeLimit = 16;

class TMarkupScanner {
public:
    explicit TMarkupScanner(std::string_view text) : T_(text), N_(text.size()) {}

    TMarkupCheck Run()
    {
        while (P_ < N_) {
            // Plain characters inside an element need no check, so the scan jumps to the next
            // markup byte. Outside the root it goes byte by byte, because anything but whitespace
            // there has to be found.
            if (Depth_ > 0) {
                P_ = NextMarkupChar();
                if (P_ >= N_) break;
            }
            const char c = T_[P_];
            bool go = true;
            if (c == '<') {
                go = ScanMarkup();
            } else if (c == '&') {
                // Outside the root even a well-formed reference counts as text, so it is refused
                // before it is scanned.
                if (Depth_ == 0) go = Fail(P_, XmlMsg::TextOutsideRoot);
                else go = ScanReference(P_, P_);
            } else if (!IsSpace(c)) {
                go = Fail(P_, XmlMsg::TextOutsideRoot);
            } else {
                ++P_;
            }
            if (!go) break;
        }
        // A member is not moved from implicitly; the move leaves the scanner spent, so it serves
        // for one run.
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
    bool At(std::size_t pos, std::string_view s) const { return T_.substr(pos, s.size()) == s; }

    // The next "<" or "&" inside an element; both searches are remembered, so
    // a text without any "&" is searched for it once only.
    std::size_t NextMarkupChar()
    {
        Refresh('<', NextLt_, LtKnown_);
        Refresh('&', NextAmp_, AmpKnown_);
        return std::min(NextLt_, NextAmp_);
    }
    // A remembered hit holds until P_ passes it, and N_ stands for "none left". In "<a>x&lt;</a>"
    // the search at 3 finds "&" at 4 and "<" at 8; after the reference P_ is 8, so the "<" is kept
    // and the "&" is searched for again, giving N_ = 12.
    void Refresh(char c, std::size_t& next, bool& known)
    {
        if (known && next >= P_) return;
        const void* hit = std::memchr(T_.data() + P_, c, N_ - P_);
        next = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - T_.data()) : N_;
        known = true;
    }

    bool ScanMarkup()
    {
        if (At(P_, "<!--")) return ScanComment(P_, P_);
        if (At(P_, "<![CDATA[")) {
            if (Depth_ == 0) return Fail(P_, XmlMsg::TextOutsideRoot);
            // Skips the nine characters of the opening, then jumps to the end, so that "&" and "<"
            // in the section are not taken for markup.
            const std::size_t end = T_.find("]]>", P_ + 9);
            if (end == std::string_view::npos) return Lost(P_);
            P_ = end + 3;
            return true;
        }
        if (At(P_, "<!DOCTYPE")) return ScanDoctype();
        if (At(P_, "<?")) {
            const std::size_t end = T_.find("?>", P_ + 2);
            if (end == std::string_view::npos) return Lost(P_);
            P_ = end + 2;
            return true;
        }
        if (At(P_, "</")) {
            const std::size_t end = T_.find('>', P_ + 2);
            // Refusing an end tag at depth 0 keeps Depth_ from going negative. The tag's name is
            // not compared with the start tag's; only the depth is counted.
            if (end == std::string_view::npos || Depth_ == 0) return Lost(P_);
            --Depth_;
            P_ = end + 1;
            return true;
        }
        if (P_ + 1 < N_ && IsNameStart(T_[P_ + 1])) return ScanStartTag();
        return Lost(P_);
    }

    // A comment starting at `from`; `next` receives the offset after it.
    bool ScanComment(std::size_t from, std::size_t& next)
    {
        // The first "--" after the opening has to be the one that closes the comment. In
        // "<!--a--->" it is found at 5, and the "-" at 7 where ">" is needed makes it a fault.
        const std::size_t hyphens = T_.find("--", from + 4);
        if (hyphens == std::string_view::npos || hyphens + 2 >= N_) return Lost(from);
        if (T_[hyphens + 2] != '>') return Fail(hyphens, XmlMsg::CommentHyphens);
        next = hyphens + 3;
        return true;
    }

    std::size_t SkipName(std::size_t q) const
    {
        while (q < N_ && IsNameChar(T_[q])) ++q;
        return q;
    }
    std::size_t SkipSpace(std::size_t q) const
    {
        while (q < N_ && IsSpace(T_[q])) ++q;
        return q;
    }

    // Works on its own offset q and sets P_ and Depth_ at the end, once the whole tag has passed.
    // A ">" inside a quoted value does not end the tag, as values are read up to their own quote.
    bool ScanStartTag()
    {
        const std::size_t start = P_;
        std::size_t q = SkipName(P_ + 1);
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
            if (!IsNameStart(c)) return Lost(start);
            const std::size_t nameStart = q;
            q = SkipName(q);
            const std::string_view name = T_.substr(nameStart, q - nameStart);
            q = SkipSpace(q);
            if (q >= N_ || T_[q] != '=') return Lost(start);
            q = SkipSpace(q + 1);
            if (q >= N_ || (T_[q] != '"' && T_[q] != '\'')) return Lost(start);
            const char quote = T_[q++];
            while (q < N_ && T_[q] != quote) {
                if (T_[q] == '&') {
                    // `from` is passed by value, so q can be both the start and the place of the
                    // result.
                    if (!ScanReference(q, q)) return false;
                } else {
                    ++q;
                }
            }
            if (q >= N_) return Lost(start);
            ++q;
            // A name such as "xmlnsa" does not count: after the five letters comes either the end
            // or a colon.
            if (name.substr(0, 5) == "xmlns" && (name.size() == 5 || name[5] == ':')) Result_.HasNamespaces = true;
            Attributes_.push_back(name);
        }
        if (!CheckDuplicates()) return false;
        if (Depth_ == 0) {
            if (RootSeen_) return Fail(start, XmlMsg::SecondRoot);
            // Set for an empty root such as "<a/>" too. Depth_ then stays 0, so whatever follows
            // is judged as standing outside the root.
            RootSeen_ = true;
        }
        if (open) ++Depth_;
        P_ = q;
        return true;
    }

    // The fault is placed at the later of two equal names. Its offset comes from pointer distance,
    // which works because the names are views into T_.
    bool CheckDuplicates()
    {
        const auto offsetOf = [this](std::string_view v) { return static_cast<std::size_t>(v.data() - T_.data()); };
        const auto duplicate = [&](std::string_view later) {
            return Fail(offsetOf(later), Format(XmlMsg::DuplicateAttribute, std::string(later)));
        };
        // At the limit of 16 names this takes at most 120 comparisons and no sorting.
        if (Attributes_.size() <= PairwiseAttributeLimit) {
            for (std::size_t i = 1; i < Attributes_.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (Attributes_[i] == Attributes_[j]) return duplicate(Attributes_[i]);
            return true;
        }
        // Equal names are ordered by address, that is by place in the text, so the second of a
        // pair is the later one. With several duplicated names, the first in sort order is
        // reported, not the first in the text.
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
            // Only a lowercase "x" marks hexadecimal; with "X" no digit is read and the reference
            // is malformed.
            const bool hex = q < N_ && T_[q] == 'x';
            if (hex) ++q;
            const std::size_t digits = q;
            std::uint32_t value = 0;
            for (; q < N_; ++q) {
                const int d = hex ? HexValue(T_[q]) : (T_[q] >= '0' && T_[q] <= '9' ? T_[q] - '0' : -1);
                if (d < 0) break;
                // Capped one above the last Unicode code point, so a long run of digits cannot
                // wrap round to a permitted character: 0x110000 * 16 + 15 still fits 32 bits.
                // "&#x41;" gives 4, then 4 * 16 + 1 = 65.
                value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d), 0x110000);
            }
            if (q == digits || q >= N_ || T_[q] != ';') return Fail(from, XmlMsg::MalformedReference);
            if (!xmltext::IsXmlChar(value))
                return Fail(from, Format(XmlMsg::BadCharReference, std::string(T_.substr(from, q + 1 - from))));
            next = q + 1;
            return true;
        }
        if (q >= N_ || !IsNameStart(T_[q])) return Fail(from, XmlMsg::MalformedReference);
        q = SkipName(q);
        if (q >= N_ || T_[q] != ';') return Fail(from, XmlMsg::MalformedReference);
        const std::string_view name = T_.substr(from + 1, q - from - 1);
        if (!IsPredefinedEntity(name)) return Fail(from, Format(XmlMsg::UndefinedEntity, std::string(name)));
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
        // RootSeen_ is set from the root's start tag on, so this also refuses a DOCTYPE inside an
        // element.
        if (RootSeen_ || DoctypeSeen_) return Fail(start, XmlMsg::MisplacedDoctype);
        DoctypeSeen_ = true;
        std::size_t q = start + 9;
        for (;;) {
            if (q >= N_) return Lost(start);
            const char c = T_[q];
            // A literal is skipped whole, so a ">" or "[" inside it neither ends the declaration
            // nor opens the subset.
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
                // Once the subset is closed, nothing but whitespace may come before the final ">".
                q = SkipSpace(q + 1);
                if (q >= N_) return Lost(start);
                if (T_[q] != '>') return Fail(q, XmlMsg::MalformedDoctype);
                P_ = q + 1;
                return true;
            } else if (At(q, "<!--")) {
                // Has to be tested before "<!", which a comment also begins with: read as a
                // declaration, it would end at its first ">" and its apostrophes would open
                // literals.
                if (!ScanComment(q, q)) return false;
            } else if (At(q, "<?")) {
                const std::size_t end = T_.find("?>", q + 2);
                if (end == std::string_view::npos) return Lost(start);
                q = end + 2;
            } else if (At(q, "<!")) {
                if (!ScanDeclaration(q, q)) return false;
            } else if (c == '%' && q + 1 < N_ && IsNameStart(T_[q + 1])) {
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
        // Starts after "<!" without looking at the keyword. In <!ENTITY a "x>y"> the first ">"
        // lies in the literal and is passed over, so the declaration ends at the second.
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
    std::size_t N_;
    // Offset of the next byte to be read; it never goes beyond N_.
    std::size_t P_ = 0;
    long long Depth_ = 0;
    bool RootSeen_ = false;
    bool DoctypeSeen_ = false;
    std::size_t NextLt_ = 0, NextAmp_ = 0;
    bool LtKnown_ = false, AmpKnown_ = false;
    // Names of the current start tag, as views into T_. Cleared for each tag rather than made
    // anew, so that its storage is reused.
    std::vector<std::string_view> Attributes_;
    TMarkupCheck Result_;
};

} // namespace

TMarkupCheck CheckMarkup(std::string_view text) { return TMarkupScanner(text).Run(); }

} // namespace corvane::xmlsource
