// Manifests: the delta decoder, the two phases and the begin message that
// starts a manifest's downloads, and the completion that records its version.
#include "Game/Mission/MissionManifest.h"

#include <cstring>

#include "Base/Rtl/Log.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Download/Download.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Mission/MissionProto.h"

namespace {

// Collects the two phases of a manifest from the server, decodes them into file ids and requests
// those files, tracking one current manifest in the shared download state. The calls come in
// order: a phase is opened, its data is appended over one or more messages, and the begin message
// consumes both phases. Each type's row gives its download flags, its rank against a running
// manifest and whether the completion handler is registered. That handler reads the type, map and
// version left by the begin message, then resets them to none.
struct TypeRow {
    uint32_t flags;
    uint32_t rank;
    bool callback;
    uint32_t list;
};
// Indexed by manifest type, so the order of the rows matters. A higher rank stops the running
// manifest, a lower one is dropped, and an equal one does neither: type 0 (rank 3) displaces type
// 1 (rank 2), while type 3 (rank 1) gives way to both.
const TypeRow s_types[MANIFEST_TYPES] = {
    {DOWNLOAD_FLAG_CANCELABLE | DOWNLOAD_FLAG_TRACK, 3, true, 1},
    {DOWNLOAD_FLAG_CANCELABLE | DOWNLOAD_FLAG_HIGH_PRIORITY, 2, true, 1},
    {DOWNLOAD_FLAG_CANCELABLE, 3, false, 1},
    {DOWNLOAD_FLAG_CANCELABLE | DOWNLOAD_FLAG_LOW_PRIORITY, 1, true, 0},
};

void EmptyPhases(MissionDownload& d) {
    d.phases[0].clear();
    d.phases[1].clear();
}

// Stops the manifest being downloaded: its completion will not run.
void StopRunning(MissionDownload& d) {
    // The phase buffers are left alone here, because a begin message that displaces a running
    // manifest still has to decode its own phases afterwards.
    MissionSys().cancelCallWhenDone(MissionManifestOnDone);
    MissionSys().cancelAll();
    d.type = MANIFEST_TYPES;
    d.mission = MISSION_NONE;
    d.version = 0;
}

}  // namespace

// The loop runs to the end of the data, not to the count. Example: 03 00, 10 00 00 00, 04, FE 0A
// 00 gives 16, then 16 + 5 = 21, then 21 + 10 + 255 = 286.
bool ManifestDecode(const uint8_t* data, size_t bytes, std::vector<uint32_t>* ids) {
    ids->clear();
    if (bytes == 0)
        return true;
    if (bytes < 2)
        return false;
    const uint32_t count = uint32_t(data[0]) | uint32_t(data[1]) << 8;
    if (count == 0)
        return true;
    if (bytes < 6)
        return false;
    uint32_t id;
    memcpy(&id, data + 2, 4);
    // The count comes from two bytes, so this reserves at most 65535 entries whatever the data
    // claims.
    ids->reserve(count);
    ids->push_back(id);
    size_t at = 6;
    while (at < bytes) {
        if (ids->size() >= MANIFEST_IDS_MAX)
            return false;
        const uint8_t b = data[at++];
        if (b < 254) {
            id += uint32_t(b) + 1;
        } else if (b == 254) {
            if (bytes - at < 2)
                return false;
            id += (uint32_t(data[at]) | uint32_t(data[at + 1]) << 8) + 255;
            at += 2;
        } else {
            if (bytes - at < 4)
                return false;
            uint32_t step;
            memcpy(&step, data + at, 4);
            id += step;
            at += 4;
        }
        ids->push_back(id);
    }
    return true;
}

