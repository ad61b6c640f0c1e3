// Inside the character client: the context record that its modules share,
// the records its tables hold and the bounded tables themselves.
//
// The context lives in property slot 11. Every table that a server message
// addresses by number grows only up to a stated bound: a number beyond it
// is logged and the message dropped, so no message can force a huge
// allocation. A reset (leaving a game) empties what belongs to the game and
// keeps what belongs to the account (see CharCliContextReset).
//
// Each module of the character client keeps its own state in its own header
// with its own reset; the context holds one member per module and calls
// each module's reset from CharCliContextReset.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Game/Char/CharAttr.h"
#include "Game/Char/CharBuff.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharObject.h"
#include "Game/Char/CharProf.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharScore.h"
#include "Game/Char/CharSorted.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Const/CharData.h"

// Bounds of the tables a server message addresses by number.
constexpr uint32_t CHAR_CLASSES_MAX = 0x4000;       // non-player class numbers
constexpr uint32_t CHAR_AGENT_ID_MAX = 0x10000;     // agent-indexed tables (vitals, visual records)
constexpr uint32_t CHAR_AGENT_SET_MAX = 0x10000;    // sorted agent sets (character agents, display entries)
constexpr uint32_t CHAR_MARKERS_MAX = 0x1000;       // marker ids
constexpr uint32_t CHAR_TITLES_MAX = 0x400;         // title indexes (titles and title texts)
constexpr uint32_t CHAR_QUEST_ID_MAX = 0x10000;     // completed-quest bits
constexpr uint32_t CHAR_QUESTS_MAX = 0x400;         // quest log entries
constexpr uint32_t CHAR_EXTRA_BITS_MAX = 0x10000;   // the per-id extra bits
constexpr uint32_t CHAR_FILES_MAX = 0x1000;         // requested files
constexpr uint32_t CHAR_AGENT_VALUES_MAX = 0x1000;  // agent value pairs
constexpr uint32_t CHAR_SOUNDS_MAX = 64;            // kept sounds
constexpr uint32_t CHAR_COMPOSITES_MAX = 8;         // composite values of a class
constexpr uint32_t CHAR_MAP_CELLS_MAX = 1u << 24;   // cells of the explored-map grid
constexpr uint32_t CHAR_MISSION_BITS_MAX = 1024;    // map ids of the mission completion bits
constexpr uint32_t CHAR_MAP_NONE = 877;             // no map (the mission table has 877 entries)
constexpr uint32_t CHAR_STATS = 15;
constexpr uint32_t CHAR_STATS_VIS = 8;
constexpr uint32_t CHAR_POOLS = 3;
constexpr uint32_t CHAR_EQUIP_SLOTS = 5;
constexpr uint32_t CHAR_ACCT_VALUES = 6;

constexpr CharPoint CHAR_NO_POINT = {std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::infinity(), 0, 0};
inline bool CharPointIsNone(const CharPoint& p) {
    return p.x == CHAR_NO_POINT.x && p.y == CHAR_NO_POINT.y && p.plane == 0 && p.spare == 0;
}

// An owned text: absent until first set; setting it, also to an empty
// string, makes it present. Get hands out an empty string while absent.
class CharText {
public:
    void Set(const char16_t text[]) {
        m_text = text ? text : u"";
        m_set = true;
    }
    void Set(const std::u16string& text) {
        m_text = text;
        m_set = true;
    }
    void Free() {
        m_text = std::u16string();
        m_set = false;
    }
    bool Has() const { return m_set; }
    const char16_t* Get() const { return m_text.c_str(); }
    const std::u16string& Str() const { return m_text; }

private:
    std::u16string m_text;
    bool m_set = false;
};

// A bit array, bit n in word n >> 5 at bit n & 31; a bit beyond the array
// reads as clear. It grows only up to its bound of bits.
class CharBits {
public:
    explicit CharBits(uint32_t maxBits) : m_maxBits(maxBits) {}
    bool Get(uint32_t bit) const {
        return (bit >> 5) < m_words.size() && (m_words[bit >> 5] >> (bit & 31) & 1);
    }
    // False (nothing changed) for a bit at or beyond the bound.
    bool Set(uint32_t bit, bool on) {
        if (bit >= m_maxBits)
            return false;
        if ((bit >> 5) >= m_words.size()) {
            if (!on)
                return true;
            m_words.resize((bit >> 5) + 1);
        }
        if (on)
            m_words[bit >> 5] |= 1u << (bit & 31);
        else
            m_words[bit >> 5] &= ~(1u << (bit & 31));
        return true;
    }
    // Replaces the words; false (unchanged) when they hold more bits than the bound.
    bool Assign(const uint32_t words[], uint32_t count) {
        if (uint64_t(count) * 32 > RoundedMax())
            return false;
        m_words.assign(words, words + count);
        return true;
    }
    void Clear() { m_words.clear(); }
    uint32_t MaxBits() const { return m_maxBits; }
    const std::vector<uint32_t>& Words() const { return m_words; }

private:
    uint64_t RoundedMax() const { return (uint64_t(m_maxBits) + 31) & ~uint64_t(31); }
    std::vector<uint32_t> m_words;
    uint32_t m_maxBits;
};

