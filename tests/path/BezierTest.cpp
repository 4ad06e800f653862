/*
 * Holds the curve evaluation and the solving of control points to exact whole numbers, so that
 * truncation counts as much as the formula. Control points worked out from through points are fed
 * back into the evaluation, which closes the loop between the two.
 */
#include "path/Bezier.h"
#include "path/PathInfo.h"

#include <gtest/gtest.h>

namespace {

using path::BezierPoint;
using path::ControlPoint1;
using path::ControlPoint2;

TEST(Bezier, EndsOfTheCurveAreItsEndPoints)
{
    // At t = 0 and t = 1 the weights of the other three points are zero, so their odd values must
    // not leak into the result.
    for (const int a : {-300, 0, 17, 1000}) {
        EXPECT_EQ(BezierPoint(0.0f, a, 5, -9, 640), a);
        EXPECT_EQ(BezierPoint(1.0f, 640, 5, -9, a), a);
    }
}

TEST(Bezier, DefaultPathControlPointsAndTheirThroughPoints)
{
    const path::PATHINFO p = path::DefaultPath();
    const int c1 = ControlPoint1(p.xStart, p.xMid1, p.xMid2, p.xEnd);
    const int c2 = ControlPoint2(p.xStart, p.xMid1, p.xMid2, p.xEnd);
    EXPECT_EQ(c1, 108);
    EXPECT_EQ(c2, 41);
    EXPECT_EQ(ControlPoint1(p.yStart, p.yMid1, p.yMid2, p.yEnd), 108);
    EXPECT_EQ(ControlPoint2(p.yStart, p.yMid1, p.yMid2, p.yEnd), 41);
    // The truncated control points bring the curve one pixel short of the through points.
    EXPECT_EQ(BezierPoint(0.22f, p.xStart, c1, c2, p.xEnd), 49);
    EXPECT_EQ(BezierPoint(0.78f, p.xStart, c1, c2, p.xEnd), 99);
}

TEST(Bezier, SingleRoundingDecidesEvenlySpacedPoints)
{
    // The product lands just below 50 and is truncated.
    EXPECT_EQ(ControlPoint1(0, 33, 117, 150), 49);
    EXPECT_EQ(ControlPoint2(0, 33, 117, 150), 100);
}

TEST(Bezier, NegativeResultsAreTruncatedTowardZero)
{
    EXPECT_EQ(BezierPoint(0.3f, 0, -3, -3, -3), -1);  // -3 * (1 - 0.7^3) = -1.971
    EXPECT_EQ(BezierPoint(0.5f, 0, -5, -6, -1), -4);  // -(0.375 * 5 + 0.375 * 6 + 0.125) = -4.25
    EXPECT_EQ(ControlPoint1(0, -10, -10, 0), -19);    // (-10 + 10 * 0.28205127) * 2.7056277 = -19.43
}

} // namespace
