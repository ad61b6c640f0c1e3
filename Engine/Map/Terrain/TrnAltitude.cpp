// Terrain altitude helpers.
#include "Engine/Map/Terrain/TrnAltitude.h"

// Crosses the edges from p1 to p2 and to p0, so swapping p0 and p2 flips the normal; MathFastRsqrt
// replaces k in place.
void TrnTriangleNormal(MathVec3* out, const MathVec3& p0, const MathVec3& p1, const MathVec3& p2) {
    const MathVec3 u = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, v = {p0.x - p1.x, p0.y - p1.y, p0.z - p1.z};
    const MathVec3 n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    float k = n.x * n.x + n.y * n.y + n.z * n.z;
    MathFastRsqrt(&k);
    *out = {n.x * k, n.y * k, n.z * k};
}
