// Content layers: each frame's renderer models by layer, the repaint queue,
// opacity and fades, the blinking focus layer and the dimming quad behind
// modal frames (see FrameDraw.h).
#include "Engine/Frame/FrameDraw.h"

#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameSys.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <algorithm>
#include <array>

namespace {

constexpr float kBlinkSeconds = 0.5f;
constexpr float kDimSeconds = 0.25f;

// The dimming quad of a modal frame and its age.
struct DimRec {
    float seconds = 0;
    HGrModel quad = nullptr;
    TLink<DimRec> link;
};

// One record per frame, made by Construct and freed by Destruct. It owns the models in its layers
// and its dim record; the lists in ContentState only link to it. Bit i of a layer mask stands for
// layers[i], so a mask of 5 means layers 0 and 2.
struct ContentRec {
    Frame* frame = nullptr;
    float fadeSeconds = 0;
    float fadeElapsed = 0;
    uint32_t fadeFlags = 0;
    float fadeSource = 0;
    float fadeTarget = 0;
    // Starts with each layer invalid, so the first repaint of a new frame asks for all of them.
    uint32_t invalidMask = FRAME_LAYERS_ALL;
    DimRec* dim = nullptr;
    uint32_t layerCount = 0;  // layers grown so far
    std::array<TArray<HGrModel>, FRAME_CONTENT_LAYERS> layers;
    float opacity = 1;
    float applied = 1;  // the effective opacity last given to the models and the subtree
    // The two lists share this one link, so a record is in at most one of them and joining one
    // takes it out of the other.
    TLink<ContentRec> fadeLink;     // in the fade list or the destroy list
    TLink<ContentRec> invalidLink;  // in the repaint queue
};

// State shared by all frames. Invalidation fills the repaint queue, and FrameContentUpdate drains
// it and then advances the destroy list, the blink, the fades and the dimming. The list heads
// don't own their records.
struct ContentState {
    TList<ContentRec> repaintQueue{LINK_OFFSET(ContentRec, invalidLink)};
    TList<ContentRec> fades{LINK_OFFSET(ContentRec, fadeLink)};
    TList<ContentRec> destroys{LINK_OFFSET(ContentRec, fadeLink)};
    // Holds only dims still fading in. A finished one leaves the list but lives on through its
    // frame's record, which is why dimCount is kept apart.
    TList<DimRec> dims{LINK_OFFSET(DimRec, link)};
    // Zero outside Repaint, so models can only be added from the messages it sends, and only to
    // the layers it released.
    uint32_t layerInvalid = 0;  // the layers being repainted now
    ContentRec* blinkOwner = nullptr;
    bool blinkOn = false;
    float blinkTimer = 0;
    uint32_t dimCount = 0;
    FrameRepaintObserver repaintObserver = nullptr;
};

ContentState& C() {
    static ContentState s_state;
    return s_state;
}

ContentRec* RecOf(const Frame* frame) {
    return static_cast<ContentRec*>(FramePartData(const_cast<Frame*>(frame), FRAME_PART_CONTENT));
}

ContentRec* RecOf(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    return RecOf(FrameLookup(frameId));
}

// The handle leaves the array before the model is closed, so the list never holds a closed handle.
void ReleaseLayer(TArray<HGrModel>* layer) {
    // Last first, as the layer was built.
    while (layer->Count()) {
        HGrModel model = layer->Last();
        layer->ShrinkCount(layer->Count() - 1);
        GrModelClose(model);
    }
}

// The frame cache is told before the models close, and only if a masked layer holds one; empty
// layers cost no cache change.
void ReleaseLayers(ContentRec* rec, uint32_t mask) {
    bool any = false;
    for (uint32_t i = 0; i < rec->layerCount; ++i)
        any = any || ((mask >> i) & 1 && rec->layers[i].Count());
    if (!any)
        return;
    FrameCacheFrameChanged(rec->frame->id);
    for (uint32_t i = 0; i < rec->layerCount; ++i) {
        if ((mask >> i) & 1)
            ReleaseLayer(&rec->layers[i]);
    }
}

void SetLayerVisible(ContentRec* rec, uint32_t layer, bool visible) {
    if (layer >= rec->layerCount)
        return;
    for (HGrModel model : rec->layers[layer])
        GrModelSetSubmodelFlags(model, visible ? 1 : 0);
}

// Layers are placed at whole pixels, since a frame's rectangle may start between them.
MathVec2 SnappedOrigin(const MathRect& rect) {
    return FrameRoundToPixels({rect.x0, rect.y0});
}

// Places the models of the masked layers at the frame's outer origin
// (FRAME_LAYERS_OUTER) or client origin (FRAME_LAYERS_CLIENT).
void PlaceLayers(ContentRec* rec, uint32_t mask) {
    const FrameId frameId = rec->frame->id;
    const MathVec2 outer = SnappedOrigin(FrameGetOuterRect(frameId));
    const MathVec2 client = SnappedOrigin(FrameGetClientRect(frameId));
    for (uint32_t i = 0; i < rec->layerCount; ++i) {
        if (!((mask >> i) & 1))
            continue;
        // A layer outside FRAME_LAYERS_OUTER goes to the client origin, even if it is in neither
        // mask.
        const MathVec2 origin = (FRAME_LAYERS_OUTER >> i) & 1 ? outer : client;
        for (HGrModel model : rec->layers[i])
            GrModelSetPlacement(model, origin);
    }
}

// Masks add up until the next repaint: layer 1 and then layer 2 give 6, and one repaint serves
// both.
void Invalidate(ContentRec* rec, uint32_t mask) {
    rec->invalidMask |= mask;
    C().repaintQueue.LinkTail(rec);
}

// Marks the frame and its subtree all-invalid, children first.
void InvalidateTree(Frame* frame) {
    for (Frame* child = FrameRelQuery(frame, FRAME_REL_FIRST_CHILD, nullptr); child;
         child = FrameRelQuery(frame, FRAME_REL_NEXT_CHILD, &child->rel))
        InvalidateTree(child);
    Invalidate(RecOf(frame), FRAME_LAYERS_ALL);
}

uint32_t AlphaOf(float opacity) {
    return MathRoundToUnsigned(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
}

// Multiplies opacities up the parent chain, up to and including the first popup or overlay, which
// does not inherit from its parent. A frame at 0.5 in a parent at 0.5 gets 0.25; if the frame is
// itself a popup, it keeps 0.5.
float EffectiveOpacity(const Frame* frame) {
    float e = 1;
    for (const Frame* at = frame; at; at = FrameRelParent(at)) {
        e *= RecOf(at)->opacity;
        if (at->styles & (FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY))
            break;
    }
    return std::clamp(e, 0.0f, 1.0f);
}

void SetModelsAlpha(ContentRec* rec, uint32_t alpha) {
    for (uint32_t i = 0; i < rec->layerCount; ++i) {
        for (HGrModel model : rec->layers[i])
            GrModelSetAlpha(model, alpha);
    }
}

// Gives the effective opacity e to the frame and then down its subtree. Each child gets e times
// its own opacity, which matches what EffectiveOpacity would find by walking up. The message
// handlers may destroy frames, so validity is checked again after the calls that reach them.
void ApplyOpacity(Frame* frame, float e) {
    // Set before any message goes out, so the fade loop can compare with it and skip steps that
    // change nothing.
    RecOf(frame)->applied = e;
    const uint32_t a = AlphaOf(e);
    const bool zero = a == 0;
    if (bool(frame->state & FRAME_STATE_ZERO_OPACITY) != zero)
        FrameStateChange(frame, zero ? uint32_t(FRAME_STATE_ZERO_OPACITY) : 0u, zero ? 0u : uint32_t(FRAME_STATE_ZERO_OPACITY), 0);
    // Such a frame gets the value by message and its models' alpha is left alone.
    // FrameContentAddModels makes the same exception.
    if (frame->state & FRAME_STATE_CUSTOM_OPACITY) {
        const FrameId frameId = frame->id;
        float value = e;
        FrameSendSys(frameId, FRAME_MSG_OPACITY, &value, nullptr);
        if (!FrameIsValid(frameId))
            return;
    } else {
        SetModelsAlpha(RecOf(frame), a);
    }
    if (frame->rel.depthList.Empty())
        return;  // no children to pass the opacity on to
    const FrameId frameId = frame->id;
    // The marker sits in the children's depth list and keeps the place of the walk, so a child
    // that is destroyed or reordered by its own handler does not break it.
    FrameRel marker;
    for (Frame* child = FrameRelMoveMarker(frame, FRAME_REL_FIRST_BY_DEPTH, &marker); child;
         child = FrameRelMoveMarker(frame, FRAME_REL_NEXT_BY_DEPTH, &marker)) {
        // Popups and overlays start their own opacity chain, so the parent's value stops here.
        if (child->styles & (FRAME_STYLE_POPUP | FRAME_STYLE_OVERLAY))
            continue;
        ApplyOpacity(child, e * RecOf(child)->opacity);
        if (!FrameIsValid(frameId))
            break;
    }
    // The marker is on the stack and must leave the list before the function returns, also when
    // the loop ended early.
    marker.depthLink.Unlink();
}

// Inverts the linear fade: finds the elapsed time at which it would have the current opacity. A 2
// second fade from 0 to 1 at opacity 0.25 gives 0.5. An opacity short of the source gives a
// negative time, so the fade runs longer. With no duration or equal ends the full duration is
// returned, and the next update finishes the fade.
float FadeElapsedFromOpacity(const ContentRec* rec) {
    if (rec->fadeSeconds > 0 && rec->fadeTarget != rec->fadeSource)
        return rec->fadeSeconds * (rec->opacity - rec->fadeSource) / (rec->fadeTarget - rec->fadeSource);
    return rec->fadeSeconds;
}

// Dimming ---------------------------------------------------------------------------

uint32_t DimAlpha(float seconds) {
    // t runs from 1 down to 0 over the fade, and its square makes the dimming slow down towards
    // the end. At 0 seconds alpha is 0, at 0.125 it is 38 and from 0.25 on it stays 51. The factor
    // 4 is 1 / kDimSeconds, so the two must change together.
    const float t = std::max(0.0f, (kDimSeconds - seconds) * 4.0f);
    return MathRoundToUnsigned((0.2f - 0.2f * t * t) * 255.0f);
}

// Sized from the root frame's client area, not the modal frame's. Needs rec->dim to be set.
void RebuildDimQuad(ContentRec* rec) {
    DimRec* dim = rec->dim;
    if (dim->quad) {
        FrameCacheReset();
        GrModelClose(dim->quad);
    }
    const FrameId root = FrameGetRoot();
    const MathRect client = FrameGetClientRect(root);
    const MathRect outer = FrameGetOuterRect(root);
    GrQuad quad = {{client.x0 - outer.x0, client.y0 - outer.y0, client.x1 - outer.x0, client.y1 - outer.y0},
                   0, 0, 1, 1};
    dim->quad = GrModelCreateQuads(1, &quad, 0, 10);
    ASSERTMSG(dim->quad, "m_model");
    GrModelSetColor(dim->quad, 0x000000);
    GrModelSetPlacement(dim->quad, SnappedOrigin(client));
    // Alpha comes from the age, so a quad rebuilt in mid-fade carries on where the old one was.
    GrModelSetAlpha(dim->quad, DimAlpha(dim->seconds));
}

void DestroyDim(ContentRec* rec) {
    DimRec* dim = rec->dim;
    if (!dim)
        return;
    if (dim->quad) {
        FrameCacheReset();
        GrModelClose(dim->quad);
    }
    delete dim;
    rec->dim = nullptr;
    ASSERT(C().dimCount);
    --C().dimCount;
}

// Repaint ---------------------------------------------------------------------------

void Repaint(ContentRec* rec) {
    ContentState& c = C();
    Frame* frame = rec->frame;
    const FrameId frameId = frame->id;
    if (c.repaintObserver)
        c.repaintObserver(frameId);
    const MathRect outer = FrameGetOuterRect(frameId);
    const MathRect client = FrameGetClientRect(frameId);
    ASSERTMSG(MathRectIsValid(outer), "MathRectIsValid(rect)");
    // Rectangles in the request are relative to the outer top left corner. With outer x from 100
    // to 300 and client x from 110 to 290, width is 200 and clientRect runs from 10 to 190.
    FrameRepaintRec request = {};
    request.layers = rec->invalidMask;
    request.width = outer.x1 - outer.x0;
    request.height = outer.y1 - outer.y0;
    request.frameRect[2] = request.width;
    request.frameRect[3] = request.height;
    request.clientRect[0] = client.x0 - outer.x0;
    request.clientRect[1] = client.y0 - outer.y0;
    request.clientRect[2] = client.x1 - outer.x0;
    request.clientRect[3] = client.y1 - outer.y0;

    if (!FrameStateShownInTree(frame) || client.x0 >= client.x1 || client.y0 >= client.y1) {
        // Nothing to show: the models go, the invalid mask stays for when the
        // frame is shown again.
        ReleaseLayers(rec, FRAME_LAYERS_ALL);
        return;
    }

    const uint32_t mask = rec->invalidMask;
    ReleaseLayers(rec, mask);
    c.layerInvalid = mask;
    // Cleared before the messages, so a layer invalidated by a handler is recorded anew and the
    // frame queued again rather than the request being lost.
    rec->invalidMask = 0;
    // Bit 0 is layer 0, the one with the paint message and the dimming quad.
    if (mask & 1) {
        if (rec->dim)
            RebuildDimQuad(rec);
        FramePaintRec paint = {0, 0, {request.clientRect[0], request.clientRect[1], request.clientRect[2],
                                      request.clientRect[3]},
                               0, nullptr};
        FrameSendSys(frameId, FRAME_MSG_PAINT, &paint, nullptr);
    }
    // The paint handler may have destroyed the frame, and rec with it, so neither is touched until
    // this check passes.
    if (FrameIsValid(frameId))
        FrameSendSys(frameId, FRAME_MSG_REPAINT, &request, nullptr);
    if (FrameIsValid(frameId)) {
        // Handlers add models without placing them; this puts the rebuilt layers at their origins.
        PlaceLayers(rec, mask);
        if (rec->invalidMask) {
            LogWrite(LOG_PERF, "Frame: Cyclical model invalidation detected (layers:%u)", rec->invalidMask);
        }
    }
    c.layerInvalid = 0;
}

// Frame part hooks -----------------------------------------------------------------------

void Construct(Frame* frame, Frame*) {
    ContentRec* rec = new ContentRec;
    rec->frame = frame;
    FramePartData(frame, FRAME_PART_CONTENT) = rec;
    C().repaintQueue.LinkTail(rec);
}

// Only modal frames get a dim record. Its quad is made later, when layer 0 is first repainted.
void ChainBuilt(Frame* frame) {
    if (!(frame->styles & FRAME_STYLE_MODAL))
        return;
    ContentRec* rec = RecOf(frame);
    rec->dim = new DimRec;
    C().dims.LinkTail(rec->dim);
    ++C().dimCount;
}

void StateChanged(Frame* frame, uint32_t newState, uint32_t changed) {
    ContentState& c = C();
    ContentRec* rec = RecOf(frame);
    if (changed & FRAME_STATE_FOCUS) {
        const bool focused = newState & FRAME_STATE_FOCUS;
        SetLayerVisible(rec, FRAME_LAYER_FOCUS, focused);
        // Restarts the blink in its visible half, so a newly focused frame shows its focus layer
        // at once.
        c.blinkOn = true;
        c.blinkTimer = 0;
        if (focused)
            c.blinkOwner = rec;
        else if (c.blinkOwner == rec)
            c.blinkOwner = nullptr;
    }
    if (FrameStateShownChanged(newState, changed))
        InvalidateTree(frame);
}

void RectChanged(Frame* frame, uint32_t change) {
    // The change code is passed on as the element, so the rectangle change values must agree with
    // the FRAME_CONTENT_ cases in the switch.
    FrameContentInvalidate(frame->id, change, 0);
}

void Destruct(Frame* frame) {
    ContentState& c = C();
    ContentRec* rec = RecOf(frame);
    ReleaseLayers(rec, FRAME_LAYERS_ALL);
    DestroyDim(rec);
    // The blink timer would otherwise keep a pointer to the deleted record.
    if (c.blinkOwner == rec)
        c.blinkOwner = nullptr;
    delete rec;
    FramePartData(frame, FRAME_PART_CONTENT) = nullptr;
}

const FramePartHooks kHooks = {Construct, ChainBuilt, StateChanged, RectChanged, nullptr, Destruct, true};

}  // namespace

void FrameContentRegister() {
    FramePartRegister(FRAME_PART_CONTENT, &kHooks);
}

// Operations --------------------------------------------------------------------------------

void FrameContentInvalidate(FrameId frameId, uint32_t element, uint32_t layerMask) {
    ContentRec* rec = RecOf(frameId);
    switch (element) {
        case FRAME_CONTENT_CLIENT_RESIZED:
        case FRAME_CONTENT_OUTER_RESIZED:
            Invalidate(rec, FRAME_LAYERS_ALL);
            break;
        case FRAME_CONTENT_LAYERS_MASK:
            ASSERTMSG(layerMask, "layerFlags");
            Invalidate(rec, layerMask);
            break;
        case FRAME_CONTENT_CLIENT_MOVED:
            PlaceLayers(rec, FRAME_LAYERS_CLIENT);
            break;
        case FRAME_CONTENT_OUTER_MOVED:
            PlaceLayers(rec, FRAME_LAYERS_OUTER);
            break;
        default:
            FATAL("No valid case for switch variable 'element'");
    }
}

void FrameInvalidate(FrameId frameId) {
    FrameContentInvalidate(frameId, FRAME_CONTENT_CLIENT_RESIZED, 0);
}

void FrameInvalidateLayers(FrameId frameId, uint32_t layerMask) {
    ASSERTMSG(layerMask, "flags");
    FrameContentInvalidate(frameId, FRAME_CONTENT_LAYERS_MASK, layerMask);
}

// Adds models to a layer under repaint. With takeOwnership the handles themselves are stored and
// ReleaseLayer closes them later; without it duplicates are stored and the caller keeps its own.
void FrameContentAddModels(FrameId frameId, uint32_t count, const HGrModel models[], uint32_t layer,
                           bool takeOwnership) {
    ContentState& c = C();
    ContentRec* rec = RecOf(frameId);
    ASSERTMSG(layer < FRAME_CONTENT_LAYERS, "layer < FRAME_CONTENT_LAYERS");
    ASSERTMSG(count, "modelCount");
    ASSERTMSG(models, "models");
    ASSERTMSG(c.layerInvalid & (1u << layer), "s_layerInvalid & 1 << layer");
    // Layers may be filled in any order: adding to layer 3 first makes the count 4 and leaves 0 to
    // 2 empty.
    rec->layerCount = std::max(rec->layerCount, layer + 1);
    TArray<HGrModel>& list = rec->layers[layer];
    const uint32_t alpha = AlphaOf(EffectiveOpacity(rec->frame));
    const bool custom = rec->frame->state & FRAME_STATE_CUSTOM_OPACITY;
    for (uint32_t i = 0; i < count; ++i) {
        HGrModel model = takeOwnership ? models[i] : GrModelDuplicate(models[i]);
        list.Add(model);
        if (!custom && alpha != 255)
            GrModelSetAlpha(model, alpha);
    }
    FrameCacheFrameChanged(rec->frame->id);
    // Models added in the dark half of the blink, or to a frame without focus, must start hidden.
    if (layer == FRAME_LAYER_FOCUS)
        SetLayerVisible(rec, layer, c.blinkOwner == rec && c.blinkOn);
}

void FrameAddModels(FrameId frameId, uint32_t count, const HGrModel models[], uint32_t layer) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(layer < FRAME_CONTENT_LAYERS, "layer < FRAME_CONTENT_LAYERS");
    // An empty list is accepted here, while FrameContentAddModels asserts on it.
    if (!count)
        return;
    FrameContentAddModels(frameId, count, models, layer, false);
}

