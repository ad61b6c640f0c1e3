// The skill tooltip (see GmTipSkill.h).
#include "Game/Ui/Game/GmTipSkill.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharAttr.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstKey.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Game/Controls/GmCtlSkStat.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiConstText.h"

#include <algorithm>

namespace {

// Drives a skill's tooltip frame on top of UiCtlTipProc. Creation copies the caller's record into
// a heap object kept in the frame's parameter word, then makes the stat badges, the name and the
// description as child frames. Measure and layout find those children again by code, so the codes
// are the link between the steps. Broadcasts rewrite only the description, and destruction undoes
// the registrations and frees the object.
constexpr uint32_t TEXT_STYLES = 0x300;
// Name and badges eat into the same row from opposite ends, because both consume width. The
// description consumes none, as nothing is placed beside it.
constexpr uint32_t PLACE_NAME = FRAME_MARGIN_Y1 | FRAME_MARGIN_X0 | FRAME_MARGIN_CONSUME_WIDTH;
constexpr uint32_t PLACE_STAT = FRAME_MARGIN_Y1 | FRAME_MARGIN_X1 | FRAME_MARGIN_CONSUME_WIDTH;
constexpr uint32_t PLACE_DESCRIPTION = FRAME_MARGIN_Y1 | FRAME_MARGIN_X0;
constexpr float STAT_SPACING = 4, STAT_MIN_WIDTH = 35, STAT_OVERHANG = 4, ROW_GAP = 5;

// Owned by the frame: allocated in Create, deleted in Destroy. The record is not changed in
// between.
struct Tip {
    FrameId frameId = 0;
    TipSkillMsgCreate record{};
    // Looked up afresh at each call and null for an id without a record, so callers have to check
    // it.
    const ConstSkillData* Data() const { return GmSkWorldGet().skillData(record.m_skillId); }
};

// Null before Create has stored the object and after Destroy has cleared the word, which is why
// the message handlers test the result.
Tip* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Tip*>(*hdr.param) : nullptr;
}

FrameId MakeText(FrameId tip, uint32_t code, uint32_t color) {
    const FrameId text = FrameCreate(tip, TEXT_STYLES, code, CtlTextMlProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    CtlTextMlSetThirdColor(text, color);
    return text;
}

void BuildDescription(const Tip& tip) {
    const FrameId text = FrameGetChild(tip.frameId, GM_TIP_SKILL_CHILD_DESCRIPTION);
    if (!text)
        return;
    // The skill is checked first, so the description builder only runs for an id that has a
    // record. The key name is read again at each build.
    const TextCodedString coded = tip.Data() ? GmTipSkillGetDescription(tip.record, GmTipSkillHintKeyName())
                                             : TextEncodeId(GM_SK_TEXT_NONE);
    CtlTextMlSetCodedText(text, coded);
}

void Create(const FrameMsgHdr& hdr, void* data) {
    ASSERTMSG(hdr.param && !*hdr.param, "!obj");
    // Two steps of indirection: data points at the create parameter, and that word is itself the
    // address of the record.
    const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
    ASSERTMSG(param, "msg.createParam");
    Tip* tip = new Tip();
    tip->frameId = hdr.frameId;
    // Copied by value, so the caller's record need not outlive the creation.
    tip->record = *reinterpret_cast<const TipSkillMsgCreate*>(param);
    ASSERTMSG(tip->record.m_skillId, "m_skillId");
    ASSERTMSG(tip->record.m_powerType <= GM_TIP_SKILL_POWER_RANK, "No valid case for switch variable 'm_powerType'");
    *hdr.param = reinterpret_cast<uintptr_t>(tip);
    // Skill ids come from the server: one beyond the table has no record,
    // so no badges, and its name and description read "no skill".
    const ConstSkillData* skill = tip->Data();
    if (skill) {
        uint32_t kinds[GM_TIP_SKILL_MAX_STATS];
        const unsigned count = GmTipSkillStatKinds(*skill, kinds);
        for (unsigned i = 0; i < count; ++i) {
            // The kind doubles as the badge's child code, and Measure only searches codes below
            // this limit.
            ASSERTMSG(kinds[i] < GM_CTL_SKILL_STAT_TYPES, "statType < GM_CTL_SKILL_STAT_TYPES");
            // Lives for one pass of the loop, so the badge has to take what it needs from it while
            // FrameCreate runs.
            const GmCtlSkStatCreateParam stat = {tip->record.m_skillId, kinds[i]};
            const FrameId badge = FrameCreate(hdr.frameId, TEXT_STYLES, kinds[i], GmCtlSkStatProc,
                                              reinterpret_cast<uintptr_t>(&stat), nullptr);
            FrameSetMouseFlags(badge, 0, 0xFFFFFFFF);
        }
    }
    const FrameId name = MakeText(hdr.frameId, GM_TIP_SKILL_CHILD_NAME, GM_TIP_SKILL_NAME_COLOR);
    CtlTextMlSetCodedText(name, TextEncodeId(skill ? skill->nameTextId : GM_SK_TEXT_NONE));
    MakeText(hdr.frameId, GM_TIP_SKILL_CHILD_DESCRIPTION, GM_TIP_SKILL_DESCRIPTION_COLOR);
    // Has to follow the creation of the description child, which it finds by code; called earlier
    // it would return without setting a text.
    BuildDescription(*tip);
    // Only a tip tied to an agent follows attribute and title changes. Destroy tests the same
    // condition, which keeps registering and unregistering in balance.
    if (tip->record.m_powerType == GM_TIP_SKILL_POWER_AGENT) {
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_ATTRIB_ENTRY);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_TITLE);
    }
    FrameRegisterMsg(hdr.frameId, UI_MSG_PREF_FLAG_CHANGED);
}

