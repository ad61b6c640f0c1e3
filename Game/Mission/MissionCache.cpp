// The mission cache (archive file 5) and the reconnect cache (file 11): their
// file forms, their load and save through the default archive, the version
// lists and mask requests of the cache synchronisation, the language
// setters that clear the mask, and the reconnect cache's timer.
#include <algorithm>
#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Crc.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Services/Riff.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Mission/MissionProto.h"

namespace {

constexpr uint32_t CHUNK_HEAD = 0;
constexpr uint32_t CHUNK_MASK = 1;
constexpr uint32_t CHUNK_VERSIONS = 2;
constexpr uint32_t HEAD_BYTES = 12;
constexpr uint32_t VERSIONS_BYTES = 4 * MISSION_CACHE_MAPS;

void EmptyCache(MissionCache& cache, uint32_t flags) {
    memset(cache.versions, 0, sizeof(cache.versions));
    memset(cache.mask, 0, sizeof(cache.mask));
    cache.maskTime = 0;
    cache.flags = flags;
}

bool ReadFile(uint32_t fileId, std::vector<uint8_t>* bytes) {
    uint32_t error = 0;
    HFile file = FileOpenId(fileId, FILE_OPEN_READ, &error);
    if (!file)
        return false;
    uint32_t size = 0;
    const void* data = FileLockData(file, &size);
    if (data)
        bytes->assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    FileUnlockData(file, data);
    HandleClose(HandleRecOf(file));
    return data != nullptr;
}

bool WriteFile(uint32_t fileId, const void* data, uint32_t bytes) {
    uint32_t error = 0;
    HFile file = FileOpenId(fileId, FILE_OPEN_WRITE | FILE_OPEN_RESIZE, &error);
    if (!file) {
        LogWrite(LOG_ERROR, "MissionCli: cannot write file %u (error %u)", fileId, error);
        return false;
    }
    const bool ok = FileWrite(file, data, bytes);
    HandleClose(HandleRecOf(file));
    if (!ok)
        LogWrite(LOG_ERROR, "MissionCli: writing file %u failed", fileId);
    return ok;
}

bool MaskBit(const MissionCache& cache, uint32_t mission) {
    return cache.mask[mission / 8] & (1u << (mission % 8));
}

void SendMask() {
    MissionCliMsgMask msg{MISSION_CLI_MASK, MISSION_MASK_BYTES, {}};
    memcpy(msg.mask, MissionCtx().cache.mask, MISSION_MASK_BYTES);
    MissionSend(&msg, sizeof(msg));
}

void ClearMaskNow() {
    MissionCache& cache = MissionCtx().cache;
    memset(cache.mask, 0, sizeof(cache.mask));
    cache.maskTime = MissionSys().fileTime();
    cache.flags |= MISSION_CACHE_CHANGED;
}

void ReconnectTimer() {
    MissionReconnectSave();
    MissionSys().addTimer(MISSION_RECONNECT_SAVE_SECONDS, ReconnectTimer);
}

void SetLanguage(uint32_t msgId, uint32_t language) {
    if (language > 10)
        return;
    if (MissionCtx().playerFlags & PLAYER_FLAG_CONNECTED) {
        const uint32_t msg[2] = {msgId, language};
        MissionSend(msg, sizeof(msg));
    }
    MissionCacheLoad();
    ClearMaskNow();
    MissionCacheSave();
}

}  // namespace

bool MissionCacheParse(const uint8_t* data, uint32_t bytes, MissionCache* cache) {
    if (!data || bytes < RIFF_HEADER_BYTES || RiffGetType(data, bytes) != RIFF_TYPE_MISSION_CACHE)
        return false;
    HRiff riff = RiffOpen(0, bytes, data);
    if (!riff)
        return false;
    uint32_t headBytes = 0, maskBytes = 0, versionBytes = 0;
    const uint8_t* head = RiffLockChunk(riff, CHUNK_HEAD, &headBytes);
    const uint8_t* mask = RiffLockChunk(riff, CHUNK_MASK, &maskBytes);
    const uint8_t* versions = RiffLockChunk(riff, CHUNK_VERSIONS, &versionBytes);
    const bool ok = head && mask && versions && headBytes == HEAD_BYTES &&
                    ByteGetLe32(head + 8) == MISSION_CACHE_MAPS && maskBytes == MISSION_MASK_BYTES &&
                    versionBytes == VERSIONS_BYTES;
    if (ok) {
        cache->maskTime = uint64_t(ByteGetLe32(head)) | uint64_t(ByteGetLe32(head + 4)) << 32;
        memcpy(cache->mask, mask, MISSION_MASK_BYTES);
        for (unsigned i = 0; i < MISSION_CACHE_MAPS; ++i)
            cache->versions[i] = ByteGetLe32(versions + 4 * i);
    }
    if (head)
        RiffUnlockChunk(riff, CHUNK_HEAD);
    if (mask)
        RiffUnlockChunk(riff, CHUNK_MASK);
    if (versions)
        RiffUnlockChunk(riff, CHUNK_VERSIONS);
    RiffClose(riff);
    return ok;
}

