#include "Engine/Controls/CtlImage.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Gr/GrModel.h"

#include <algorithm>

namespace {

HFrameImageList Duplicate(HFrameImageList list) {
    return list ? HandleFromRec<HFrameImageList>(HandleDuplicate(HandleRecOf(list))) : nullptr;
}

// What both picture controls report to their parent.
class CtlPictureBase : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) { FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF); }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        return Report(hdr, CTL_IMG_NOTIFY_MOUSE_DOWN, reinterpret_cast<uintptr_t>(rec), rec, out);
    }
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        return Report(hdr, CTL_IMG_NOTIFY_MOUSE_OVER, over, reinterpret_cast<void*>(over), nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_DRAG_END)
            return Report(hdr, CTL_IMG_NOTIFY_DRAG_END, reinterpret_cast<uintptr_t>(data), data, out);
        return FrameCallBase(hdr, data, out);
    }

private:
    static int32_t Report(const FrameMsgHdr& hdr, uint32_t notice, uintptr_t param, void* data, void* out) {
        FrameNotify(hdr.frameId, notice, param, nullptr);
        if (!FrameIsValid(hdr.frameId))
            return 1;
        return FrameCallBase(hdr, data, out);
    }
};

class CtlImageListObj : public CtlPictureBase {
public:
    ~CtlImageListObj() override {
        if (m_list)
            FrameImageListClose(m_list);
    }
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        CtlPictureBase::OnCreate(hdr, createParam);
        if (createParam) {
            const CtlImageListImage* image = reinterpret_cast<const CtlImageListImage*>(createParam);
            ASSERTMSG(image->imageList, "image.imageList");
            m_list = Duplicate(image->imageList);
            m_index = image->imageIndex;
            FrameInvalidateLayers(hdr.frameId, CtlLayerBit(CTL_LAYER_PICTURE));
        }
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (m_list && m_index >= 0 && (rec->layers & CtlLayerBit(CTL_LAYER_PICTURE))) {
            const MathRect r = {0, 0, rec->clientRect[2] - rec->clientRect[0], rec->clientRect[3] - rec->clientRect[1]};
            FrameAddImageListModel(hdr.frameId, r, m_list, uint32_t(m_index), CTL_LAYER_PICTURE, nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const MathVec2 size = m_list && m_index >= 0 ? FrameImageListGetImageDims(m_list) : MathVec2{0, 0};
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case CTL_IMAGELIST_MSG_GET_IMAGE:
            ASSERTMSG(out, "image");
            *static_cast<CtlImageListImage*>(out) = {Duplicate(m_list), m_index};
            return 1;
        case CTL_IMAGELIST_MSG_GET_INDEX:
            ASSERTMSG(out, "imageIndex");
            *static_cast<int32_t*>(out) = m_index;
            return 1;
        case CTL_IMAGELIST_MSG_SET_INDEX:
            ASSERTMSG(m_list, "m_imageList");
            m_index = int32_t(intptr_t(data));
            FrameInvalidateLayers(hdr.frameId, CtlLayerBit(CTL_LAYER_PICTURE));
            return 1;
        case CTL_IMAGELIST_MSG_SET_IMAGE: {
            const CtlImageListImage* image = static_cast<const CtlImageListImage*>(data);
            ASSERTMSG(image && image->imageList, "image.imageList");
            HFrameImageList list = Duplicate(image->imageList);
            if (m_list)
                FrameImageListClose(m_list);
            m_list = list;
            m_index = image->imageIndex;
            FrameInvalidateLayers(hdr.frameId, CtlLayerBit(CTL_LAYER_PICTURE));
            FrameInvalidateLayout(hdr.frameId);
            return 1;
        }
        default:
            return CtlPictureBase::OnMessage(hdr, data, out);
        }
    }

private:
    HFrameImageList m_list = nullptr;
    int32_t m_index = -1;
};

class CtlImgObj : public CtlPictureBase {
public:
    ~CtlImgObj() override { GrModelMaterialRelease(m_image.material); }
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        CtlPictureBase::OnCreate(hdr, createParam);
        if (createParam)
            SetImage(hdr.frameId, *reinterpret_cast<const CtlImgImage*>(createParam));
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        if (m_image.material && (rec->layers & CtlLayerBit(CTL_LAYER_PICTURE))) {
            FrameInvalidateLayout(frameId);
            const MathVec2 size = {rec->clientRect[2] - rec->clientRect[0], rec->clientRect[3] - rec->clientRect[1]};
            const CtlImgPlacement place = CtlImgPlace(hdr.styles, size, m_image);
            m_picture = place.picture;
            FrameAddMaterialModel(frameId, place.quad, m_image.material, place.texStart, place.texSize,
                                  CTL_LAYER_PICTURE, nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const MathVec2 size = CtlImgMeasure(m_image.naturalSize, {rec->availableWidth, rec->availableHeight});
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case CTL_IMG_MSG_TEX_TO_CLIENT: {
            const CtlImgPointRec* p = static_cast<const CtlImgPointRec*>(data);
            const MathRect& r = m_picture;
            ASSERTMSG(MathRectIsValid(r), "MathRectIsValid(rect)");
            *p->out = {r.x0 + p->x * (r.x1 - r.x0), r.y0 + (1 - p->y) * (r.y1 - r.y0)};
            return 1;
        }
        case CTL_IMG_MSG_CLIENT_TO_TEX: {
            const CtlImgPointRec* p = static_cast<const CtlImgPointRec*>(data);
            const MathRect& r = m_picture;
            ASSERTMSG(MathRectIsValid(r), "MathRectIsValid(rect)");
            if (r.x1 - r.x0 <= 0 || r.y1 - r.y0 <= 0)
                *p->out = {0, 0};
            else
                *p->out = {(p->x - r.x0) / (r.x1 - r.x0), 1 - (p->y - r.y0) / (r.y1 - r.y0)};
            return 1;
        }
        case CTL_IMG_MSG_SET_IMAGE:
            ASSERTMSG(data, "prop");
            SetImage(hdr.frameId, *static_cast<const CtlImgImage*>(data));
            return 1;
        default:
            return CtlPictureBase::OnMessage(hdr, data, out);
        }
    }

private:
    void SetImage(FrameId frameId, const CtlImgImage& image) {
        GrModelMaterialAddRef(image.material);
        GrModelMaterialRelease(m_image.material);
        m_image = image;
        FrameInvalidate(frameId);
        FrameInvalidateLayout(frameId);
    }

