// The world objects' and effects' fuzz steps (see AvWorldFxFuzzTestUtil.h).
#include "Game/AgentView/AvWorldFxFuzzTestUtil.h"

#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvDecal.h"
#include "Game/AgentView/AvExplore.h"
#include "Game/AgentView/AvFootprint.h"
#include "Game/AgentView/AvFootprintCut.h"
#include "Game/AgentView/AvFootprintRing.h"
#include "Game/AgentView/AvGadget.h"
#include "Game/AgentView/AvItem.h"
#include "Game/AgentView/AvMannequin.h"
#include "Game/AgentView/AvMusic.h"
#include "Game/AgentView/AvProj.h"
#include "Game/AgentView/AvShadow.h"
#include "Game/AgentView/AvShadowSlots.h"
#include "Game/AgentView/AvStreak.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Turns a byte string into a random but repeatable run of calls on the views' world objects and
// effects, and reports whether their invariants held. AvWorldFxFuzzOneInput installs the world
// double and the mannequin hooks, starts the views, then lets a byte choose each step while Reader
// decodes that step's arguments. A step that breaks a rule clears ok, which ends the loop but not
// the clean-up, so the shut-down checks follow a full closing of shadows and views.
// AvWorldFxFuzzFound keeps byte strings for the same decoder, so they depend on its exact reading
// order.
constexpr uint32_t kMaxAgent = 64;

// Decodes arguments from the input without ever failing. Past the end U8 answers 0 and at stays
// equal to size, so a step cut short still completes. F32 then picks its case 0, so missing floats
// come out as NaN.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint32_t U8() { return at < size ? data[at++] : 0; }
    // Little-endian whatever the host: the bytes 01 02 00 00 give 0x0201 = 513. One read per
    // statement keeps the byte order fixed.
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= U8() << (8 * i);
        return v;
    }
    // The server's floats: special values as often as plain ones.
    float F32() {
        // The selector byte is followed by no byte, one byte or four, so floats differ in length.
        // Byte 5 followed by 0x80 gives 128 / 64 = 2; byte 3 followed by 2 gives -32.
        switch (U8() % 8) {
            case 0:
                return std::numeric_limits<float>::quiet_NaN();
            case 1:
                return std::numeric_limits<float>::infinity();
            case 2:
                return -std::numeric_limits<float>::infinity();
            case 3:
                return -float(U8()) * 16;
            case 4:
                return 1e30f;
            case 5:
                return float(U8()) / 64;
            case 6:
                return float(U32() % 6000);
            default: {
                // Raw bits reach what the other cases leave out, such as denormals and NaNs with
                // other payloads; memcpy reinterprets them without breaking the aliasing rules.
                const uint32_t bits = U32();
                float f;
                memcpy(&f, &bits, 4);
                return f;
            }
        }
    }
    // Items in braces are evaluated left to right, so x, y and z take their bytes in that order
    // with any compiler.
    MathVec3 Vec3() { return {F32(), F32(), F32()}; }
};

