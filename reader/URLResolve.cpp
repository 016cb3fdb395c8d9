/*
 * Tells absolute references from relative ones and resolves the relative ones with uriparser.
 * ResolveURL parses both texts, merges them into a third URI and writes that out as a string;
 * TParsedURI frees what the library allocated on each way out.
 */
#include <corvane/reader/URLResolve.h>

#include <uriparser/Uri.h>

namespace corvane {

namespace {

// A parsed URI, freed with its owner.
class TParsedURI {
public:
    TParsedURI() = default;
    explicit TParsedURI(std::string_view text) noexcept
    {
        const char* error = nullptr;
        // The parsed URI points into the text instead of copying it, so the text must outlive this
        // object.
        Parsed_ = uriParseSingleUriExA(&Uri_, text.data(), text.data() + text.size(), &error) == URI_SUCCESS;
    }
    ~TParsedURI()
    {
        if (Parsed_) uriFreeUriMembersA(&Uri_);
    }
    TParsedURI(const TParsedURI&) = delete;
    TParsedURI& operator=(const TParsedURI&) = delete;
    bool Parsed() const noexcept { return Parsed_; }
    UriUriA& Uri() noexcept { return Uri_; }
    void Adopt() noexcept { Parsed_ = true; }

private:
    UriUriA Uri_{};
    bool Parsed_ = false;
};

} // namespace

bool HasScheme(std::string_view reference) noexcept
{
    if (reference.empty()) return false;
    const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!alpha(reference[0])) return false;
    for (std::size_t i = 1; i < reference.size(); ++i) {
        const char c = reference[i];
        if (c == ':') return true;
        // A character that no scheme may hold ends the search, so the colon in "a/b:c" does not
        // count.
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

std::optional<std::string> ResolveURL(std::string_view base, std::string_view reference)
{
    if (base.empty() || HasScheme(reference)) return std::string(reference);
    TParsedURI parsedBase(base);
    TParsedURI parsedReference(reference);
    if (!parsedBase.Parsed() || !parsedReference.Parsed() || !parsedBase.Uri().scheme.first) return std::nullopt;
    TParsedURI resolved;
    if (uriAddBaseUriExA(&resolved.Uri(), &parsedReference.Uri(), &parsedBase.Uri(), URI_RESOLVE_STRICTLY) != URI_SUCCESS) {
        // Adopt has not been called yet, so the destructor would not free what a failed merge left
        // behind.
        uriFreeUriMembersA(&resolved.Uri());
        return std::nullopt;
    }
    resolved.Adopt();
    int length = 0;
    if (uriToStringCharsRequiredA(&resolved.Uri(), &length) != URI_SUCCESS) return std::nullopt;
    // The required length leaves out the terminating NUL, which uriToStringA writes too; the extra
    // character is cut off again below.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    if (uriToStringA(text.data(), &resolved.Uri(), length + 1, nullptr) != URI_SUCCESS) return std::nullopt;
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace corvane