std::vector<uint8_t> ManifestEncode(const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> out;
    if (ids.empty())
        return out;
    // The count saturates while every id is still written, which works because the decoder takes
    // it as a hint.
    const uint32_t count = ids.size() > 0xffff ? 0xffff : uint32_t(ids.size());
    out.push_back(uint8_t(count));
    out.push_back(uint8_t(count >> 8));
    for (unsigned i = 0; i < 4; ++i)
        out.push_back(uint8_t(ids[0] >> (8 * i)));
    for (size_t i = 1; i < ids.size(); ++i) {
        const uint32_t step = ids[i] - ids[i - 1];
        // The step picks the shortest form: 254 is the single byte 253, 255 becomes 254 with a u16
        // of 0, and 65790 is the last to fit the u16. A step of 0, from a repeated id, has no
        // short form and takes the five-byte one.
        if (step >= 1 && step <= 254) {
            out.push_back(uint8_t(step - 1));
        } else if (step >= 255 && step - 255 <= 0xffff) {
            out.push_back(254);
            out.push_back(uint8_t(step - 255));
            out.push_back(uint8_t((step - 255) >> 8));
        } else {
            out.push_back(255);
            for (unsigned k = 0; k < 4; ++k)
                out.push_back(uint8_t(step >> (8 * k)));
        }
    }
    return out;
}

void MissionManifestOnPhase(uint32_t phase) {
    MissionDownload& d = MissionCtx().download;
    if (phase >= MANIFEST_PHASE_NONE) {
        LogWrite(LOG_ERROR, "MissionCli: Invalid manifest phase %u; dropped", phase);
        return;
    }
    // Opening a phase again discards what it had gathered; the other phase keeps its data.
    d.phases[phase].clear();
    d.phase = phase;
}

void MissionManifestOnData(const uint8_t* data, uint32_t bytes) {
    MissionDownload& d = MissionCtx().download;
    if (d.phase >= MANIFEST_PHASE_NONE) {
        LogWrite(LOG_ERROR, "MissionCli: manifest data without a phase; dropped");
        return;
    }
    std::vector<uint8_t>& buffer = d.phases[d.phase];
    if (buffer.size() + bytes > MANIFEST_PHASE_MAX_BYTES) {
        LogWrite(LOG_ERROR, "MissionCli: manifest phase %u would pass %u bytes; the phase is dropped", d.phase,
                 MANIFEST_PHASE_MAX_BYTES);
        // With the phase closed, the rest of its data is refused too, so a truncated list is never
        // decoded as if it were whole.
        buffer.clear();
        d.phase = MANIFEST_PHASE_NONE;
        return;
    }
    buffer.insert(buffer.end(), data, data + bytes);
}

