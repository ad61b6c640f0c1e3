// Cinematic playback: keys, timed events and the camera.
#include "Game/Cinematic/CiPlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Services/PostProc/PostProcSettings.h"
#include "Game/Cinematic/CiCommand.h"
#include "Game/Cinematic/CiWorld.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float TWO_PI = 6.28318531f;
constexpr float FOV_MIN = 0.5235988f;        // 30 degrees
constexpr float FOV_KEY_MAX = 3.1415927f;    // 180 degrees: a key's value above it is no view
constexpr float FOV_CAMERA_MAX = 2.3561945f; // 135 degrees
constexpr uint32_t TEXT_SPOKEN_LINE = 754;
// Both lines of a spoken pair are broadcast with this duration, the first from ShowSpoken and the
// second from OnSoundCallback.
constexpr uint32_t SECOND_LINE_MS = 10000;

// Without a game camera the cinematic starts from this view of its look-at
// point: from the side and a little above.
constexpr CineAngle DEFAULT_ANGLE = {500.0f, 0.0f, 0.35f, 0};

// A colour with its alpha and a mode. Fade-outs pass on all of it; the colour tint of statement 86
// takes r, g and b alone.
struct Preset {
    uint8_t r, g, b, a;
    uint32_t mode;
};
constexpr Preset PRESETS[] = {
    {0, 0, 0, 255, 7},   {0, 24, 3, 140, 7},   {0, 0, 0, 85, 7},        {40, 140, 255, 35, 4},
    {0, 5, 30, 70, 7},   {255, 85, 0, 20, 4},  {240, 0, 80, 90, 4},     {94, 38, 18, 255, 7},
    {255, 255, 255, 240, 4}, {255, 255, 255, 255, 4},
};
constexpr Preset OPAQUE_BLACK = {0, 0, 0, 255, 7};

// The index comes straight from a script byte, so one past the table falls back to opaque black
// instead of reading outside the array.
const Preset& PresetOf(uint32_t index) {
    return index < sizeof(PRESETS) / sizeof(PRESETS[0]) ? PRESETS[index] : OPAQUE_BLACK;
}

// Sound types of the four volume categories a script may fade.
constexpr unsigned CATEGORY_TYPES[CINE_SOUND_CATEGORIES] = {SND_TYPE_BACKGROUND, SND_TYPE_EFFECTS, SND_TYPE_MUSIC,
                                                            SND_TYPE_DIALOGUE};

// An angle into -pi..pi the way whole degrees are brought there.
float WrapAngle(float a) {
    a = std::fmod(a, TWO_PI);
    if (a > PI)
        a -= TWO_PI;
    else if (a < -PI)
        a += TWO_PI;
    return a;
}

