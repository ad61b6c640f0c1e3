// The character doll (see GmDoll.h). The figure is made lazily on the first
// change that needs one; equipment is kept per slot whether or not a figure
// or model exists yet, and applied to the model once it has one.
#include "Game/Ui/Game/GmDoll.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/Char/CharAgent.h"
#include "Game/Ui/Game/GmItemHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kDollFrameStyle = FRAME_STYLE_MOUSE_NDC;
constexpr float kFar = 250.0f;
constexpr float kFitHeight = 72.0f;
constexpr uint32_t kFocusKind = 2;
constexpr uint32_t kClearDepth = 2;
constexpr uint32_t kBackgroundLayer = 0;

// The default body: profession 1 in the profession slot.
constexpr uint32_t kSlotProfession = 3;
constexpr uint32_t kSlotHeight = 5;
uint32_t DefaultAppearance() {
    return CharCliAppearanceSet(kSlotProfession, 1);
}

// One NaN or infinite component rejects the whole vector; ComputeFocus uses this on points read
// from the model.
bool Finite(const MathVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Byte 0 is the lowest: for 0xFF102030, index 0 gives 0x30, index 2 gives 0x10 and index 3 gives
// 0xFF.
uint32_t ByteOf(uint32_t argb, int i) {
    return (argb >> (8 * i)) & 0xFF;
}

// One doll per frame, owned through the frame's param word. Setters store their value first and
// push it to the figure or model if there is one, so EnsureFigure and Dress can replay most of it
// on a later figure. Render is the per-frame path: Advance moves the springs and picks up a model
// that has arrived or finished loading, then the model is updated and drawn. Figure and model are
// replaced together through CloseFigure.
class CDoll {
public:
    // The lights are created inside the doll's own zone and left disabled; Render turns them on
    // around its draw call. The SetInput call gives the frame its first mouse flags: rotation on,
    // no custom cursor, no zoom focus.
    explicit CDoll(FrameId frameId, uint32_t styles) : m_frameId(frameId), m_styles(styles) {
        m_camera.fitHeight = (styles & DOLL_STYLE_FIT_HEIGHT) != 0;
        m_zone = GrLightZoneCreate(1);
        const uint8_t black[3] = {0, 0, 0};
        for (HGrLight& light : m_lights) {
            light = GrLightCreate(m_zone, 0, black, 0);
            GrLightDisable(light);
        }
        for (int i = 0; i < 4; ++i)
            m_background[i] = {0.25f, 0, 0, 0};
        SetInput(true, false, GM_DOLL_FOCUS_NONE);
    }

    // Lights go before the zone they were created in, and CloseFigure releases the model before
    // the figure.
    ~CDoll() {
        for (HGrLight light : m_lights)
            GrLightClose(light);
        GrLightZoneClose(m_zone);
        CloseFigure();
    }

    // Messages ---------------------------------------------------------------

    void SetPause(float seconds) { m_pause = std::max(seconds, 0.0f); }

    // The new word is stored before anything else because both the update and a rebuild read it
    // back through Appearance(), which replaces 0 with the default body.
    void SetAppearance(uint32_t appearance) {
        const uint32_t old = m_appearance;
        m_appearance = appearance;
        if (!m_figure)
            EnsureFigure();
        else if (!Ops().setAppearance(m_figure, Appearance())) {
            // The figure refused the change, so it is rebuilt. EnsureFigure makes one of the
            // doll's own, even if the refused figure was handed in, and dresses it from the stored
            // slots.
            CloseFigure();
            EnsureFigure();
        }
        // Reframing applies to a pure height change on a loaded model: same profession, different
        // height. If the model is still loading, nothing is reframed here.
        if (CharCliAppearanceGet(kSlotProfession, old) == CharCliAppearanceGet(kSlotProfession, appearance) &&
            CharCliAppearanceGet(kSlotHeight, old) != CharCliAppearanceGet(kSlotHeight, appearance) && m_model &&
            ModelIsReady(m_model)) {
            // A new height: frame the figure again at once.
            AnimateToStart();
            GmDollFocus focus;
            // With no focus set so far, the whole-body row supplies the framing, but lastFocus is
            // passed on unchanged below, so the doll still counts as having no focus.
            if (ComputeFocus(m_camera.lastFocus == GM_DOLL_FOCUS_NONE ? GM_DOLL_FOCUS_WHOLE_BODY : m_camera.lastFocus,
                             &focus)) {
                GmDollCameraSetFocus(&m_camera, m_camera.lastFocus, focus, true);
            }
        }
    }

    // Without snap the channels glide to the new colour in Advance. With snap the velocity is
    // zeroed too, or the next spring step would carry the colour past its target.
    void SetBackgroundColor(uint32_t argb, bool snap) {
        ASSERTMSG(m_styles & DOLL_STYLE_BACKGROUND, "FrameTestStyles(m_frame, DOLL_STYLE_BACKGROUND)");
        for (int i = 0; i < 4; ++i) {
            m_background[i].target = float(ByteOf(argb, i));
            if (snap) {
                m_background[i].value = m_background[i].target;
                m_background[i].velocity = 0;
            }
        }
        FrameInvalidate(m_frameId);
    }

    // The figure receives the complement, so a set bit here is a cleared bit there: mask 0 becomes
    // 0xFFFFFFFF. A mask set before there is a figure is applied by EnsureFigure.
    void SetPartMask(uint32_t mask) {
        if (mask == m_partMask)
            return;
        m_partMask = mask;
        if (m_figure)
            Ops().setPartMask(m_figure, ~mask);
    }

    // The doll works on a duplicate of the figure handed in, and CloseFigure later closes that
    // duplicate. A null figure after a handed-in one brings back a figure of the doll's own.
    void SetFigure(GmDollFigure* figure, bool narrow) {
        // Has to be read before CloseFigure, which clears both fields.
        const bool hadBasicOnly = m_figure && !m_ownFigure;
        CloseFigure();
        if (narrow)
            m_camera.narrow = true;
        if (figure) {
            m_figure = Ops().duplicate(figure);
            // Must be settled before Dress, because ApplySlot uses it to decide which slots to
            // pass on.
            m_ownFigure = false;
            m_model = Ops().getModel(m_figure);
            Dress();
        } else if (hadBasicOnly) {
            EnsureFigure();
        }
    }

    void SetEquipment(uint32_t item, uint32_t slot, uint32_t dye) {
        if (m_styles & DOLL_STYLE_FIXED_EQUIPMENT)
            return;
        if (slot >= GM_DOLL_EQUIPMENT_SLOTS) {
            LogWrite(2, "Doll: equipment slot %u dropped", slot);
            return;
        }
        // Creating the figure first dresses it in the slots as stored so far; ApplySlot then
        // replaces this one slot.
        EnsureFigure();
        ApplySlot(slot, item, dye, 0);
    }

    // Also called by the constructor, so it may rely on nothing but the frame id and the camera.
    // Changing the focus here moves no camera by itself; Advance starts following the new row on
    // the next frame.
    void SetInput(bool rotate, bool cursor, uint32_t focus) {
        m_rotate = rotate;
        // An index past the end counts as no focus instead of being dropped, unlike in SetFocus.
        m_camera.inputFocus = std::min(focus, GM_DOLL_FOCUS_NONE);
        m_mouseFlags = GmDollMouseFlags(rotate, m_camera.inputFocus != GM_DOLL_FOCUS_NONE);
        // The complement is passed as the second mask, so flags left from an earlier setting do
        // not linger.
        FrameSetMouseFlags(m_frameId, m_mouseFlags, ~m_mouseFlags);
        if (cursor) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(DOLL_CURSOR_ART, path);
            FrameSetCursorImage(m_frameId, path, {16, 16});
        } else {
            FrameClearCursor(m_frameId);
        }
    }

    // Clamped to 0..1 and floored to a byte: 0.5 gives 127. The frame is invalidated because
    // PaintBackground uses the same value as its alpha.
    void SetOpacity(float opacity) {
        m_opacity = std::clamp(opacity, 0.0f, 1.0f);
        if (m_model)
            ModelSetAlpha(m_model, uint32_t(std::floor(m_opacity * 255)));
        FrameInvalidate(m_frameId);
    }

    // The bytes are copied, so the sender's record need not outlive the call. Null drops the
    // record, and the single team colour applies again.
    void SetTeamColors(const uint8_t* record) {
        m_hasTeamRecord = record != nullptr;
        if (record)
            std::memcpy(m_teamRecord, record, sizeof(m_teamRecord));
        ApplyTeamColors();
    }

    void SetTeamColor(uint32_t id) {
        if (id == m_teamColor)
            return;
        m_teamColor = id;
        ApplyTeamColors();
    }

    // Clearing comes first, so a bit named in both masks ends up set. The figure is dressed again
    // because the hide bits reach it as an argument of every slot.
    void SetFlags(uint32_t clear, uint32_t set) {
        m_displayFlags = (m_displayFlags & ~clear) | set;
        ApplyTeamColors();
        if (m_figure)
            Dress();
    }

    // NONE is a valid index and leads back to the whole-body view. A row that cannot be computed
    // yet is remembered, and Advance retries it once the model is ready.
    void SetFocus(uint32_t index, bool snap) {
        if (index > GM_DOLL_FOCUS_NONE) {
            LogWrite(2, "Doll: focus %u dropped", index);
            return;
        }
        // The view for NONE: whole-body point, default field of view, no height offset, yaw left
        // alone. For a row, ComputeFocus overwrites it.
        GmDollFocus focus = {GmDollWholeBodyPoint(m_camera), GM_DOLL_FOV, 0, false, m_camera.yaw.value};
        if (index != GM_DOLL_FOCUS_NONE && !ComputeFocus(index, &focus)) {
            // The camera is left untouched while waiting. One request is kept, so a later one
            // replaces it, and a request that succeeds clears it.
            m_pendingFocus = index;
            m_pendingSnap = snap;
            return;
        }
        m_pendingFocus = GM_DOLL_FOCUS_NONE;
        GmDollCameraSetFocus(&m_camera, index, focus, snap);
    }

    // Ids from 3803 up are ignored. Components go to a figure of the doll's own and are not
    // stored, so a figure built later does not get them back.
    void SetComponent(uint32_t id, uint32_t flag, uint32_t color) {
        if (id >= 3803)
            return;
        EnsureFigure();
        if (m_ownFigure && m_figure)
            Ops().setComponentItem(m_figure, id, flag, color);
    }

    // Input ------------------------------------------------------------------

    void OnMouseDown(FrameMouseRec* rec) {
        if (m_rotate && rec->button <= 2)
            FrameIsMouseCaptured(rec->button);
        // Passes the mouse record itself to the listener; OnMouseUp uses the next notify code for
        // the release.
        FrameNotify(m_frameId, FRAME_NOTIFY_EX, reinterpret_cast<uintptr_t>(rec), nullptr);
    }

    void OnMouseUp(FrameMouseRec* rec) {
        FrameNotify(m_frameId, FRAME_NOTIFY_EX + 1, reinterpret_cast<uintptr_t>(rec), nullptr);
    }

    // A drag with button bit 0x2 held is ignored. While the model is not ready the camera gets a
    // null focus: it still turns and changes zoom, and Advance brings the look-at point and field
    // of view in line later.
    void OnDrag(float dx, float dy, uint32_t buttons) {
        if (buttons & 0x2)
            return;
        GmDollFocus focus;
        const bool found = ComputeFocus(m_camera.inputFocus, &focus);
        GmDollCameraDrag(&m_camera, dx, dy, found ? &focus : nullptr);
    }

    void OnWheel(float amount) {
        GmDollFocus focus;
        const bool found = ComputeFocus(m_camera.inputFocus, &focus);
        GmDollCameraWheel(&m_camera, amount, found ? &focus : nullptr);
    }

    // Negated, so a positive stick value lowers the yaw, just as a drag to positive x does.
    void OnStick(float value) { GmDollCameraTurn(&m_camera, -value * GM_DOLL_YAW_PER_STICK); }

    // Drawing ----------------------------------------------------------------

    // One frame's motion: springs, background, pending focus, the camera
    // following the zoom. Separate from drawing so that it runs without a
    // device.
    void Advance(float dt) {
        // A figure can exist before its model does. Until then ApplySlot only stores, so the
        // clothes have to be put on when the model appears.
        if (m_figure && !m_model) {
            m_model = Ops().getModel(m_figure);
            if (m_model)
                Dress();
        }
        // The springs step before the follow code at the end, which then overwrites the look-at
        // point from this frame's zoom.
        GmDollCameraStep(&m_camera, dt);
        if (m_styles & DOLL_STYLE_BACKGROUND) {
            // The background is painted in whole colour steps: repainted
            // only when one of them changes, so that a still doll lets the
            // screen come to rest.
            bool changed = false;
            for (SmoothDamp& channel : m_background) {
                // Compared in whole steps: 12.2 to 12.9 repaints nothing, 12.9 to 13.1 does.
                // Negative values count as 0, as they do when painting.
                const float before = std::floor(std::max(channel.value, 0.0f));
                SmoothDampStep(&channel, dt);
                changed |= std::floor(std::max(channel.value, 0.0f)) != before;
            }
            m_phase = GmDollBackgroundPhaseStep(m_phase, dt);
            if (changed)
                FrameInvalidateLayers(m_frameId, 1u << kBackgroundLayer);
        }
        // m_modelReady latches, so this runs once per model; CloseFigure resets it for the next
        // one.
        if (m_model && !m_modelReady && ModelIsReady(m_model)) {
            m_modelReady = true;
            if (m_pendingFocus != GM_DOLL_FOCUS_NONE)
                SetFocus(m_pendingFocus, m_pendingSnap);
        }
        GmDollFocus focus;
        // With an input focus, zoom drives look-at point and field of view each frame, overriding
        // what their springs did above. It is computed anew every frame because the animation can
        // move the point.
        if (m_camera.inputFocus != GM_DOLL_FOCUS_NONE) {
            if (ComputeFocus(m_camera.inputFocus, &focus))
                GmDollCameraFollowZoom(&m_camera, focus);
        } else if (m_camera.lastFocus == 3 && ComputeFocus(3, &focus)) {
            // Row 3 without an input focus: the look-at point is pinned to the moving body point.
            // Value and target are both written, so the spring has no distance left to travel.
            for (int i = 0; i < 3; ++i)
                m_camera.lookAt.value[i] = m_camera.lookAt.target[i] = (&focus.point.x)[i];
        }
    }

    void Render(float dt) {
        // Read before the countdown, so the frame in which the pause runs out is still frozen. A
        // pause of 0.05 with frames of 0.03 holds two frames and the third animates. Camera and
        // background springs get the real dt throughout.
        const float animate = m_pause > 0 ? 0.0f : dt;
        if (m_pause > 0)
            m_pause = std::max(m_pause - dt, 0.0f);
        Advance(dt);
        // Leaves before any transform is pushed, which keeps the pushes and pops paired.
        if (!m_model)
            return;
        const MathVec3 lookAt = {m_camera.lookAt.value[0], m_camera.lookAt.value[1], m_camera.lookAt.value[2]};
        const MathVec3 eye = GmDollEye(lookAt, m_camera.yaw.value, m_camera.zoom.value, m_camera.heightOffset);
        SetLights();
        HGrDevice device = FrameGetDevice();
        GrTransformPush(GR_TRANSFORM_PROJECTION);
        GrTransformPush(GR_TRANSFORM_VIEW);
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, eye, lookAt, {0, 0, -1});
        FrameSetProjection(m_frameId, m_camera.fov.value, kFar, 0);
        m_drawList.clear();
        // A mask of all ones skips the update altogether: the draw list stays empty and the
        // animation does not move on.
        if (m_partMask != 0xFFFFFFFF)
            UpdateRender(animate, 0);
        ++m_renders;
        m_drawnModels = uint32_t(m_drawList.size());
        // Has to happen while the doll's own view and projection are still pushed; the pops below
        // restore the caller's.
        for (HGrModel m : m_drawList)
            GrModelCaptureTransform(m);
        if (!m_drawList.empty())
            GrModelSetLightZone(uint32_t(m_drawList.size()), m_drawList.data(), m_zone);
        // Without a device the update, the counters and the transform stack still run; only the
        // drawing is left out.
        if (device) {
            GrDevPushFog(device);
            GrDevSetFog(device, 0, 0.0f, 0.0f);
            GrDevSetHaze(device, 0.0f, 0.0f);
            GrDevClear(device, kClearDepth, 0);
            // The lights are on for this one draw call and off again right after it.
            for (HGrLight light : m_lights)
                GrLightEnable(light);
            if (!m_drawList.empty())
                GrDevDrawModels(device, uint32_t(m_drawList.size()), m_drawList.data(), 0);
            for (HGrLight light : m_lights)
                GrLightDisable(light);
            GrDevPopFog(device);
        }
        GrTransformPop(GR_TRANSFORM_VIEW, 1);
        GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    }

    // The background behind the figure: a quad of the spring's colour.
    void PaintBackground(const FrameRepaintRec& rec) {
        // Paints only with the background style and only if the repaint covers the background
        // layer, which is the one Advance invalidates.
        if (!(m_styles & DOLL_STYLE_BACKGROUND) || !(rec.layers & (1u << kBackgroundLayer)))
            return;
        uint32_t argb = 0;
        for (int i = 0; i < 3; ++i)
            argb |= uint32_t(std::floor(std::max(m_background[i].value, 0.0f))) << (8 * i);
        // Alpha comes from the doll's opacity, not from the fourth colour channel: opacity 0.5
        // over the colour 0x102030 paints 0x7F102030.
        argb |= uint32_t(std::floor(m_opacity * 255)) << 24;
        FrameAddSolidModel(m_frameId, {0, 0, rec.width, rec.height}, argb, kBackgroundLayer, nullptr);
    }

    // A snapshot by value, apart from the figure pointer, which stays the doll's and is dead once
    // CloseFigure runs.
    GmDollState State() const {
        GmDollState s = {};
        s.camera = m_camera;
        s.appearance = m_appearance;
        std::copy(m_items, m_items + GM_DOLL_EQUIPMENT_SLOTS, s.items);
        std::copy(m_dyes, m_dyes + GM_DOLL_EQUIPMENT_SLOTS, s.dyes);
        s.partMask = m_partMask;
        s.displayFlags = m_displayFlags;
        s.mouseFlags = m_mouseFlags;
        s.pause = m_pause;
        s.opacity = m_opacity;
        for (int i = 0; i < 4; ++i)
            s.backgroundColor[i] = m_background[i].value;
        s.backgroundPhase = m_phase;
        s.rotate = m_rotate;
        s.hasFigure = m_figure != nullptr;
        s.hasModel = m_model != nullptr;
        s.modelReady = m_modelReady;
        s.pendingFocus = m_pendingFocus;
        s.renders = m_renders;
        s.drawnModels = m_drawnModels;
        s.figure = m_figure;
        return s;
    }

