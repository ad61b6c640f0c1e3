// A line of the chat log (see GmChatLog.h): its coded text with the time
// stamp in front, the text control that shows it, the processing of the
// decoded text (quoting and template links) and the clicks on its links.
#include "Game/Ui/Game/Chat/GmChatLog.h"
#include "Game/Ui/Game/Chat/GmChatLogServices.h"

#include <vector>

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Ui/Game/Chat/GmChatLineText.h"
#include "Game/Ui/Game/Chat/GmChatTables.h"

namespace {

constexpr uint32_t kTextEmpty = 1, kTextLiteral = 8;
constexpr uint32_t kTextStyles = CTL_TEXTML_STYLE_LINK_ON_PRESS;
constexpr uint32_t kTextOptions = 24;
constexpr uint32_t kHoverColor = 0xFFFF0000;
constexpr uint32_t kNameChars = 20, kLinkTextChars = 256;

std::u16string Number(uint32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The time stamp of a line: the clock time in its colour and a blank.
std::u16string TimeStamp(uint64_t time) {
    // The colour goes in as decimal text, 3372220415 for 0xC8FFFFFF. An empty clock time is
    // replaced by a coded text, so the second parameter is never an empty string.
    const std::u16string clock = GmChatLogServicesGet().clock(time);
    std::u16string coded =
        TextEncode(CHAT_LOG_TEXT_TIME_STAMP,
                   {TextParam::Str(TEXT_PARAM_LITERAL1, Number(CHAT_LOG_TIME_STAMP_COLOR).c_str()),
                    TextParam::Coded(TEXT_PARAM_CODED1 + 1, clock.empty() ? TextEncodeId(kTextEmpty) : clock.c_str())});
    coded = TextConcat(coded.c_str(), kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, u" ")});
    return coded;
}

// The log a line belongs to: the nearest ancestor of the log's class.
FrameId LogOf(FrameId line) {
    for (FrameId f = FrameGetParent(line); f; f = FrameGetParent(f))
        if (FrameHasClass(f, GmChatLogProc))
            return f;
    return 0;
}

// Plain function pointers cannot capture a line, so the services are looked up at each call;
// services exchanged by GmChatLogSetServices are used from the next processing on.
const GmChatLineServices kLineServices = {
    [](const std::u16string& code) { return GmChatLogServicesGet().templateType(code); },
    [](std::u16string* text) { GmChatLogServicesGet().filter(text); },
    [](uint32_t type) { return GmChatLogDisclaimer(type); },
    [](uint32_t channel) {
        uint32_t color = 0;
        GmChatGetTextColor(channel, &color);
        return color;
    },
};

class Line : public CtlInstance {
public:
    // Until Set gives the real channel, 3 stands for one that makes no links.
    uint32_t m_channel = 3;
    // m_faded is only kept here for the log, which sets and asks for it by message. m_empty is the
    // outcome of the last Process.
    bool m_faded = false, m_empty = false;
    // The full coded text with stamp and prefix, kept so that a refresh can process it again
    // without the history.
    std::u16string m_coded;
    std::vector<GmChatTemplateLink> m_links;
    // The last measure and the room it was made for: a log lays its 512
    // lines out again whenever one comes or goes, while a line's size
    // changes only with its text.
    MathVec2 m_measured = {0, 0}, m_measuredFor = {-1, -1};

