// A checker for the rules of RFC 4287 that a feed writer can break: the
// root is atom:feed; the feed and each entry have exactly one id, title and
// updated; ids are absolute IRIs, unique among the entries; dates are RFC
// 3339; the feed has an author or every entry has one; an entry without
// content has an alternate link; at most one alternate link per type and
// hreflang; every link has an href, every category a term, every person a
// name; text constructs are of type text, html or xhtml. Every fault is
// returned, so a test shows them all at once.
#pragma once

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "Infoset.h"

namespace corvane::test {

inline constexpr const char* AtomNS = "http://www.w3.org/2005/Atom";

class TAtomCheck {
public:
    std::vector<std::string> Faults(const std::string& text)
    {
        Faults_.clear();
        pugi::xml_document doc;
        if (!doc.load_buffer(text.data(), text.size())) return {"not well-formed"};
        const pugi::xml_node feed = doc.document_element();
        if (!IsAtom(feed, "feed")) return {"the root is not atom:feed"};
        Container(feed, "feed");
        bool everyEntryHasAuthor = true;
        std::set<std::string> ids;
        int index = 0;
        for (pugi::xml_node entry : Children(feed, "entry")) {
            const std::string where = "entry[" + std::to_string(++index) + "]";
            Container(entry, where);
            everyEntryHasAuthor = everyEntryHasAuthor && !Children(entry, "author").empty();
            for (pugi::xml_node id : Children(entry, "id"))
                if (!ids.insert(id.text().get()).second) Fault(where + ": id \"" + id.text().get() + "\" is not unique");
            if (Children(entry, "content").empty() && !HasAlternate(entry)) Fault(where + ": neither content nor an alternate link");
        }
        if (Children(feed, "author").empty() && !everyEntryHasAuthor) Fault("feed: no author, and not every entry has one");
        return Faults_;
    }

private:
    void Fault(const std::string& what) { Faults_.push_back(what); }

    static bool IsAtom(pugi::xml_node n, const char* local)
    {
        return n.type() == pugi::node_element && ExpandedName(n, n.name(), false) == std::string("{") + AtomNS + "}" + local;
    }

    static std::vector<pugi::xml_node> Children(pugi::xml_node parent, const char* local)
    {
        std::vector<pugi::xml_node> found;
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
            if (IsAtom(c, local)) found.push_back(c);
        return found;
    }

    static bool HasAlternate(pugi::xml_node parent)
    {
        for (pugi::xml_node link : Children(parent, "link")) {
            const std::string rel = link.attribute("rel") ? link.attribute("rel").value() : "alternate";
            if (rel == "alternate") return true;
        }
        return false;
    }

    void Container(pugi::xml_node n, const std::string& where)
    {
        static const std::regex date(
            R"(^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])T([01]\d|2[0-3]):[0-5]\d:([0-5]\d|60)(\.\d+)?(Z|[+\-]([01]\d|2[0-3]):[0-5]\d)$)");
        static const std::regex iri(R"(^[A-Za-z][A-Za-z0-9+.\-]*:\S+$)");
        for (const char* required : {"id", "title", "updated"})
            if (Children(n, required).size() != 1)
                Fault(where + ": " + std::to_string(Children(n, required).size()) + " " + required + " elements, not 1");
        for (pugi::xml_node id : Children(n, "id"))
            if (!std::regex_match(id.text().get(), iri)) Fault(where + ": id \"" + id.text().get() + "\" is not an absolute IRI");
        for (const char* dated : {"updated", "published"})
            for (pugi::xml_node d : Children(n, dated))
                if (!std::regex_match(d.text().get(), date)) Fault(where + ": " + dated + " \"" + d.text().get() + "\" is not RFC 3339");
        std::set<std::string> alternates;
        for (pugi::xml_node link : Children(n, "link")) {
            if (!link.attribute("href")) Fault(where + ": a link without href");
            const std::string rel = link.attribute("rel") ? link.attribute("rel").value() : "alternate";
            if (rel == "alternate" &&
                !alternates.insert(std::string(link.attribute("type").value()) + "|" + link.attribute("hreflang").value()).second)
                Fault(where + ": two alternate links of one type and language");
        }
        for (pugi::xml_node category : Children(n, "category"))
            if (!category.attribute("term")) Fault(where + ": a category without term");
        for (const char* person : {"author", "contributor"})
            for (pugi::xml_node p : Children(n, person))
                if (Children(p, "name").size() != 1) Fault(where + ": a " + person + " without one name");
        for (const char* construct : {"title", "subtitle", "summary", "rights", "content"})
            for (pugi::xml_node t : Children(n, construct)) {
                const std::string type = t.attribute("type") ? t.attribute("type").value() : "text";
                if (construct != std::string("content") && type != "text" && type != "html" && type != "xhtml")
                    Fault(where + ": " + construct + " of type " + type);
            }
    }

    std::vector<std::string> Faults_;
};

} // namespace corvane::test
