// The line-of-sight build: solid models, placements with world bounds, the
// 2-D tree, and the three blob writers.
#include "Engine/Map/Sight/StBuild.h"

#include "Engine/Map/Sight/StApi.h"
#include "Engine/Map/Services/MsChunk.h"
#include "Engine/Model/MdlCollide.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// A node without children takes this many placements of any size; the next one small enough splits
// it.
constexpr uint32_t LEAF_PLACEMENTS = 5;
// Coincident placements of no area would split a node without end: below
// this depth they stay where they are.
constexpr uint32_t MAX_DEPTH = 24;
// Zero is a valid offset and index, the one the first item written gets, so all ones marks what
// has not been written yet.
constexpr uint32_t UNSET = 0xFFFFFFFF;

// Fills three flat lists: one flag word and one plane count per solid, and the planes of all
// solids one after another. StBuild checks that the lists agree before it cuts them up.
bool ReadModelSolids(const char16_t modelName[], std::vector<uint32_t>* flags, std::vector<uint32_t>* planeCounts,
                     std::vector<std::array<float, 4>>* planes) {
    uint32_t error = 0;
    HFile file = ModelOpenCollisionData(modelName, &error);
    if (!file)
        return false;
    ModelReadCollisionPlanes(file, flags, planeCounts, planes);
    HandleClose(HandleRecOf(file));
    return true;
}

// Shared by all builds; StSetSolidReader exchanges it, so a replacement stays in force until it is
// set again.
StSolidReader s_reader = ReadModelSolids;

// A convex solid as the space behind all its planes: a point is inside when x * p[0] + y * p[1] +
// z * p[2] + p[3] is not above zero, so the normals point outwards. The offset is its place in the
// models blob.
struct Solid {
    uint32_t flags;
    std::vector<std::array<float, 4>> planes;
    uint32_t offset = UNSET;
};

// One entry per distinct model name, shared by the placements that use it. The name is borrowed
// from the first source naming the model and must stay valid through the build. Vertices are in
// model space and computed once on demand.
struct SolidModel {
    const char16_t* name;
    std::vector<Solid> solids;
    std::vector<std::array<double, 3>> vertices;
    bool verticesDone = false;
    bool empty = false;
    uint32_t offset = UNSET;
};

// The tree refers to placements by address, and one placement can hang in several nodes. Its index
// is its position in the placement blob, given when that blob is written.
struct Placement {
    uint32_t index = UNSET;
    SolidModel* model;
    MathRect bounds;
    StSource source;
};

// Nodes cut x and y in turn by depth, the root cutting x, and split is the coordinate of the cut.
// A node with children can still hold placements of its own, those too large to pass down.
struct Node {
    std::unique_ptr<Node> children[2];
    uint32_t offset = UNSET;
    float split;
    MathRect rect;
    std::vector<Placement*> placements;
};

float Area(const MathRect& r) {
    return (r.x1 - r.x0) * (r.y1 - r.y0);
}

void Insert(Node* node, Placement* placement, uint32_t axis, uint32_t depth);

// Hands a placement to the child or children it reaches. With the split at 10, an extent of 4 to
// 10 goes to child 0, 10 to 12 to child 1, and 4 to 12 to both.
void Distribute(Node* node, Placement* placement, uint32_t axis, uint32_t depth) {
    const float lo = axis ? placement->bounds.y0 : placement->bounds.x0;
    const float hi = axis ? placement->bounds.y1 : placement->bounds.x1;
    if (node->split > lo) {
        Insert(node->children[0].get(), placement, axis ^ 1, depth + 1);
        if (!(node->split >= hi))
            Insert(node->children[1].get(), placement, axis ^ 1, depth + 1);
    } else {
        Insert(node->children[1].get(), placement, axis ^ 1, depth + 1);
    }
}

