// Reading back, from a loaded text, the whitespace-only runs that its load
// left out: what stands before a run, and the end tags between a node and
// the next. The same reads serve the tree's content walk and the records'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <corvane/xml/XMLText.h>

namespace corvane::xml {

class TSpaceRuns {
public:
    explicit TSpaceRuns(std::string_view text) noexcept : Text_(text) {}

    std::string_view Text() const noexcept { return Text_; }

    // Where the whitespace that ends at `at` begins.
    std::size_t BackOverSpace(std::size_t at) const noexcept
    {
        while (at > 0 && IsSpace(Text_[at - 1])) --at;
        return at;
    }
    // Whether the ">" at `gt` ends an empty-element tag ("<e/>", "<e a='v' />"):
    // a "/" before it, or the NUL a parse wrote over a "/" right behind a name.
    bool ClosesEmptyTag(std::size_t gt) const noexcept { return Text_[gt - 1] == '/' || Text_[gt - 1] == '\0'; }
    // Whether the element whose name starts at `name` follows an
    // empty-element tag, whitespace apart.
    bool FollowsEmptyElementTag(std::size_t name) const noexcept
    {
        if (name == 0 || Text_[name - 1] != '<') return false;
        const std::size_t at = BackOverSpace(name - 1);
        return at >= 2 && Text_[at - 1] == '>' && ClosesEmptyTag(at - 1);
    }
    // The run that ends at `at`, when markup ends right before it: its ">",
    // or the NUL a parse wrote over a ">" right behind a name. Line ends
    // read as "\n".
    std::string_view RunBefore(std::size_t at);
    // From behind the end tag of the element named `name` to its "<"; false
    // when what stands there is no such end tag (an empty-element tag has none).
    bool StepOverEndTag(std::string_view name, bool hasChildren, std::size_t& at) const;

private:
    std::string_view Text_;
    std::string Scratch_; // a run whose line ends had to change
};

} // namespace corvane::xml
