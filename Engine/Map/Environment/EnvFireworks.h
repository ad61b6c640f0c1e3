// A fireworks show: while it runs, launchers fire flashes, shells that rise
// on a trail of smoke and burst into a sphere of sparks, and shells that
// burst into a flash and a ring of sparks, all as camera-facing particles
// in four batches (one model of four submodels). One scene light, the flash
// light, takes the colour and direction of the particle that carries it.
// The show lies around the origin: the map draws it under a view centred
// horizontally on the eye, so it stays around the viewer.
//
// The random draws are GrRand's and the thread generator's (RandGetFloat),
// so a seeded run repeats. Without a graphics device (tests, benchmarks)
// the show builds its quads and keeps the flash light's values but makes
// no device objects. Game thread only.
#pragma once

#include "Engine/Map/Environment/EnvRecord.h"
#include "Engine/Map/Environment/EnvSkyDome.h"

#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Sound/Snd.h"

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TArray.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t FW_BATCHES = 4;
constexpr uint32_t FW_LAUNCHERS = 3;
// Objects live at once, program-wide, must stay below this.
constexpr uint32_t FW_OBJECT_LIMIT = 20;
constexpr float FW_FLIGHT_TIME = 1.0f;
constexpr float FW_LAUNCH_RADIUS = 14036.0f;

struct FwParticle {
    MathVec3 position;  // up is -z
    MathVec3 velocity;
    MathVec3 acceleration;
    float age;
    float lifetime;
    float startSize, endSize;
    uint32_t color;  // ARGB
    uint32_t flash;  // 1 while this particle carries the flash light
    float fadeIn;    // fractions of the lifetime
    float hold;
};

struct EnvFireworks;

class FwObject {
public:
    explicit FwObject(EnvFireworks* show);
    virtual ~FwObject();
    FwObject(const FwObject&) = delete;
    FwObject& operator=(const FwObject&) = delete;
    // False once the object is done.
    virtual bool Update(float seconds) = 0;

protected:
    EnvFireworks* m_show;
};

// One flash at a random point of the sky, then done.
class FwFlash : public FwObject {
public:
    using FwObject::FwObject;
    bool Update(float seconds) override;
};

// A shell rising from the ground under its burst point for the flight
// time, leaving a trail, then bursting.
class FwShell : public FwObject {
public:
    explicit FwShell(EnvFireworks* show);
    bool Update(float seconds) override;
    float Clock() const { return m_clock; }

protected:
    virtual void Burst() = 0;
    MathVec3 m_start, m_end;
    float m_clock = 0, m_trail = 0;
};

// Bursts into a flash and a ring of sparks.
class FwRingShell : public FwShell {
public:
    using FwShell::FwShell;

private:
    void Burst() override;
};

// Bursts into a sphere of sparks.
class FwBurstShell : public FwShell {
public:
    using FwShell::FwShell;

private:
    void Burst() override;
};

struct FwBox {
    MathVec3 min, max;
};

struct EnvFireworks {
    HGrDynaset dynasets[FW_BATCHES] = {};
    std::vector<std::unique_ptr<FwObject>> objects;
    HGrLight flash = nullptr;
    bool flashActive = false;
    // What the flash light holds (also without a device).
    MathVec3 flashDir = {0, 0, 1};
    EnvColor flashColor = {0, 0, 0, 0};
    float flashIntensity = 0;
    HGrModel model = nullptr;
    float timers[FW_LAUNCHERS] = {};
    std::vector<FwParticle> batches[FW_BATCHES];
    HSound sound = nullptr;
    uint32_t palette = 0;
    // The quads of the last update, and each batch's bounds.
    std::vector<EnvSkyVertex> vertices[FW_BATCHES];
    std::vector<uint16_t> indices[FW_BATCHES];
    FwBox bounds[FW_BATCHES] = {};
};

// textures: the four batches' texture names (null for none); sound may be
// null. Any palette but 0 is the second.
EnvFireworks* FwCreate(const char16_t* const textures[FW_BATCHES], const char16_t sound[], uint32_t palette);
void FwDestroy(EnvFireworks* show);
// Launches, moves and retires; rebuilds every batch's quads facing the
// unit view direction.
void FwUpdate(EnvFireworks* show, float seconds, const MathVec3& viewDir);
void FwAppendModel(EnvFireworks* show, TArray<HGrModel>* list);
// Appends a copy to the batch; one that wants the flash light gets it when
// no other particle carries it.
void FwAddParticle(EnvFireworks* show, uint32_t batch, const FwParticle& particle, bool wantsFlash);
// Ages and moves every particle, retiring those past their lifetime.
void FwIntegrate(EnvFireworks* show, float seconds);

// Objects alive now, program-wide.
uint32_t FwLiveObjects();
// The alpha ramp at life fraction n: rising over fadeIn, full over hold,
// then falling to 0 at the end.
float FwAlphaRamp(float n, float fadeIn, float hold);
// A direction from three draws of 0 to 32767 (for z, y, x); (0, 0, -1)
// when it is shorter than 0.1.
MathVec3 FwDirFromDraws(uint32_t z, uint32_t y, uint32_t x);
MathVec3 FwRandomDir();
// A point of the launch sphere's southern upper quarter.
MathVec3 FwRandomLaunch();
// Colour index (0 to 5) of the show's palette.
uint32_t FwPaletteColor(uint32_t palette, uint32_t index);
