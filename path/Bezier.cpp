#include "path/Bezier.h"

#include <cstdint>

namespace path {

namespace {

// Truncation toward zero, then the low 16 bits as a signed value: what a 16-bit integer
// conversion of the result keeps.
int Truncate16(double value)
{
    return static_cast<std::int16_t>(static_cast<std::int32_t>(static_cast<std::int64_t>(value)));
}

} // namespace

int BezierPoint(float t, int a, int b, int c, int d)
{
    const double tt = t;
    const double u = 1.0 - tt;
    return Truncate16(tt * (u * (u * b + tt * c) * 3.0 + tt * tt * d) + u * u * u * a);
}

// The constants are single-precision values (0.22^3, 0.78^3, 0.22 * 0.78^2, the ratio of the
// Bezier weights and its products, the determinant factor), evaluated in double: their
// rounding decides cases such as 49 instead of 50 for evenly spaced points.
int ControlPoint1(int p0, int q1, int q2, int p3)
{
    const double sum = p3 * double(-0.010648000f) - p0 * double(0.47455201f) + p0 * double(0.0030032829f)
        + p3 * double(0.13384798f) - q2 * double(0.28205127f) + q1;
    return Truncate16(sum * double(2.7056277f));
}

int ControlPoint2(int p0, int q1, int q2, int p3)
{
    const double sum = p0 * double(0.13384803f) + p3 * double(-0.47455195f) + p3 * double(0.0030032827f)
        - p0 * double(0.010648004f) - q1 * double(0.28205135f) + q2;
    return Truncate16(sum * double(2.7056277f));
}

} // namespace path
