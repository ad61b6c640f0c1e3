// libFuzzer target for the records the authentication server's friend and
// chat messages become: the input is a run of records {u8 code selector,
// u16 length, bytes}, each handed to the friends list and the chat log as
// the posted-record handlers would, with delivery switched on and off by the
// selector's high bit. After each input both are reset.
#include <cstddef>
#include <cstdint>

#include "Engine/Frame/Frame.h"
#include "Engine/Text/Text.h"
#include "Game/Chat/ChatEdit.h"
#include "Game/Chat/ChatFilterLists.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Friend/Friend.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Param/Param.h"
#include "Game/Pref/Pref.h"

namespace {

const char16_t* NoFolder() {
    return u"";
}
bool Present() {
    return false;
}
void NoPath(char16_t out[]) {
    out[0] = 0;
}
uint32_t Zero() {
    return 0;
}
const ChatFilterSources kFilterSources = {NoFolder, Present, NoPath, Zero};
uint32_t s_now;

bool Setup() {
    ParamParseText(u"");
    PrefHooks hooks = {};
    hooks.broadcast = [](uint32_t, uint32_t, uintptr_t) {};
    PrefSetHooks(hooks);
    PrefLoad();
    FrameRootCreate();
    ChatFilterSetSources(&kFilterSources);
    ChatLogSetSources({nullptr, nullptr, [](const char16_t*, uint32_t) {}, [] { return s_now; }, [] {}});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    static const uint32_t kCodes[] = {NET_EVENT_FRIEND, NET_EVENT_FRIEND_BY_GUID, NET_EVENT_PRESENCE_ON,
                                      NET_EVENT_FRIEND_PUSH, NET_EVENT_CHAT, NET_EVENT_NOTICE,
                                      NET_EVENT_NOTE, NET_EVENT_NOTE_COUNT};
    ChatLogInit();
    ChatEditEnableNames();
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t selector = data[at];
        size_t length = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
        at += 3;
        if (length > size - at)
            length = size - at;
        const uint32_t code = kCodes[selector % 8];
        if (selector & 0x80)
            ChatLogRelease();
        else if (selector & 0x40)
            ChatLogHold();
        s_now += uint32_t(selector) * 1000;
        FriendOnPosted(code, data + at, uint32_t(length));
        ChatEditOnPosted(code);
        ChatLogOnPosted(code, data + at, uint32_t(length));
        at += length;
    }
    ChatEditDisableNames();
    ChatLogShutdown();
    FriendReset();
    TextRecycleBuffers();
    return 0;
}