float F(uint32_t slot) {
    return CineSlotFloat(slot);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The interpolation fraction between the current key and the next, eased
// by the next key's flags.
float Fraction(float now, float from, float to, uint32_t nextFlags) {
    // Two keys at the same time would divide by zero; they count as arrived, with fraction 1.
    // Halfway between two keys t is 0.5, which ease-in turns into 0.125 (a slow start) and
    // ease-out into about 0.794 (a fast start).
    float t = to == from ? 1.0f : (now - from) / (to - from);
    if (nextFlags & CINE_KEY_EASE_IN)
        t = t * t * t;
    else if (nextFlags & CINE_KEY_EASE_OUT)
        t = std::pow(t, 0.333f);
    return t;
}

bool IsFinite(const MathVec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

const char16_t* PoolString(const CineScript* script, uint32_t offset) {
    // Offsets come from the script or its actor entries, so one at or past the pool's end gives
    // null.
    return offset < script->strings.size() ? &script->strings[offset] : nullptr;
}

// A coded string from the script's pool, or null (with a log line) when the
// server's words are not a valid coded string.
TextCodedString PoolCoded(const CineScript* script, uint32_t offset) {
    const char16_t* text = PoolString(script, offset);
    if (!text || !TextValidateCoded(text)) {
        LogWrite(LOG_ERROR, "Cinematic: invalid coded text at %u dropped", offset);
        return nullptr;
    }
    return text;
}

}  // namespace

// Turns a script's flag byte into key flags. Zero means a cut: the key takes effect at its time
// with no movement towards it. Any other value interpolates. Bits 2 and 4 choose the yaw direction
// for angle keys, and bits 8 and 16 the easing. For an angle key, 10 (2 + 8) gives interpolate,
// yaw down and ease in; a value of 1 gives plain interpolation.
uint32_t CineKeyFlags(uint32_t flagByte, bool angleKey) {
    if (!flagByte)
        return 0;
    uint32_t flags = CINE_KEY_INTERPOLATE;
    if (angleKey) {
        const uint32_t rotation = flagByte & 6;
        if (rotation == 2)
            flags |= CINE_KEY_YAW_DOWN;
        else if (rotation == 4 || rotation == 6)
            flags |= CINE_KEY_YAW_UP;
    }
    const uint32_t easing = flagByte & 0x18;
    // Only the exact value 8 eases in; 16 and 24 both ease out.
    if (easing == 8)
        flags |= CINE_KEY_EASE_IN;
    else if (easing)
        flags |= CINE_KEY_EASE_OUT;
    return flags;
}

// The sound system is handed this object's address as a plain integer, so the object must stay at
// that address until the destructor unregisters the callback.
CinePlayback::CinePlayback(const CineScript* script) : m_script(script) {
    SndSetValue(CINE_SOUND_VALUE_KEY, 1);
    SndRegisterCallback(OnSoundCallback, CINE_SOUND_CALLBACK_KEY, reinterpret_cast<uintptr_t>(this));
}

// Undoes what playback left behind in the sound system, the actors and the post-processing. It
// reads m_script, so the script must outlive the playback. The volumes saved by Start are not put
// back here; RestoreVolumes does that.
CinePlayback::~CinePlayback() {
    const CineWorldApi& world = CineGetWorldApi();
    // Agents let go of their lip-sync sounds before those same sounds are stopped below.
    for (uint32_t agent : m_lipSyncAgents)
        if (world.avCharReleaseLipSyncSound)
            world.avCharReleaseLipSyncSound(agent);
    for (HSound sound : m_sounds)
        SndStop(sound, 500);
    SndSetValue(CINE_SOUND_VALUE_KEY, 0);
    SndUnregisterCallback(CINE_SOUND_CALLBACK_KEY);
    // Statement 37 may have left an actor partly faded; 1.0 is its 100 percent. Tokens whose actor
    // cannot be found are passed over.
    for (uint32_t token : m_script->actorTokens) {
        uint32_t agent;
        if (ActorAgent(token, &agent) && world.avCharSetFade)
            world.avCharSetFade(agent, 1.0f, 0);
    }
    PostProcSetBlendTime(0.0f);
    for (unsigned type = 0; type < SND_NUM_TYPES; ++type)
        SndFadeType(type, 1.0f, 250);
}

void CinePlayback::Start() {
    m_flags |= CINE_FLAG_PLAYING;
    // The volumes are saved before any statement can change them, and fades still in effect are
    // brought to full at once, so that the script starts from a known level.
    for (unsigned type = 0; type < SND_NUM_TYPES; ++type) {
        m_savedVolumes[type] = SndGetTypeVolume(type);
        SndFadeType(type, 1.0f, 0);
    }
    // The start values must be read before they are copied into the current view. They are kept as
    // well, because statements 24, 26 and 32 and SkipToEnd return to them.
    ReadCamera();
    m_angle = m_startAngle;
    m_lookAt = m_startLookAt;
    m_fov = CINE_DEFAULT_FOV;
}

void CinePlayback::RestoreVolumes() {
    // The flag is set by statement 13. Without it nothing is touched, so a volume changed
    // elsewhere while the cinematic ran is not overwritten by the saved one.
    if (!(m_flags & CINE_FLAG_VOLUMES_CHANGED))
        return;
    for (unsigned type = 0; type < SND_NUM_TYPES; ++type) {
        SndSetTypeVolume(type, m_savedVolumes[type]);
        SndFadeType(type, 1.0f, 0);
    }
}

// Takes the game camera's view as the start values. Without a camera (the
// query comes back at infinity) or with one looking straight down, the
// cinematic starts from a set view of the look-at point (or the origin).
void CinePlayback::ReadCamera() {
    // Infinity marks an unanswered query: if nobody handles the broadcast, the values stay
    // infinite and the IsFinite tests below choose the defaults. The query lives on the stack and
    // is read right after the broadcast, so it has to be filled in during that call.
    const float inf = std::numeric_limits<float>::infinity();
    CineCameraQuery query{{inf, inf, inf}, {inf, inf, inf}, inf};
    FrameBroadcast(UI_MSG_CAMERA_QUERY, &query, nullptr);
    m_startFov = CINE_DEFAULT_FOV;
    // The look-at is judged by itself, so a usable one is kept even when the position is missing
    // and the default angle applies.
    m_startLookAt = IsFinite(query.lookAt) ? query.lookAt : MathVec3{0.0f, 0.0f, 0.0f};
    m_startAngle = DEFAULT_ANGLE;
    if (!IsFinite(query.position) || !IsFinite(query.lookAt))
        return;
    const MathVec3 v{query.position.x - query.lookAt.x, query.position.y - query.lookAt.y,
                     query.position.z - query.lookAt.z};
    // Directly above or below the look-at point there is no horizontal direction to take a yaw
    // from. The test also catches a camera exactly on the point, where the distance would be 0 and
    // the divisions below would fail.
    if (v.x == 0.0f && v.y == 0.0f)
        return;
    // Converts the offset to distance, pitch and yaw, the reverse of what Update does. Up is
    // negative z, hence the minus sign. An offset of (300, 0, -400) gives distance 500, pitch
    // asin(0.8) = 0.927 and yaw 0.
    const float distance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    m_startAngle.distance = distance;
    m_startAngle.pitch = WrapAngle(std::asin(-v.z / distance));
    m_startAngle.yaw = WrapAngle(std::atan2(v.y / distance, v.x / distance));
    m_startAngle.mode = 0;
}

// Adds a camera key unless its list is full; false when it was dropped.
namespace {

template <class Keys, class Key>
bool PushKey(Keys* keys, const Key& key) {
    // The queue of timed events has the same limit, checked in AddTimed.
    if (keys->size() >= CINE_MAX_TIMED_EVENTS)
        return false;
    keys->push_back(key);
    return true;
}

}  // namespace

// Queues a track's statements: camera statements become keys in three lists, the others timed
// events. Event times count from the track's start, so the current time is added; a track played
// at 12.5 s with an event at 2 s has it due at 14.5 s. Nothing takes effect here, as Update does
// the work when the times come.
void CinePlayback::PlayTrack(uint32_t track) {
    // The track number comes from the server and indexes the vector below, so it is checked first.
    if (track >= m_script->tracks.size()) {
        LogWrite(LOG_ERROR, "Cinematic: track %u beyond the script's %zu ignored", track, m_script->tracks.size());
        return;
    }
    // Track 1 restarts the clock and takes the game camera's view anew. This has to come before
    // the keys are made, since they are stamped with m_time and begin from the current view.
    if (track == 1) {
        m_time = 0.0f;
        ReadCamera();
        m_angle = m_startAngle;
        m_lookAt = m_startLookAt;
        m_startFov = CINE_DEFAULT_FOV;
        m_fov = CINE_DEFAULT_FOV;
        m_flags |= CINE_FLAG_CAMERA_TAKEN;
    }
    // Counts dropped keys so that a full list is logged once per track instead of once per key.
    size_t dropped = 0;
    // A key holding the present view is put ahead of the track's own keys, so that a first key
    // that interpolates has something to move from. The look-at key is marked resolved because its
    // point is given directly and its token 0 names nothing. Track 0 adds no such keys, so by
    // itself it leaves the camera alone.
    if (track != 0) {
        dropped += !PushKey(&m_angles, CineAngleKey{m_time, 23, 0, m_angle});
        dropped += !PushKey(&m_fovs, CineFovKey{m_time, 25, 0, m_fov, 0});
        dropped += !PushKey(&m_lookAts, CineLookAtKey{m_time, 30, CINE_KEY_RESOLVED, 0, 0, 0, m_lookAt});
    }
    const CineTrack& range = m_script->tracks[track];
    for (uint32_t i = 0; i < range.eventCount; ++i) {
        const CineEvent& e = m_script->events[range.firstEvent + i];
        const float time = e.time + m_time;
        const uint32_t* s = e.slots;
        switch (e.statement) {
            case 23:
            case 24:
                // The slots are distance, yaw, pitch and the flag byte. Statement 24 stores the
                // flag byte alone; its angle is filled in from the start view when UpdateAngle
                // reaches it.
                dropped += !PushKey(&m_angles, CineAngleKey{time, e.statement, CineKeyFlags(s[3], true),
                                                            CineAngle{F(s[0]), F(s[1]), F(s[2]), s[3]}});
                break;
            case 25:
            case 26:
                dropped += !PushKey(&m_fovs, CineFovKey{time, e.statement, CineKeyFlags(s[1], false), F(s[0]), s[1]});
                break;
            case 29:
            case 30:
            case 31:
            case 32:
            case 33: {
                // Statement 29 keeps looking up its actor while the camera moves towards it.
                // Statement 33 ignores flag bytes: it cuts to the actor and holds, following it
                // from frame to frame.
                uint32_t flags = CineKeyFlags(s[1], false);
                if (e.statement == 29)
                    flags |= CINE_KEY_RERESOLVE;
                else if (e.statement == 33)
                    flags = CINE_KEY_HOLD | CINE_KEY_RERESOLVE;
                // The point stays empty until UpdateLookAt calls Resolve, because an actor may
                // move between now and the key's time.
                dropped += !PushKey(&m_lookAts, CineLookAtKey{time, e.statement, flags, s[0], s[1], s[2], {}});
                break;
            }
            case 1: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
            case 19: case 20: case 21: case 22: case 27: case 28: case 34: case 37: case 40: case 41:
            case 44: case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57: case 58:
            case 76: case 82: case 83: case 84: case 85: case 86: case 89: case 90:
                // Statement 1 has no action in RunTimed, yet it is queued like the rest: while it
                // waits, the queue is not empty, which lets a script keep a cinematic running up
                // to a given time.
                AddTimed(CineTimedEvent{time, e.statement, e.loopGroup, {s[0], s[1], s[2]}}, false);
                break;
            default:
                break;
        }
    }
    if (dropped)
        LogWrite(LOG_ERROR, "Cinematic: track %u passes %zu camera keys of a kind; %zu keys dropped", track,
                 CINE_MAX_TIMED_EVENTS, dropped);
}

// Pending events are discarded, not run, so fades, subtitles and loops still waiting never happen.
// The view returns to the start values. Sounds already playing go on until the destructor stops
// them.
void CinePlayback::SkipToEnd() {
    m_flags |= CINE_FLAG_END_REQUESTED;
    m_angles.clear();
    m_fovs.clear();
    m_lookAts.clear();
    m_timed.clear();
    m_angle = m_startAngle;
    m_fov = m_startFov;
    m_lookAt = m_startLookAt;
}

// Advances the clock, moves the camera by its keys, runs the events now due and then works out the
// view. A key list whose first key is not yet due leaves its part of the view unchanged.
void CinePlayback::Update(float dt, MathVec3* position, MathVec3* lookAt, float* fov) {
    m_time += dt;
    if (!m_angles.empty() && m_time >= m_angles.front().time)
        UpdateAngle();
    if (!m_fovs.empty() && m_time >= m_fovs.front().time)
        UpdateFov();
    if (!m_lookAts.empty() && m_time >= m_lookAts.front().time)
        UpdateLookAt();
    while (!m_timed.empty() && m_timed.front().time <= m_time) {
        // The event is copied and removed before it runs, because RunLoop may insert into this
        // same queue. Events it adds that are already due run in this loop too, so a long frame
        // catches up.
        const CineTimedEvent event = m_timed.front();
        m_timed.pop_front();
        RunTimed(event);
    }
    // The camera sits on a sphere around the look-at point, raised by m_heightOffset, since
    // smaller z is higher. With distance 500, pitch 0.927 and yaw 0 it is 300 along x and 400 up.
    const float d = m_angle.distance;
    const float cp = std::cos(m_angle.pitch);
    *lookAt = m_lookAt;
    *position = MathVec3{m_lookAt.x + d * cp * std::cos(m_angle.yaw), m_lookAt.y + d * cp * std::sin(m_angle.yaw),
                         m_lookAt.z - d * std::sin(m_angle.pitch) - m_heightOffset};
    *fov = (m_fov < FOV_MIN || m_fov > FOV_CAMERA_MAX) ? CINE_DEFAULT_FOV : m_fov;
    // At distance 0 the camera is on its look-at point, apart from the height offset, and has no
    // proper direction, so the state that led there is logged.
    if (d == 0.0f) {
        const CineWorldApi& world = CineGetWorldApi();
        LogWrite(LOG_ERROR,
                 "Cinematic Camera: mission=%d, t=%g, lookAt=(%g,%g,%g) cam=(%g,%g,%d) lookAtStart=(%g,%g,%g), "
                 "flags=%x",
                 int(world.missionGetMission ? world.missionGetMission() : 0), double(m_time), double(m_lookAt.x),
                 double(m_lookAt.y), double(m_lookAt.z), double(m_angle.yaw), double(m_angle.pitch),
                 int(m_angle.mode), double(m_startLookAt.x), double(m_startLookAt.y), double(m_startLookAt.z),
                 m_flags);
    }
}

// Expects a non-empty list whose first key is due, which Update checks. The front is the current
// key and the second the one being approached. The last key is never removed, so its view holds
// until another track adds keys.
void CinePlayback::UpdateAngle() {
    // A long frame can pass several keys; the ones whose successor is already due are dropped.
    while (m_angles.size() > 1 && m_time >= m_angles[1].time) {
        m_angles.pop_front();
        m_angle = m_angles.front().angle;
    }
    CineAngleKey& cur = m_angles.front();
    if (!(cur.flags & CINE_KEY_RESOLVED)) {
        // A statement 24 key takes the start angle and from then on counts as an ordinary 23.
        if (cur.statement == 24) {
            cur.angle = m_startAngle;
            cur.statement = 23;
        }
        // Assigned, not added: the movement and yaw flags describe the way to this key and mean
        // nothing once it has been reached.
        cur.flags = CINE_KEY_RESOLVED;
    }
    if (m_angles.size() > 1 && (m_angles[1].flags & CINE_KEY_INTERPOLATE)) {
        CineAngleKey& next = m_angles[1];
        if (!(next.flags & CINE_KEY_RESOLVED)) {
            if (next.statement == 24) {
                next.angle = m_startAngle;
                next.statement = 23;
            }
            // Preparing the next key is done once. The current yaw may lie outside -pi..pi,
            // because it was shifted by a turn when it was itself the next key, so both are
            // wrapped before they are compared.
            cur.angle.yaw = WrapAngle(cur.angle.yaw);
            next.angle.yaw = WrapAngle(next.angle.yaw);
            // Without a direction from the script the shorter way round is chosen. From 3.0 to
            // -3.0 the difference is 6.0, more than pi, so the yaw goes up.
            if (!(next.flags & (CINE_KEY_YAW_DOWN | CINE_KEY_YAW_UP))) {
                if (next.angle.yaw < cur.angle.yaw)
                    next.flags |= cur.angle.yaw - next.angle.yaw > PI ? CINE_KEY_YAW_UP : CINE_KEY_YAW_DOWN;
                else
                    next.flags |= next.angle.yaw - cur.angle.yaw > PI ? CINE_KEY_YAW_DOWN : CINE_KEY_YAW_UP;
            }
            // Shifts the target by a full turn where needed, so that a plain linear blend runs the
            // chosen way. In the example -3.0 becomes 3.283 and the camera turns 0.283 instead of
            // 6.0. A forced yaw down from 0.5 to 1.0 aims at -5.283 and takes the long way.
            if ((next.flags & CINE_KEY_YAW_UP) && next.angle.yaw < cur.angle.yaw)
                next.angle.yaw += TWO_PI;
            else if ((next.flags & CINE_KEY_YAW_DOWN) && next.angle.yaw > cur.angle.yaw)
                next.angle.yaw -= TWO_PI;
            cur.flags |= CINE_KEY_RESOLVED;
            next.flags |= CINE_KEY_RESOLVED;
        }
        const float t = Fraction(m_time, cur.time, next.time, next.flags);
        m_angle.distance = Lerp(cur.angle.distance, next.angle.distance, t);
        m_angle.yaw = Lerp(cur.angle.yaw, next.angle.yaw, t);
        m_angle.pitch = Lerp(cur.angle.pitch, next.angle.pitch, t);
        m_angle.mode = next.angle.mode;
    } else {
        m_angle = cur.angle;
    }
}

// Works like UpdateAngle, with the same precondition and the same handling of passed keys;
// statement 26 stands for the start field of view.
void CinePlayback::UpdateFov() {
    while (m_fovs.size() > 1 && m_time >= m_fovs[1].time) {
        m_fovs.pop_front();
        m_fov = m_fovs.front().fov;
    }
    CineFovKey& cur = m_fovs.front();
    if (!(cur.flags & CINE_KEY_RESOLVED)) {
        if (cur.statement == 26) {
            cur.fov = m_startFov;
            cur.statement = 25;
        }
        cur.flags = CINE_KEY_RESOLVED;
    }
    if (m_fovs.size() > 1 && (m_fovs[1].flags & CINE_KEY_INTERPOLATE)) {
        CineFovKey& next = m_fovs[1];
        if (!(next.flags & CINE_KEY_RESOLVED)) {
            if (next.statement == 26) {
                next.fov = m_startFov;
                next.statement = 25;
            }
            next.flags |= CINE_KEY_RESOLVED;
        }
        m_fov = Lerp(cur.fov, next.fov, Fraction(m_time, cur.time, next.time, next.flags));
    } else {
        m_fov = cur.fov;
    }
    // This wider limit lets a blend keep values that Update will not hand to the camera. At 150
    // degrees m_fov is kept here, while Update gives out the default because it is above 135.
    // Values out of range are replaced, not clamped.
    if (m_fov < FOV_MIN || m_fov > FOV_KEY_MAX)
        m_fov = CINE_DEFAULT_FOV;
}

// Follows the scheme of the other two lists, but a key names an actor or a point that has to be
// looked up first and may be unknown.
void CinePlayback::UpdateLookAt() {
    while (m_lookAts.size() > 1 && m_time >= m_lookAts[1].time) {
        m_lookAts.pop_front();
        CineLookAtKey& key = m_lookAts.front();
        // Passed keys are resolved as well, so if the key reached last is unknown, the camera
        // stays at the latest one that could be found.
        if ((key.flags & CINE_KEY_RESOLVED) || Resolve(&key))
            m_lookAt = key.point;
    }
    CineLookAtKey& cur = m_lookAts.front();
    // Both flags together occur for statement 33 and mean a lookup each frame. A statement 29 key
    // has just the second one, so once it is the current key its point stays fixed.
    const uint32_t follow = CINE_KEY_HOLD | CINE_KEY_RERESOLVE;
    if (!(cur.flags & CINE_KEY_RESOLVED) || (cur.flags & follow) == follow)
        Resolve(&cur);
    const bool hasNext = m_lookAts.size() > 1;
    // A key that cannot be resolved (its actor or point is unknown) leaves
    // the look-at where it was.
    if (!hasNext || (cur.flags & CINE_KEY_HOLD) || !(m_lookAts[1].flags & CINE_KEY_INTERPOLATE)) {
        if (cur.flags & CINE_KEY_RESOLVED)
            m_lookAt = cur.point;
        // The moving flag is cleared when the last key has been reached; with more keys ahead it
        // stays as it was.
        if (!hasNext)
            m_flags &= ~CINE_FLAG_LOOK_AT_MOVING;
        return;
    }
    CineLookAtKey& next = m_lookAts[1];
    // A moving actor is looked up again each frame, so the blend aims at where it stands now. If a
    // later lookup fails, the key keeps its last point and the move continues towards that.
    if (!(next.flags & CINE_KEY_RESOLVED) || (next.flags & CINE_KEY_RERESOLVE))
        Resolve(&next);
    // A blend needs both ends. If either is unknown, m_lookAt stays where it was.
    if (!(cur.flags & CINE_KEY_RESOLVED) || !(next.flags & CINE_KEY_RESOLVED))
        return;
    const float t = Fraction(m_time, cur.time, next.time, next.flags);
    m_lookAt = MathVec3{Lerp(cur.point.x, next.point.x, t), Lerp(cur.point.y, next.point.y, t),
                        Lerp(cur.point.z, next.point.z, t)};
    m_flags |= CINE_FLAG_LOOK_AT_MOVING;
}

// Maps a script's actor token to the agent id given by the server. On false, agent is not written.
bool CinePlayback::ActorAgent(uint32_t token, uint32_t* agent) const {
    auto it = m_script->actors.find(token);
    if (it == m_script->actors.end())
        return false;
    *agent = it->second.agentId;
    return true;
}

// Finds the point a look-at key names; an unknown actor or point is logged
// and leaves the key as it was.
bool CinePlayback::Resolve(CineLookAtKey* key) {
    const CineWorldApi& world = CineGetWorldApi();
    // The text in unknown is used as the format string itself, so it must contain exactly one %d
    // for the token. An actor whose agent is not valid fails without a log line.
    auto actorPoint = [&](uint32_t token, const char* unknown, MathVec3* point, float* height) {
        uint32_t agent;
        if (!ActorAgent(token, &agent)) {
            LogWrite(LOG_ERROR, unknown, int(token));
            return false;
        }
        if (!world.avValidate || !world.avValidate(agent))
            return false;
        MathVec3 pos{};
        if (world.avGetPos && !world.avGetPos(agent, &pos))
            return false;
        *point = pos;
        *height = world.avGetHeight ? world.avGetHeight(agent) : 0.0f;
        return true;
    };
    auto namedPoint = [&](uint32_t token, MathVec3* point) {
        auto it = m_script->points.find(token);
        if (it == m_script->points.end()) {
            LogWrite(LOG_ERROR, "Position token %d unavailable for resolution", int(token));
            return false;
        }
        *point = MathVec3{it->second.x, it->second.y, it->second.z};
        return true;
    };
    MathVec3 point{};
    switch (key->statement) {
        case 29:
        case 33: {
            float height;
            if (!actorPoint(key->a, "Character token %d unavailable for resolution", &point, &height))
                return false;
            // Aims at three quarters of the actor's height: for one 100 units tall standing at z
            // 0, the point is at z -75.
            point.z -= 0.75f * height;
            break;
        }
        case 30:
            if (!namedPoint(key->a, &point))
                return false;
            break;
        case 31: {
            if (!namedPoint(key->a, &point))
                return false;
            // The actor supplies its height alone here. Its position is fetched by the shared
            // lookup but not used, so the point keeps its own x and y and is raised by the full
            // height.
            MathVec3 actor;
            float height;
            if (!actorPoint(key->c, "Relative token %d unavailable for resolution", &actor, &height))
                return false;
            point.z -= height;
            break;
        }
        case 32:
            point = m_startLookAt;
            break;
        default:
            return false;
    }
    // Written only after a successful lookup, so a key that was resolved earlier keeps its old
    // point when a new attempt fails.
    key->point = point;
    key->flags |= CINE_KEY_RESOLVED;
    return true;
}

// Events of a track are appended in script order, while those repeated by a loop are sorted in by
// time. Update looks at the front alone, so an appended event runs no earlier than those ahead of
// it.
void CinePlayback::AddTimed(const CineTimedEvent& event, bool byTime) {
    if (m_timed.size() >= CINE_MAX_TIMED_EVENTS) {
        LogWrite(LOG_ERROR, "Cinematic: more than %zu timed events; statement %u dropped", CINE_MAX_TIMED_EVENTS,
                 event.statement);
        return;
    }
    if (!byTime) {
        m_timed.push_back(event);
        return;
    }
    auto at = m_timed.begin();
    // Passing over equal times keeps repeated events in the order in which they were added. With
    // 1, 2, 2 and 3 queued, a new 2 goes just before the 3.
    while (at != m_timed.end() && at->time <= event.time)
        ++at;
    m_timed.insert(at, event);
}

void CinePlayback::RunTimed(const CineTimedEvent& e) {
    const CineWorldApi& world = CineGetWorldApi();
    const uint32_t a = e.slots[0], b = e.slots[1], c = e.slots[2];
    uint32_t agent = 0;
    // Looked up for all statements although slot 0 is an actor token in only some of them; the
    // result counts only in the cases that test it.
    const bool actor = ActorAgent(a, &agent);
    switch (e.statement) {
        case 10: {
            CineFadeIn fade{float(a) / 1000.0f};
            FrameBroadcast(UI_MSG_CINE_FADE_IN, &fade, nullptr);
            break;
        }
        case 11:
        case 12: {
            // Statement 11 stores no preset and always fades to opaque black. The colour is packed
            // as alpha, red, green, blue from the top byte down, so r 0, g 24, b 3, a 140 becomes
            // 0x8C001803.
            const Preset& p = e.statement == 11 ? OPAQUE_BLACK : PresetOf(b);
            CineFadeOut fade{float(a) / 1000.0f,
                             uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b, p.mode};
            FrameBroadcast(UI_MSG_CINE_FADE_OUT, &fade, nullptr);
            break;
        }
        case 13:
            // The check keeps a script byte from indexing outside CATEGORY_TYPES. The flag tells
            // RestoreVolumes that there is something to put back.
            if (a < CINE_SOUND_CATEGORIES) {
                SndFadeType(CATEGORY_TYPES[a], std::min(float(b) / 100.0f, 1.0f), c);  // a percent above 100 is full
                m_flags |= CINE_FLAG_VOLUMES_CHANGED;
            }
            break;
        case 14: case 15: case 16: case 17: case 18: case 19:
            RunSound(e);
            break;
        case 20:
            if (world.mapEnvFade)
                world.mapEnvFade(a, b, float(c) / 1000.0f);
            break;
        case 21: {
            CineShake shake{float(a) * 0.32f, float(b) / 1000.0f};
            FrameBroadcast(UI_MSG_CAMERA_SHAKE, &shake, nullptr);
            break;
        }
        case 22: {
            CineShakeSmooth shake{float(a), float(b) / 100.0f, float(c) / 1000.0f};
            FrameBroadcast(UI_MSG_CAMERA_SHAKE_SMOOTH, &shake, nullptr);
            break;
        }
        case 27:
            if (!actor)
                break;
            if (!world.avValidate || !world.avValidate(agent)) {
                LogWrite(LOG_ERROR, "Character token %d invalid agent", int(a));
                break;
            }
            // Measured once, not followed: an actor 100 units tall raises the camera by 20, and
            // that stays until statement 28 or another 27.
            m_heightOffset = (world.avGetHeight ? world.avGetHeight(agent) : 0.0f) - 80.0f;
            break;
        case 28:
            m_heightOffset = 0.0f;
            break;
        case 34:
            if (TextCodedString text = PoolCoded(m_script, a)) {
                // The script gives the duration in seconds, the subtitle message takes
                // milliseconds.
                CineSubtitle subtitle{text, b * 1000};
                FrameBroadcast(UI_MSG_CINE_SUBTITLE, &subtitle, nullptr);
            }
            break;
        case 37:
            if (actor && world.avCharSetFade)
                world.avCharSetFade(agent, float(b) / 100.0f, c);
            break;
        case 40:
        case 41:
            ShowSpoken(e, e.statement == 41);
            break;
        case 44:
            if (actor && world.avCharSetSlotItems)
                world.avCharSetSlotItems(agent, b);
            break;
        case 50: case 51: case 52: case 53:
            if (!actor)
                break;
            // An offset of 0 is logged, but the animation is still played.
            if ((e.statement == 52 || e.statement == 53) && c == 0)
                LogWrite(LOG_ERROR, "%s",
                         e.statement == 52 ? "CharacterAnimateOffset will choose a random animation if offset is 0!"
                                           : "CharacterAnimateLoopBeginOffset will choose a random animation if "
                                             "offset is 0!");
            // Statements 51 and 53 pass 1 for the looping forms, and 52 and 53 pass the offset;
            // the plain forms pass 0.
            if (world.avCharPlayAnim)
                world.avCharPlayAnim(agent, b, e.statement == 51 || e.statement == 53 ? 1 : 0,
                                     e.statement >= 52 ? c : 0);
            break;
        case 54:
            if (actor && world.avCharStopAnim)
                world.avCharStopAnim(agent);
            break;
        case 55:
        case 58:
            if (actor && world.avModelPlaySequence)
                world.avModelPlaySequence(agent, b, e.statement == 58 ? 1 : 0);
            break;
        case 56:
            if (actor && world.avModelStopSequence)
                world.avModelStopSequence(agent, b);
            break;
        case 57:
            if (actor && world.avModelSetSequenceValue)
                world.avModelSetSequenceValue(agent, b, float(c) / 100.0f);
            break;
        case 76: {
            TextCodedString title = PoolCoded(m_script, a);
            TextCodedString subtitle = PoolCoded(m_script, b);
            // Both texts must be valid; with one of them missing, no title is shown at all.
            if (title && subtitle) {
                CineTitle t{title, subtitle, c};
                FrameBroadcast(UI_MSG_CINE_TITLE, &t, nullptr);
            }
            break;
        }
        // The post-processing statements drive the settings' cinematic
        // overrides: bloom, motion blur (a pair) and colour (a tint).
        case 82:
            PostProcBlendIn(float(a) / 1000.0f);
            break;
        case 83:
            PostProcOverrideBloom(float(a) / 100.0f);
            break;
        case 84:
            PostProcOverrideMotionBlur(float(a) / 100.0f, float(b) / 100.0f);
            break;
        case 85:
            PostProcSetBlendTime(float(a) / 1000.0f);
            break;
        case 86: {
            const Preset& p = c < sizeof(PRESETS) / sizeof(PRESETS[0]) ? PRESETS[c] : Preset{0, 0, 0, 255, 7};
            // The bytes go in blue, green, red order with full alpha. The preset's own alpha and
            // mode are not used, as the strength comes from the statement's percentages.
            const uint8_t bgra[4] = {p.b, p.g, p.r, 255};
            PostProcOverrideColor(float(a) / 100.0f, bgra, float(b) / 100.0f);
            break;
        }
        case 89:
            if (world.mapSetTerrainMode)
                world.mapSetTerrainMode(a);
            break;
        case 90:
            RunLoop(e);
            break;
        default:
            break;
    }
}

// Statements 14 to 19: a sound by file id, unplaced or at an actor or point.
void CinePlayback::RunSound(const CineTimedEvent& e) {
    const CineWorldApi& world = CineGetWorldApi();
    // The placed statements store an actor or point token first, which moves the file id and
    // volume one slot on.
    const bool placed = e.statement == 15 || e.statement == 17 || e.statement == 19;
    const uint32_t fileId = placed ? e.slots[1] : e.slots[0];
    const uint32_t volume = placed ? e.slots[2] : e.slots[1];
    // File id 0 means no sound and is passed over quietly; an id too large is logged and must not
    // reach FileIdToPath.
    if (!fileId)
        return;
    if (fileId > FILE_ID_MAX) {
        LogWrite(LOG_ERROR, "Cinematic: sound file id %u out of range", fileId);
        return;
    }
    uint32_t flags = 0;
    switch (e.statement) {
        case 14: case 15: case 17: flags = 1; break;
        case 16: flags = 3; break;
        case 18: case 19: flags = 4; break;
    }
    flags |= SND_FLAG_IMPORTANT;
    bool hasPos = false;
    MathVec3 pos{};
    uint32_t agent = 0;
    bool actorValid = false;
    // A point or actor that cannot be found does not silence the sound: hasPos stays false and it
    // plays unplaced.
    if (e.statement == 17) {
        auto it = m_script->points.find(e.slots[0]);
        if (it != m_script->points.end()) {
            pos = MathVec3{it->second.x, it->second.y, it->second.z};
            hasPos = true;
        }
    } else if (placed && ActorAgent(e.slots[0], &agent) && world.avValidate && world.avValidate(agent)) {
        actorValid = true;
        hasPos = world.avGetPos && world.avGetPos(agent, &pos);
        // Of the statements that reach this line, only 19 has neither of the two low bits set, so
        // it alone gets the filter.
        if (!(flags & 3))
            flags |= SND_FLAG_FILTER;
    }
    char16_t path[32];
    FileIdToPath(fileId, path);
    HSound sound = hasPos ? SndPlayAt(path, flags, pos, SND_DEFAULT_RANGE) : SndPlay(path, flags);
    if (!sound)
        return;
    // The volume is a percentage; 100 and above leave the sound at its own level.
    if (volume < 100)
        SndSetVolume(sound, float(volume) / 100.0f);
    // Kept so that the destructor can stop it.
    m_sounds.push_back(sound);
    if (e.statement == 19 && actorValid && SndIsPlaying(sound) && world.avCharSetLipSyncSound) {
        world.avCharSetLipSyncSound(agent, sound);
        m_lipSyncAgents.push_back(agent);
    }
}

// Statements 40 and 41: "<actor>: <line>" as a subtitle; 41 keeps a second
// line for when the sound system says the first has been spoken.
void CinePlayback::ShowSpoken(const CineTimedEvent& e, bool keepSecond) {
    auto it = m_script->actors.find(e.slots[0]);
    if (it == m_script->actors.end())
        return;
    TextCodedString name = PoolCoded(m_script, it->second.nameOffset);
    TextCodedString line = PoolCoded(m_script, e.slots[1]);
    if (!name || !line)
        return;
    CineSubtitle subtitle{TextEncode(TEXT_SPOKEN_LINE, {TextParam::Coded(TEXT_PARAM_CODED1, name),
                                                        TextParam::Coded(TEXT_PARAM_CODED1 + 1, line)}),
                          SECOND_LINE_MS};
    FrameBroadcast(UI_MSG_CINE_SUBTITLE, &subtitle, nullptr);
    if (!keepSecond)
        return;
    // Cleared first, so that an invalid second line leaves nothing behind and the callback does
    // not show an older one.
    m_secondLine.clear();
    if (TextCodedString second = PoolCoded(m_script, e.slots[2])) {
        TextCodedString coded = TextEncode(TEXT_SPOKEN_LINE, {TextParam::Coded(TEXT_PARAM_CODED1, name),
                                                              TextParam::Coded(TEXT_PARAM_CODED1 + 1, second)});
        // The line is needed after this function has returned, so the text is copied; the + 1
        // takes its terminator along.
        m_secondLine.assign(coded, coded + TextCodedLength(coded) + 1);
    }
}

// Static because the sound system calls it with the integer registered in the constructor, which
// is turned back into the playback here.
void CinePlayback::OnSoundCallback(uintptr_t self) {
    auto* playback = reinterpret_cast<CinePlayback*>(self);
    if (playback->m_secondLine.empty())
        return;
    CineSubtitle subtitle{playback->m_secondLine.data(), SECOND_LINE_MS};
    FrameBroadcast(UI_MSG_CINE_SUBTITLE, &subtitle, nullptr);
}

// Statement 90: the events of the loop's group play again after it, and the
// loop itself with one repeat less.
void CinePlayback::RunLoop(const CineTimedEvent& loop) {
    // Slot 0 is the number of repeats left. With 3 the group plays three more times after its
    // first run, the count going 3, 2, 1, 0.
    if (loop.slots[0] == 0)
        return;
    // The count covers the whole playback, not one loop. Two loop statements in one group would
    // each queue both again and double every round, and this limit ends that.
    if (m_loopRounds >= CINE_MAX_LOOP_ROUNDS) {
        LogWrite(LOG_ERROR, "Cinematic: more than %u loop rounds; loop group %u stops", CINE_MAX_LOOP_ROUNDS,
                 loop.loopGroup);
        return;
    }
    ++m_loopRounds;
    for (const CineEvent& e : m_script->events) {
        if (e.loopGroup != loop.loopGroup)
            continue;
        // Times count from the loop's own due time, not from the current frame, so late frames do
        // not add up. Take events at 0 s and 1 s and a loop at 2 s with 2 repeats: they run again
        // at 2 and 3, the loop at 4 queues them for 4 and 5, and the loop at 6 has 0 left and
        // stops.
        CineTimedEvent again{loop.time + e.time, e.statement, e.loopGroup, {e.slots[0], e.slots[1], e.slots[2]}};
        // Camera keys, sounds, volume fades and shakes are among the statements not listed, so
        // they are not repeated by a loop.
        switch (e.statement) {
            case 1: case 10: case 11: case 12: case 34: case 40: case 41: case 50: case 51:
            case 54: case 55: case 56: case 57: case 58: case 76: case 89:
                AddTimed(again, true);
                break;
            case 90:
                again.slots[0] = loop.slots[0] - 1;
                AddTimed(again, true);
                break;
            default:
                break;
        }
    }
}
