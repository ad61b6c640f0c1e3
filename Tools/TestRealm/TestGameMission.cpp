// The mission scene of the test realm's game server.
#include "Tools/TestRealm/TestGameMission.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <mutex>

#include "Base/Os/ExeAddr.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/Time.h"
#include "Game/Mission/MissionManifest.h"
#include "Tools/TestRealm/TestGameCreate.h"
#include "Tools/TestRealm/TestGameScene.h"

namespace {

constexpr unsigned DATA_PIECE = 1024;  // bytes of one manifest data message

struct SceneState {
    TestMissionScene scene;
    std::mutex mutex;
    bool versionsSent = false;
    // The map whose manifest went out and whose load waits for the client's
    // 0x88; 877: none.
    uint32_t entering = 877;
    // The creation map, while a client handed over for creation is in it.
    bool creating = false;
    // The map file the entered instance's load names, and its district
    // (the second instance holds district 2, every other one district 1).
    uint32_t mapFileId = 0x2000;
    uint32_t district = 1;
    // The entered instance is the one an observe request sent the player to.
    bool observing = false;
    TestCreateState create;
};

std::vector<uint8_t> Counted(uint32_t id, const uint8_t* data, unsigned bytes, unsigned room) {
    TestGameMsg m(id);
    m.U(bytes);
    std::vector<uint8_t> out = m.Bytes();
    out.insert(out.end(), data, data + bytes);
    out.resize(out.size() + (room - bytes), 0);
    return out;
}

void AddPhase(std::vector<std::vector<uint8_t>>* out, uint32_t phase, const std::vector<uint32_t>& ids) {
    out->push_back(TestGameMsg(0x197).U(phase).Bytes());
    const std::vector<uint8_t> data = ManifestEncode(ids);
    for (size_t at = 0; at < data.size(); at += DATA_PIECE) {
        const unsigned n = unsigned(std::min<size_t>(DATA_PIECE, data.size() - at));
        out->push_back(Counted(0x195, data.data() + at, n, DATA_PIECE));
    }
}

// A redirect to the scene's instance, for clients of other instances.
std::vector<std::vector<uint8_t>> Redirect(const TestMissionScene& scene, uint32_t serverKey) {
    std::vector<std::vector<uint8_t>> out;
    if (scene.redirectMap < 877 && serverKey != scene.redirectKey)
        out.push_back(TestMissionRedirect(scene.redirectAddr, scene.redirectKey, scene.redirectMap));
    return out;
}

// The creation map's answer to a travel request once a character was
// created: the character goes on to play.
std::vector<std::vector<uint8_t>> SendCreatedToPlay(const SceneState& s, uint32_t id, const std::vector<uint8_t>& msg) {
    if (!s.scene.playAddr || s.create.created.empty())
        return {};
    const uint32_t map = id == 0xb1 && msg.size() >= 8 ? ByteGetLe32(msg.data() + 4) : 0;
    return {TestMissionRedirect(s.scene.playAddr, s.scene.playKey, map < 877 ? map : 0)};
}

// A play map's answer to a travel to a district (0xb1: map, territory,
// district, language, option): the player goes to the instance that holds
// the district, as the scene's homeAddr describes.
std::vector<std::vector<uint8_t>> SendToDistrict(const SceneState& s, const std::vector<uint8_t>& msg) {
    if (!s.scene.homeAddr || msg.size() < 16)
        return {};
    const uint32_t map = ByteGetLe32(msg.data() + 4);
    const uint32_t district = ByteGetLe32(msg.data() + 12);
    const bool second = district >= 2;
    LogWrite(LOG_DEBUG, "TestGame: travel to map %u district %u: redirect to the %s instance", map, district,
             second ? "second" : "first");
    return {TestMissionRedirect(second ? s.scene.playAddr : s.scene.homeAddr,
                                second ? s.scene.playKey : s.scene.homeKey, map < 877 ? map : 0)};
}

// A map entry's first half: the player flags, the map's information and its
// manifest. The client downloads the manifest's files behind its loading
// screen and says so (0x88).
std::vector<std::vector<uint8_t>> EnterBegin(const SceneState& s, uint32_t mission) {
    const TestMissionScene& scene = s.scene;
    std::vector<std::vector<uint8_t>> out;
    // The configuration values come first: the game view reads its features
    // when the map is entered.
    for (const std::u16string& feature : scene.features)
        out.push_back(TestGameMsg(0x182).S(feature, 128).U(1).Bytes());
    out.push_back(TestGameMsg(0x16d).U(0).Bytes());
    out.push_back(TestGameMsg(0x198)
                      .U(scene.playerId)
                      .U(mission)
                      .U(scene.mapKind)
                      .U(s.district)
                      .U(0)
                      .U(scene.observer || s.observing ? 1 : 0)
                      .Bytes());
    const auto manifest = TestMissionManifest(0, mission, scene.version, scene.files, scene.composites);
    out.insert(out.end(), manifest.begin(), manifest.end());
    return out;
}

// The second half: the map load with the server's time and the map ready;
// on a play map the player's character is then set up (0xaa), which the
// client takes as the world being ready.
std::vector<std::vector<uint8_t>> EnterLoad(const SceneState& s, uint32_t mission, bool worldReady,
                                            const std::vector<uint8_t>& connectData) {
    const TestMissionScene& scene = s.scene;
    std::vector<std::vector<uint8_t>> out;
    const uint64_t now = TimeGetFileTime();
    TestGameMsg load(0x194);
    load.U(s.mapFileId).F(1.0f).F(2.0f).U(0).U(64).U(0).U(uint32_t(now)).U(uint32_t(now >> 32));
    out.push_back(load.Bytes());
    out.push_back(TestGameMsg(0x18d).Bytes());
    if (scene.errorRedirectMap < 877 && mission != scene.errorRedirectMap)
        out.push_back(TestGameMsg(0x190).U(scene.errorRedirectMap).Bytes());
    else if (worldReady && scene.worldReady) {
        out.push_back(TestGameMsg(0xaa).Bytes());
        if (scene.world) {
            const auto world = scene.world->Enter(connectData, s.mapFileId);
            out.insert(out.end(), world.begin(), world.end());
        }
    }
    return out;
}

}  // namespace

