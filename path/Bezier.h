// The Bezier arithmetic shared by the engine's motion and the path editor, so that the
// picture follows exactly the curve the editor draws. Results are truncated toward zero and
// taken as 16-bit values.
#pragma once

namespace path {

// One coordinate of the cubic Bezier with P0 = a, C1 = b, C2 = c, P3 = d at parameter t.
int BezierPoint(float t, int a, int b, int c, int d);

// One coordinate of the control points C1 and C2 of the curve from p0 to p3 that passes
// through q1 at t = 0.22 and q2 at t = 0.78.
int ControlPoint1(int p0, int q1, int q2, int p3);
int ControlPoint2(int p0, int q1, int q2, int p3);

} // namespace path
