// The in-memory PCM table and its loader.
#include "Engine/Sound/SndPcm.h"

#include "Base/Rtl/Log.h"
#include "Engine/Sound/SndInt.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One table entry: it owns a copy of the PCM data and at most one device sound, the master, from
// which every voice is duplicated.
class CPcmSource final : public CSndSource {
public:
    CPcmSource(const WAVEFORMATEX& format, const void* data, uint32_t bytes)
        : m_format(format), m_data(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes) {}

    const WAVEFORMATEX& SourceGetFormat() const override { return m_format; }

    // The master is made at the first voice and is not handed out itself. If the device cannot
    // create it, the result is null and the next call tries again.
    SndDevSound* SourceNewVoice() override {
        SndDevice* device = SndGetState().device;
        if (!m_master) {
            m_master = device->CreateSound(0, m_format, uint32_t(m_data.size()), m_data.data());
            if (!m_master)
                return nullptr;
        }
        return device->DuplicateSound(m_master);
    }

    // The data stays, so a later voice builds a new master on whatever device is current then.
    // Without a master the device is not touched, which makes a repeated drop harmless.
    void DropVoice() {
        if (m_master)
            SndGetState().device->ReleaseSound(m_master);
        m_master = nullptr;
    }

private:
    WAVEFORMATEX m_format;
    std::vector<uint8_t> m_data;
    SndDevSound* m_master = nullptr;
};

std::map<std::u16string, std::unique_ptr<CPcmSource>>& Table() {
    static std::map<std::u16string, std::unique_ptr<CPcmSource>> s_table;
    return s_table;
}

}  // namespace

// The old master is released by hand because destroying a CPcmSource does not release it.
void SndPcmRegister(const char16_t name[], const WAVEFORMATEX& format, const void* data, uint32_t bytes) {
    auto& entry = Table()[name];
    if (entry)
        entry->DropVoice();
    entry = std::make_unique<CPcmSource>(format, data, bytes);
}

void SndPcmClear() {
    SndPcmDropVoices();
    Table().clear();
}

void SndPcmDropVoices() {
    for (auto& entry : Table())
        entry.second->DropVoice();
}

bool SndPcmHas(const char16_t name[]) {
    return Table().count(name) != 0;
}

// A sound flagged unique is not started again while its source still counts one. A sound that
// fails to start is destroyed here, so none is left behind half started.
void SndPcmLoad(const char16_t name[], CSoundHandle* handle, const SndPlayInfo& info) {
    const auto found = Table().find(name);
    if (found == Table().end()) {
        LogWrite(LOG_ERROR, u"Sound: no sound named '%s'", name);
        return;
    }
    CPcmSource* source = found->second.get();
    if ((info.flags & SND_FLAG_UNIQUE) && source->m_soundCount)
        return;
    CSoundImp* sound = SndCreateSound(source, handle, info);
    if (!SndStartSound(sound))
        SndDestroySound(sound);
}
