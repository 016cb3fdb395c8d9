// The feed model: the channel with its required texts and optional elements,
// the items, the RFC 822 date-time, the languages and the component's
// exception class.
//
// Optional values carry a change flag that the writer consults: a setter raises
// it when it stores a different value, nothing lowers it. Numeric setters clamp
// instead of failing. Required texts never read back blank: their getters
// supply a placeholder.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "model/CorvaneConst.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Persistent.h"

namespace corvane {

// ---- Exception -------------------------------------------------------------

// Raised by the reader when a document lacks an element the feed requires.
CORVANE_DECLARE_EXCEPTION(TCorvaneException, Exception);

// ---- Change flags ----------------------------------------------------------

namespace detail {
// Moves value into field when the two differ, byte for byte; true when it did.
// Kept out of line: it runs for every text a load sets, and an inlined
// compare of a moved-from parameter draws false warnings from some compilers.
bool StoreIfChanged(std::string& field, std::string& value);
} // namespace detail

// ---- Languages -------------------------------------------------------------

enum TLanguages : std::uint8_t {
    langAF, langSQ, langEU, langBE, langBG, langCA, langZH_CN, langZH_TW, langHR, langCS,
    langDA, langNL, langNL_BE, langNL_NL, langEN, langEN_AU, langEN_BZ, langEN_CA, langEN_IE, langEN_JM,
    langEN_NZ, langEN_PH, langEN_ZA, langEN_TT, langEN_GB, langEN_US, langEN_ZW, langET, langFO, langFI,
    langFR, langFR_BE, langFR_CA, langFR_FR, langFR_LU, langFR_MC, langFR_CH, langGL, langGD, langDE,
    langDE_AT, langDE_DE, langDE_LI, langDE_LU, langDE_CH, langEL, langHAW, langHU, langIS, langIN,
    langGA, langIT, langIT_IT, langIT_CH, langJA, langKO, langMK, langNO, langPL, langPT,
    langPT_BR, langPT_PT, langRO, langRO_MO, langRO_RP, langRU, langRU_MO, langRU_RU, langSR, langSK,
    langSL, langES, langES_AR, langES_BO, langES_CL, langES_CO, langES_CR, langES_DO, langES_EC, langES_SV,
    langES_GT, langES_HN, langES_MX, langES_NI, langES_PA, langES_PY, langES_PE, langES_PR, langES_ES, langES_UY,
    langES_VE, langSV, langSV_FI, langSV_SE, langTR, langUK, langX
};

inline constexpr std::size_t LanguageCount = 97;
static_assert(langX + 1 == LanguageCount && Const::LanguageCodes.size() + 1 == LanguageCount);

// The enumerator names, in ordinal order, as the stored form writes them.
inline constexpr std::array<std::string_view, LanguageCount> LanguageNames = {
    "langAF", "langSQ", "langEU", "langBE", "langBG", "langCA", "langZH_CN", "langZH_TW", "langHR", "langCS",
    "langDA", "langNL", "langNL_BE", "langNL_NL", "langEN", "langEN_AU", "langEN_BZ", "langEN_CA", "langEN_IE", "langEN_JM",
    "langEN_NZ", "langEN_PH", "langEN_ZA", "langEN_TT", "langEN_GB", "langEN_US", "langEN_ZW", "langET", "langFO", "langFI",
    "langFR", "langFR_BE", "langFR_CA", "langFR_FR", "langFR_LU", "langFR_MC", "langFR_CH", "langGL", "langGD", "langDE",
    "langDE_AT", "langDE_DE", "langDE_LI", "langDE_LU", "langDE_CH", "langEL", "langHAW", "langHU", "langIS", "langIN",
    "langGA", "langIT", "langIT_IT", "langIT_CH", "langJA", "langKO", "langMK", "langNO", "langPL", "langPT",
    "langPT_BR", "langPT_PT", "langRO", "langRO_MO", "langRO_RP", "langRU", "langRU_MO", "langRU_RU", "langSR", "langSK",
    "langSL", "langES", "langES_AR", "langES_BO", "langES_CL", "langES_CO", "langES_CR", "langES_DO", "langES_EC", "langES_SV",
    "langES_GT", "langES_HN", "langES_MX", "langES_NI", "langES_PA", "langES_PY", "langES_PE", "langES_PR", "langES_ES", "langES_UY",
    "langES_VE", "langSV", "langSV_FI", "langSV_SE", "langTR", "langUK", "langX"};

// The code of a language; for langX (or any value past the table) the free
// text xlang.
std::string LanguageToCode(TLanguages language, const std::string& xlang);
// The language whose code equals text byte for byte, else langX.
TLanguages LanguageFromCode(std::string_view text) noexcept;

// ---- RFC 822 date-time -----------------------------------------------------

// A date-time of the feed with its zone text. The zone is never interpreted:
// the date-time is the clock time as written, in whatever zone the text names.
class TRFC822DateTime : public TPersistent {
public:
    TRFC822DateTime();

