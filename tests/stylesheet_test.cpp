// The document's <?xml-stylesheet?> instructions: kept by a load that keeps
// what the feed holds, written after the declaration, refused when they
// could not be read back.
#include <gtest/gtest.h>

#include <string>

#include <corvane/component/Corvane.h>

using namespace corvane;

namespace {

// A comment stands between the two stylesheet instructions and another instruction follows them,
// so a load has to choose by the instruction's name and keep the order.
constexpr const char* Styled = "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>\n<!-- c -->\n"
                               "<?xml-stylesheet type=\"text/css\" href=\"b.css\"?>\n<?other x?>\n"
                               "<rss version=\"2.0\"><channel><title>T</title><link>http://e.org/</link><description>d</description>"
                               "</channel></rss>";

} // namespace

TEST(StyleSheets, KeptWithExtensionsAndWrittenBack)
{
    TCorvane feed;
    feed.LoadFromString(Styled);
    EXPECT_TRUE(feed.Channel().StyleSheets().empty());
    EXPECT_EQ(feed.SaveToString().find("<?xml-stylesheet"), std::string::npos);

    // The first load kept no instructions, so the feed must be loaded again after the switch.
    feed.SetKeepExtensions(true);
    feed.LoadFromString(Styled);
    // Each entry is the instruction's data alone, without its name or the enclosing marks.
    ASSERT_EQ(feed.Channel().StyleSheets(),
              (std::vector<std::string>{"type=\"text/xsl\" href=\"a.xsl\"", "type=\"text/css\" href=\"b.css\""}));
    const std::string saved = feed.SaveToString();
    // Position 0 ties the match to the start of the text, and the root follows at once, so the
    // comment and the other instruction are shown to be gone.
    EXPECT_EQ(saved.find("<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>"
                         "<?xml-stylesheet type=\"text/css\" href=\"b.css\"?><rss"),
              0u)
        << saved;
    TCorvane again;
    again.SetKeepExtensions(true);
    again.LoadFromString(saved);
    EXPECT_EQ(again.SaveToString(), saved);

    feed.XMLFileOptions().SetOptions(feed.XMLFileOptions().Options().Include(doNodeAutoIndent));
    EXPECT_NE(feed.SaveToString().find("<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>\n"),
              std::string::npos);
}

TEST(StyleSheets, DataThatCannotBeReadBackFailsTheSave)
{
    // The first text contains the mark that ends an instruction, so a reader would stop after the
    // a. The second holds a control character that XML 1.0 does not allow. Both enter the list
    // unchecked, and the save must refuse them.
    for (const char* data : {"href=\"a?>b\"", "href=\"\x01\""}) {
        SCOPED_TRACE(data);
        TCorvane feed;
        feed.Channel().StyleSheets().push_back(data);
        EXPECT_THROW(feed.SaveToString(), EXMLDocError);
    }
}
