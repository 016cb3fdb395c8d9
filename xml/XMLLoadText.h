// The steps of a load before the parse, shared by the tree's load and the
// record pass: the bytes read (a file whole, or a copy of the caller's),
// whitespace ahead of the declaration dropped, the text decoded to UTF-8,
// checked, and where a lenient load allows, read again as windows-1252 or
// its markup mended; the line feeds noted when asked for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/xml/XMLBuffer.h>
#include <corvane/xml/XMLLoad.h>
#include <corvane/xml/XMLMarkupCheck.h>
#include <corvane/xml/XMLSourceRepair.h>

namespace corvane::xml {

// Where the bytes of the document come from, once for the parse and, should
// the parse fail somewhere the source check did not foresee, once more.
class TSource {
public:
    virtual TTextBuffer Bytes() const = 0;
    // What the bytes are in when they do not say (XMLEncoding.h).
    std::string_view ExternalEncoding() const noexcept { return ExternalEncoding_; }
    // The same, and the offsets of its line feeds.
    virtual TTextBuffer BytesAndLineBreaks(std::vector<std::size_t>& lineBreaks) const;

protected:
    explicit TSource(std::string_view externalEncoding = {}) : ExternalEncoding_(externalEncoding) {}
    ~TSource() = default;

private:
    std::string_view ExternalEncoding_;
};

class TFileSource final : public TSource {
public:
    explicit TFileSource(const std::string& path) : Path_(path) {}
    TTextBuffer Bytes() const override;

private:
    const std::string& Path_;
};

class TMemorySource final : public TSource {
public:
    TMemorySource(std::string_view bytes, std::string_view externalEncoding) : TSource(externalEncoding),
                                                                               Bytes_(bytes) {}
    TTextBuffer Bytes() const override;
    // The line feeds are found while the bytes are copied.
    TTextBuffer BytesAndLineBreaks(std::vector<std::size_t>& lineBreaks) const override;

private:
    // Room for the NUL that the parse puts behind the text, so that it needs
    // no second buffer; the bytes are to be copied in.
    TTextBuffer Room() const;

    std::string_view Bytes_;
};

// The text of a load, ready to be parsed, and what its check found.
struct TPreparedText {
    TTextBuffer Text;
    std::vector<std::size_t> LineBreaks; // with trackLines: of the text as it now stands
    TSourceRepairs Repairs;
    TMarkupCheck Check; // of the text as it now stands, when checked: a fault in it fails the load
};

// A decoding fault raises EDOMParseError (ThrowParseError); a fault of the
// check is left in Check, after the windows-1252 reading and the mends of
// `repair` have been tried on it. Without `check` the text is only read and
// decoded (Check stays empty), for a pass that checks as it reads and leaves
// a faulty text to the load that checks, reads again and mends.
TPreparedText PrepareText(const TSource& source, bool trackLines, const TRepairSettings& repair, bool check = true);

} // namespace corvane::xml