// A table indexed by a number the server sends: it grows zero-filled to
// index + 1 on first use, never beyond its bound, and shrinks only when
// cleared (a context reset).
template <class T>
class CharTable {
public:
    CharTable(uint32_t max, const char* name) : m_max(max), m_name(name) {}
    // The record at index, grown to; null (logged with the operation) at or
    // beyond the bound.
    T* Grow(uint32_t index, const char* operation);
    // The record at index, or null beyond the table (no growth).
    T* Find(uint32_t index) { return index < m_items.size() ? &m_items[index] : nullptr; }
    const T* Find(uint32_t index) const { return index < m_items.size() ? &m_items[index] : nullptr; }
    uint32_t Count() const { return uint32_t(m_items.size()); }
    uint32_t Max() const { return m_max; }
    void Clear() { std::vector<T>().swap(m_items); }
    typename std::vector<T>::iterator begin() { return m_items.begin(); }
    typename std::vector<T>::iterator end() { return m_items.end(); }

private:
    std::vector<T> m_items;
    uint32_t m_max;
    const char* m_name;
};

// Logs a table index the bound refuses (one place for the line's wording).
void CharCliLogBeyond(const char* operation, const char* table, uint32_t index, uint32_t max);

template <class T>
T* CharTable<T>::Grow(uint32_t index, const char* operation) {
    if (index >= m_max) {
        CharCliLogBeyond(operation, m_name, index, m_max);
        return nullptr;
    }
    if (index >= m_items.size())
        m_items.resize(size_t(index) + 1);
    return &m_items[index];
}

// The account's name record: handed out whole by the account broadcasts.
struct CharAcctName {
    const char16_t* name = nullptr;  // points into buffer
    uint32_t values[CHAR_ACCT_VALUES] = {};
    uint32_t zero = 0;
    std::u16string buffer;
};

// The group a player leads (the player-group module fills it).
struct CharGroup {
    uint32_t leader = 0;
    uint32_t value = 0;
    std::vector<uint32_t> members;  // player numbers
};

struct CharPlayer {
    uint32_t agent = 0;  // 0: the player has no agent
    uint32_t data[CHAR_DATA_WORDS] = {};
    CharText codedName;  // text 2729 with the name as its literal parameter
    CharText name;
    uint32_t groupLeader = 0;  // player number, 0 none
    uint32_t value = 0;        // message 0xf3
    CharGroup group;
};

struct CharClass {
    uint32_t data[CHAR_DATA_WORDS] = {};
    CharText name;
    std::vector<uint32_t> composites;  // at most CHAR_COMPOSITES_MAX
};

struct CharVisual {
    uint32_t model = 0;
    uint32_t equipModel[CHAR_EQUIP_SLOTS] = {};
    uint32_t equipDye[CHAR_EQUIP_SLOTS] = {};
    uint32_t word7 = 0;  // overrides data word 7 when not 0
    uint32_t word2 = 0;  // overrides data word 2 when its top byte is not 0
    CharText name;
};

struct CharDisplay {
    uint32_t key = 0;  // agent id
    uint32_t partyKey = 0;
    uint32_t classId = 0;
};

struct CharVitals {
    CharPool pools[CHAR_POOLS];
    uint32_t status = 0;
    bool present = false;  // a vitals message has named the agent
};

constexpr uint32_t CHAR_CHALLENGE_FLAG_DESC_FILLED = 1;
constexpr uint32_t CHAR_CHALLENGE_FLAG_MARKER = 2;

struct CharQuest {
    uint32_t key = 0;  // quest id
    uint32_t flags = 0;
    CharText name;
    CharText second;
    CharText third;
    uint32_t value = 0;
    CharPoint marker = CHAR_NO_POINT;
    uint32_t mapId = CHAR_MAP_NONE;
    CharText description;
    CharText log;
};

struct CharMarker {
    uint32_t markerId = 0;  // 0: an empty slot
    CharPoint point = {};
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    uint32_t spare = 0;
    CharText text;
};

struct CharTitle {
    uint32_t values[8] = {};  // values[1]: the title's value, 0 when not held
    CharText name;
    CharText description;
};

