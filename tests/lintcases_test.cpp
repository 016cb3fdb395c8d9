// Each feed NAME.xml under fixtures/validator/findings/ is read as lint reads
// it (lenient, extensions kept, then validated under the profile its
// NAME.findings names) and gives exactly the findings listed there, one
// "severity code path" a line; a file that lists none is a feed that is
// valid as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>

using namespace corvane;

namespace {

namespace fs = std::filesystem;

const fs::path Folder = fs::path(CORVANE_FIXTURES) / "validator" / "findings";

std::vector<std::string> Cases()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder))
        if (entry.path().extension() == ".xml") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TValidationProfile ProfileNamed(const std::string& name)
{
    const auto at = std::find(ValidationProfileNames.begin(), ValidationProfileNames.end(), name);
    EXPECT_NE(at, ValidationProfileNames.end()) << name;
    return static_cast<TValidationProfile>(at - ValidationProfileNames.begin());
}

// What lint lists: the load's findings, then the validation's that the load
// did not give already.
std::vector<std::string> LintLines(const std::string& document, TValidationProfile profile)
{
    TCorvane feed;
    feed.SetReadMode(rmLenient);
    feed.SetKeepExtensions(true);
    feed.SetAcceptedFormats(afAll);
    feed.LoadFromString(document);
    TFindings findings = feed.Findings();
    for (TFinding& f : feed.Validate(profile))
        if (std::none_of(findings.begin(), findings.end(), [&](const TFinding& g) { return g.Code == f.Code && g.Path == f.Path; }))
            findings.push_back(std::move(f));
    std::vector<std::string> lines;
    for (const TFinding& f : findings) lines.push_back(std::string(SeverityName(f.Severity)) + " " + f.Code + " " + f.Path);
    return lines;
}

class LintCase : public ::testing::TestWithParam<std::string> {};

TEST_P(LintCase, GivesExactlyItsFindings)
{
    std::istringstream expected(test::ReadFile((Folder / (GetParam() + ".findings")).string()));
    std::string word, profile;
    expected >> word >> profile;
    ASSERT_EQ(word, "profile");
    std::vector<std::string> wanted;
    for (std::string line; std::getline(expected, line);)
        if (!line.empty()) wanted.push_back(line);
    const std::string document = test::ReadFile((Folder / (GetParam() + ".xml")).string());
    std::vector<std::string> got = LintLines(document, ProfileNamed(profile));
    std::sort(got.begin(), got.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(got, wanted);
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LintCase, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
