#include "Engine/Controls/CtlTextMlCtl.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlCodedText.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using CtlTextMl::MarkupState;

enum class Pass { Draw, Measure, Links };

class CtlTextMlObj;

struct PassCtx {
    CtlTextMlObj* obj;
    FrameId frameId;
    uint32_t styles;
    Pass pass;
};

void CloseMaterials(std::vector<HGrMaterial>* images) {
    while (!images->empty()) {
        if (images->back())
            GrMaterialClose(images->back());
        images->pop_back();
    }
}

// The options of a run: the control's one-line style, the run's text style,
// text flags (a link's own flags inside a link) and colour.
CtlTextOptions RunOptions(const PassCtx& ctx, const MarkupState& state, uint32_t color) {
    const uint32_t layout = (ctx.styles & CTL_TEXTML_STYLE_SINGLE_LINE) ? uint32_t(FRAME_TEXT_SINGLE_LINE) : 0u;
    const uint32_t flags = state.textFlags | (state.inAnchor ? state.linkTextFlags : 0);
    return CtlTextOpts(layout, flags, color, uint32_t(state.textStyle));
}

// Lays one run out (draws it when layer is a content layer) and reports
// the consumed count, the pen and the bounds as the walk expects.
void LayoutRun(const PassCtx& ctx, const MarkupState& state, const MathRect& rect, MathVec2* pen, MathRect* bounds,
               uint32_t* count, const char16_t* text, bool draw, TArray<FrameTextLine>* lines) {
    ASSERTMSG(pen, "offset");
    ASSERTMSG(bounds, "bounds");
    ASSERTMSG(count, "count");
    struct FrameTextLayout layout = {};
    layout.flags = FRAME_TEXT_LAYOUT_RECT | FRAME_TEXT_LAYOUT_PEN | FRAME_TEXT_LAYOUT_CHARS;
    if (lines) {
        layout.flags |= FRAME_TEXT_LAYOUT_LINES;
        layout.lines = lines;
    }
    layout.pen[0] = pen->x;
    layout.pen[1] = pen->y;
    if (draw) {
        ASSERTMSG(pen->y <= 0, "offset->y <= 0");
        const CtlTextOptions opts = RunOptions(ctx, state, state.textColor);
        FrameAddTextModels(ctx.frameId, text, *count, rect, opts.words, &layout, nullptr, CTL_LAYER_TEXT);
    } else {
        const CtlTextOptions opts = RunOptions(ctx, state, 0);
        FrameMeasureText(ctx.frameId, text, *count, rect, opts.words, &layout);
    }
    *count = std::min(*count, layout.chars);
    pen->x = layout.pen[0];
    pen->y = layout.pen[1];
    *bounds = layout.rect;
}