bool FrameContentGetLayerModels(FrameId frameId, uint32_t layer, TArray<HGrModel>* buffer) {
    ASSERTMSG(buffer, "buffer");
    ContentRec* rec = RecOf(frameId);
    // The dimming quad comes ahead of the layer's own models. It is added even when the layer has
    // not been grown and the result is false.
    if (layer == 0 && rec->dim && rec->dim->quad)
        buffer->Add(rec->dim->quad);
    if (layer >= rec->layerCount)
        return false;
    buffer->Add(rec->layers[layer].Ptr(), rec->layers[layer].Count());
    return true;
}

// Advances everything by elapsed seconds. The destroy list is drained before the fades run, so a
// frame whose fade ends in this call is destroyed in the next one.
void FrameContentUpdate(float elapsed) {
    ContentState& c = C();
    // Repaint.
    while (ContentRec* rec = c.repaintQueue.Head()) {
        c.repaintQueue.Unlink(rec);
        Repaint(rec);
    }
    // Delayed destruction of faded frames.
    while (ContentRec* rec = c.destroys.Head()) {
        c.destroys.Unlink(rec);
        FrameDestroy(rec->frame->id);
    }
    // Focus blink.
    c.blinkTimer += elapsed;
    if (c.blinkTimer > kBlinkSeconds) {
        if (c.blinkOwner)
            SetLayerVisible(c.blinkOwner, FRAME_LAYER_FOCUS, !c.blinkOn);
        // Reset rather than reduced, so one long step flips the blink once, however many periods
        // it spans.
        c.blinkTimer = 0;
        c.blinkOn = !c.blinkOn;
    }
    // Fades. A record may move to the destroy list or leave the list, so
    // the next one is taken first.
    for (ContentRec* rec = c.fades.Head(); rec;) {
        ContentRec* next = c.fades.Next(rec);
        rec->fadeElapsed += elapsed;
        // Linear and held at the target: from 0.2 to 1 over 2 seconds, at 0.5 seconds, gives 0.2 +
        // 0.8 * 0.25 = 0.4. A fade of no duration takes the target straight away and avoids the
        // division.
        const float value = rec->fadeSeconds > 0 ? rec->fadeSource + (rec->fadeTarget - rec->fadeSource) *
                                                                         std::min(rec->fadeElapsed / rec->fadeSeconds, 1.0f)
                                                 : rec->fadeTarget;
        rec->opacity = value;
        const FrameId frameId = rec->frame->id;
        // A step that leaves the effective opacity as the models and the
        // subtree have it (under a parent at 0, say) changes nothing there;
        // a frame that handles its opacity itself hears every step.
        const float effective = EffectiveOpacity(rec->frame);
        if (effective != rec->applied || (rec->frame->state & FRAME_STATE_CUSTOM_OPACITY))
            ApplyOpacity(rec->frame, effective);
        if (FrameIsValid(frameId) && !(rec->fadeElapsed < rec->fadeSeconds)) {
            if (rec->fadeFlags & FRAME_FADE_FOCUS)
                FrameContentSetFocus(frameId);
            // Setting the focus can run handlers that destroy the frame, so it is checked a second
            // time before the record is relinked.
            if (FrameIsValid(frameId)) {
                if (rec->fadeFlags & FRAME_FADE_DESTROY)
                    c.destroys.LinkTail(rec);
                else
                    c.fades.Unlink(rec);
            }
        }
        rec = next;
    }
    // Dimming quads fade in over a quarter second.
    for (DimRec* dim = c.dims.Head(); dim;) {
        DimRec* next = c.dims.Next(dim);
        dim->seconds += elapsed;
        if (dim->quad)
            GrModelSetAlpha(dim->quad, DimAlpha(dim->seconds));
        if (dim->seconds >= kDimSeconds)
            dim->link.Unlink();
        dim = next;
    }
}

