// Loads one text both ways, through the tree and as records, and tells the
// first answer in which they differ: the records must refuse whatever the
// tree refuses, and where both take the text, every node, list, document
// answer and content walk must be the same. Shared by the records test and
// the records fuzz target.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/platform/Exceptions.h>
#include <corvane/xml/XMLContentWalk.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLRecords.h>

namespace corvane::recordsdiff {

// Compare() applies each switch to both loads, so a difference never comes from unequal settings.
struct TSettings {
    bool KeepWhitespace = false;
    bool TrackLines = false;
    bool Repair = false;
};

// The two sides are not treated alike: records that refuse a text the tree takes give
// RecordsDeclined, while records that take a text the tree refuses give Differs.
enum class TOutcome { Same,
                      BothRefused,
                      RecordsDeclined,
                      Differs };

struct TResult {
    // Detail stays empty for Same and RecordsDeclined.
    TOutcome Outcome = TOutcome::Same;
    std::string Detail; // what differs, or why the tree refused
};

// Every call a content walk makes, as one line each.
class TWalkLog {
public:
    // Takes either kind of node and leaves it out of the log, so that the logs of the two walks
    // can be compared as plain text.
    template <class Node> void Start(const Node&, std::string_view name, const TXMLAttributeTexts& attributes)
    {
        Out_ << "S " << name << " (" << attributes.Declarations << ")";
        for (const TXMLAttributeText& a : attributes.All) Out_ << " " << a.Name << "=[" << a.Value << "]:" << a.Colon;
        Out_ << "\n";
    }
    void Text(std::string_view text, bool cdata) { Out_ << (cdata ? "C[" : "T[") << text << "]\n"; }
    void Space(std::string_view run) { Out_ << "W[" << run << "]\n"; }
    void End() { Out_ << "E\n"; }
    std::string Take() { return Out_.str(); }

private:
    std::ostringstream Out_;
};

namespace detail {

// Turns a call into text, so that raising the same exception with the same message counts as
// agreement. The first character keeps values and failures apart: a value that reads "!needs the
// tree" comes out as "=!needs the tree". Exceptions of other classes pass through.
template <class Get> std::string Answer(Get get)
{
    try {
        return "=" + get();
    } catch (const Exception& e) {
        return std::string("!") + e.ClassName() + ": " + e.Message();
    } catch (const xml::ENeedsTree&) {
        return "!needs the tree";
    }
}

// Null gets a text of its own, so a missing attribute does not compare equal to an empty one.
inline std::string VariantText(const TVariant& v) { return v.IsNull() ? std::string("(null)") : std::string(v.TextView()); }

// Walks both documents in step and asks each the same questions. Every check ends in Same(), which
// keeps the first difference in Diff_; the loops test Diff_ and stop once it is set. Nodes() also
// collects the node pairs it visits, and Run() goes through them again for the text reads. The
// collected pairs and Diff_ are not reset, so a comparer serves one Run().
class TComparer {
public:
    TComparer(TXMLDocument& tree, const xml::TRecordDocument& records) : Tree_(tree),
                                                                         Records_(records) {}

    bool Run()
    {
        Same("HasNamespaces", Tree_.HasNamespaces(), Records_.HasNamespaces());
        Same("DeepestDeclaration", Tree_.DeepestDeclaration(), Records_.DeepestDeclaration());
        Same("LineBreaks", Joined(Tree_.LineBreaks()), Joined(Records_.LineBreaks()));
        Same("Repairs", Repairs(Tree_.SourceRepairs()), Repairs(Records_.SourceRepairs()));
        Same("DocumentElement", Tree_.DocumentElement().RawName(), Records_.DocumentElement().RawName());
        Lists("document", Tree_.ChildNodes(), Records_.ChildNodes());
        // Starts at the first top-level node; Nodes() reaches the others as its siblings. For an
        // empty document both sides start as empty nodes and the walk ends at once.
        Nodes(Tree_.ChildNodes().Count() > 0 ? Tree_.ChildNodes().Nodes(0) : IXMLNode(),
              Records_.ChildNodes().Count() > 0 ? Records_.ChildNodes().Nodes(0) : xml::TRecordNode(), 0);
        // The tree's reads of text join texts and add empty ones: other
        // nodes first, then the elements, once everything else is compared.
        for (std::size_t i = 0; i < TreeNodes_.size() && Diff_.empty(); ++i)
            if (TreeNodes_[i].NodeType() != ntElement) Texts(TreeNodes_[i], RecordNodes_[i]);
        for (std::size_t i = 0; i < TreeNodes_.size() && Diff_.empty(); ++i)
            if (TreeNodes_[i].NodeType() == ntElement) Texts(TreeNodes_[i], RecordNodes_[i]);
        return Diff_.empty();
    }
    const std::string& Diff() const { return Diff_; }

private:
    // The first difference wins and later calls return at once. Their arguments are still
    // evaluated by then, so code that must not run after a difference has to test Diff_ itself.
    template <class A, class B> void Same(const std::string& what, const A& tree, const B& records)
    {
        if (!Diff_.empty() || tree == records) return;
        std::ostringstream out;
        out << what << " at " << Where_ << ": tree [" << tree << "] records [" << records << "]";
        Diff_ = out.str();
    }
    // Same() needs values it can compare and print, and a span offers neither, so the offsets 3
    // and 10 become "3,10,".
    static std::string Joined(std::span<const std::size_t> offsets)
    {
        std::string s;
        for (const std::size_t o : offsets) s += std::to_string(o) + ",";
        return s;
    }
    // Mends are written in the order they are stored, so the same mends in another order count as
    // a difference.
    static std::string Repairs(const xml::TSourceRepairs& r)
    {
        std::string s = std::to_string(r.LeadingWhitespace) + std::to_string(r.ReadAsWindows1252) + std::to_string(r.LineBreaksDropped);
        for (const xml::TMarkupMend& m : r.Mends)
            s += "|" + std::to_string(static_cast<int>(m.Kind)) + m.Name + ">" + m.Became + "@" + m.Path + ":" + std::to_string(m.Line);
        return s;
    }

