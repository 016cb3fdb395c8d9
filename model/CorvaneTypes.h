// The feed model: the channel with its required texts and optional elements,
// the items, the RFC 822 date-time, the languages and the component's
// exception class.
//
// Optional values carry a change flag that the writer consults: a setter raises
// it when it stores a different value, nothing lowers it. Numeric setters clamp
// instead of failing. Required texts never read back blank: their getters
// supply a placeholder.
//
// A load fills a new model through the same setters, and an element that is
// present raises its flag even when it is empty or holds the default, so every
// loaded file saves back the same elements. Sub-objects belong to their holder
// for its whole life and are reached by reference; none is copyable. Only the
// indexed Items(), Hour() and Day() (EListError) and the date's text
// (EConvertError) fail.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "model/CorvaneConst.h"
#include "model/Extension.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Persistent.h"

namespace corvane {

// ---- Exception -------------------------------------------------------------

// Raised by the reader when a document lacks an element the feed requires:
// "Required Field Missing. Field: " and a path, "title" for a channel child or
// "parent -> child" for a nested one ("enclosure -> url", "item -> title").
CORVANE_DECLARE_EXCEPTION(TCorvaneException, Exception);

// ---- Change flags ----------------------------------------------------------

namespace detail {
// Moves value into field when the two differ, byte for byte; true when it did.
// Kept out of line: it runs for every text a load sets, and an inlined
// compare of a moved-from parameter draws false warnings from some compilers.
bool StoreIfChanged(std::string& field, std::string& value);
// The same, raising flag when it stored; a flag is never lowered.
inline void SetFlagged(std::string& field, bool& flag, std::string& value)
{
    if (StoreIfChanged(field, value)) flag = true;
}
} // namespace detail

// ---- Languages -------------------------------------------------------------

// The channel's language, written as its <language> code ("en", "en-za",
// "haw"); langX stands for any other language, whose code is the free text
// TRSSChannelOpt::XLang. Ordinals are fixed (the stored form keeps the names).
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

// A date-time of the feed with its zone text: the channel's <pubDate> and
// <lastBuildDate> and an item's <pubDate>, each written only once Modified.
// Owned by the channel's optional part or by the item. The zone is never
// interpreted: the date-time is the clock time as written, in whatever zone
// the text names.
class TRFC822DateTime : public TPersistent {
public:
    // The current local time to the millisecond, zone "GMT", Modified false.
    TRFC822DateTime();

    // Days since 30 December 1899 (a plain double compare decides a change).
    TDateTime DateTime() const noexcept { return DateTime_; }
    void SetDateTime(TDateTime value) noexcept
    {
        if (value != DateTime_) {
            DateTime_ = value;
            Modified_ = true;
        }
    }
    // The zone text, kept and written exactly as set ("GMT", "SAST", "+0200").
    const std::string& TimeZone() const noexcept { return TimeZone_; }
    void SetTimeZone(std::string value) { detail::SetFlagged(TimeZone_, Modified_, value); }
    // True once a setter stored a different date-time or zone, or a parse a
    // different date-time; never lowered.
    bool Modified() const noexcept { return Modified_; }