    FrameId Text() const { return FrameGetChild(m_frameId, CHAT_LINE_CODE_TEXT); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId text = FrameCreate(hdr.frameId, kTextStyles, CHAT_LINE_CODE_TEXT, CtlTextMlProc, 0, nullptr);
        CtlTextMlSetUpdateFlag(text, 1);
        CtlTextMlSetOptions(text, kTextOptions);
        CtlTextMlSetSecondColor(text, kHoverColor);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(CHAT_LINE_CODE_TEXT, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }

    // No available size is negative, so -1 fails the comparison in OnMeasure and the next measure
    // is a real one.
    void Remeasure() {
        m_measuredFor = {-1, -1};
    }

    // Builds the coded text in the order stamp, channel 13 prefix, line. The channel and the
    // colours are set before the text goes to the control, because decoding it calls back into
    // Process, which reads m_channel.
    void Set(const GmChatLineRecord& record) {
        // The verdict on the former text must not hide the new one; Process decides again.
        m_empty = false;
        Remeasure();
        m_channel = record.channel;
        std::u16string coded = GmChatLogServicesGet().timeStamps() ? TimeStamp(record.time)
                                                                   : std::u16string(TextEncodeId(kTextEmpty));
        if (record.channel == 13)
            coded = TextConcatId(coded.c_str(), CHAT_LOG_TEXT_CHANNEL_13);
        m_coded = TextConcatCoded(coded.c_str(), record.coded);
        const FrameId text = Text();
        uint32_t color = 0;
        GmChatGetTextColor(m_channel, &color);
        CtlTextMlSetThirdColor(text, color);
        GmChatGetNameColor(m_channel, &color);
        CtlTextMlSetFirstColor(text, color);
        CtlTextMlSetCodedText(text, m_coded.c_str());
    }

    // Called from the text control's filter notification and rewrites the decoded text in place.
    // The links replace those of the former text, so the ids in the markup and in m_links belong
    // together.
    void Process(std::u16string* text) {
        GmChatLineResult result = GmChatLineProcess(m_channel, *text, kLineServices);
        *text = std::move(result.text);
        m_links = std::move(result.links);
        m_empty = text->empty();
        // The parent is the frame list and the line's child code is its slot there.
        if (m_empty)
            CtlFrameListShowItem(FrameGetParent(m_frameId), FrameGetChildCode(m_frameId), false);
    }

    // Link 1 is the sender. With the flag set, which marks a double click, the name goes to
    // target; otherwise the log's parent is told. Higher ids are looked up in m_links, and an id
    // not found there does nothing.
    void LinkClicked(int32_t linkId, const uint32_t* flag) {
        if (linkId == 1) {
            char16_t sender[kLinkTextChars] = {};
            CtlTextMlGetLinkText(Text(), 1, sender, kLinkTextChars);
            if (flag && *flag) {
                char16_t name[kNameChars + 1] = {};
                // Reduces the link text to a name of at most 20 units and the terminator.
                ChatCopyName(name, sender, kNameChars + 1);
                GmChatLogServicesGet().target(name);
            } else if (const FrameId log = LogOf(m_frameId)) {
                // The name lies in a local buffer, so a receiver that needs it later has to copy
                // it.
                FrameNotify(log, CHAT_LOG_NOTIFY_NAME, reinterpret_cast<uintptr_t>(sender), nullptr);
            }
            return;
        }
        // Copies: a window the broadcast opens may set this line again.
        const std::vector<GmChatTemplateLink> links = m_links;
        for (const GmChatTemplateLink& link : links) {
            if (link.id != uint32_t(linkId))
                continue;
            // The pointers lead into the local copy and are valid only while the broadcast runs.
            GmChatTemplateOpenMsg msg = {0, link.type, link.code.c_str(), {}, link.name.c_str()};
            FrameBroadcast(UI_MSG_TEMPLATE_OPEN, &msg, nullptr);
        }
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == CHAT_LINE_CODE_TEXT) {
            if (rec->notifyId == CTL_TEXTML_NOTIFY_FILTER && rec->out) {
                Process(static_cast<std::u16string*>(rec->out));
                return 1;
            }
            // The new text may have another size. The notification still goes on to the base,
            // unlike the two that are answered here.
            if (rec->notifyId == CTL_TEXTML_NOTIFY_TEXT)
                Remeasure();
            if (rec->notifyId == CTL_TEXTML_NOTIFY_LINK) {
                LinkClicked(int32_t(uint32_t(rec->param)), static_cast<const uint32_t*>(rec->out));
                return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // Both width and height have to match exactly; any other room is measured again.
        if (rec && m_measuredFor.x == rec->availableWidth && m_measuredFor.y == rec->availableHeight) {
            rec->desired[0] = m_measured.x;
            rec->desired[1] = m_measured.y;
            return 1;
        }
        // The base fills in rec->desired, so the result can be stored only after it.
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        if (rec) {
            m_measured = {rec->desired[0], rec->desired[1]};
            m_measuredFor = {rec->availableWidth, rec->availableHeight};
        }
        return result;
    }
    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        // The same coded text may decode to another length in the new language.
        Remeasure();
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case FRAME_MSG_GET_INSETS:
                if (out) {
                    float gap = 0;
                    GmChatGetLogInset(TextGetLanguage(), &gap);
                    static_cast<float*>(out)[1] = gap;  // below the text
                }
                return 1;
            case CHAT_LINE_MSG_REFRESH:
                Remeasure();
                // A line that was never set has nothing to process. Otherwise handing over the
                // same coded text makes the control decode it and run Process again, with the
                // filter and disclaimers of the moment.
                if (!m_coded.empty())
                    CtlTextMlSetCodedText(Text(), m_coded.c_str());
                return 1;
            case CHAT_LINE_MSG_GET_FADED:
                if (out)
                    *static_cast<uint32_t*>(out) = m_faded;
                return 1;
            case CHAT_LINE_MSG_SET_FADED: m_faded = data != nullptr; return 1;
            case CHAT_LINE_MSG_SET:
                if (data)
                    Set(*static_cast<const GmChatLineRecord*>(data));
                return 1;
            case CHAT_LINE_MSG_IS_SHOWABLE:
                if (out)
                    *static_cast<uint32_t*>(out) = !m_empty;
                return 1;
            default: break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t GmChatLogLineProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Line>(hdr, data, out);
}

// Reads from the text control and not from m_coded, so it shows what the control was really given.
// A line of 0 gives an empty string.
std::u16string GmChatLogLineGetCoded(FrameId line) {
    return line ? CtlTextMlGetCodedText(FrameGetChild(line, CHAT_LINE_CODE_TEXT)) : std::u16string();
}
