// The dialogue window fuzz target's steps (see GmNpcFuzzTestUtil.h).
#include "Game/Ui/Game/Npc/GmNpcFuzzTestUtil.h"

#include <string>
#include <vector>

#include "Base/Services/Url.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Npc/GmNpc.h"
#include "Game/Ui/Game/Npc/GmNpcAnswer.h"
#include "Game/Ui/UiMsg.h"
// Last: its text layout call shares a name the drawing parts use as a type.
#include "Engine/Frame/FrameText.h"

namespace {

// Turns a string of bytes into a run of operations on a live dialogue window. Reader decodes the
// bytes into numbers and texts, Open creates a window from them, and the main loop picks one
// operation per step: a server button, markup choices, a click, a prompt's end, a hover, a layout
// pass or a replacement. The recording send functions fill s_tally, which the loop checks after
// each step. Frames, input routers and text buffers are global, so they are set up and torn down
// around each input.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    // Reads past the end give 0, so a decode that starts near the end of the input still
    // completes.
    uint8_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Word() {
        uint32_t v = 0;
        // Lowest byte first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    bool More() const { return at < end; }
    // The first byte only selects the form; the number comes from the bytes after it. With range
    // 140, the bytes 0x05 0x91 give 145 % 140 = 5, while a first byte of 0x80 or more takes the
    // next four as a full word, so values far out of range occur too.
    uint32_t Small(uint32_t range) { return Byte() & 0x80 ? Word() : Byte() % range; }
    // A literal of up to 128 units, any a literal may hold.
    std::u16string Literal() {
        std::u16string text(Byte() % 129, u'a');
        // Each unit takes two bytes: one gives the low eight bits, the lowest bit of the other
        // decides whether 0x100 is added, so units range from 0 to 0x1FF.
        for (char16_t& c : text)
            c = char16_t(Byte() | (Byte() & 1 ? 0 : 0x100));
        // Units below the first one a literal may hold become spaces, which keeps the text
        // encodable.
        for (char16_t& c : text)
            if (c < STRING_CHAR_FIRST)
                c = u' ';
        return text;
    }
};

// The answer count starts again with each window; badPage stays set for the rest of the input.
struct Tally {
    unsigned answers = 0;  // sent by the window now open
    bool badPage = false;
};
Tally s_tally;

// Both answer routes count alike, since the rule is one answer per window whatever the speaker.
// Page 0 is bad as well: Choose treats a link without a page as a plain answer and must not ask
// for it.
const GmNpcSend kSend = {
    [](uint32_t) { ++s_tally.answers; },
    [](uint32_t) { ++s_tally.answers; },
    [](uint32_t url) { s_tally.badPage = s_tally.badPage || url == 0 || url >= URL_ID_COUNT; },
};

std::u16string Coded(const std::u16string& literal) {
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())});
}

FrameId Open(FrameId parent, Reader& in) {
    const std::u16string text = Coded(in.Literal());
    // A remainder of 3 takes a whole word as the kind, mostly one that accepts no answer;
    // otherwise the next byte picks gadget or character. Byte 7 leads to a word, byte 6 to the
    // parity of the byte after it.
    const uint32_t kind = in.Byte() % 4 == 3 ? in.Word() : in.Byte() % 2;
    // The message points into text, and both end with this function, so nothing may use the create
    // parameter after FrameCreate returns.
    NpcInteractMsg msg = {kind, in.Small(8), text.c_str()};
    // Reset before the window exists, so whatever it sends while being created counts as its own.
    s_tally.answers = 0;
    const FrameId window = FrameCreate(parent, 0, 44, GmNpcProc, reinterpret_cast<uintptr_t>(&msg), nullptr);
    FrameSetRect(window, {0, 0}, {300, 300});
    return window;
}

// Any answer button of the content, or 0.
FrameId AnyAnswer(FrameId content, Reader& in) {
    // Covers the server's codes and the first 40 of the markup's. With no button there, no input
    // byte is used.
    std::vector<FrameId> buttons;
    for (uint32_t code = NPC_CONTENT_CODE_SERVER_FIRST; code < NPC_CONTENT_CODE_MARKUP_FIRST + 40; ++code)
        if (const FrameId b = FrameGetChild(content, code))
            buttons.push_back(b);
    return buttons.empty() ? 0 : buttons[in.Byte() % buttons.size()];
}

}  // namespace

