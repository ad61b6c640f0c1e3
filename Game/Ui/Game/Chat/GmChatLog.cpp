// The chat log control (see GmChatLog.h): its scroll view and list of
// lines, the lines it takes from the chat module's history, their fading,
// and the chat window's active state.
#include "Game/Ui/Game/Chat/GmChatLog.h"
#include "Game/Ui/Game/Chat/GmChatLogServices.h"

#include <cmath>
#include <vector>

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Dialog/DlgOptions.h"

namespace {

constexpr uint32_t kViewStyles =
    CTL_VIEW_STYLE_ALIGN_BOTTOM | CTL_VIEW_STYLE_SCROLL_ON_LEFT | CTL_VIEW_STYLE_SCROLL_ALWAYS;
constexpr uint32_t kActiveMouseSet = FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER;
constexpr uint32_t kActiveMouseClear = FRAME_MOUSE_DROP | FRAME_MOUSE_WHEEL;
constexpr uint32_t kMouseAll = 0xFFFFFFFF;
constexpr float kContentLeftInset = 12;
// The channel filter preferences (4..10) and the time stamp option.
constexpr uint32_t kPrefFilterFirst = 4, kPrefFilterLast = 10;

// Packs a number into a message's data pointer. 0 becomes null, which is why the receivers read
// such a flag as data != nullptr.
void* V(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// The list leaves room on the left of the lines.
int32_t ContentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Answers only the inset query and passes everything else to the list's own procedure, which
    // this one subclasses.
    if (hdr.msgId == FRAME_MSG_GET_INSETS && out) {
        auto* insets = static_cast<float*>(out);
        insets[0] = kContentLeftInset, insets[1] = 0, insets[2] = 0, insets[3] = 0;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

// An opacity at once, ending a fade under way.
void SetOpacityNow(FrameId line, float opacity) {
    FrameSetOpacity(line, opacity);
    FrameFadeOpacity(line, opacity, opacity, 0, FRAME_FADE_FROM_SOURCE);
}

// With min 0, max 1000 and page 200 the end is reached from pos 800 on. Content that fits in one
// page counts as at the end whatever pos says.
bool AtEnd(const CtlViewScrollData& v) {
    return v.max - v.min <= int32_t(v.page) || v.pos >= v.max - int32_t(v.page);
}

class Log : public CtlInstance {
public:
    // Slots in use, 0 to m_count - 1. It grows to CHAT_LOG_SIZE and stays there, since from then
    // on lines are recycled and not added.
    uint32_t m_count = 0;
    bool m_active = false;
    // The history's serial when the log last looked; Follow takes the difference as the number of
    // new lines.
    uint32_t m_serial = 0;

    FrameId View() const { return FrameGetChild(m_frameId, CHAT_LOG_CODE_VIEW); }
    FrameId List() const { return CtlViewGetContentFrame(View()); }
    const GmChatLogServices& S() const { return GmChatLogServicesGet(); }

    // The view and its list have to exist before SetActive and Add, which reach them through
    // View() and List(). The serial is taken once the history is in, so that Follow does not add
    // the same lines again on the first tick.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId log = hdr.frameId;
        FrameSetMouseFlags(log, 0, kMouseAll);
        const FrameId view = FrameCreate(log, kViewStyles, CHAT_LOG_CODE_VIEW, CtlViewProc, 0, nullptr);
        const FrameId list = CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        FrameSubclass(list, ContentProc, 0);
        SetActive(false);
        // What the chat held before the log was made comes in unseen.
        if (ChatLogExists()) {
            uint32_t index = 0, channel = 0;
            uint64_t time = 0;
            while (TextCodedString coded = ChatLogGetLine(&index, &channel, &time))
                Add(channel, coded, time, true);
            m_serial = ChatLogGetSerial();
        }
        // The cookies 0 and 1 are the template types; OnTextDecoded stores each answer under its
        // cookie.
        FrameDecodeText(log, TextEncodeId(CHAT_LOG_TEXT_DISCLAIMER_SKILLS), 0);
        FrameDecodeText(log, TextEncodeId(CHAT_LOG_TEXT_DISCLAIMER_EQUIP), 1);
        FrameRegisterMsg(log, FRAME_MSG_TICK);
        FrameRegisterMsg(log, FRAME_MSG_TEXT_RELOAD);
        FrameRegisterMsg(log, UI_MSG_CHAT_FILTER_CHANGED);
        FrameRegisterMsg(log, UI_MSG_PREF_FLAG_CHANGED);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(CHAT_LOG_CODE_VIEW, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }

    // Gives the lines in list order, top to bottom. Once lines are recycled this is no longer the
    // order of their slots.
    std::vector<FrameId> Lines() const {
        std::vector<FrameId> lines;
        FrameId item = 0;
        uint32_t code = 0;
        if (!CtlFrameListGetRelativeItem(List(), CTL_FRAMELIST_FIRST, 0, &item, &code))
            return lines;
        do
            lines.push_back(item);
        while (CtlFrameListGetRelativeItem(List(), CTL_FRAMELIST_AFTER, code, &item, &code));
        return lines;
    }

    // A line's text takes the pointer only while the log is in use (its
    // names and links are clicked then); otherwise the shown lines lie over
    // the world, and a press or the pointer on them goes to what is below.
    void TextTakesPointer(FrameId line) {
        const FrameId text = FrameGetChild(line, CHAT_LINE_CODE_TEXT);
        if (!text)
            return;
        if (m_active)
            FrameSetMouseFlags(text, kActiveMouseSet, 0);
        else
            FrameSetMouseFlags(text, 0, kMouseAll);
    }

    // With max 1000 and page 200 this scrolls to 800. Content shorter than a page would give a
    // position below min, so min is the floor.
    void ScrollToEnd() {
        const CtlViewScrollData v = CtlViewGetScrollState(View());
        CtlViewSetScrollPos(View(), std::max(v.min, v.max - int32_t(v.page)));
    }

    // Below 512 lines a new control is made in the next slot. After that the top line is reused
    // and moved to the bottom with its slot number unchanged: the 513th line takes slot 0, and
    // slot 1 is then the oldest.
    void Add(uint32_t channel, TextCodedString coded, uint64_t time, bool fromHistory) {
        const FrameId list = List();
        FrameId line = 0;
        uint32_t slot = 0;
        if (m_count < CHAT_LOG_SIZE) {
            slot = m_count++;
            line = CtlFrameListAddItem(list, 0, slot, GmChatLogLineProc, 0);
            FrameSetMouseFlags(line, 0, kMouseAll);
        } else {
            CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, &line, &slot);
            ASSERTMSG(line, "itemFrameId");
            // A player reading back keeps his lines where they are: the
            // oldest line leaves the top, so the view moves up by it.
            const CtlViewScrollData v = CtlViewGetScrollState(View());
            if (m_active && FrameIsShown(line) && !AtEnd(v)) {
                const MathRect r = FrameGetOuterRect(line);
                CtlViewSetScrollPos(View(), std::max(v.min, v.pos - int32_t(std::lround(r.y1 - r.y0))));
            }
            CtlFrameListMoveItem(list, slot, CTL_FRAMELIST_LAST, 0);
        }
        // Comes before the text is set, because a line hides itself when its processed text is
        // empty and showing it afterwards would undo that.
        CtlFrameListShowItem(list, slot, !S().channelHidden(channel));
        const GmChatLineRecord record = {coded, channel, time};
        FrameSend(line, CHAT_LINE_MSG_SET, const_cast<GmChatLineRecord*>(&record), nullptr);
        // A history line starts out faded and transparent, as if its time were over, so it appears
        // only when the chat becomes active.
        FrameSend(line, CHAT_LINE_MSG_SET_FADED, V(fromHistory), nullptr);
        SetOpacityNow(line, fromHistory ? 0.0f : 1.0f);
        if (!m_active)
            ScrollToEnd();
        // Showable reads the channel back from here when a filter or the active state changes.
        FrameSetUserData(line, channel);
        TextTakesPointer(line);
        // The timer id is the slot. A recycled slot may still have the timer of its former text
        // running, which would fade the new line too early.
        FrameKillTimer(m_frameId, slot);
        FrameSetTimer(m_frameId, slot, CHAT_LOG_SHOW_SECONDS);
    }

    // The lines stored since the log last looked, oldest first.
    void Follow() {
        if (!ChatLogExists())
            return;
        const uint32_t serial = ChatLogGetSerial();
        // Unsigned subtraction gives the right count even if the serial wraps: from 0xFFFFFFFF to
        // 1 is 2.
        const uint32_t arrived = serial - m_serial;
        m_serial = serial;
        if (!arrived)
            return;
        struct Stored {
            TextCodedString coded;
            uint32_t channel;
            uint64_t time;
        };
        // Only the number of new lines is known, so the whole history is read and its tail used.
        std::vector<Stored> stored;
        uint32_t index = 0, channel = 0;
        uint64_t time = 0;
        while (TextCodedString coded = ChatLogGetLine(&index, &channel, &time))
            stored.push_back({coded, channel, time});
        // With 3 new lines and 100 stored, indexes 97 to 99 are added. If more arrived than the
        // history still holds, all that is stored is taken.
        const size_t take = std::min<size_t>(arrived, stored.size());
        for (size_t i = stored.size() - take; i < stored.size(); ++i) {
            LogWrite(LOG_DEBUG, "Chat: a line arrived");
            Add(stored[i].channel, stored[i].coded, stored[i].time, false);
        }
    }

    // A line may show when its processed text is not empty and its channel is not filtered. Fading
    // is left out here; SetActive checks it separately.
    bool Showable(FrameId line) {
        uint32_t showable = 0;
        FrameSend(line, CHAT_LINE_MSG_IS_SHOWABLE, nullptr, &showable);
        return showable && !S().channelHidden(uint32_t(FrameGetUserData(line)));
    }

    void SetActive(bool active) {
        // Set first, because TextTakesPointer reads it for each line below.
        m_active = active;
        for (const FrameId f : {View(), List()}) {
            if (active)
                FrameSetMouseFlags(f, kActiveMouseSet, kActiveMouseClear);
            else
                FrameSetMouseFlags(f, 0, kMouseAll);
        }
        CtlViewShowScrollBars(View(), active);
        for (const FrameId line : Lines()) {
            TextTakesPointer(line);
            bool showable = true;
            if (active) {
                // In use, faded lines come back at full opacity but keep their faded flag, so the
                // next SetActive(false) hides them again. Lines not yet faded stay visible until
                // their timer runs out.
                SetOpacityNow(line, 1);
            } else {
                uint32_t faded = 0;
                FrameSend(line, CHAT_LINE_MSG_GET_FADED, nullptr, &faded);
                showable = !faded;
            }
            CtlFrameListShowItem(List(), FrameGetChildCode(line), showable && Showable(line));
        }
    }

    // A channel filter changed: every line that may show does, fully.
    void FiltersChanged() {
        for (const FrameId line : Lines()) {
            SetOpacityNow(line, 1);
            CtlFrameListShowItem(List(), FrameGetChildCode(line), Showable(line));
        }
    }

    // Every line is set again from the history, oldest in the first line.
    void Rebuild() {
        if (!ChatLogExists() || !m_count)
            return;
        FrameId first = 0;
        uint32_t firstSlot = 0;
        CtlFrameListGetRelativeItem(List(), CTL_FRAMELIST_FIRST, 0, &first, &firstSlot);
        uint32_t index = 0, channel = 0, n = 0;
        uint64_t time = 0;
        while (TextCodedString coded = ChatLogGetLine(&index, &channel, &time)) {
            const uint32_t slot = (firstSlot + n++) % CHAT_LOG_SIZE;
            const FrameId line = CtlFrameListGetItemFrameId(List(), slot);
            // The history may hold more lines than the log has controls for; the surplus is passed
            // over.
            if (slot >= m_count || !line)
                continue;
            const GmChatLineRecord record = {coded, channel, time};
            FrameSend(line, CHAT_LINE_MSG_SET, const_cast<GmChatLineRecord*>(&record), nullptr);
        }
    }

    void RefreshLines() {
        for (const FrameId line : Lines())
            FrameSend(line, CHAT_LINE_MSG_REFRESH, nullptr, nullptr);
    }

    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        Follow();
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Timer ids below m_count are slots; others go to the base. While the chat is active the line
    // is only marked as faded and stays visible, and SetActive(false) hides it later.
    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (!rec || rec->id >= m_count)
            return FrameCallBase(hdr, rec, nullptr);
        if (const FrameId line = CtlFrameListGetItemFrameId(List(), rec->id)) {
            FrameSend(line, CHAT_LINE_MSG_SET_FADED, V(1), nullptr);
            if (!m_active)
                FrameFadeOpacity(line, 1, 0, CHAT_LOG_FADE_SECONDS, 0);
        }
        return 1;
    }
    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        if (!rec || rec->cookie >= 2)
            return FrameCallBase(hdr, rec, nullptr);
        // Stored before the refresh, because the lines fetch the disclaimer again while they
        // process their text.
        GmChatLogSetDisclaimer(rec->cookie, rec->text);
        RefreshLines();
        return 1;
    }
    // Only asks for the disclaimers again; the lines are refreshed when the answers reach
    // OnTextDecoded.
    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        FrameDecodeText(hdr.frameId, TextEncodeId(CHAT_LOG_TEXT_DISCLAIMER_SKILLS), 0);
        FrameDecodeText(hdr.frameId, TextEncodeId(CHAT_LOG_TEXT_DISCLAIMER_EQUIP), 1);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == CHAT_LOG_CODE_VIEW && rec->notifyId == CTL_VIEW_NOTIFY_RESIZED && rec->param) {
            // The log follows new lines unless the player scrolled up.
            const auto* resize = reinterpret_cast<const CtlViewResizeRec*>(rec->param);
            // The state before the resize decides. At pos 800 with page 200 and max growing from
            // 1000 to 1020, the new state no longer counts as the end, but the old one did, so the
            // view goes on to 820.
            if (AtEnd(resize->oldV))
                ScrollToEnd();
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    // Each change costs only what it needs. A new chat filter level means processing the stored
    // texts again, and a channel filter changes only what is visible. The time stamp is part of a
    // line's coded text and the line does not keep its time, so that option needs the history
    // again. All but SET_ACTIVE also go on to the base.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case CHAT_LOG_MSG_SET_ACTIVE: SetActive(data != nullptr); return 1;
            case UI_MSG_CHAT_FILTER_CHANGED: RefreshLines(); break;
            case UI_MSG_PREF_FLAG_CHANGED:
                if (const auto* msg = static_cast<const PrefChangeMsg*>(data)) {
                    if (msg->pref >= kPrefFilterFirst && msg->pref <= kPrefFilterLast)
                        FiltersChanged();
                    else if (msg->pref == CHAT_PREF_TIME_STAMPS)
                        Rebuild();
                }
                break;
            default: break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// The lines also use this procedure as the class by which they find their log.
int32_t GmChatLogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Log>(hdr, data, out);
}

FrameId GmChatLogGetView(FrameId log) {
    return log ? FrameGetChild(log, CHAT_LOG_CODE_VIEW) : 0;
}

FrameId GmChatLogGetList(FrameId log) {
    const FrameId view = GmChatLogGetView(log);
    return view ? CtlViewGetContentFrame(view) : 0;
}

// Returns the number of lines in the list even when it exceeds capacity: 512 lines with room for
// 10 fill 10 entries and return 512.
uint32_t GmChatLogGetLines(FrameId log, FrameId lines[], uint32_t capacity) {
    const FrameId list = GmChatLogGetList(log);
    FrameId item = 0;
    uint32_t code = 0, count = 0;
    if (!list || !CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, &item, &code))
        return 0;
    do {
        if (count < capacity)
            lines[count] = item;
        ++count;
    } while (CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, &item, &code));
    return count;
}