class CtlTextMlObj : public CtlInstance {
public:
    ~CtlTextMlObj() override { CloseMaterials(&m_images); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        m_base = {};
        m_base.anchorId = 0;
        m_base.linkColor = CTL_TEXTML_LINK_COLOR;
        m_base.linkTextFlags = CTL_TEXTML_LINK_TEXT_FLAGS;
        m_base.hoverColor = CTL_TEXTML_HOVER_COLOR;
        m_base.textStyle = -1;
        if (createParam)
            SetCodedText(hdr.frameId, reinterpret_cast<const char16_t*>(createParam));
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD);
        FrameSetGamepadFlags(hdr.frameId, 0, 0x30);
    }

    void OnDestroy(const FrameMsgHdr&) { m_anchors.clear(); }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (m_text.Shown() && (rec->layers & CtlLayerBit(CTL_LAYER_TEXT))) {
            const MathRect rect = {0, 0, rec->clientRect[2] - rec->clientRect[0],
                                   rec->clientRect[3] - rec->clientRect[1]};
            Run(hdr, Pass::Draw, rect, nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const FrameId frameId = hdr.frameId;
        FrameDestroyChildren(frameId);
        m_anchors.clear();
        if (m_text.Shown())
            Run(hdr, Pass::Links, {0, 0, rec->clientWidth, rec->clientHeight}, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        MathRect bounds = {0, 0, 0, 0};
        if (m_text.Shown())
            Run(hdr, Pass::Measure, {0, 0, rec->availableWidth, rec->availableHeight}, &bounds);
        rec->desired[0] = std::max(0.0f, bounds.x1 - bounds.x0);
        rec->desired[1] = std::max(0.0f, bounds.y1 - bounds.y0);
        return 1;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        const bool piece = rec->childCode == CTL_TEXTML_CODE_LINK_PIECE && rec->notifyId == CTL_TEXTBTN_NOTIFY_CLICK;
        const bool picture =
            rec->childCode == CTL_TEXTML_CODE_LINK_PICTURE && rec->notifyId == CTL_IMG_NOTIFY_MOUSE_DOWN;
        if (piece || picture) {
            const uintptr_t user = FrameGetUserData(rec->childFrameId);
            const int32_t linkId =
                piece ? (user ? reinterpret_cast<const CtlTextMlAnchorParam*>(user)->linkId : 0) : int32_t(user);
            return FrameNotify(hdr.frameId, CTL_TEXTML_NOTIFY_LINK, uintptr_t(uint32_t(linkId)), rec->out);
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        const FrameId frameId = hdr.frameId;
        if (!m_text.IsAwaiting() || rec->cookie != m_text.LatestCookie())
            return FrameCallBase(hdr, rec, nullptr);
        std::u16string text = rec->text ? rec->text : u"";
        if (m_filter) {
            FrameNotify(frameId, CTL_TEXTML_NOTIFY_FILTER, 0, &text);
            if (!FrameIsValid(frameId))
                return 1;
        }
        if (!m_text.OnDecoded(rec->cookie, text.c_str()))
            return FrameCallBase(hdr, rec, nullptr);
        m_log.TextSet();
        Changed(frameId);
        FrameNotify(frameId, CTL_TEXTML_NOTIFY_TEXT, rec->cookie, nullptr);
        if (!FrameIsValid(frameId))
            return 1;
        if ((FrameTestStyles(frameId, 0xFFFFFFFF) & CTL_TEXTML_STYLE_COLLECT_LINKS) && m_text.Shown()) {
            m_links = CtlTextMlCollectLinks(m_base, CtlFontHeight(frameId), m_text.Shown(), m_log.TakeLog());
            // The list stays readable until the next decode.
            m_linkList = {m_links.empty() ? nullptr : m_links.data(), uint32_t(m_links.size())};
            FrameNotify(frameId, CTL_TEXTML_NOTIFY_LINK_LIST, reinterpret_cast<uintptr_t>(&m_linkList), nullptr);
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        m_text.Reload(hdr.frameId, rec->flags);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        switch (hdr.msgId) {
        case FRAME_MSG_TEXT_STYLE:
            FrameInvalidate(frameId);
            FrameInvalidateLayout(frameId);
            break;
        case CTL_TEXTML_MSG_FLUSH_TEXT:
            if (m_filter && m_text.IsCoded() && !m_text.IsAwaiting())
                m_text.Reload(frameId, 0);
            return 1;
        case CTL_TEXTML_MSG_GET_LINK_TEXT:
        case CTL_TEXTML_MSG_GET_LINK_PARAM_TEXT:
            GetLinkText(frameId, *static_cast<const CtlTextMlLinkTextRec*>(data),
                        hdr.msgId == CTL_TEXTML_MSG_GET_LINK_PARAM_TEXT);
            return 1;
        case CTL_TEXTML_MSG_GET_TEXT: {
            ASSERTMSG(out, "decodedText");
            const char16_t* shown = m_text.Shown();
            *static_cast<std::u16string*>(out) = shown ? shown : u"";
            return 1;
        }
        case CTL_TEXTML_MSG_GET_CODED_TEXT: {
            ASSERTMSG(out, "codedText");
            std::u16string& coded = *static_cast<std::u16string*>(out);
            coded.clear();
            if (const char16_t* text = m_text.Coded())
                coded.assign(text, std::char_traits<char16_t>::length(text) + 1);
            return 1;
        }
        case CTL_TEXTML_MSG_SET_FIRST_COLOR:
            SetValue(frameId, &m_base.linkColor, *static_cast<const uint32_t*>(data));
            return 1;
        case CTL_TEXTML_MSG_SET_LINK_FLAGS:
            SetValue(frameId, &m_base.linkTextFlags, uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 1;
        case CTL_TEXTML_MSG_SET_SECOND_COLOR:
            SetValue(frameId, &m_base.hoverColor, *static_cast<const uint32_t*>(data));
            return 1;
        case CTL_TEXTML_MSG_SET_THIRD_COLOR:
            SetValue(frameId, &m_base.textColor, *static_cast<const uint32_t*>(data));
            return 1;
        case CTL_TEXTML_MSG_SET_UPDATE_FLAG:
            m_filter = uint32_t(reinterpret_cast<uintptr_t>(data));
            return 1;
        case CTL_TEXTML_MSG_SET_OPTIONS:
            SetValue(frameId, &m_base.textFlags, uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 1;
        case CTL_TEXTML_MSG_SET_CODED_TEXT:
            CloseMaterials(&m_images);
            SetCodedText(frameId, static_cast<const char16_t*>(data));
            return 1;
        case CTL_TEXTML_MSG_SET_CODED_TEXT_IMAGES:
            SetTextImages(frameId, *static_cast<const CtlTextMlSetImagesRec*>(data));
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

    // Snippet and picture functions of the passes.
    static void DrawSnippet(const MarkupState& state, const MathRect& rect, MathVec2* pen, MathRect* bounds,
                            uint32_t* count, const char16_t* text, void* ctl) {
        ASSERTMSG(ctl, "ctl");
        const PassCtx& ctx = *static_cast<const PassCtx*>(ctl);
        if (state.inAnchor && (ctx.styles & CTL_TEXTML_STYLE_COLLECT_LINKS))
            return;
        // A link's pieces draw its text; here it only takes its place.
        LayoutRun(ctx, state, rect, pen, bounds, count, text, !state.inAnchor, nullptr);
    }

    static void MeasureSnippet(const MarkupState& state, const MathRect& rect, MathVec2* pen, MathRect* bounds,
                               uint32_t* count, const char16_t* text, void* ctl) {
        ASSERTMSG(ctl, "ctl");
        const PassCtx& ctx = *static_cast<const PassCtx*>(ctl);
        if (state.inAnchor && (ctx.styles & CTL_TEXTML_STYLE_COLLECT_LINKS))
            return;
        LayoutRun(ctx, state, rect, pen, bounds, count, text, false, nullptr);
    }

    static void LinkSnippet(const MarkupState& state, const MathRect& rect, MathVec2* pen, MathRect* bounds,
                            uint32_t* count, const char16_t* text, void* ctl) {
        ASSERTMSG(ctl, "ctl");
        const PassCtx& ctx = *static_cast<const PassCtx*>(ctl);
        if (!state.inAnchor) {
            LayoutRun(ctx, state, rect, pen, bounds, count, text, false, nullptr);
            return;
        }
        if (ctx.styles & CTL_TEXTML_STYLE_COLLECT_LINKS)
            return;
        TArray<FrameTextLine> lines(8);
        LayoutRun(ctx, state, rect, pen, bounds, count, text, false, &lines);
        for (const FrameTextLine& line : lines)
            ctx.obj->AddLinkPiece(ctx, state, line);
    }

    static void PlacePicture(const MarkupState& state, HGrMaterial material, MathVec2 pos, MathVec2 size,
                             MathVec2 artSize, MathVec2 viewPos, MathVec2 viewSize, void* ctl) {
        ASSERTMSG(ctl, "ctl");
        const PassCtx& ctx = *static_cast<const PassCtx*>(ctl);
        const uint32_t code = state.inAnchor ? CTL_TEXTML_CODE_LINK_PICTURE : CTL_TEXTML_CODE_PICTURE;
        const FrameId picture = FrameCreate(ctx.frameId, 0, code, CtlImgProc, 0, nullptr);
        if (state.inAnchor) {
            FrameSetMouseFlags(picture, 0x11, 0);
            FrameSetUserData(picture, uintptr_t(uint32_t(state.anchorId)));
        } else {
            FrameSetMouseFlags(picture, 0, 0xFFFFFFFF);
        }
        const auto ratio = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        const uint32_t id = material ? GrModelMaterialAdd(GrMaterialLookup(material)) : 0;
        CtlImgSetImage(picture, id, size, {ratio(viewSize.x, artSize.x), ratio(viewSize.y, artSize.y)},
                       {ratio(viewPos.x, artSize.x), ratio(viewPos.y, artSize.y)});
        GrModelMaterialRelease(id);
        FrameSetRect(picture, pos, size);
    }

    static void NoPicture(const MarkupState&, HGrMaterial, MathVec2, MathVec2, MathVec2, MathVec2, MathVec2, void*) {}

private:
    void SetCodedText(FrameId frameId, const char16_t* coded) {
        ASSERTMSG(coded, "codedText");
        m_log.TextSet();
        m_text.SetCoded(frameId, coded, 0);
    }

    void SetTextImages(FrameId frameId, const CtlTextMlSetImagesRec& msg) {
        ASSERTMSG(msg.codedText, "codedText");
        ASSERTMSG(!(msg.imageCount && !msg.imageFilenames), "!(msg.imageCount && !msg.imageFilenames)");
        CloseMaterials(&m_images);
        for (uint32_t i = 0; i < msg.imageCount; ++i) {
            const char16_t* name = msg.imageFilenames[i];
            ASSERTMSG(name, "filename");
            const HGrTexture texture = GrTextureCreateFromFile(name, 0x30);
            const uint32_t texOp = 7;
            const uint32_t layerFlags = 410;
            const HGrMaterial material =
                texture ? GrMaterialCreate(1, &texture, &texOp, &layerFlags, nullptr, nullptr, 0x20003e0, 0) : nullptr;
            if (texture)
                GrTextureClose(texture);
            // A picture that cannot be made shows nothing; its index keeps its place.
            if (!material)
                LogWrite(2, u"CtlTextMl: picture %u of a text could not be loaded", i);
            m_images.push_back(material);
        }
        SetCodedText(frameId, msg.codedText);
    }

    void SetValue(FrameId frameId, uint32_t* field, uint32_t value) {
        if (*field == value)
            return;
        *field = value;
        Changed(frameId);
    }

    void Changed(FrameId frameId) {
        FrameQueueLayout(frameId);
        FrameInvalidateLayout(frameId);
        FrameInvalidate(frameId);
    }

    void Run(const FrameMsgHdr& hdr, Pass pass, const MathRect& rect, MathRect* bounds) {
        PassCtx ctx = {this, hdr.frameId, hdr.styles, pass};
        CtlTextMl::MarkupArgs args = {};
        args.baseState = &m_base;
        args.baseHeight = CtlFontHeight(hdr.frameId);
        args.rect = rect;
        args.boundsOut = bounds;
        args.text = m_text.Shown();
        args.images = m_images.empty() ? nullptr : m_images.data();
        args.imageCount = uint32_t(m_images.size());
        switch (pass) {
        case Pass::Draw:
            args.imageFunc = NoPicture;
            args.snippetFunc = DrawSnippet;
            break;
        case Pass::Measure:
            args.imageFunc = NoPicture;
            args.snippetFunc = MeasureSnippet;
            break;
        case Pass::Links:
            args.imageFunc = PlacePicture;
            args.snippetFunc = LinkSnippet;
            break;
        }
        args.ctl = &ctx;
        args.logErrors = m_log.TakeLog();
        CtlTextMl::Markup(args);
    }

    void AddLinkPiece(const PassCtx& ctx, const MarkupState& state, const FrameTextLine& line) {
        const uint32_t styles =
            (ctx.styles & CTL_TEXTML_STYLE_LINK_ON_PRESS) ? uint32_t(CTL_TEXTBTN_STYLE_NOTIFY_ON_PRESS) : 0u;
        const FrameId piece = FrameCreate(ctx.frameId, styles, CTL_TEXTML_CODE_LINK_PIECE, CtlTextBtnProc, 0, nullptr);
        auto anchor = std::make_unique<CtlTextMlAnchorParam>();
        anchor->linkId = state.anchorId;
        std::copy(std::begin(state.anchorText), std::end(state.anchorText), anchor->text);
        FrameSetUserData(piece, reinterpret_cast<uintptr_t>(anchor.get()));
        m_anchors.push_back(std::move(anchor));
        CtlTextBtnSetText(piece, line.start, line.charsDrawn);
        FrameSend(piece, CTL_TEXTBTN_MSG_SET_COLOR, reinterpret_cast<void*>(uintptr_t(state.linkColor)), nullptr);
        FrameSend(piece, CTL_TEXTBTN_MSG_SET_HOVER_COLOR, reinterpret_cast<void*>(uintptr_t(state.hoverColor)),
                  nullptr);
        CtlTextBtnSetTextFlags(piece, state.linkTextFlags | state.textFlags);
        if (state.textStyle >= 0)
            FrameSetTextStyle(piece, uint32_t(state.textStyle));
        FrameSetRect(piece, {line.x0, line.y0}, {std::max(1.0f, line.x1 - line.x0), std::max(1.0f, line.y1 - line.y0)});
    }

    void GetLinkText(FrameId frameId, const CtlTextMlLinkTextRec& msg, bool paramText) {
        ASSERTMSG(msg.buffer, "buffer");
        if (!msg.capacity)
            return;
        msg.buffer[0] = 0;
        uint32_t used = 0;
        for (FrameId child = FrameGetRelative(frameId, FRAME_REL_FIRST_CHILD, 0); child;
             child = FrameGetRelative(frameId, FRAME_REL_NEXT_CHILD, child)) {
            if (FrameGetChildCode(child) != CTL_TEXTML_CODE_LINK_PIECE)
                continue;
            const auto* anchor = reinterpret_cast<const CtlTextMlAnchorParam*>(FrameGetUserData(child));
            if (!anchor || anchor->linkId != msg.linkId)
                continue;
            if (paramText) {
                uint32_t i = 0;
                for (; i + 1 < msg.capacity && anchor->text[i]; ++i)
                    msg.buffer[i] = anchor->text[i];
                msg.buffer[i] = 0;
                return;
            }
            if (used + 1 >= msg.capacity)
                return;
            CtlTextBtnGetText(child, msg.buffer + used, msg.capacity - used);
            used += std::char_traits<char16_t>::length(msg.buffer + used);
        }
    }

    CtlCodedText m_text;
    CtlTextMlLogGate m_log;
    uint32_t m_filter = 0;
    MarkupState m_base = {};
    std::vector<CtlTextMlLinkText> m_links;
    CtlTextMlLinkList m_linkList = {};
    std::vector<std::unique_ptr<CtlTextMlAnchorParam>> m_anchors;
    std::vector<HGrMaterial> m_images;
};

}  // namespace

int32_t CtlTextMlProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlTextMlObj, CtlDefProc>(hdr, data, out);
}

void CtlTextMlFlushText(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_TEXTML_MSG_FLUSH_TEXT, nullptr, nullptr);
}

void CtlTextMlGetLinkText(FrameId frameId, int32_t linkId, char16_t* buffer, uint32_t capacity) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(buffer, "buffer");
    CtlTextMlLinkTextRec rec = {linkId, capacity, buffer};
    FrameSend(frameId, CTL_TEXTML_MSG_GET_LINK_TEXT, &rec, nullptr);
}

void CtlTextMlGetLinkParamText(FrameId frameId, int32_t linkId, char16_t* buffer, uint32_t capacity) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(buffer, "buffer");
    CtlTextMlLinkTextRec rec = {linkId, capacity, buffer};
    FrameSend(frameId, CTL_TEXTML_MSG_GET_LINK_PARAM_TEXT, &rec, nullptr);
}

std::u16string CtlTextMlGetText(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    std::u16string text;
    FrameSend(frameId, CTL_TEXTML_MSG_GET_TEXT, nullptr, &text);
    return text;
}

std::u16string CtlTextMlGetCodedText(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    std::u16string text;
    FrameSend(frameId, CTL_TEXTML_MSG_GET_CODED_TEXT, nullptr, &text);
    return text;
}

void CtlTextMlSetFirstColor(FrameId frameId, uint32_t color) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_TEXTML_MSG_SET_FIRST_COLOR, &color, nullptr);
}

