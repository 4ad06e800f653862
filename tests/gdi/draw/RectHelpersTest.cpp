// The rectangle helpers.
#include "DrawFixture.h"

namespace {

// Lets expected rectangles be written in place, since EqualRect takes pointers.
bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

TEST(RectHelpersTest, IntersectAndUnionFollowTheEmptyRules)
{
    struct Case {
        RECT a, b;
        BOOL intersects;
        RECT intersection;
        BOOL unites;
        RECT unionRect;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {}, TRUE, {0, 0, 20, 10}},  // touching edges do not meet
        {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {}, TRUE, {0, 0, 10, 10}},     // an empty one is ignored
        {{5, 5, 5, 5}, {1, 1, 0, 0}, FALSE, {}, FALSE, {}},
        {{-5, -5, 5, 5}, {-2, -8, 2, 8}, TRUE, {-2, -5, 2, 5}, TRUE, {-5, -8, 5, 8}},
    };
    for (const Case& k : cases) {
        // Starts with junk, so a FALSE result must still be seen to write an empty rectangle.
        RECT out{1, 2, 3, 4};
        // The intersection takes the larger left and top and the smaller right and bottom: the
        // last case gives left max(-5,-2) = -2 and top max(-5,-8) = -5.
        EXPECT_EQ(IntersectRect(&out, &k.a, &k.b), k.intersects);
        EXPECT_TRUE(same(out, k.intersection));
        EXPECT_EQ(UnionRect(&out, &k.a, &k.b), k.unites);
        EXPECT_TRUE(same(out, k.unionRect));
    }
}

TEST(RectHelpersTest, SmallHelpers)
{
    RECT r;
    SetRect(&r, 1, 2, 5, 7);
    EXPECT_FALSE(IsRectEmpty(&r));
    EXPECT_TRUE(PtInRect(&r, {1, 2}));
    EXPECT_FALSE(PtInRect(&r, {5, 3})) << "right and bottom edges are outside";
    EXPECT_FALSE(PtInRect(&r, {2, 7}));
    // A negative amount shrinks: x grows from 1..5 to -1..7, while y shrinks from 2..7 to 3..6.
    InflateRect(&r, 2, -1);
    EXPECT_TRUE(same(r, {-1, 3, 7, 6}));
    OffsetRect(&r, 1, -3);
    EXPECT_TRUE(same(r, {0, 0, 8, 3}));
    RECT copy;
    CopyRect(&copy, &r);
    EXPECT_TRUE(EqualRect(&copy, &r));
    SetRectEmpty(&copy);
    EXPECT_TRUE(IsRectEmpty(&copy));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(EqualRect(&copy, nullptr));
    // A right edge left of the left edge makes it empty, even though its height is 4.
    const RECT inverted{5, 5, 1, 9};
    EXPECT_TRUE(IsRectEmpty(&inverted));
}

} // namespace
