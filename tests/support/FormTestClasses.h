// Test-only persistent classes with one property of every kind, and helpers
// for their stored form; shared by the stored-form tests.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <corvane/platform/FormText.h>
#include <corvane/platform/Persistent.h>
#include <corvane/platform/Published.h>

namespace corvane::test {

// Gives tests a tree of objects to store as text and read back: a root with simple properties, a
// sub-object, and a collection of parts that can hold further parts. Each class returns a table
// that ties property names to its accessors, and through it the stored-form code can reach the
// fields. FillRoot gives a root known values, StoreRoot turns a root into text, RootText builds
// such text by hand, and LinesWith picks lines out of it. The root's setters append to Log,
// whether a reader calls them or a test does.
enum TShade : std::uint8_t { shLight,
                             shMedium,
                             shDark };
// Each name stands at the index of its enumerator (shDark is 2, the third name), so a change to
// the order of TShade needs the same change here.
constexpr std::array<std::string_view, 3> ShadeNames = {"shLight", "shMedium", "shDark"};
constexpr std::array<std::string_view, 3> StyleNames = {"stBold", "stItalic", "stUnderline"};

class TTestLeaf : public TPersistent {
public:
    const std::string& Name() const { return Name_; }
    void SetName(std::string v) { Name_ = std::move(v); }
    std::int32_t Size() const { return Size_; }
    void SetSize(std::int32_t v) { Size_ = v; }

    std::span<const TPublishedProperty> PublishedProperties() const override
    {
        // Built on the first call and shared by all leaves: the entries name accessors and hold no
        // object. The static lifetime keeps the returned span valid after the call.
        static const std::vector<TPublishedProperty> properties = {
            Publish::Text<&TTestLeaf::Name, &TTestLeaf::SetName>("Name"),
            Publish::Integer<&TTestLeaf::Size, &TTestLeaf::SetSize>("Size"),
        };
        return properties;
    }

private:
    std::string Name_;
    std::int32_t Size_ = 0;
};

// An item with a sub-object and a collection of its own kind, so that items
// nest as deep as a text asks.
class TTestPart : public TCollectionItem {
public:
    // Parts_ receives this while the part is still under construction, after Title_ and Leaf_, as
    // the order of the fields sets.
    explicit TTestPart(TCollection& collection) : TCollectionItem(collection),
                                                  Parts_(this) {}

    const std::string& Title() const { return Title_; }
    void SetTitle(std::string v) { Title_ = std::move(v); }
    TTestLeaf& Leaf() { return Leaf_; }
    TTypedCollection<TTestPart>& Parts() { return Parts_; }

    std::span<const TPublishedProperty> PublishedProperties() const override
    {
        // The Parts entry leads back to this same table for the nested items; the descent ends at
        // a part whose collection is empty.
        static const std::vector<TPublishedProperty> properties = {
            Publish::Text<&TTestPart::Title, &TTestPart::SetTitle>("Title"),
            Publish::Object<TTestPart>("Leaf", [](TTestPart& p) -> TPersistent& { return p.Leaf(); }),
            Publish::Collection<TTestPart>("Parts", [](TTestPart& p) -> TCollection& { return p.Parts(); }),
        };
        return properties;
    }

private:
    std::string Title_;
    TTestLeaf Leaf_;
    // TTestPart is still incomplete at this point, so TTypedCollection has to accept an incomplete
    // item type.
    TTypedCollection<TTestPart> Parts_;
};

// Every setter also notes the property's name, to show the order of reading.
class TTestRoot : public TPersistent {
public:
    const std::string& Caption() const { return Caption_; }
    void SetCaption(std::string v)
    {
        // Noted once for each call, so a property set twice leaves its name in Log twice.
        Note("Caption");
        Caption_ = std::move(v);
    }
    std::int32_t Count() const { return Count_; }
    void SetCount(std::int32_t v)
    {
        Note("Count");
        Count_ = v;
    }
    bool Visible() const { return Visible_; }
    void SetVisible(bool v)
    {
        Note("Visible");
        Visible_ = v;
    }
    bool Hidden() const { return Hidden_; }
    void SetHidden(bool v)
    {
        Note("Hidden");
        Hidden_ = v;
    }
    double Ratio() const { return Ratio_; }
    void SetRatio(double v)
    {
        Note("Ratio");
        Ratio_ = v;
    }
    TShade Shade() const { return Shade_; }
    void SetShade(TShade v)
    {
        Note("Shade");
        Shade_ = v;
    }
    std::uint32_t Styles() const { return Styles_; }
    void SetStyles(std::uint32_t v)
    {
        Note("Styles");
        Styles_ = v;
    }
    const std::string& Colour() const { return Colour_; }
    void SetColour(std::string v)
    {
        Note("Colour");
        Colour_ = std::move(v);
    }
    TTestLeaf& Leaf() { return Leaf_; }
    TTypedCollection<TTestPart>& Parts() { return Parts_; }

