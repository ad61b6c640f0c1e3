// The content kit's model writer: a model described in a readable text file
// under Content/Models (or built in code by a test) written as the compact
// model file that the file servers deliver and the client expands. The
// encoders mirror the client's decoders; the same description always gives
// the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ContentModelVertex {
    float pos[3] = {0, 0, 0};
    float normal[3] = {0, 0, 1};
    float tangent[3] = {1, 0, 0};
    float bitangent[3] = {0, 1, 0};
    float uv[8][2] = {};
};

struct ContentModelGeoset {
    uint32_t flags = 0;  // compact geoset flags (0x2, 0x4, 0x8, 0x10, 0x20)
    int16_t material = 0;
    uint32_t texSets = 1;
    std::vector<ContentModelVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> groupVertices;
    std::vector<uint8_t> groupTransforms;
    std::vector<uint8_t> transformIndices;
    std::vector<std::array<uint32_t, 3>> seams;  // vertex, key 1, key 2
};

struct ContentModelCollision {
    uint32_t lead = 0;  // the leading word of a secondary collision geoset
    std::vector<uint16_t> indices;
    std::vector<float> positions;  // 3 per vertex
};

struct ContentModelShader {
    uint16_t texFlags = 0;
    int8_t texArray = 0;
    uint32_t hash = 0;
    uint8_t op = 0;
    uint8_t texIndex = 0;
    uint8_t blit = 0;
};

struct ContentModelLayered {
    uint8_t blend = 0;
    uint8_t shading = 0;
    uint32_t value = 0;
    uint8_t pixelShader = 0;
    std::vector<ContentModelShader> shaders;
};

// A binary material: a material file of the model's list with its texture
// slots, constants and texture-transform (UV animation) slots.
struct ContentModelBinarySlot {
    uint16_t texFlags = 0;
    uint8_t texIndex = 0;
    uint8_t blit = 0;
};
struct ContentModelBinaryConst {
    uint32_t value1 = 0, value2 = 0;
    std::string name;
};
struct ContentModelBinary {
    uint8_t blend = 0;
    uint8_t materialFile = 0;  // index into the model's material files
    uint32_t value = 0;
    std::vector<ContentModelBinarySlot> slots;
    std::vector<ContentModelBinaryConst> consts;
    std::vector<std::pair<uint32_t, uint32_t>> transforms;
};

// A cloth record in its compact form, given as its fields.
struct ContentModelCloth {
    std::vector<uint32_t> groupTransforms;  // transform count per group
    std::vector<uint32_t> transforms;
    uint32_t material = 0;
    uint8_t flags = 0;
    float gravity = 1;
    uint8_t rigidness = 4;
    uint8_t bend = 0;
    uint8_t texSets = 1;
    uint16_t lockCount = 0;
    std::vector<uint32_t> vertexGroups;
    std::vector<float> vertices;  // 3 + 2 * texSets floats per vertex
    std::vector<uint16_t> indices;
    std::vector<std::array<uint8_t, 36>> colliders;
    std::vector<std::pair<uint16_t, uint8_t>> softLocks;
};

struct ContentModelGeometry {
    bool present = false;
    uint32_t sectionFlags = 0;  // extra flags (0x1 group component); the rest follows the content
    uint32_t modelSignature = 0, visSignature = 0, classFlags = 0;
    float cost1 = 0, cost2 = 0;
    uint32_t blit = 0;
    std::vector<std::array<uint8_t, 28>> lights;
    std::vector<ContentModelLayered> layered;
    std::vector<ContentModelBinary> binary;
    std::vector<ContentModelGeoset> geosets;
    std::vector<ContentModelCollision> collisions;
    std::vector<ContentModelCollision> collisions2;
    std::vector<ContentModelCloth> cloths;
    // Clouds: the emitter block as it is stored, with its counts.
    uint32_t clouds = 0, emitters = 0, obstacles = 0;
    std::vector<uint8_t> emitterBlock;
    // Lightning systems (each followed in the file by its sources and
    // targets, in system order) and streak systems with their emitters, as
    // stored (layouts in Engine/Model/MdlEffectRecords.h).
    std::vector<std::array<uint8_t, 48>> lightningSystems;
    std::vector<std::array<uint8_t, 24>> lightningSources;
    std::vector<std::array<uint8_t, 16>> lightningTargets;
    std::vector<std::array<uint8_t, 16>> streakSystems;
    std::vector<std::array<uint8_t, 84>> streakEmitters;
    std::vector<std::vector<std::array<uint32_t, 2>>> visGroups;  // {object type, object index}
};

