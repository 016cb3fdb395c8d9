#include "component/XMLSave.h"

#include <string_view>

#include "component/XMLFile.h"
#include "model/CorvaneConst.h"

namespace corvane::xmlsource {

namespace {

constexpr std::string_view Declaration = "<?xml version=\"1.0\"?>";
constexpr const char* IndentUnit = "  ";

// A loaded declaration is pugixml's own node type; one made by the facility is
// a processing instruction "xml".
bool IsDeclaration(pugi::xml_node node)
{
    return node.type() == pugi::node_declaration
        || (node.type() == pugi::node_pi && std::string_view(node.name()) == Const::XmlTarget);
}

} // namespace

void SaveDocument(const pugi::xml_document& document, pugi::xml_node hidden, const std::string& path, bool indent)
{
    xmlfile::TAtomicFileWriter file(path);
    file.write(Declaration.data(), Declaration.size());
    if (indent) file.write("\n", 1);
    const unsigned flags = indent ? pugi::format_indent : pugi::format_raw;
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
        if (child == hidden || IsDeclaration(child)) continue;
        child.print(file, IndentUnit, flags, pugi::encoding_utf8, 0);
    }
    file.Commit();
}

} // namespace corvane::xmlsource