bool Finite(const MathVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The world is declared first and so destroyed last, after the slots and the ring; its destructor
// then leaves an empty table behind. The hooks have to be in place before AvInit starts the views.
bool AvWorldFxFuzzOneInput(const uint8_t* data, size_t size) {
    AvFakeWorld world;
    world.maxAgentId = kMaxAgent;
    world.Install();
    AvMannequinWorld mannequins;  // figures without models: the numbers are what is tried
    // A handle of 1 with a null model stands for a figure that was dressed but has nothing to
    // draw. Nothing is allocated, so undress has nothing to release.
    mannequins.dress = [](uint32_t, const MathVec3&, uint32_t, const uint32_t[], const uint32_t[],
                          const uint32_t[], HModel* model) -> uintptr_t {
        *model = nullptr;
        return 1;
    };
    mannequins.undress = [](uintptr_t) {};
    AvMannequinSetWorld(mannequins);
    AvShadowSetEnabled(true);
    AvInit(AV_MAP_GAME);
    Reader in{data, size};
    bool ok = true;
    std::vector<AvShadow*> shadows;
    // The silhouette slots follow the same shadows, from the same bytes.
    AvShadowSlots slots;
    // Parallel to shadows: slotIds[i] is the slot entry of shadows[i], so both lists must grow and
    // shrink at the same index.
    std::vector<uint32_t> slotIds;
    MathVec3 focus{};
    // Lives for the whole input rather than one step, so that later chunks meet a ring already
    // filled by earlier ones.
    AvFootprintRing ring;  // a square's ring fed with cut footprints
    // The selector alone uses up a byte, so the loop ends with the input; the cap of 2048 also
    // bounds the time a long input can take.
    for (unsigned step = 0; in.at < in.size && step < 2048 && ok; ++step) {
        switch (in.U8() % 15) {
            case 0: {
                // A launch's arc over any terrain profile (empty included).
                std::vector<MathVec3> samples(in.U8() % 6);
                for (MathVec3& s : samples)
                    s = in.Vec3();
                const MathVec3 start = in.Vec3(), end = in.Vec3();
                AvProjArc arc;
                // A refused fit is a valid answer and leaves arc unchecked; only an arc reported
                // as fitted has to be finite.
                if (AvProjFitArc(start, end, in.F32(), samples, &arc))
                    ok = Finite(arc.vel) && std::isfinite(arc.gravity);
                break;
            }
            case 1: {
                const uint32_t cls = in.U8();
                const float duration = in.F32();
                // With a null second argument no streak may come back, whatever the class and
                // duration.
                ok = AvStreakCreate(cls, nullptr, duration, in.U8(), in.U8() & 1) == nullptr;
                break;
            }
            case 2: {
                const uint32_t index = in.U8();
                const uint32_t count = in.U8() % 8;
                // Rows of eight hold any count, which is at most 7. All 96 bytes are read even for
                // a small count, so the length of this step does not depend on it.
                uint32_t words[3][8];
                for (auto& row : words)
                    for (uint32_t& w : row)
                        w = in.U32();
                AvMannequinSet(index, in.U32(), count, words[0], words[1], words[2]);
                break;
            }
            case 3:
                AvMannequinClear(in.U8());
                break;
            case 4: {
                const uint32_t index = in.U8();
                const MathVec3 pos = in.Vec3();
                AvMannequinSetPose(index, pos, {in.F32(), in.F32()});
                break;
            }
            case 5: {
                const uint32_t type = in.U8();
                // Every type byte must give a sound for both the drop and the pickup, unknown
                // types included.
                ok = AvItemDropSound(type) != 0 && AvItemPickupSound(type) != 0;
                break;
            }
            case 6: {
                // Gadget calls for agents without gadget views.
                const uint32_t agent = in.U32() % (kMaxAgent + 4);
                const float adjust[5] = {in.F32(), in.F32(), in.F32(), in.F32(), in.F32()};
                switch (in.U8() % 6) {
                    case 0:
                        AvGadgetActivate(agent, in.U8());
                        break;
                    case 1:
                        AvGadgetDeactivate(agent, in.U8());
                        break;
                    case 2:
                        AvGadgetLaunch(agent);
                        break;
                    case 3:
                        AvGadgetSetTint(agent, adjust);
                        break;
                    case 4:
                        AvGadgetSetParty(agent, in.U32());
                        break;
                    default:
                        AvGadgetDisable(agent, in.U8() & 1);
                        break;
                }
                break;
            }
            case 7:
                AvMusicSetSetting(in.U32() % 64);
                break;
            case 8: {
                const uint32_t agent = in.U8();
                // Three fixed keys are offered beside one from the input, because random bytes
                // would hardly ever form them. The fourth key's bytes are read even when another
                // key is chosen.
                const uint32_t keys[] = {0x363540B9, 0x31939CBB, 0x9D210D0E, in.U32()};
                const uint32_t key = keys[in.U8() % 4];
                AvMusicRecordEvent(agent, key, in.Vec3());
                break;
            }
            case 9: {
                // One dt drives the update, the render and the slots, and it may be NaN, infinite
                // or negative.
                const float dt = in.F32();
                AvUpdate(dt);
                std::vector<HGrModel> list;
                AvRender(dt, &list, nullptr, nullptr);
                AvDecalUpdate(in.F32());
                // Slots are handed out around focus, the last position a shadow was moved to, or
                // the origin before any move.
                slots.SortAndAssign(focus);
                slots.Step(dt);
                ok = slots.Silhouettes() <= 32;
                break;
            }
            case 10: {
                const uint32_t quality = in.U8();
                AvShadowSetQuality(quality);
                slots.SetQuality(quality);
                const float fade = AvShadowFade(in.F32());
                // Any quality byte up to 255 may be set, yet the getter must stay in range. A NaN
                // fade fails here too, since both comparisons with it are false.
                ok = AvShadowGetQuality() < AV_SHADOW_QUALITIES && fade >= 0 && fade <= 1;
                break;
            }
            case 11: {
                // At 16 shadows the size test stops the condition before its byte is read, so the
                // step goes straight to updating one.
                if (shadows.size() < 16 && (in.U8() & 1)) {
                    const MathVec3 pos = in.Vec3();
                    const bool priority = in.U8() & 1;
                    shadows.push_back(AvShadowCreate(nullptr, pos, priority));
                    slotIds.push_back(slots.Add(pos, priority, AvShadowTooBig(pos.x, pos.y)));
                } else if (!shadows.empty()) {
                    const size_t i = in.U8() % shadows.size();
                    AvShadow* s = shadows[i];
                    // Starts true so that an update which leaves the flag untouched fails as well:
                    // without a model nothing may be reported as drawn.
                    bool drawn = true;
                    const MathVec3 pos = in.Vec3();
                    slots.SetPos(slotIds[i], pos);
                    focus = pos;
                    AvShadowUpdate(s, nullptr, pos, in.U8(), in.F32(), in.F32(), &drawn);
                    AvShadowSetFadeRate(s, in.F32());
                    ok = !drawn;
                }
                break;
            }
            case 13: {
                // A footstep anywhere, and a quad of any corners cut and
                // laid in the ring: every index stays within its vertices.
                const MathVec3 foot = in.Vec3();
                AvFootprintAdd(AvAgentPoint{foot.x, foot.y, in.U8() % 3, in.U8()}, foot, {in.F32(), in.F32()},
                               in.F32(), in.U8());
                AvFootprintPiece quad;
                for (int i = 0; i < 4; ++i)
                    quad.push_back({{in.F32(), in.F32()}, {in.F32(), in.F32()}});
                std::vector<AvFootprintPiece> pieces;
                if (AvFootprintCut(quad, &pieces)) {
                    std::vector<AvFootprintVertex> vertices;
                    std::vector<uint16_t> indices;
                    for (const AvFootprintPiece& piece : pieces) {
                        // Stops before a piece that would pass the chunk's limit, so what is
                        // handed to the ring is at most one chunk of whole pieces.
                        if (vertices.size() + piece.size() > AV_FOOTPRINT_CHUNK_VERTICES)
                            break;
                        // The fan is made before its vertices are pushed, so the current size is
                        // the index of its first corner. After a piece of four corners the next
                        // fan starts at 4.
                        AvFootprintFan(uint32_t(piece.size()), uint16_t(vertices.size()), &indices);
                        for (const AvFootprintCorner& c : piece)
                            vertices.push_back({{c.p.x, c.p.y, 0}, {}, {}, {}, c.uv.x, c.uv.y});
                    }
                    ring.Add(vertices, indices);
                }
                // Checked after every step of this kind, even when the cut gave nothing, over all
                // the ring holds and not just the newest chunk.
                for (uint16_t i : ring.Indices())
                    ok = ok && i < ring.Vertices().size();
                ok = ok && ring.Vertices().size() <= AV_FOOTPRINT_CHUNK_VERTICES;
                break;
            }
            case 14: {
                // The grid is set up only on an odd byte, so marking also runs before any set-up
                // and after repeated ones.
                if (in.U8() & 1)
                    AvExploreInit({in.F32(), in.F32(), in.F32(), in.F32()});
                AvMapMarkExplored({in.F32(), in.F32()});
                uint32_t sides[2] = {};
                const uint16_t* cells = AvGetExploreGrid(sides);
                // A grid pointer and a non-empty size must come together. The sides start at 0, so
                // a call that writes nothing must also return null.
                ok = (cells != nullptr) == (sides[0] * sides[1] != 0) && sides[0] <= AV_EXPLORE_MAX_SIDE &&
                     sides[1] <= AV_EXPLORE_MAX_SIDE;
                break;
            }
            default: {
                if (!shadows.empty()) {
                    const size_t i = in.U8() % shadows.size();
                    // Only selector 12 gets here. The shadow is closed while its pointer is still
                    // listed, then both lists drop index i to stay paired.
                    AvShadowClose(shadows[i]);
                    shadows.erase(shadows.begin() + long(i));
                    slots.Remove(slotIds[i]);
                    slotIds.erase(slotIds.begin() + long(i));
                }
                AvShadowLight light;
                light.r = uint8_t(in.U8());
                light.intensity = in.F32();
                light.shadowOffset = in.F32();
                const uint32_t color = AvShadowColor(light, in.F32());
                // The top byte is the alpha, which must be opaque for any light, a NaN intensity
                // included.
                ok = (color >> 24) == 0xff;
                break;
            }
        }
    }
    // Mannequin steps use indices up to 255, so any figure accepted past 63 shows up here. This is
    // asked before AvShutdown, while the state the steps built still stands.
    for (uint32_t n = 64; n < 256 && ok; ++n)
        ok = !AvMannequinExists(n);
    for (AvShadow* s : shadows)
        AvShadowClose(s);
    AvShutdown();
    // Leaks can be counted only after the shut-down; the double is still alive then and holds the
    // overlay records.
    ok = ok && AvStreakLiveCount() == 0 && world.OpenOverlays() == 0;
    // These settings outlive the call, so they are put back for the next input to start from the
    // same state.
    AvShadowSetEnabled(false);
    AvShadowSetQuality(AV_SHADOW_DEFAULT_QUALITY);
    AvMannequinSetWorld(AvMannequinWorld{});
    return ok;
}

// The entries mean something only through Reader and the step switch. Renumbering a case or
// changing how many bytes a step reads makes them try something else. The list is built on the
// first call and the reference stays good afterwards.
const std::vector<std::vector<uint8_t>>& AvWorldFxFuzzFound() {
    static const std::vector<std::vector<uint8_t>> found = {
        // A launch from a start with a NaN coordinate: the fitted arc's
        // direction, and so its velocity, came out NaN.
        {0x01, 0x40, 0x01, 0x00, 0x00, 0x00, 0xc3, 0x00, 0x00, 0x00, 0x01, 0x00, 0x67, 0xcd, 0xf4, 0xf5,
         0x9e, 0xf5, 0xf5, 0xf5, 0xd5, 0xf1, 0xf5, 0xc8, 0xf5, 0xf5, 0xf5, 0xb1, 0x0a, 0xf0, 0xfd, 0xf5,
         0xf5, 0xf5, 0xc6, 0xc6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    };
    return found;
}