bool NpcDialogueFuzzOneInput(const uint8_t* data, size_t size) {
    // The installs run once per process, on the first input.
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        FrameTextInstall();
        return true;
    }();
    (void)installed;
    Reader in = {data, data + size};
    GmNpcSetSend(&kSend);
    // Odd agents have a name and even ones none, so both forms of the window are opened.
    GmNpcSetNameSource([](uint32_t, uint32_t agent) -> TextCodedString {
        return agent % 2 ? TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Speaker")}) : nullptr;
    });
    s_tally = {};
    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);
    const FrameId parent = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    FrameSetRect(parent, {0, 0}, {1000, 1000});
    FrameId window = Open(parent, in);
    bool ok = true;
    // The step limit bounds the time one input can take.
    for (int steps = 0; steps < 200 && in.More() && ok; ++steps) {
        // The step before may have closed the window, by a close answer or by destroying it.
        if (!FrameIsValid(window))
            window = Open(parent, in);
        const FrameId content = GmNpcGetContent(window);
        switch (in.Byte() % 10) {
            case 0: {
                const std::u16string label = Coded(in.Literal());
                // Braced values are evaluated left to right, so the bytes go to icon, value and
                // param in that order. The ranges reach past the 29 icon kinds and include the
                // close value 128.
                NpcButtonMsg msg = {in.Small(32), label.c_str(), in.Small(140), in.Small(60)};
                FrameBroadcast(UI_MSG_NPC_BUTTON, &msg, nullptr);
                break;
            }
            case 1: {
                std::vector<CtlTextMlLinkText> links(in.Byte() % 6);
                for (CtlTextMlLinkText& link : links)
                    link = {int32_t(in.Small(140)), in.Literal()};
                const CtlTextMlLinkList list = {links.empty() ? nullptr : links.data(), uint32_t(links.size())};
                // The choices are handed over as the text control's own notification, so their
                // values and labels need not come from the dialogue's text.
                FrameNotify(FrameGetChild(content, NPC_CONTENT_CODE_TEXT), CTL_TEXTML_NOTIFY_LINK_LIST,
                            reinterpret_cast<uintptr_t>(&list), nullptr);
                break;
            }
            case 2:
                if (const FrameId b = AnyAnswer(content, in)) {
                    FrameMouseRec down = {0, 0, 5, 5, 1, 1, 0};
                    FrameSendSys(b, FRAME_MSG_MOUSE_DOWN, &down, nullptr);
                    FrameMouseRec up = {0, 0, 5, 5, in.Byte() % 2u, 0, 0};
                    // The press may already have destroyed the button.
                    if (FrameIsValid(b))
                        FrameSendSys(b, FRAME_MSG_MOUSE_UP, &up, nullptr);
                }
                break;
            case 3:
                if (const FrameId b = FrameGetChild(window, NPC_CODE_BOTTOM_FIRST + in.Byte() % 9))
                    FrameNotify(b, FRAME_NOTIFY_EX, 0, nullptr);
                break;
            // This also happens while no link answer waits, which LinkEnded must ignore.
            case 4: FrameBroadcast(in.Byte() % 2 ? UI_MSG_URL_DECLINED : UI_MSG_URL_LAUNCHED, nullptr, nullptr); break;
            // The value travels in the pointer itself; it is not an address.
            case 5: FrameSend(content, NPC_CONTENT_MSG_SEND, reinterpret_cast<void*>(uintptr_t(in.Word())), nullptr); break;
            case 6: {
                const FrameId b = AnyAnswer(content, in);
                FrameId hover[2] = {in.Byte() % 2 ? b : 0, 0};
                if (b)
                    FrameSendSys(b, FRAME_MSG_HOVER_CHANGED, hover, nullptr);
                break;
            }
            case 7:
                // The next dialogue replaces the window.
                FrameDestroy(window);
                window = Open(parent, in);
                break;
            case 8: FrameDestroy(window); break;
            case 9:
                // Each side runs from 0 to 1020 in steps of 4, from no room at all to more than
                // the screen.
                FrameMeasure(window, {float(in.Byte() * 4), float(in.Byte() * 4)});
                FrameRectPass();
                break;
        }
        // Checked after each step because the next Open clears the answer count.
        ok = s_tally.answers <= 1 && !s_tally.badPage;
    }
    // The window itself may be gone by now, so the teardown starts from its parent. The resets
    // below keep one input's state from reaching the next.
    FrameDestroy(parent);
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    TextRecycleBuffers();
    GmNpcSetNameSource(nullptr);
    GmNpcSetSend(nullptr);
    return ok;
}
