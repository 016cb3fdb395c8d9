#include <corvane/xml/XMLSpaceRuns.h>

namespace corvane::xml {

// What ends right before a run the parse dropped is markup: its ">", or the
// NUL the parse wrote over a ">" right behind a name. Anything else means
// the run belongs to something else.
std::string_view TSpaceRuns::RunBefore(std::size_t at)
{
    std::size_t from = at;
    bool carriageReturn = false; // seen on the way, which spares a search of the run
    for (; from > 0 && xml::IsSpace(Text_[from - 1]); --from) carriageReturn |= Text_[from - 1] == '\r';
    if (from == at || from == 0 || (Text_[from - 1] != '>' && Text_[from - 1] != '\0')) return {};
    const std::string_view run = Text_.substr(from, at - from);
    if (!carriageReturn) return run;
    Scratch_.clear();
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (run[i] != '\r') Scratch_ += run[i];
        else if (i + 1 == run.size() || run[i + 1] != '\n') Scratch_ += '\n';
    }
    return Scratch_;
}

// From behind the end tag of the element named `name` to its "<"; false
// when what stands there is no such end tag (an empty-element tag has none).
bool TSpaceRuns::StepOverEndTag(std::string_view name, bool hasChildren, std::size_t& at) const
{
    at = BackOverSpace(at);
    if (at < 2 || Text_[at - 1] != '>') return false;
    --at;
    if (!hasChildren && ClosesEmptyTag(at)) return false;
    at = BackOverSpace(at);
    if (at < name.size() + 2 || Text_.compare(at - name.size(), name.size(), name) != 0) return false;
    at -= name.size();
    if (Text_[at - 1] != '/' || Text_[at - 2] != '<') return false;
    at -= 2;
    return true;
}

} // namespace corvane::xml
