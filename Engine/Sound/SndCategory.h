// Sound categories: named groups with their own volume and effect level, a
// sound type for members that have none, a 3-D mode for scripts and a band
// of how many members may hold voices at once. They come from the category
// file (a profile whose sections are categories); sounds name them by the
// packed 32-bit key of the name.
#pragma once

#include "Base/Services/Profile.h"

#include <cstdint>

constexpr uint32_t SND_CATEGORY_DEFAULT_KEY = 0xd2fa8d3f;
constexpr uint32_t SND_CATEGORY_MUSIC_KEY = 0x300a2b5b;
constexpr unsigned SND_CATEGORY_NAME_CHARS = 8;  // seven and a terminator
constexpr int32_t SND_CATEGORY_MAX_VOICES = 256;  // the widest voice band a file may give

class SndCategory {
public:
    explicit SndCategory(uint32_t key) : m_key(key) {}
    virtual ~SndCategory() = default;

    uint32_t GetKey() const { return m_key; }
    virtual int32_t GetVolume() const { return m_volume; }
    virtual int32_t GetEffects() const { return m_effects; }
    virtual int32_t GetMaxSounds() const { return m_limit; }  // the current limit
    virtual uint32_t GetNumPlaying() const { return m_playing; }
    virtual void AddPlaying() { ++m_playing; }
    virtual void RemovePlaying();
    virtual int32_t GetSoundType() const { return m_soundType; }
    virtual int32_t Get3dMode() const { return m_3dMode; }
    virtual int32_t GetSolo() const { return m_solo; }
    virtual int32_t GetMute() const { return m_mute; }
    virtual const char* GetName() const { return m_name; }

    // Fields set by the file or by creation.
    int32_t m_volume = 0;
    int32_t m_effects = 0;
    uint32_t m_playing = 0;
    int32_t m_maxSounds = 0;
    int32_t m_limit = 0;
    int32_t m_minSounds = 0;
    int32_t m_soundType = 0;
    int32_t m_3dMode = 0;
    int32_t m_solo = 0;
    int32_t m_mute = 0;
    char m_name[SND_CATEGORY_NAME_CHARS] = {};

private:
    uint32_t m_key;
};

// Reads the category file (a disk or file-id path); a null or empty path, or
// a file that cannot be read, leaves the defaults in force (logged).
void SndLoadCategories(const char16_t path[]);
// The same from a profile already loaded (the file's text).
void SndLoadCategoriesFromProfile(HProfile profile);

// The category with that key, else the default category (made on demand).
SndCategory* SndGetCategory(uint32_t key);
SndCategory* SndGetOrCreateCategory(uint32_t key);
inline uint32_t SndDefaultCategory() {
    return SND_CATEGORY_DEFAULT_KEY;
}
inline uint32_t SndMusicCategory() {
    return SND_CATEGORY_MUSIC_KEY;
}

// The free-voice fraction the limits follow (0..1), and the recomputation
// of every category's current limit from it.
void SndUpdateCategoryLimits(float freeVoiceFraction);
float SndGetFreeVoiceFraction();
// Empties the table; the defaults are in force again.
void SndFreeCategories();
// Whether the defaults are in force (before the file is read, or when it
// could not be).
bool SndCategoryDefaults();
unsigned SndCategoryCount();