    // "ddd, dd mmm yyyy hh:nn:ss zone" in fixed English names. A date-time that
    // is not finite or lies outside years 1..9999 fails with EConvertError, since
    // its text could not be read back.
    std::string RFC822Text() const;
    // Parses such a text. The zone (after the last space) is taken first and
    // does not raise the flag; the day-of-week word is optional (a text whose
    // first word is a number has none) and skipped unread; a time without
    // seconds has zero seconds; month
    // names are short or long English in any case; two-digit years fall in
    // 1950..2049 and three-digit ones gain 1900; a one-digit year is taken as
    // written (so "0" fails). A text that cannot be read fails with EConvertError
    // ("'%s' is not a valid time", "... integer value" for the year or day,
    // "... month name", "Invalid argument to date encode"), leaving the new
    // zone and the old date-time and flag.
    void SetRFC822Text(std::string_view text);

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string TimeZone_;
    TDateTime DateTime_;
    bool Modified_ = false;
};

// ---- Channel ---------------------------------------------------------------

// The required texts of the <channel>, always written; owned by TRSSChannel.
// A getter returns a placeholder while the stored text is empty or holds only
// blanks and control characters; the stored text itself is never trimmed. The
// setters store unchanged; there are no change flags.
class TRSSChannelReq : public TPersistent {
public:
    // <title>; "Title Required" when blank.
    std::string Title() const;
    void SetTitle(std::string value) { Title_ = std::move(value); }
    // <link>; "Link Required" when blank.
    std::string Link() const;
    void SetLink(std::string value) { Link_ = std::move(value); }
    // <description>; "Description Required" when blank.
    std::string Desc() const;
    void SetDesc(std::string value) { Desc_ = std::move(value); }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string Desc_;
    std::string Link_;
};

// The required texts of the channel's <image>, written whenever the image is
// included, with placeholders as in TRSSChannelReq; no change flags.
class TRSSImageReq : public TPersistent {
public:
    // <url>; "URL Required" when blank.
    std::string URL() const;
    void SetURL(std::string value) { URL_ = std::move(value); }
    // <title>; "Title Required" when blank.
    std::string Title() const;
    void SetTitle(std::string value) { Title_ = std::move(value); }
    // <link>; "Link Required" when blank.
    std::string Link() const;
    void SetLink(std::string value) { Link_ = std::move(value); }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string URL_;
    std::string Link_;
};

// The optional image values; the sizes are clamped to what RSS 2.0 allows.
// Each is written only once its flag is up.
class TRSSImageOpt : public TPersistent {
public:
    static constexpr std::int32_t MaxWidth = 144;
    static constexpr std::int32_t MaxHeight = 400;

    // <width> and <height> in pixels; default 0, stored clamped to 0..144 and
    // 0..400. A value other than the held one raises the flag even when it
    // clamps to the held value (144 held, 145 given).
    std::int32_t Width() const noexcept { return Width_; }
    void SetWidth(std::int32_t value) noexcept { SetClamped(Width_, WidthChanged_, value, MaxWidth); }
    std::int32_t Height() const noexcept { return Height_; }
    void SetHeight(std::int32_t value) noexcept { SetClamped(Height_, HeightChanged_, value, MaxHeight); }
    // <description> of the image; default empty.
    const std::string& Description() const noexcept { return Description_; }
    void SetDescription(std::string value) { detail::SetFlagged(Description_, DescriptionChanged_, value); }