    // Compares two lists by count, by position and by name. The names asked for come from the
    // tree's list itself, both the full and the local name of each node, plus "missing" for a
    // lookup that normally fails. Children a:x and y give a:x, x, y, y, missing, so repeated names
    // are asked for as well.
    template <class TreeList, class RecordList> void Lists(const std::string& what, const TreeList& tree, const RecordList& records)
    {
        Same(what + " Count", tree.Count(), records.Count());
        // The loop below indexes both lists up to the tree's count, so unequal counts must end
        // here.
        if (!Diff_.empty()) return;
        std::vector<std::string> names;
        for (int i = 0; i < tree.Count(); ++i) {
            Same(what + " Nodes(i)", tree.Nodes(i).NodeName(), records.Nodes(i).NodeName());
            const std::string_view name = tree.Nodes(i).NodeName();
            names.emplace_back(name);
            names.emplace_back(tree.Nodes(i).LocalName());
        }
        names.emplace_back("missing");
        // The views point into the strings of names, so they are made after the last name is
        // added: a growing vector moves its strings and would leave earlier views dangling.
        std::vector<std::string_view> views(names.begin(), names.end());
        std::vector<IXMLNode> treeFound(views.size());
        std::vector<xml::TRecordNode> recordFound(views.size());
        std::vector<IXMLNode> treeAll, treeOthers;
        std::vector<xml::TRecordNode> recordAll, recordOthers;
        // One node already gives three names, so views[1] is the local name of the first node, and
        // the search for every match finds something. An empty list has just "missing" and
        // searches for "x".
        const std::string_view every = views.size() > 2 ? views[1] : std::string_view("x");
        // Asks for all the names in one call; the loop below compares these answers next to those
        // of the single lookups. The lists of other nodes are not requested for attributes, on
        // either side, and then compare as empty.
        tree.FindNodes(views, treeFound, every, &treeAll, tree.Count() >= 0 && what != "attributes" ? &treeOthers : nullptr);
        records.FindNodes(views, recordFound, every, &recordAll, what != "attributes" ? &recordOthers : nullptr);
        for (std::size_t i = 0; i < views.size(); ++i) {
            Same(what + " FindNode(" + names[i] + ")", Place(tree, tree.FindNode(views[i])), Place(records, records.FindNode(views[i])));
            Same(what + " FindNodes(" + names[i] + ")", Place(tree, treeFound[i]), Place(records, recordFound[i]));
            // A miss would make the node in the tree: the records leave that to it.
            const bool creates = !tree.FindNode(views[i]) && Tree_.Options().Contains(doNodeAutoCreate);
            const std::string recordAnswer = Answer([&] { return std::to_string(Place(records, records.Nodes(views[i]))); });
            // Where the tree would create the node, its Nodes(name) is not called, since that
            // would change the tree in the middle of the comparison; the records must then answer
            // with ENeedsTree. In the other cases both are called, and a failure must match in
            // class and message.
            if (creates) Same(what + " Nodes(" + names[i] + ")", std::string("!needs the tree"), recordAnswer);
            else Same(what + " Nodes(" + names[i] + ")", Answer([&] { return std::to_string(Place(tree, tree.Nodes(views[i]))); }), recordAnswer);
        }
        Same(what + " all", Places(tree, treeAll), Places(records, recordAll));
        Same(what + " others", Places(tree, treeOthers), Places(records, recordOthers));
    }
    // A node's position in the list, -1 for none.
    static bool Equal(const IXMLNode& a, const IXMLNode& b) { return a.Raw() == b.Raw() && a.RawAttribute() == b.RawAttribute(); }
    // Records have their own equality; tree nodes are the same when both the raw node and the raw
    // attribute behind them are.
    static bool Equal(const xml::TRecordNode& a, const xml::TRecordNode& b) { return a == b; }
    // Positions make nodes of two unrelated types comparable. A node that is set but not in the
    // list gives -2, so a wrong find is not mistaken for a miss, which gives -1.
    template <class List, class Node> static int Place(const List& list, const Node& node)
    {
        if (!node) return -1;
        for (int i = 0; i < list.Count(); ++i)
            if (Equal(list.Nodes(i), node)) return i;
        return -2;
    }
    template <class List, class Node> static std::string Places(const List& list, const std::vector<Node>& nodes)
    {
        std::string s;
        for (const Node& n : nodes) s += std::to_string(Place(list, n)) + ",";
        return s;
    }

