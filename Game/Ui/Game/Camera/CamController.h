// The camera controllers: the base class the camera drives through, and the
// ten kinds the camera chooses among. Each frame the active controller works
// out a look-at point and facing, sets limits and targets on the rig and
// runs the rig update (the cinematic places the eyes itself). Created only
// by the camera's re-selection (CamControllerCreate).
#pragma once

#include <cstdint>

#include "Game/Ui/Game/Camera/CamRig.h"

// The controller kinds, in the camera's numbering.
enum : uint32_t {
    CAM_KIND_FOLLOW = 0,
    CAM_KIND_CINEMATIC = 1,
    CAM_KIND_ORBIT = 2,
    CAM_KIND_FLY = 3,
    CAM_KIND_WALK_STEER = 4,
    CAM_KIND_WALK_ALIGN = 5,
    CAM_KIND_WALK_FACE = 6,
    CAM_KIND_OBSERVE = 7,
    CAM_KIND_OBSERVE_AUTO = 8,
    CAM_KIND_PAIR = 9,
};

// Skills whose effect on the followed agent changes the framing.
constexpr uint32_t CAM_SKILL_HIGH_VIEW = 2504;
constexpr uint32_t CAM_SKILL_LOW_VIEW = 3401;

class CCamController {
public:
    virtual ~CCamController() = default;
    // Non-zero when a view was produced.
    virtual int Update(CCamRig* rig, float dt, uint32_t agent) = 0;
    virtual void OnEffectAdded(uint32_t) {}
    // Called before the controller is destroyed.
    virtual void OnLeave(CCamRig*) {}
    virtual void SetWalkDirection(const MathVec2&) {}
    virtual void OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) { CamRigInput(rig, flags, delta); }
    virtual void OnWheel(CCamRig* rig, float amount) { CamRigOnWheel(rig, amount); }
    virtual void OnEffectRemoved(uint32_t) {}
};

// The skill flags of the controllers that frame the player's own character.
class CCamEffectFlags : public CCamController {
public:
    void OnEffectAdded(uint32_t skill) override { SetFlag(skill, true); }
    void OnEffectRemoved(uint32_t skill) override { SetFlag(skill, false); }

protected:
    void SetFlag(uint32_t skill, bool on) {
        if (skill == CAM_SKILL_HIGH_VIEW)
            has2504 = on;
        else if (skill == CAM_SKILL_LOW_VIEW)
            has3401 = on;
    }
    // The followed agent's look-at point; false without a valid agent.
    bool LookAtPoint(uint32_t agent, float heightFactor, MathVec3* point, MathVec2* facing) const;
    // The distance limits of first person and of the effect flags.
    void SetDistanceLimits(CCamRig* rig) const;
    void SetEffectLimits(CCamRig* rig) const;

    bool has2504 = false;
    bool has3401 = false;
};

class CCamFollow : public CCamEffectFlags {
public:
    CCamFollow(CCamRig* rig, uint32_t targetAgent);
    int Update(CCamRig* rig, float dt, uint32_t agent) override;
    void OnLeave(CCamRig* rig) override;
    void OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) override;
    void OnWheel(CCamRig* rig, float amount) override;

private:
    uint32_t m_targetAgent;
    bool m_aligned = true;
};

class CCamWalkFace : public CCamEffectFlags {
public:
    explicit CCamWalkFace(CCamRig* rig);
    int Update(CCamRig* rig, float dt, uint32_t agent) override;
    void OnLeave(CCamRig* rig) override;
    void OnInput(CCamRig*, uint32_t, const MathVec2&) override {}
    void OnWheel(CCamRig*, float) override {}
};

class CCamWalkSteer : public CCamWalkFace {
public:
    CCamWalkSteer(CCamRig* rig, uint32_t targetAgent);
    int Update(CCamRig* rig, float dt, uint32_t agent) override;
    void SetWalkDirection(const MathVec2& direction) override;
    void OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) override;

private:
    bool HoldTest(const CCamRig* rig) const;

    uint32_t m_targetAgent;
    bool m_holding;
    float m_upperCos = 0.9659258f;
    float m_lowerCos = -0.8660254f;
    MathVec2 m_direction = {0.0f, 0.0f};
};

