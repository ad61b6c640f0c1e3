// The game's progress bars (see UiCtlProgress.h). Each names the control
// library's progress bar as its base and answers its draw request with the
// game's fills, borders, texts and overlays, keeping the models it may
// recolour later. A bar taller than wide is built in its horizontal form
// (the rect turned a quarter) and its models turned back, so it fills
// upwards with the same art.
#include "Game/Ui/Controls/UiCtlProgress.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrModel.h"
#include "Game/Ui/Controls/UiCtlProgressFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One past the last valid fill index serves as "no fill". The Fill() lookups return null for it,
// and AddFill then draws the missing fill instead of art.
constexpr uint32_t kNoActionFill = UI_CTL_PROGRESS_ACTION_FILLS;
constexpr uint32_t kNoStatFill = UI_CTL_PROGRESS_STAT_FILLS;
// Cross-fade and colour-fade lengths are in the same unit as the tick's elapsed time, because the
// Tick methods subtract one from the other directly.
constexpr float kActionCrossFade = 0.3f;
constexpr float kStatCrossFade = 0.2f;
constexpr float kColorFade = 0.5f;
constexpr uint32_t kTextColor = 0xFFF0F0F0;

MathRect RectOf(const float r[4]) {
    return {r[0], r[1], r[2], r[3]};
}

// Clamps before scaling so that a value outside 0 to 1 cannot leave the byte range: 0.2 gives 51,
// and 1.5 gives 255.
uint32_t Alpha(float value) {
    return MathRoundToUnsigned(std::min(std::max(value, 0.0f), 1.0f) * 255.0f);
}

// Closes the handles and empties the list, so a second call on the same list does nothing. The
// Paint methods call it before they refill a list, and the destructors call it for whatever is
// left.
void CloseAll(std::vector<HGrModel>* models) {
    for (HGrModel m : *models)
        if (m)
            GrModelClose(m);
    models->clear();
}

// Adds a built model to the frame and hands its handle to the keep list, whose owner must close
// it. A failed build (null) is dropped here, so the lists filled this way hold no null handles.
// Unlike in ArtThirds, keep must not be null.
void AddKept(FrameId frameId, HGrModel model, uint32_t layer, std::vector<HGrModel>* keep) {
    if (!model)
        return;
    FrameAddModels(frameId, 1, &model, layer);
    keep->push_back(model);
}

// Resolves the file id to a path and adds the art as one model. With a keep list the handle is
// requested and stored there for the caller to close. Without one no handle is asked for, so there
// is nothing to close.
void ArtThirds(FrameId frameId, const MathRect& rect, uint32_t fileId, FrameArtDims dims, uint32_t texOp,
               uint32_t layer, std::vector<HGrModel>* keep) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    HGrModel model = nullptr;
    FrameAddArtModelThirds(frameId, rect, path, dims, texOp, 26, layer, keep ? &model : nullptr);
    if (keep && model)
        keep->push_back(model);
}

// Like ArtThirds, but the handle goes to a single out variable. Callers start it at null and test
// it before storing it, so art that could not be added leaves no entry behind.
void ArtTiled(FrameId frameId, const MathRect& rect, uint32_t fileId, uint32_t texOp, uint32_t layer,
              HGrModel* out) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    const float corners[4] = {16, 16, 16, 16};
    FrameAddArtModelTiled(frameId, rect, corners, path, {32, 32}, texOp, 26, layer, out);
}

// A fill of a fill source, or the missing fill without one, in a
// horizontal rect.
void AddFill(FrameId frameId, const MathRect& rect, const UiCtlFillSource* fill, uint32_t value, uint32_t max,
             uint32_t layer, std::vector<HGrModel>* keep) {
    // Having a fill source is not enough, because its material can be null when nothing is loaded.
    // Both cases fall through to the missing fill, so the bar still shows its value.
    if (fill && fill->material) {
        AddKept(frameId, UiCtlProgressBuildFill(rect, *fill, value, max), layer, keep);
        return;
    }
    UiCtlProgressAddMissingFill(frameId, rect, value, max, layer, keep);
}

// Text is left out of vertical bars and of bars lower than 70% of the font height: a font height
// of 20 needs a rect at least 14 high. The rect passed in is the one already in build form.
bool TextFits(FrameId frameId, const MathRect& rect, bool vertical) {
    return !vertical && (rect.y1 - rect.y0) >= 0.7f * FrameGetFontHeight(frameId);
}

// The rect a bar builds in: a vertical one turned into its horizontal form.
MathRect BuildRect(const MathRect& client, bool vertical) {
    return vertical ? CtlProgressRotateRect(client) : client;
}

// Counterpart of BuildRect. Models built in the turned rect are turned back once they all exist,
// and for a horizontal bar this does nothing.
void RotateBack(bool vertical, const std::vector<HGrModel>& models) {
    if (vertical && !models.empty())
        CtlProgressRotateModels(uint32_t(models.size()), models.data());
}

// Reads the per-frame record from the slot that the message header points at. It is valid only
// between FRAME_MSG_CREATE and FRAME_MSG_DESTROY, and the caller must name the same type that the
// create case stored, since the cast checks nothing.
template <class T>
T* Record(const FrameMsgHdr& hdr) {
    ASSERTMSG(hdr.param && *hdr.param, "ptr");
    return reinterpret_cast<T*>(*hdr.param);
}

// Stores the new record in the frame's slot, which must still be empty; overwriting an older
// record would leak it together with its models.
template <class T>
void CreateRecord(const FrameMsgHdr& hdr, T* record) {
    ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
    *hdr.param = reinterpret_cast<uintptr_t>(record);
}

// Asks for tick messages. The tick handlers call this again after the base has run for as long as
// something is still moving, so an animation keeps itself going and stops by not asking.
void Animate(FrameId frameId) {
    FrameRegisterMsg(frameId, FRAME_MSG_TICK);
}

// Takes all the width on offer and a height of one text line plus 2, so a font height of 14 gives
// 16. Returns 1 even when there is no record to fill in.
int32_t MeasureBar(const FrameMsgHdr& hdr, void* data) {
    auto* rec = static_cast<FrameMeasureRec*>(data);
    if (rec && rec->desired) {
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = FrameGetFontHeight(hdr.frameId) + 2;
    }
    return 1;
}

