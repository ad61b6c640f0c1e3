// The UI state machine under random sequences of the broadcasts it takes
// (with data of any content, texts of any units, out-of-range missions,
// districts and codes) and of notifications from its children in any
// order: no assertion fires and the state is always one of 0 to 10. The
// creation screen's "created" notification carries a record of its own (or
// none), as the screen sends it.
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"  // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiMsg.h"
#include "fuzz/FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const uint32_t kBroadcasts[] = {
    UI_MSG_AGENT_INIT_REPORTING, UI_MSG_CONTROLLED_AGENT_SET, UI_MSG_CINEMATIC_DONE,  UI_MSG_CHAR_CREATE_READY,
    UI_MSG_MAP_ENTER,            UI_MSG_REPORT_CHARACTER,     UI_MSG_GAME_LEAVE,      UI_MSG_SERVER_TEXT,
    UI_MSG_MISSION_LEFT,         UI_MSG_LOADING_SCREEN,       UI_MSG_CONNECTION_RESULT, UI_MSG_GAME_VIEW_EVENT,
    UI_MSG_PARTY_QUESTION,       UI_MSG_GET_UI_STATE,         UI_MSG_TRAVEL_WORLD_MAP, UI_MSG_TRAVEL_DISTRICT_KEY,
    UI_MSG_TRAVEL_LAST_MISSION,  UI_MSG_TRAVEL_ANY,           UI_MSG_DISTRICT_TRAVEL,
};

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Word() {
        // Small values most of the time: codes, missions, reasons.
        const uint8_t kind = Byte();
        if (kind % 4)
            return Byte();
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | Byte();
        return w;
    }
};

// The creation screen's notification of a created character.
constexpr uint32_t kCreatedNotify = 9;

// A created-character record of any content.
void FillCreated(Reader& in, UiCreatedCharacter* created) {
    *created = UiCreatedCharacter{};
    for (uint32_t& w : created->id)
        w = in.Word();
    for (char16_t& unit : created->name)
        unit = char16_t(in.Byte() | in.Byte() << 8);
    created->value = in.Word();
    created->summaryBytes = in.Byte() % (UI_CREATED_SUMMARY_MAX + 1);
    for (uint32_t i = 0; i < created->summaryBytes; ++i)
        created->summary[i] = in.Byte();
    created->enter.mapId = in.Word();
    for (uint32_t& w : created->enter.locationKey)
        w = in.Word();
}

int32_t ChildProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

bool s_inGame;
bool InGame() {
    return s_inGame;
}
void Connect(const UiTravelTarget&) {}
void Travel(const UiTravelTarget&, uint32_t) {}

void CheckState() {
    const uint32_t state = UiGetState();
    if (state > UI_STATE_NONE) {
        fprintf(stderr, "UI state %u out of range\n", state);
        abort();
    }
}

}  // namespace

// The first input that found the creation notification given a random byte
// for its record: child 3 (creation), notification 9, parameter 0x41.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzWriteSeeds(*argc, *argv, {{0x00, 0x01, 0x03, 0x02, 0x41}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        UiGameHooks hooks{};
        hooks.inGame = InGame;
        hooks.connect = Connect;
        hooks.travel = Travel;
        UiGameSetHooks(hooks);
        return true;
    }();
    (void)installed;
    Reader in = {data, data + size};
    s_inGame = in.Byte() & 1;
    MainStartBlock block{};
    block.password[0] = u'p';
    block.email[0] = u'e';
    block.characterName[0] = u'c';
    UiSetStartupBlock(block);
    FrameRootCreate();
    FrameApplyScreenSize(1024, 768, 1);
    const FrameId game = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 2, UiGameProc, 0, u"Game");
    CheckState();
    std::u16string text;
    for (unsigned steps = 0; in.at < in.end && steps < 200; ++steps) {
        const uint8_t op = in.Byte() % 5;
        if (op == 0) {
            const uint32_t msg = kBroadcasts[in.Byte() % (sizeof(kBroadcasts) / sizeof(kBroadcasts[0]))];
            uint32_t words[24];
            for (uint32_t& w : words)
                w = in.Word();
            if (msg == UI_MSG_SERVER_TEXT || msg == UI_MSG_PARTY_QUESTION) {
                text.clear();
                for (unsigned n = in.Byte() % 40; n; --n)
                    text.push_back(char16_t(in.Byte() | in.Byte() << 8));
                const char16_t* pointer = (in.Byte() & 1) ? text.c_str() : nullptr;
                memcpy(words, &pointer, sizeof(pointer));
            }
            uint32_t out = 0;
            FrameBroadcast(msg, (in.Byte() % 8) ? words : nullptr, &out);
        } else if (op == 1) {
            const uint32_t code = in.Byte() % UI_GAME_CHILDREN;
            FrameId child = FrameGetChild(game, code);
            if (!child || FrameIsDestroying(child))
                child = FrameCreate(game, 0, code, ChildProc, 0, nullptr);
            const uint32_t id = FRAME_NOTIFY_EX + in.Byte() % 10;
            uintptr_t param = in.Byte();
            UiCreatedCharacter created;
            if (code == UI_GAME_CHILD_CHAR_CREATE && id == kCreatedNotify) {
                // The record or none, never a number standing for its address.
                const bool given = param & 1;
                param = 0;
                if (given) {
                    FillCreated(in, &created);
                    param = reinterpret_cast<uintptr_t>(&created);
                }
            }
            FrameNotify(child, id, param, nullptr);
        } else if (op == 2) {
            FrameTickRec tick = {0.016f, 0.016f};
            FrameBroadcastSys(FRAME_MSG_TICK, &tick, nullptr);
        } else if (op == 3) {
            if (const FrameId child = FrameGetChild(game, in.Byte() % UI_GAME_CHILDREN))
                FrameDestroy(child);
        } else {
            s_inGame = !s_inGame;
        }
        if (!FrameIsValid(game))
            break;
        CheckState();
        TextRecycleBuffers();
    }
    FrameDestroy(game);
    FrameRootDestroy();
    TextRecycleBuffers();
    return 0;
}