    TDateTime DateTime() const noexcept { return DateTime_; }
    void SetDateTime(TDateTime value) noexcept
    {
        if (value != DateTime_) {
            DateTime_ = value;
            Modified_ = true;
        }
    }
    const std::string& TimeZone() const noexcept { return TimeZone_; }
    void SetTimeZone(std::string value)
    {
        if (detail::StoreIfChanged(TimeZone_, value)) Modified_ = true;
    }
    bool Modified() const noexcept { return Modified_; }

    // "ddd, dd mmm yyyy hh:nn:ss zone" in fixed English names. A date-time that
    // is not finite or lies outside years 1..9999 fails with EConvertError, since
    // its text could not be read back.
    std::string RFC822Text() const;
    // Parses such a text. The zone (after the last space) is taken first and
    // does not raise the flag; a text that cannot be read fails with
    // EConvertError, leaving the new zone and the old date-time.
    void SetRFC822Text(std::string_view text);

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string TimeZone_;
    TDateTime DateTime_;
    bool Modified_ = false;
};

// ---- Channel ---------------------------------------------------------------

// The required texts of the channel.
class TRSSChannelReq : public TPersistent {
public:
    std::string Title() const;
    void SetTitle(std::string value) { Title_ = std::move(value); }
    std::string Link() const;
    void SetLink(std::string value) { Link_ = std::move(value); }
    std::string Desc() const;
    void SetDesc(std::string value) { Desc_ = std::move(value); }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string Desc_;
    std::string Link_;
};

// The required texts of the channel image.
class TRSSImageReq : public TPersistent {
public:
    std::string URL() const;
    void SetURL(std::string value) { URL_ = std::move(value); }
    std::string Title() const;
    void SetTitle(std::string value) { Title_ = std::move(value); }
    std::string Link() const;
    void SetLink(std::string value) { Link_ = std::move(value); }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string URL_;
    std::string Link_;
};

// The optional image values; the sizes are clamped to what RSS 2.0 allows.
class TRSSImageOpt : public TPersistent {
public:
    static constexpr std::int32_t MaxWidth = 144;
    static constexpr std::int32_t MaxHeight = 400;

    std::int32_t Width() const noexcept { return Width_; }
    void SetWidth(std::int32_t value) noexcept { SetClamped(Width_, WidthChanged_, value, MaxWidth); }
    std::int32_t Height() const noexcept { return Height_; }
    void SetHeight(std::int32_t value) noexcept { SetClamped(Height_, HeightChanged_, value, MaxHeight); }
    const std::string& Description() const noexcept { return Description_; }
    void SetDescription(std::string value)
    {
        if (detail::StoreIfChanged(Description_, value)) DescriptionChanged_ = true;
    }

