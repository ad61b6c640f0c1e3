// The UI's constant tables (see UiConstTables.h).
#include "Game/Ui/UiConstTables.h"

#include "Base/Rtl/Assert.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// The glow's rings from the card's edge (0) out (8), and how many vertices
// each has in each corner's quarter: top left, top right, bottom left,
// bottom right. The top corners carry the denser rings (49 vertices each,
// the bottom ones 43).
constexpr uint32_t kRings = 9;
constexpr uint32_t kRingCorners[kRings][UI_GLOW_GROUPS] = {
    {2, 3, 4, 3}, {6, 6, 5, 5}, {6, 6, 5, 5}, {6, 6, 5, 5}, {6, 6, 5, 5},
    {6, 6, 5, 5}, {6, 6, 5, 5}, {6, 6, 5, 5}, {5, 4, 4, 5},
};
// The quarters in the order of the angle: top right, top left, bottom
// left, bottom right.
constexpr uint32_t kQuarterGroups[4] = {1, 0, 2, 3};

// The two vertices the outer ring's bottom edge begins with, as stored.
constexpr UiGlowVertex kOuterBottomRight = {0.0912f, -0.1933f, -0.0002f, 3, 0.0f, 0.2863f, -0.9581f, 0.6876f, 0.103f};
constexpr UiGlowVertex kOuterBottomLeft = {-0.0913f, -0.1933f, -0.0002f, 2, -0.0f, 0.2863f, -0.9581f, 0.3123f, 0.103f};

struct Mesh {
    std::array<UiGlowVertex, UI_GLOW_VERTICES> vertices;
    std::array<uint16_t, UI_GLOW_INDICES> indices;
};

// A point of a ring: a rounded square (|x|^4 + |y|^4 = 1) stretched to the
// ring's half sides.
UiGlowVertex RingVertex(uint32_t ring, float angle, uint32_t group) {
    const float t = float(ring) / float(kRings - 1);
    const float hx = 0.100f + 0.095f * t, hy = 0.098f + 0.0953f * t;
    const float c = std::cos(angle), s = std::sin(angle);
    const float x = hx * std::copysign(std::sqrt(std::fabs(c)), c);
    const float y = hy * std::copysign(std::sqrt(std::fabs(s)), s);
    // Normals lean in towards the card as the glow fades out.
    const float lean = 0.2988f * t;
    const float len = std::sqrt(lean * lean * (c * c + s * s) + 1);
    UiGlowVertex v;
    v.x = x;
    v.y = y;
    v.z = 0.016f * (1 - t) - 0.0002f * t;
    v.group = group;
    v.nx = -c * lean / len;
    v.ny = -s * lean / len;
    v.nz = -1 / len;
    v.u = 0.5f + 2.056f * x;
    v.v = 0.5f + 2.054f * y;
    return v;
}

Mesh BuildMesh() {
    Mesh mesh;
    std::vector<std::vector<std::pair<float, uint16_t>>> rings(kRings);  // {angle, vertex} by angle
    uint16_t next = 0;
    for (uint32_t ring = 0; ring < kRings; ++ring)
        for (uint32_t quarter = 0; quarter < 4; ++quarter) {
            const uint32_t group = kQuarterGroups[quarter];
            const uint32_t count = kRingCorners[ring][group];
            for (uint32_t k = 0; k < count; ++k) {
                const float angle = (float(quarter) + (float(k) + 0.5f) / float(count)) * kPi / 2;
                mesh.vertices[next] = RingVertex(ring, angle, group);
                rings[ring].push_back({angle, next++});
            }
        }
    ASSERT(next == UI_GLOW_VERTICES);

    // Each ring joined to the next by a zipper of triangles: walking both
    // by angle, each step takes the ring whose next vertex comes first, so
    // rings of p and q vertices give p + q triangles.
    uint32_t n = 0;
    for (uint32_t ring = 0; ring + 1 < kRings; ++ring) {
        const auto& a = rings[ring];
        const auto& b = rings[ring + 1];
        const size_t p = a.size(), q = b.size();
        size_t i = 0, j = 0;
        auto angleAt = [](const std::vector<std::pair<float, uint16_t>>& r, size_t k) {
            return k < r.size() ? r[k].first : r[k - r.size()].first + 2 * kPi;
        };
        while (i < p || j < q) {
            const bool takeA = j == q || (i < p && angleAt(a, i + 1) < angleAt(b, j + 1));
            mesh.indices[n++] = a[i % p].second;
            if (takeA) {
                mesh.indices[n++] = a[(i + 1) % p].second;
                ++i;
            } else {
                mesh.indices[n++] = b[(j + 1) % q].second;
                ++j;
            }
            mesh.indices[n++] = b[(takeA ? j : j - 1) % q].second;
        }
    }
    ASSERT(n == UI_GLOW_INDICES);

    // The outer ring's first bottom vertices of each side become vertices 1
    // and 0, with their stored values.
    const uint16_t bottomLeft = rings[kRings - 1][kRingCorners[kRings - 1][1] + kRingCorners[kRings - 1][0] +
                                                  kRingCorners[kRings - 1][2] - 1]
                                    .second;
    const uint16_t bottomRight =
        rings[kRings - 1][kRingCorners[kRings - 1][1] + kRingCorners[kRings - 1][0] + kRingCorners[kRings - 1][2]]
            .second;
    auto swapVertices = [&mesh](uint16_t a, uint16_t b) {
        if (a == b)
            return;
        std::swap(mesh.vertices[a], mesh.vertices[b]);
        for (uint16_t& index : mesh.indices)
            index = index == a ? b : index == b ? a : index;
    };
    swapVertices(0, bottomRight);
    swapVertices(1, bottomLeft);
    mesh.vertices[0] = kOuterBottomRight;
    mesh.vertices[1] = kOuterBottomLeft;
    return mesh;
}

const Mesh& GlowMesh() {
    static const Mesh mesh = BuildMesh();
    return mesh;
}

constexpr UiStoreTint kStoreTints[UI_STORE_TINTS] = {
    {0, 4, 16, 97},  {4, 95, 66, 22}, {0, 42, 41, 71},  {0, 4, 16, 97}, {0, 0, 51, 153},  {0, 37, 75, 43},
    {0, 0, 51, 153}, {2, 60, 25, 39}, {0, 77, 37, 26},  {1, 95, 66, 22}, {4, 37, 75, 43},
};

const TokenEntry kQuestTokens[] = {{u"{s}", UI_QUEST_TOKEN_STEP}, {u"{sc}", UI_QUEST_TOKEN_STEP_DONE}};

}  // namespace

const uint32_t kUiWorldEntryInitial[UI_WORLD_ENTRY_WORDS] = {0, 0, 0, 0, 0, 0xFFFFFFFF, 877, 0xFFFFFFFD, 3};

const UiGlowVertex* UiGlowMeshVertices() {
    return GlowMesh().vertices.data();
}

const uint16_t* UiGlowMeshIndices() {
    return GlowMesh().indices.data();
}

const UiStoreTint& UiStoreTintGet(uint32_t storeState) {
    ASSERTMSG(storeState < UI_STORE_TINTS, "storeState < UI_STORE_TINTS");
    return kStoreTints[storeState];
}

const CTokenTable& UiQuestTokens() {
    static CTokenTable table;
    static const bool made = (TokenTableInit(&table, 2, kQuestTokens), true);
    (void)made;
    return table;
}
