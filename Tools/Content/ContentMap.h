// The content kit's map writer: a map described in a readable text file
// under Content/Maps written as the stripped map file that the file servers
// deliver and the client bloats on download. The payload writers mirror the
// client's readers; the same description always gives the same bytes.
#pragma once

#include "Engine/Map/Zones/ZnDataStrip.h"

#include <cstdint>
#include <string>
#include <vector>

struct ContentMapStart {
    int32_t x = 0, y = 0;
    int8_t angle = 0;  // code: angle = code * pi / 127
    uint32_t value = 0;
};

struct ContentMapLight {
    int32_t x = 0, y = 0, z = 0;
    uint32_t nearRange = 0, farRange = 0;
    uint8_t colour[3] = {0, 0, 0};  // b, g, r
    uint8_t intensity = 128;        // code: intensity = code * 0.234375 - 30
};

// One terrain chunk's visibility heights: 256 block codes, each block's
// height code * scale + base (0: unchanged).
struct ContentMapVisBlock {
    uint32_t chunkX = 0, chunkY = 0;
    float base = 0, scale = 1;
    std::vector<uint8_t> codes;  // 256
};

struct ContentMapPoint {
    int32_t x = 0, y = 0;
    uint8_t flags = 0;
};

struct ContentMapLocation {
    float x = 0, y = 0;
    uint8_t angle = 0;   // code: angle = code * 2 pi / 256
    uint16_t value = 0;  // code: value = code * 0.99998...
};

struct ContentMapEmitter {
    uint16_t sound1 = 0xFFFF, sound2 = 0xFFFF;  // dependency indices, 0xFFFF none
    int32_t x = 0, y = 0;
    uint32_t r1 = 0, r2 = 0, r3 = 0;
};

// A chain of the Shore chunk: the surf along a coastline.
struct ContentMapShore {
    bool loop = false;
    float z = 0;      // height over the water
    float alpha = 1;  // opacity at the shoreline, 0 to 1
    float frequency = 0;
    std::u16string texture;
    std::vector<float> xy;  // x, y pairs, at least two points
};

struct ContentMapCube {
    float x = 0, y = 0, z = 0;
    uint32_t flags = 0;
    uint32_t argb = 0xFF808080;  // every texel of every face
    uint32_t size = 4;           // face side in texels
};

// The Environment chunk: the map's global record (fog, light, sky, wind)
// and circle zones with records of their own, each group a record of its
// table (record 0 of each table is the unset one); names are positions in
// `names`, the chunk's dependency list.
struct ContentMapEnvRecord {
    bool fog = false, light = false, sky = false, wind = false, water = false, cloud = false;
    // The cloud layer: opacity and terrain fade codes (/ 256), altitude,
    // tiling code (1 + code x 15 / 256 repeats), drift code (/ 256) and
    // texture (a name position, 0xFFFF none).
    uint8_t cloudOpacity = 0, cloudFade = 0;
    uint32_t cloudAltitude = 1600;
    uint8_t cloudTiling = 0, cloudDrift = 0;
    uint16_t cloudTexture = 0xFFFF;
    uint8_t fogColour[3] = {0, 0, 0};  // b, g, r
    uint32_t fogStart = 5000, fogEnd = 15000;
    int32_t hazeStart = -1000, hazeEnd = -1000;
    uint8_t light1[3] = {0, 0, 0}, intensity1 = 179;  // codes: intensity = code / 256
    uint8_t light2[3] = {0, 0, 0}, intensity2 = 205;
    uint16_t ramp = 0xFFFF, clouds = 0xFFFF, sun = 0xFFFF;  // name positions, 0xFFFF none
    uint8_t sunSize = 0, hazeHeight = 0;  // codes / 256
    uint16_t rotation[2] = {32768, 32768};  // code: radians per 32 s = code / 32768 - 1
    uint8_t windValues[4] = {0, 0, 0, 0};   // azimuth, elevation, gust, speed codes
    // The water: kind (0 to 3), reflection flags (bits 0 to 2), then level,
    // wave amplitude, noise scale, perturbation strength and scroll, pattern
    // scale and scroll, fresnel, specular and specular size; absorption and
    // pattern colours (ARGB); pattern and perturbation textures (name
    // positions, 0xFFFF none).
    uint8_t waterKind = 0, waterFlags = 0;
    float waterValues[10] = {};
    uint32_t waterColour[2] = {0, 0};
    uint16_t waterTexture[2] = {0xFFFF, 0xFFFF};
};

struct ContentMapEnvZone {
    int32_t x = 0, y = 0;
    uint32_t inner = 0, outer = 0;
    ContentMapEnvRecord record;
};

