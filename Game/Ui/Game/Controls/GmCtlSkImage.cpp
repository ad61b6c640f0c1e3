// The skill image control: its state, overlay children, requirement marks
// and the framed icon drawn in content layer 5.
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Game/Const/ConstKey.h"
#include "Game/Ui/Controls/UiIcon.h"
#include "Game/Ui/Game/Controls/GmCtlSkImageEffect.h"
#include "Game/Ui/Game/Controls/GmCtlSkOverlays.h"
#include "Game/Ui/Game/Controls/GmCtlTextureCache.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <cmath>

namespace {

// Turns the messages sent to a skill image frame into calls on one CSkillImage, which is made on
// creation and kept in the frame's parameter word. Setters record the state, make or destroy
// overlay children by code, and have Arbitrate decide anew what is shown when an overlay it weighs
// comes or goes. The icon's material is built only when the icon layer is painted, from a texture
// cache that all images share. Registering the class creates that cache or joins an existing one;
// while there is no cache, images keep working but draw no icon.
constexpr uint32_t OVERLAY_STYLE = 0x80;
constexpr uint32_t KEY_CAP_STYLE = 0x100;
constexpr uint32_t ICON_LAYER = 5;
constexpr uint32_t ICON_TEXTURE_FLAGS = 0x180;
constexpr uint32_t ICON_MATERIAL_FLAGS = 0x20003E2;
constexpr uint32_t DESATURATION_FALLBACK = 0xC0404040;
constexpr uint32_t KEY_FIRST = 128;
constexpr uint32_t KEY_TERM = 298;
constexpr uint32_t ICON_CACHE_TRIM = 100;
constexpr uint32_t ICON_SIZE = 64;
constexpr uint32_t ICON_FORMAT_DXT1 = 15;

// Broadcasts the image follows.
constexpr uint32_t MSG_PREF_FLAG_CHANGED = 0x1000013F;  // {pref, value}, pointer-sized words
constexpr uint32_t MSG_AGENT_MARK = 0x10000009;         // {u32 agent, ...}
constexpr uint32_t MSG_AGENT_STATE_CHANGED = 0x1000000A;
constexpr uint32_t MSG_TARGET_CHANGED = 0x10000020;
constexpr uint32_t MSG_ITEM_EQUIPPED = 0x100000ED;
constexpr uint32_t MSG_ITEM_UNEQUIPPED = 0x100000F0;
constexpr uint32_t PREF_FLAG_HIGH_RES_ICONS = 97;
// Registered only for images with the warning style, because just these keep their marks up to
// date with the target and the weapon.
const uint32_t s_warningMsgs[] = {MSG_AGENT_MARK, MSG_AGENT_STATE_CHANGED, MSG_TARGET_CHANGED, MSG_ITEM_EQUIPPED,
                                  MSG_ITEM_UNEQUIPPED};

// Indexed by child code. The values are 0 to 14, each used once, so no two kinds of overlay share
// a layer; a new child code needs its own entry here.
const int32_t s_childLayer[GM_CTL_SK_CHILDREN] = {8, 3, 14, 2, 11, 12, 10, 0, 13, 6, 9, 7, 4, 1, 5};

GmCtlTextureCache* s_iconTextureCache = nullptr;
// Counts the holders of the cache, not the icons in it. The cache exists exactly while this is
// above 0.
uint32_t s_iconTextureCacheReferenceCount = 0;

// Children with a procedure of their own are listed; for the rest GmCtlSkOverlayProc chooses by
// code.
FrameProc ChildProc(uint32_t code) {
    switch (code) {
    case GM_CTL_SK_CHILD_FILL:
        return GmCtlSkFillProc;
    case GM_CTL_SK_CHILD_FLASH:
        return GmCtlSkCaptureProc;
    case GM_CTL_SK_CHILD_RECHARGE:
        return GmCtlSkRechargeProc;
    case GM_CTL_SK_CHILD_MARKS:
        return GmCtlSkMarksProc;
    default:
        return GmCtlSkOverlayProc(code);
    }
}

// Owns the icon material and one cache reference on m_skillIconFileId, so a change of either must
// release the old one first. m_data points into the skill table and is not owned. Overlay children
// are not remembered here but looked up by code each time, which makes their existence part of the
// state.
class CSkillImage {
public:
    explicit CSkillImage(FrameId frame) : m_frameId(frame) {}
    // The cache pointer is checked because images can live while no cache exists.
    ~CSkillImage() {
        ReleaseIcon();
        if (m_skillIconFileId && s_iconTextureCache)
            s_iconTextureCache->Release(m_skillIconFileId);
    }

