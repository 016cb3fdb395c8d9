/*
 * Checks how a variant converts between text and integer and how it compares with text, including
 * the Null state, whose conversions throw an error naming both types.
 */
#include <gtest/gtest.h>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Variant.h>

using namespace corvane;

TEST(Variant, NullConvertsToNothing)
{
    TVariant v;
    EXPECT_TRUE(v.IsNull());
    try {
        (void)v.ToText();
        FAIL();
    } catch (const EVariantTypeCastError& e) {
        EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (String)");
    }
    try {
        (void)v.ToInteger();
        FAIL();
    } catch (const EVariantTypeCastError& e) {
        EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (Integer)");
    }
    // Null is not the same as an empty text.
    EXPECT_FALSE(v.Equals(""));
}

TEST(Variant, IntegerConversions)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // A sign and surrounding blanks are accepted. Empty text, a fraction and 99999999999, too
    // large for a 32-bit int, throw.
    for (auto c : {Case{"42", true, 42}, Case{"-7", true, -7}, Case{"+3", true, 3}, Case{" 8 ", true, 8},
                   Case{"abc", false, 0}, Case{"", false, 0}, Case{"1.5", false, 0}, Case{"99999999999", false, 0}}) {
        TVariant v{std::string(c.text)};
        if (c.ok) EXPECT_EQ(v.ToInteger(), c.value) << c.text;
        else EXPECT_THROW((void)v.ToInteger(), EVariantTypeCastError) << c.text;
    }
    EXPECT_EQ(TVariant(12).ToText(), "12");
    EXPECT_TRUE(TVariant("true").Equals("true"));
    // Comparison is case-sensitive.
    EXPECT_FALSE(TVariant("True").Equals("true"));
}
