// The connection status indicator (see ConnStatusFrame.h).
#include "Game/Ui/Store/ConnStatusFrame.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Store/ConnStatus.h"
#include "Game/Ui/UiPlaces.h"

namespace {

constexpr uint32_t kTextFrameRate = 47357, kTextLatency = 47339, kTextAddress = 47338;
constexpr uint32_t kTextLineBreak = 2, kTextAmountLine = 8;
constexpr unsigned kAddressChars = 32;
constexpr float kSide = 16, kPeriod = 1.0f;

HFrameImageList s_levels = nullptr;
ConnStatusNet s_net = {};

int32_t DownloadIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT)
        if (const auto* rec = static_cast<const FrameRepaintRec*>(data); rec && (rec->layers & 1)) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(CONN_STATUS_ART_DOWNLOAD, path);
            FrameAddArtModel(hdr.frameId, {0, 0, rec->width, rec->height}, path, {16, 16}, {0, 0}, {16, 16}, 7, 0,
                             0, nullptr);
        }
    return FrameCallBase(hdr, data, out);
}

// What the open tooltip says, for the log: the lines it has beside the
// frame rate's.
struct TipLines {
    bool latency = false, address = false, amount = false, icon = false;
};
constexpr uint32_t kMsgGetTipLines = 0x7EC50C02;  // out: TipLines