struct CharTitleText {
    uint32_t flags = 0;
    uint32_t max = 0;
    CharText text;
};

struct CharAgentValue {
    uint32_t agent;
    uint32_t value;
};

struct CharStat {
    uint32_t value = 0;
    uint32_t shown = 0;
};

// A sound played at a point on the server's request, kept until a reset.
struct CharSound {
    uint32_t handle = 0;
};

// The pending explored-map transfer.
struct CharMapTransfer {
    std::vector<uint8_t> data;
    uint32_t dimX = 0;
    uint32_t dimY = 0;
    uint32_t offset = 0;
    bool pending = false;  // announced and not yet decoded
};

struct CharCliContext {
    CharCliContext();
    ~CharCliContext();
    CharCliContext(const CharCliContext&) = delete;
    CharCliContext& operator=(const CharCliContext&) = delete;

    std::unique_ptr<CharAcctName> acctNameData;
    std::vector<char16_t> pendingChat;  // a coded text with its terminator, or empty
    bool pendingChatBroken = false;     // pieces beyond the bound were dropped
    CharMapTransfer accumMap;
    CharTable<CharVitals> vitals{CHAR_AGENT_ID_MAX, "vitals"};
    CharSorted<CharDisplay> displays{CHAR_AGENT_SET_MAX, "display entries"};
    CharPoint sharedPoint = CHAR_NO_POINT;
    // Live character objects in creation order.
    std::vector<std::unique_ptr<CharObject>> objects;
    CharBits completedQuests{CHAR_QUEST_ID_MAX};
    uint32_t currentQuest = 0;
    CharSorted<CharQuest> challengeSortArray{CHAR_QUESTS_MAX, "quests"};
    uint32_t clientFlags = 0;
    CharSorted<uint32_t> requestedFiles{CHAR_FILES_MAX, "requested files"};
    uint32_t pendingEffectValues[5] = {};
    CharSorted<uint32_t> charAgents{CHAR_AGENT_SET_MAX, "character agents"};
    CharBits mapBits{CHAR_MAP_CELLS_MAX};
    uint32_t mapDimX = 0;
    uint32_t mapDimY = 0;
    std::vector<CharAgentValue> agentValues;
    CharBits missionNormalA{CHAR_MISSION_BITS_MAX};
    CharBits missionNormalB{CHAR_MISSION_BITS_MAX};
    CharBits missionHardA{CHAR_MISSION_BITS_MAX};
    CharBits missionHardB{CHAR_MISSION_BITS_MAX};
    CharBits missionFifth{CHAR_MISSION_BITS_MAX};
    uint32_t pendingEffectValue = 0;
    uint32_t pendingStat = 0;
    uint32_t ownPlayer = 0;
    CharObject* playerControlledChar = nullptr;
    uint32_t value6f = 0;
    uint32_t value7b = 0;
    CharText ownName;
    CharText ownCodedName;
    uint32_t value7c = 0;
    CharPoint lastSentPosition = CHAR_NO_POINT;
    uint32_t event64Agent = 0;
    uint32_t ownTeamToken = 0;
    std::vector<CharSound> sounds;
    CharStat stat[CHAR_STATS];
    uint32_t sheetValues[4] = {};  // messages 0xe9, 0xea, 0xeb, 0xec
    uint32_t visibilityMask = 0;
    CharTable<CharVisual> visuals{CHAR_AGENT_ID_MAX, "agent visual records"};
    CharTable<CharMarker> markers{CHAR_MARKERS_MAX, "markers"};
    CharTable<CharClass> classes{CHAR_CLASSES_MAX, "non-player classes"};
    CharTable<CharPlayer> players{CHAR_PLAYERS_MAX, "players"};
    CharTable<CharTitle> titles{CHAR_TITLES_MAX, "titles"};
    CharTable<CharTitleText> titleTexts{CHAR_TITLES_MAX, "title texts"};
    CharBits extraBits{CHAR_EXTRA_BITS_MAX};
    uint32_t valuePairFb[2] = {};
    // The character modules' states (CharMod.h).
    CharAttrState attrib;
    CharProfState prof;
    CharBuffModState buffs;
    CharHeroState heroes;
    CharSkillBarState skillBar;
    CharRelayState relay;
    CharScoreState scores;
};

// The context of the current property context (slot 11), created on first use.
CharCliContext& CharCliCtx();
bool CharCliIsIgnored(const char16_t name[]);
// Binds (true) or unbinds the chat rows.
void CharCliChatBind(bool bind);

// The character object of a live character agent, or null.
CharObject* CharCliObjectFind(uint32_t agent);