void CtlTextMlSetSecondColor(FrameId frameId, uint32_t color) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_TEXTML_MSG_SET_SECOND_COLOR, &color, nullptr);
}

void CtlTextMlSetThirdColor(FrameId frameId, uint32_t color) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_TEXTML_MSG_SET_THIRD_COLOR, &color, nullptr);
}

void CtlTextMlSetLinkFlags(FrameId frameId, uint32_t flags) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_TEXTML_MSG_SET_LINK_FLAGS, reinterpret_cast<void*>(uintptr_t(flags)), nullptr);
}

void CtlTextMlSetUpdateFlag(FrameId frameId, uint32_t filter) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_TEXTML_MSG_SET_UPDATE_FLAG, reinterpret_cast<void*>(uintptr_t(filter)), nullptr);
}

void CtlTextMlSetOptions(FrameId frameId, uint32_t textFlags) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_TEXTML_MSG_SET_OPTIONS, reinterpret_cast<void*>(uintptr_t(textFlags)), nullptr);
}

void CtlTextMlSetCodedText(FrameId frameId, const char16_t* codedText) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(codedText, "codedText");
    FrameSend(frameId, CTL_TEXTML_MSG_SET_CODED_TEXT, const_cast<char16_t*>(codedText), nullptr);
}

void CtlTextMlSetCodedTextImages(FrameId frameId, const char16_t* codedText, uint32_t imageCount,
                                 const char16_t* const* imageFilenames) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(codedText, "codedText");
    CtlTextMlSetImagesRec rec = {codedText, imageCount, imageFilenames};
    FrameSend(frameId, CTL_TEXTML_MSG_SET_CODED_TEXT_IMAGES, &rec, nullptr);
}
