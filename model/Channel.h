// The feed's <channel>: its required texts, its optional part and the whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <corvane/model/Category.h>
#include <corvane/model/ChangedText.h>
#include <corvane/model/Cloud.h>
#include <corvane/model/Extension.h>
#include <corvane/model/Image.h>
#include <corvane/model/Languages.h>
#include <corvane/model/RFC822DateTime.h>
#include <corvane/model/SkipLists.h>
#include <corvane/model/TextInput.h>
#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// The required texts of the `<channel>`, always written; owned by TRSSChannel.
/// A getter returns a placeholder while the stored text is empty or holds only
/// blanks and control characters; the stored text itself is never trimmed. The
/// setters store unchanged; there are no change flags.
class CORVANE_EXPORT TRSSChannelReq : public TPersistent {
public:
    ///@{
    /// `<title>`; "Title Required" when blank.
    std::string Title() const;
    void SetTitle(std::string value) { Title_ = std::move(value); }
    /// The title as stored, blank or not.
    const std::string& RawTitle() const noexcept { return Title_; }
    /// True when the stored title is blank (IsBlankText), so that Title() gives the placeholder.
    bool IsTitleBlank() const noexcept { return IsBlankText(Title_); }
    ///@}
    ///@{
    /// `<link>`; "Link Required" when blank.
    std::string Link() const;
    void SetLink(std::string value) { Link_ = std::move(value); }
    /// The link as stored, blank or not.
    const std::string& RawLink() const noexcept { return Link_; }
    /// True when the stored link is blank (IsBlankText), so that Link() gives the placeholder.
    bool IsLinkBlank() const noexcept { return IsBlankText(Link_); }
    ///@}
    ///@{
    /// `<description>`; "Description Required" when blank.
    std::string Desc() const;
    void SetDesc(std::string value) { Desc_ = std::move(value); }
    /// The description as stored, blank or not.
    const std::string& RawDesc() const noexcept { return Desc_; }
    /// True when the stored description is blank (IsBlankText), so that Desc() gives the placeholder.
    bool IsDescBlank() const noexcept { return IsBlankText(Desc_); }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string Desc_;
    std::string Link_;
};

/// Everything optional of the `<channel>`, owned by TRSSChannel. A flagged text
/// or number is written only once its flag is up; Language and Docs are always
/// written, unless LanguageAbsent or DocsAbsent says the feed read had none. The members are declared in the order in which the sub-objects are
/// created.
class CORVANE_EXPORT TRSSChannelOpt : public TPersistent {
public:
    static constexpr std::int32_t DefaultTTL = 60; ///< minutes

    TRSSChannelOpt();

    ///@{
    /// `<language>`: the value's code, or XLang for langX; default langEN, no flag.
    /// A load sets the value of a known code (exact, case-sensitive) with an
    /// empty XLang, else langX with the text in XLang.
    TLanguages Language() const noexcept { return Language_; }
    void SetLanguage(TLanguages value) noexcept
    {
        Language_ = value;
        LanguageAbsent_ = false;
    }
    ///@}
    ///@{
    /// The free code written under langX (even empty); default empty, no flag.
    const std::string& XLang() const noexcept { return XLang_; }
    void SetXLang(std::string value)
    {
        XLang_ = std::move(value);
        LanguageAbsent_ = false;
    }
    ///@}
    ///@{
    /// True when the feed had no `<language>` and none is to be written.
    /// Raised only by a load that keeps extensions (KeepExtensions), so that
    /// a convert writes what the input held; false for a channel built in code
    /// and after SetLanguage or SetXLang.
    bool LanguageAbsent() const noexcept { return LanguageAbsent_; }
    void SetLanguageAbsent(bool absent) noexcept { LanguageAbsent_ = absent; }
    ///@}
    ///@{
    /// `<copyright>`, `<managingEditor>`, `<webMaster>`; default empty, each written
    /// once its flag is up.
    const std::string& Copyright() const noexcept { return Copyright_; }
    void SetCopyright(std::string value) { SetFlagged(Copyright_, CopyrightChanged_, value); }
    const std::string& ManagingEditor() const noexcept { return ManagingEditor_; }
    void SetManagingEditor(std::string value) { SetFlagged(ManagingEditor_, ManagingEditorChanged_, value); }
    const std::string& WebMaster() const noexcept { return WebMaster_; }
    void SetWebMaster(std::string value) { SetFlagged(WebMaster_, WebMasterChanged_, value); }
    ///@}
    ///@{
    /// `<pubDate>` and `<lastBuildDate>`, written once Modified; default the time of
    /// construction, zone "GMT".
    TRFC822DateTime& PubDate() noexcept { return PubDate_; }
    const TRFC822DateTime& PubDate() const noexcept { return PubDate_; }
    TRFC822DateTime& LastBuildDate() noexcept { return LastBuildDate_; }
    const TRFC822DateTime& LastBuildDate() const noexcept { return LastBuildDate_; }
    ///@}
    ///@{
    /// The channel's `<category>` elements; default none.
    TRSSChannelCategories& Categories() noexcept { return Categories_; }
    const TRSSChannelCategories& Categories() const noexcept { return Categories_; }
    ///@}
    ///@{
    /// `<generator>`; default empty, written once its flag is up.
    const std::string& Generator() const noexcept { return Generator_; }
    void SetGenerator(std::string value) { SetFlagged(Generator_, GeneratorChanged_, value); }
    ///@}
    ///@{
    /// `<docs>`: where the format is documented; default the RSS 2.0 document at
    /// rssboard.org, always written, no flag.
    const std::string& Docs() const noexcept { return Docs_; }
    void SetDocs(std::string value)
    {
        Docs_ = std::move(value);
        DocsAbsent_ = false;
    }
    ///@}
    ///@{
    /// True when the feed had no `<docs>` and none is to be written; raised as
    /// LanguageAbsent is, lowered by SetDocs.
    bool DocsAbsent() const noexcept { return DocsAbsent_; }
    void SetDocsAbsent(bool absent) noexcept { DocsAbsent_ = absent; }
    ///@}
    ///@{
    /// `<cloud>`, written when its Include is set.
    TRSSCloud& Cloud() noexcept { return Cloud_; }
    const TRSSCloud& Cloud() const noexcept { return Cloud_; }
    ///@}
    ///@{
    /// `<ttl>`, minutes to cache; default 60, a value below 0 is stored as 0.
    /// Written once TTLChanged: setting 60 on a fresh channel writes nothing.
    std::int32_t TTL() const noexcept { return TTL_; }
    void SetTTL(std::int32_t value) noexcept
    {
        if (value == TTL_) return;
        TTL_ = value > 0 ? value : 0;
        TTLChanged_ = true;
    }
    ///@}
    ///@{
    /// `<image>`, written when its Include is set.
    TRSSImage& Image() noexcept { return Image_; }
    const TRSSImage& Image() const noexcept { return Image_; }
    ///@}
    ///@{
    /// `<rating>` (a PICS rating); default empty, written once its flag is up.
    const std::string& Rating() const noexcept { return Rating_; }
    void SetRating(std::string value) { SetFlagged(Rating_, RatingChanged_, value); }
    ///@}
    ///@{
    /// `<textInput>`, `<skipHours>` and `<skipDays>`.
    TRSSTextInput& TextInput() noexcept { return TextInput_; }
    const TRSSTextInput& TextInput() const noexcept { return TextInput_; }
    TRSSChannelSkipHours& SkipHours() noexcept { return SkipHours_; }
    const TRSSChannelSkipHours& SkipHours() const noexcept { return SkipHours_; }
    TRSSChannelSkipDays& SkipDays() noexcept { return SkipDays_; }
    const TRSSChannelSkipDays& SkipDays() const noexcept { return SkipDays_; }
    ///@}