// The game's tooltip, which logs that it opened and with which lines (the
// walks wait for it; the frame rate's number changes from run to run).
int32_t TipProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = UiTipProc;
            return 0;
        case FRAME_MSG_CREATE: {
            TipLines lines;
            if (const FrameId owner = FrameGetTooltipOwner())
                FrameSend(owner, kMsgGetTipLines, nullptr, &lines);
            LogWrite(LOG_DEBUG, "ConnStatus: the tooltip shows (frame rate%s%s%s; download icon %s)",
                     lines.latency ? ", latency" : "", lines.address ? ", server" : "", lines.amount ? ", amount" : "",
                     lines.icon ? "shown" : "hidden");
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

class Indicator : public CtlInstance {
public:
    ConnStatusState m_state;
    TipLines m_tipLines;               // what the tooltip set last holds
    int m_placeX = -1, m_placeY = -1;  // the centre last logged

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId icon = FrameCreate(hdr.frameId, 0x100, CONN_STATUS_CODE_ICON, DownloadIconProc, 0, u"Download");
        FrameShow(icon, false);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
        FrameSetTimer(hdr.frameId, 0, kPeriod);
        UpdateTip();
    }
    // The icon goes with its indicator (the heads-up one when the world is
    // left): say so, as when it hides, for whoever waits for it to go.
    void OnDestroy(const FrameMsgHdr&) {
        if (m_state.iconShown)
            LogWrite(LOG_DEBUG, "ConnStatus: download icon hidden");
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = kSide;
        rec->desired[1] = kSide;
        return result;
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        FrameSetRect(FrameGetChild(hdr.frameId, CONN_STATUS_CODE_ICON), {rec->x0, rec->y0},
                     {rec->x1 - rec->x0, rec->y1 - rec->y0});
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        LogPlace();
        return result;
    }
    // The scripts that drive the client under a virtual display read where
    // the indicator is ("ConnStatus: place DnStat 1184 16") when it moves.
    void LogPlace() {
        int x = 0, y = 0;
        if (!UiPlaceCentre(m_frameId, &x, &y) || (x == m_placeX && y == m_placeY))
            return;
        m_placeX = x, m_placeY = y;
        LogWrite(LOG_DEBUG, "ConnStatus: place DnStat %d %d", x, y);
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (rec && (rec->layers & 1) && s_levels && m_state.level < CONN_STATUS_NO_LEVEL)
            FrameAddImageListModel(hdr.frameId, {0, 0, rec->width, rec->height}, s_levels, m_state.level, 0, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (!rec || rec->id != 0)
            return FrameCallBase(hdr, rec, nullptr);
        FrameSetTimer(hdr.frameId, 0, kPeriod);
        uint32_t last = 0, average = 0;
        if (s_net.latency)
            s_net.latency(&last, &average);
        m_state.lastLatency = last;
        m_state.averageLatency = average;
        UpdateTip();
        return 0;
    }
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        const ConnStatusTickResult result = ConnStatusTick(&m_state, rec ? rec->smoothed : 0);
        if (result.iconChanged) {
            FrameShow(FrameGetChild(hdr.frameId, CONN_STATUS_CODE_ICON), m_state.iconShown);
            LogWrite(LOG_DEBUG, "ConnStatus: download icon %s", m_state.iconShown ? "shown" : "hidden");
            m_tipLines.icon = m_state.iconShown;
        }
        if (result.amountChanged)
            UpdateTip();
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Lines join with two line breaks before each that follows.
    static TextCodedString Line(TextCodedString tip, TextCodedString line) {
        return TextConcatCoded(TextConcatId(TextConcatId(tip, kTextLineBreak), kTextLineBreak), line);
    }
    void UpdateTip() {
        TextCodedString tip = TextEncode(kTextFrameRate, {TextParam::Num(1, GrPerfGetCounter(4, 3))});
        if (m_state.lastLatency || m_state.averageLatency) {
            tip = Line(tip, TextEncode(kTextLatency, {TextParam::Num(1, m_state.lastLatency),
                                            TextParam::Num(2, m_state.averageLatency)}));
            const uint32_t level = ConnStatusLevel(m_state.level, m_state.lastLatency, m_state.averageLatency);
            if (level != m_state.level) {
                m_state.level = level;
                FrameInvalidate(m_frameId);
            }
        }
        char16_t address[kAddressChars + 1] = {};
        if (s_net.serverAddress && s_net.serverAddress(address, kAddressChars + 1) && address[0])
            tip = Line(tip, TextEncode(kTextAddress, {TextParam::Str(TEXT_PARAM_LITERAL1, address)}));
        if (m_state.downloadBytes) {
            const ConnStatusAmount amount = ConnStatusAmountText(m_state.downloadBytes);
            const TextCodedString text =
                amount.count == 1
                    ? TextEncode(amount.textId, {TextParam::Num(1, amount.numbers[0])})
                    : TextEncode(amount.textId,
                                 {TextParam::Num(1, amount.numbers[0]), TextParam::Num(2, amount.numbers[1])});
            tip = Line(tip, TextEncode(kTextAmountLine, {TextParam::Coded(TEXT_PARAM_CODED1, text)}));
        }
        m_tipLines = {m_state.lastLatency || m_state.averageLatency, address[0] != 0, m_state.downloadBytes != 0,
                      m_state.iconShown};
        FrameSetTooltip(m_frameId, 0, TipProc, uintptr_t(tip), uint32_t(TextCodedLength(tip) + 1) * sizeof(TextWord));
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == kMsgGetTipLines) {
            if (out)
                *static_cast<TipLines*>(out) = m_tipLines;
            return 0;
        }
        if (hdr.msgId == CONN_STATUS_MSG_GET_LEVEL) {
            if (out)
                *static_cast<uint32_t*>(out) = m_state.level;
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

void ConnStatusSetNet(const ConnStatusNet* net) {
    s_net = net ? *net : ConnStatusNet{};
}

int32_t ConnStatusProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_REGISTER: {
            ASSERTMSG(!s_levels, "!s_levels");
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(CONN_STATUS_ART_LEVELS, path);
            s_levels = FrameImageListCreate(3, 7, 17, {16, 16}, {64, 16}, path, 4);
            return 0;
        }
        case FRAME_MSG_CLASS_UNREGISTER:
            FrameImageListClose(s_levels);
            s_levels = nullptr;
            return 0;
        default:
            return CtlInstanceProc<Indicator>(hdr, data, out);
    }
}