// The output is four floats in the order left, bottom, right, top, which differs from the x0, y0,
// x1, y1 order of a rect only in what the values mean, not in their place.
void SetInsets(void* out, float l, float b, float r, float t) {
    ASSERTMSG(out, "insets");
    float* insets = static_cast<float*>(out);
    insets[0] = l, insets[1] = b, insets[2] = r, insets[3] = t;
}

// Counts of registered users for each bar class, shared by all its frames. The first registration
// loads the fills and the last unregistration releases them.
uint32_t s_actionUsers = 0, s_statUsers = 0, s_fadeUsers = 0;

}  // namespace

// Rules ----------------------------------------------------------------------

float UiCtlProgressActionFlashAlpha(float time, bool* ended) {
    // The flash has two phases. Up to 0.2 the curve gets a time that counts down to 0, and up to
    // 1.2 it gets one that counts up from 0, so the second phase runs the curve the other way.
    // Time 0.05 asks for (0.15, 0.2) and time 0.7 asks for (0.5, 1.0). From 1.2 on the result is 0
    // and ended is set, which tells the caller to drop the flash.
    ASSERTMSG(ended, "ended");
    *ended = false;
    if (time < 0.2f)
        return UiCtlProgressFadeCurve(0.2f - time, 0.2f);
    if (time < 1.2f)
        return UiCtlProgressFadeCurve(time - 0.2f, 1.0f);
    *ended = true;
    return 0;
}

// Maps skin and colour id to a fill index. A colour id equal to UI_CTL_PROGRESS_COLOR_IDS means
// that no colour is set, and then the skin alone decides.
uint32_t UiCtlProgressStatSelectFill(uint32_t skin, uint32_t colorId) {
    ASSERTMSG(skin <= UI_CTL_PROGRESS_STAT_SKINS, "skin <= UI_CTL_PROGRESS_STAT_SKINS");
    ASSERTMSG(colorId <= UI_CTL_PROGRESS_COLOR_IDS, "colorId <= COLOR_IDS");
    if (colorId == UI_CTL_PROGRESS_COLOR_IDS) {
        // The table jumps over fill 7, which StatBar::Paint uses for the second value. Skin 6 is
        // therefore fill 6 but skin 7 is fill 8, and skin 9 has no fill.
        static const uint32_t kBySkin[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, kNoStatFill};
        return kBySkin[skin];
    }
    // Only skin 5 combines with a colour id. Any other skin with a colour set yields no fill, so
    // the bar shows the missing fill until one of the two changes.
    if (skin != 5)
        return kNoStatFill;
    // The colour id is an offset into the run of team fills, so it must stay below the length of
    // that run. Skin 5 with colour id 2 gives the third fill of the run.
    ASSERTMSG(colorId < UI_CTL_PROGRESS_TEAM_HEALTH_TERM - UI_CTL_PROGRESS_TEAM_HEALTH_FIRST,
              "m_teamColorId < (FILL_SOURCE_INDEX_TEAM_HEALTH_TERM - FILL_SOURCE_INDEX_TEAM_HEALTH_FIRST)");
    return UI_CTL_PROGRESS_TEAM_HEALTH_FIRST + colorId;
}

// Moves level towards target like a critically damped spring, updating level and velocity in
// place. The caller must keep both between ticks, as the velocity carries the motion on.
void UiCtlProgressRectSpring(float* level, float* velocity, float target, float smoothing, float dt) {
    ASSERTMSG(level && velocity, "ptr");
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    // Level and velocity then stay as they were, and the division below cannot hit zero.
    if (!(smoothing > 0) || !(dt > 0))
        return;
    const float omega = 2.0f / smoothing;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.5f * x * x + 0.16666667f * x * x * x);
    const float change = *level - target;
    const float temp = (*velocity + omega * change) * dt;
    *velocity = (*velocity - omega * temp) * e;
    *level = target + (change + temp) * e;
}

// Computes both rects of the rectangle bar on whole multiples of the UI scale, starting at 0,0.
// Returns false and leaves the outputs alone when a size or the scale is not positive.
bool UiCtlProgressRectPlace(float width, float height, float scale, uint32_t value, uint32_t max,
                            MathRect* background, MathRect* foreground) {
    ASSERTMSG(background && foreground, "ptr");
    if (!(width > 0) || !(height > 0) || !(scale > 0))
        return false;
    // Example: width 100, height 6 and scale 1.5 snap to 100.5 by 6. The border is one scale unit,
    // so the inside runs from 1.5 to 99 and is 97.5 wide. A fraction of 0.4 fills 39, which is 26
    // units, and the foreground spans x 1.5 to 40.5 and y 1.5 to 4.5.
    const float w = MathRound(width / scale) * scale, h = MathRound(height / scale) * scale;
    const float x0 = scale, y0 = scale, x1 = w - scale, y1 = h - scale;
    const float f = CtlProgressFraction(value, max);
    // An empty bar still gets a sliver 0.001 wide, so the foreground rect never has zero width.
    // The inner max guards bars too narrow to have an inside at all.
    const float fill = std::max(MathRound(std::max(x1 - x0, 0.0f) * f / scale) * scale, 0.001f);
    *background = {0, 0, w, h};
    *foreground = {x0, y0, x0 + fill, std::max(y1, y0)};
    return true;
}

// Action bar -----------------------------------------------------------------

namespace {

// State of one action bar frame. It keeps the handles of everything it draws, because opacity,
// cross-fade and flash all work by setting alpha on models that already exist, without a repaint.
struct ActionBar {
    FrameId frameId = 0;
    // Kept models by content layer: the current fill in 4, text in 6 and the border in 8. Layers 5
    // and 9 have their own lists below because their alpha follows a fade of its own.
    std::vector<HGrModel> layers[FRAME_CONTENT_LAYERS];
    float opacity = 1;
    // Time left in the cross-fade, counting down to 0; 0 means that none is running.
    float crossFade = 0;
    uint32_t previousFill = kNoActionFill;
    uint32_t currentFill = kNoActionFill;
    float flashTime = 0;
    float flashAlpha = 0;
    // 0 and 1 are the two flashes, each with its own art, and 2 means idle. Paint, Tick and
    // Animating all test for values below 2.
    uint32_t flashState = 2;
    uint32_t skin = UI_CTL_PROGRESS_ACTION_SKINS;
    std::vector<HGrModel> oldFill;  // layer 5 while cross-fading
    std::vector<HGrModel> flash;    // layer 9