    void Create() {
        EvaluateRequirements();
        FrameRegisterMsg(m_frameId, MSG_PREF_FLAG_CHANGED);
        // The style is read here and again in Destroy, so it must not change in between, or
        // registering and unregistering would not match.
        if (Warns())
            for (uint32_t msg : s_warningMsgs)
                FrameRegisterMsg(m_frameId, msg);
    }

    void Destroy() {
        FrameUnregisterMsg(m_frameId, MSG_PREF_FLAG_CHANGED);
        if (Warns())
            for (uint32_t msg : s_warningMsgs)
                FrameUnregisterMsg(m_frameId, msg);
    }

    bool Warns() const {
        return FrameTestStyles(m_frameId, GM_CTL_SKILL_IMAGE_STYLE_WARN_ON_FAILED_REQUIREMENTS) != 0;
    }

    // The broadcasts; true when one was handled.
    bool OnBroadcast(uint32_t msgId, const void* data) {
        // This view as 32-bit words serves the agent mark only; the preference message has
        // pointer-sized words and is read through its own cast.
        const auto* words = static_cast<const uint32_t*>(data);
        switch (msgId) {
        case MSG_PREF_FLAG_CHANGED:
            if (data && static_cast<const uintptr_t*>(data)[0] == PREF_FLAG_HIGH_RES_ICONS)
                OnPrefChanged();
            return true;
        case MSG_AGENT_MARK: {
            // Registered only with the warning style, so arriving without it is a programming
            // error.
            ASSERT(Warns());
            const GmSkWorld& w = GmSkWorldGet();
            const uint32_t target = w.avGetManualTarget ? w.avGetManualTarget() : 0;
            // The marks depend on the target alone, so marks on other agents are ignored. The test
            // for a non-zero agent keeps 0 from matching a missing target, which is 0 too.
            if (words && words[0] && words[0] == target)
                EvaluateRequirements();
            return true;
        }
        case MSG_AGENT_STATE_CHANGED:
        case MSG_TARGET_CHANGED:
            ASSERT(Warns());
            EvaluateRequirements();
            return true;
        case MSG_ITEM_EQUIPPED:
        case MSG_ITEM_UNEQUIPPED:
            // Any equipment change of the agent's may change its weapon.
            ASSERT(Warns());
            // Without an agent the weapon type is taken as 0, so no equipment change can alter the
            // marks.
            if (m_agentId)
                EvaluateRequirements();
            return true;
        default:
            return false;
        }
    }

    // Moves the image to another skill: everything built for the old icon is given up first, then
    // the new icon file is referenced and the marks are worked out again. The material itself
    // waits for the next paint.
    void SetSkill(uint32_t skillId) {
        const ConstSkillData* data = skillId ? GmSkWorldGet().skillData(skillId) : nullptr;
        if (skillId && !data) {
            // Ids come from the server (bars, offers, tomes, placements).
            LOG_ONCE(2, "Skill image: skill %u is beyond the skill table; showing an empty skill.", skillId);
            // Done before the comparison below, so a repeated unknown id on an empty image changes
            // nothing and causes no redraw.
            skillId = 0;
        }
        if (skillId == m_skillId)
            return;
        m_skillId = skillId;
        m_data = data;
        // EnsureIcon keeps a material it already has, so without this the old icon would stay on
        // show.
        ReleaseIcon();
        FrameInvalidateLayers(m_frameId, 1u << ICON_LAYER);
        // This child was made for the old icon's file. Paint makes another if the new file is
        // missing as well.
        DestroyChild(GM_CTL_SK_CHILD_DOWNLOAD);
        // Must come before the id is overwritten: it is the only record of which reference this
        // image holds.
        if (m_skillIconFileId && s_iconTextureCache)
            s_iconTextureCache->Release(m_skillIconFileId);
        m_skillIconFileId = 0;
        if (m_skillId) {
            m_skillIconFileId = UiSkillGetIconFileId(m_skillId);
            // Held for as long as the id is stored, and given back in SetSkill, OnPrefChanged or
            // the destructor.
            if (m_skillIconFileId && s_iconTextureCache)
                s_iconTextureCache->AddReference(m_skillIconFileId);
        }
        // The marks are derived from m_data, so this has to follow its assignment.
        EvaluateRequirements();
    }