void TestHeldLoad::Hold(const std::vector<uint8_t>& connectData, Load load) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connectData = connectData;
    m_load = std::move(load);
}

void TestHeldLoad::Release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
}

std::vector<std::vector<uint8_t>> TestHeldLoad::Take(const std::vector<uint8_t>& connectData) {
    Load load;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_load || !m_released || connectData != m_connectData)
            return {};
        m_released = false;
        m_connectData.clear();
        load = std::exchange(m_load, nullptr);
    }
    // Made outside the lock: the load takes the scene's lock, which is held
    // while a load is kept back.
    return load();
}

std::vector<uint8_t> TestMissionRedirect(uint32_t addr, uint32_t serverKey, uint32_t map) {
    ExeAddr address{};
    char16_t text[24];
    StrPrintf(text, 24, u"%u.%u.%u.%u", addr >> 24, (addr >> 16) & 255, (addr >> 8) & 255, addr & 255);
    // The client connects on its own game port: the address carries none.
    // (A port of 0 is refused by the parser, which would leave the address
    // empty.)
    ExeAddrFromString(&address, text, 1);
    ExeAddrSetPort(0, &address);
    uint8_t server[24] = {};
    static_assert(sizeof(ExeAddr) <= sizeof(server));
    memcpy(server, &address, sizeof(address));
    std::vector<uint8_t> bytes = TestGameMsg(0x1a4).Bytes();
    bytes.insert(bytes.end(), server, server + 24);
    const uint32_t rest[5] = {serverKey, 0xfd, map, 1, 23};
    for (uint32_t word : rest) {
        uint8_t b[4];
        memcpy(b, &word, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    return bytes;
}

std::vector<std::vector<uint8_t>> TestMissionManifest(uint32_t type, uint32_t mission, uint32_t version,
                                                      const std::vector<uint32_t>& files,
                                                      const std::vector<uint32_t>& composites) {
    std::vector<std::vector<uint8_t>> out;
    AddPhase(&out, 1, files);
    AddPhase(&out, 0, composites);
    out.push_back(TestGameMsg(0x196).U(type).U(mission).U(version).Bytes());
    return out;
}

TestGameResponder TestMissionResponder(const TestMissionScene& scene) {
    auto state = std::make_shared<SceneState>();
    state->scene = scene;
    state->mapFileId = scene.mapFileId;
    state->create.scene.slotsFull = scene.creationSlotsFull;
    return [state](uint32_t id, const std::vector<uint8_t>& msg,
                   const std::vector<uint8_t>& connectData) -> std::vector<std::vector<uint8_t>> {
        std::lock_guard<std::mutex> lock(state->mutex);
        // What the client says of its map load, for the walks to read: the
        // greeting that it holds the map (0x90) or that it could not load it.
        if (id == 0x90)
            LogWrite(LOG_DEBUG, "TestGame: greeting with map %#x loaded", state->mapFileId);
        else if (id == 0x8c)
            LogWrite(LOG_DEBUG, "TestGame: map %#x not loaded", state->mapFileId);
        switch (id) {
            case 0: {
                // The instance's key and the map the client connected for:
                // the connect data's fourth and fifth words. A redirect goes
                // out with the world start, while the client still waits for
                // its connection's result.
                const uint32_t key = connectData.size() >= 16 ? ByteGetLe32(connectData.data() + 12) : 0;
                const uint32_t mission = connectData.size() >= 20 ? ByteGetLe32(connectData.data() + 16) : 0;
                std::vector<std::vector<uint8_t>> out = Redirect(state->scene, key);
                if (state->scene.world)
                    state->scene.world->Leave(connectData);
                state->entering = mission < 877 ? mission : 0;
                const bool second = state->scene.secondKey && key == state->scene.secondKey;
                state->mapFileId = second ? state->scene.secondMapFileId : state->scene.mapFileId;
                state->district = second ? 2 : 1;
                state->observing = second && state->scene.observeSecond;
                const auto enter = EnterBegin(*state, state->entering);
                out.insert(out.end(), enter.begin(), enter.end());
                state->creating = key == TEST_REALM_CREATION_KEY;
                if (state->creating) {
                    // The creation map loads at once: its screen needs no
                    // files of the manifest.
                    const auto load = EnterLoad(*state, state->entering, false, connectData);
                    out.insert(out.end(), load.begin(), load.end());
                    state->entering = 877;
                    const auto create = TestCreateEnter(&state->create);
                    out.insert(out.end(), create.begin(), create.end());
                }
                return out;
            }
            case 0x88: {
                // The manifest's files are there: the map loads.
                if (state->entering >= 877)
                    return {};
                const uint32_t mission = state->entering;
                state->entering = 877;
                if (state->scene.hold && state->district == 2) {
                    LogWrite(LOG_DEBUG, "TestGame: the load of map %#x is held until released", state->mapFileId);
                    std::weak_ptr<SceneState> held = state;
                    state->scene.hold->Hold(connectData, [held, mission, connectData] {
                        const std::shared_ptr<SceneState> s = held.lock();
                        if (!s)
                            return std::vector<std::vector<uint8_t>>{};
                        std::lock_guard<std::mutex> sceneLock(s->mutex);
                        LogWrite(LOG_DEBUG, "TestGame: the held load of map %#x goes out", s->mapFileId);
                        return EnterLoad(*s, mission, true, connectData);
                    });
                    return {};
                }
                return EnterLoad(*state, mission, true, connectData);
            }
            case 0x92: {
                if (state->versionsSent || state->scene.versions.empty())
                    return {};
                state->versionsSent = true;
                TestGameMsg list(0x19e);
                list.U(uint32_t(std::min<size_t>(16, state->scene.versions.size())));
                // Every element's room goes out, used or not.
                for (size_t i = 0; i < 16; ++i) {
                    const bool used = i < state->scene.versions.size();
                    list.U(used ? state->scene.versions[i].first : 0).U(used ? state->scene.versions[i].second : 0);
                }
                return {list.Bytes()};
            }
            case 0x93: {
                const uint32_t mission = msg.size() >= 8 ? ByteGetLe32(msg.data() + 4) : 0;
                uint32_t version = state->scene.version;
                for (const auto& pair : state->scene.versions)
                    if (pair.first == mission)
                        version = pair.second;
                return TestMissionManifest(3, mission, version, state->scene.files, {});
            }
            case 0xb0:
            case 0xb2:
                return state->creating ? SendCreatedToPlay(*state, id, msg) : std::vector<std::vector<uint8_t>>{};
            case 0x8e:
                // An observe request of a game the world lists: the game is
                // watched on the second instance.
                if (!state->scene.observeSecond || !state->scene.playAddr || !state->scene.world ||
                    !state->scene.world->Observe(msg, connectData))
                    return {};
                return {TestMissionRedirect(state->scene.playAddr, state->scene.playKey, 0)};
            case 0xb1:
                if (state->creating)
                    return SendCreatedToPlay(*state, id, msg);
                return state->scene.world ? SendToDistrict(*state, msg) : std::vector<std::vector<uint8_t>>{};
            default:
                if (state->creating)
                    return TestCreateAnswer(&state->create, id, msg);
                return state->scene.world ? state->scene.world->Answer(id, msg, connectData)
                                          : std::vector<std::vector<uint8_t>>{};
        }
    };
}