    bool WidthChanged() const noexcept { return WidthChanged_; }
    bool HeightChanged() const noexcept { return HeightChanged_; }
    bool DescriptionChanged() const noexcept { return DescriptionChanged_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    // The comparison is made before clamping, so a value beyond the limit
    // raises the flag even when the clamped result equals what was held.
    static void SetClamped(std::int32_t& field, bool& flag, std::int32_t value, std::int32_t limit) noexcept
    {
        if (value == field) return;
        field = value < 0 ? 0 : (value > limit ? limit : value);
        flag = true;
    }

    std::int32_t Height_ = 0;
    std::int32_t Width_ = 0;
    std::string Description_;
    bool DescriptionChanged_ = false;
    bool HeightChanged_ = false;
    bool WidthChanged_ = false;
};

class TRSSImage : public TPersistent {
public:
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }
    TRSSImageReq& Required() noexcept { return Required_; }
    const TRSSImageReq& Required() const noexcept { return Required_; }
    TRSSImageOpt& Optional() noexcept { return Optional_; }
    const TRSSImageOpt& Optional() const noexcept { return Optional_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    TRSSImageOpt Optional_;
    TRSSImageReq Required_;
    bool Include_ = false;
};

// The update-notification element of the channel.
class TRSSCloud : public TPersistent {
public:
    const std::string& Domain() const noexcept { return Domain_; }
    void SetDomain(std::string value) { Domain_ = std::move(value); }
    std::int32_t Port() const noexcept { return Port_; }
    void SetPort(std::int32_t value) noexcept { Port_ = value < 1 ? 1 : value; }
    const std::string& Path() const noexcept { return Path_; }
    void SetPath(std::string value) { Path_ = std::move(value); }
    const std::string& RegisterProcedure() const noexcept { return RegisterProcedure_; }
    void SetRegisterProcedure(std::string value) { RegisterProcedure_ = std::move(value); }
    const std::string& Protocol() const noexcept { return Protocol_; }
    void SetProtocol(std::string value) { Protocol_ = std::move(value); }
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::int32_t Port_ = 0;
    std::string Protocol_;
    std::string Domain_;
    std::string RegisterProcedure_;
    std::string Path_;
    bool Include_ = false;
};

// The channel's text-input box.
class TRSSTextInput : public TPersistent {
public:
    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { Title_ = std::move(value); }
    const std::string& Description() const noexcept { return Description_; }
    void SetDescription(std::string value) { Description_ = std::move(value); }
    const std::string& TextInputName() const noexcept { return TextInputName_; }
    void SetTextInputName(std::string value) { TextInputName_ = std::move(value); }
    const std::string& Link() const noexcept { return Link_; }
    void SetLink(std::string value) { Link_ = std::move(value); }
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string Description_;
    std::string Link_;
    std::string TextInputName_;
    bool Include_ = false;
};

class TRSSChannelCategory : public TCollectionItem {
public:
    explicit TRSSChannelCategory(TCollection& collection) : TCollectionItem(collection) {}

    const std::string& Category() const noexcept { return Category_; }
    void SetCategory(std::string value) { Category_ = std::move(value); }
    const std::string& Domain() const noexcept { return Domain_; }
    void SetDomain(std::string value)
    {
        if (detail::StoreIfChanged(Domain_, value)) DomainChanged_ = true;
    }
    bool DomainChanged() const noexcept { return DomainChanged_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Category_;
    std::string Domain_;
    bool DomainChanged_ = false;
};

class TRSSChannelCategories : public TTypedCollection<TRSSChannelCategory> {
public:
    using TTypedCollection::TTypedCollection;
};

// The hours of the day (0..23) that aggregators may skip.
class TRSSChannelSkipHours : public TPersistent {
public:
    static constexpr int HourCount = 24;