    // The agent decides whether the image counts as controlled and whose weapon is compared, so
    // both are evaluated again.
    void SetAgent(uint32_t agent) {
        if (agent == m_agentId)
            return;
        m_agentId = agent;
        EvaluateRequirements();
    }

    void SetAdrenaline(const uint32_t* pair) {
        const uint32_t current = pair ? pair[0] : 0;
        const uint32_t needed = pair ? pair[1] : 0;
        // The pair is {current, needed}: 3 of 4 fills to 0.75. Null, a full count and a need of 0
        // all fail this test, so the division below never meets a zero.
        if (current < needed) {
            const bool created = EnsureChild(GM_CTL_SK_CHILD_FILL);
            m_fill = float(current) / float(needed);
            // Sent on every call, while Arbitrate runs only for a new child: a changed fraction
            // does not alter which overlays are present.
            FrameSend(Child(GM_CTL_SK_CHILD_FILL), GM_CTL_SK_FILL_MSG_SET_FRACTION, &m_fill, nullptr);
            if (created)
                Arbitrate();
        } else if (DestroyChild(GM_CTL_SK_CHILD_FILL)) {
            Arbitrate();
        }
    }

    void SetDuration(const float* pair) {
        const float remaining = pair ? pair[0] : 0;
        // NaN fails this test and removes the bar, while an infinite time passes it. Null became 0
        // above, so pair can be read inside.
        if (remaining > 0) {
            EnsureChild(GM_CTL_SK_CHILD_DURATION);
            m_duration[0] = pair[0];
            m_duration[1] = pair[1];
            FrameSend(Child(GM_CTL_SK_CHILD_DURATION), GM_CTL_SK_DURATION_MSG_SET_TIME, m_duration, nullptr);
        } else {
            // No Arbitrate here or above, as the duration bar takes no part in its choice.
            DestroyChild(GM_CTL_SK_CHILD_DURATION);
            m_duration[0] = m_duration[1] = 0;
        }
    }

    void SetRecharge(const float* pair) {
        const float remaining = pair ? pair[0] : 0;
        if (remaining > 0) {
            const bool created = EnsureChild(GM_CTL_SK_CHILD_RECHARGE);
            m_recharge[0] = pair[0];
            m_recharge[1] = pair[1];
            // Also sent to an existing child, so a new recharge restarts the sweep in place.
            FrameSend(Child(GM_CTL_SK_CHILD_RECHARGE), GM_CTL_SK_RECHARGE_MSG_START, m_recharge, nullptr);
            if (created)
                Arbitrate();
        } else {
            m_recharge[0] = m_recharge[1] = 0;
            if (DestroyChild(GM_CTL_SK_CHILD_RECHARGE))
                Arbitrate();
        }
    }

    void SetHotkey(uint32_t actionId) {
        // Key actions run from 128 to 297; 0 stands for no key and takes the cap away.
        ASSERT((actionId >= KEY_FIRST && actionId < KEY_TERM) || actionId == 0);
        m_hotkey = actionId;
        if (!actionId)
            DestroyChild(GM_CTL_SK_CHILD_KEY_CAP);
        else
            EnsureChild(GM_CTL_SK_CHILD_KEY_CAP);
        // Sent even if the cap was there already, so that another key replaces the one shown.
        if (actionId)
            FrameSend(Child(GM_CTL_SK_CHILD_KEY_CAP), GM_CTL_SK_KEY_CAP_MSG_SET_ACTION,
                      reinterpret_cast<void*>(uintptr_t(actionId)), nullptr);
    }

    void ShowMark(uint32_t child, bool on) {
        const bool changed = on ? EnsureChild(child) : DestroyChild(child);
        // Of the overlays switched through here only these two are weighed in Arbitrate; the
        // others come and go without affecting their neighbours.
        if (changed && (child == GM_CTL_SK_CHILD_NOT_ALLOWED || child == GM_CTL_SK_CHILD_PENDING))
            Arbitrate();
    }