    ~ActionBar() {
        for (auto& layer : layers)
            CloseAll(&layer);
        CloseAll(&oldFill);
        CloseAll(&flash);
    }

    // Puts the current alpha on each kept model. The old fill and the flash multiply their fade
    // with the bar's opacity, while the rest take the opacity alone. It must run after any change
    // to opacity, crossFade or flashAlpha, and after new models are built.
    void ApplyAlpha() {
        const uint32_t oldAlpha = Alpha(opacity * (1 - UiCtlProgressFadeCurve(crossFade, kActionCrossFade)));
        for (HGrModel m : oldFill)
            GrModelSetAlpha(m, oldAlpha);
        for (HGrModel m : flash)
            GrModelSetAlpha(m, Alpha(opacity * flashAlpha));
        for (auto& layer : layers)
            for (HGrModel m : layer)
                GrModelSetAlpha(m, Alpha(opacity));
    }

    const UiCtlFillSource* Fill(uint32_t index) const {
        return index < kNoActionFill ? &UiCtlProgressActionFills()[index] : nullptr;
    }

    // Rebuilds only the layers named in the draw record's mask; models of the other layers keep
    // their handles so that ApplyAlpha can still reach them.
    void Paint(const CtlProgressDrawRec& draw) {
        const uint32_t mask = draw.layers;
        for (uint32_t layer = 0; layer < FRAME_CONTENT_LAYERS; ++layer)
            if (mask & (1u << layer))
                CloseAll(&layers[layer]);
        const bool vertical = CtlProgressRectIsVertical(RectOf(draw.clientRect));
        const MathRect r = BuildRect(RectOf(draw.clientRect), vertical);
        if (mask & (1u << 4))
            AddFill(frameId, r, Fill(currentFill), draw.current, draw.max, 4, &layers[4]);
        if (mask & (1u << 5)) {
            // Closed even when no fade is running. This is how the old fill's handles are let go
            // after Tick invalidates the layer at the end of a cross-fade.
            CloseAll(&oldFill);
            if (crossFade > 0)
                AddFill(frameId, r, Fill(previousFill), draw.current, draw.max, 5, &oldFill);
        }
        // The rect goes in already turned, so its height is the bar's thickness. Null text is
        // skipped before its length is taken.
        if ((mask & (1u << 6)) && draw.text && TextFits(frameId, r, vertical)) {
            const float s = FrameGetUiScale();
            const CtlTextOptions opts = CtlTextOpts(0x15, 0x40, kTextColor, FrameGetTextStyle(frameId));
            TArray<HGrModel> models;
            FrameAddTextModels(frameId, draw.text, uint32_t(std::char_traits<char16_t>::length(draw.text)),
                               {r.x0, r.y0 - s, r.x1, r.y1 - s}, opts.words, nullptr, &models, 6);
            for (HGrModel m : models)
                layers[6].push_back(m);
        }
        if (mask & (1u << 8)) {
            HGrModel border = nullptr;
            ArtTiled(frameId, {r.x0 - 3, r.y0 - 3, r.x1 + 4, r.y1 + 2}, 205424, 7, 8, &border);
            if (border)
                layers[8].push_back(border);
        }
        if (mask & (1u << 9)) {
            CloseAll(&flash);
            // An idle bar only clears its flash list here, which is what removes the model once
            // Tick has set the state to 2.
            if (flashState < 2) {
                HGrModel model = nullptr;
                ArtTiled(frameId, {r.x0 - 3, r.y0 - 3, r.x1 + 4, r.y1 + 2}, flashState == 0 ? 205423 : 205425, 4, 9,
                         &model);
                if (model)
                    flash.push_back(model);
            }
        }
        for (const auto& layer : layers)
            RotateBack(vertical, layer);
        RotateBack(vertical, oldFill);
        RotateBack(vertical, flash);
        // New models know nothing of the bar's opacity or fades, so painting in the middle of a
        // fade would show them at the wrong alpha without this.
        ApplyAlpha();
    }

    // Switches the fill and starts a cross-fade if both the old and the new skin have one. Setting
    // the same skin again returns early, so it does not restart a fade that is running.
    void SetSkin(uint32_t newSkin) {
        ASSERTMSG(newSkin <= UI_CTL_PROGRESS_ACTION_SKINS, "skin <= UI_CTL_PROGRESS_ACTION_SKINS");
        if (newSkin == skin)
            return;
        skin = newSkin;
        previousFill = currentFill;
        currentFill = newSkin;  // skins 0-3 are fills 0-3, skin 4 none
        // With no fill on one side there is nothing to blend from or to, so the change is
        // immediate.
        if (previousFill == kNoActionFill || currentFill == kNoActionFill) {
            crossFade = 0;
        } else {
            crossFade = kActionCrossFade;
            Animate(frameId);
        }
        // Layer 4 has to be rebuilt with the new fill, and layer 5 with the old one or with
        // nothing, so both are invalidated in either case.
        FrameInvalidateLayers(frameId, (1u << 4) | (1u << 5));
    }

    // Starts a flash from its beginning, also when another is running. The layer is invalidated so
    // that Paint can swap in the art for the new state.
    void Flash(uint32_t state) {
        flashState = state;
        flashTime = 0;
        flashAlpha = 0;
        Animate(frameId);
        FrameInvalidateLayers(frameId, 1u << 9);
    }

    // Advances the cross-fade and the flash independently. Alpha changes go straight onto the kept
    // models; a layer is only invalidated when an effect ends and its models must go.
    void Tick(float elapsed) {
        if (crossFade > 0) {
            // Clamped at exactly 0 so that the equality test below is reliable and the final
            // invalidation happens once.
            crossFade = std::max(crossFade - elapsed, 0.0f);
            if (crossFade == 0)
                FrameInvalidateLayers(frameId, (1u << 4) | (1u << 5));
        }
        if (flashState < 2) {
            flashTime += elapsed;
            bool ended = false;
            flashAlpha = UiCtlProgressActionFlashAlpha(flashTime, &ended);
            if (ended) {
                flashState = 2;
                FrameInvalidateLayers(frameId, 1u << 9);
            }
        } else {
            ASSERTMSG(flashState == 2, "flashState");
        }
        if (crossFade > 0 || flashState < 2)
            ApplyAlpha();
    }