void Split(Node* node, uint32_t axis, uint32_t depth) {
    for (int c = 0; c < 2; ++c) {
        auto child = std::make_unique<Node>();
        child->rect = node->rect;
        if (axis == 0) {
            (c ? child->rect.x0 : child->rect.x1) = node->split;
            // The child cuts the other axis, so its split is the middle of the side this cut
            // leaves whole.
            child->split = (node->rect.y0 + node->rect.y1) / 2;
        } else {
            (c ? child->rect.y0 : child->rect.y1) = node->split;
            child->split = (node->rect.x0 + node->rect.x1) / 2;
        }
        node->children[c] = std::move(child);
    }
    std::vector<Placement*> held;
    // The list is emptied first, so the placements move down and do not stay behind in the parent
    // as well.
    held.swap(node->placements);
    for (Placement* placement : held)
        Distribute(node, placement, axis, depth);
}

void Insert(Node* node, Placement* placement, uint32_t axis, uint32_t depth) {
    ASSERTMSG(MathRectIsValid(node->rect) && MathRectIsValid(placement->bounds), "MathRectIsValid(rect)");
    // A node that already has children counts as full, so later small placements go straight on to
    // them.
    const bool full = node->children[0] || node->placements.size() >= LEAF_PLACEMENTS;
    // A placement covering more than a quarter of the node's area stays here even beyond the leaf
    // limit, since passing it down would mostly copy it into many nodes. In a node of 100 by 100,
    // an area of up to 2500 may go down.
    if (full && depth < MAX_DEPTH && Area(placement->bounds) <= Area(node->rect) / 4) {
        if (!node->children[0])
            Split(node, axis, depth);
        Distribute(node, placement, axis, depth);
    } else {
        node->placements.push_back(placement);
    }
}

// Fills the model's vertices once; a solid without any marks it empty.
void ComputeVertices(SolidModel* model) {
    if (model->verticesDone)
        return;
    model->verticesDone = true;
    // All solids append to one list, so a solid that yields nothing shows by the unchanged size.
    for (const Solid& solid : model->solids) {
        const size_t before = model->vertices.size();
        StSolidVertices(solid.planes.data(), uint32_t(solid.planes.size()), &model->vertices);
        if (model->vertices.size() == before)
            model->empty = true;
    }
}

// Finds the placement's extent on the map from its model's corner points. False leaves it out of
// the tree, and so out of all three blobs.
bool Bounds(Placement* placement) {
    SolidModel* model = placement->model;
    ComputeVertices(model);
    if (model->empty)
        return false;
    const StSource& s = placement->source;
    float rows[3][4];
    ModelPlacementRows(s.position, s.forward, s.up, s.scale, rows);
    // Starts inside out so that the first vertex sets all four sides; a model without vertices
    // would leave the infinities, which the finite test below rejects.
    MathRect b = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const auto& v : model->vertices) {
        // World z is not needed, as the tree divides the map in x and y alone.
        const double x = rows[0][0] * v[0] + rows[0][1] * v[1] + rows[0][2] * v[2] + rows[0][3];
        const double y = rows[1][0] * v[0] + rows[1][1] * v[1] + rows[1][2] * v[2] + rows[1][3];
        b = {std::min(b.x0, float(x)), std::min(b.y0, float(y)), std::max(b.x1, float(x)), std::max(b.y1, float(y))};
    }
    if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) || !std::isfinite(b.y1))
        return false;
    placement->bounds = b;
    return true;
}

void Put32(TArray<uint8_t>* out, uint32_t v) {
    uint8_t b[4];
    BytePutLe32(b, v);
    out->Add(b, 4);
}
void PutF(TArray<uint8_t>* out, float f) {
    uint32_t u;
    // Copies the bits unchanged, so the float is stored in the same byte order as the integers.
    memcpy(&u, &f, 4);
    Put32(out, u);
}

// Depth first, a node before its children, child 1 before child 0.
template <class Visit>
void Walk(Node* node, Visit visit) {
    // Visiting the parent first gives its children higher offsets in the tree blob, which StImport
    // demands. StBuild's passes share this order, so items are numbered as they are first met.
    visit(node);
    for (int c = 1; c >= 0; --c)
        if (node->children[c])
            Walk(node->children[c].get(), visit);
}