    // Raised by a setter given a value other than the held one (texts byte for
    // byte, numbers before clamping), or by a load where the element is present,
    // even empty or equal to the default; never lowered.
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

// The channel's <image>, owned by TRSSChannelOpt. A load that finds the
// element sets Include, and fails with "image -> url", "image -> title" or
// "image -> link" (checked in that order) when a child is missing.
class TRSSImage : public TPersistent {
public:
    // Whether <image> is written; default false, always stored with a form.
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }
    // <url>, <title>, <link>, then <description>, <height>, <width> once changed.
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

// The channel's update-notification element <cloud domain port path
// registerProcedure protocol/>, written with all five attributes, empty or
// not, when Include; owned by TRSSChannelOpt. No change flags: the setters
// store unchanged, except Port.
class TRSSCloud : public TPersistent {
public:
    // The domain attribute; default empty.
    const std::string& Domain() const noexcept { return Domain_; }
    void SetDomain(std::string value) { Domain_ = std::move(value); }
    // The port attribute; default 0 (written "0"), a value below 1 is stored
    // as 1, no upper limit.
    std::int32_t Port() const noexcept { return Port_; }
    void SetPort(std::int32_t value) noexcept { Port_ = value < 1 ? 1 : value; }
    // The path, registerProcedure and protocol attributes; default empty.
    const std::string& Path() const noexcept { return Path_; }
    void SetPath(std::string value) { Path_ = std::move(value); }
    const std::string& RegisterProcedure() const noexcept { return RegisterProcedure_; }
    void SetRegisterProcedure(std::string value) { RegisterProcedure_ = std::move(value); }
    const std::string& Protocol() const noexcept { return Protocol_; }
    void SetProtocol(std::string value) { Protocol_ = std::move(value); }
    // Whether <cloud> is written; default false, not stored while false. A load
    // sets it when the element has any attribute, and then needs all five
    // (EVariantTypeCastError at the first one missing).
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

// The channel's text-input box <textInput> with the children <title>,
// <description>, <name> and <link>, written when Include; owned by
// TRSSChannelOpt. No change flags. A load requires all four, checked in the
// order title, description, name, link ("textInput -> name" for a missing name).
class TRSSTextInput : public TPersistent {
public:
    // <title> and <description>; default empty.
    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { Title_ = std::move(value); }
    const std::string& Description() const noexcept { return Description_; }
    void SetDescription(std::string value) { Description_ = std::move(value); }
    // <name>: the name of the text object the box submits.
    const std::string& TextInputName() const noexcept { return TextInputName_; }
    void SetTextInputName(std::string value) { TextInputName_ = std::move(value); }
    // <link>: where the box is submitted.
    const std::string& Link() const noexcept { return Link_; }
    void SetLink(std::string value) { Link_ = std::move(value); }
    // Whether <textInput> is written; default false, not stored while false;
    // a load that finds the element sets it.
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

// One <category domain> of the channel, written between <lastBuildDate> and
// <docs>; created by TRSSChannelCategories::Add and owned by it.
class TRSSChannelCategory : public TCollectionItem {
public:
    explicit TRSSChannelCategory(TCollection& collection) : TCollectionItem(collection) {}

    // The element's text, always written; default empty, no flag.
    const std::string& Category() const noexcept { return Category_; }
    void SetCategory(std::string value) { Category_ = std::move(value); }
    // The domain attribute, written only once DomainChanged: raised by a setter
    // given another text, or by a load that finds the attribute; never lowered.
    const std::string& Domain() const noexcept { return Domain_; }
    void SetDomain(std::string value) { detail::SetFlagged(Domain_, DomainChanged_, value); }
    bool DomainChanged() const noexcept { return DomainChanged_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Category_;
    std::string Domain_;
    bool DomainChanged_ = false;
};

// The channel's categories in order of addition (document order on a load);
// owned by TRSSChannelOpt. Add() appends an empty category; Items(i) raises
// EListError "List index out of bounds (%d)" outside 0 .. Count-1.
class TRSSChannelCategories : public TTypedCollection<TRSSChannelCategory> {
public:
    using TTypedCollection::TTypedCollection;
};

// The hours of the day (0..23) that aggregators may skip: <skipHours> with one
// <hour> per hour set, 1..23 first and 0 last, written only when Any(). A load
// sets each hour whose text ("0".."23", exactly) it finds among the children,
// whatever their names, and never clears one. Owned by TRSSChannelOpt.
class TRSSChannelSkipHours : public TPersistent {
public:
    static constexpr int HourCount = 24;

    // EListError for an hour outside 0..23.
    bool Hour(int hour) const;
    void SetHour(int hour, bool value);
    // True when at least one hour is set.
    bool Any() const noexcept { return Mask_ != 0; }

    // h00 .. h23, one property per hour; default false, not stored while false
    // (published in the order h01 .. h23, h00).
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

// The days of the week that aggregators may skip; index 0 is Monday:
// <skipDays> with one <day> per day set, Monday first, written only when
// Any(). A load sets each day whose English name (case-sensitive) a child
// holds, and never clears one. Owned by TRSSChannelOpt.
class TRSSChannelSkipDays : public TPersistent {
public:
    static constexpr int DayCount = 7;

    // EListError for an index outside 0..6.
    bool Day(int index) const;
    void SetDay(int index, bool value);
    // True when at least one day is set.
    bool Any() const noexcept { return Mask_ != 0; }

    // One property per day; default false, always stored with a form.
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

// Everything optional of the <channel>, owned by TRSSChannel. A flagged text
// or number is written only once its flag is up; Language and Docs are always
// written. The members are declared in the order in which the sub-objects are
// created.
class TRSSChannelOpt : public TPersistent {
public:
    static constexpr std::int32_t DefaultTTL = 60;

