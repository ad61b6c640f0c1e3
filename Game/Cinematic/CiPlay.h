// Playback of a parsed cinematic script. Playing a track turns its
// statements into camera keys (angle, field of view, look-at) and timed
// events; every update advances the script time, interpolates the camera
// between the keys around the current time and runs the timed events that
// are due (sounds, fades, subtitles, animations, post-processing, loops).
// Keys and events are kept in playing order and each update looks only at
// the heads of the lists, so a frame costs the same however long the script.
// Game thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "Base/Rtl/Math.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Text/Text.h"
#include "Game/Cinematic/CiScript.h"

enum : uint32_t {
    UI_MSG_CAMERA_QUERY = 0x1000006e,        // CineCameraQuery, filled by the game camera
    UI_MSG_CAMERA_SHAKE = 0x10000070,        // CineShake
    UI_MSG_CAMERA_SHAKE_SMOOTH = 0x10000071, // CineShakeSmooth
    UI_MSG_CINE_SUBTITLE = 0x10000076,       // CineSubtitle
    UI_MSG_CINE_TITLE = 0x10000077,          // CineTitle
    UI_MSG_CINE_FADE_IN = 0x1000007b,        // CineFadeIn
    UI_MSG_CINE_FADE_OUT = 0x1000007c,       // CineFadeOut
};

// The game camera writes what it shows; values it leaves at infinity mean
// there is no camera.
struct CineCameraQuery {
    MathVec3 position;
    MathVec3 lookAt;
    float fov;
};
struct CineShake {
    float magnitude;
    float seconds;
};
struct CineShakeSmooth {
    float a;
    float b;
    float seconds;
};
struct CineSubtitle {
    TextCodedString text;
    uint32_t ms;
};
struct CineTitle {
    TextCodedString title;
    TextCodedString subtitle;
    uint32_t ms;
};
struct CineFadeIn {
    float seconds;
};
struct CineFadeOut {
    float seconds;
    uint32_t argb;
    uint32_t mode;
};

// Key flags.
enum : uint32_t {
    CINE_KEY_EASE_IN = 0x01,      // t cubed
    CINE_KEY_YAW_DOWN = 0x02,
    CINE_KEY_YAW_UP = 0x04,
    CINE_KEY_EASE_OUT = 0x08,     // t to the power 0.333
    CINE_KEY_HOLD = 0x10,         // no interpolation away from this look-at key
    CINE_KEY_INTERPOLATE = 0x20,  // approach this key from the one before
    CINE_KEY_RERESOLVE = 0x40,    // the look-at target moves: resolve it again while approaching
    CINE_KEY_RESOLVED = 0x80,
};

// The script's flag word.
enum : uint32_t {
    CINE_FLAG_CAMERA_TAKEN = 0x01,
    CINE_FLAG_LOOK_AT_MOVING = 0x02,
    CINE_FLAG_VOLUMES_CHANGED = 0x04,
    CINE_FLAG_PLAYING = 0x08,
    CINE_FLAG_END_REQUESTED = 0x10,
};

constexpr float CINE_DEFAULT_FOV = 1.308997f;   // 75 degrees
constexpr uint32_t CINE_SOUND_CATEGORIES = 4;
// A script may not schedule more timed events, nor more camera keys of one
// kind, than this at once (a loop of loops, or a track played again and
// again, could otherwise fill memory).
constexpr size_t CINE_MAX_TIMED_EVENTS = 65536;
// A script may not run more loop rounds than this: two loops of one group
// repeat each other, so their rounds would otherwise double each time.
constexpr uint32_t CINE_MAX_LOOP_ROUNDS = 4096;
// The sound system value that says a cinematic script exists, and the
// callback key on which a kept second spoken line is shown.
constexpr uint32_t CINE_SOUND_VALUE_KEY = 0x302FD00D;
constexpr uint32_t CINE_SOUND_CALLBACK_KEY = 0x9F04894D;

struct CineAngle {
    float distance;
    float yaw;
    float pitch;
    uint32_t mode;
};