std::vector<uint8_t> MissionCacheBuild(const MissionCache& cache) {
    HRiff riff = RiffCreate(RIFF_TYPE_MISSION_CACHE);
    TArray<uint8_t>* chunk = RiffLockChunkWrite(riff, CHUNK_HEAD);
    chunk->SetCount(HEAD_BYTES);
    BytePutLe32(chunk->Ptr(), uint32_t(cache.maskTime));
    BytePutLe32(chunk->Ptr() + 4, uint32_t(cache.maskTime >> 32));
    BytePutLe32(chunk->Ptr() + 8, MISSION_CACHE_MAPS);
    RiffUnlockChunkWrite(riff, CHUNK_HEAD);
    chunk = RiffLockChunkWrite(riff, CHUNK_MASK);
    chunk->SetCount(MISSION_MASK_BYTES);
    memcpy(chunk->Ptr(), cache.mask, MISSION_MASK_BYTES);
    RiffUnlockChunkWrite(riff, CHUNK_MASK);
    chunk = RiffLockChunkWrite(riff, CHUNK_VERSIONS);
    chunk->SetCount(VERSIONS_BYTES);
    for (unsigned i = 0; i < MISSION_CACHE_MAPS; ++i)
        BytePutLe32(chunk->Ptr() + 4 * i, cache.versions[i]);
    RiffUnlockChunkWrite(riff, CHUNK_VERSIONS);
    TArray<uint8_t> bytes;
    RiffSave(riff, &bytes);
    RiffClose(riff);
    return std::vector<uint8_t>(bytes.Ptr(), bytes.Ptr() + bytes.Count());
}

void MissionReconnectWrite(const MissionReconnectRecord& r, uint8_t out[MISSION_RECONNECT_BYTES]) {
    out[0] = MISSION_RECONNECT_FORMAT;
    BytePutLe32(out + 1, r.build);
    BytePutLe32(out + 5, r.serverKey);
    BytePutLe32(out + 9, r.mission);
    BytePutLe32(out + 13, r.resumable);
    memcpy(out + 17, r.server, 24);
    BytePutLe32(out + 41, r.serverValue);
    BytePutLe32(out + 45, r.enterValue);
    memcpy(out + 49, r.characterGuid, 16);
    BytePutLe32(out + 65, r.minutes);
    BytePutLe32(out + 69, CrcCalc(0, out, 69));
}

bool MissionReconnectRead(const uint8_t* data, uint32_t bytes, MissionReconnectRecord* r) {
    if (!data || bytes != MISSION_RECONNECT_BYTES || data[0] != MISSION_RECONNECT_FORMAT ||
        ByteGetLe32(data + 69) != CrcCalc(0, data, 69))
        return false;
    r->build = ByteGetLe32(data + 1);
    r->serverKey = ByteGetLe32(data + 5);
    r->mission = ByteGetLe32(data + 9);
    r->resumable = ByteGetLe32(data + 13);
    memcpy(r->server, data + 17, 24);
    r->serverValue = ByteGetLe32(data + 41);
    r->enterValue = ByteGetLe32(data + 45);
    memcpy(r->characterGuid, data + 49, 16);
    r->minutes = ByteGetLe32(data + 65);
    return true;
}

void MissionCacheLoad() {
    MissionCache& cache = MissionCtx().cache;
    if (cache.flags & MISSION_CACHE_LOADED)
        return;
    std::vector<uint8_t> bytes;
    MissionCache loaded;
    if (ReadFile(MISSION_CACHE_FILE_ID, &bytes) && MissionCacheParse(bytes.data(), uint32_t(bytes.size()), &loaded)) {
        cache = loaded;
        const uint64_t now = MissionSys().fileTime();
        // Unsigned: a mask time in the future counts as older than a day.
        if (now - cache.maskTime > MISSION_MASK_LIFETIME) {
            memset(cache.mask, 0, sizeof(cache.mask));
            cache.maskTime = now;
            cache.flags = MISSION_CACHE_CHANGED;
        } else {
            cache.flags = 0;
        }
    } else {
        if (!bytes.empty())
            LogWrite(LOG_ERROR, "MissionCli: the mission cache is not one; it is replaced");
        EmptyCache(cache, MISSION_CACHE_CHANGED);
    }
    cache.flags |= MISSION_CACHE_LOADED;
}

void MissionCacheSave() {
    MissionCache& cache = MissionCtx().cache;
    if ((cache.flags & (MISSION_CACHE_LOADED | MISSION_CACHE_CHANGED)) !=
        (MISSION_CACHE_LOADED | MISSION_CACHE_CHANGED))
        return;
    cache.flags &= ~MISSION_CACHE_CHANGED;
    const std::vector<uint8_t> bytes = MissionCacheBuild(cache);
    WriteFile(MISSION_CACHE_FILE_ID, bytes.data(), uint32_t(bytes.size()));
}

void MissionCacheMarkKnown(uint32_t mission, uint32_t version) {
    if (mission >= MISSION_CACHE_MAPS)
        return;
    MissionCacheLoad();
    MissionCache& cache = MissionCtx().cache;
    if (MaskBit(cache, mission) && cache.versions[mission] == version)
        return;
    cache.mask[mission / 8] |= uint8_t(1u << (mission % 8));
    cache.versions[mission] = version;
    cache.flags |= MISSION_CACHE_CHANGED;
}

