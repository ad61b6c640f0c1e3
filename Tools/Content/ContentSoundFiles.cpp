// The kit's sound files (see ContentSoundFiles.h).
#include "Tools/Content/ContentSoundFiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Mem.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Profile.h"
#include "Engine/Sound/Mp3/Mp3Api.h"
#include "Engine/Sound/SndEnvironment.h"
#include "Engine/Sound/SndFile.h"
#include "Engine/Sound/SndScriptAsm.h"

namespace {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ReadText(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    return true;
}

// Runs a command through the shell with its output dropped; true on exit 0.
bool Run(const std::string& command) {
    const std::string quiet = command + " >/dev/null 2>&1";
    const int status = std::system(quiet.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Recipes are the kit's own text, but they still reach a shell: only the
// characters a sox or lame option needs pass.
bool SafeArguments(const std::string& text) {
    for (const char c : text)
        if (!(isalnum(uint8_t(c)) || c == ' ' || c == '.' || c == '-' || c == ':' || c == '%' || c == '+'))
            return false;
    return true;
}

struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/hm-kitsound-XXXXXX";
        if (mkdtemp(name))
            path = name;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

bool MakeMp3(const std::string& lame, const std::string& sox, uint32_t trimStart, uint32_t trimEnd,
             std::vector<uint8_t>* bytes, std::string* error) {
    if (!SafeArguments(lame) || !SafeArguments(sox)) {
        *error = "a recipe holds a character no option needs";
        return false;
    }
    TempDir dir;
    if (dir.path.empty()) {
        *error = "no temporary folder";
        return false;
    }
    // The recipe's format options (rate, channels) describe the output
    // file and come before its name; the effects, from "synth" on, after.
    const size_t synth = (" " + sox).find(" synth ");
    if (synth == std::string::npos) {
        *error = "a recipe makes its signal with the synth effect";
        return false;
    }
    // -R: the same recipe gives the same samples on every build.
    if (!Run("sox -R -n " + sox.substr(0, synth) + " -b 16 '" + dir.path + "/in.wav' " + sox.substr(synth))) {
        *error = "sox refused the recipe";
        return false;
    }
    if (!Run("lame --silent " + lame + " '" + dir.path + "/in.wav' '" + dir.path + "/out.mp3'")) {
        *error = "lame refused the options";
        return false;
    }
    std::string mp3;
    if (!ReadText(dir.path + "/out.mp3", &mp3) || mp3.empty()) {
        *error = "lame wrote nothing";
        return false;
    }
    bytes->clear();
    if (trimStart || trimEnd) {
        bytes->resize(SND_TRIM_HEADER_BYTES);
        memcpy(bytes->data(), "AMP", 3);
        BytePutLe32(bytes->data() + 3, trimStart);
        BytePutLe32(bytes->data() + 7, trimEnd);
    }
    bytes->insert(bytes->end(), mp3.begin(), mp3.end());
    // The client must find a frame in it.
    const SndTrims trims = SndReadTrims(bytes->data(), uint32_t(bytes->size()));
    Mp3Startup();
    Mp3Stream stream{};
    WAVEFORMATEX format{};
    if (!Mp3Open(&stream, trims.audio, trims.audioBytes, &format)) {
        *error = "the encoded sound has no frame the client decodes";
        return false;
    }
    // Trims count sample values: on stereo two to a frame.
    if (trimStart % format.nChannels || trimEnd % format.nChannels) {
        *error = "the trims are not whole frames (" + std::to_string(format.nChannels) + " sample values each)";
        return false;
    }
    return true;
}

bool MakeScript(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
    std::string text;
    if (!ReadText(path, &text)) {
        *error = "cannot read " + path;
        return false;
    }
    if (!SndScriptAssemble(text, bytes, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool MakeLine(const std::string& sourceRoot, const std::string& line, uint32_t* fileId, std::vector<uint8_t>* bytes,
              std::string* error) {
    std::istringstream words(line);
    std::string id, kind;
    words >> id >> kind;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(id.c_str(), &end, 0);
    if (id.empty() || *end || errno || !value || value > 0x7fffffff) {
        *error = "\"" + id + "\" is no file id";
        return false;
    }
    *fileId = uint32_t(value);
    std::string rest;
    std::getline(words, rest);
    if (kind == "script")
        return MakeScript(sourceRoot + "/Content/Sound/" + Trim(rest), bytes, error);
    if (kind != "mp3") {
        *error = "\"" + kind + "\" is neither mp3 nor script";
        return false;
    }
    std::vector<std::string> parts;
    std::istringstream split(rest);
    for (std::string part; std::getline(split, part, '|');)
        parts.push_back(Trim(part));
    if (parts.size() < 2 || parts.size() > 3 || parts[1].empty()) {
        *error = "an mp3 line is: lame options | sox recipe [| trim start end]";
        return false;
    }
    uint32_t trimStart = 0, trimEnd = 0;
    if (parts.size() == 3) {
        std::istringstream trim(parts[2]);
        std::string word;
        long long a = -1, b = -1;
        if (!(trim >> word >> a >> b) || word != "trim" || a < 0 || b < 0 || a > 0xffffffffLL || b > 0xffffffffLL) {
            *error = "a trim is: trim <start> <end>";
            return false;
        }
        trimStart = uint32_t(a);
        trimEnd = uint32_t(b);
    }
    return MakeMp3(parts[0], parts[1], trimStart, trimEnd, bytes, error);
}

const char16_t* const kEnvironmentKeys[] = {
    u"RoomEffect",  u"RoomEffectHF",  u"RoomEffectLF", u"RoomRolloffFactor", u"DecayTime",
    u"DecayHFRatio", u"DecayLFRatio", u"Reflections",  u"ReflectionsDelay",  u"ReflectionsPan",
    u"EchoTime",    u"EchoDepth",     u"ModulationTime", u"ModulationDepth", u"Reverb",
    u"ReverbDelay", u"ReverbPan",     u"EnvironmentDiffusion", u"AirAbsorptionHF",
};

std::string Narrow(const char16_t text[]) {
    char out[512];
    StrToUtf8(out, text, sizeof(out));
    return out;
}

bool CheckEnvironmentKey(HProfile profile, const char16_t section[], const char16_t key[], std::string* error) {
    bool known = false;
    for (const char16_t* name : kEnvironmentKeys)
        known |= !StrCmpI(name, key);
    if (!known) {
        *error = "unknown key \"" + Narrow(key) + "\"";
        return false;
    }
    const bool pan = !StrCmpI(key, u"ReflectionsPan") || !StrCmpI(key, u"ReverbPan");
    const unsigned count = ProfileGetValueCount(profile, section, key);
    if (count != (pan ? 3u : 1u)) {
        *error = Narrow(key) + (pan ? " takes three values" : " takes one value");
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        const std::string text = Trim(Narrow(ProfileGetString(profile, section, key, u"", i)));
        char* end = nullptr;
        errno = 0;
        std::strtod(text.c_str(), &end);
        if (text.empty() || *end || errno) {
            *error = Narrow(key) + " = \"" + text + "\" is not a number";
            return false;
        }
    }
    return true;
}

}  // namespace

bool ContentSoundToolsAvailable() {
    return Run("sox --version") && Run("lame --version");
}

bool ContentMakeSounds(const std::string& sourceRoot, std::map<uint32_t, std::vector<uint8_t>>* files,
                       std::string* error) {
    const std::string path = sourceRoot + "/" + CONTENT_SOUND_LIST_SOURCE;
    std::string text;
    if (!ReadText(path, &text)) {
        *error = "cannot read " + path;
        return false;
    }
    if (!ContentSoundToolsAvailable()) {
        *error = "sox and lame make the kit's sounds and one is missing (hm.sh installs both)";
        return false;
    }
    std::istringstream lines(text);
    unsigned number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const size_t comment = line.find(';');
        line = Trim(comment == std::string::npos ? line : line.substr(0, comment));
        if (line.empty())
            continue;
        uint32_t fileId = 0;
        std::vector<uint8_t> bytes;
        if (!MakeLine(sourceRoot, line, &fileId, &bytes, error)) {
            *error = path + " line " + std::to_string(number) + ": " + *error;
            return false;
        }
        if (!files->emplace(fileId, std::move(bytes)).second) {
            *error = path + " line " + std::to_string(number) + ": file id " + std::to_string(fileId) + " twice";
            return false;
        }
    }
    return true;
}

bool ContentMakeEnvironment(const std::string& source, std::vector<uint8_t>* bytes, unsigned* presets,
                            std::string* error) {
    bytes->clear();
    *presets = 0;
    std::u16string text(source.size() + 2, u'\0');
    text[0] = u'\uFEFF';
    text.resize(1 + StrFromUtf8Len(&text[1], source.c_str(), unsigned(text.size() - 1), unsigned(source.size())));
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.data(), unsigned(text.size()));
    bool ok = true;
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* section = ProfileEnumNextSection(sections)) {
        if (!*section) {
            *error = "keys before the first preset";
            ok = false;
            break;
        }
        HProfKeyEnum keys = ProfileEnumKeys(profile, section);
        while (const char16_t* key = ProfileEnumNextKey(keys))
            if (!(ok = CheckEnvironmentKey(profile, section, key, error)))
                break;
        ProfileEnumClose(keys);
        if (!ok) {
            *error = "preset \"" + Narrow(section) + "\": " + *error;
            break;
        }
    }
    ProfileEnumClose(sections);
    if (ok && !SndLoadEnvironmentsFromProfile(profile)) {
        *error = "no preset";
        ok = false;
    }
    if (ok) {
        *presets = SndEnvironmentCount();
        const ProfileText written = ProfileToText(profile);
        for (unsigned i = 0; i < written.chars; ++i) {
            bytes->push_back(uint8_t(written.text[i]));
            bytes->push_back(uint8_t(written.text[i] >> 8));
        }
        MemFree(written.text);
    }
    SndFreeEnvironments();
    ProfileClose(profile);
    return ok;
}