private:
    static const GmDollFigureOps& Ops() { return GmDollFigureOpsGet(); }

    // 0 means not chosen yet. The stored word stays 0, so State reports 0 even while the default
    // body is shown.
    uint32_t Appearance() const { return m_appearance ? m_appearance : DefaultAppearance(); }

    // Works with either handle null. Slots, dyes, masks, team colours and a pending focus are
    // kept, so the next figure can take them over; resetting m_modelReady lets that focus be
    // retried.
    void CloseFigure() {
        if (m_model)
            ModelClose(m_model);
        if (m_figure)
            Ops().close(m_figure);
        m_model = nullptr;
        m_figure = nullptr;
        m_ownFigure = false;
        m_modelReady = false;
    }

    // Does nothing if a figure exists, handed in or own. If creation fails, everything stays
    // stored and the next change that needs a figure tries again.
    void EnsureFigure() {
        if (m_figure)
            return;
        const uint32_t kind = (m_styles & DOLL_STYLE_COMPOSITE_KIND_7) ? 7 : 6;
        m_figure = Ops().createPlayer(kind, (m_styles & DOLL_STYLE_COMPOSITE_FLAG) ? 1 : 0, Appearance());
        if (!m_figure)
            return;
        // Set before the calls below: ApplyTeamColors does nothing for a figure that is not the
        // doll's own, and ApplySlot would pass on just the two weapon slots.
        m_ownFigure = true;
        m_model = Ops().getModel(m_figure);
        ApplyTeamColors();
        if (m_partMask)
            Ops().setPartMask(m_figure, ~m_partMask);
        Dress();
    }

    // Puts all stored slots on the current figure, and with the fit style scales the model. Safe
    // to repeat; it runs whenever figure, model or display flags change.
    void Dress() {
        for (uint32_t slot = 0; slot < GM_DOLL_EQUIPMENT_SLOTS; ++slot) {
            // Items that no longer validate are forgotten for good, not just skipped, and their
            // slot is then applied as empty. Slot value 0 needs no check.
            if (m_items[slot] && !GmItemWorldGet().validate(m_items[slot]))
                m_items[slot] = 0;
            ApplySlot(slot, m_items[slot], m_dyes[slot], 0);
        }
        // Scales the model to a height of 72 units: a measured height of 90 gives 0.8. A height of
        // 0 is left unscaled, which avoids the division.
        if ((m_styles & DOLL_STYLE_FIT_HEIGHT) && m_model) {
            float radius = 0, top = 0, bottom = 0;
            ModelGetBoundsAxis(m_model, m_camera.narrow ? 2 : 1, &radius, &top, &bottom);
            const float height = std::fabs(top - bottom);
            if (height > 0)
                ModelSetScale(m_model, kFitHeight / height);
        }
        // Slot 0 is applied a second time with the extra flag, after all slots and the scale are
        // in place.
        ApplySlot(0, m_items[0], m_dyes[0], 1);
    }

    // Stores the slot; a figure (and its model, once there is one) is
    // dressed in it. Without a model the slot waits for Dress.
    void ApplySlot(uint32_t slot, uint32_t item, uint32_t dye, uint32_t flag) {
        if (m_styles & DOLL_STYLE_FIXED_EQUIPMENT)
            return;
        m_items[slot] = item;
        m_dyes[slot] = dye;
        // The slot is already stored at this point, so leaving early loses nothing: Dress runs
        // again once the model exists.
        if (!m_figure || !m_model)
            return;
        // The display bits are renumbered for the figure: slot 4 becomes 1, the extra flag 2, slot
        // 7 stays 4 and slot 8 stays 8. Hiding slots 4 and 8 with the flag set gives 11.
        const uint32_t flags = ((m_displayFlags & DOLL_FLAG_HIDE_SLOT_4) ? 1u : 0u) | (flag ? 2u : 0u) |
                               ((m_displayFlags & DOLL_FLAG_HIDE_SLOT_7) ? 4u : 0u) |
                               ((m_displayFlags & DOLL_FLAG_HIDE_SLOT_8) ? 8u : 0u);
        // A figure handed in keeps its own clothes but for the two weapon slots.
        const bool keep = m_ownFigure || slot < 2;
        Ops().applySlot(m_figure, slot, keep ? item : 0, keep ? dye : 0, flags);
    }

    // Order of precedence: the suppress flag, then a full record (sent along with the team colour
    // id), then the id alone, then no colour. A figure handed in keeps its own colours.
    void ApplyTeamColors() {
        if (!m_figure || !m_ownFigure)
            return;
        if (m_displayFlags & DOLL_FLAG_NO_TEAM_COLORS)
            Ops().clearTeamColor(m_figure);
        else if (m_hasTeamRecord)
            Ops().setTeamColors(m_figure, m_teamRecord, m_teamColor);
        else if (m_teamColor)
            Ops().setTeamColor(m_figure, m_teamColor);
        else
            Ops().clearTeamColor(m_figure);
    }

    // The figure stands at the origin of a world of its own.
    void UpdateRender(float seconds, uint32_t flags) {
        // The model is updated under an identity world transform, and the caller's is restored
        // afterwards.
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        ModelUpdateRender(m_model, seconds, &m_drawList, flags);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }

    // Updates the model by zero seconds so that it has a pose to measure, and throws away the draw
    // list this fills. It shares m_drawList with Render, so it must not run between filling and
    // drawing there.
    void AnimateToStart() {
        m_drawList.clear();
        UpdateRender(0, 4);
        m_drawList.clear();
    }

    // The focus of a row from the model; false until the model is loaded.
    bool ComputeFocus(uint32_t row, GmDollFocus* focus) {
        if (row >= GM_DOLL_FOCUS_ROWS || !m_model || !ModelIsReady(m_model))
            return false;
        // Attachments and bounds are read from the pose, so a model that has not been animated yet
        // gets one first.
        if (!ModelHasPose(m_model))
            AnimateToStart();
        GmDollModelInfo info;
        info.scale = ModelGetScale(m_model);
        MathVec3 point;
        float size = 0;
        info.hasOwnPoint = ModelGetSpecialPoint(m_model, kFocusKind, &point, &size) != 0;
        if (info.hasOwnPoint && !(Finite(point) && std::isfinite(size)))
            info.hasOwnPoint = false;
        if (info.hasOwnPoint) {
            info.ownPoint = point;
            info.ownSize = size;
        }
        const GmDollFocusRow& r = GmDollFocusRowGet(row);
        // The model's own point wins over the attachment, but a row that takes its yaw from the
        // attachment needs the lookup in either case.
        if (!info.hasOwnPoint || r.yawFromAttachment) {
            std::vector<MathVec3> positions, directions;
            ModelFindAttachments(m_model, r.key, &positions, &directions);
            // Points come from the model's data: one that is not a number
            // counts as missing.
            if (!positions.empty() && Finite(positions[0]))
                info.attachmentPosition = positions[0];
            if (!directions.empty() && Finite(directions[0]))
                info.attachmentDirection = directions[0];
        }
        float radius = 0, bottom = 0;
        ModelGetBoundsAxis(m_model, 1, &radius, &info.top, &bottom);
        *focus = GmDollFocusCompute(row, info, m_camera.yaw.value);
        return true;
    }

    // Run every frame because the directions depend on the current yaw: the lights turn with the
    // camera, so the figure looks equally lit from all sides.
    void SetLights() {
        for (uint32_t i = 0; i < 2; ++i) {
            const GmDollLightRow& row = GmDollLightRowGet(i);
            const uint8_t main[3] = {uint8_t(ByteOf(row.color, 0)), uint8_t(ByteOf(row.color, 1)),
                                     uint8_t(ByteOf(row.color, 2))};
            const uint8_t second[3] = {uint8_t(ByteOf(row.secondary, 0)), uint8_t(ByteOf(row.secondary, 1)),
                                       uint8_t(ByteOf(row.secondary, 2))};
            GrLightSetColor(m_lights[i], main, row.intensity * 1.5f);
            GrLightSetSecondaryColor(m_lights[i], second, row.secondaryIntensity);
            GrLightSetDirection(m_lights[i], GmDollLightDirection(m_camera.yaw.value, row.angle1, row.angle2), false);
        }
    }

    FrameId m_frameId;
    uint32_t m_styles;
    GmDollCamera m_camera;
    // 0 stands for the default body, see Appearance().
    uint32_t m_appearance = 0;
    GmDollFigure* m_figure = nullptr;
    // True for a figure made by EnsureFigure, false for a duplicate of one handed in. It governs
    // clothes, team colours and components, not closing: both kinds are closed.
    bool m_ownFigure = false;
    HModel m_model = nullptr;
    // Whether Advance has already seen this model loaded; it lags behind ModelIsReady by up to a
    // frame.
    bool m_modelReady = false;
    // Kept across figures. Index 0 and 1 are the slots that a figure handed in also accepts.
    uint32_t m_items[GM_DOLL_EQUIPMENT_SLOTS] = {};
    uint32_t m_dyes[GM_DOLL_EQUIPMENT_SLOTS] = {};
    uint32_t m_partMask = 0;
    uint32_t m_displayFlags = 0;
    uint32_t m_mouseFlags = 0;
    bool m_rotate = true;
    float m_pause = 0;
    float m_opacity = 1;
    // Holds valid data only while m_hasTeamRecord is true.
    uint8_t m_teamRecord[GM_DOLL_TEAM_COLORS_BYTES] = {};
    bool m_hasTeamRecord = false;
    uint32_t m_teamColor = 0;
    // A row waiting for the model to load; NONE when nothing waits.
    uint32_t m_pendingFocus = GM_DOLL_FOCUS_NONE;
    bool m_pendingSnap = false;
    SmoothDamp m_background[4];
    float m_phase = 0;
    HGrLightZone m_zone = nullptr;
    HGrLight m_lights[2] = {};
    // Rebuilt on each Render and used as scratch by AnimateToStart; a member, so its storage is
    // reused.
    std::vector<HGrModel> m_drawList;
    uint32_t m_renders = 0;
    uint32_t m_drawnModels = 0;
};

