// The agent view's base class: the visual counterpart of one agent of the
// client's simulation. It follows the agent's point and facing every frame,
// stands on the ground, fades out beyond 4750 from the camera (gone beyond
// 5000), answers picking rays, carries the selection ring and sends its
// label to the user interface. Character, gadget and item views derive from
// it; the manager (AvManager.h) owns every view.
//
// Game thread only.
#pragma once

#include "Engine/Gr/GrBound.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Services/Partition.h"
#include "Engine/Text/Text.h"
#include "Game/AgentView/AvWorld.h"

#include <cstdint>
#include <vector>

// View kinds: characters (the sum of the allegiance bits), gadgets, items.
enum : uint32_t {
    AV_KIND_CHAR = 219,
    AV_KIND_GADGET = 512,
    AV_KIND_ITEM = 1024,
};

// View flags.
enum : uint32_t {
    AV_FLAG_NO_GROUND = 0x1,
    AV_FLAG_DRAWN = 0x2,
    AV_FLAG_KEEP_OPACITY = 0x4,
    AV_FLAG_UNDER_RAY = 0x8,
    AV_FLAG_MOUSE_OVER = 0x10,
    AV_FLAG_NEAR = 0x20,
    AV_FLAG_GROUND_ALIGN = 0x40,
    AV_FLAG_TARGET = 0x80,
    AV_FLAG_SECOND_TARGET = 0x100,
    AV_FLAG_HIDDEN = 0x200,
    AV_FLAG_LABEL = 0x400,
    AV_FLAG_NO_NEAR_LABEL = 0x800,
    AV_FLAG_NEAR_LABEL = 0x1000,
    AV_FLAG_TURN_POS = 0x2000,
    AV_FLAG_TURN_NEG = 0x4000,
};

// UI broadcasts of the views.
enum : uint32_t {
    AV_MSG_AGENT_CREATED = 0x10000007,
    AV_MSG_AGENT_DESTROYED = 0x10000008,
    AV_MSG_FLOAT_TEXT = 0x1000000d,
    AV_MSG_FLOAT_NUMBER = 0x1000000f,
    AV_MSG_FLOAT_MESSAGE = 0x10000011,
    AV_MSG_LABEL_ADD = 0x10000019,
    AV_MSG_LABEL_REMOVE = 0x1000001a,
    AV_MSG_LABEL_UPDATE = 0x1000001b,
    AV_MSG_TARGET_CHANGED = 0x10000020,
    AV_MSG_FOCUS_CHANGED = 0x10000022,
    AV_MSG_FOCUS_MARKER = 0x1000006f,
};

constexpr float AV_FADE_START = 4750.0f;
constexpr float AV_VIEW_REACH = 5000.0f;
constexpr float AV_NEAR_DISTANCE = 1500.0f;
// The widening of a pick's ray into a cone for the precise model test, per
// unit of distance.
constexpr float AV_MODEL_PICK_SPREAD = 0.01f;

// A label line: {coded text, flag, colour, colour when near-shown, value}.
struct AvLabel {
    TextCodedString text = nullptr;
    uint32_t flag = 0;
    uint32_t color = 0;
    uint32_t nearColor = 0;
    uint32_t value = 0;
};

// What a label's add and update broadcasts carry (a pointer to it, read
// while the broadcast runs): the name tag over the agent. The texts are the
// label's coded strings, valid for the broadcast only.
struct AvLabelRecord {
    uint32_t agent = 0;
    uint32_t background = 0;   // non-zero: drawn on a panel
    uint32_t interactive = 0;  // non-zero: clicks and hover act on the agent
    TextCodedString name = nullptr;
    int32_t layer = 0;       // the tag's frame layer (the label level)
    uint32_t nameColor = 0;  // ARGB; used when its alpha is not 0
    uint32_t nameStyle = 0;
    uint32_t nameOptions = 0;
    TextCodedString description = nullptr;  // null or empty: none
    uint32_t descriptionColor = 0;
    uint32_t descriptionStyle = 0;
};
// The words a label broadcast carries, read back as the record.
constexpr uint32_t AV_LABEL_RECORD_WORDS = sizeof(AvLabelRecord) / sizeof(uint32_t);
static_assert(sizeof(AvLabelRecord) % sizeof(uint32_t) == 0);
AvLabelRecord AvLabelRecordFromWords(const uint32_t* words);

struct AvTrigger;

class AvAgent {
public:
    AvAgent(uint32_t agent, uint32_t kind);
    AvAgent(const AvAgent&) = delete;
    AvAgent& operator=(const AvAgent&) = delete;

    // The nine operations a kind refines.
    virtual uint32_t GetRingStyle(bool target, uint32_t out[2]);  // {colour, art}
    virtual void GetLabel(AvLabel* main, AvLabel* detail);
    virtual ~AvAgent();
    virtual void Update(float dt);
    virtual void FlushSequences() {}
    // The pick test; it never reaches beyond 1.5 times Radius() from Pos()
    // in the ground plane (the manager skips views the ray passes farther).
    virtual bool HitTest(const MathVec3& origin, const MathVec3& dir, float* dist);
    // Appends what the view draws this frame (culled: outside the seen cells,
    // animate only); false when it drew nothing.
    virtual bool Render(bool culled, float dt, std::vector<HGrModel>* drawList) = 0;
    virtual bool Matches(uint32_t mask, float* priority);
    virtual void OnTrigger(const AvTrigger* trigger) { (void)trigger; }

