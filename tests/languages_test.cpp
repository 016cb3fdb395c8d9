/*
 * Checks the language values against their codes in both directions, a value to its code and a
 * text back to a value. The expected code is derived from the value's name, and the expected
 * lookup comes from a plain scan of Const::LanguageCodes, so neither expectation leans on the
 * function it checks. langX stands for a text that is no listed code: it hands back the caller's
 * own text and is the answer when nothing matches.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/CorvaneTypes.h>

using namespace corvane;

namespace {

// The code that a value's name spells: without "lang", in lower case, with
// hyphens for underscores.
std::string CodeFromName(std::string_view name)
{
    std::string code;
    for (const char c : name.substr(4)) code += c == '_' ? '-' : static_cast<char>(std::tolower(c));
    return code;
}

TLanguages LinearFromCode(std::string_view text)
{
    // The index found is cast straight to a value, so the codes must stand in the order of the
    // enumeration, counted from zero.
    for (std::size_t i = 0; i < Const::LanguageCodes.size(); ++i)
        if (text == Const::LanguageCodes[i]) return static_cast<TLanguages>(i);
    return langX;
}

} // namespace

TEST(Languages, EveryValueToItsCodeAndBack)
{
    ASSERT_EQ(LanguageNames.size(), 97u);
    EXPECT_EQ(LanguageNames[langX], "langX");
    EXPECT_EQ(LanguageNames[langEN_ZA], "langEN_ZA");
    std::set<std::string> seen;
    // langX has to stay out of this range: its code is the text passed in, so it would fail the
    // comparison with its name.
    for (int i = langAF; i <= langUK; ++i) {
        const auto language = static_cast<TLanguages>(i);
        SCOPED_TRACE(LanguageNames[i]);
        const std::string code = LanguageToCode(language, "xlang is ignored");
        EXPECT_EQ(code, CodeFromName(LanguageNames[i]));
        EXPECT_EQ(LanguageFromCode(code), language);
        EXPECT_TRUE(seen.insert(code).second) << "duplicate code " << code;
    }
    EXPECT_EQ(LanguageToCode(langEN_ZA, "de"), "en-za");
    EXPECT_EQ(LanguageToCode(langHAW, ""), "haw");
    EXPECT_EQ(LanguageToCode(langRO_RP, ""), "ro-rp");
}

TEST(Languages, OtherLanguageCarriesItsOwnText)
{
    EXPECT_EQ(LanguageToCode(langX, ""), "");
    EXPECT_EQ(LanguageToCode(langX, "tlh"), "tlh");
    EXPECT_EQ(LanguageFromCode("tlh"), langX);
    // A free text that happens to be a code reads back as that language.
    EXPECT_EQ(LanguageToCode(langX, "en"), "en");
    EXPECT_EQ(LanguageFromCode("en"), langEN);
}

TEST(Languages, OnlyExactCodesMatch)
{
    for (const char* text : {"EN", "En", "en-ZA", "EN-za", " en", "en ", "", "e", "en-", "eng", "zh_cn", "haw ",
                             "en-za-x", "-"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LanguageFromCode(text), langX);
    }
    // The explicit length keeps the zero byte in the text; a compare that stopped there would take
    // this for "en".
    EXPECT_EQ(LanguageFromCode(std::string_view("en\0", 3)), langX);
}

// The lookup agrees with a plain linear compare over every text of up to three
// characters from the codes' alphabet and every code with a character added,
// dropped or changed.
TEST(Languages, LookupEqualsTheLinearCompare)
{
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz-A_ ";
    std::vector<std::string> probes{""};
    for (const char a : alphabet) {
        probes.emplace_back(1, a);
        for (const char b : alphabet) {
            probes.push_back({a, b});
            for (const char c : alphabet) probes.push_back({a, b, c});
        }
    }
    for (const char* code : Const::LanguageCodes) {
        const std::string s = code;
        for (std::size_t i = 0; i <= s.size(); ++i) {
            if (i < s.size()) probes.push_back(s.substr(0, i) + s.substr(i + 1));
            for (const char c : alphabet) {
                probes.push_back(s.substr(0, i) + c + s.substr(i));
                // With c equal to the character it replaces, this gives the code itself, so longer
                // codes such as en-za are probed as matches too.
                if (i < s.size()) probes.push_back(s.substr(0, i) + c + s.substr(i + 1));
            }
        }
    }
    int matches = 0;
    for (const auto& p : probes) {
        const TLanguages expected = LinearFromCode(p);
        ASSERT_EQ(LanguageFromCode(p), expected) << "'" << p << "'";
        matches += expected != langX;
    }
    // Agreement on langX alone would prove little, so the probes must also hit real codes.
    EXPECT_GT(matches, 96);
}
