// The store's error line (see StoreErrorLine.h).
#include "Game/Ui/Store/StoreErrorLine.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameImageList.h"

namespace {

using Ui::CLayout;

// Created by the class register message and closed by unregister in StoreErrorLineProc. Lines only
// borrow it, so they must not close it.
HFrameImageList s_images;  // shared by every error line
constexpr float kIcon = 32, kHalfLine = 8;

class ErrorLine : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t textId) {
        const FrameId icon = FrameCreate(hdr.frameId, 0x300, STORE_ERROR_LINE_CODE_ICON, CtlImageListProc, 0, u"Icon");
        CtlImageListSetImage(icon, s_images, STORE_ERROR_LINE_ICON_NOTE);
        const FrameId text = FrameCreate(hdr.frameId, 0x20300, STORE_ERROR_LINE_CODE_TEXT, CtlTextProc, 0, u"Text");
        // With a zero parameter the text child is still created but stays empty.
        if (textId)
            CtlTextSetCodedText(text, TextEncodeId(uint32_t(textId)));
    }
    void BuildLayout(CLayout& layout) override {
        layout.BeginRow(CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
        layout.AddFrame(STORE_ERROR_LINE_CODE_ICON, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims({kIcon, kIcon}, CLayout::DIMS_FIXED);
        layout.AddFrame(STORE_ERROR_LINE_CODE_TEXT, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(kHalfLine, 0, 0, 0);
        layout.EndGroup();
    }
    // Setting the line changes only the icon. Any non-zero value selects the alert icon and zero
    // brings the note icon back; the value is tested, never dereferenced.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == STORE_ERROR_LINE_MSG_SET) {
            CtlImageListSetImage(FrameGetChild(m_frameId, STORE_ERROR_LINE_CODE_ICON), s_images,
                                 data ? STORE_ERROR_LINE_ICON_ALERT : STORE_ERROR_LINE_ICON_NOTE);
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// Register and unregister concern the class as a whole and not one line, so they are handled here
// and do not reach CtlInstanceProc; everything else goes to the instance.
int32_t StoreErrorLineProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_REGISTER: {
            // A second register without an unregister between would overwrite the handle and lose
            // the first list.
            ASSERTMSG(!s_images, "!sm_imageList");
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(STORE_ERROR_LINE_ART, path);
            s_images = FrameImageListCreate(0, 7, 26, {32, 32}, {64, 64}, path, 4);
            return 0;
        }
        case FRAME_MSG_CLASS_UNREGISTER:
            ASSERTMSG(s_images, "sm_imageList");
            FrameImageListClose(s_images);
            // Cleared so that the class can be registered again and pass the assertion above.
            s_images = nullptr;
            return 0;
        default:
            return CtlInstanceProc<ErrorLine>(hdr, data, out);
    }
}