    CtlImgImage m_image = {0, {1, 1}, {0, 0}, {0, 0}};
    MathRect m_picture = {0, 0, 0, 0};
};

}  // namespace

CtlImgPlacement CtlImgPlace(uint32_t styles, MathVec2 frameSize, const CtlImgImage& image) {
    const float W = frameSize.x, H = frameSize.y;
    CtlImgPlacement p = {{0, 0, W, H}, {0, 0, W, H}, image.texSize, image.texStart};
    if (!(W > 0) || !(H > 0) || !(image.naturalSize.x > 0) || !(image.naturalSize.y > 0))
        return p;
    const float fa = W / H, ia = image.naturalSize.x / image.naturalSize.y;
    if (styles & (CTL_IMG_STYLE_FILL | CTL_IMG_STYLE_FILL_AT_START)) {
        const float cx = fa <= ia ? fa / ia : 1, cy = fa <= ia ? 1 : ia / fa;
        const float pw = W / cx, ph = H / cy;
        if (styles & CTL_IMG_STYLE_FILL_AT_START) {
            p.picture = {0, 0, pw, ph};
            p.texStart = image.texStart;
        } else {
            p.picture = {(W - pw) / 2, (H - ph) / 2, (W + pw) / 2, (H + ph) / 2};
            p.texStart = {image.texStart.x + image.texSize.x * 0.5f * (1 - cx),
                          image.texStart.y + image.texSize.y * 0.5f * (1 - cy)};
        }
        p.texSize = {image.texSize.x * cx, image.texSize.y * cy};
    } else if (styles & CTL_IMG_STYLE_FIT) {
        float w = W, h = H;
        if (fa <= ia)
            h = H * fa / ia;
        else
            w = W * ia / fa;
        p.quad = {(W - w) / 2, (H - h) / 2, (W + w) / 2, (H + h) / 2};
        p.picture = p.quad;
    }
    return p;
}

MathVec2 CtlImgMeasure(MathVec2 natural, MathVec2 maxSize) {
    if (!(natural.x > 0) || !(natural.y > 0))
        return {0, 0};
    float h = natural.y;
    if (maxSize.x < natural.x)
        h = natural.y * maxSize.x / natural.x;
    if (maxSize.y < h)
        return {std::min(maxSize.x, natural.x) * maxSize.y / h, maxSize.y};
    return {std::min(maxSize.x, natural.x), h};
}

int32_t CtlImageListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlImageListObj, CtlDefProc>(hdr, data, out);
}

int32_t CtlImgProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlImgObj, CtlDefProc>(hdr, data, out);
}

void CtlImageListGetImage(FrameId frameId, HFrameImageList* imageList, int32_t* imageIndex) {
    ASSERTMSG(frameId, "frameId");
    CtlImageListImage image = {nullptr, -1};
    FrameSend(frameId, CTL_IMAGELIST_MSG_GET_IMAGE, nullptr, &image);
    if (imageList)
        *imageList = image.imageList;
    else if (image.imageList)
        FrameImageListClose(image.imageList);
    if (imageIndex)
        *imageIndex = image.imageIndex;
}

int32_t CtlImageListGetIndex(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    int32_t index = -1;
    FrameSend(frameId, CTL_IMAGELIST_MSG_GET_INDEX, nullptr, &index);
    return index;
}

void CtlImageListSetImage(FrameId frameId, HFrameImageList imageList, int32_t imageIndex) {
    ASSERTMSG(frameId, "frameId");
    CtlImageListImage image = {imageList, imageIndex};
    FrameSend(frameId, CTL_IMAGELIST_MSG_SET_IMAGE, &image, nullptr);
}

void CtlImageListSetIndex(FrameId frameId, int32_t imageIndex) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_IMAGELIST_MSG_SET_INDEX, reinterpret_cast<void*>(intptr_t(imageIndex)), nullptr);
}

void CtlImgSetImage(FrameId frameId, uint32_t material, MathVec2 naturalSize, MathVec2 texSize, MathVec2 texStart) {
    ASSERTMSG(frameId, "frameId");
    CtlImgImage image = {material, texSize, texStart, naturalSize};
    FrameSend(frameId, CTL_IMG_MSG_SET_IMAGE, &image, nullptr);
}

MathVec2 CtlImgTexToClient(FrameId frameId, MathVec2 tex) {
    ASSERTMSG(frameId, "frameId");
    MathVec2 out = {0, 0};
    CtlImgPointRec rec = {tex.x, tex.y, &out};
    FrameSend(frameId, CTL_IMG_MSG_TEX_TO_CLIENT, &rec, nullptr);
    return out;
}

MathVec2 CtlImgClientToTex(FrameId frameId, MathVec2 client) {
    ASSERTMSG(frameId, "frameId");
    MathVec2 out = {0, 0};
    CtlImgPointRec rec = {client.x, client.y, &out};
    FrameSend(frameId, CTL_IMG_MSG_CLIENT_TO_TEX, &rec, nullptr);
    return out;
}