    // EListError for an hour outside 0..23.
    bool Hour(int hour) const;
    void SetHour(int hour, bool value);
    bool Any() const noexcept { return Mask_ != 0; }

#define CORVANE_SKIP_HOUR(NN, N)                                    \
    bool h##NN() const noexcept { return (Mask_ >> N) & 1U; }       \
    void Seth##NN(bool value) noexcept { Assign(N, value); }
    CORVANE_SKIP_HOUR(00, 0) CORVANE_SKIP_HOUR(01, 1) CORVANE_SKIP_HOUR(02, 2) CORVANE_SKIP_HOUR(03, 3)
    CORVANE_SKIP_HOUR(04, 4) CORVANE_SKIP_HOUR(05, 5) CORVANE_SKIP_HOUR(06, 6) CORVANE_SKIP_HOUR(07, 7)
    CORVANE_SKIP_HOUR(08, 8) CORVANE_SKIP_HOUR(09, 9) CORVANE_SKIP_HOUR(10, 10) CORVANE_SKIP_HOUR(11, 11)
    CORVANE_SKIP_HOUR(12, 12) CORVANE_SKIP_HOUR(13, 13) CORVANE_SKIP_HOUR(14, 14) CORVANE_SKIP_HOUR(15, 15)
    CORVANE_SKIP_HOUR(16, 16) CORVANE_SKIP_HOUR(17, 17) CORVANE_SKIP_HOUR(18, 18) CORVANE_SKIP_HOUR(19, 19)
    CORVANE_SKIP_HOUR(20, 20) CORVANE_SKIP_HOUR(21, 21) CORVANE_SKIP_HOUR(22, 22) CORVANE_SKIP_HOUR(23, 23)
#undef CORVANE_SKIP_HOUR

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    void Assign(int hour, bool value) noexcept
    {
        if (value) Mask_ |= 1U << hour;
        else Mask_ &= ~(1U << hour);
    }

    std::uint32_t Mask_ = 0; // bit h = hour h
};

// The days of the week that aggregators may skip; index 0 is Monday.
class TRSSChannelSkipDays : public TPersistent {
public:
    static constexpr int DayCount = 7;

    // EListError for an index outside 0..6.
    bool Day(int index) const;
    void SetDay(int index, bool value);
    bool Any() const noexcept { return Mask_ != 0; }

    bool Monday() const noexcept { return Bit(0); }
    void SetMonday(bool value) noexcept { Assign(0, value); }
    bool Tuesday() const noexcept { return Bit(1); }
    void SetTuesday(bool value) noexcept { Assign(1, value); }
    bool Wednesday() const noexcept { return Bit(2); }
    void SetWednesday(bool value) noexcept { Assign(2, value); }
    bool Thursday() const noexcept { return Bit(3); }
    void SetThursday(bool value) noexcept { Assign(3, value); }
    bool Friday() const noexcept { return Bit(4); }
    void SetFriday(bool value) noexcept { Assign(4, value); }
    bool Saturday() const noexcept { return Bit(5); }
    void SetSaturday(bool value) noexcept { Assign(5, value); }
    bool Sunday() const noexcept { return Bit(6); }
    void SetSunday(bool value) noexcept { Assign(6, value); }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    bool Bit(int index) const noexcept { return (Mask_ >> index) & 1U; }
    void Assign(int index, bool value) noexcept
    {
        if (value) Mask_ = static_cast<std::uint8_t>(Mask_ | (1U << index));
        else Mask_ = static_cast<std::uint8_t>(Mask_ & ~(1U << index));
    }

    std::uint8_t Mask_ = 0; // bit i = day i, Monday first
};

// Everything optional of the channel. The members are declared in the order in
// which the sub-objects are created.
class TRSSChannelOpt : public TPersistent {
public:
    static constexpr std::int32_t DefaultTTL = 60;

    TRSSChannelOpt();

