// Helpers shared by the tests: scratch files and a canonical dump of an XML tree.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace corvane::test {

// A scratch folder per test, removed afterwards.
class TempDir {
public:
    // Builds a folder name such as Suite.Test.4711.2: the process id keeps test programs running
    // at the same time apart, and the serial keeps two folders of one test apart.
    TempDir()
    {
        // Null when no test is running; the name then falls back to "suite" and "test".
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        static int serial = 0;
        Path_ = std::filesystem::path(CORVANE_TEST_TMP) /
                (std::string(info ? info->test_suite_name() : "suite") + "." + (info ? info->name() : "test") + "." +
                 std::to_string(::getpid()) + "." + std::to_string(++serial));
        // Process ids come round again, so a folder left by an earlier run may bear this name; it
        // is emptied first.
        std::filesystem::remove_all(Path_);
        std::filesystem::create_directories(Path_);
    }
    ~TempDir() { std::filesystem::remove_all(Path_); }
    std::string File(const std::string& name) const { return (Path_ / name).string(); }
    const std::filesystem::path& Path() const { return Path_; }

private:
    std::filesystem::path Path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps line breaks as given. An existing file is replaced.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as "", as RunTool's out.txt does when the output was sent
    // elsewhere.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of the exception of class E that f raises.
template <class E, class F> std::string MessageOf(F&& f)
{
    // Catches E and classes derived from it; anything else goes on to the caller.
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(nothing raised)";
}

// The names in a folder.
inline std::set<std::string> Listing(const std::filesystem::path& folder)
{
    // Looks at the folder itself, not below it. The set sorts the names, since a directory gives
    // them in no fixed order.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

inline std::string Fixture(const std::string& name)
{
    return std::string(CORVANE_FIXTURES) + "/" + name;
}

// One line per node: depth, kind, name, attributes in order, text.
inline void DumpNode(const pugi::xml_node& node, int depth, std::ostringstream& out)
{
    // Writes the children of the node, not the node itself, so the document gets no line and its
    // top-level nodes start at depth 0. Each level indents by two spaces.
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
        switch (n.type()) {
        case pugi::node_element:
            out << '<' << n.name();
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                out << ' ' << a.name() << "=\"" << a.value() << '"';
            out << '>';
            break;
        case pugi::node_pcdata:
        // Plain text and CDATA get the same label, so a dump does not tell them apart.
        case pugi::node_cdata: out << "text:" << n.value(); break;
        case pugi::node_comment: out << "comment:" << n.value(); break;
        case pugi::node_declaration:
            out << "<?" << n.name();
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                out << ' ' << a.name() << "=\"" << a.value() << '"';
            out << "?>";
            break;
        case pugi::node_pi: out << "<?" << n.name() << ' ' << n.value() << "?>"; break;
        default: out << "node:" << static_cast<int>(n.type()); break;
        }
        out << '\n';
        DumpNode(n, depth + 1, out);
    }
}

inline std::string DumpTree(const pugi::xml_document& doc)
{
    std::ostringstream out;
    DumpNode(doc, 0, out);
    return out.str();
}

// The default flags skip the declaration and comments, so both are added. Processing instructions
// and the doctype stay out, so files that differ only there give the same dump.
constexpr unsigned DumpParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;

// The tree of an XML file, parsed without whitespace-only text.
inline std::string DumpFile(const std::string& path)
{
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(path.c_str(), DumpParseFlags);
    // A failed parse marks the test as failed but does not stop it; what pugixml has read so far
    // is still dumped.
    EXPECT_TRUE(result) << path << ": " << result.description();
    return DumpTree(doc);
}

// The same for a document in memory.
inline std::string DumpText(const std::string& text)
{
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), DumpParseFlags);
    EXPECT_TRUE(result) << result.description();
    return DumpTree(doc);
}

} // namespace corvane::test
