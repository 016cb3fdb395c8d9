/*
 * Checks the default values, clamping, change flags and placeholders of the channel model, and
 * then the descriptors through which its properties are published. The channel tests mostly run
 * tables of setters and getters against fresh objects, so that one body covers many properties.
 * The published tests flatten an object tree with Walk into a list of leaves and compare names,
 * kinds and values along it. The leaves point into the tree, so its root has to stay alive as long
 * as they are used.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/CorvaneTypes.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Published.h>

using namespace corvane;

// The getter gives the placeholder for a blank text, while the setter takes it without complaint.
// Every accessor pair is tried on a new channel before anything is set, and then with each stored
// text in turn.
TEST(Channel, PlaceholdersOfTheRequiredTexts)
{
    struct Accessor {
        const char* name;
        std::function<void(TRSSChannel&, std::string)> set;
        std::function<std::string(const TRSSChannel&)> get;
        const char* placeholder;
    };
    const Accessor accessors[] = {
        {"Title", [](TRSSChannel& c, std::string v) { c.Required().SetTitle(std::move(v)); },
         [](const TRSSChannel& c) { return c.Required().Title(); }, "Title Required"},
        {"Link", [](TRSSChannel& c, std::string v) { c.Required().SetLink(std::move(v)); },
         [](const TRSSChannel& c) { return c.Required().Link(); }, "Link Required"},
        {"Desc", [](TRSSChannel& c, std::string v) { c.Required().SetDesc(std::move(v)); },
         [](const TRSSChannel& c) { return c.Required().Desc(); }, "Description Required"},
        {"Image.URL", [](TRSSChannel& c, std::string v) { c.Optional().Image().Required().SetURL(std::move(v)); },
         [](const TRSSChannel& c) { return c.Optional().Image().Required().URL(); }, "URL Required"},
        {"Image.Title", [](TRSSChannel& c, std::string v) { c.Optional().Image().Required().SetTitle(std::move(v)); },
         [](const TRSSChannel& c) { return c.Optional().Image().Required().Title(); }, "Title Required"},
        {"Image.Link", [](TRSSChannel& c, std::string v) { c.Optional().Image().Required().SetLink(std::move(v)); },
         [](const TRSSChannel& c) { return c.Optional().Image().Required().Link(); }, "Link Required"},
    };
    struct Case {
        std::string stored;
        bool blank;
    };
    // Blank means made up of characters up to the space, control characters and NUL included. The
    // explicit length 4 keeps the NUL in the string, which a plain literal would end at. The two
    // bytes of "\xC3\xA9" are negative where char is signed, so a signed comparison with the space
    // would take them for blank. " word " has to come back with its spaces, untrimmed.
    const Case cases[] = {
        {"", true},
        {"   ", true},
        {"\t", true},
        {std::string("\x01\x1f \0", 4), true},
        {" word ", false},
        {"w", false},
        {"\xC3\xA9", false},
        {"\x7f", false},
    };
    for (const auto& a : accessors) {
        SCOPED_TRACE(a.name);
        TRSSChannel channel;
        EXPECT_EQ(a.get(channel), a.placeholder);
        for (const auto& c : cases) {
            a.set(channel, c.stored);
            EXPECT_EQ(a.get(channel), c.blank ? std::string(a.placeholder) : c.stored) << "'" << c.stored << "'";
        }
    }
}

TEST(Channel, FreshOptionalPart)
{
    const TRSSChannel channel;
    const TRSSChannelOpt& opt = channel.Optional();
    EXPECT_EQ(opt.TTL(), 60);
    EXPECT_EQ(opt.Language(), langEN);
    EXPECT_EQ(opt.Docs(), Const::DefaultDocs);
    EXPECT_EQ(opt.XLang(), "");
    // A default is not a change: the TTL already reads 60 here and its flag is still down.
    EXPECT_FALSE(opt.CopyrightChanged() || opt.ManagingEditorChanged() || opt.WebMasterChanged() ||
                 opt.TTLChanged() || opt.GeneratorChanged() || opt.RatingChanged());
    EXPECT_EQ(opt.Categories().Count(), 0);
    // The owner is compared by address, so the collection has to belong to this very optional part
    // and not to a copy.
    EXPECT_EQ(opt.Categories().Owner(), &opt);
    for (const TRFC822DateTime* date : {&opt.PubDate(), &opt.LastBuildDate()}) {
        EXPECT_EQ(date->TimeZone(), "GMT");
        EXPECT_FALSE(date->Modified());
    }
    // Equal times are allowed, since both dates may be created within one tick of the clock.
    EXPECT_LE(opt.LastBuildDate().DateTime(), opt.PubDate().DateTime()) << "the last-build date is created first";
    EXPECT_FALSE(opt.Image().Include());
    EXPECT_EQ(opt.Image().Optional().Width(), 0);
    EXPECT_EQ(opt.Image().Optional().Height(), 0);
    EXPECT_FALSE(opt.Image().Optional().WidthChanged() || opt.Image().Optional().HeightChanged() ||
                 opt.Image().Optional().DescriptionChanged());
    EXPECT_EQ(opt.Cloud().Port(), 0);
    EXPECT_FALSE(opt.Cloud().Include());
    EXPECT_FALSE(opt.TextInput().Include());
    EXPECT_FALSE(opt.SkipHours().Any());
    EXPECT_FALSE(opt.SkipDays().Any());
}

// Each step sets a value and expects what is stored and the flag afterwards.
TEST(Channel, NumbersClampAndFlag)
{
    // The flag is the state after the step, not whether this step changed something.
    struct Step {
        std::int32_t given, stored;
        bool flag;
    };
    struct Case {
        const char* name;
        std::function<void(TRSSChannelOpt&, std::int32_t)> set;
        std::function<std::int32_t(const TRSSChannelOpt&)> get;
        std::function<bool(const TRSSChannelOpt&)> changed;
        std::vector<Step> steps;
    };
    const auto width = [](TRSSChannelOpt& o, std::int32_t v) { o.Image().Optional().SetWidth(v); };
    const auto getWidth = [](const TRSSChannelOpt& o) { return o.Image().Optional().Width(); };
    const auto widthChanged = [](const TRSSChannelOpt& o) { return o.Image().Optional().WidthChanged(); };
    const auto height = [](TRSSChannelOpt& o, std::int32_t v) { o.Image().Optional().SetHeight(v); };
    const auto getHeight = [](const TRSSChannelOpt& o) { return o.Image().Optional().Height(); };
    const auto heightChanged = [](const TRSSChannelOpt& o) { return o.Image().Optional().HeightChanged(); };
    const auto port = [](TRSSChannelOpt& o, std::int32_t v) { o.Cloud().SetPort(v); };
    const auto getPort = [](const TRSSChannelOpt& o) { return o.Cloud().Port(); };
    // Stands in for a flag getter in the port's row, whose steps all expect false.
    const auto never = [](const TRSSChannelOpt&) { return false; };
    // The TTL has a lower bound of 0 and no upper one, as INT_MAX is kept. Width is held within 0
    // to 144 and height within 0 to 400. The port is raised to at least 1, but 100000 stays as
    // given. "TTL away and back" goes from 60 to 120 and back to 60 and still expects the flag:
    // returning to the default does not lower it.
    const Case cases[] = {
        {"TTL same", &TRSSChannelOpt::SetTTL, &TRSSChannelOpt::TTL, &TRSSChannelOpt::TTLChanged, {{60, 60, false}}},
        {"TTL negative", &TRSSChannelOpt::SetTTL, &TRSSChannelOpt::TTL, &TRSSChannelOpt::TTLChanged, {{-5, 0, true}}},
        {"TTL zero", &TRSSChannelOpt::SetTTL, &TRSSChannelOpt::TTL, &TRSSChannelOpt::TTLChanged, {{0, 0, true}}},
        {"TTL away and back", &TRSSChannelOpt::SetTTL, &TRSSChannelOpt::TTL, &TRSSChannelOpt::TTLChanged, {{120, 120, true}, {60, 60, true}, {INT_MIN, 0, true}, {INT_MAX, INT_MAX, true}}},
        {"Width", width, getWidth, widthChanged, {{0, 0, false}, {200, 144, true}}},
        {"Width negative", width, getWidth, widthChanged, {{-1, 0, true}}},
        // Compared before clamping: 145 differs from the 144 held.
        {"Width at limit", width, getWidth, widthChanged, {{144, 144, true}, {145, 144, true}}},
        {"Width limit only", width, getWidth, widthChanged, {{88, 88, true}, {144, 144, true}, {INT_MIN, 0, true}}},
        {"Height", height, getHeight, heightChanged, {{0, 0, false}, {401, 400, true}, {400, 400, true}}},
        {"Height negative", height, getHeight, heightChanged, {{-400, 0, true}}},
        {"Port", port, getPort, never, {{0, 1, false}, {-7, 1, false}, {80, 80, false}, {100000, 100000, false}, {INT_MIN, 1, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One object goes through all steps of a case, so each step starts from the value and the
        // flag that the one before it left.
        TRSSChannelOpt opt;
        for (const auto& step : c.steps) {
            c.set(opt, step.given);
            EXPECT_EQ(c.get(opt), step.stored) << "given " << step.given;
            EXPECT_EQ(c.changed(opt), step.flag) << "given " << step.given;
        }
    }
}

TEST(Channel, FlaggedTexts)
{
    struct Accessor {
        const char* name;
        std::function<void(TRSSChannelOpt&, std::string)> set;
        std::function<std::string(const TRSSChannelOpt&)> get;
        std::function<bool(const TRSSChannelOpt&)> changed;
    };
    // A std::function made from a member pointer takes the object as its first argument, which
    // lets plain members and lambdas share one table.
    const Accessor accessors[] = {
        {"Copyright", &TRSSChannelOpt::SetCopyright, &TRSSChannelOpt::Copyright, &TRSSChannelOpt::CopyrightChanged},
        {"ManagingEditor", &TRSSChannelOpt::SetManagingEditor, &TRSSChannelOpt::ManagingEditor,
         &TRSSChannelOpt::ManagingEditorChanged},
        {"WebMaster", &TRSSChannelOpt::SetWebMaster, &TRSSChannelOpt::WebMaster, &TRSSChannelOpt::WebMasterChanged},
        {"Generator", &TRSSChannelOpt::SetGenerator, &TRSSChannelOpt::Generator, &TRSSChannelOpt::GeneratorChanged},
        {"Rating", &TRSSChannelOpt::SetRating, &TRSSChannelOpt::Rating, &TRSSChannelOpt::RatingChanged},
        {"Image.Description", [](TRSSChannelOpt& o, std::string v) { o.Image().Optional().SetDescription(std::move(v)); },
         [](const TRSSChannelOpt& o) { return o.Image().Optional().Description(); },
         [](const TRSSChannelOpt& o) { return o.Image().Optional().DescriptionChanged(); }},
        {"Category.Domain",
         [](TRSSChannelOpt& o, std::string v) {
             // The category is added at the first set and used again by later ones; adding one
             // each time would leave item 0 with its first text and the checks below would fail.
             if (o.Categories().Count() == 0) o.Categories().Add();
             o.Categories().Items(0).SetDomain(std::move(v));
         },
         [](const TRSSChannelOpt& o) { return o.Categories().Count() ? o.Categories().Items(0).Domain() : ""; },
         [](const TRSSChannelOpt& o) { return o.Categories().Count() && o.Categories().Items(0).DomainChanged(); }},
    };
    for (const auto& a : accessors) {
        SCOPED_TRACE(a.name);
        TRSSChannelOpt fresh;
        a.set(fresh, "");
        EXPECT_FALSE(a.changed(fresh)) << "the empty text equals the initial one";

        // Setting a text and emptying it again leaves the flag up, though the value equals the
        // initial one.
        TRSSChannelOpt back;
        a.set(back, "(c) 2003");
        a.set(back, "");
        EXPECT_EQ(a.get(back), "");
        EXPECT_TRUE(a.changed(back));

        // A setter that compared without regard to case would take "ABC" for no change and keep
        // "abc". The flag is already up from the first call, so it is the stored text that shows
        // this.
        TRSSChannelOpt upper;
        a.set(upper, "abc");
        a.set(upper, "ABC");
        EXPECT_EQ(a.get(upper), "ABC");
        EXPECT_TRUE(a.changed(upper));
    }
}

TEST(Channel, CategoriesAddInOrder)
{
    TRSSChannel channel;
    TRSSChannelCategories& categories = channel.Optional().Categories();
    TRSSChannelCategory& first = categories.Add();
    TRSSChannelCategory& second = categories.Add();
    ASSERT_EQ(categories.Count(), 2);
    // Addresses are compared, so the reference from the first Add must still be good after the
    // second: a collection that moved its items when it grows would fail here.
    EXPECT_EQ(&categories.Items(0), &first);
    EXPECT_EQ(&categories.Items(1), &second);
    EXPECT_EQ(&first.Collection(), &categories);
    EXPECT_FALSE(first.DomainChanged() || second.DomainChanged());
    first.SetCategory("Programming");
    EXPECT_FALSE(first.DomainChanged()) << "the category text carries no flag";
    second.SetDomain("http://example.org/cats");
    EXPECT_FALSE(first.DomainChanged());
    EXPECT_TRUE(second.DomainChanged());
    // EXPECT_THROW could not look at the message, so the exception is caught by hand, and
    // ADD_FAILURE reports the case in which nothing is thrown.
    try {
        categories.Items(5);
        ADD_FAILURE() << "index 5 accepted";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
}

TEST(Channel, SkipHoursAndDays)
{
    TRSSChannelOpt opt;
    TRSSChannelSkipHours& hours = opt.SkipHours();
    // Each hour is raised alone and lowered again. Any must then be false, which shows that
    // SetHour cleared the same hour it had set.
    for (int h = 0; h < 24; ++h) {
        hours.SetHour(h, true);
        EXPECT_TRUE(hours.Hour(h));
        EXPECT_TRUE(hours.Any());
        hours.SetHour(h, false);
        EXPECT_FALSE(hours.Any()) << h;
    }
    // The named accessors and the indexed ones must work on the same flags, so hours set by name
    // are read by number.
    hours.Seth00(true);
    hours.Seth23(true);
    EXPECT_TRUE(hours.Hour(0) && hours.Hour(23) && hours.h00() && hours.h23());
    EXPECT_FALSE(hours.Hour(1) || hours.h12());

    TRSSChannelSkipDays& days = opt.SkipDays();
    // Days are counted from Monday as 0, so Sunday is 6. Both directions are tried: set by name
    // and read by number, then the reverse.
    days.SetSunday(true);
    EXPECT_TRUE(days.Day(6));
    days.SetDay(0, true);
    EXPECT_TRUE(days.Monday());
    days.SetMonday(false);
    days.SetSunday(false);
    EXPECT_FALSE(days.Any());

    // The values just outside each end of the range. The hours are tried through the getter and
    // the days through the setter.
    for (const int bad : {-1, 24}) EXPECT_THROW(hours.Hour(bad), EListError);
    for (const int bad : {-1, 7}) EXPECT_THROW(days.SetDay(bad, true), EListError);
}

// ---- Published properties --------------------------------------------------

namespace {

// Both pointers are borrowed. Owner is the object that directly holds the property, not the root,
// and it is what the descriptor's getters and setters must be given.
struct TLeaf {
    std::string Path;
    const TPublishedProperty* Property;
    TPersistent* Owner;
};

// Every published leaf below obj, recursing into sub-objects; a collection is
// walked through its first item (one is added when it has none).
void Walk(TPersistent& obj, const std::string& prefix, std::vector<TLeaf>& leaves)
{
    for (const TPublishedProperty& p : obj.PublishedProperties()) {
        const std::string path = prefix + std::string(p.Name);
        if (p.Kind == TPropertyKind::Object) {
            Walk(p.Object(obj), path + ".", leaves);
        } else if (p.Kind == TPropertyKind::Collection) {
            TCollection& c = p.Items(obj);
            // Walking an empty collection changes the object, as an item is added to it. The added
            // item stays, so a second walk finds the same leaves. "[]" marks the step in the path,
            // as in "Optional.Categories[].Domain".
            Walk(c.Count() ? c.ItemAt(0) : c.AddItem(), path + "[].", leaves);
        } else {
            // The address of the descriptor is kept beyond this call, so PublishedProperties has
            // to refer to storage that outlives the walk.
            leaves.push_back({path, &p, &obj});
        }
    }
}

std::vector<TLeaf> Leaves(TPersistent& obj)
{
    std::vector<TLeaf> leaves;
    Walk(obj, "", leaves);
    return leaves;
}

std::vector<std::string> Described(TPersistent& obj)
{
    std::vector<std::string> out;
    for (const TLeaf& leaf : Leaves(obj)) {
        // Object and Collection do not get here, because Walk descends into them instead of
        // listing them; a kind without a case would show as "?" and fail the comparison.
        const char* kind = "?";
        switch (leaf.Property->Kind) {
        case TPropertyKind::Text: kind = "text"; break;
        case TPropertyKind::Integer: kind = "int"; break;
        case TPropertyKind::Boolean: kind = leaf.Property->DefaultFalse ? "bool, default false" : "bool"; break;
        case TPropertyKind::Float: kind = "float"; break;
        case TPropertyKind::Enumeration: kind = "enum"; break;
        default: break;
        }
        out.push_back(leaf.Path + " (" + kind + ")");
    }
    return out;
}

} // namespace

TEST(Published, NamesKindsAndOrderOfChannelAndItem)
{
    // The order counts as much as the names, since the two vectors are compared element by
    // element. A new published property has to be added here at the place where it is published.
    std::vector<std::string> channel = {
        "Required.Title (text)",
        "Required.Link (text)",
        "Required.Desc (text)",
        "Optional.Language (enum)",
        "Optional.XLang (text)",
        "Optional.Copyright (text)",
        "Optional.ManagingEditor (text)",
        "Optional.WebMaster (text)",
        "Optional.PubDate.DateTime (float)",
        "Optional.PubDate.TimeZone (text)",
        "Optional.LastBuildDate.DateTime (float)",
        "Optional.LastBuildDate.TimeZone (text)",
        "Optional.Categories[].Category (text)",
        "Optional.Categories[].Domain (text)",
        "Optional.Generator (text)",
        "Optional.Docs (text)",
        "Optional.Cloud.Domain (text)",
        "Optional.Cloud.Port (int)",
        "Optional.Cloud.Path (text)",
        "Optional.Cloud.RegisterProcedure (text)",
        "Optional.Cloud.Protocol (text)",
        "Optional.Cloud.Include (bool, default false)",
        "Optional.TTL (int)",
        "Optional.Image.Include (bool)",
        "Optional.Image.Required.URL (text)",
        "Optional.Image.Required.Title (text)",
        "Optional.Image.Required.Link (text)",
        "Optional.Image.Optional.Width (int)",
        "Optional.Image.Optional.Height (int)",
        "Optional.Image.Optional.Description (text)",
        "Optional.Rating (text)",
        "Optional.TextInput.Title (text)",
        "Optional.TextInput.Description (text)",
        "Optional.TextInput.TextInputName (text)",
        "Optional.TextInput.Link (text)",
        "Optional.TextInput.Include (bool, default false)",
    };
    // The hours are published from h01 to h23 with h00 last: 24 % 24 is 0, so the final round
    // writes "h00".
    for (int h = 1; h <= 24; ++h) {
        char name[64];
        std::snprintf(name, sizeof name, "Optional.SkipHours.h%02d (bool, default false)", h % 24);
        channel.push_back(name);
    }
    for (const char* day : Const::DayNames) channel.push_back(std::string("Optional.SkipDays.") + day + " (bool)");
    TRSSChannel fresh;
    EXPECT_EQ(Described(fresh), channel);

    const std::vector<std::string> item = {
        "Title (text)",
        "Link (text)",
        "Description (text)",
        "Author (text)",
        "Categories[].Title (text)",
        "Categories[].Domain (text)",
        "Comments (text)",
        "Enclosure.URL (text)",
        "Enclosure.Length (int)",
        "Enclosure.EnclosureType (text)",
        "Enclosure.Include (bool, default false)",
        "GUID.GUID (text)",
        "GUID.IsPermaLink (bool, default false)",
        "GUID.Include (bool, default false)",
        "PubDate.DateTime (float)",
        "PubDate.TimeZone (text)",
        "Source.Title (text)",
        "Source.URL (text)",
        "Source.Include (bool, default false)",
    };
    // An item is made by its collection, so a collection without an owner is enough and no channel
    // is needed.
    TRSSItems items(nullptr);
    EXPECT_EQ(Described(items.Add()), item);

    // Language is the first property of the optional part, as the list above expects, so index 0
    // depends on that order.
    const auto& language = fresh.Optional().PublishedProperties()[0];
    EXPECT_EQ(language.ValueNames.size(), 97u);
    // The names are indexed by the enumeration's value, so one missing or swapped before this
    // entry shows here.
    EXPECT_EQ(language.ValueNames[langEN_ZA], "langEN_ZA");
}

// Each descriptor reaches its own value: every leaf is given a distinct value
// through its setter and must read back exactly that value, so a getter or
// setter wired to a neighbour shows. Booleans are raised one at a time.
TEST(Published, AccessorsReachTheirOwnValue)
{
    // Takes a function that makes a root instead of a root, because the part for the booleans
    // needs a new object each time.
    const auto check = [](auto makeRoot) {
        auto root = makeRoot();
        std::vector<TLeaf> leaves = Leaves(*root);
        // Counts the leaves from 1, and the second loop counts the same way to know what each was
        // given. In the channel the port is leaf 18, the TTL 23, the width 28 and the height 29,
        // all inside the limits at which these values are clamped.
        int n = 0;
        for (const TLeaf& leaf : leaves) {
            const TPublishedProperty& p = *leaf.Property;
            ++n;
            if (p.Kind == TPropertyKind::Text) p.SetText(*leaf.Owner, leaf.Path);
            if (p.Kind == TPropertyKind::Integer) p.SetOrdinal(*leaf.Owner, n);
            // A half is exact in binary floating point, so the value can be compared with
            // EXPECT_EQ.
            if (p.Kind == TPropertyKind::Float) p.SetFloat(*leaf.Owner, n + 0.5);
            // One fixed value is enough here, as the language is the one enumeration among the
            // leaves of both roots.
            if (p.Kind == TPropertyKind::Enumeration) p.SetOrdinal(*leaf.Owner, langEN_ZA);
        }
        // Reading starts after all the values are set. A setter that wrote into a neighbour could
        // pass if each value were read back at once.
        n = 0;
        for (const TLeaf& leaf : leaves) {
            const TPublishedProperty& p = *leaf.Property;
            ++n;
            SCOPED_TRACE(leaf.Path);
            if (p.Kind == TPropertyKind::Text) {
                EXPECT_EQ(p.GetText(*leaf.Owner), leaf.Path);
            }
            if (p.Kind == TPropertyKind::Integer) {
                EXPECT_EQ(p.GetOrdinal(*leaf.Owner), n);
            }
            if (p.Kind == TPropertyKind::Float) {
                EXPECT_EQ(p.GetFloat(*leaf.Owner), n + 0.5);
            }
            if (p.Kind == TPropertyKind::Enumeration) {
                EXPECT_EQ(p.GetOrdinal(*leaf.Owner), langEN_ZA);
            }
        }
        // A boolean has too few values to give each leaf its own. So one is raised in a new
        // object, and that one must read 1 and all the others 0, which also requires them to start
        // as false.
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            if (leaves[i].Property->Kind != TPropertyKind::Boolean) continue;
            auto one = makeRoot();
            // The index i comes from the first root and is used on this one, which works because
            // both roots are walked in the same order.
            std::vector<TLeaf> fresh = Leaves(*one);
            fresh[i].Property->SetOrdinal(*fresh[i].Owner, 1);
            for (std::size_t j = 0; j < fresh.size(); ++j)
                if (fresh[j].Property->Kind == TPropertyKind::Boolean) {
                    EXPECT_EQ(fresh[j].Property->GetOrdinal(*fresh[j].Owner), i == j ? 1 : 0)
                        << "setting " << fresh[i].Path << ", reading " << fresh[j].Path;
                }
        }
    };
    check([] { return std::make_unique<TRSSChannel>(); });
    // Members are initialised in the order of declaration, so Items must stay above Item, whose
    // initialiser calls it.
    struct TItemRoot {
        TRSSItems Items{nullptr};
        TRSSItem& Item = Items.Add();
    };
    // The function below returns a bare pointer, so the roots are kept here until the test ends.
    // Each has its own allocation, because the vector moves its elements as it grows and the
    // returned pointers must stay good.
    const auto items = std::make_shared<std::vector<std::unique_ptr<TItemRoot>>>();
    check([items]() -> TRSSItem* {
        items->push_back(std::make_unique<TItemRoot>());
        return &items->back()->Item;
    });
}

TEST(Model, ComponentExceptionIsAnException)
{
    try {
        throw TCorvaneException(std::string(Const::MsgRequiredField) + "rss -> channel");
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "TCorvaneException");
        EXPECT_EQ(e.Message(), "Required Field Missing. Field: rss -> channel");
        // The handler takes a reference to the base. Caught by value, the exception would be cut
        // down to Exception and this cast would give null.
        EXPECT_NE(dynamic_cast<const TCorvaneException*>(&e), nullptr);
    }
}