class CCamWalkAlign : public CCamEffectFlags {
public:
    explicit CCamWalkAlign(CCamRig* rig);
    int Update(CCamRig* rig, float dt, uint32_t agent) override;
    void OnLeave(CCamRig* rig) override;
    void OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) override;
    void OnWheel(CCamRig* rig, float amount) override;
};

class CCamPair : public CCamController {
public:
    explicit CCamPair(CCamRig* rig);
    int Update(CCamRig* rig, float dt, uint32_t agent) override;
    void OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) override;
    void OnWheel(CCamRig* rig, float amount) override;

private:
    bool m_aligned = false;
};

class CCamOrbit : public CCamController {
public:
    CCamOrbit(CCamRig* rig, uint32_t agent);
    int Update(CCamRig* rig, float dt, uint32_t agent) override;
    void OnLeave(CCamRig* rig) override;
    void OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) override;
    void OnWheel(CCamRig* rig, float amount) override;
    float TurnSign() const { return m_turnSign; }

private:
    float m_facingYaw;
    float m_turnSign;
    bool m_turning = true;
    float m_heightOffset = 0.0f;
};

class CCamCinematic : public CCamController {
public:
    int Update(CCamRig* rig, float dt, uint32_t agent) override;
    void OnInput(CCamRig*, uint32_t, const MathVec2&) override {}
};

class CCamFly : public CCamController {
public:
    explicit CCamFly(CCamRig* rig);
    int Update(CCamRig* rig, float dt, uint32_t agent) override;
    void OnLeave(CCamRig* rig) override;
    void OnInput(CCamRig* rig, uint32_t flags, const MathVec2& delta) override;
    void OnWheel(CCamRig* rig, float amount) override;
    float Speed() const { return m_speed; }
    float TurnSpeed() const { return m_turnSpeed; }
    const MathVec3& Position() const { return m_position; }

private:
    MathVec3 m_position;
    float m_speed = 50.0f;
    float m_turnSpeed = 50.0f;
    bool m_reported = false;
};

class CCamObserve : public CCamController {
public:
    CCamObserve(CCamRig* rig, uint32_t agent, uint32_t marker);
    int Update(CCamRig* rig, float dt, uint32_t agent) override;
    void OnLeave(CCamRig* rig) override;

protected:
    // The entry steps shared with the automatic observer.
    struct Entry {
        float minDistance, maxDistance, nearPitch, farPitch, targetDistance;
    };
    CCamObserve(CCamRig* rig, uint32_t agent, uint32_t marker, const Entry& entry);

    uint32_t m_agent;
    CamPointSmoother m_smoother;
};

class CCamObserveAuto : public CCamObserve {
public:
    CCamObserveAuto(CCamRig* rig, uint32_t agent, uint32_t marker);
    int Update(CCamRig* rig, float dt, uint32_t agent) override;

private:
    MathVec3 AverageAgentsInRing(const MathVec3& centre, float inner, float outer, uint32_t team);

    float m_turnRate = 1.0f;
    float m_followRate = 1.0f;
    TArray<uint32_t> m_reusableAgentArray{64};
};

// The mean position of the agent views (filter 0x88) whose horizontal
// distance to centre lies in [inner, outer], leaving out team `team` (0:
// none); centre when none counts. `scratch` must be empty; it is emptied.
MathVec3* CamAverageAgentsInRing(MathVec3* out, const MathVec3& centre, float inner, float outer, uint32_t team,
                                 TArray<uint32_t>* scratch);

// A new controller of the kind, with its entry steps.
CCamController* CamControllerCreate(uint32_t kind, CCamRig* rig, uint32_t focusAgent, uint32_t focusMarker,
                                    uint32_t targetAgent);

// First person, shared by the follow controllers; it survives controller
// changes and camera resets.
bool CamIsFirstPerson();
float CamFirstPersonExit();
void CamFirstPersonRestart();

// The free-flying camera's held keys and speed factor.
uint32_t CamFlyKeys();
float CamFlySpeed();
void CamFlyRestart();