    // Nothing here clears it, so names noted while a test fills a root stay ahead of those from a
    // later read.
    std::vector<std::string> Log;

    std::span<const TPublishedProperty> PublishedProperties() const override
    {
        // Leaf and Parts have no setter and are handed out by reference, so their own names do not
        // appear in Log.
        static const std::vector<TPublishedProperty> properties = {
            Publish::Text<&TTestRoot::Caption, &TTestRoot::SetCaption>("Caption"),
            Publish::Integer<&TTestRoot::Count, &TTestRoot::SetCount>("Count"),
            Publish::Boolean<&TTestRoot::Visible, &TTestRoot::SetVisible>("Visible", false),
            Publish::Boolean<&TTestRoot::Hidden, &TTestRoot::SetHidden>("Hidden", true),
            Publish::Float<&TTestRoot::Ratio, &TTestRoot::SetRatio>("Ratio"),
            Publish::Enumeration<&TTestRoot::Shade, &TTestRoot::SetShade>("Shade", ShadeNames),
            Publish::Set<&TTestRoot::Styles, &TTestRoot::SetStyles>("Styles", StyleNames),
            Publish::Identifier<&TTestRoot::Colour, &TTestRoot::SetColour>("Colour"),
            Publish::Object<TTestRoot>("Leaf", [](TTestRoot& r) -> TPersistent& { return r.Leaf(); }),
            Publish::Collection<TTestRoot>("Parts", [](TTestRoot& r) -> TCollection& { return r.Parts(); }),
        };
        return properties;
    }

private:
    void Note(const char* name) { Log.emplace_back(name); }

    std::string Caption_;
    std::int32_t Count_ = 0;
    bool Visible_ = false;
    // Starts false although its table entry passes true, whereas Visible starts at the false that
    // its entry passes; the two flags cover both cases.
    bool Hidden_ = false;
    double Ratio_ = 0;
    TShade Shade_ = shLight;
    std::uint32_t Styles_ = 0;
    std::string Colour_;
    TTestLeaf Leaf_;
    TTypedCollection<TTestPart> Parts_{this};
};

// Passes the same object and class names that RootText puts in its header line, so the two texts
// can be compared.
inline std::string StoreRoot(const TTestRoot& root) { return WriteObjectText({"Root", "TTestRoot", &root, {}}); }

// The stored form of a fresh root, with body inserted after the object line.
inline std::string RootText(const std::string& body) { return "object Root: TTestRoot\n" + body + "end\n"; }

// The lines of text that contain part.
inline std::vector<std::string> LinesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline but keeps the indentation, and a last line without a newline still
    // counts. An empty part matches each line.
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
}

// Appends to Parts, so a second call on the same root leaves four parts, not two. Visible and
// Hidden keep their values, and Log gains six names, from Caption to Colour.
inline void FillRoot(TTestRoot& root)
{
    root.SetCaption("Form1");
    root.SetCount(-11);
    root.SetRatio(0.5);
    root.SetShade(shDark);
    // Bits 0 and 2 are the places of stBold and stUnderline in StyleNames; the gap between them
    // shows that the bits are handled singly.
    root.SetStyles(0b101);
    root.SetColour("clBtnFace");
    root.Leaf().SetSize(3);
    // The reference is last used before the second Add on root.Parts(), so it need not outlive
    // that call; the Add in between works on the nested collection.
    auto& first = root.Parts().Add();
    first.SetTitle("A");
    first.Parts().Add().Leaf().SetName("deep");
    root.Parts().Add();
}

} // namespace corvane::test
