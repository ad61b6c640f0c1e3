// libFuzzer target for character creation's answers from the servers: the
// input is a script of created-character replies (0x187, with summaries of
// any length up to the wire's 1024 bytes), creation refusals (0x18a codes),
// profession updates of any agent and profession, item broadcasts naming
// any item and equipment slot, clock steps, play results and the player's
// own choices, run through the headless creation screen with recording
// hosts. It never asserts, and after every step the context's masks and
// choices are consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Game/Ui/Game/CharCreate/CrFakeHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrFakeScreenHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrScreen.h"

namespace {

class Script {
public:
    Script(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Word() {
        uint32_t w = 0;
        for (unsigned i = 0; i < 4; ++i)
            w |= static_cast<uint32_t>(Byte()) << (8 * i);
        return w;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void Check(const CrContext& ctx) {
    const char* why = nullptr;
    if (!CrContextIsConsistent(ctx, &why))
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Script s(data, size);
    CrFakeHost contextHost;
    contextHost.randomFill = s.Word();
    CrFakeScreenHost host;
    host.names = {u"Bob", u"Cid"};
    host.slotOrder = {2, 1};
    CrScreen screen;
    CrScreenCreate(&screen, &contextHost, &host, 1, s.Byte() & 1);
    CrContext* ctx = &screen.context;
    std::vector<uint8_t> summary(1100);
    for (size_t i = 0; i < summary.size(); ++i)
        summary[i] = static_cast<uint8_t>(i);
    while (s.More()) {
        switch (s.Byte() % 12) {
        case 0: {  // a profession update of any agent
            const uint32_t words[3] = {s.Byte() & 1 ? host.playerAgent : s.Word(), s.Byte() % 16u, 0};
            CrScreenOnBroadcast(&screen, CR_UI_MSG_PROFESSIONS, words, (s.Byte() & 1) ? sizeof(words) : 4);
            break;
        }
        case 1:
        case 2:
        case 3: {  // item broadcasts naming any item in any equipment slot
            const uint32_t item = s.Byte() % 8u;
            contextHost.itemSlots[item] = s.Byte() % 12u;
            static const uint32_t kMsgs[3] = {CR_UI_MSG_ITEM_ADDED, CR_UI_MSG_ITEM_REMOVED, CR_UI_MSG_ITEM_CHANGED};
            CrScreenOnBroadcast(&screen, kMsgs[s.Byte() % 3], &item, (s.Byte() & 7) ? 4 : 0);
            break;
        }
        case 4: {  // 0x187: a created character
            std::u16string name;
            const unsigned units = s.Byte() % 24;
            for (unsigned i = 0; i < units; ++i)
                name.push_back(static_cast<char16_t>(s.Byte() | 0x40));
            const uint32_t bytes = (static_cast<uint32_t>(s.Byte()) | static_cast<uint32_t>(s.Byte()) << 8) % 1025;
            CrCreatedMsg msg{{s.Word(), 0, 0, 0}, name.c_str(), s.Word(), bytes, summary.data()};
            CrScreenOnBroadcast(&screen, CR_UI_MSG_CREATED, &msg, sizeof(msg));
            break;
        }
        case 5: {  // 0x18a: creation refused
            const uint32_t code = s.Word();
            CrScreenOnBroadcast(&screen, CR_UI_MSG_CREATE_FAILED, &code, (s.Byte() & 7) ? 4 : 1);
            break;
        }
        case 6:  // time passes
            contextHost.now += s.Byte() * 5u;
            CrContextTick(ctx);
            break;
        case 7:  // the play request's result
            CrScreenOnPlayResult(&screen, s.Byte() % 4);
            break;
        case 8:  // the player dyes a piece
            CrContextSetSlotDye(ctx, s.Byte() % CR_DYE_SLOTS, ConstDyeGetCreationColor(s.Byte() % CR_CREATION_DYES));
            break;
        case 9:  // the player picks a profession or a chapter
            if (s.Byte() & 1)
                CrContextRequestProfession(ctx, 1 + s.Byte() % 10u);
            else
                CrContextSetChapter(ctx, s.Byte() % 4u);
            break;
        case 10:  // the player types a name and moves through the steps
            CrContextSetNameValid(ctx, s.Byte() & 1);
            CrScreenOnNotify(&screen, s.Byte() % 19u, 7 + s.Byte() % 2u, u"Neo");
            break;
        case 11: {  // the player picks appearance choices
            const unsigned properties[] = {CHAR_APPEARANCE_FACE, CHAR_APPEARANCE_HAIR_COLOR,
                                           CHAR_APPEARANCE_HAIR_STYLE, CHAR_APPEARANCE_HEIGHT,
                                           CHAR_APPEARANCE_SKIN_COLOR};
            CrContextSetAppearance(ctx, properties[s.Byte() % 5], s.Byte() % CR_GRID_CELLS);
            CrContextSetSex(ctx, s.Byte() & 1);
            break;
        }
        }
        Check(*ctx);
    }
    return 0;
}
