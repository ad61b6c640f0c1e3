// The upkeep tooltip (see GmUpkeepInfo.h).
#include "Game/Ui/Game/Hud/GmUpkeepInfo.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharAgent.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Controls/UiCtlTip.h"

#include <algorithm>

namespace {

// Builds the tooltip from three child texts when the frame is created, and afterwards only
// measures and places them. The class-create message puts UiCtlTipProc underneath as the base,
// which gets whatever is not fully answered here. Measuring and layout share Stack, so the size
// asked for and the placement follow the same rules. The target is looked up through s_world at
// creation, so a world set later does not change a tip that already exists.
constexpr uint32_t kTextStyles = 0x300;
// The combat elements' world knows the agent views.
bool DefaultIsCharacter(uint32_t agent) {
    // Agent 0 is turned away here and never reaches the combat world.
    return agent && gm_combat::AgentIsCharacter(agent);
}

GmUpkeepInfoWorld DefaultWorld() {
    return {DefaultIsCharacter, CharCliAgentGetName};
}

GmUpkeepInfoWorld s_world = DefaultWorld();

void MakeText(FrameId tip, uint32_t code, TextCodedString coded, uint32_t color) {
    // The child is made even when there is no text for it, so the three codes exist in every tip.
    const FrameId text = FrameCreate(tip, kTextStyles, code, CtlTextProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    CtlTextSetColor(text, color);
    if (coded)
        CtlTextSetCodedText(text, coded);
}

void Create(FrameId tip, const GmUpkeepInfoCreate& rec) {
    const ConstSkillData* skill = ConstSkillGetData(rec.skillId);
    MakeText(tip, GM_UPKEEP_CHILD_SKILL, skill ? TextEncodeId(skill->nameTextId) : nullptr, GM_UPKEEP_SKILL_COLOR);
    TextCodedString target = nullptr;
    // The name is asked for only when the agent is a character. A null or empty name falls back to
    // the same text as a gadget's, so the line is never left blank by a missing name.
    if (s_world.isCharacter(rec.targetAgent))
        target = s_world.nameOf(rec.targetAgent);
    if (!target || !target[0])
        target = TextEncodeId(GM_UPKEEP_TEXT_NOT_A_CHARACTER);
    MakeText(tip, GM_UPKEEP_CHILD_TARGET, target, 0xFFFFFFFF);
    MakeText(tip, GM_UPKEEP_CHILD_UPKEEP, TextEncodeId(GM_UPKEEP_TEXT_UPKEEP), 0xFFFFFFFF);
    FrameSetMouseFlags(tip, 0, 0xFFFFFFFF);
}

// The three texts stacked from the top, each as wide as it measures.
MathVec2 Stack(FrameId tip, float width, float height, bool place) {
    // Y grows upwards, so the stack starts at the height and works down. With height 100 and three
    // texts 16 high, the lower edges are 84, 68 and 52, and the result is the widest width by 48.
    // When only measuring, height is 0 and the running top goes negative, which does no harm
    // because nothing is placed.
    float top = height, widest = 0, total = 0;
    for (uint32_t code = GM_UPKEEP_CHILD_SKILL; code <= GM_UPKEEP_CHILD_UPKEEP; ++code) {
        const FrameId text = FrameGetChild(tip, code);
        if (!text)
            continue;
        // The huge height leaves only the width as a limit on the text.
        const MathVec2 size = FrameMeasure(text, {width, 1e6f});
        top -= size.y;
        if (place)
            FrameSetRect(text, {0, top}, size);
        widest = std::max(widest, size.x);
        total += size.y;
    }
    return {widest, total};
}

}  // namespace

void GmUpkeepInfoSetWorld(const GmUpkeepInfoWorld* world) {
    s_world = world ? *world : DefaultWorld();
}

int32_t GmUpkeepInfoProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        if (data) {
            auto* rec = static_cast<FrameClassCreateRec*>(data);
            *rec->baseProc = UiCtlTipProc;
            *rec->styles |= 0x20;
        }
        break;
    case FRAME_MSG_CREATE: {
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        // The record must come with the creation. It is read only during this message and no
        // pointer to it is kept here.
        ASSERTMSG(param, "msg.createParam");
        Create(hdr.frameId, *reinterpret_cast<const GmUpkeepInfoCreate*>(param));
        break;
    }
    case FRAME_MSG_LAYOUT: {
        // The base lays out first and its result is returned; the texts are placed after it.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            Stack(hdr.frameId, rec->clientWidth, rec->clientHeight, true);
        return result;
    }
    case FRAME_MSG_MEASURE:
        if (const auto* m = static_cast<const FrameMeasureRec*>(data); m && m->desired) {
            const MathVec2 size = Stack(hdr.frameId, m->availableWidth, 0, false);
            m->desired[0] = size.x;
            m->desired[1] = size.y;
            // Answered without the base, so the tip's size is that of its texts alone. Without a
            // place for the result the base gets the message.
            return 1;
        }
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