    TRSSChannelOpt();

    // <language>: the value's code, or XLang for langX; default langEN, no flag.
    // A load sets the value of a known code (exact, case-sensitive) with an
    // empty XLang, else langX with the text in XLang.
    TLanguages Language() const noexcept { return Language_; }
    void SetLanguage(TLanguages value) noexcept { Language_ = value; }
    // The free code written under langX (even empty); default empty, no flag.
    const std::string& XLang() const noexcept { return XLang_; }
    void SetXLang(std::string value) { XLang_ = std::move(value); }
    // <copyright>, <managingEditor>, <webMaster>; default empty, each written
    // once its flag is up.
    const std::string& Copyright() const noexcept { return Copyright_; }
    void SetCopyright(std::string value) { detail::SetFlagged(Copyright_, CopyrightChanged_, value); }
    const std::string& ManagingEditor() const noexcept { return ManagingEditor_; }
    void SetManagingEditor(std::string value) { detail::SetFlagged(ManagingEditor_, ManagingEditorChanged_, value); }
    const std::string& WebMaster() const noexcept { return WebMaster_; }
    void SetWebMaster(std::string value) { detail::SetFlagged(WebMaster_, WebMasterChanged_, value); }
    // <pubDate> and <lastBuildDate>, written once Modified; default the time of
    // construction, zone "GMT".
    TRFC822DateTime& PubDate() noexcept { return PubDate_; }
    const TRFC822DateTime& PubDate() const noexcept { return PubDate_; }
    TRFC822DateTime& LastBuildDate() noexcept { return LastBuildDate_; }
    const TRFC822DateTime& LastBuildDate() const noexcept { return LastBuildDate_; }
    // The channel's <category> elements; default none.
    TRSSChannelCategories& Categories() noexcept { return Categories_; }
    const TRSSChannelCategories& Categories() const noexcept { return Categories_; }
    // <generator>; default empty, written once its flag is up.
    const std::string& Generator() const noexcept { return Generator_; }
    void SetGenerator(std::string value) { detail::SetFlagged(Generator_, GeneratorChanged_, value); }
    // <docs>: where the format is documented; default the RSS 2.0 document at
    // rssboard.org, always written, no flag.
    const std::string& Docs() const noexcept { return Docs_; }
    void SetDocs(std::string value) { Docs_ = std::move(value); }
    // <cloud>, written when its Include is set.
    TRSSCloud& Cloud() noexcept { return Cloud_; }
    const TRSSCloud& Cloud() const noexcept { return Cloud_; }
    // <ttl>, minutes to cache; default 60, a value below 0 is stored as 0.
    // Written once TTLChanged: setting 60 on a fresh channel writes nothing.
    std::int32_t TTL() const noexcept { return TTL_; }
    void SetTTL(std::int32_t value) noexcept
    {
        if (value == TTL_) return;
        TTL_ = value > 0 ? value : 0;
        TTLChanged_ = true;
    }
    // <image>, written when its Include is set.
    TRSSImage& Image() noexcept { return Image_; }
    const TRSSImage& Image() const noexcept { return Image_; }
    // <rating> (a PICS rating); default empty, written once its flag is up.
    const std::string& Rating() const noexcept { return Rating_; }
    void SetRating(std::string value) { detail::SetFlagged(Rating_, RatingChanged_, value); }
    // <textInput>, <skipHours> and <skipDays>.
    TRSSTextInput& TextInput() noexcept { return TextInput_; }
    const TRSSTextInput& TextInput() const noexcept { return TextInput_; }
    TRSSChannelSkipHours& SkipHours() noexcept { return SkipHours_; }
    const TRSSChannelSkipHours& SkipHours() const noexcept { return SkipHours_; }
    TRSSChannelSkipDays& SkipDays() noexcept { return SkipDays_; }
    const TRSSChannelSkipDays& SkipDays() const noexcept { return SkipDays_; }

