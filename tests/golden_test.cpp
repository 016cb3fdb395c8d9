// Every fixture NAME.xml that has a NAME.expected beside it, in any folder
// under fixtures/, is loaded as `corvane convert` loads it (extensions kept)
// and saved: the expected file holds the saved bytes, or the failure of the
// load. A new case is a pair of files. CORVANE_UPDATE_GOLDEN=1 writes the
// expected files from what the library does now, to be read before they are
// committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>

using namespace corvane;
using namespace corvane::test;

namespace {

namespace fs = std::filesystem;

constexpr const char* ExpectedExtension = ".expected";

// The fixtures with an expected result, as paths below fixtures/.
std::vector<std::string> GoldenCases()
{
    std::vector<std::string> cases;
    const fs::path root(CORVANE_FIXTURES);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& path = entry.path();
        if (path.extension() == ".xml" && fs::exists(fs::path(path).replace_extension(ExpectedExtension)))
            cases.push_back(fs::relative(path, root).generic_string());
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

std::string Outcome(const std::string& file)
{
    TCorvane feed;
    feed.SetKeepExtensions(true);
    try {
        feed.LoadFromFile(file);
    } catch (const Exception& e) {
        std::string failure = std::string(e.ClassName()) + ": " + e.Message() + "\n";
        if (!e.Path().empty()) failure += "path: " + e.Path() + "\n";
        if (e.Line() > 0) failure += "line: " + std::to_string(e.Line()) + "\n";
        return failure;
    }
    return feed.SaveToString();
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, SavesWhatItsExpectedFileHolds)
{
    const std::string fixture = Fixture(GetParam());
    const std::string expected = fs::path(fixture).replace_extension(ExpectedExtension).string();
    const std::string outcome = Outcome(fixture);
    if (const char* update = std::getenv("CORVANE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        WriteFile(expected, outcome);
        GTEST_SKIP() << "wrote " << expected;
    }
    EXPECT_EQ(outcome, ReadFile(expected));
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = fs::path(info.param).replace_extension().generic_string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Golden, ::testing::ValuesIn(GoldenCases()), CaseName);

} // namespace