    TLanguages Language() const noexcept { return Language_; }
    void SetLanguage(TLanguages value) noexcept { Language_ = value; }
    const std::string& XLang() const noexcept { return XLang_; }
    void SetXLang(std::string value) { XLang_ = std::move(value); }
    const std::string& Copyright() const noexcept { return Copyright_; }
    void SetCopyright(std::string value) { SetFlagged(Copyright_, CopyrightChanged_, value); }
    const std::string& ManagingEditor() const noexcept { return ManagingEditor_; }
    void SetManagingEditor(std::string value) { SetFlagged(ManagingEditor_, ManagingEditorChanged_, value); }
    const std::string& WebMaster() const noexcept { return WebMaster_; }
    void SetWebMaster(std::string value) { SetFlagged(WebMaster_, WebMasterChanged_, value); }
    TRFC822DateTime& PubDate() noexcept { return PubDate_; }
    const TRFC822DateTime& PubDate() const noexcept { return PubDate_; }
    TRFC822DateTime& LastBuildDate() noexcept { return LastBuildDate_; }
    const TRFC822DateTime& LastBuildDate() const noexcept { return LastBuildDate_; }
    TRSSChannelCategories& Categories() noexcept { return Categories_; }
    const TRSSChannelCategories& Categories() const noexcept { return Categories_; }
    const std::string& Generator() const noexcept { return Generator_; }
    void SetGenerator(std::string value) { SetFlagged(Generator_, GeneratorChanged_, value); }
    const std::string& Docs() const noexcept { return Docs_; }
    void SetDocs(std::string value) { Docs_ = std::move(value); }
    TRSSCloud& Cloud() noexcept { return Cloud_; }
    const TRSSCloud& Cloud() const noexcept { return Cloud_; }
    std::int32_t TTL() const noexcept { return TTL_; }
    void SetTTL(std::int32_t value) noexcept
    {
        if (value == TTL_) return;
        TTL_ = value > 0 ? value : 0;
        TTLChanged_ = true;
    }
    TRSSImage& Image() noexcept { return Image_; }
    const TRSSImage& Image() const noexcept { return Image_; }
    const std::string& Rating() const noexcept { return Rating_; }
    void SetRating(std::string value) { SetFlagged(Rating_, RatingChanged_, value); }
    TRSSTextInput& TextInput() noexcept { return TextInput_; }
    const TRSSTextInput& TextInput() const noexcept { return TextInput_; }
    TRSSChannelSkipHours& SkipHours() noexcept { return SkipHours_; }
    const TRSSChannelSkipHours& SkipHours() const noexcept { return SkipHours_; }
    TRSSChannelSkipDays& SkipDays() noexcept { return SkipDays_; }
    const TRSSChannelSkipDays& SkipDays() const noexcept { return SkipDays_; }