// The frame's param word holds the doll's pointer. It is 0 before creation and after destruction,
// which gives null here.
CDoll* DollOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<CDoll*>(*hdr.param) : nullptr;
}

const uint32_t* Words(void* data) {
    ASSERTMSG(data, "data");
    return static_cast<const uint32_t*>(data);
}

// Wheel and stick amounts travel as float bits in an integer field; 0x3F800000 becomes 1.0.
// Copying the bytes avoids converting the integer's value.
float FloatOf(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

// Unpacks the data words of each message and calls the matching method. Flag words count as true
// when not 0.
int32_t Message(CDoll* doll, const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case DOLL_MSG_SET_PAUSE:
        doll->SetPause(*static_cast<const float*>(data));
        return 1;
    case DOLL_MSG_SET_APPEARANCE:
        doll->SetAppearance(Words(data)[0]);
        return 1;
    case DOLL_MSG_SET_BACKGROUND_COLOR:
        doll->SetBackgroundColor(Words(data)[0], Words(data)[1] != 0);
        return 1;
    case DOLL_MSG_SET_PART_MASK:
        doll->SetPartMask(Words(data)[0]);
        return 1;
    case DOLL_MSG_SET_COMPOSITE:
    case DOLL_MSG_SET_COMPOSITE_NARROW:
        // The data points to a figure pointer, so there are two ways to say no figure: null data,
        // or a null pointer inside it.
        doll->SetFigure(data ? *static_cast<GmDollFigure* const*>(data) : nullptr,
                        hdr.msgId == DOLL_MSG_SET_COMPOSITE_NARROW);
        return 1;
    case DOLL_MSG_SET_EQUIPMENT:
        doll->SetEquipment(Words(data)[0], Words(data)[1], Words(data)[2]);
        return 1;
    case DOLL_MSG_SET_INPUT:
        doll->SetInput(Words(data)[0] != 0, Words(data)[1] != 0, Words(data)[2]);
        return 1;
    case DOLL_MSG_SET_OPACITY:
        doll->SetOpacity(*static_cast<const float*>(data));
        return 1;
    case DOLL_MSG_SET_TEAM_COLORS:
        // Here the data is the record itself, and null is a real value: it removes the record.
        doll->SetTeamColors(static_cast<const uint8_t*>(data));
        return 1;
    case DOLL_MSG_SET_TEAM_COLOR:
        doll->SetTeamColor(Words(data)[0]);
        return 1;
    case DOLL_MSG_SET_FLAGS:
        doll->SetFlags(Words(data)[0], Words(data)[1]);
        return 1;
    case DOLL_MSG_SET_FOCUS:
        doll->SetFocus(Words(data)[0], Words(data)[1] != 0);
        return 1;
    case DOLL_MSG_SET_COMPONENT:
        doll->SetComponent(Words(data)[0], Words(data)[1], Words(data)[2]);
        return 1;
    case DOLL_MSG_GET_STATE:
        if (out)
            *static_cast<GmDollState*>(out) = doll->State();
        return 1;
    default:
        return FrameCallBase(hdr, data, out);
    }
}

}  // namespace