    // Serves elements, other nodes and attributes alike. Text and NodeValue are left out on
    // purpose: reading them can change the tree, so Texts() does it after the whole walk.
    template <class TreeNode, class RecordNode> void Node(const TreeNode& t, const RecordNode& r)
    {
        Same("kind", static_cast<int>(t.NodeType()), static_cast<int>(r.NodeType()));
        Same("IsAttribute", t.IsAttribute(), r.IsAttribute());
        Same("NodeName", t.NodeName(), r.NodeName());
        Same("LocalName", t.LocalName(), r.LocalName());
        Same("RawName", t.RawName(), r.RawName());
        Same("RawValue", t.RawValue(), r.RawValue());
        Same("NamespaceView", t.NamespaceView(), r.NamespaceView());
        Same("NamespaceURI", t.NamespaceURI(), r.NamespaceURI());
        Same("Step", t.Step(), r.Step());
        Same("Step(4)", t.Step(4), r.Step(4));
        Same("Line", t.Line(), r.Line());
        Same("InnerXML", t.InnerXML(), r.InnerXML());
        Same("SourceOffset", Tree_.SourceOffset(t), Records_.SourceOffset(r));
        Same("FirstChild", static_cast<bool>(t.FirstChild()), static_cast<bool>(r.FirstChild()));
        Same("FirstAttribute", static_cast<bool>(t.FirstAttribute()), static_cast<bool>(r.FirstAttribute()));
    }

    // Visits the nodes in document order, with the ancestors of the current pair on the stack. For
    // an element a that holds only b: a is visited and pushed, b is visited, b has no sibling, a
    // is popped, and a has no sibling either, so with the stack empty the walk ends.
    void Nodes(IXMLNode t, xml::TRecordNode r, int depth)
    {
        // Without recursion on the tree's depth: a sibling walk per level.
        std::vector<std::pair<IXMLNode, xml::TRecordNode>> stack;
        while (Diff_.empty()) {
            // The end of a run of siblings. Both sides must end together; if one still has a node,
            // Same() records it and the walk returns.
            if (!t || !r) {
                Same("sibling", static_cast<bool>(t), static_cast<bool>(r));
                if (stack.empty() || !Diff_.empty()) return;
                t = stack.back().first.NextSibling();
                r = stack.back().second.NextSibling();
                stack.pop_back();
                --depth;
                continue;
            }
            Where_ = Path(t);
            Node(t, r);
            TreeNodes_.push_back(t);
            // The two vectors grow together, so index i names the same place in both. Attributes
            // are not added.
            RecordNodes_.push_back(r);
            if (t.NodeType() == ntElement) Element(t, r, depth);
            IXMLNode ta = t.FirstAttribute();
            xml::TRecordNode ra = r.FirstAttribute();
            for (; ta && ra && Diff_.empty(); ta = ta.NextSibling(), ra = ra.NextSibling()) {
                Node(ta, ra);
                // The attribute was reached from t, so the name of t is the parent the records
                // must report.
                Same("parent of attribute", std::string(t.RawName()), std::string(ra.ParentNode().RawName()));
            }
            // The loop ends as soon as either side runs out, so an attribute left over on one side
            // shows here.
            Same("attribute", static_cast<bool>(ta), static_cast<bool>(ra));
            // The expected parent is the top of the stack, the node the walk came down from. At
            // the top level the stack is empty, and a parent reported there must have an empty
            // name.
            if (r.ParentNode()) Same("ParentNode", stack.empty() ? std::string() : std::string(stack.back().second.RawName()),
                                     std::string(r.ParentNode().RawName()));
            // If just one side has a child, Node() has already recorded that as "FirstChild", so
            // going down on both alone loses nothing.
            if (t.FirstChild() && r.FirstChild()) {
                stack.emplace_back(t, r);
                ++depth;
                t = t.FirstChild();
                r = r.FirstChild();
            } else {
                t = t.NextSibling();
                r = r.NextSibling();
            }
        }
    }