// The world-to-model rows: the inverse of the model-to-world rows, or
// those rows as they are when they cannot be inverted.
void InverseRows(const StSource& s, float out[3][4]) {
    float m[3][4];
    ModelPlacementRows(s.position, s.forward, s.up, s.scale, m);
    const double a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0],
                 h = m[2][1], k = m[2][2];
    const double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    if (!(det > 1e-8)) {
        memcpy(out, m, sizeof m);
        return;
    }
    const double inv[3][3] = {{(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det},
                              {(f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det},
                              {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}};
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col)
            out[r][col] = float(inv[r][col]);
        // The translation is undone after rotation and scale: with a scale of 2 and a position of
        // 10, the row becomes 0.5 * x - 5, which takes world 10 back to model 0.
        out[r][3] = float(-(inv[r][0] * m[0][3] + inv[r][1] * m[1][3] + inv[r][2] * m[2][3]));
    }
}

}  // namespace

// Null puts the file reader back. Meant to be called before StBuild, which reads each model's
// solids through it.
void StSetSolidReader(StSolidReader reader) {
    s_reader = reader ? reader : ReadModelSolids;
}

// Tries every set of three planes, finds the point where they meet and keeps it if it lies behind
// all the planes. A cube's 6 planes make 20 sets, of which 8 meet in a point: its corners. Where
// more than three planes meet, a corner appears several times, which does not alter the bounds
// taken from it.
void StSolidVertices(const std::array<float, 4> planes[], uint32_t count, std::vector<std::array<double, 3>>* out) {
    auto cross = [](const std::array<float, 4>& u, const std::array<float, 4>& v) {
        return std::array<double, 3>{double(u[1]) * v[2] - double(u[2]) * v[1],
                                     double(u[2]) * v[0] - double(u[0]) * v[2],
                                     double(u[0]) * v[1] - double(u[1]) * v[0]};
    };
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t j = i + 1; j < count; ++j)
            for (uint32_t k = j + 1; k < count; ++k) {
                const auto jk = cross(planes[j], planes[k]), ki = cross(planes[k], planes[i]),
                           ij = cross(planes[i], planes[j]);
                const double det = planes[i][0] * jk[0] + planes[i][1] * jk[1] + planes[i][2] * jk[2];
                // Sets with nearly parallel planes have no usable meeting point and would divide
                // by almost zero; the negation rejects NaN too.
                if (!(std::fabs(det) >= 0.01))
                    continue;
                // Cramer's rule: for the planes x = 1, y = 1 and z = 1, stored with a fourth value
                // of -1, the determinant is 1 and the point comes out as (1, 1, 1).
                std::array<double, 3> p;
                for (int c = 0; c < 3; ++c)
                    p[size_t(c)] = -(planes[i][3] * jk[size_t(c)] + planes[j][3] * ki[size_t(c)] +
                                     planes[k][3] * ij[size_t(c)]) /
                                   det;
                bool inside = true;
                for (uint32_t q = 0; q < count && inside; ++q)
                    inside = planes[q][0] * p[0] + planes[q][1] * p[1] + planes[q][2] * p[2] + planes[q][3] <= 0.01;
                // The tolerance keeps corners that rounding has put slightly outside one of the
                // very planes they were made from.
                if (inside)
                    out->push_back(p);
            }
}

// Props flagged PR_FLAG_NO_SIGHT are left out here, so they never reach the tree and cannot block
// a segment. The key goes along so that StSetState can find the placement later.
void StSourcesFromProps(const MapProps* props, TArray<StSource>* out) {
    TArray<PrPlacement> placements{64};
    PrExportPlacements(props, &placements);
    for (const PrPlacement& p : placements)
        if (!(p.flags & PR_FLAG_NO_SIGHT))
            out->Add({p.modelName, p.position, p.forward, p.up, p.scale, p.key});
}