    // Raised by a setter given a value other than the held one (texts byte for
    // byte, numbers before clamping), or by a load where the element is present,
    // even empty or equal to the default; never lowered.
    bool CopyrightChanged() const noexcept { return CopyrightChanged_; }
    bool ManagingEditorChanged() const noexcept { return ManagingEditorChanged_; }
    bool WebMasterChanged() const noexcept { return WebMasterChanged_; }
    bool TTLChanged() const noexcept { return TTLChanged_; }
    bool GeneratorChanged() const noexcept { return GeneratorChanged_; }
    bool RatingChanged() const noexcept { return RatingChanged_; }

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

// The feed's <channel>, owned by the component, which replaces it with a new
// one at each load. Its optional part is created first. A load fails with
// "Required Field Missing. Field: title" (then link, description) when the
// channel lacks one of its three required children.
class TRSSChannel : public TPersistent {
public:
    // Required(): <title>, <link>, <description>. Optional(): everything else.
    TRSSChannelReq& Required() noexcept { return Required_; }
    const TRSSChannelReq& Required() const noexcept { return Required_; }
    TRSSChannelOpt& Optional() noexcept { return Optional_; }
    const TRSSChannelOpt& Optional() const noexcept { return Optional_; }
    // Namespaced and unknown children, written after the channel's own
    // elements and before the items.
    TExtensionElements& Extensions() noexcept { return Extensions_; }
    const TExtensionElements& Extensions() const noexcept { return Extensions_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    TRSSChannelOpt Optional_;
    TRSSChannelReq Required_;
    TExtensionElements Extensions_;
};

// ---- Items -----------------------------------------------------------------

// One <category domain> of an item, written after <author>; created by
// TRSSItemCategories::Add and owned by it. A load takes every child whose name
// without prefix is category.
class TRSSItemCategory : public TCollectionItem {
public:
    explicit TRSSItemCategory(TCollection& collection) : TCollectionItem(collection) {}

    // The element's text, always written; default empty, no flag.
    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { Title_ = std::move(value); }
    // The domain attribute, written only once DomainChanged: raised by a setter
    // given another text, or by a load that finds the attribute; never lowered.
    const std::string& Domain() const noexcept { return Domain_; }
    void SetDomain(std::string value) { detail::SetFlagged(Domain_, DomainChanged_, value); }
    bool DomainChanged() const noexcept { return DomainChanged_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string Domain_;
    bool DomainChanged_ = false;
};

// One item's categories in order of addition; owned by the TRSSItem. Add()
// appends an empty category; Items(i) raises EListError "List index out of
// bounds (%d)" outside 0 .. Count-1.
class TRSSItemCategories : public TTypedCollection<TRSSItemCategory> {
public:
    using TTypedCollection::TTypedCollection;
};

// A media object attached to an item: <enclosure url length type/>, written
// with all three attributes when Include; owned by the TRSSItem. No change
// flags; the setters store unchanged. A load requires url, length and type
// ("enclosure -> url" ... in that order), then sets Include.
class TRSSItemEnclosure : public TPersistent {
public:
    // The url attribute; default empty.
    const std::string& URL() const noexcept { return URL_; }
    void SetURL(std::string value) { URL_ = std::move(value); }
    // The length attribute in bytes; default 0, not clamped (-1 stays -1). A
    // load of an empty or non-numeric length raises EVariantTypeCastError.
    std::int32_t Length() const noexcept { return Length_; }
    void SetLength(std::int32_t value) noexcept { Length_ = value; }
    // The type attribute: the media type, such as "audio/mpeg"; default empty.
    const std::string& EnclosureType() const noexcept { return EnclosureType_; }
    void SetEnclosureType(std::string value) { EnclosureType_ = std::move(value); }
    // Whether <enclosure> is written; default false, not stored while false.
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::int32_t Length_ = 0;
    bool Include_ = false;
    std::string EnclosureType_;
    std::string URL_;
};

// The item's unique identifier: <guid isPermaLink>, written when Include;
// owned by the TRSSItem. No change flags. A load that finds the element sets
// Include, whatever it holds.
class TRSSItemGUID : public TPersistent {
public:
    // The element's text; default empty.
    const std::string& GUID() const noexcept { return GUID_; }
    void SetGUID(std::string value) { GUID_ = std::move(value); }
    // The isPermaLink attribute, always written as "true" or "false"; default
    // false (so a guid made here says what it is set to), not stored while
    // false. A load sets it for exactly "true", and for a guid without the
    // attribute, which RSS 2.0 makes a permanent link.
    bool IsPermaLink() const noexcept { return IsPermaLink_; }
    void SetIsPermaLink(bool value) noexcept { IsPermaLink_ = value; }
    // Whether <guid> is written; default false, not stored while false.
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    bool IsPermaLink_ = false;
    bool Include_ = false;
    std::string GUID_;
};

// The channel an item came from: <source url>, written when Include; owned by
// the TRSSItem. No change flags. A load requires the url attribute ("source ->
// url"), then sets Include.
class TRSSItemSource : public TPersistent {
public:
    // The element's text: the source channel's title; default empty.
    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { Title_ = std::move(value); }
    // The url attribute: the source channel's address; default empty.
    const std::string& URL() const noexcept { return URL_; }
    void SetURL(std::string value) { URL_ = std::move(value); }
    // Whether <source> is written; default false, not stored while false.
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
//
// An <item> of the channel, written after every channel element and only when
// TitleChanged or DescriptionChanged; created by TRSSItems::Add and owned by
// it. No text has a placeholder. A load requires a title or a description
// ("item -> title") and reads only the first element of each name.
class TRSSItem : public TCollectionItem {
public:
    explicit TRSSItem(TCollection& collection);

