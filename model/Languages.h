// The channel's languages and their <language> codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/CorvaneConst.h"

namespace corvane {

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

} // namespace corvane