    void SetDesaturated(bool on) {
        if (on == m_desaturated)
            return;
        m_desaturated = on;
        ReleaseIcon();
        // The desaturated look is an extra model laid over the icon in Paint, so the layer must be
        // painted again.
        FrameInvalidateLayers(m_frameId, 1u << ICON_LAYER);
    }

    void SetClickable(bool on) {
        if (on == m_clickable)
            return;
        m_clickable = on;
        // Whether the image is clickable is one of the inputs to the choice of the glow.
        Arbitrate();
    }

    void Flash() {
        // Created directly and not through EnsureChild, so each call makes a child without looking
        // for an earlier one. Arbitrate does not weigh it.
        const FrameId child =
            FrameCreate(m_frameId, OVERLAY_STYLE, GM_CTL_SK_CHILD_FLASH, GmCtlSkCaptureProc, 0, nullptr);
        FrameSetLayer(child, s_childLayer[GM_CTL_SK_CHILD_FLASH]);
    }

    // Called from the recharge child's own notification. It leaves the same state as SetRecharge
    // with no time left.
    void OnRechargeDone() {
        m_recharge[0] = m_recharge[1] = 0;
        if (DestroyChild(GM_CTL_SK_CHILD_RECHARGE))
            Arbitrate();
    }

    void OnPrefChanged() {
        if (!m_skillId)
            return;
        const uint32_t fileId = UiSkillGetIconFileId(m_skillId);
        // The preference can change which file a skill's icon comes from; if the id is the same,
        // the material and the reference stay valid.
        if (fileId == m_skillIconFileId)
            return;
        ReleaseIcon();
        FrameInvalidateLayers(m_frameId, 1u << ICON_LAYER);
        DestroyChild(GM_CTL_SK_CHILD_DOWNLOAD);
        if (s_iconTextureCache) {
            if (m_skillIconFileId)
                s_iconTextureCache->Release(m_skillIconFileId);
            // The reference moves from the old file to the new one, just as in SetSkill. The marks
            // are left alone because the skill is unchanged.
            if (fileId)
                s_iconTextureCache->AddReference(fileId);
        }
        m_skillIconFileId = fileId;
    }

    // Collects what the rules need from the world, lets GmCtlSkImageEvaluateMarks decide, and
    // brings the marks child into line with the answer. Most world functions are optional, and a
    // missing one counts as 0 or false.
    void EvaluateRequirements() {
        const GmSkWorld& w = GmSkWorldGet();
        GmCtlSkRequirementInput in{};
        in.data = m_data;
        in.agentSet = m_agentId != 0;
        // controlledAgent is called without a check, so it must be installed wherever images are
        // given an agent.
        in.agentControlled = m_agentId && w.controlledAgent() == m_agentId;
        const uint32_t target = w.avGetManualTarget ? w.avGetManualTarget() : 0;
        // The target is validated before anything is asked about it; without a valid target its
        // three values stay 0.
        in.targetValid = target && w.avValidate && w.avValidate(target);
        if (in.targetValid) {
            in.targetAllegiance = w.avGetAllegiance ? w.avGetAllegiance(target) : 0;
            in.targetCharState = w.avGetCharState ? w.avGetCharState(target) : 0;
            in.targetCharFlags = w.avGetCharFlags ? w.avGetCharFlags(target) : 0;
        }
        in.observer = w.isObserver && w.isObserver();
        in.weaponItemType = m_agentId && w.weaponItemType ? w.weaponItemType(m_agentId) : 0;
        in.warnStyle = FrameTestStyles(m_frameId, GM_CTL_SKILL_IMAGE_STYLE_WARN_ON_FAILED_REQUIREMENTS) != 0;
        const GmCtlSkMarks marks = GmCtlSkImageEvaluateMarks(in);
        const bool none = marks.provided == GM_CTL_SK_MARK_COMBO_NONE && marks.required == GM_CTL_SK_MARK_COMBO_NONE &&
                          marks.weapon == GM_CTL_SK_MARK_WEAPON_NONE;
        // With nothing to show the child is removed, but the marks are still stored, so that
        // GET_STATE reports the current ones.
        if (none) {
            m_marks = marks;
            if (DestroyChild(GM_CTL_SK_CHILD_MARKS))
                Arbitrate();
            return;
        }
        const bool created = EnsureChild(GM_CTL_SK_CHILD_MARKS);
        GmCtlSkMarkRecord record = {marks.provided, marks.required, marks.weapon, marks.failed ? 1u : 0u};
        // Starts at 0 and counts as no change unless the child writes to it. The child is
        // therefore what spots repeated records.
        uint32_t changed = 0;
        FrameSend(Child(GM_CTL_SK_CHILD_MARKS), GM_CTL_SK_MARKS_MSG_SET, &record, &changed);
        m_marks = marks;
        // A changed record may have a new failed flag, which Arbitrate reads back from the child,
        // so the record has to be sent first.
        if (created || changed)
            Arbitrate();
    }