    bool Animating() const { return crossFade > 0 || flashState < 2; }
};

}  // namespace

// Message handler of the action bar. Cases that return have answered the message themselves, while
// those that break, and unknown messages, go on to the base progress bar at the end.
int32_t UiCtlProgressActionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlProgressProc;
        return 0;
    case FRAME_MSG_CLASS_REGISTER:
        if (s_actionUsers++ == 0)
            UiCtlProgressActionLoadFills();
        break;
    case FRAME_MSG_CLASS_UNREGISTER:
        // Testing the count first keeps an unmatched unregister from wrapping the unsigned counter
        // below 0.
        if (s_actionUsers && --s_actionUsers == 0)
            UiCtlProgressReleaseFills(UiCtlProgressActionFills(), UI_CTL_PROGRESS_ACTION_FILLS);
        break;
    case FRAME_MSG_CREATE: {
        ActionBar* bar = new ActionBar();
        bar->frameId = frameId;
        CreateRecord(hdr, bar);
        // The bar applies opacity itself through ApplyAlpha, since it has to be multiplied with
        // the cross-fade and the flash.
        FrameSetCustomOpacity(frameId, true);
        return 0;
    }
    case FRAME_MSG_DESTROY:
        // The slot may be empty. After the delete it is set to 0, so a repeated destroy skips the
        // record, and the message still goes on to the base.
        if (hdr.param && *hdr.param) {
            delete Record<ActionBar>(hdr);
            *hdr.param = 0;
        }
        break;
    case FRAME_MSG_GET_INSETS:
        SetInsets(out, 4, 2, 4, 2);
        return 1;
    case FRAME_MSG_OPACITY:
        if (data) {
            ActionBar* bar = Record<ActionBar>(hdr);
            bar->opacity = *static_cast<const float*>(data);
            bar->ApplyAlpha();
        }
        return 1;
    case FRAME_MSG_MEASURE:
        return MeasureBar(hdr, data);
    case FRAME_MSG_TICK: {
        ActionBar* bar = Record<ActionBar>(hdr);
        if (data)
            bar->Tick(static_cast<const FrameTickRec*>(data)->raw);
        const int32_t result = FrameCallBase(hdr, data, out);
        // The base call can end with the frame destroyed, and then the record is deleted too. The
        // validity test must therefore come before bar is touched.
        if (FrameIsValid(frameId) && bar->Animating())
            Animate(frameId);  // the base may have let the tick go
        return result;
    }
    case CTL_PROGRESS_MSG_DRAW:
        if (data)
            Record<ActionBar>(hdr)->Paint(*static_cast<const CtlProgressDrawRec*>(data));
        return 1;
    case CTL_PROGRESS_MSG_INVALIDATE: {
        // The pointer argument is itself a bit mask. Bits 1 and 2 rebuild both fill layers and bit
        // 4 the text, so a value of 5 invalidates layers 4, 5 and 6.
        const uint32_t parts = uint32_t(uintptr_t(data));
        uint32_t layers = 0;
        if (parts & 3)
            layers |= (1u << 4) | (1u << 5);
        if (parts & 4)
            layers |= 1u << 6;
        if (layers)
            FrameInvalidateLayers(frameId, layers);
        return 1;
    }
    case UI_CTL_PROGRESS_ACTION_MSG_FLASH_0:
    case UI_CTL_PROGRESS_ACTION_MSG_FLASH_1:
        // Relies on the two flash messages having consecutive ids, so that the difference is the
        // flash state 0 or 1.
        Record<ActionBar>(hdr)->Flash(hdr.msgId - UI_CTL_PROGRESS_ACTION_MSG_FLASH_0);
        return 1;
    case UI_CTL_PROGRESS_ACTION_MSG_SET_SKIN:
        Record<ActionBar>(hdr)->SetSkin(uint32_t(uintptr_t(data)));
        return 1;
    case UI_CTL_PROGRESS_ACTION_MSG_GET_FLASH:
        if (out) {
            const ActionBar* bar = Record<ActionBar>(hdr);
            *static_cast<UiCtlProgressFlash*>(out) = {bar->flashState, bar->flashAlpha};
        }
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Stat bar -------------------------------------------------------------------

namespace {

// State of one stat bar frame. It keeps handles only for the fading old fill; all other models are
// finished within Paint and their handles closed there.
struct StatBar {
    FrameId frameId = 0;
    float crossFade = 0;
    uint32_t previousFill = kNoStatFill;
    uint32_t currentFill = kNoStatFill;
    // The second value, drawn in layer 5 with fill 7; -1 means none. It shares the layer with the
    // cross-fade and takes precedence over it.
    int32_t second = -1;
    int32_t arrows = 0;
    uint32_t skin = UI_CTL_PROGRESS_STAT_SKINS;
    uint32_t colorId = UI_CTL_PROGRESS_COLOR_IDS;
    // Widest text drawn so far. It never shrinks, so the rate arrows placed beside the text do not
    // jump back and forth as the digits change.
    float widestText = 0;
    uint32_t flags = 0;
    std::vector<HGrModel> oldFill;

    ~StatBar() { CloseAll(&oldFill); }

    const UiCtlFillSource* Fill(uint32_t index) const {
        return index < kNoStatFill ? &UiCtlProgressStatFills()[index] : nullptr;
    }

    uint32_t OldAlpha() const { return Alpha(1 - UiCtlProgressFadeCurve(crossFade, kStatCrossFade)); }

