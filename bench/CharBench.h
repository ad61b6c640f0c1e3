// What the character benchmarks share: a stream of game-protocol messages as
// the server sends them, the game protocol's modules registered once, a plain
// game connection to dispatch the stream through, the character client with
// eight players who speak, and the chat messages of a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Char/CharCli.h"
#include "Game/Proto/GameProto.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Net/Msg/MsgConn.h"
#include "Net/Msg/MsgKey.h"

struct CharBenchStream {
    std::vector<uint8_t> bytes;
    unsigned messages = 0;
};

inline void CharBenchPut16(CharBenchStream* s, uint32_t v) {
    s->bytes.push_back(uint8_t(v));
    s->bytes.push_back(uint8_t(v >> 8));
}

// The game protocol's control, client-info and character modules.
inline void CharBenchRegisterModules() {
    static bool done = false;
    if (done)
        return;
    done = true;
    std::vector<const GcProtoModule*> modules{GcGameControlModule(), GcGameClientInfoModule()};
    unsigned count;
    const GcProtoModule* const* list = GameProtoModules(&count);
    modules.insert(modules.end(), list, list + count);
    GcProtoRegister(modules.data(), unsigned(modules.size()));
}

// A game connection with no socket, for MsgConnDispatchPlain.
inline MsgConn* CharBenchOpen() {
    unsigned paramBytes;
    const void* params = MsgChannelGetKeyParams(&paramBytes);
    static const uint8_t seed[20] = {1};
    return MsgConnOpen(nullptr, GC_PROTOCOL_GAME, nullptr, paramBytes, params, sizeof(seed), seed);
}

// Starts the character client with players 1..8, each named "Speaker".
inline void CharBenchStartClient() {
    CharCliStart();
    const uint32_t data[4] = {1, 0, 0, 0};
    for (uint32_t player = 1; player <= 8; ++player)
        CharCliPlayerSet(player, player, data, u"Speaker");
}

// A chat line of letters between its opening codes and its end code.
inline std::u16string CharBenchChatLine(unsigned letters) {
    std::u16string line{char16_t(0x101), char16_t(0x107)};
    for (unsigned i = 0; i < letters; ++i)
        line += char16_t(u'a' + i % 26);
    line += char16_t(1);
    return line;
}

// A piece of a chat line (message 0x5c: u16 units, the units).
inline void CharBenchPutPiece(CharBenchStream* s, const std::u16string& text) {
    CharBenchPut16(s, 0x5c);
    CharBenchPut16(s, uint32_t(text.size()));
    for (char16_t c : text)
        CharBenchPut16(s, c);
    ++s->messages;
}

// The delivery of the pieces sent so far (message 0x5d: u16 player, u8 channel).
inline void CharBenchPutDelivery(CharBenchStream* s, uint32_t player, uint8_t channel) {
    CharBenchPut16(s, 0x5d);
    CharBenchPut16(s, player);
    s->bytes.push_back(channel);
    ++s->messages;
}
