// The records of the impostor system shared by the impostors
// (MdlImpostor.cpp) and their pictures and sheets (MdlImpostorSheet.cpp).
#pragma once

#include "Engine/Gr/GrMaterial.h"
#include "Engine/Model/MdlImpostor.h"

#include <memory>
#include <vector>

enum : uint32_t {
    IMP_STATUS_NOT_AVAILABLE = 0,
    IMP_STATUS_AVAILABLE = 1,
};

struct MdlImpostorRecord {
    HGrModel grImpostor = nullptr;
    HGrMaterial material = nullptr;  // on the quad, not owned
    uint32_t numAngles = MODEL_IMPOSTOR_ANGLES;
    uint32_t alpha = 0;
    uint32_t targetId = 0;
    MathVec3 position{0, 0, 0};
    int32_t lastTime = -1;
    int32_t fade = -1;
    float tiltA[4] = {0, 0, 0, 1}, tiltB[4] = {0, 0, 0, 1};
    uint32_t index = 0;
    bool free = false;
};

struct MdlImpostorTarget {
    MathVec3 camera{0, 0, 0};
    int32_t requestTick = 0;
    uint32_t requests = 0;
    uint32_t width = 0, height = 0;
    HGrMaterial mtl = nullptr;
    int32_t sheet = -1;  // the sheet holding its rectangle, -1 none
    uint32_t cellX = 0, cellY = 0;
    uint32_t status = IMP_STATUS_NOT_AVAILABLE;
    float rect[4] = {0, 0, 0, 0};  // uMin, vMin, uMax, vMax
    int32_t mostFaded = 0;
};

struct MdlImpostorSet {
    ModelGeometry* geometry = nullptr;
    ModelSkeleton* skeleton = nullptr;
    uint32_t directionClass = 0;
    uint32_t impostorFlags = 0;
    uint32_t binaryOnly = 0;
    uint32_t count = 0;
    uint32_t index = 0;
    uint32_t numAngles = MODEL_IMPOSTOR_ANGLES;
    MathVec3 position{0, 0, 0}, facing{0, 1, 0};
    float view[4] = {0, 0, 0, 0};
    float farDepth = 1;
    MdlImpostorTarget targets[MODEL_IMPOSTOR_ANGLES];
    bool free = false;
};

struct MdlImpostorState {
    std::vector<std::unique_ptr<MdlImpostorRecord>> impostors;  // [0] a dummy
    std::vector<std::unique_ptr<MdlImpostorSet>> sets;          // [0] a dummy
    std::vector<uint32_t> freeImpostors, freeSets;
};
MdlImpostorState& MdlImpostors();

// Sheets (MdlImpostorSheet.cpp).
bool MdlImpostorTargetFits(const MdlImpostorSet& set, uint32_t angle);
bool MdlImpostorAllocTarget(MdlImpostorSet& set, uint32_t angle);
void MdlImpostorFreeTarget(MdlImpostorSet& set, uint32_t angle);
void MdlImpostorRenderTarget(MdlImpostorSet& set, uint32_t angle);
void MdlImpostorSheetsBack();
// The material a quad shows while its picture is missing.
HGrMaterial MdlImpostorDummyMaterial();
