// The source check reads a text in chunks, 64 bytes at a time, one way with
// AVX2 and one way without: both must find every fault where it is, also
// where a character, a reference or a tag spans the end of a chunk, and both
// must give the same answer for any text.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <corvane/xml/XMLMarkupCheck.h>
#include <corvane/xml/XMLSourceIndex.h>

using namespace corvane::xml;

namespace {

// What a check found, as one line that is easy to compare and to read.
std::string Outcome(const TMarkupCheck& check)
{
    if (check.Fault) return std::to_string(check.Fault->Offset) + ": " + check.Fault->Reason;
    if (check.LostAt) return "lost at " + std::to_string(*check.LostAt);
    return "sound, depth " + std::to_string(check.MaxDepth) + (check.HasNamespaces ? ", namespaces" : "");
}

std::string Text(const std::string& name)
{
    std::ifstream in(std::filesystem::path(CORVANE_FIXTURES) / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(SourceCheck, FaultsAtTheEndOfAChunkAreFoundWhereTheyAre)
{
    struct Case {
        const char* piece;
        std::size_t faultAfter; // bytes from the piece's start to the fault
        std::string reason;     // "" for a sound text
    };
    const Case cases[] = {
        {"\xE2\x82", 0, "Text cannot be read as XML 1.0: truncated UTF-8 sequence"},
        {"\xE2\x82\xAC\xF0\x9F\x9A\x80", 0, ""},
        {"\xEF\xBF\xBF", 0, "Text cannot be read as XML 1.0: noncharacter U+FFFF"},
        {"\x01", 0, "Text cannot be read as XML 1.0: control character U+0001"},
        {"]]>", 0, "\"]]>\" in character data outside a CDATA section"},
        {"]]]>", 1, "\"]]>\" in character data outside a CDATA section"},
        {"&amp;&lt;&gt;&quot;&apos;&#x41;", 0, ""},
        {"&nbsp;", 0, "Reference to undefined entity \"nbsp\""},
        {"&#1;", 0, "Character reference \"&#1;\" names a character that XML 1.0 does not allow"},
        {"&amp", 0, "Malformed entity or character reference"},
        {"</q>", 2, "Start-end tags mismatch"},
    };
    for (const Case& c : cases)
        for (std::size_t at = TSourceIndex::ChunkSize - 8; at <= TSourceIndex::ChunkSize + 2; ++at) {
            const std::string text = "<r>" + std::string(at - 3, 'x') + c.piece + "</r>";
            SCOPED_TRACE(testing::Message() << c.piece << " at " << at);
            const std::string expected = c.reason.empty() ? "sound, depth 1" : std::to_string(at + c.faultAfter) + ": " + c.reason;
            EXPECT_EQ(Outcome(CheckSource(text)), expected);
            EXPECT_EQ(Outcome(CheckSourcePortable(text)), expected);
        }
}

// A character fault anywhere outweighs a markup fault before it, and a lost
// track: the text is not XML at all.
TEST(SourceCheck, ACharacterFaultOutweighsTheMarkup)
{
    const std::string tail = std::string(3 * TSourceIndex::ChunkSize, 'x') + "\x80";
    const std::size_t fault = 7 + tail.size() - 1;
    for (const std::string& text : {"<r></q>" + tail, "<r><!x>" + tail}) {
        EXPECT_EQ(Outcome(CheckSource(text)), std::to_string(fault) + ": Text cannot be read as XML 1.0: byte 0x80 that is not UTF-8");
        EXPECT_EQ(Outcome(CheckSourcePortable(text)), Outcome(CheckSource(text)));
    }
}

// Texts taken apart and put together at random, mostly with the bytes that
// markup turns on, and often near the end of a chunk.
TEST(SourceCheck, BothWaysAgreeOnMutatedTexts)
{
    static const char* const pieces[] = {
        "<", ">", "&", ";", "]]>", "]", "<!--", "-->", "--", "<![CDATA[", "<?xml ", "?>", "<!DOCTYPE a [", "<!ENTITY e 'x'>", "]>",
        " xmlns:a='u'", " xmlns:b=''", "a:", "'", "\"", "=", "/", "&amp;", "&lt;", "&quot;", "&#x41;", "&#0;", "&lt", "&e;",
        "\xC3\xA9", "\xC3", "\xE2\x82\xAC", "\xEF\xBF\xBF", "\xED\xA0\x80", "\xFF", "\x01", "\t", "\r\n", "</", "/>", "<a>",
        "</a>", "<a b='1'>", " c='2'", " c=\"<\""};
    std::vector<std::string> seeds;
    for (const char* name : {"writer/full.xml", "extensions/podcast.xml", "extensions/xhtml.xml", "validator/messy.xml", "hostile/dtd-unused.xml"})
        seeds.push_back(Text(name));
    std::string large = seeds.front();
    while (large.size() < 3 * TSourceIndex::ChunkSize) large.insert(large.rfind("</channel>"), seeds.front().substr(300, 2000));
    seeds.push_back(large);

    std::mt19937_64 random(18);
    for (const std::string& seed : seeds)
        for (int round = 0; round < 600; ++round) {
            std::string text = seed;
            for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
                std::size_t at = random() % (text.size() + 1);
                if (random() % 3 == 0) at = std::min(text.size(), (random() % 4) * TSourceIndex::ChunkSize + random() % 8);
                switch (random() % 5) {
                case 0:
                case 1: text.insert(at, pieces[random() % std::size(pieces)]); break;
                case 2: text.erase(at, random() % 8); break;
                case 3:
                    if (!text.empty()) text.insert(at, text.substr(random() % text.size(), random() % 40));
                    break;
                case 4: text.resize(at); break;
                }
            }
            ASSERT_EQ(Outcome(CheckSourcePortable(text)), Outcome(CheckSource(text))) << text;
        }
}
