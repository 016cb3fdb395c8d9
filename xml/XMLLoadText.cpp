#include <corvane/xml/XMLLoadText.h>

#include <cstring>

#include <corvane/xml/XMLEncoding.h>
#include <corvane/xml/XMLFile.h>
#include <corvane/xml/XMLLineBreaks.h>
#include <corvane/xml/XMLMarkupRepair.h>
#include <corvane/xml/XMLParseError.h>

namespace corvane::xml {

TTextBuffer TSource::BytesAndLineBreaks(std::vector<std::size_t>& lineBreaks) const
{
    TTextBuffer bytes = Bytes();
    lineBreaks = FindLineBreaks(bytes.View());
    return bytes;
}

TTextBuffer TFileSource::Bytes() const { return xml::ReadWholeFile(Path_); }

TTextBuffer TMemorySource::Room() const
{
    TTextBuffer room(Bytes_.size() + 1, TTextBuffer::TFill::Whole);
    room.SetSize(Bytes_.size());
    return room;
}

TTextBuffer TMemorySource::Bytes() const
{
    TTextBuffer copy = Room();
    if (!Bytes_.empty()) std::memcpy(copy.Data(), Bytes_.data(), Bytes_.size());
    return copy;
}

TTextBuffer TMemorySource::BytesAndLineBreaks(std::vector<std::size_t>& lineBreaks) const
{
    TTextBuffer copy = Room();
    lineBreaks = CopyFindingLineBreaks(copy.Data(), Bytes_);
    return copy;
}

TPreparedText PrepareText(const TSource& source, bool trackLines, const TRepairSettings& repair, bool check)
{
    const bool repairSource = repair.Enabled;
    TPreparedText prepared;
    TTextBuffer& text = prepared.Text;
    TSourceRepairs& repairs = prepared.Repairs;
    text = trackLines ? source.BytesAndLineBreaks(prepared.LineBreaks) : source.Bytes();
    // The line feeds found with the bytes hold while the text is those bytes.
    const char* const read = text.Data();
    const std::size_t readSize = text.Size();
    if (repairSource) DropWhitespaceBeforeDeclaration(text, repairs);
    if (auto fault = DecodeToUtf8(text, source.ExternalEncoding())) ThrowParseError(text.View(), *fault);
    TMarkupCheck& checked = prepared.Check;
    if (check) checked = CheckSource(text.View());
    // Converted text is UTF-8, so text that is not passed the decoding
    // unchanged, taken for UTF-8: most likely it was written as windows-1252.
    if (checked.Fault && repairSource && !IsUtf8(text)) {
        Windows1252ToUtf8(text);
        repairs.ReadAsWindows1252 = true;
        checked = CheckSource(text.View());
    }
    // The markup is mended only once the check has failed on it, so that a
    // sound document costs a lenient load nothing more.
    if (checked.Fault && repairSource && RepairMarkup(text, repairs, repair.NamespaceOf)) checked = CheckSource(text.View());
    // A decoding or a repair that changed the text made it anew or moved
    // its start, and its line feeds with it.
    if (!checked.Fault && trackLines && (text.Data() != read || text.Size() != readSize))
        prepared.LineBreaks = FindLineBreaks(text.View());
    return prepared;
}

} // namespace corvane::xml