    // Runs after each change of skin or colour id and keeps the fill chosen before as the one to
    // fade from. Changing both therefore selects twice, and the second fade starts from the fill
    // in between.
    void SelectFill() {
        previousFill = currentFill;
        currentFill = UiCtlProgressStatSelectFill(skin, colorId);
        // Dimmed bars do not cross-fade: Paint gives their models a fixed alpha, which the fade in
        // Tick would overwrite on the old fill.
        if (previousFill != kNoStatFill && currentFill != kNoStatFill &&
            !FrameTestStyles(frameId, UI_CTL_PROGRESS_STYLE_DIMMED)) {
            crossFade = kStatCrossFade;
            Animate(frameId);
        } else {
            crossFade = 0;
        }
        FrameInvalidateLayers(frameId, (1u << 4) | (1u << 5));
    }

    // Builds the layers in the mask into a temporary list, turns and dims them, then closes the
    // handles. Only oldFill outlives the call, because Tick has to change its alpha later.
    void Paint(const CtlProgressDrawRec& draw, uint32_t styles) {
        const uint32_t mask = draw.layers;
        const bool vertical = CtlProgressRectIsVertical(RectOf(draw.clientRect));
        const MathRect r = BuildRect(RectOf(draw.clientRect), vertical);
        std::vector<HGrModel> built;
        if (mask & (1u << 4))
            AddFill(frameId, r, Fill(currentFill), draw.current, draw.max, 4, &built);
        if (mask & (1u << 5)) {
            CloseAll(&oldFill);
            // A second value below the maximum (as unsigned numbers, so -1
            // and every negative value are none).
            if (second != -1 && uint32_t(second) < draw.max) {
                AddFill(frameId, r, Fill(7), uint32_t(second), draw.max, 5, &built);
            } else if (crossFade > 0) {
                AddFill(frameId, r, Fill(previousFill), draw.current, draw.max, 5, &oldFill);
                // A repaint in the middle of a fade creates the old fill anew, so it must be given
                // the alpha that fits the time left.
                for (HGrModel m : oldFill)
                    GrModelSetAlpha(m, OldAlpha());
            }
        }
        if (mask & (1u << 6)) {
            if (styles & UI_CTL_PROGRESS_STYLE_WIDE_CAPS) {
                // The caps reach 7 beyond the bar on each side. An open side drops its overhang
                // and uses other art, so the bar can end flush there. If both open styles are set,
                // the open right one wins.
                float left = 7, right = 7;
                uint32_t art = 205437;
                if (styles & UI_CTL_PROGRESS_STYLE_OPEN_RIGHT)
                    right = 0, art = 382133;
                else if (styles & UI_CTL_PROGRESS_STYLE_OPEN_LEFT)
                    left = 0, art = 382134;
                ArtThirds(frameId, {r.x0 - left, r.y0 - 2, r.x1 + right, r.y1 + 2}, art, {32, 32}, 7, 6, &built);
            } else {
                ArtThirds(frameId, {r.x0 - 2, r.y0 - 2, r.x1 + 2, r.y1 + 2}, 205438, {16, 16}, 7, 6, &built);
            }
        }
        if (mask & (1u << 8)) {
            const bool always = (styles & UI_CTL_PROGRESS_STYLE_TEXT_ALWAYS) != 0;
            bool drewText = false;
            if (draw.text && (always || TextFits(frameId, r, vertical))) {
                const float s = FrameGetUiScale();
                MathRect tr = {r.x0, r.y0 - s, r.x1, r.y1 - s};
                // Text that must always show gets a rect far wider than the bar, so a narrow bar
                // does not limit it. Both sides grow by the same amount, which leaves the middle
                // of the rect where it was.
                if (always)
                    tr.x0 -= 5000, tr.x1 += 5000;
                const CtlTextOptions opts = CtlTextOpts(0x15, 0x10, kTextColor, FrameGetTextStyle(frameId));
                struct FrameTextLayout layout = {};
                layout.flags = FRAME_TEXT_LAYOUT_RECT;
                TArray<HGrModel> models;
                FrameAddTextModels(frameId, draw.text, uint32_t(std::char_traits<char16_t>::length(draw.text)), tr,
                                   opts.words, &layout, &models, 8);
                for (HGrModel m : models)
                    built.push_back(m);
                // The layout is filled in by the text call above, so its rect can only be read
                // after that call.
                widestText = std::max(widestText, layout.rect.x1 - layout.rect.x0);
                drewText = true;
            }
            // Arrows do not depend on the text. Without any text drawn, a width of 0 is passed, so
            // an old widestText does not push them aside.
            if (arrows)
                UiCtlProgressAddRateArrows(frameId, 8, r, arrows, FrameGetFontHeight(frameId),
                                           drewText ? widestText : 0, &built);
        }
        if ((mask & (1u << 9)) && flags) {
            // The two flag bits combine into three pictures: 1, 2 and both together (3) each have
            // their own art, and 0 draws nothing.
            const uint32_t art = flags == 3 ? 205441 : flags == 2 ? 205440 : 205439;
            ArtThirds(frameId, {r.x0 - 2, r.y0 - 2, r.x1 + 2, r.y1 + 2}, art, {16, 16}, 7, 9, &built);
        }
        RotateBack(vertical, built);
        RotateBack(vertical, oldFill);
        // Comes last so that 60 of 255 replaces whatever alpha the models were given while they
        // were built.
        if (styles & UI_CTL_PROGRESS_STYLE_DIMMED) {
            for (HGrModel m : built)
                GrModelSetAlpha(m, 60);
            for (HGrModel m : oldFill)
                GrModelSetAlpha(m, 60);
        }
        CloseAll(&built);
    }

    void Tick(float elapsed) {
        if (!(crossFade > 0))
            return;
        crossFade = std::max(crossFade - elapsed, 0.0f);
        if (crossFade > 0) {
            for (HGrModel m : oldFill)
                GrModelSetAlpha(m, OldAlpha());
        } else {
            // The fade has run out, so layer 5 must be repainted without the old fill; Paint
            // closes its handles then.
            FrameInvalidateLayers(frameId, (1u << 4) | (1u << 5));
        }
    }

    // Sets or clears one bit and repaints layer 9 only if the flags really change. With flags at
    // 1, turning bit 2 on gives 3 and the combined art.
    void SetFlag(uint32_t bit, bool on) {
        const uint32_t next = on ? (flags | bit) : (flags & ~bit);
        if (next == flags)
            return;
        flags = next;
        FrameInvalidateLayers(frameId, 1u << 9);
    }
};

}  // namespace