void StBuild(const TArray<StSource>& sources, const MathRect& mapRect, TArray<uint8_t>* tree,
             TArray<uint8_t>* placementBlob, TArray<uint8_t>* models) {
    std::vector<std::unique_ptr<SolidModel>> solidModels;
    // Sized once and never grown: the tree keeps pointers into this vector, and a reallocation
    // would leave them dangling.
    std::vector<Placement> placements(sources.Count());
    for (uint32_t i = 0; i < sources.Count(); ++i) {
        const StSource& source = sources[i];
        // Names are compared without regard to case, so two spellings of one file share a model
        // and its solids are written once.
        auto found = std::find_if(solidModels.begin(), solidModels.end(),
                                  [&](const auto& m) { return !StrCmpI(m->name, source.modelName); });
        if (found == solidModels.end()) {
            auto model = std::make_unique<SolidModel>();
            model->name = source.modelName;
            std::vector<uint32_t> flags, counts;
            std::vector<std::array<float, 4>> planes;
            if (s_reader(source.modelName, &flags, &counts, &planes)) {
                // Added in 64 bits, so large counts cannot wrap round and slip past the comparison
                // with the planes at hand.
                uint64_t total = 0;
                for (uint32_t n : counts)
                    total += n;
                // Lists that disagree leave the model without solids.
                if (flags.size() != counts.size() || total > planes.size()) {
                    LogWrite(LOG_ERROR, "Sight: the solids of a model file do not match their plane counts");
                } else {
                    size_t next = 0;
                    for (size_t s = 0; s < flags.size(); ++s) {
                        // Cuts the flat plane list at a running position: counts of 6 and 4 give
                        // planes 0 to 5 and 6 to 9. The mask keeps the four ST_SOLID flag bits.
                        model->solids.push_back({flags[s] & 0xF, {planes.begin() + long(next),
                                                                  planes.begin() + long(next + counts[s])}});
                        next += counts[s];
                    }
                }
            }
            // Stored even when reading failed, so that a model without solids is not opened again
            // for each of its placements. The models are held by pointer and stay put while this
            // vector grows.
            solidModels.push_back(std::move(model));
            found = solidModels.end() - 1;
        }
        placements[i].model = found->get();
        placements[i].source = source;
    }

    Node root;
    root.rect = mapRect;
    root.split = (mapRect.x0 + mapRect.x1) / 2;
    // Placements without solids or usable bounds are passed over, and their models are not written
    // unless another placement in the tree uses them.
    for (Placement& placement : placements)
        if (!placement.model->solids.empty() && Bounds(&placement))
            Insert(&root, &placement, 0, 0);

    Walk(&root, [&](Node* node) {
        for (Placement* placement : node->placements) {
            SolidModel* model = placement->model;
            if (model->offset != UNSET)
                continue;
            // Offsets are counted from the start of the array, so the three output arrays must be
            // empty when StBuild is called.
            model->offset = models->Count();
            Put32(models, uint32_t(model->solids.size()));
            const uint32_t table = models->Count();
            // Reserves the table of solid offsets, filled in as each solid's place becomes known.
            // With two solids of 6 planes, the table takes bytes 4 to 11, the first solid starts
            // at 12 and, being 8 + 96 bytes long, puts the second at 116.
            models->SetCount(table + 4 * uint32_t(model->solids.size()));
            for (size_t s = 0; s < model->solids.size(); ++s) {
                Solid& solid = model->solids[s];
                solid.offset = models->Count();
                // The table is addressed by offset from a freshly fetched pointer, because
                // appending can move the array's storage.
                BytePutLe32(models->Ptr() + table + 4 * s, solid.offset);
                Put32(models, solid.flags);
                Put32(models, uint32_t(solid.planes.size()));
                for (const auto& plane : solid.planes)
                    for (float v : plane)
                        PutF(models, v);
            }
        }
    });
    Walk(&root, [&](Node* node) {
        for (Placement* placement : node->placements) {
            // A placement found in several nodes is written once, and the nodes repeat its index.
            if (placement->index != UNSET)
                continue;
            ASSERTMSG(placementBlob->Count() % ST_PLACEMENT_BYTES == 0,
                      "buffer->Count() % sizeof(StPlacement) == 0");
            ASSERTMSG(placement->model->offset != UNSET, "placement.model->byteOffset != (unsigned)-1");
            placement->index = placementBlob->Count() / ST_PLACEMENT_BYTES;
            // Needs the model offsets from the pass before. A record is this offset, twelve floats
            // of world-to-model rows and the key: 4 + 48 + 4 = 56 bytes.
            Put32(placementBlob, placement->model->offset);
            float rows[3][4];
            InverseRows(placement->source, rows);
            for (const auto& row : rows)
                for (float v : row)
                    PutF(placementBlob, v);
            Put32(placementBlob, placement->source.key);
        }
    });
    Walk(&root, [&](Node* node) {
        ASSERTMSG(node->offset == UNSET, "node->byteOffset == (unsigned)-1");
        node->offset = tree->Count();
        // Room for the two child offsets, which are not known yet because the children are written
        // later. Zero can stand for no child, as the root lies at offset 0 and is nobody's child.
        Put32(tree, 0);
        Put32(tree, 0);
        PutF(tree, node->split);
        // A node takes 16 bytes plus 4 per placement, so after a root with two placements the next
        // node starts at 24.
        Put32(tree, uint32_t(node->placements.size()));
        for (Placement* placement : node->placements) {
            ASSERTMSG(placement->index != UNSET, "node.models[i]->index != (unsigned)-1");
            Put32(tree, placement->index);
        }
    });
    // By now all nodes have their offsets, so the links can be filled in; absent children keep
    // their zeros.
    Walk(&root, [&](Node* node) {
        for (int c = 0; c < 2; ++c)
            if (node->children[c])
                BytePutLe32(tree->Ptr() + node->offset + 4 * c, node->children[c]->offset);
    });
}

