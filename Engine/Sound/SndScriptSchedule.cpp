// Sounds that run scripts: a script sound holds no voice of its own; its
// context plays the children. The schedule runs each script when its wake
// time has come, on the game thread inside the frame step.
#include "Base/Rtl/Assert.h"
#include "Engine/Sound/SndInt.h"
#include "Engine/Sound/SndScript.h"

#include <vector>

namespace {

TList<CSoundImp>& Schedule() {
    static TList<CSoundImp> s_schedule{LINK_OFFSET(CSoundImp, m_scriptLink)};
    return s_schedule;
}

HSndScriptContext ContextOf(const CSoundImp* sound) {
    return static_cast<HSndScriptContext>(sound->m_script);
}

// The scheduled sound that is due earliest, or null when none is due.
CSoundImp* NextDue(uint32_t now) {
    CSoundImp* best = nullptr;
    for (CSoundImp* sound = Schedule().Head(); sound; sound = sound->m_scriptLink.Next()) {
        if (int32_t(now - sound->m_wakeTime) < 0)
            continue;
        if (!best || int32_t(sound->m_wakeTime - best->m_wakeTime) < 0)
            best = sound;
    }
    return best;
}

}  // namespace

bool SndAttachScript(CSoundImp* sound, void* code) {
    ASSERTMSG(!sound->m_voice, "!m_buffer");
    ASSERTMSG(!sound->m_script, "!m_context");
    const SndPlayInfo& info = sound->m_info;
    HSndScriptContext context =
        SndCreateScriptContext(static_cast<HSndScriptCode>(code), info.position, info.range, info.flags);
    if (!context)
        return false;
    sound->m_script = context;
    for (const auto& [key, value] : sound->m_pendingScriptValues)
        SndScriptSetLocal(context, key, value);
    sound->m_pendingScriptValues.clear();
    SndRemoveFromHeap(sound);
    sound->m_startTime = sound->m_wakeTime = SndGetState().now;
    Schedule().LinkTail(sound);
    return true;
}

void SndRunScripts() {
    const uint32_t now = SndGetState().now;
    // A run may start or end other script sounds, so the earliest due sound
    // is looked for again after each one; a sound that runs gets a wake time
    // in the future (or ends), so the loop ends.
    while (CSoundImp* sound = NextDue(now)) {
        const uint32_t delay = SndRunScript(ContextOf(sound));
        // A script that signalled announces its reverb preset.
        if (SndScriptTakeSignal(ContextOf(sound)))
            SndAddEnvironmentSource(sound);
        if (!delay) {
            SndDestroySound(sound);
            continue;
        }
        sound->m_wakeTime = now + delay;
    }
}

void SndResetScripts() {
    // Closing a script's children may end child scripts further on in the
    // schedule: each sound is looked up again before it is reset.
    std::vector<CSoundImp*> sounds;
    for (CSoundImp* sound = Schedule().Head(); sound; sound = sound->m_scriptLink.Next())
        sounds.push_back(sound);
    for (CSoundImp* sound : sounds) {
        bool scheduled = false;
        for (CSoundImp* s = Schedule().Head(); s && !scheduled; s = s->m_scriptLink.Next())
            scheduled = s == sound;
        if (scheduled) {
            SndResetScript(ContextOf(sound));
            sound->m_wakeTime = SndGetState().now;
        }
    }
}

void SndDestroyScriptSounds() {
    while (CSoundImp* sound = Schedule().Head())
        SndDestroySound(sound);
}

unsigned SndScheduledScriptCount() {
    unsigned count = 0;
    for (CSoundImp* sound = Schedule().Head(); sound; sound = sound->m_scriptLink.Next())
        ++count;
    return count;
}