    // Reads which overlays exist, asks GmCtlSkImageArbitrate which may be seen, and applies the
    // answer. Recharge, pending and fill are only hidden, so they keep their progress and can come
    // back; the glow is made and destroyed instead. The glow is not among the inputs, so creating
    // it here needs no second round.
    void Arbitrate() {
        GmCtlSkOverlayPresent present{};
        present.veil = Child(GM_CTL_SK_CHILD_NOT_ALLOWED) != 0;
        present.recharge = Child(GM_CTL_SK_CHILD_RECHARGE) != 0;
        present.pending = Child(GM_CTL_SK_CHILD_PENDING) != 0;
        present.fill = Child(GM_CTL_SK_CHILD_FILL) != 0;
        if (const FrameId marks = Child(GM_CTL_SK_CHILD_MARKS)) {
            // Stays 0 if the child gives no answer, which counts as not failed.
            uint32_t failed = 0;
            FrameSend(marks, GM_CTL_SK_MARKS_MSG_GET_FAILED, nullptr, &failed);
            present.marksFailed = failed != 0;
        }
        present.clickable = m_clickable;
        const GmCtlSkOverlayShown shown = GmCtlSkImageArbitrate(present);
        // Only overlays found above are shown or hidden; the others have no frame to act on.
        if (present.recharge)
            FrameShow(Child(GM_CTL_SK_CHILD_RECHARGE), shown.recharge);
        if (present.pending)
            FrameShow(Child(GM_CTL_SK_CHILD_PENDING), shown.pending);
        if (present.fill)
            FrameShow(Child(GM_CTL_SK_CHILD_FILL), shown.fill);
        if (shown.glow)
            EnsureChild(GM_CTL_SK_CHILD_GLOW);
        else
            DestroyChild(GM_CTL_SK_CHILD_GLOW);
    }

    // Adds the icon, the optional desaturation and the frame cell in that order, all in one layer,
    // so the cell comes last and is not covered by the desaturation.
    void Paint(const FrameRepaintRec& rec) {
        if (!(rec.layers & (1u << ICON_LAYER)))
            return;
        const MathRect rect = {0, 0, rec.width, rec.height};
        // May leave no material, for example while the cache has no texture to give. The frame is
        // still drawn then, and the next paint tries again.
        EnsureIcon();
        if (m_iconMaterial) {
            // The icon's material is modulated by the model's colour, which
            // a new model has black: white shows the icon as it is.
            HGrModel icon = nullptr;
            // An offset of 1/16 and a size of 7/8 leave out an equal border on each side: of 64
            // texels, 4 to 60 are used.
            FrameAddMaterialModel(m_frameId, rect, m_iconMaterial, {1.0f / 16, 1.0f / 16}, {7.0f / 8, 7.0f / 8},
                                  ICON_LAYER, &icon);
            if (icon) {
                GrModelSetColor(icon, 0xFFFFFF);
                GrModelClose(icon);  // the layer keeps its own reference
            }
        }
        if (m_desaturated)
            FrameAddSolidModel(m_frameId, rect, DESATURATION_FALLBACK, ICON_LAYER, nullptr);
        // The sheet has four cells of 56 pixels in a row, so cell 6 is in column 2, row 1 and
        // starts at (112, 56).
        const unsigned cell = GmCtlSkImageFrameCell(FrameKind());
        char16_t path[FILE_ID_MAX_PATH];
        FileIdStreamToPath(GM_CTL_SK_ART_FRAMES, 0, path);
        // The cell lies over the icon: blended by its alpha, so that a clear
        // cell shows the icon as it is.
        FrameAddArtModel(m_frameId, rect, path, {256, 256}, {float(cell % 4) * 56, float(cell / 4) * 56}, {56, 56},
                         GR_TEXOP_BLEND, 0, ICON_LAYER, nullptr);
        // The check for an existing child keeps repeated paints from adding more while the file is
        // still missing.
        if (m_skillIconFileId && !GmCtlSkFileExists(m_skillIconFileId) && !Child(GM_CTL_SK_CHILD_DOWNLOAD)) {
            // EnsureChild passes 0 as the creation value, but this child needs the file id, so it
            // is created here.
            const FrameId child = FrameCreate(m_frameId, OVERLAY_STYLE, GM_CTL_SK_CHILD_DOWNLOAD,
                                              GmCtlSkDownloadProc, m_skillIconFileId, nullptr);
            FrameSetLayer(child, s_childLayer[GM_CTL_SK_CHILD_DOWNLOAD]);
            FrameSetMouseFlags(child, 0, ~0u);
        }
    }