bool StBloat(const MathRect& mapRect, uint32_t stripDataLength, const uint8_t stripData[], const MapProps* props,
             TArray<uint8_t>* buffer) {
    ASSERTMSG(stripData || !stripDataLength, "stripData || !stripDataLength");
    ASSERTMSG(buffer, "buffer");
    // The length is tested first, so the two header words are read only when they are there.
    if (stripDataLength < 8 || ByteGetLe32(stripData) != ST_SIGNATURE || ByteGetLe32(stripData + 4) != ST_VERSION) {
        LogWrite(LOG_ERROR, "Sight: the stripped line-of-sight header is wrong");
        return false;
    }
    const uint8_t* cursor = stripData + 8;
    if (!MsChunkRead(MAP_STAGE_STRIP, &cursor, stripData + stripDataLength, MS_CHUNK_TAG_END, nullptr)) {
        LogWrite(LOG_ERROR, "Sight: the stripped line-of-sight data has no end");
        return false;
    }
    if (!props)
        return false;
    TArray<StSource> sources{64};
    StSourcesFromProps(props, &sources);
    // The blobs are built apart from the output because each section header states its length
    // before the data. The output buffer is first touched after the last failing return, so a
    // false result leaves it as it was.
    TArray<uint8_t> tree{256}, placements{256}, models{256};
    StBuild(sources, mapRect, &tree, &placements, &models);
    // Signature and version are the same in both forms, so the checked header is copied as it
    // stands.
    buffer->Add(stripData, 8);
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 0, tree.Count(), nullptr, buffer);
    buffer->Add(tree.Ptr(), tree.Count());
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 1, placements.Count(), nullptr, buffer);
    buffer->Add(placements.Ptr(), placements.Count());
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 2, models.Count(), nullptr, buffer);
    buffer->Add(models.Ptr(), models.Count());
    MsChunkWriteBegin(MAP_STAGE_BLOAT, MS_CHUNK_TAG_END, 0, nullptr, buffer);
    return true;
}