    ///@{
    /// Raised by a setter given a value other than the held one (texts byte for
    /// byte, numbers before clamping), or by a load where the element is present,
    /// even empty or equal to the default; never lowered.
    bool CopyrightChanged() const noexcept { return CopyrightChanged_; }
    bool ManagingEditorChanged() const noexcept { return ManagingEditorChanged_; }
    bool WebMasterChanged() const noexcept { return WebMasterChanged_; }
    bool TTLChanged() const noexcept { return TTLChanged_; }
    bool GeneratorChanged() const noexcept { return GeneratorChanged_; }
    bool RatingChanged() const noexcept { return RatingChanged_; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    TRFC822DateTime LastBuildDate_;
    TRFC822DateTime PubDate_;
    TRSSImage Image_;
    TRSSCloud Cloud_;
    std::int32_t TTL_ = DefaultTTL;
    TLanguages Language_ = langEN;
    bool CopyrightChanged_ = false;
    bool ManagingEditorChanged_ = false;
    bool WebMasterChanged_ = false;
    bool TTLChanged_ = false;
    bool GeneratorChanged_ = false;
    bool RatingChanged_ = false;
    bool LanguageAbsent_ = false;
    bool DocsAbsent_ = false;
    TRSSChannelCategories Categories_;
    TRSSChannelSkipHours SkipHours_;
    TRSSChannelSkipDays SkipDays_;
    TRSSTextInput TextInput_;
    std::string Docs_;
    std::string Generator_;
    std::string ManagingEditor_;
    std::string WebMaster_;
    std::string Copyright_;
    std::string Rating_;
    std::string XLang_;
};

/// The feed's `<channel>`, owned by the component, which replaces it with a new
/// one at each load. Its optional part is created first. A load fails with
/// "Required Field Missing. Field: title" (then link, description) when the
/// channel lacks one of its three required children.
class CORVANE_EXPORT TRSSChannel : public TPersistent {
public:
    ///@{
    /// Required(): `<title>`, `<link>`, `<description>`. Optional(): everything else.
    TRSSChannelReq& Required() noexcept { return Required_; }
    const TRSSChannelReq& Required() const noexcept { return Required_; }
    TRSSChannelOpt& Optional() noexcept { return Optional_; }
    const TRSSChannelOpt& Optional() const noexcept { return Optional_; }
    ///@}
    ///@{
    /// Namespaced and unknown children, written after the channel's own
    /// elements and before the items.
    TExtensionElements& Extensions() noexcept { return Extensions_; }
    const TExtensionElements& Extensions() const noexcept { return Extensions_; }
    ///@}
    ///@{
    /// The data of the document's `<?xml-stylesheet ...?>` instructions
    /// (`type="text/xsl" href="/feed.xsl"`), in order, written after the XML
    /// declaration; a load fills it only when it keeps extensions. A text
    /// holding "?>" or a character XML 1.0 cannot carry fails the save with
    /// EXMLDocError.
    std::vector<std::string>& StyleSheets() noexcept { return StyleSheets_; }
    const std::vector<std::string>& StyleSheets() const noexcept { return StyleSheets_; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    TRSSChannelOpt Optional_;
    TRSSChannelReq Required_;
    TExtensionElements Extensions_;
    std::vector<std::string> StyleSheets_;
};

} // namespace corvane