struct ContentModelKey {
    uint32_t time = 0;
    float v[3] = {0, 0, 0};
};
struct ContentModelRotationKey {
    uint32_t time = 0;
    uint16_t angle[3] = {32767, 32767, 32767};  // words of Rx, Ry, Rz
};
struct ContentModelTransform {
    float pivot[3] = {0, 0, 0};
    uint32_t flags = 0;
    std::vector<ContentModelKey> positions;
    std::vector<ContentModelRotationKey> rotations;
    std::vector<ContentModelKey> scales;
};
struct ContentModelSequence {
    uint32_t id = 1;
    int32_t start = 0, end = 0;
    uint8_t firstMark = 0, endMark = 0;
    int32_t loop = 0;
    float value = 0;
};
struct ContentModelSound {
    int32_t time = 0;
    uint32_t sequenceId = 0;
    uint8_t occurrence = 0;
    uint8_t path = 0;
    float volume = 1;
    int16_t pos[3] = {0, 0, 0};
};

// An attachment point of the skeleton: its key and numbers are whole words
// (keys are hashes that use all 32 bits), its position floats.
struct ContentModelActionPoint {
    uint32_t key = 0;
    float x = 0, y = 0, z = 0;
    uint32_t transform = 0, vis = 0;
};

struct ContentModelSkeleton {
    bool present = false;
    uint32_t flags = 0;  // 0x1 composited, 0x2/0x4 impostor; section flags follow the content
    uint32_t modelSignature = 0, visSignature = 0, classFlags = 0;
    float impostorDistance = 0;
    uint32_t value36 = 0;
    float value40 = 0;
    std::vector<std::array<float, 4>> cylinders;  // axis, radius, top, bottom
    std::vector<ContentModelActionPoint> actionPoints;
    uint32_t depth = 1;
    std::vector<ContentModelTransform> transforms;
    std::vector<std::pair<uint32_t, uint8_t>> marks;
    std::vector<ContentModelSequence> sequences;
    std::vector<ContentModelSound> sounds;
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> visTracks;  // group word, key times
};

// A point of the model's collision outline: its flags, the group it
// belongs to (0 none), and for a portal edge its portal number and the group
// on the portal's other side.
struct ContentModelOutlinePoint {
    uint8_t flags = 0, group = 0, portal = 0, otherGroup = 0;
    float x = 0, y = 0, z = 0;
};

struct ContentModel {
    std::string name;
    uint32_t fileId = 0;
    uint32_t type = 2;
    ContentModelGeometry geometry;
    ContentModelSkeleton skeleton;
    std::vector<std::u16string> textures, sounds, materialFiles, spawnFiles, animFiles;
    std::vector<uint8_t> extra;  // chunk 3006 payload after its version word (empty: none)
    std::vector<ContentModelOutlinePoint> pathPoints;  // the collision outline
    // Convex solids: a flag word and the planes {nx, ny, nz, d} whose inside
    // is n . p + d <= 0.
    std::vector<std::pair<uint32_t, std::vector<std::array<float, 4>>>> collisionPlanes;
    std::vector<uint8_t> picture;       // image bytes of chunk 4003 (type 5)
    std::vector<uint8_t> pictureExtra;  // chunk 4010 payload
};

// The compact model file of a description. False with a reason when a
// field cannot be written (a count past its field, a time going back).
bool ContentModelWrite(const ContentModel& model, std::vector<uint8_t>* bytes, std::string* error);

// Reads one model's text description. False with "line N: reason".
bool ContentModelParse(const std::string& text, ContentModel* model, std::string* error);

// Every "*.model" file of a folder, in name order.
bool ContentModelCollect(const std::string& folder, std::vector<ContentModel>* models, std::string* error);

// Shape helpers shared by the text form and tests.
void ContentModelAddBox(ContentModelGeoset* geoset, float sx, float sy, float sz);
// A box between two opposite corners.
void ContentModelAddBoxBetween(ContentModelGeoset* geoset, const float corner0[3], const float corner1[3]);
void ContentModelAddGrid(ContentModelGeoset* geoset, uint32_t nx, uint32_t ny, float size, float bump);
// A cloth sheet of nx x ny cells in the x-z plane hanging from its top row,
// which is locked; one texture set.
ContentModelCloth ContentModelSheet(uint32_t nx, uint32_t ny, float size);
// A lightning system with one source on action point `from` (a disc of
// size 0, a bolt every 50 ms) and one target on `to`.
struct ContentModelLightning {
    uint32_t from = 0, to = 1;
    uint32_t flags = 0, material = 0, segments = 8;
    float lifeMin = 0.2f, lifeMax = 0.3f, halfWidth = 2, jitter = 0;
};
void ContentModelAddLightning(ContentModelGeometry* geometry, const ContentModelLightning& lightning);
// A streak system (on a part transform, -1 the model root) with one
// emitter whose edges are action points a and b.
struct ContentModelStreak {
    uint32_t a = 0, b = 1;
    uint32_t material = 0, flags = 0, colorTrack = 0;
    int32_t transform = -1;
    float life = 0.5f, dropPeriod = 0.05f, textureRepeats = 1;
};
void ContentModelAddStreak(ContentModelGeometry* geometry, const ContentModelStreak& streak);
// A tiny uncompressed 24-bit TGA image.
std::vector<uint8_t> ContentModelTestImage(uint32_t width, uint32_t height);
