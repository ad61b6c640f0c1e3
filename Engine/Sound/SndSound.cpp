// Sound objects and voice selection: which sounds exist, which of them hold
// a device voice and which stay virtual (silent, keeping their timeline),
// and when a sound ends. The sound heap keeps the least important sound on
// top so that a full heap knows at once which sound to give up.
#include "Base/Rtl/Assert.h"
#include "Engine/Sound/SndInt.h"
#include "Engine/Sound/SndScript.h"

#include <algorithm>

namespace {

// Creates, starts, ranks and destroys the sound objects, and steps what changes while they play.
// SndCreateSound ties a sound to its source, handle and category and puts it in the heap;
// SndStartSound then gives it a voice, refuses it, or leaves a looping 3-D sound for
// SndSelectVoices to decide on. SndCheckOneSound finds sounds that have ended, and SndDestroySound
// undoes the links and counts before the delete. The lists and voice counters are one static
// object reached through Lists(); the device, listener and clock come from SndGetState().
constexpr unsigned SND_HEAP_LIMIT = 255;

struct SoundLists {
    TPriQ<CSoundImp, TPriQLink, SndPriorityOrder> heap;
    // Shares m_workLink with looping3d, so a sound can be in one of the two but not in both.
    // SndStartSound keeps to this: looping 3-D sounds go to looping3d, non-looping sounds go here,
    // and other looping sounds go to neither.
    TList<CSoundImp> checkList{LINK_OFFSET(CSoundImp, m_workLink)};
    TList<CSoundImp> looping3d{LINK_OFFSET(CSoundImp, m_workLink)};
    TList<CSoundImp> envelopes{LINK_OFFSET(CSoundImp, m_envLink)};
    uint32_t playing = 0;  // sounds holding a voice
    uint32_t streams = 0;  // streamed sounds holding a voice
};

SoundLists& Lists() {
    static SoundLists s_lists;
    return s_lists;
}

// Higher is more important. Looping wins over the type, so a looping effect gets 6 and outranks
// dialogue at 5. The important flag counts just for types without a rank of their own: an effect
// has 1, an important effect 2.
uint32_t SoundPriority(uint32_t flags) {
    if (flags & SND_FLAG_LOOPING)
        return 6;
    switch (flags & SND_FLAG_TYPE_MASK) {
        case SND_TYPE_DIALOGUE:
            return 5;
        case SND_TYPE_MUSIC:
            return 4;
        case SND_TYPE_INTERFACE:
            return 3;
        default:
            break;
    }
    if (flags & SND_FLAG_IMPORTANT)
        return 2;
    return (flags & SND_FLAG_TYPE_MASK) == SND_TYPE_EFFECTS ? 1 : 0;
}

float DistSq(const MathVec3& a, const MathVec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Squared, to be compared with m_distSq without a square root. With a factor of 40, a sound whose
// own range is 5 is heard up to 200 units away, returned as 40000. A sound without a range uses
// the value SndSet3dFactors worked out from the default range.
float AudibleDistSq(const CSoundImp* sound) {
    const SndState& state = SndGetState();
    if ((sound->m_info.flags & SND_FLAG_RANGE) && sound->m_info.range != 0.0f) {
        const float distance = state.maxDistanceFactor * sound->m_info.range;
        return distance * distance;
    }
    return state.audibleDistSq;
}

void ReleaseVoice(CSoundImp* sound) {
    // A second call finds no voice and leaves the counters alone, so each voice is taken off once.
    // The counts stay right as long as IsStreamed answers as it did in TakeVoice.
    if (!sound->m_voice)
        return;
    if (sound->IsStreamed())
        --Lists().streams;
    --Lists().playing;
    SndGetState().device->ReleaseSound(sound->m_voice);
    sound->m_voice = nullptr;
}

void MakeVirtual(CSoundImp* sound) {
    sound->m_virtual = true;
    if (sound->IsLinked())
        Lists().heap.PriQRemove(sound);
    // A streamed sound keeps its voice while virtual and stays in both counters. SndSelectVoices
    // therefore tests m_voice before it takes a new one.
    if (!sound->IsStreamed())
        ReleaseVoice(sound);
}

// deviceVolume holds the last computed volume, so an unchanged sum costs no device call. It is
// kept up to date without a voice too; PlayVoice computes it afresh when the sound gets one.
void SendVolume(CSoundImp* sound) {
    const int32_t volume = SndComputeVolume(sound);
    if (volume == sound->m_info.deviceVolume)
        return;
    sound->m_info.deviceVolume = volume;
    if (sound->m_voice)
        SndGetState().device->SetVolume(sound->m_voice, volume);
}

void PlayVoice(CSoundImp* sound) {
    SndState& state = SndGetState();
    sound->m_info.deviceVolume = SndComputeVolume(sound);
    if (sound->m_info.flags & SND_FLAG_3D) {
        SndComputeSoundEnvironment(sound);
        // Asks SndUpdate for a listener pass, so the new voice is placed and ranked soon and not
        // at the next timed refresh.
        state.listenerDirty = true;
    }
    state.device->Play(sound->m_info, sound->m_source->SourceGetFormat(), sound->m_voice);
}

// Counterpart of ReleaseVoice. The counters rise after the source has delivered a voice, so a
// failed attempt leaves nothing to undo.
bool TakeVoice(CSoundImp* sound) {
    sound->m_voice = sound->m_source->SourceVoiceFor(sound);
    if (!sound->m_voice)
        return false;
    ++Lists().playing;
    if (sound->IsStreamed())
        ++Lists().streams;
    return true;
}

// Moves the envelope on by ms and returns its value there, going straight from key to key. With
// keys 0 at time 0 and -600 at time 1000, an elapsed time of 250 gives -150. Reaching the last key
// clears active and returns that key's value. The index just moves forward, so keys that share a
// time are passed together and the last of them counts.
template <class V>
V EnvelopeValue(SndEnvelope<V>* env, uint32_t ms) {
    ASSERTMSG(!env->keys.empty(), "m_keys.Count()");
    env->elapsed += ms;
    while (env->index + 1 < env->keys.size() && env->elapsed >= env->keys[env->index + 1].time)
        ++env->index;
    if (env->index + 1 >= env->keys.size()) {
        env->active = false;
        return env->keys.back().value;
    }
    // Keys come from scripts: a first key after the start, or a key earlier
    // than the one before it, holds the nearer key's value instead of
    // reaching far outside the keys' values.
    const auto& a = env->keys[env->index];
    const auto& b = env->keys[env->index + 1];
    // Signed and 64 bits wide: 100 ms into an envelope whose first key is at 400 gives -300, where
    // unsigned arithmetic would give a huge number.
    const int64_t into = int64_t(env->elapsed) - int64_t(a.time);
    const int64_t span = int64_t(b.time) - int64_t(a.time);
    if (into <= 0)
        return a.value;
    if (span <= 0)
        return b.value;
    const double t = std::min(double(into) / double(span), 1.0);
    return V(double(a.value) + (double(b.value) - double(a.value)) * t);
}

}  // namespace

float SndEnvelopeStep(SndEnvelope<float>* env, uint32_t ms) {
    return EnvelopeValue(env, ms);
}

int32_t SndEnvelopeStep(SndEnvelope<int32_t>* env, uint32_t ms) {
    return EnvelopeValue(env, ms);
}

CSoundHandle::~CSoundHandle() {
    CSoundImp* sound = m_sound;
    if (!sound)
        return;
    // Both pointers are cut first, so SndDestroySound does not write into the handle being
    // destroyed. A looping or scripted sound then ends with its handle, while a plain one-shot
    // plays on until SndCheckOneSound finds it finished.
    m_sound = nullptr;
    sound->m_handle = nullptr;
    if (sound->HasScript() || (sound->m_info.flags & SND_FLAG_LOOPING))
        SndDestroySound(sound);
}

CSoundImp::~CSoundImp() = default;

// The new sound has no voice yet and is already in the heap, so SndStartSound counts it there. The
// info is copied, and defaults and envelope start values go into that copy.
CSoundImp* SndCreateSound(CSndSource* source, CSoundHandle* handle, const SndPlayInfo& info) {
    auto* sound = new CSoundImp;
    sound->m_source = source;
    source->SourceAddSound(sound);
    sound->m_handle = handle;
    if (handle)
        handle->m_sound = sound;
    sound->m_info = info;
    SndPlayInfo& own = sound->m_info;
    if (!(own.flags & SND_FLAG_CATEGORY)) {
        own.categoryKey = SndDefaultCategory();
        own.flags |= SND_FLAG_CATEGORY;
    }
    if (!(own.flags & SND_FLAG_VOLUME))
        own.volume = 0;
    const bool envelopes = own.flags & (SND_FLAG_VOLUME_ENV | SND_FLAG_FREQUENCY_ENV | SND_FLAG_PAN_ENV);
    if (envelopes) {
        Lists().envelopes.LinkTail(sound);
        if ((own.flags & SND_FLAG_VOLUME_ENV) && !own.volumeEnv.keys.empty()) {
            own.volumeEnv.active = true;
            own.volume = SndEnvelopeStep(&own.volumeEnv, 0);
            // The step by 0 reads the start value but clears active if the last key is already
            // reached, as with a single key. Setting it again leaves the end of the envelope to
            // SndStepEnvelopes. The same holds for the other two envelopes.
            own.volumeEnv.active = true;
        }
        if ((own.flags & SND_FLAG_FREQUENCY_ENV) && !own.frequencyEnv.keys.empty()) {
            own.frequencyEnv.active = true;
            own.frequency = SndEnvelopeStep(&own.frequencyEnv, 0);
            own.frequencyEnv.active = true;
        }
        if ((own.flags & SND_FLAG_PAN_ENV) && !own.panEnv.keys.empty()) {
            own.panEnv.active = true;
            own.pan = SndEnvelopeStep(&own.panEnv, 0);
            own.panEnv.active = true;
        }
    }
    sound->m_category = SndGetCategory(own.categoryKey);
    // A sound without type bits takes the type of its category. This must come before the priority
    // below, which is worked out from these flags.
    if (!(own.flags & SND_FLAG_TYPE_MASK))
        own.flags |= uint32_t(sound->m_category->GetSoundType()) & SND_FLAG_TYPE_MASK;
    own.deviceVolume = SndComputeVolume(sound);
    sound->PriQLinkSetPriority(SoundPriority(own.flags));
    Lists().heap.PriQAdd(sound);
    return sound;
}

void SndRemoveFromHeap(CSoundImp* sound) {
    if (sound->IsLinked())
        Lists().heap.PriQRemove(sound);
}

bool SndSoundIsAudible(CSoundImp* sound) {
    if (!(sound->m_info.flags & SND_FLAG_3D)) {
        sound->m_distSq = 0.0f;
        return true;
    }
    // The distance is kept as well as compared: SndSelectVoices sorts by it. A sound exactly at
    // the limit counts as out of range.
    sound->m_distSq = DistSq(sound->m_info.position, SndGetState().listenerPos);
    return sound->m_distSq < AudibleDistSq(sound);
}

// False means the sound did not start. It is not destroyed here and is still in the heap, so the
// caller has to dispose of it. True does not promise a voice, since a looping 3-D sound may start
// out virtual.
bool SndStartSound(CSoundImp* sound) {
    SndState& state = SndGetState();
    SoundLists& lists = Lists();
    SndPlayInfo& info = sound->m_info;
    sound->m_startTime = sound->m_lastEnvTime = sound->m_lastFilterTime = state.now;

    // A source with more than one channel is played as a plain sound; OpenAL places just mono
    // sound in space. The flags must go before the 3-D tests below.
    if ((info.flags & (SND_FLAG_3D | SND_FLAG_MOVING)) && sound->m_source->SourceGetFormat().nChannels > 1)
        info.flags &= ~(SND_FLAG_3D | SND_FLAG_MOVING);
    if (sound->m_source->SourceIsStreamed())
        info.flags |= SND_FLAG_STREAMING;

    if ((info.flags & SND_FLAG_3D) && (info.flags & SND_FLAG_LOOPING)) {
        lists.looping3d.LinkTail(sound);
        // SndSelectVoices gives the voice later, when the sound is in range and among the nearest
        // of its category. Such a sound skips the heap and category limits below and is not marked
        // as counted.
        if (!sound->HasScript())
            MakeVirtual(sound);
        return true;
    }
    // A one-shot out of range is dropped for good, but a streamed one starts at any distance.
    if ((info.flags & SND_FLAG_3D) && !sound->IsStreamed() && !SndSoundIsAudible(sound))
        return false;
    // The count includes this sound, so the test first holds with 256 in the heap. The top must be
    // strictly less important to give way: a dialogue line at 5 pushes out an effect at 1, but a
    // further effect at 1 is refused.
    if (lists.heap.Count() > SND_HEAP_LIMIT) {
        CSoundImp* top = lists.heap.Top();
        if (top == sound || top->GetPriority() >= sound->GetPriority())
            return false;
        SndDestroySound(top);
    }
    // Tested after the victim above is gone, since destroying it may have lowered this count. A
    // negative limit is taken as 0; cast directly, it would turn into a huge unsigned limit.
    if (sound->m_category->GetNumPlaying() >= uint32_t(std::max(0, sound->m_category->GetMaxSounds())))
        return false;
    if (!TakeVoice(sound))
        return false;
    // Records that AddPlaying was called, so that SndDestroySound calls RemovePlaying for exactly
    // these sounds.
    info.flags |= SND_FLAG_COUNTED;
    sound->m_category->AddPlaying();
    if (!(info.flags & SND_FLAG_LOOPING))
        lists.checkList.LinkTail(sound);
    PlayVoice(sound);
    return true;
}

void SndDestroySound(CSoundImp* sound) {
    SoundLists& lists = Lists();
    // Cutting the handle makes SndIsPlaying false from here on and keeps the handle's destructor
    // from destroying this sound a second time.
    if (sound->m_handle) {
        sound->m_handle->m_sound = nullptr;
        sound->m_handle = nullptr;
    }
    ReleaseVoice(sound);
    if (sound->m_source) {
        sound->m_source->SourceRemoveSound(sound);
        sound->m_source = nullptr;
    }
    sound->m_scriptLink.Unlink();
    sound->m_envSourceLink.Unlink();
    if (sound->m_script) {
        // Closing the context closes its children, which may destroy other
        // sounds; this one is out of every list by then but the heap.
        auto* context = static_cast<HSndScriptContext>(sound->m_script);
        // Cleared before the close, so code reached from there no longer finds a script on this
        // sound.
        sound->m_script = nullptr;
        SndCloseScriptContext(context);
    }
    if (sound->m_info.flags & SND_FLAG_COUNTED)
        sound->m_category->RemovePlaying();
    sound->m_workLink.Unlink();
    sound->m_envLink.Unlink();
    // A virtual sound has already left the heap, hence the test.
    if (sound->IsLinked())
        lists.heap.PriQRemove(sound);
    delete sound;
}

void SndDestroyAll() {
    SndDestroyScriptSounds();
    SndDestroyAllButScripts();
}

// Does not look at scripts: a scripted sound still in these lists goes too, along with its
// context. SndDestroyAll and Reinitialise therefore deal with the scripts first.
void SndDestroyAllButScripts() {
    SoundLists& lists = Lists();
    // Takes the top afresh each time, because destroying one sound can destroy others and a
    // remembered neighbour might be gone.
    while (CSoundImp* sound = lists.heap.Top())
        SndDestroySound(sound);
    while (CSoundImp* sound = lists.looping3d.Head())
        SndDestroySound(sound);
    while (CSoundImp* sound = lists.checkList.Head())
        SndDestroySound(sound);
}

// Calls fn once for each sound in the heap or in looping3d; the IsLinked test keeps a sound that
// is in both from being visited twice. The heap is walked by index, so fn must not add, remove or
// destroy sounds.
static void ForEachSound(void (*fn)(CSoundImp*, uintptr_t), uintptr_t arg) {
    SoundLists& lists = Lists();
    for (unsigned i = 0; i < lists.heap.Count(); ++i)
        fn(lists.heap.At(i), arg);
    // Virtual looping 3-D sounds are out of the heap but keep their volume.
    for (CSoundImp* sound = lists.looping3d.Head(); sound; sound = sound->m_workLink.Next())
        if (!sound->IsLinked())
            fn(sound, arg);
}

void SndFadeOutAll(uint32_t ms) {
    ForEachSound(
        [](CSoundImp* sound, uintptr_t fadeMs) {
            SndState& st = SndGetState();
            if (!sound->m_voice)
                return;
            // SndStopAll destroys the sounds right after this. The extra reference keeps the voice
            // alive for the length of the fade. The hook is called untested here; SndStopAll
            // checks that it is set.
            st.device->AddRefSound(sound->m_voice);
            st.hooks.fadeOut(sound->m_voice, sound->m_info.deviceVolume, uint32_t(fadeMs));
        },
        ms);
}

void SndRefreshVoiceEnvironments() {
    SndState& state = SndGetState();
    if (state.occlusionFade.fading)
        SndFadeStep(&state.occlusionFade, state.now);
    state.occlusionTests = 0;
    ForEachSound(
        [](CSoundImp* sound, uintptr_t) {
            if (sound->m_voice)
                SndComputeSoundEnvironment(sound);
        },
        0);
}

// Shares out voices among the looping 3-D sounds. Within each category the nearest audible ones
// are kept up to the limit and the rest go virtual: with a limit of 2 and squared distances 9, 25
// and 100, the third loses its voice.
void SndSelectVoices() {
    SoundLists& lists = Lists();
    std::vector<CSoundImp*> audible;
    for (CSoundImp* sound = lists.looping3d.Head(); sound; sound = sound->m_workLink.Next()) {
        if (SndSoundIsAudible(sound))
            audible.push_back(sound);
        else if (!sound->HasScript() && !sound->m_virtual)
            MakeVirtual(sound);
    }
    // Puts each category in one run with its nearest sounds first, which the counting loop relies
    // on. Equal distances keep their list order.
    std::stable_sort(audible.begin(), audible.end(), [](const CSoundImp* a, const CSoundImp* b) {
        if (a->m_info.categoryKey != b->m_info.categoryKey)
            return a->m_info.categoryKey < b->m_info.categoryKey;
        return a->m_distSq < b->m_distSq;
    });
    uint32_t category = 0;
    int32_t count = 0;
    for (size_t i = 0; i < audible.size(); ++i) {
        CSoundImp* sound = audible[i];
        if (i == 0 || sound->m_info.categoryKey != category) {
            category = sound->m_info.categoryKey;
            count = 0;
        }
        if (count < sound->m_category->GetMaxSounds()) {
            // Scripted sounds and those already real use up a place too, though nothing is changed
            // on them.
            ++count;
            if (sound->HasScript() || !sound->m_virtual)
                continue;
            sound->m_virtual = false;
            lists.heap.PriQAdd(sound);
            if (!sound->m_voice && TakeVoice(sound)) {
                // The environment starts from the default again and not from what it was before
                // the sound went virtual.
                sound->m_env = SndDefaultSoundEnvironment();
                PlayVoice(sound);
            }
        } else if (!sound->HasScript() && !sound->m_virtual) {
            MakeVirtual(sound);
        }
    }
}

// Destroys ended sounds from the head of the list until it meets one that lives on, so a call
// looks at no more than one living sound and the cost is spread over frames.
void SndCheckOneSound() {
    SndState& state = SndGetState();
    SoundLists& lists = Lists();
    while (CSoundImp* sound = lists.checkList.Head()) {
        bool ended;
        // A timed sound ends by the clock, whether or not it has a voice. The subtraction survives
        // a wrap of the millisecond clock: a start at 0xFFFFFFF0 and a present time of 0x10 give
        // 32.
        if (sound->m_info.flags & SND_FLAG_TIMED)
            ended = int32_t(state.now - sound->m_startTime) >= int32_t(sound->m_info.duration);
        else
            ended = !sound->m_virtual && !sound->HasScript() &&
                    (!sound->m_voice || !state.device->IsPlaying(sound->m_voice));
        if (ended) {
            SndDestroySound(sound);
            continue;
        }
        // Round robin: the first sound still playing waits at the end.
        sound->m_workLink.Unlink();
        lists.checkList.LinkTail(sound);
        return;
    }
}

void SndStepEnvelopes() {
    SndState& state = SndGetState();
    SoundLists& lists = Lists();
    for (CSoundImp* sound = lists.envelopes.Head(); sound;) {
        // Fetched first, because a finished sound is unlinked below and loses its place in the
        // list.
        CSoundImp* next = sound->m_envLink.Next();
        const uint32_t elapsed = state.now - sound->m_lastEnvTime;
        // m_lastEnvTime is left alone here, so a sound without a voice makes up the whole missed
        // time in one step once it has a voice again.
        if (!sound->m_voice || elapsed < state.row.volumeStepMs) {
            sound = next;
            continue;
        }
        sound->m_lastEnvTime = state.now;
        SndPlayInfo& info = sound->m_info;
        if (info.volumeEnv.active) {
            const int32_t volume = SndEnvelopeStep(&info.volumeEnv, elapsed);
            if (volume != info.volume) {
                info.volume = volume;
                SendVolume(sound);
            }
        }
        if (info.frequencyEnv.active) {
            // The value is a ratio to the source's own rate: 0.5 on a 44100 Hz source sets 22050.
            const float ratio = SndEnvelopeStep(&info.frequencyEnv, elapsed);
            if (ratio != info.frequency) {
                info.frequency = ratio;
                state.device->SetFrequency(sound->m_voice,
                                           uint32_t(ratio * float(sound->m_source->SourceGetFormat().nSamplesPerSec)));
            }
        }
        if (info.panEnv.active) {
            const float pan = SndEnvelopeStep(&info.panEnv, elapsed);
            if (pan != info.pan) {
                info.pan = pan;
                state.device->SetPan(sound->m_voice, pan);
            }
        }
        if (!info.volumeEnv.active && !info.frequencyEnv.active && !info.panEnv.active)
            sound->m_envLink.Unlink();
        sound = next;
    }
}

void SndUpdateTypeVolume(unsigned type) {
    ForEachSound(
        [](CSoundImp* sound, uintptr_t t) {
            if (sound->GetType() == t)
                SendVolume(sound);
        },
        type);
}

void SndUpdateAllVolumes() {
    ForEachSound([](CSoundImp* sound, uintptr_t) { SendVolume(sound); }, 0);
}

void SndSoundSetUserVolume(CSoundImp* sound, float volume) {
    // Kept apart from info.volume, so a volume envelope does not overwrite what the user set;
    // SndComputeVolume adds the two.
    sound->m_info.userVolume = SndVolumeToMb(volume);
    SendVolume(sound);
}

bool SndSoundSetPosition(CSoundImp* sound, const MathVec3& position) {
    if (!(sound->m_info.flags & SND_FLAG_MOVING))
        return true;
    SndState& state = SndGetState();
    // Small moves are dropped without being stored. Distance is measured from the last accepted
    // position, so a slow drift still gets through once it adds up.
    if (DistSq(position, sound->m_info.position) < state.row.moveThresholdSq)
        return true;
    sound->m_info.position = position;
    state.listenerDirty = true;
    if (sound->m_voice)
        state.device->SetSoundPosition(sound->m_voice, position);
    return true;
}

unsigned SndHeapCount() {
    return Lists().heap.Count();
}

// Counts by walking the list and includes virtual sounds.
unsigned SndLoopingCount() {
    unsigned count = 0;
    for (CSoundImp* sound = Lists().looping3d.Head(); sound; sound = sound->m_workLink.Next())
        ++count;
    return count;
}

// Includes streamed sounds; callers that want the others subtract SndStreamCount.
uint32_t SndPlayingCount() {
    return Lists().playing;
}

uint32_t SndStreamCount() {
    return Lists().streams;
}