struct CineAngleKey {
    float time;
    uint32_t statement;  // 23, or 24: back to the start angle
    uint32_t flags;
    CineAngle angle;
};
struct CineFovKey {
    float time;
    uint32_t statement;  // 25, or 26: back to the start
    uint32_t flags;
    float fov;
    uint32_t b;
};
struct CineLookAtKey {
    float time;
    uint32_t statement;  // 29 to 33
    uint32_t flags;
    uint32_t a, b, c;    // tokens
    MathVec3 point;      // once resolved
};
struct CineTimedEvent {
    float time;
    uint32_t statement;
    uint32_t loopGroup;
    uint32_t slots[3];
};

// The key flags a statement's flag byte gives.
uint32_t CineKeyFlags(uint32_t flagByte, bool angleKey);

class CinePlayback {
public:
    // Marks the sound system's cinematic value and registers the callback
    // that shows a kept second line.
    explicit CinePlayback(const CineScript* script);
    // Releases everything the script started: lip-sync sounds, its sounds
    // (faded over 500 ms), actor fades, post-processing blend, volumes.
    ~CinePlayback();
    CinePlayback(const CinePlayback&) = delete;
    CinePlayback& operator=(const CinePlayback&) = delete;

    // Saves the sound volumes, takes the game camera as the start view.
    void Start();
    void PlayTrack(uint32_t track);
    // Empties every list and puts the camera back at its start values; the
    // next update ends the cinematic.
    void SkipToEnd();
    void RequestEnd() { m_flags |= CINE_FLAG_END_REQUESTED; }
    // Gives the sound types their saved volumes back when the script changed them.
    void RestoreVolumes();
    // Advances by dt seconds and computes the camera.
    void Update(float dt, MathVec3* position, MathVec3* lookAt, float* fov);
    // The end was requested and no timed event is left.
    bool EndDue() const { return (m_flags & CINE_FLAG_END_REQUESTED) && m_timed.empty(); }

    uint32_t Flags() const { return m_flags; }
    float Time() const { return m_time; }
    const CineAngle& Angle() const { return m_angle; }
    float Fov() const { return m_fov; }
    const MathVec3& LookAt() const { return m_lookAt; }
    size_t TimedEvents() const { return m_timed.size(); }
    size_t Sounds() const { return m_sounds.size(); }
    size_t CameraKeys() const { return m_angles.size() + m_fovs.size() + m_lookAts.size(); }

private:
    void ReadCamera();
    void UpdateAngle();
    void UpdateFov();
    void UpdateLookAt();
    bool Resolve(CineLookAtKey* key);
    void AddTimed(const CineTimedEvent& event, bool byTime);
    void RunTimed(const CineTimedEvent& event);
    void RunSound(const CineTimedEvent& event);
    void RunLoop(const CineTimedEvent& event);
    void ShowSpoken(const CineTimedEvent& event, bool keepSecond);
    bool ActorAgent(uint32_t token, uint32_t* agent) const;
    static void OnSoundCallback(uintptr_t self);

    const CineScript* m_script;
    uint32_t m_flags = 0;
    float m_time = 0.0f;
    CineAngle m_startAngle{};
    MathVec3 m_startLookAt{};
    float m_startFov = CINE_DEFAULT_FOV;
    CineAngle m_angle{};
    MathVec3 m_lookAt{};
    float m_fov = CINE_DEFAULT_FOV;
    float m_heightOffset = 0.0f;
    std::deque<CineAngleKey> m_angles;   // front: the current key
    std::deque<CineFovKey> m_fovs;
    std::deque<CineLookAtKey> m_lookAts;
    std::deque<CineTimedEvent> m_timed;  // in playing order
    uint32_t m_loopRounds = 0;           // loop rounds run so far
    std::vector<HSound> m_sounds;
    std::vector<uint32_t> m_lipSyncAgents;
    std::vector<TextWord> m_secondLine;  // statement 41's kept line, empty when none
    float m_savedVolumes[SND_NUM_TYPES] = {};
};
