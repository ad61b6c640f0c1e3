// The steps of the party and guild clients' fuzz targets, shared by the
// clients' own target (fuzz/PartyGuildFuzz.cpp) and the party windows'
// (Game/Ui/Game/Party/PartyWindowsFuzzTestUtil.h): a message of one of the
// clients' receive rows with its fields taken from the input at their wire
// widths (strings of any length up to their field, sometimes without a
// terminator), or a call of the clients' entry points and requests with
// arguments from the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct MsgRecvDef;

struct PartyFuzzInput {
    const uint8_t* at;
    const uint8_t* end;
    bool Empty() const { return at == end; }
    uint32_t Byte() { return at < end ? *at++ : 0; }
    // Little-endian, missing bytes read as 0.
    uint32_t Int(unsigned bytes) {
        uint32_t v = 0;
        for (unsigned i = 0; i < bytes; ++i)
            v |= Byte() << (8 * i);
        return v;
    }
};

// The receive rows of the party client, then those of the guild client.
const std::vector<const MsgRecvDef*>& PartyFuzzRecvRows();
// The decoded struct of one message of the row, its fields from the input,
// dispatched as the connection would. With smallInts its integers are
// mostly below 12 (now and then anything, never wider than the field), so
// that parties, players and agents meet the ones earlier messages made.
void PartyFuzzMessage(const MsgRecvDef* row, PartyFuzzInput& in, bool smallInts = false);
// The number of distinct calls PartyFuzzCall makes.
constexpr uint32_t PARTY_FUZZ_CALLS = 32;
// One entry point or request of the clients (which % PARTY_FUZZ_CALLS).
// False where a check fails: a recent player the party client names must
// be found by its id.
bool PartyFuzzCall(uint32_t which, PartyFuzzInput& in);
// Whether a request that went out is of a party or guild send row and has
// that row's size.
bool PartyFuzzRequestHasRowSize(const void* msg, unsigned bytes);