// Message handler of the stat bar, with the same split as the action bar: return means answered,
// break passes the message to the base.
int32_t UiCtlProgressStatProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    // Many messages carry a plain number in the pointer argument. The cast is done for each
    // message, but the result means something only in the cases that expect a number; draw and
    // tick use data as a real pointer.
    const uint32_t value = uint32_t(uintptr_t(data));
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlProgressProc;
        return 0;
    case FRAME_MSG_CLASS_REGISTER:
        if (s_statUsers++ == 0)
            UiCtlProgressStatLoadFills();
        break;
    case FRAME_MSG_CLASS_UNREGISTER:
        if (s_statUsers && --s_statUsers == 0) {
            UiCtlProgressReleaseFills(UiCtlProgressStatFills(), UI_CTL_PROGRESS_STAT_FILLS);
            UiCtlProgressRateArrowsRelease();
        }
        break;
    case FRAME_MSG_CREATE: {
        StatBar* bar = new StatBar();
        bar->frameId = frameId;
        CreateRecord(hdr, bar);
        return 0;
    }
    case FRAME_MSG_DESTROY:
        if (hdr.param && *hdr.param) {
            delete Record<StatBar>(hdr);
            *hdr.param = 0;
        }
        break;
    case FRAME_MSG_GET_INSETS:
        // With the wide caps style the insets are left as the caller set them, although the
        // message still counts as answered.
        if (!(hdr.styles & UI_CTL_PROGRESS_STYLE_WIDE_CAPS))
            SetInsets(out, 2, 2, 2, 2);
        return 1;
    case FRAME_MSG_MEASURE:
        return MeasureBar(hdr, data);
    case FRAME_MSG_TICK: {
        StatBar* bar = Record<StatBar>(hdr);
        if (data)
            bar->Tick(static_cast<const FrameTickRec*>(data)->raw);
        const int32_t result = FrameCallBase(hdr, data, out);
        if (FrameIsValid(frameId) && bar->crossFade > 0)
            Animate(frameId);
        return result;
    }
    case CTL_PROGRESS_MSG_DRAW:
        if (data)
            Record<StatBar>(hdr)->Paint(*static_cast<const CtlProgressDrawRec*>(data), hdr.styles);
        return 1;
    case CTL_PROGRESS_MSG_INVALIDATE: {
        uint32_t layers = 0;
        // Bit 2 rebuilds both fill layers, while bit 1 alone rebuilds only the current fill and
        // leaves layer 5 as it is. A value of 5 therefore invalidates layers 4 and 8.
        if (value & 2)
            layers |= (1u << 4) | (1u << 5);
        else if (value & 1)
            layers |= 1u << 4;
        if (value & 4)
            layers |= 1u << 8;
        if (layers)
            FrameInvalidateLayers(frameId, layers);
        return 1;
    }
    case UI_CTL_PROGRESS_STAT_MSG_SET_FLAG_1:
        Record<StatBar>(hdr)->SetFlag(1, value != 0);
        return 1;
    case UI_CTL_PROGRESS_STAT_MSG_SET_FLAG_2:
        Record<StatBar>(hdr)->SetFlag(2, value != 0);
        return 1;
    case UI_CTL_PROGRESS_STAT_MSG_SET_SECOND: {
        StatBar* bar = Record<StatBar>(hdr);
        // Compared as signed numbers so that a -1 sent by the caller matches the stored "none" and
        // causes no repaint.
        if (bar->second != int32_t(value)) {
            bar->second = int32_t(value);
            FrameInvalidateLayers(frameId, 1u << 5);
        }
        return 1;
    }
    case UI_CTL_PROGRESS_STAT_MSG_SET_ARROWS: {
        StatBar* bar = Record<StatBar>(hdr);
        if (bar->arrows != int32_t(value)) {
            bar->arrows = int32_t(value);
            FrameInvalidateLayers(frameId, 1u << 8);
        }
        return 1;
    }
    case UI_CTL_PROGRESS_STAT_MSG_SET_SKIN: {
        StatBar* bar = Record<StatBar>(hdr);
        ASSERTMSG(value <= UI_CTL_PROGRESS_STAT_SKINS, "skin <= UI_CTL_PROGRESS_STAT_SKINS");
        if (bar->skin != value) {
            bar->skin = value;
            bar->SelectFill();
        }
        return 1;
    }
    case UI_CTL_PROGRESS_STAT_MSG_SET_COLOR_ID: {
        StatBar* bar = Record<StatBar>(hdr);
        ASSERTMSG(value <= UI_CTL_PROGRESS_COLOR_IDS, "colorId <= COLOR_IDS");
        if (bar->colorId != value) {
            bar->colorId = value;
            bar->SelectFill();
        }
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Colour-fade bar ------------------------------------------------------------

namespace {

// A colour on its way from start to target. remaining counts down from kColorFade, and at 0 the
// fade is over.
struct ColorFade {
    float remaining = 0;
    uint32_t start = 0xFFFFFFFF, target = 0xFFFFFFFF;
    uint32_t Shown() const { return UiCtlProgressLerpColor(remaining, start, target); }
    // The colour on screen becomes the new start, so a change in the middle of a fade goes on
    // without a jump. It has to be read first, because Shown() depends on the two fields
    // overwritten after it.
    void Set(uint32_t color) {
        start = Shown();
        target = color;
        remaining = kColorFade;
    }
};

// Splits an ARGB value into the two settings a model takes: 0x80FF0000 becomes colour 0xFF0000 and
// alpha 128.
void Recolor(const std::vector<HGrModel>& models, uint32_t argb) {
    for (HGrModel m : models) {
        GrModelSetColor(m, argb & 0xFFFFFF);
        GrModelSetAlpha(m, argb >> 24);
    }
}

// State of one colour-fade bar. Border and fill are kept because their colours change from tick to
// tick, while the second fill and the arrows are built once per paint and their handles closed.
struct FadeBar {
    FrameId frameId = 0;
    int32_t arrows = 0;
    std::vector<HGrModel> border, fill;
    ColorFade borderColor, fillColor;

    ~FadeBar() {
        CloseAll(&border);
        CloseAll(&fill);
    }

    // Rebuilds the layers in the mask. The first fill source is tinted with fillColor, and the
    // second is laid over it in layer 5 with its own colours.
    void Paint(const CtlProgressDrawRec& draw) {
        const uint32_t mask = draw.layers;
        const bool vertical = CtlProgressRectIsVertical(RectOf(draw.clientRect));
        const MathRect r = BuildRect(RectOf(draw.clientRect), vertical);
        const UiCtlFillSource* fills = UiCtlProgressFadeFills();
        std::vector<HGrModel> built;
        if (mask & (1u << 4)) {
            CloseAll(&fill);
            AddFill(frameId, r, &fills[0], draw.current, draw.max, 4, &fill);
            // A new model must start in the colour the fade has reached, since after the fade has
            // ended Tick no longer recolours it.
            Recolor(fill, fillColor.Shown());
        }
        if (mask & (1u << 5))
            AddFill(frameId, r, &fills[1], draw.current, draw.max, 5, &built);
        if ((mask & (1u << 6)) && arrows)
            UiCtlProgressAddRateArrows(frameId, 6, r, arrows, FrameGetFontHeight(frameId), 0, &built);
        if (mask & (1u << 8)) {
            CloseAll(&border);
            ArtThirds(frameId, {r.x0 - 3, r.y0 - 3, r.x1 + 3, r.y1 + 3}, 198583, {16, 16}, 7, 8, &border);
            Recolor(border, borderColor.Shown());
        }
        RotateBack(vertical, fill);
        RotateBack(vertical, built);
        RotateBack(vertical, border);
        CloseAll(&built);
    }

    void Tick(float elapsed) {
        // Runs the same step for border and fill, each paired with the models it colours. The tick
        // that brings remaining to 0 still recolours once, so the target colour is reached; later
        // ticks skip the pair.
        for (auto [fade, models] : {std::pair{&borderColor, &border}, std::pair{&fillColor, &fill}}) {
            if (!(fade->remaining > 0))
                continue;
            fade->remaining = std::max(fade->remaining - elapsed, 0.0f);
            Recolor(*models, fade->Shown());
        }
    }
};

}  // namespace

int32_t UiCtlProgressFadeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlProgressProc;
        return 0;
    case FRAME_MSG_CLASS_REGISTER:
        if (s_fadeUsers++ == 0) {
            UiCtlProgressFadeLoadFills();
            UiCtlProgressRateArrowsAddRef();
        }
        break;
    case FRAME_MSG_CLASS_UNREGISTER:
        if (s_fadeUsers && --s_fadeUsers == 0) {
            UiCtlProgressReleaseFills(UiCtlProgressFadeFills(), 2);
            UiCtlProgressRateArrowsRelease();
        }
        break;
    case FRAME_MSG_CREATE: {
        FadeBar* bar = new FadeBar();
        bar->frameId = frameId;
        CreateRecord(hdr, bar);
        // This bar asks for ticks from the start and again after each one, whether or not a fade
        // is running. That is why the colour messages below need not start the animation
        // themselves.
        Animate(frameId);
        return 0;
    }
    case FRAME_MSG_DESTROY:
        if (hdr.param && *hdr.param) {
            delete Record<FadeBar>(hdr);
            *hdr.param = 0;
        }
        break;
    case FRAME_MSG_GET_INSETS:
        SetInsets(out, 2, 2, 2, 2);
        return 1;
    case FRAME_MSG_MEASURE:
        return MeasureBar(hdr, data);
    case FRAME_MSG_TICK: {
        if (data)
            Record<FadeBar>(hdr)->Tick(static_cast<const FrameTickRec*>(data)->raw);
        const int32_t result = FrameCallBase(hdr, data, out);
        if (FrameIsValid(frameId))
            Animate(frameId);
        return result;
    }
    case CTL_PROGRESS_MSG_DRAW:
        if (data)
            Record<FadeBar>(hdr)->Paint(*static_cast<const CtlProgressDrawRec*>(data));
        return 1;
    case CTL_PROGRESS_MSG_INVALIDATE:
        // Both fills follow the value and are rebuilt together. The bar draws no text, so the text
        // bit is ignored.
        if (uint32_t(uintptr_t(data)) & 3)
            FrameInvalidateLayers(frameId, (1u << 4) | (1u << 5));
        return 1;
    case UI_CTL_PROGRESS_FADE_MSG_SET_BORDER:
    case UI_CTL_PROGRESS_FADE_MSG_SET_FILL: {
        ASSERTMSG(data, "color");
        FadeBar* bar = Record<FadeBar>(hdr);
        uint32_t color = 0;
        // Here data points at the colour, unlike the messages that carry a number in the pointer
        // itself. Copying the bytes makes no demand on the alignment of the caller's memory.
        memcpy(&color, data, sizeof(color));
        (hdr.msgId == UI_CTL_PROGRESS_FADE_MSG_SET_BORDER ? bar->borderColor : bar->fillColor).Set(color);
        return 1;
    }
    case UI_CTL_PROGRESS_FADE_MSG_SET_ARROWS: {
        FadeBar* bar = Record<FadeBar>(hdr);
        const int32_t arrows = int32_t(uint32_t(uintptr_t(data)));
        if (bar->arrows != arrows) {
            bar->arrows = arrows;
            FrameInvalidateLayers(frameId, 1u << 6);
        }
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Rectangle bar --------------------------------------------------------------

namespace {

// State of the plain rectangle bar: a black background in layer 0 and a coloured foreground in
// layer 1. Colour, opacity and flash are set on the two kept models without rebuilding them.
struct RectBar {
    FrameId frameId = 0;
    float smoothing = 0.5f;
    // The flash level is 1 for full white and 0 for the bar's own colour. Level and velocity
    // belong together as the state of the spring in UiCtlProgressRectSpring.
    float flash = 0, flashTarget = 0, flashVelocity = 0;
    float opacity = 1;
    uint32_t color = 0xFFFFFFFF;
    HGrModel background = nullptr, foreground = nullptr;

    ~RectBar() {
        if (background)
            GrModelClose(background);
        if (foreground)
            GrModelClose(foreground);
    }

    void ApplyColors() {
        // Opacity is squared, so the bar fades faster than the value it is given: 0.5 becomes 0.25
        // and an alpha of 64.
        const uint32_t alpha = Alpha(opacity * opacity);
        if (background) {
            GrModelSetColor(background, 0);
            GrModelSetAlpha(background, alpha);
        }
        if (foreground) {
            uint32_t rgb = 0;
            // Moves each of the three colour bytes towards 255 by the flash level: a byte of 55 at
            // flash 0.25 becomes 55 + 200 * 0.25 = 105. The clamp catches a spring that runs past
            // its range. The top byte of color is not used, as alpha comes from opacity.
            for (int shift = 0; shift < 24; shift += 8) {
                const float c = float((color >> shift) & 0xFF);
                const float lit = std::min(std::max(c + (255 - c) * flash, 0.0f), 255.0f);
                rgb |= (uint32_t(MathRound(lit)) & 0xFF) << shift;
            }
            GrModelSetColor(foreground, rgb);
            GrModelSetAlpha(foreground, alpha);
        }
    }

    // Takes only the size from the client rect, as the placement starts at 0,0, and has no
    // vertical form. A bar without a usable size returns early and keeps the models it has.
    void Paint(const CtlProgressDrawRec& draw) {
        MathRect back, front;
        const float w = draw.clientRect[2] - draw.clientRect[0], h = draw.clientRect[3] - draw.clientRect[1];
        if (!UiCtlProgressRectPlace(w, h, FrameGetUiScale(), draw.current, draw.max, &back, &front))
            return;
        if (draw.layers & 1u) {
            if (background)
                GrModelClose(background);
            // Reset before the call so that a failed add leaves null and not the handle just
            // closed, which ApplyColors and the destructor would otherwise use.
            background = nullptr;
            FrameAddSolidModel(frameId, back, 0xFF000000, 0, &background);
        }
        if (draw.layers & 2u) {
            if (foreground)
                GrModelClose(foreground);
            foreground = nullptr;
            FrameAddSolidModel(frameId, front, 0xFFFFFFFF, 1, &foreground);
        }
        // The models are created in plain black and white, so the real colour, flash and opacity
        // have to be applied after each rebuild.
        ApplyColors();
    }

    // Moves the flash one step and recolours. At rest it returns at once, without touching the
    // models.
    void Tick(float elapsed) {
        if (flash == flashTarget && flashVelocity == 0)
            return;
        UiCtlProgressRectSpring(&flash, &flashVelocity, flashTarget, smoothing, elapsed);
        // A spring only creeps up on its target, so it is snapped there once both distance and
        // speed are tiny. The exact comparisons here and in the tick case rely on this to end the
        // animation.
        if (std::fabs(flash - flashTarget) < 1e-4f && std::fabs(flashVelocity) < 1e-4f)
            flash = flashTarget, flashVelocity = 0;
        ApplyColors();
    }
};

}  // namespace

// Message handler of the rectangle bar. It has no fills to load, so it does not handle class
// registration and leaves that to the base.
int32_t UiCtlProgressRectProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlProgressProc;
        return 0;
    case FRAME_MSG_CREATE: {
        RectBar* bar = new RectBar();
        bar->frameId = frameId;
        CreateRecord(hdr, bar);
        FrameSetCustomOpacity(frameId, true);
        return 0;
    }
    case FRAME_MSG_DESTROY:
        if (hdr.param && *hdr.param) {
            delete Record<RectBar>(hdr);
            *hdr.param = 0;
        }
        break;
    case FRAME_MSG_GET_INSETS:
        SetInsets(out, 0, 0, 0, 0);
        return 1;
    case FRAME_MSG_OPACITY:
        if (data) {
            RectBar* bar = Record<RectBar>(hdr);
            bar->opacity = *static_cast<const float*>(data);
            bar->ApplyColors();
        }
        return 1;
    case FRAME_MSG_LAYOUT:
        // Both rects are computed from the frame's size and the UI scale, so a new layout means
        // building both layers again before the base goes on.
        FrameInvalidateLayers(frameId, 3);
        break;
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (rec && rec->desired) {
            rec->desired[0] = rec->availableWidth;
            // Three scale units: one for the background's edge on each side and one for the fill
            // between them, matching the border in UiCtlProgressRectPlace.
            rec->desired[1] = 3 * FrameGetUiScale();
        }
        return 1;
    }
    case FRAME_MSG_TICK: {
        RectBar* bar = Record<RectBar>(hdr);
        if (data)
            bar->Tick(static_cast<const FrameTickRec*>(data)->raw);
        const int32_t result = FrameCallBase(hdr, data, out);
        if (FrameIsValid(frameId) && (bar->flash != bar->flashTarget || bar->flashVelocity != 0))
            Animate(frameId);
        return result;
    }
    case CTL_PROGRESS_MSG_DRAW:
        if (data)
            Record<RectBar>(hdr)->Paint(*static_cast<const CtlProgressDrawRec*>(data));
        return 1;
    case CTL_PROGRESS_MSG_INVALIDATE:
        if (uint32_t(uintptr_t(data)) & 3)
            FrameInvalidateLayers(frameId, 3);
        return 1;
    case UI_CTL_PROGRESS_RECT_MSG_FLASH: {
        RectBar* bar = Record<RectBar>(hdr);
        // Jumps straight to white and lets the spring bring the level back to flashTarget. The
        // colours are applied at once, so the flash shows before the first tick arrives.
        bar->flash = 1.0f;
        bar->ApplyColors();
        Animate(frameId);
        return 1;
    }
    case UI_CTL_PROGRESS_RECT_MSG_SET_COLOR: {
        ASSERTMSG(data, "color");
        RectBar* bar = Record<RectBar>(hdr);
        uint32_t color = 0;
        memcpy(&color, data, sizeof(color));
        // Only the colour changes, so the kept models are recoloured and no layer is invalidated.
        if (bar->color != color) {
            bar->color = color;
            bar->ApplyColors();
        }
        return 1;
    }
    case UI_CTL_PROGRESS_RECT_MSG_GET_FLASH:
        if (out)
            *static_cast<float*>(out) = Record<RectBar>(hdr)->flash;
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