// Creation and destruction are handled first because they run without a doll or end its life.
// Everything after that needs one, and goes to the base while there is none. Mouse and repaint
// messages also continue to the base after the doll has seen them; the 3-D pass and the doll's own
// messages do not.
int32_t GmDollProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->styles |= kDollFrameStyle;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_CREATE:
        // The word must be empty, or a doll already stored there would be lost.
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        *hdr.param = reinterpret_cast<uintptr_t>(new CDoll(hdr.frameId, hdr.styles));
        FrameEnableRender3D(hdr.frameId, true);
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_DESTROY:
        delete DollOf(hdr);
        // Zeroed so that messages arriving after this, the base call included, find no doll.
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    default:
        break;
    }
    CDoll* doll = DollOf(hdr);
    if (!doll)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_RENDER_3D:
        // The first float of the data is the frame time; without data the pass draws with no time
        // passing.
        doll->Render(data ? static_cast<const float*>(data)[0] : 0.0f);
        return 1;
    case FRAME_MSG_REPAINT:
        if (data)
            doll->PaintBackground(*static_cast<const FrameRepaintRec*>(data));
        break;
    case FRAME_MSG_MOUSE_DOWN:
        if (data)
            doll->OnMouseDown(static_cast<FrameMouseRec*>(data));
        break;
    case FRAME_MSG_MOUSE_UP:
        if (data)
            doll->OnMouseUp(static_cast<FrameMouseRec*>(data));
        break;
    case FRAME_MSG_MOUSE_DELTA:
        if (const auto* rec = static_cast<const FrameMouseRec*>(data))
            doll->OnDrag(rec->x, rec->y, rec->buttonState);
        break;
    case FRAME_MSG_WHEEL:
        // For wheel messages the button field carries the amount as float bits.
        if (const auto* rec = static_cast<const FrameMouseRec*>(data))
            doll->OnWheel(FloatOf(rec->button));
        break;
    case FRAME_MSG_HWHEEL:
        if (const auto* rec = static_cast<const FrameMouseRec*>(data))
            doll->OnStick(FloatOf(rec->button));
        break;
    default:
        // The doll's own ids form one range up to DOLL_MSG_GET_STATE, so a message added past it
        // must move this bound.
        if (hdr.msgId >= FRAME_MSG_EX && hdr.msgId <= DOLL_MSG_GET_STATE)
            return Message(doll, hdr, data, out);
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Rotation adds 0x04 and a zoom focus adds 0x22 to the base 0x51, which gives the four values.
uint32_t GmDollMouseFlags(bool rotate, bool focused) {
    if (focused)
        return rotate ? 0x77 : 0x73;
    return rotate ? 0x55 : 0x51;
}