void MissionManifestOnBegin(uint32_t type, uint32_t mission, uint32_t version) {
    MissionCliContext& c = MissionCtx();
    MissionDownload& d = c.download;
    // The map kind comes from the context and the map id from the message. The type must be
    // checked before it indexes the table.
    if (c.map >= MISSION_MAPS || type >= MANIFEST_TYPES || mission >= MISSION_NONE) {
        LogWrite(LOG_ERROR, "MissionCli: manifest begin (type %u, map %u) with map kind %u; dropped", type, mission,
                 c.map);
        EmptyPhases(d);
        return;
    }
    const TypeRow& row = s_types[type];
    // Of the four rows, type 3 alone has the low-priority flag, so it is the one refused during a
    // loading screen.
    if ((row.flags & DOWNLOAD_FLAG_LOW_PRIORITY) && MissionSys().loadingScreen()) {
        EmptyPhases(d);
        return;
    }
    if (d.type != MANIFEST_TYPES) {
        const uint32_t running = s_types[d.type].rank;
        if (row.rank > running) {
            StopRunning(d);
        } else if (row.rank < running) {
            EmptyPhases(d);
            return;
        }
    }
    // Phase 1 lists files to download directly; phase 0 lists composites, which are handed to the
    // world's hook together with the download list.
    std::vector<uint32_t> downloads, composites;
    if (!ManifestDecode(d.phases[1].data(), d.phases[1].size(), &downloads) ||
        !ManifestDecode(d.phases[0].data(), d.phases[0].size(), &composites)) {
        LogWrite(LOG_ERROR, "MissionCli: manifest of map %u breaks its format; dropped", mission);
        EmptyPhases(d);
        d.phase = MANIFEST_PHASE_NONE;
        return;
    }
    const MissionCliWorld& w = MissionWorld();
    // Both hooks are optional and run before the skill scan and the request, so that ids they put
    // in the list are covered by both.
    if (type == 0 && c.map == MISSION_MAP_OUTPOST && w.compositeStandingFiles)
        w.compositeStandingFiles(&downloads);
    if (w.compositeFromFiles)
        w.compositeFromFiles(composites, &downloads);
    if (type != 2 && c.map == MISSION_MAP_GAME) {
        // Picks out the skill files for the later broadcast. They match against the set from
        // MissionBuildSkillFiles, and they add up over manifests until a type 0 completion
        // announces them.
        for (uint32_t id : downloads)
            if (c.skillFiles.count(id) && d.newSkillFiles.size() < MANIFEST_IDS_MAX)
                d.newSkillFiles.push_back(id);
    }
    // Set before the handler is registered, since MissionManifestOnDone learns from these fields
    // which manifest has finished.
    d.version = version;
    d.mission = mission;
    d.type = type;
    d.phase = MANIFEST_PHASE_NONE;
    MissionSys().requestFiles(uint32_t(downloads.size()), downloads.data(), row.flags);
    if (row.callback)
        MissionSys().callWhenDone(MissionManifestOnDone, row.list);
    EmptyPhases(d);
}

void MissionManifestOnDone() {
    MissionCliContext& c = MissionCtx();
    MissionDownload& d = c.download;
    if (d.type == 3) {
        MissionCacheMarkKnown(d.mission, d.version);
        MissionCacheSave();
        MissionCacheRequestStep();
    } else if (d.type == 0) {
        // For type 0 the version is recorded on game maps alone, but the done message below goes
        // to the server on every map kind.
        if (c.map == MISSION_MAP_GAME) {
            MissionCacheMarkKnown(d.mission, d.version);
            MissionCacheSave();
        }
        if (!d.newSkillFiles.empty()) {
            // The message points into the vector, which is cleared right after the broadcast, so a
            // receiver that needs the ids later must copy them.
            MissionMsgSkillFiles msg{uint32_t(d.newSkillFiles.size()), d.newSkillFiles.data()};
            MissionBroadcast(MISSION_MSG_SKILL_FILES, &msg);
            d.newSkillFiles.clear();
        }
        const uint32_t done = MISSION_CLI_MANIFEST_DONE;
        MissionSend(&done, 4);
    }
    d.type = MANIFEST_TYPES;
    d.mission = MISSION_NONE;
    d.version = 0;
}

void MissionManifestStop() {
    MissionDownload& d = MissionCtx().download;
    // With no manifest current this does nothing, so cancelAll does not touch other downloads.
    if (d.type != MANIFEST_TYPES)
        StopRunning(d);
}

void MissionBuildSkillFiles() {
    MissionCliContext& c = MissionCtx();
    if (c.skillFilesBuilt)
        return;
    c.skillFilesBuilt = true;
    for (uint32_t skill = 0; skill < SKILLS; ++skill) {
        const ConstSkillData* data = ConstSkillGetData(skill);
        uint32_t words[3];
        // Reads three 32-bit file ids from byte 140 (4 * 35) of the skill's record; a zero word
        // means no file. The work is done once per context, guarded by the flag.
        memcpy(words, reinterpret_cast<const uint8_t*>(data) + 4 * 35, sizeof(words));
        for (uint32_t id : words)
            if (id)
                c.skillFiles.insert(id);
    }
}

// Refers to the live state, which later manifest messages and completions change.
const MissionDownload& MissionCliGetDownload() {
    return MissionCtx().download;
}