// True when an update has nothing left to do but blink; the focus blink never ends and is not
// counted.
bool FrameContentIsSettled() {
    const ContentState& c = C();
    return c.repaintQueue.Empty() && c.fades.Empty() && c.destroys.Empty() && c.dims.Empty();
}

void FrameContentSetRepaintObserver(FrameRepaintObserver observer) {
    C().repaintObserver = observer;
}

// Opacity ---------------------------------------------------------------------------------

void FrameSetOpacity(FrameId frameId, float opacity) {
    ASSERTMSG(opacity >= 0.0f, "opacity >= 0.0f");
    ASSERTMSG(opacity <= 1.0f, "opacity <= 1.0f");
    ContentRec* rec = RecOf(frameId);
    if (rec->opacity == opacity)
        return;
    rec->opacity = opacity;
    // Moves a running fade to the time that matches the new opacity, or the next update would
    // overwrite it. In a 2 second fade from 0 to 1, setting 0.75 leaves 0.5 seconds to run.
    if (rec->fadeLink.IsLinked())
        rec->fadeElapsed = FadeElapsedFromOpacity(rec);
    ApplyOpacity(rec->frame, EffectiveOpacity(rec->frame));
}

float FrameGetOpacity(FrameId frameId) {
    return RecOf(frameId)->opacity;
}