    bool CopyrightChanged() const noexcept { return CopyrightChanged_; }
    bool ManagingEditorChanged() const noexcept { return ManagingEditorChanged_; }
    bool WebMasterChanged() const noexcept { return WebMasterChanged_; }
    bool TTLChanged() const noexcept { return TTLChanged_; }
    bool GeneratorChanged() const noexcept { return GeneratorChanged_; }
    bool RatingChanged() const noexcept { return RatingChanged_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    static void SetFlagged(std::string& field, bool& flag, std::string& value)
    {
        if (detail::StoreIfChanged(field, value)) flag = true;
    }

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

// The channel as a whole: its optional part is created first.
class TRSSChannel : public TPersistent {
public:
    TRSSChannelReq& Required() noexcept { return Required_; }
    const TRSSChannelReq& Required() const noexcept { return Required_; }
    TRSSChannelOpt& Optional() noexcept { return Optional_; }
    const TRSSChannelOpt& Optional() const noexcept { return Optional_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    TRSSChannelOpt Optional_;
    TRSSChannelReq Required_;
};

// ---- Items -----------------------------------------------------------------

class TRSSItemCategory : public TCollectionItem {
public:
    explicit TRSSItemCategory(TCollection& collection) : TCollectionItem(collection) {}

    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { Title_ = std::move(value); }
    const std::string& Domain() const noexcept { return Domain_; }
    void SetDomain(std::string value)
    {
        if (detail::StoreIfChanged(Domain_, value)) DomainChanged_ = true;
    }
    bool DomainChanged() const noexcept { return DomainChanged_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string Domain_;
    bool DomainChanged_ = false;
};

class TRSSItemCategories : public TTypedCollection<TRSSItemCategory> {
public:
    using TTypedCollection::TTypedCollection;
};

// A media object attached to an item.
class TRSSItemEnclosure : public TPersistent {
public:
    const std::string& URL() const noexcept { return URL_; }
    void SetURL(std::string value) { URL_ = std::move(value); }
    std::int32_t Length() const noexcept { return Length_; }
    void SetLength(std::int32_t value) noexcept { Length_ = value; }
    const std::string& EnclosureType() const noexcept { return EnclosureType_; }
    void SetEnclosureType(std::string value) { EnclosureType_ = std::move(value); }
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::int32_t Length_ = 0;
    bool Include_ = false;
    std::string EnclosureType_;
    std::string URL_;
};

// The item's unique identifier.
class TRSSItemGUID : public TPersistent {
public:
    const std::string& GUID() const noexcept { return GUID_; }
    void SetGUID(std::string value) { GUID_ = std::move(value); }
    bool IsPermaLink() const noexcept { return IsPermaLink_; }
    void SetIsPermaLink(bool value) noexcept { IsPermaLink_ = value; }
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    bool IsPermaLink_ = false;
    bool Include_ = false;
    std::string GUID_;
};

// The channel an item came from.
class TRSSItemSource : public TPersistent {
public:
    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { Title_ = std::move(value); }
    const std::string& URL() const noexcept { return URL_; }
    void SetURL(std::string value) { URL_ = std::move(value); }
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string URL_;
    std::string Title_;
    bool Include_ = false;
};

// One feed item. A load creates a million of these, so the sub-objects are
// direct members (one allocation per item) and the flags share a few bytes.
class TRSSItem : public TCollectionItem {
public:
    explicit TRSSItem(TCollection& collection);

    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { SetFlagged(Title_, TitleChanged_, value); }
    const std::string& Link() const noexcept { return Link_; }
    void SetLink(std::string value) { SetFlagged(Link_, LinkChanged_, value); }
    const std::string& Description() const noexcept { return Description_; }
    void SetDescription(std::string value) { SetFlagged(Description_, DescriptionChanged_, value); }
    const std::string& Author() const noexcept { return Author_; }
    void SetAuthor(std::string value) { SetFlagged(Author_, AuthorChanged_, value); }
    const std::string& Comments() const noexcept { return Comments_; }
    void SetComments(std::string value) { SetFlagged(Comments_, CommentsChanged_, value); }

    TRSSItemCategories& Categories() noexcept { return Categories_; }
    const TRSSItemCategories& Categories() const noexcept { return Categories_; }
    TRSSItemEnclosure& Enclosure() noexcept { return Enclosure_; }
    const TRSSItemEnclosure& Enclosure() const noexcept { return Enclosure_; }
    TRSSItemGUID& GUID() noexcept { return GUID_; }
    const TRSSItemGUID& GUID() const noexcept { return GUID_; }
    TRFC822DateTime& PubDate() noexcept { return PubDate_; }
    const TRFC822DateTime& PubDate() const noexcept { return PubDate_; }
    TRSSItemSource& Source() noexcept { return Source_; }
    const TRSSItemSource& Source() const noexcept { return Source_; }

    bool TitleChanged() const noexcept { return TitleChanged_; }
    bool LinkChanged() const noexcept { return LinkChanged_; }
    bool DescriptionChanged() const noexcept { return DescriptionChanged_; }
    bool AuthorChanged() const noexcept { return AuthorChanged_; }
    bool CommentsChanged() const noexcept { return CommentsChanged_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    static void SetFlagged(std::string& field, bool& flag, std::string& value)
    {
        if (detail::StoreIfChanged(field, value)) flag = true;
    }

    // Created in this order: categories, date, enclosure, GUID, source.
    TRSSItemCategories Categories_;
    TRFC822DateTime PubDate_;
    TRSSItemEnclosure Enclosure_;
    TRSSItemGUID GUID_;
    TRSSItemSource Source_;
    std::string Comments_;
    std::string Author_;
    std::string Link_;
    std::string Description_;
    std::string Title_;
    bool CommentsChanged_ = false;
    bool AuthorChanged_ = false;
    bool TitleChanged_ = false;
    bool LinkChanged_ = false;
    bool DescriptionChanged_ = false;
};

class TRSSItems : public TTypedCollection<TRSSItem> {
public:
    using TTypedCollection::TTypedCollection;
};

} // namespace corvane
