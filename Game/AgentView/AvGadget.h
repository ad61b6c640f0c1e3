// The gadget view: a chest, switch, launcher or banner of the world that the
// gadget client announces as an agent. It plays the gadget's activation,
// deactivation and launch animations, releases the items the gadget drops
// at its activation's moment, sends its missiles at the launch's moment and
// takes a team colour or a party's colours.
//
// Game thread only.
#pragma once

#include "Game/AgentView/AvAgent.h"
#include "Game/AgentView/AvWorld.h"

#include <cstdint>
#include <vector>

// Gadget view flags (beyond the base view's).
enum : uint32_t {
    AV_FLAG_ACTIVE = 0x8000,
    AV_FLAG_DISABLED = 0x20000,
};

constexpr uint32_t AV_SEQ_GADGET_ACTIVATE = 0x35e6ae29;
constexpr uint32_t AV_SEQ_GADGET_IDLE = 0x36f05e31;
constexpr uint32_t AV_SEQ_GADGET_LAUNCH = 0x6ebf21c4;
constexpr uint32_t AV_GADGET_LAUNCH_POINT = 0x884e;
// Trigger codes of a gadget: the activation's event, the release of the
// actions waiting on a launch, the launch's event.
constexpr uint32_t AV_TRIGGER_GADGET_ACTIVATED = 0;
constexpr uint32_t AV_TRIGGER_GADGET_RELEASE = 14;
constexpr uint32_t AV_TRIGGER_GADGET_LAUNCH = 15;

// What the view reads of the gadget client's record.
struct AvGadgetData {
    uint32_t modelFileId = 0;
    uint32_t info = 0;     // bits 0x2 and 0x4: selectable
    uint32_t scale = 100;  // percent
};

// The gadget client, the mission's parties and the effect table as the
// gadget views see them; a null member answers "no".
struct AvGadgetWorld {
    // False: the gadget client does not know the agent as a gadget.
    bool (*gadgetData)(uint32_t agent, AvGadgetData* out) = nullptr;
    TextCodedString (*name)(uint32_t agent) = nullptr;  // label text (coded)
    // Colours the model's team texture by a colour adjustment (null:
    // the untinted image again).
    void (*tint)(HModel model, const float adjust[5]) = nullptr;
    // Whether the mission knows the party; its colours (cape or tint) on
    // the model.
    bool (*partyValid)(uint32_t party) = nullptr;
    void (*partyColors)(HModel model, uint32_t party) = nullptr;
    // The model file of an effect's missile (0: none).
    uint32_t (*effectModel)(uint32_t effectId) = nullptr;
};
void AvGadgetSetWorld(const AvGadgetWorld& world);

using AvGadgetCallback = void (*)(uint32_t agent, uint32_t arg);

class AvGadget : public AvAgent {
public:
    AvGadget(uint32_t agent);
    ~AvGadget() override;

    uint32_t GetRingStyle(bool target, uint32_t out[2]) override;
    void GetLabel(AvLabel* main, AvLabel* detail) override;
    void FlushSequences() override;
    bool Render(bool culled, float dt, std::vector<HGrModel>* drawList) override;
    bool Matches(uint32_t mask, float* priority) override;
    void OnTrigger(const AvTrigger* trigger) override;

    // mode: the sequence's play mode (the gadget client's from its state).
    void Activate(uint32_t mode);
    void Deactivate(uint32_t mode);
    void Launch();
    // A missile sent at the launch's moment; false (logged) for a flight
    // time that is not a finite number above 0.
    bool QueueProjectile(const AvAgentPoint& target, float flightTime, uint32_t effectId);
    // Runs once the launch's missiles have arrived.
    void QueueCallback(AvGadgetCallback callback, uint32_t arg);
    void SetTint(const float adjust[5]);
    void SetParty(uint32_t party);
    void SetDisabled(bool on);

    uint32_t PendingTriggers() const { return uint32_t(m_triggers.size()); }

private:
    struct Action {
        uint32_t code;  // 11 missile, 12 callback
        AvAgentPoint target;
        float flightTime;
        uint32_t effectId;
        AvGadgetCallback callback;
        uint32_t arg;
    };
    struct Pending {
        AvTrigger* trigger;
        std::vector<Action> actions;
    };
    Pending* FindOrQueue(uint32_t code);
    void Fire(const Action& action) const;
    void Forget(const AvTrigger* trigger);

    uint32_t m_info = 0;
    std::vector<Pending> m_triggers;
};

AvGadget* AvFindGadget(uint32_t agent);

// The gadget client's entries; each logs and ignores an agent without a
// gadget view.
bool AvCreateGadget(uint32_t agent);
void AvDestroyGadget(uint32_t agent);
void AvGadgetActivate(uint32_t agent, uint32_t mode);
void AvGadgetDeactivate(uint32_t agent, uint32_t mode);
void AvGadgetLaunch(uint32_t agent);
void AvGadgetAction11(uint32_t agent, const AvAgentPoint& target, float flightTime, uint32_t effectId);
void AvGadgetAction12(uint32_t agent, AvGadgetCallback callback, uint32_t arg);
void AvGadgetSetTint(uint32_t agent, const float adjust[5]);
void AvGadgetSetParty(uint32_t agent, uint32_t party);
void AvGadgetDisable(uint32_t agent, bool on);

// An item the gadget drops appears at the gadget's activation event.
void AvGadgetQueueDrop(uint32_t item, uint32_t gadget);
void AvGadgetShutdown();