    unsigned FrameKind() const {
        return GmCtlSkImageFrameKind(m_data, FrameTestStyles(m_frameId, GM_CTL_SKILL_IMAGE_STYLE_TYPED_FRAME) != 0);
    }

    // A copy for the caller. Frame kind and bar colour are worked out at the time of the call from
    // the skill and the style; the rest is what the setters stored.
    GmCtlSkImageState State() const {
        GmCtlSkImageState s{};
        s.skill = m_skillId;
        s.iconFileId = m_skillIconFileId;
        s.frameKind = FrameKind();
        s.barColor =
            GmCtlSkImageBarColor(m_data, FrameTestStyles(m_frameId, GM_CTL_SKILL_IMAGE_STYLE_TYPED_FRAME) != 0);
        s.desaturated = m_desaturated;
        s.clickable = m_clickable;
        s.agent = m_agentId;
        s.marks = m_marks;
        s.fill = m_fill;
        s.recharge[0] = m_recharge[0];
        s.recharge[1] = m_recharge[1];
        s.duration[0] = m_duration[0];
        s.duration[1] = m_duration[1];
        s.hotkey = m_hotkey;
        return s;
    }

private:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    // True when the child was made.
    bool EnsureChild(uint32_t code) {
        // An existing child is kept with its state, and the false result tells callers that the
        // set of overlays is unchanged.
        if (Child(code))
            return false;
        const FrameId child = FrameCreate(m_frameId, code == GM_CTL_SK_CHILD_KEY_CAP ? KEY_CAP_STYLE : OVERLAY_STYLE,
                                          code, ChildProc(code), 0, nullptr);
        FrameSetLayer(child, s_childLayer[code]);
        // Clears all mouse flags, as is done for the image's own frame on creation.
        FrameSetMouseFlags(child, 0, ~0u);
        return true;
    }

    // True when there was a child to destroy.
    bool DestroyChild(uint32_t code) {
        const FrameId child = Child(code);
        if (!child)
            return false;
        FrameDestroy(child);
        return true;
    }

    void EnsureIcon() {
        // A material is kept until ReleaseIcon drops it, so whatever changes the icon must call
        // that first.
        if (m_iconMaterial || !s_iconTextureCache)
            return;
        // Without a skill the empty-skill icon is drawn. A skill that has no icon file gives 0 and
        // draws none.
        const uint32_t fileId = m_skillId ? m_skillIconFileId : GM_CTL_SK_ART_EMPTY_SKILL;
        if (!fileId)
            return;
        // The empty-skill icon is referenced by the class, a skill's icon
        // since the skill was set.
        HGrTexture texture = nullptr;
        s_iconTextureCache->GetTexture(fileId, &texture);
        const FrameTextureHooks& hooks = FrameTextureHooksGet();
        if (texture && hooks.createMaterial) {
            const uint32_t texOp = 0;
            const uint32_t layerFlags = ICON_TEXTURE_FLAGS;
            m_iconMaterial = hooks.createMaterial(1, &texture, &texOp, &layerFlags, ICON_MATERIAL_FLAGS, 0, 0);
        }
        // Closed whether or not a material was made, since GetTexture's result is only needed
        // during this call.
        if (texture)
            GrTextureClose(texture);
    }