float FrameGetEffectiveOpacity(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    return EffectiveOpacity(FrameLookup(frameId));
}

// Starts a fade or replaces the current one. Without FRAME_FADE_FROM_SOURCE it picks up at the
// present opacity, so reversing a half-finished fade takes half the time. Nothing reaches the
// models until the next FrameContentUpdate.
void FrameFadeOpacity(FrameId frameId, float source, float target, float seconds, uint32_t flags) {
    ASSERTMSG(seconds >= 0.0f, "seconds >= 0.0f");
    ASSERTMSG(source >= 0.0f, "sourceOpacity >= 0.0f");
    ASSERTMSG(source <= 1.0f, "sourceOpacity <= 1.0f");
    ASSERTMSG(target >= 0.0f, "targetOpacity >= 0.0f");
    ASSERTMSG(target <= 1.0f, "targetOpacity <= 1.0f");
    ContentRec* rec = RecOf(frameId);
    if (flags & FRAME_FADE_FROM_SOURCE)
        rec->opacity = source;
    rec->fadeSeconds = seconds;
    rec->fadeFlags = flags;
    rec->fadeSource = source;
    rec->fadeTarget = target;
    rec->fadeElapsed = FadeElapsedFromOpacity(rec);
    // The shared link also takes the record out of the destroy list, so a new fade cancels a
    // pending destruction unless its flags ask for one again.
    C().fades.LinkTail(rec);
}

bool FrameIsFading(FrameId frameId) {
    // Also true for a frame whose fade is over but which still waits in the destroy list.
    return RecOf(frameId)->fadeLink.IsLinked();
}