void Destroy(const FrameMsgHdr& hdr) {
    Tip* tip = Object(hdr);
    if (!tip)
        return;
    if (tip->record.m_powerType == GM_TIP_SKILL_POWER_AGENT) {
        FrameUnregisterMsg(hdr.frameId, CHAR_MSG_ATTRIB_ENTRY);
        FrameUnregisterMsg(hdr.frameId, CHAR_MSG_TITLE);
    }
    FrameUnregisterMsg(hdr.frameId, UI_MSG_PREF_FLAG_CHANGED);
    delete tip;
    *hdr.param = 0;
}

// Callback for GmTipSkillMeasure, which supplies the width to wrap the description at. The
// parameter is the address of the tip's frame id.
MathVec2 MeasureDescription(void* param, float maxWidth) {
    const FrameId text = FrameGetChild(*static_cast<FrameId*>(param), GM_TIP_SKILL_CHILD_DESCRIPTION);
    return text ? FrameMeasure(text, {maxWidth, 0}) : MathVec2{0, 0};
}

void Measure(const Tip& tip, FrameMeasureRec* rec) {
    MathVec2 stats[GM_CTL_SKILL_STAT_TYPES];
    unsigned count = 0;
    // Sizes are packed without holes: badges with kinds 1 and 4 alone would fill slots 0 and 1,
    // with count 2.
    for (uint32_t code = 0; code < GM_CTL_SKILL_STAT_TYPES; ++code) {
        if (const FrameId badge = FrameGetChild(tip.frameId, code))
            stats[count++] = FrameMeasureUnconstrained(badge);
    }
    const FrameId name = FrameGetChild(tip.frameId, GM_TIP_SKILL_CHILD_NAME);
    const MathVec2 nameSize = name ? FrameMeasureUnconstrained(name) : MathVec2{0, 0};
    // A local copy, because the callback takes a non-const pointer and the tip is const here. It
    // only has to last through the next call.
    FrameId self = tip.frameId;
    const MathVec2 size = GmTipSkillMeasure(nameSize, stats, count, MeasureDescription, &self);
    rec->desired[0] = size.x;
    rec->desired[1] = size.y;
}