    void ReleaseIcon() {
        if (m_iconMaterial && FrameTextureHooksGet().releaseMaterial)
            FrameTextureHooksGet().releaseMaterial(m_iconMaterial);
        // Cleared even if no release hook is installed, so calling this twice is harmless and
        // EnsureIcon builds again.
        m_iconMaterial = 0;
    }

    FrameId m_frameId;
    uint32_t m_skillId = 0;
    const ConstSkillData* m_data = nullptr;
    uint32_t m_skillIconFileId = 0;
    uint32_t m_agentId = 0;
    bool m_desaturated = false;
    bool m_clickable = false;
    uint32_t m_iconMaterial = 0;
    GmCtlSkMarks m_marks{GM_CTL_SK_MARK_COMBO_NONE, GM_CTL_SK_MARK_COMBO_NONE, GM_CTL_SK_MARK_WEAPON_NONE, false};
    float m_fill = 0;
    float m_recharge[2] = {};
    float m_duration[2] = {};
    uint32_t m_hotkey = 0;
};

// Null before the image is created and after it is destroyed, as the word is 0 then.
CSkillImage* ImageOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<CSkillImage*>(*hdr.param) : nullptr;
}

// The value is carried in the pointer itself, which must not be dereferenced.
bool Flag(const void* data) {
    return reinterpret_cast<uintptr_t>(data) != 0;
}

}  // namespace

// The first holder creates the cache and later ones only count up. The texture conversion is not
// set here but when the class is registered.
void GmCtlSkImageCacheAcquire() {
    if (!s_iconTextureCacheReferenceCount) {
        ASSERT(!s_iconTextureCache);
        s_iconTextureCache = new GmCtlTextureCache;
    }
    ++s_iconTextureCacheReferenceCount;
}

// The last holder deletes the cache. The pointer is cleared because images, trimming and the
// getter all take null to mean that there is none.
void GmCtlSkImageCacheRelease() {
    ASSERT(s_iconTextureCacheReferenceCount);
    if (--s_iconTextureCacheReferenceCount == 0) {
        delete s_iconTextureCache;
        s_iconTextureCache = nullptr;
    }
}

// Null while nobody holds the cache. The caller gets no hold of its own and needs
// GmCtlSkImageCacheAcquire to keep it alive.
GmCtlTextureCache* GmCtlSkImageGetCache() {
    return s_iconTextureCache;
}

void GmCtlSkImagePreloadIcons(uint32_t count, const uint32_t* iconFileIdFirst) {
    ASSERT(s_iconTextureCache);
    if (!count)
        return;
    // A null list is accepted only together with a count of 0, which has returned above.
    ASSERT(iconFileIdFirst);
    for (uint32_t i = 0; i < count; ++i)
        s_iconTextureCache->Preload(iconFileIdFirst[i]);
}

void GmCtlSkImageTrimIcons() {
    // Does nothing without a cache, whereas preloading asserts that there is one.
    if (s_iconTextureCache)
        s_iconTextureCache->Trim(ICON_CACHE_TRIM);
}