    // Checks what applies to elements alone: the two lists, attribute lookups, the child element
    // visitor and the content walk.
    void Element(const IXMLNode& t, const xml::TRecordNode& r, int depth)
    {
        Lists("children", t.ChildNodes(), r.ChildNodes());
        Lists("attributes", t.AttributeNodes(), r.AttributeNodes());
        std::string treeAttributes, recordAttributes;
        t.ForEachAttribute([&](std::string_view n, std::string_view v) { treeAttributes += std::string(n) + "=" + std::string(v) + ";"; return true; });
        r.ForEachAttribute([&](std::string_view n, std::string_view v) { recordAttributes += std::string(n) + "=" + std::string(v) + ";"; return true; });
        Same("ForEachAttribute", treeAttributes, recordAttributes);
        // Names that an element seldom has as attributes, to compare the answer for an absent one;
        // the names that do exist follow below.
        for (const std::string_view name : {std::string_view("missing"), t.LocalName()}) {
            Same("Attribute", VariantText(t.Attribute(name)), VariantText(r.Attribute(name)));
        }
        t.ForEachAttribute([&](std::string_view n, std::string_view) {
            Same("Attribute(" + std::string(n) + ")", VariantText(t.Attribute(n)), VariantText(r.Attribute(n)));
            return true;
        });
        std::string treeChildren, recordChildren;
        ForEachChildElement(t, [&](const IXMLNode& c, std::string_view n) { treeChildren += std::string(n) + std::to_string(c.Line()) + ";"; });
        xml::ForEachChildElement(r, [&](const xml::TRecordNode& c, std::string_view n) { recordChildren += std::string(n) + std::to_string(c.Line()) + ";"; });
        Same("ForEachChildElement", treeChildren, recordChildren);
        // Walks of the elements a reader walks: the root and those near it.
        if (depth <= 3) {
            // Depth is 0 for top-level nodes, so walks start from elements on the first four
            // levels.
            TWalkLog treeLog, recordLog;
            TXMLContentWalk(Tree_).Walk(t, t.RawName(), treeLog);
            xml::TRecordContentWalk(Records_).Walk(r, r.RawName(), recordLog);
            Same("content walk", treeLog.Take(), recordLog.Take());
        }
    }

    template <class TreeNode, class RecordNode> void Texts(const TreeNode& t, const RecordNode& r)
    {
        // The node walk is over by now, so the place has to be set again for the report.
        Where_ = Path(t);
        Same("Text", Answer([&] { return std::string(t.Text()); }), Answer([&] { return std::string(r.Text()); }));
        Same("NodeValue", Answer([&] { return VariantText(t.NodeValue()); }), Answer([&] { return VariantText(r.NodeValue()); }));
    }

    static std::string Path(const IXMLNode& node) { return std::string(node.NodeName()) + "@" + std::to_string(node.Line()); }

    // Both documents are borrowed and must outlive the comparer. The tree is not const because its
    // text reads can alter it.
    TXMLDocument& Tree_;
    const xml::TRecordDocument& Records_;
    std::vector<IXMLNode> TreeNodes_;
    std::vector<xml::TRecordNode> RecordNodes_;
    // The place named in a difference; checks made before the first node is visited report this
    // text.
    std::string Where_ = "the document";
    std::string Diff_;
};

} // namespace detail

// Loads `text` both ways, from memory, and compares.
inline TResult Compare(std::string_view text, const TSettings& settings)
{
    TXMLDocument tree;
    if (settings.KeepWhitespace) tree.SetParseOptions(TParseOptions{poPreserveWhiteSpace});
    tree.SetTrackLines(settings.TrackLines);
    tree.SetRepairSource(settings.Repair);
    xml::TRecordLoadSettings load;
    load.KeepWhitespace = settings.KeepWhitespace;
    load.TrackLines = settings.TrackLines;
    load.Repair.Enabled = settings.Repair;
    // Copied from the tree, so that Lists(), which asks the tree whether lookups create nodes,
    // holds the records to the same options.
    load.Options = tree.Options();
    // The records report a refusal by an empty optional. This call stands outside the try, so an
    // exception it raised would leave Compare() and not count as a refusal.
    std::optional<xml::TRecordDocument> records = xml::LoadRecordsFromBytes(text, {}, load);
    try {
        tree.LoadFromBytes(text);
    } catch (const Exception& e) {
        if (records) return {TOutcome::Differs, std::string("the records took what the tree refused: ") + e.Message()};
        return {TOutcome::BothRefused, e.Message()};
    }
    if (!records) return {TOutcome::RecordsDeclined, {}};
    detail::TComparer comparer(tree, *records);
    if (!comparer.Run()) return {TOutcome::Differs, comparer.Diff()};
    return {};
}

} // namespace corvane::recordsdiff