void Layout(const Tip& tip, const FrameLayoutRec& rec) {
    MathRect margins = {0, 0, rec.clientWidth, rec.clientHeight};
    if (!MathRectIsValid(margins))
        return;
    // The row is a copy that the name and badges use up, while margins keeps the full width for
    // the description.
    MathRect row = margins;
    float nameHeight = 0;
    if (const FrameId name = FrameGetChild(tip.frameId, GM_TIP_SKILL_CHILD_NAME)) {
        FrameMarginsParams params = {};
        FramePlaceInMargins(name, PLACE_NAME, &row, &params);
        nameHeight = std::max(params.resultHeight, 0.0f);
    }
    // The badges from the outer end inwards, so the recharge time stands
    // at the tip's edge.
    float tallest = 0;
    for (const uint32_t kind : GM_TIP_SKILL_ROW_ORDER) {
        const FrameId badge = FrameGetChild(tip.frameId, kind);
        if (!badge)
            continue;
        FrameMarginsParams params = {};
        // Makes the width below a minimum, so a narrow badge still takes 35 units.
        params.inputMask = FrameMarginsParams::INPUT_WIDTH_MIN;
        params.width = STAT_MIN_WIDTH;
        FramePlaceInMargins(badge, PLACE_STAT, &row, &params);
        // In a row ending at 200, a badge 35 wide moves the edge to 165 and this gap to 161, where
        // the next badge ends.
        FrameMarginsInset(STAT_SPACING, FRAME_MARGIN_EDGE_X1, &row);
        tallest = std::max(tallest, params.resultHeight);
    }
    // The lowest 4 units of the badges do not count. With a name 16 high and a tallest badge of 24
    // the row is max(16, 20) = 20, and the description starts at 25. The inner max keeps a tip
    // without badges from going negative.
    const float rowHeight = std::max(nameHeight, std::max(tallest - STAT_OVERHANG, 0.0f));
    FrameMarginsInset(rowHeight, FRAME_MARGIN_EDGE_Y1, &margins);
    FrameMarginsInset(ROW_GAP, FRAME_MARGIN_EDGE_Y1, &margins);
    if (const FrameId description = FrameGetChild(tip.frameId, GM_TIP_SKILL_CHILD_DESCRIPTION))
        FramePlaceInMargins(description, PLACE_DESCRIPTION, &margins, nullptr);
}

// A new text can wrap to another height, so the layout is invalidated along with it. Name and
// badges stay as created.
void Rebuild(const Tip& tip) {
    BuildDescription(tip);
    FrameInvalidateLayout(tip.frameId);
}

void OnBroadcast(const Tip& tip, const FrameMsgHdr& hdr, const void* data) {
    const ConstSkillData* skill = tip.Data();
    switch (hdr.msgId) {
    case CHAR_MSG_ATTRIB_ENTRY: {
        const auto* msg = static_cast<const CharMsgAttribEntry*>(data);
        // Rebuilds only for this tip's agent and the attribute its skill uses; other entries
        // cannot alter the text.
        if (tip.record.m_powerType == GM_TIP_SKILL_POWER_AGENT && skill && msg && msg->entry &&
            msg->agent == tip.record.m_agentId && msg->entry->attrib == skill->attribute)
            Rebuild(tip);
        break;
    }
    case CHAR_MSG_TITLE:
        // The title id is carried in the data pointer itself, so it is converted and not
        // dereferenced.
        if (tip.record.m_powerType == GM_TIP_SKILL_POWER_AGENT && skill &&
            uint32_t(reinterpret_cast<uintptr_t>(data)) == skill->title)
            Rebuild(tip);
        break;
    case UI_MSG_PREF_FLAG_CHANGED: {
        const auto* msg = static_cast<const PrefChangeMsg*>(data);
        if (msg && msg->pref == GM_SK_PREF_CONCISE)
            Rebuild(tip);
        break;
    }
    default:
        break;
    }
}

}  // namespace

// Create and a handled measure return at once. Destroy and layout do their own part first and then
// pass the message on to the base tip.
int32_t GmTipSkillProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlTipProc;
        return 0;
    case FRAME_MSG_CREATE:
        Create(hdr, data);
        return 0;
    case FRAME_MSG_DESTROY:
        Destroy(hdr);
        break;
    case FRAME_MSG_MEASURE:
        if (Tip* tip = Object(hdr); tip && data) {
            Measure(*tip, static_cast<FrameMeasureRec*>(data));
            return 1;
        }
        break;
    case FRAME_MSG_LAYOUT:
        if (Tip* tip = Object(hdr); tip && data)
            Layout(*tip, *static_cast<const FrameLayoutRec*>(data));
        break;
    case CHAR_MSG_ATTRIB_ENTRY:
    case CHAR_MSG_TITLE:
    case UI_MSG_PREF_FLAG_CHANGED:
        if (Tip* tip = Object(hdr))
            OnBroadcast(*tip, hdr, data);
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

TextCodedString GmTipSkillHintKeyName() {
    uint32_t cursor = 0, key = 0;
    // Without a bound key the action number itself serves as the key to look up, and a key without
    // a name yields the "none" text.
    if (!FrameEnumOsKey(GM_TIP_SKILL_HINT_ACTION, &cursor, &key))
        key = GM_TIP_SKILL_HINT_ACTION;
    ConstCodedText name;
    if (ConstKeyGetText(key, &name))
        return UiConstTextEncode(name);
    return TextEncodeId(GM_SK_TEXT_NONE);
}
