// The URL link text (see UiCtlUrl.h).
#include "Game/Ui/Controls/UiCtlUrl.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/UiApi.h"

namespace {

// Turns a row number into a label and a link target on top of the text button class. Class
// creation picks the label and names the base procedure, creation stores the row in the frame's
// parameter word, and a click looks the stored row up again. Row 11, for example, opens URL id 4
// and shows text 12. All lookups go through UiCtlUrlGetInfo, which asserts the range.
constexpr UiCtlUrlInfo s_urlInfo[UI_CTL_URL_ROWS] = {
    {26, 40153}, {27, 13},    {28, 14},    {29, 16},    {30, 15},    {31, 40153}, {32, 13},
    {33, 89069}, {34, 16},    {35, 15},    {36, 15},    {4, 12},     {8, 31412},  {17, 59044},
    {40, 87515}, {41, 87516}, {42, 87517}, {43, 87518}, {44, 87519}, {45, 87520}, {46, 87521},
    {47, 87522}, {48, 87523}, {49, 87524}, {50, 87524}, {51, 87523},
};

}  // namespace

const UiCtlUrlInfo& UiCtlUrlGetInfo(uint32_t row) {
    ASSERTMSG(row < UI_CTL_URL_ROWS, "url < arrsize(s_urlInfo)");
    return s_urlInfo[row];
}

int32_t UiCtlUrlProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        // The coded label lives in the text pool until the base's create
        // has copied it, which happens within this frame's creation.
        *rec->baseParam =
            reinterpret_cast<uintptr_t>(TextEncodeId(UiCtlUrlGetInfo(uint32_t(rec->createParam)).textId));
        *rec->baseProc = CtlTextBtnProc;
        return 0;
    }
    // data points at the create parameter; the copied row is what later clicks read.
    case FRAME_MSG_CREATE:
        if (hdr.param && data)
            *hdr.param = *static_cast<const uintptr_t*>(data);
        return 0;
    case FRAME_MSG_NOTIFY_PRE: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec && rec->notifyId == CTL_TEXTBTN_NOTIFY_CLICK && hdr.param)
            UiOpenUrl(UiCtlUrlGetInfo(uint32_t(*hdr.param)).urlId);
        // Breaks instead of returning, so the click still goes on to the base class.
        break;
    }
    case UI_CTL_URL_MSG_SET_ROW: {
        const uint32_t row = uint32_t(reinterpret_cast<uintptr_t>(data));
        // The lookup comes before the store, so a row past the table hits the assertion while the
        // old row is still in place.
        CtlTextBtnSetCodedText(hdr.frameId, TextEncodeId(UiCtlUrlGetInfo(row).textId));
        if (hdr.param)
            *hdr.param = row;
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