void MissionCacheRequestStep() {
    std::deque<uint32_t>& queue = MissionCtx().download.queue;
    if (queue.empty()) {
        SendMask();
        return;
    }
    const uint32_t msg[2] = {MISSION_CLI_MANIFEST_REQUEST, queue.front()};
    queue.pop_front();
    MissionSend(msg, sizeof(msg));
}

void MissionCacheOnVersions(const uint32_t missions[], const uint32_t versions[], unsigned count) {
    MissionCacheLoad();
    MissionCliContext& c = MissionCtx();
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t mission = missions[i];
        if (mission >= MISSION_CACHE_MAPS) {
            LogWrite(LOG_ERROR, "MissionCli: version list names map id %u; the pair is dropped", mission);
            continue;
        }
        if (c.cache.versions[mission] == versions[i]) {
            MissionCacheMarkKnown(mission, versions[i]);
        } else {
            std::deque<uint32_t>& queue = c.download.queue;
            // Each map once: a repeat while its request waits adds nothing.
            if (std::find(queue.begin(), queue.end(), mission) == queue.end())
                queue.push_back(mission);
        }
    }
    MissionCacheSave();
    MissionCacheRequestStep();
}

void MissionCliSyncCache() {
    MissionCacheLoad();
    MissionCacheRequestStep();
}

void MissionCacheOnMapReady() {
    MissionCliContext& c = MissionCtx();
    if (c.map == MISSION_MAP_OUTPOST && !(c.playerFlags & PLAYER_FLAG_OBSERVER))
        MissionCliSyncCache();
    if (c.gameFlags & GAME_FLAG_RECONNECT_SAVE)
        MissionSys().removeTimer(ReconnectTimer);
    c.gameFlags |= GAME_FLAG_RECONNECT_SAVE;
    MissionReconnectSave();
    MissionSys().addTimer(MISSION_RECONNECT_SAVE_SECONDS, ReconnectTimer);
}

void MissionReconnectTimerStop() {
    MissionSys().removeTimer(ReconnectTimer);
}

void MissionReconnectSave() {
    const MissionCliContext& c = MissionCtx();
    if (!c.connection.resumable || (c.gameFlags & GAME_FLAG_ALT_READY)) {
        MissionReconnectDelete();
        return;
    }
    MissionReconnectRecord r = {};
    r.build = MissionSys().build();
    r.serverKey = c.connection.serverKey;
    r.mission = c.connection.mission;
    r.resumable = c.connection.resumable;
    memcpy(r.server, c.connection.server, 24);
    r.serverValue = c.connection.serverValue;
    r.enterValue = c.connection.enterValue;
    memcpy(r.characterGuid, c.characterGuid, 16);
    r.minutes = MissionSys().minutes();
    uint8_t bytes[MISSION_RECONNECT_BYTES];
    MissionReconnectWrite(r, bytes);
    WriteFile(MISSION_RECONNECT_FILE_ID, bytes, sizeof(bytes));
}

void MissionReconnectDelete() {
    if (FileExistsId(nullptr, MISSION_RECONNECT_FILE_ID, 0))
        FileDelete(nullptr, MISSION_RECONNECT_FILE_ID);
}

bool MissionReconnectLoad(MissionReconnectRecord* record) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(MISSION_RECONNECT_FILE_ID, &bytes))
        return false;
    if (!MissionReconnectRead(bytes.data(), uint32_t(bytes.size()), record)) {
        LogWrite(LOG_ERROR, "MissionCli: the reconnect cache is not valid; ignored");
        return false;
    }
    if (record->build != MissionSys().build())
        return false;
    const uint32_t now = MissionSys().minutes();
    if (record->minutes > now || now - record->minutes > MISSION_RECONNECT_MINUTES)
        return false;
    if (record->mission >= MISSION_NONE)
        return false;
    return true;
}

uint32_t MissionCliIsReconnectCacheFor(const uint8_t characterGuid[16]) {
    MissionReconnectRecord record;
    return MissionReconnectLoad(&record) && !memcmp(record.characterGuid, characterGuid, 16) ? 1 : 0;
}

uint32_t MissionCliGetReconnectServer(uint8_t out[MISSION_SERVER_BYTES]) {
    MissionReconnectRecord record;
    if (!MissionReconnectLoad(&record))
        return 0;
    memcpy(out, record.server, MISSION_SERVER_BYTES);
    return 1;
}

void MissionCliSetLanguage(uint32_t language) {
    SetLanguage(MISSION_CLI_LANGUAGE, language);
}

void MissionCliSetAudioLanguage(uint32_t language) {
    SetLanguage(MISSION_CLI_AUDIO_LANGUAGE, language);
}

void MissionCliStopDownloads() {
    MissionManifestStop();
    MissionCacheSave();
    EmptyCache(MissionCtx().cache, MISSION_CACHE_CHANGED);
}

const MissionCache& MissionCliGetCache() {
    return MissionCtx().cache;
}