    void SetModel(HModel model);
    void ReleaseModel();
    void SetScale(float scale, bool applyToModel);
    uint32_t SetFlags(uint32_t mask, bool on);
    void SetMouseOver(bool on);
    void SetTargeted(bool on);
    void SetSecondTarget(bool on);
    void SetKeepOpacity(bool on);
    void SetMaxOpacity(uint8_t value) { m_maxOpacity = value; }
    void SetGroundAlign(bool on);
    bool CreateRing(bool target);
    void CloseRing();
    MathVec3 GetAttachPoint(uint32_t key) const;
    float QueryGround(const AvAgentPoint& point, MathVec3* normal);
    MathVec3 GetVelocity3();
    // Fades the model by distance from the camera; the derived Render calls
    // it first. A view whose opacity is 0 is neither drawn nor hit.
    void UpdateOpacity();
    bool UpdateFacing(float dt);
    // The hover test with a slack that grows with the distance along the ray.
    bool RayHitsCylinder(const MathVec3& origin, const MathVec3& dir, float maxDist, float slack) const;
    bool RayHitsModel(HGrModel model, const MathVec3& origin, const MathVec3& dir, float* dist) const;
    // True only when RayHitsModel would miss every one of the models the
    // view drew (the frame's handles it was given at the last collection):
    // the ray passes wide of a sphere about their bounds, kept with the view
    // and renewed whenever a model may have moved or changed since.
    bool RaySurelyMissesModels(const HGrModel models[], uint32_t count, const MathVec3& origin, const MathVec3& dir);
    void NotifyFlags(uint32_t oldFlags, uint32_t newFlags, bool force);
    void ShowFloatText(uint32_t style, uint32_t text, const uint32_t* color, uint32_t size, uint32_t value);

    uint32_t Agent() const { return m_agent; }
    uint32_t Kind() const { return m_kind; }
    uint32_t Flags() const { return m_flags; }
    const MathVec3& Pos() const { return m_pos; }
    MathVec2 Dir() const { return m_dir; }
    float Angle() const;
    float Radius() const { return m_bounds[1][0]; }
    float Height() const { return m_bounds[1][1]; }
    float Scale() const { return m_scale; }
    uint8_t Opacity() const { return m_opacity; }
    uint8_t MaxOpacity() const { return m_maxOpacity; }
    HModel Model() const { return m_model; }
    AvOverlay Ring() const { return m_ring; }
    const MathVec3& Normal() const { return m_normal; }
    const MathVec3& Forward() const { return m_fwd; }
    const MathVec3& Up() const { return m_up; }
    // Views without a model (markers, tests) take their cylinder here.
    void SetBounds(float radius, float height);

    // The manager's bookkeeping. The partition's entry, the visibility
    // stamps, the agent and the kind come first, together: a frame's pass
    // over the seen cells reads and writes them alone.
    PartitionEntry m_partition;
    uint32_t m_visibleStamp[2] = {0xffffffffu, 0xffffffffu};

protected:
    uint32_t m_agent;
    uint32_t m_kind;

public:
    uint32_t m_drawFirst = 0, m_drawCount = 0;
    // The sphere about the drawn models' bounds and the bound serial it was
    // taken at (0: none; the collection clears it as it hands new models).
    GrSphere m_pickSphere = {{0, 0, 0}, 0};
    uint64_t m_pickSphereSerial = 0;

protected:
    void PlaceModel(const MathVec3& normal);
    void ComputeAxes(const MathVec3& normal);

    float m_groundZ = 0;
    // m_bounds, m_scale and the x and y of m_pos are written only by this
    // class, which tells the manager's pick table (AvManagerNotePlace) each
    // time.
    float m_bounds[3][2] = {};
    // The facing angle, while m_angleKnown; otherwise the angle of m_dir.
    float m_angle = 0;
    MathVec2 m_dir = {1, 0};
    uint32_t m_flags = 0;
    uint32_t m_plane = 0;
    HModel m_model = nullptr;
    MathVec3 m_normal = {0, 0, -1};
    uint8_t m_opacity = 255;
    uint8_t m_maxOpacity = 255;
    // Whether an add of this view's label went out since it was last
    // hidden: a label shown before its name arrived has had none.
    bool m_labelSent = false;
    bool m_angleKnown = true;
    AvAgentPoint m_groundKey;
    bool m_groundKeySet = false;
    MathVec3 m_pos = {0, 0, 0};
    float m_scale = 1.0f;
    AvOverlay m_ring = 0;
    MathVec3 m_vel = {0, 0, 0};
    MathVec3 m_fwd = {1, 0, 0};
    MathVec3 m_up = {0, 0, -1};
};

// The label state of a flag word (AvAgent::NotifyFlags): -4 mouse-over, -5
// shown target, -6 otherwise.
int32_t AvLabelLevel(uint32_t flags);
