// Mission messages of the test realm's game server: when a client enters, the
// map it connected for is described (player flags, map information) and its
// manifest follows in two phases; once the client has the manifest's files
// (0x88) the map loads (with the server's time), is declared ready and, on a
// play map, the player's character is set up, which the client takes as the
// world being ready (the creation map loads at once). The first map mask the
// client sends is answered with a version list, and each manifest request
// with a background manifest. Modes add a redirect to another map instance
// and an error redirect. Messages are structs in their decoded form (u32 id,
// then every field as the row gives it).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Tools/TestRealm/TestGameSrv.h"
#include "Tools/TestRealm/TestWorldScript.h"

// A map load kept back for one client until released (realm option
// -holdtravel), so that a walk can picture the loading screen it leaves up.
// The mission scene holds it; the game server's clock sends it once
// released. Thread-safe.
class TestHeldLoad {
public:
    using Load = std::function<std::vector<std::vector<uint8_t>>()>;
    // Keeps back the load (made when it goes out, so that the world it
    // enters starts only then) for the client of this connect data.
    void Hold(const std::vector<uint8_t>& connectData, Load load);
    // Lets the held load go with the clock's next tick.
    void Release();
    // The held load's messages for this client once released (the load is
    // then forgotten); else none.
    std::vector<std::vector<uint8_t>> Take(const std::vector<uint8_t>& connectData);

private:
    std::mutex m_mutex;
    std::vector<uint8_t> m_connectData;
    Load m_load;
    bool m_released = false;
};

struct TestMissionScene {
    uint32_t playerId = 3;
    uint32_t mapKind = 0;         // the kind every map is entered as
    bool observer = false;        // every map is entered as an observer
    // A player who asks to observe a game the world script lists (0x8e) is
    // sent to the second instance (playAddr, playKey), whose map is then
    // entered as an observer.
    bool observeSecond = false;
    uint32_t mapFileId = 0x2000;  // the map file the load names
    // The second instance's clients (those connecting with its server key)
    // load this map instead; key 0: every client loads mapFileId.
    uint32_t secondKey = 0;
    uint32_t secondMapFileId = 0x2001;
    // The manifest of each entered map: the files to download (phase 1) and
    // the composite files (phase 0), and its version.
    std::vector<uint32_t> files;
    std::vector<uint32_t> composites;
    uint32_t version = 1;
    // Sent once, after the first map mask: {map id, version} pairs.
    std::vector<std::pair<uint32_t, uint32_t>> versions;
    // A redirect to this map at the instance with this address (host order)
    // and server key, sent to clients of other instances before anything
    // else, so it arrives while they wait for their connection's result;
    // and an error redirect to this map, sent once another map is ready.
    // 877: none.
    uint32_t redirectMap = 877;
    uint32_t redirectAddr = 0;
    uint32_t redirectKey = 0;
    uint32_t errorRedirectMap = 877;
    // Where the creation map sends a character created in it once the
    // client asks to travel (0xb0 to 0xb2): a redirect to the instance with
    // this address (host order) and server key, for the map the request
    // names (the start for the key and plain forms). 0: no answer.
    uint32_t playAddr = 0;
    uint32_t playKey = 0;
    // A player in a play map who asks to travel to a district (0xb1) is
    // redirected: to the second instance (playAddr, playKey) for a district
    // numbered 2 or more, to the first one (homeAddr, homeKey) otherwise.
    // homeAddr 0: travel from a play map is not answered.
    uint32_t homeAddr = 0;
    uint32_t homeKey = 0;
    // Client features the server switches on with every map entry (the
    // configuration value {name, 1}, 0x182), such as "MobileHUD".
    std::vector<std::u16string> features;
    // The creation map refuses every new character: no slot is free.
    bool creationSlotsFull = false;
    // Once a play map loaded, the player's character is set up (0xaa): the
    // client's loading screen gives way to the world.
    bool worldReady = true;
    // The world script played in each play map once the character is set
    // up, and answering the client's world messages there; null: none.
    std::shared_ptr<TestWorldScript> world;
    // With a hold, the map load of a client that travelled to the second
    // instance is kept back, its loading screen up, until the hold is
    // released; null: every load goes out at once.
    std::shared_ptr<TestHeldLoad> hold;
};

// The scene's answers, for TestGameServerSetResponder.
TestGameResponder TestMissionResponder(const TestMissionScene& scene);
// A redirect (0x1a4) to the instance with this address (host order) and
// server key, for a map.
std::vector<uint8_t> TestMissionRedirect(uint32_t addr, uint32_t serverKey, uint32_t map);
// The manifest of a map in the scene's form: phase, data, begin.
std::vector<std::vector<uint8_t>> TestMissionManifest(uint32_t type, uint32_t mission, uint32_t version,
                                                      const std::vector<uint32_t>& files,
                                                      const std::vector<uint32_t>& composites);