// Phase 4095.95 with a dt of 1 wraps to about 0.05. A result that is not finite restarts at 0,
// since it would otherwise stay in the phase for good.
float GmDollBackgroundPhaseStep(float phase, float dt) {
    const float next = std::fmod(phase + dt / 10, 4096.0f);
    return std::isfinite(next) ? next : 0.0f;
}

// Every layer but 0 gets the second set; at phase 10 the offsets are 4 and -6.
void GmDollBackgroundLayer(uint32_t layer, float phase, float* offset, float* scale) {
    *offset = (layer == 0 ? 0.4f : -0.6f) * phase;
    *scale = layer == 0 ? 6.1414f : 3.8788f;
}

void GmDollSetAppearance(FrameId doll, uint32_t appearance) {
    FrameSend(doll, DOLL_MSG_SET_APPEARANCE, &appearance, nullptr);
}

void GmDollSetEquipment(FrameId doll, uint32_t itemId, uint32_t slot, uint32_t dye) {
    // The order of the words is the contract with Message. They live on this stack, so they are
    // valid only during the send.
    uint32_t words[3] = {itemId, slot, dye};
    FrameSend(doll, DOLL_MSG_SET_EQUIPMENT, words, nullptr);
}

void GmDollSetInput(FrameId doll, bool rotate, bool cursor, uint32_t focus) {
    uint32_t words[3] = {rotate ? 1u : 0u, cursor ? 1u : 0u, focus};
    FrameSend(doll, DOLL_MSG_SET_INPUT, words, nullptr);
}

void GmDollSetFocus(FrameId doll, uint32_t focus, bool snap) {
    uint32_t words[2] = {focus, snap ? 1u : 0u};
    FrameSend(doll, DOLL_MSG_SET_FOCUS, words, nullptr);
}

void GmDollSetBackgroundColor(FrameId doll, uint32_t argb, bool snap) {
    uint32_t words[2] = {argb, snap ? 1u : 0u};
    FrameSend(doll, DOLL_MSG_SET_BACKGROUND_COLOR, words, nullptr);
}

void GmDollSetPartMask(FrameId doll, uint32_t mask) {
    FrameSend(doll, DOLL_MSG_SET_PART_MASK, &mask, nullptr);
}

void GmDollSetPause(FrameId doll, float seconds) {
    FrameSend(doll, DOLL_MSG_SET_PAUSE, &seconds, nullptr);
}

GmDollState GmDollGetState(FrameId doll) {
    // Zeroed first, so a frame without a doll to answer yields an all-zero state.
    GmDollState state = {};
    FrameSend(doll, DOLL_MSG_GET_STATE, nullptr, &state);
    return state;
}