    // <title>, <link>, <description>, <author>, <comments>; default empty, each
    // written only once its flag is up.
    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { detail::SetFlagged(Title_, TitleChanged_, value); }
    const std::string& Link() const noexcept { return Link_; }
    void SetLink(std::string value) { detail::SetFlagged(Link_, LinkChanged_, value); }
    const std::string& Description() const noexcept { return Description_; }
    void SetDescription(std::string value) { detail::SetFlagged(Description_, DescriptionChanged_, value); }
    const std::string& Author() const noexcept { return Author_; }
    void SetAuthor(std::string value) { detail::SetFlagged(Author_, AuthorChanged_, value); }
    const std::string& Comments() const noexcept { return Comments_; }
    void SetComments(std::string value) { detail::SetFlagged(Comments_, CommentsChanged_, value); }

    // The item's <category> elements, <enclosure>, <guid>, <pubDate> (written
    // once Modified; default the time the item was created, zone "GMT") and
    // <source>.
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
    // Namespaced and unknown children, written after the item's own elements.
    // Made on first use: most items of most feeds have none.
    TExtensionElements& Extensions();
    const TExtensionElements& Extensions() const noexcept;

    // Raised by a setter given another text (byte for byte), or by a load where
    // the element is present, even empty; never lowered.
    bool TitleChanged() const noexcept { return TitleChanged_; }
    bool LinkChanged() const noexcept { return LinkChanged_; }
    bool DescriptionChanged() const noexcept { return DescriptionChanged_; }
    bool AuthorChanged() const noexcept { return AuthorChanged_; }
    bool CommentsChanged() const noexcept { return CommentsChanged_; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    // Created in this order: categories, date, enclosure, GUID, source.
    TRSSItemCategories Categories_;
    TRFC822DateTime PubDate_;
    TRSSItemEnclosure Enclosure_;
    TRSSItemGUID GUID_;
    TRSSItemSource Source_;
    std::unique_ptr<TExtensionElements> Extensions_;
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

// The feed's items in order of addition (document order on a load); owned by
// the component, which replaces the collection at each load. Add() appends an
// item in its initial state; Items(i) raises EListError "List index out of
// bounds (%d)" outside 0 .. Count-1.
class TRSSItems : public TTypedCollection<TRSSItem> {
public:
    using TTypedCollection::TTypedCollection;
};

} // namespace corvane