struct ContentMapEnvTag {
    uint16_t tagId = 0;
    uint16_t zone = 0xFFFF;  // a zone's position, 0xFFFF the global zone
    bool disabled = false;   // left out of blending; only a fade's source
};

// The global record is the base; the sun's angle counts only there.
struct ContentMapEnvironment : ContentMapEnvRecord {
    std::vector<std::u16string> names;
    uint8_t sunAngle = 32;  // code: angle = code * 2 pi / 256
    std::vector<ContentMapEnvZone> zones;
    std::vector<ContentMapEnvTag> tags;
};

// A placed model of the Props chunk (the stripped record of its Part).
struct ContentMapProp {
    std::u16string model;  // the model's file name, 0x... a file id
    float position[3] = {0, 0, 0};
    uint8_t angles[3] = {0, 0, 0};  // codes: angle = code * 2 pi / 256
    uint8_t scaleCode = 127;        // scale = code * 255 / 32768 + 1 / 128
    uint8_t flags = 0;
    bool keyed = false;
    uint16_t key = 0;
    std::u16string texture;  // empty: the model's own
    std::vector<std::pair<int16_t, int16_t>> outline;
};

struct ContentMap {
    std::string name;
    uint32_t fileId = 0;
    float rect[4] = {-3072, -3072, 3072, 3072};
    uint32_t paramFlags = 0x3000000;
    uint32_t paramValues[4] = {0, 0, 0, 0};
    bool mission = false;
    float previewEye[3] = {0, 0, -7000};
    float previewTarget[3] = {0, 1, 0};
    std::vector<ContentMapStart> starts[3];
    std::vector<ContentMapLight> lights;
    bool visData = false;
    float visOffset = 240.0f;
    std::vector<ContentMapVisBlock> visBlocks;
    std::vector<std::vector<ContentMapPoint>> polygons;
    std::vector<ContentMapLocation> locations[2];
    std::vector<std::u16string> sounds;  // the sound chunk's dependency list
    bool sound = false;
    uint16_t ambient[2] = {0xFFFF, 0xFFFF};
    std::vector<ContentMapEmitter> emitters;
    std::vector<ContentMapCube> cubes;
    std::vector<ContentMapProp> props;
    bool environment = false;
    ContentMapEnvironment env;
    // The Water chunk: version 1 and the reflection quality (0 low, 1 high).
    bool water = false;
    uint8_t waterQuality = 1;
    // The Shore chunk's chains; its dependency list names their textures.
    std::vector<ContentMapShore> shores;
    // The terrain: the section's name (Content/Maps/<name>.terrain), and what
    // ContentMapCollect built from it: the stripped payload, its rectangle
    // and its tiles' texture names.
    std::string terrain;
    std::vector<uint8_t> terrainStripped;
    float terrainRect[4] = {};
    std::vector<std::string> terrainTiles;
    // The stripped Path chunk over the start points of list 0, with the
    // checksum the client's own build gives the map (its complement when
    // pathWrong, for a map the client must find out of step).
    bool path = false;
    bool pathWrong = false;
    // The PathEngine chunk: the ground map of the built path data as the
    // path-finder bridge's ground mesh, at this altitude.
    bool groundMesh = false;
    int32_t groundMeshAltitude = 0;
    // The Zones chunk: definitions, ground-cover textures and zone polygons
    // (no chunk when there are no zones).
    ZnStripPayload zones;
};

// The stripped map file (container type 3): the header, the parameters with
// their values scrambled for the file's own file-id path, and a chunk for
// each part the description has. False with a reason when the description
// cannot be a map (a rectangle that is not whole chunks, say).
bool ContentMapWrite(const ContentMap& map, std::vector<uint8_t>* bytes, std::string* error);
// Parses a description; false with "line N: reason".
bool ContentMapParse(const std::string& text, ContentMap* map, std::string* error);
// Builds the map's terrain section from the folder (the "terrain" statement's
// <name>.terrain); false with a reason.
bool ContentMapLoadTerrain(const std::string& folder, ContentMap* map, std::string* error);
// Every "*.map" of a folder, in name order, with their terrains built.
bool ContentMapCollect(const std::string& folder, std::vector<ContentMap>* maps, std::string* error);

// The run-length code of 256 visibility block codes, as the client decodes
// it: a code equal to the one before it is followed by a count of further
// blocks with the same code.
std::vector<uint8_t> ContentMapVisRle(const std::vector<uint8_t>& codes);
// A DDS cube image of six faces of side size, every texel argb.
std::vector<uint8_t> ContentMapCubeImage(uint32_t size, uint32_t argb);