// Works in three stages: class and lifetime messages, which need no image yet; broadcasts, which
// return 0; and then the image's own messages, which return 1. Whatever is left over, or comes
// while the frame has no image, goes to the base procedure.
int32_t GmCtlSkImageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER: {
        GmCtlSkImageCacheAcquire();
        // Icons take a 64 x 64 DXT1 texture each; the format substitution of
        // the device stands in where DXT1 is not drawn directly.
        const GmCtlTextureConversion conversion = {ICON_FORMAT_DXT1, ICON_SIZE, ICON_SIZE};
        // Set before the first icon is referenced, so that it applies to the empty-skill icon too.
        s_iconTextureCache->SetConversion(&conversion);
        s_iconTextureCache->AddReference(GM_CTL_SK_ART_EMPTY_SKILL);
        return 1;
    }
    case FRAME_MSG_CLASS_UNREGISTER:
        // The reference goes back before the hold on the cache, since giving up the hold may
        // delete it.
        if (s_iconTextureCache)
            s_iconTextureCache->Release(GM_CTL_SK_ART_EMPTY_SKILL);
        GmCtlSkImageCacheRelease();
        return 1;
    case FRAME_MSG_CREATE: {
        // The word must still be 0; a second creation would lose the first image.
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        auto* image = new CSkillImage(hdr.frameId);
        *hdr.param = reinterpret_cast<uintptr_t>(image);
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        // Runs after the pointer is stored, so a message that reaches this frame meanwhile finds
        // its image.
        image->Create();
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_DESTROY:
        // Unregisters the broadcasts while the object still exists. The word is cleared after the
        // delete, so the base procedure and later messages find no stale pointer.
        if (CSkillImage* image = ImageOf(hdr))
            image->Destroy();
        delete ImageOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    default:
        break;
    }
    CSkillImage* image = ImageOf(hdr);
    if (!image)
        return FrameCallBase(hdr, data, out);
    if (image->OnBroadcast(hdr.msgId, data))
        return 0;
    switch (hdr.msgId) {
    case FRAME_MSG_REPAINT:
        if (data)
            image->Paint(*static_cast<const FrameRepaintRec*>(data));
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_NOTIFY:
        // Only the end of the recharge is handled here; notifications from other children go on to
        // the base procedure.
        if (const auto* rec = static_cast<const FrameNotifyRec*>(data);
            rec && rec->childCode == GM_CTL_SK_CHILD_RECHARGE && rec->notifyId == FRAME_NOTIFY_EX) {
            image->OnRechargeDone();
            return 1;
        }
        break;
    case GM_CTL_SKILL_IMAGE_MSG_FLASH:
        image->Flash();
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SET_AGENT:
        image->SetAgent(uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE:
        image->SetAdrenaline(static_cast<const uint32_t*>(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE_TIMER:
        ASSERT(data);
        // The timer is passed on but not stored, so it is lost if there is no fill. Adrenaline has
        // to be set before its timer.
        if (const FrameId fill = FrameGetChild(hdr.frameId, GM_CTL_SK_CHILD_FILL))
            FrameSend(fill, GM_CTL_SK_FILL_MSG_SET_TIMER, data, nullptr);
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SHOW_HOTKEY_DISABLED:
        image->ShowMark(GM_CTL_SK_CHILD_HOTKEY_DISABLED, Flag(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SET_DESATURATED:
        image->SetDesaturated(Flag(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SET_DURATION:
        image->SetDuration(static_cast<const float*>(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED:
        image->ShowMark(GM_CTL_SK_CHILD_NOT_ALLOWED, Flag(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SHOW_MARK_5:
        image->ShowMark(GM_CTL_SK_CHILD_MARK_5, Flag(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SET_HOTKEY:
        image->SetHotkey(uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SHOW_HOVER:
        image->ShowMark(GM_CTL_SK_CHILD_HOVER, Flag(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SHOW_PENDING:
        image->ShowMark(GM_CTL_SK_CHILD_PENDING, Flag(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SHOW_ACTIVATING:
        image->ShowMark(GM_CTL_SK_CHILD_ACTIVATING, Flag(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE:
        image->SetRecharge(static_cast<const float*>(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SHOW_HIGHLIGHT:
        image->ShowMark(GM_CTL_SK_CHILD_HIGHLIGHT, Flag(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SET_CLICKABLE:
        image->SetClickable(Flag(data));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_SET_SKILL:
        image->SetSkill(uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case GM_CTL_SKILL_IMAGE_MSG_GET_STATE:
        if (out)
            *static_cast<GmCtlSkImageState*>(out) = image->State();
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The id travels as the pointer's value, matching how the procedure reads it.
void GmCtlSkImageSetSkill(FrameId frame, uint32_t skill) {
    FrameSend(frame, GM_CTL_SKILL_IMAGE_MSG_SET_SKILL, reinterpret_cast<void*>(uintptr_t(skill)), nullptr);
}

GmCtlSkImageState GmCtlSkImageGetState(FrameId frame) {
    // Zeroed first, so a frame that does not answer yields an empty state.
    GmCtlSkImageState state{};
    FrameSend(frame, GM_CTL_SKILL_IMAGE_MSG_GET_STATE, nullptr, &state);
    return state;
}
