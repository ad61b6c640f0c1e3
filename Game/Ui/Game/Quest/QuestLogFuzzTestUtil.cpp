// The quest log's fuzz target's steps (see QuestLogFuzzTestUtil.h).
#include "Game/Ui/Game/Quest/QuestLogFuzzTestUtil.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharQuest.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Game/Quest/QuestLog.h"
#include "Game/Ui/Game/Quest/QuestTracker.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Quest/QuestModel.h"
#include "Game/Ui/Game/Quest/QuestWorld.h"
#include "Tools/Content/ContentStringFile.h"
#include "fuzz/FuzzTempFile.h"
// Last: its text layout call shares a name the drawing parts use as a type.
#include "Engine/Frame/FrameText.h"

#include <map>
#include <string>
#include <vector>

namespace {

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint32_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Int() {
        uint32_t v = 0;
        for (unsigned i = 0; i < 4; ++i)
            v |= Byte() << (8 * i);
        return v;
    }
    bool More() const { return at < end; }
};

// Mostly a handful of quests, so that updates meet quests that exist; now
// and then the ids around the entry keys' limit, or anything.
uint32_t QuestId(Reader& in) {
    static constexpr uint32_t kEdges[] = {0, 0x7FFFFFFE, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    const uint32_t pick = in.Byte();
    if (pick < 224)
        return pick % 12;
    if (pick < 248)
        return kEdges[pick % 6];
    return in.Int();
}

// The coded literal of a text (string 1 of the target's language is its
// first literal parameter), made fit for a literal as the client makes
// outside text.
std::u16string Coded(std::u16string literal) {
    TextCleanLiteral(literal.data());
    const TextCodedString coded = TextEncode(1, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())});
    return std::u16string(coded, TextCodedLength(coded));
}

// A text of pieces: the step markup's keywords in both cases, lone braces,
// words and spaces, now and then a unit of any value.
std::u16string Pieces(Reader& in, unsigned most) {
    static const char16_t* const kPieces[] = {u"{s}", u"{sc}", u"{S}", u"{SC}", u"{", u"}", u"{x}", u"Go north",
                                              u"Ash", u" ", u"ford", u"{s", u"sc}", u"Intro"};
    std::u16string text;
    const unsigned count = in.Byte() % (most + 1);
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t pick = in.Byte();
        if (pick < 240)
            text += kPieces[pick % (sizeof(kPieces) / sizeof(kPieces[0]))];
        else if (const char16_t unit = char16_t(in.Byte() | (in.Byte() << 8)))
            text += unit;
    }
    return text;
}

// A short or empty coded text; areas from few choices, so that groups are
// shared, and now and then empty, as the server may leave them.
std::u16string Area(Reader& in) {
    static const char16_t* const kAreas[] = {u"Saltmarsh", u"Fenward", u"Ember Reach", u"saltmarsh"};
    const uint32_t pick = in.Byte() % 6;
    if (pick == 5)
        return {};
    return Coded(pick < 4 ? kAreas[pick] : Pieces(in, 3));
}

struct Quest {
    QuestInfo info;
    bool described = false;
    QuestDescription description;
};

struct World {
    std::map<uint32_t, Quest> quests;
    std::vector<QuestObjective> objectives;
    bool hasActive = false;
    uint32_t active = 0;
    bool activeHasMarker = false;
    bool outpost = true;
    uint32_t mapName = 0;
    bool ok = true;
};
World* s_world = nullptr;
FrameId s_tracker = 0;  // the HUD's task tracker beside the log

World& W() {
    return *s_world;
}

bool Known(uint32_t quest) {
    return W().quests.count(quest) != 0;
}

const QuestWorld kWorld = {
    [](std::vector<uint32_t>* quests) {
        quests->clear();
        for (const auto& [id, q] : W().quests)
            quests->push_back(id);
    },
    [](uint32_t quest, QuestInfo* out) {
        const auto it = W().quests.find(quest);
        if (it == W().quests.end())
            return false;
        *out = it->second.info;
        return true;
    },
    [](uint32_t quest, QuestDescription* out) {
        const auto it = W().quests.find(quest);
        if (it == W().quests.end() || !it->second.described)
            return false;
        *out = it->second.description;
        return true;
    },
    // As the character client: the active quest is always one of the log.
    [](uint32_t* quest, bool* hasMarker) {
        const bool has = W().hasActive && Known(W().active);
        *quest = has ? W().active : 0;
        *hasMarker = has && W().activeHasMarker;
        return has;
    },
    [](std::vector<QuestObjective>* objectives) { *objectives = W().objectives; },
    []() { return W().outpost; },
    []() { return W().mapName; },
    [](uint32_t mapId) { return mapId < QUEST_MAP_NONE ? 9000 + mapId : 0u; },
    [](uint32_t quest) {
        if (!Known(quest))
            W().ok = false;
        W().hasActive = true;
        W().active = quest;
    },
    []() { W().hasActive = false; },
    [](uint32_t quest) {
        if (!Known(quest))
            W().ok = false;
    },
    [](uint32_t quest) {
        if (!Known(quest))
            W().ok = false;
    },
    []() { return 0u; },
    [](uint32_t) { return 0u; },
};

void Broadcast(uint32_t msg, const void* data) {
    FrameBroadcast(msg, const_cast<void*>(data), nullptr);
}

void BroadcastQuest(uint32_t msg, uint32_t quest, Reader& in) {
    const CharMsgQuest m{quest, {float(in.Byte()), float(in.Byte())}, in.Byte() & 1 ? QUEST_MAP_NONE : in.Byte(),
                         in.Byte()};
    Broadcast(msg, &m);
}

// A child of a frame that exists (a parent of 0 would name the root).
FrameId Child(FrameId parent, uint32_t code) {
    return parent ? FrameGetChild(parent, code) : 0;
}

// The list's groups, and the entries of them all, in the list's order.
std::vector<FrameId> Items(FrameId list) {
    std::vector<FrameId> items;
    FrameId item = 0;
    uint32_t code = 0;
    if (list)
        CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, &item, &code);
    while (item && items.size() < 4096) {
        items.push_back(item);
        FrameId next = 0;
        CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, &next, &code);
        item = next;
    }
    return items;
}
std::vector<FrameId> Groups(FrameId window) {
    return Items(Child(QuestLogGetList(window), 0));
}
std::vector<FrameId> Entries(FrameId window) {
    std::vector<FrameId> entries;
    for (FrameId group : Groups(window))
        for (FrameId entry : Items(Child(group, QUEST_GROUP_CODE_ENTRIES)))
            entries.push_back(entry);
    return entries;
}

FrameId Pick(const std::vector<FrameId>& frames, Reader& in) {
    return frames.empty() ? 0 : frames[in.Byte() % frames.size()];
}

void Pump() {
    // Decodes the string file may finish on another thread: a bounded wait.
    for (unsigned i = 0; i < 64 && FrameTextPendingDecodes(); ++i)
        TextPump(16);
}

FrameId Open(FrameId host) {
    const FrameId window = FrameCreate(host, 0, 1, QuestLogProc, 0, u"Quest");
    FrameSetRect(window, {10, 10}, {500, 600});
    return window;
}

void Step(Reader& in, FrameId host, FrameId* window) {
    World& w = W();
    switch (in.Byte() % 16) {
        case 0:
        case 1: {  // a quest taken on or renewed
            const uint32_t id = QuestId(in);
            Quest& q = w.quests[id];
            q.info = QuestInfo{Area(in), Coded(Pieces(in, 4)), in.Byte()};
            BroadcastQuest(CHAR_MSG_QUEST_ADDED, id, in);
            break;
        }
        case 2:
        case 3: {  // its description arrives
            const uint32_t id = QuestId(in);
            if (const auto it = w.quests.find(id); it != w.quests.end()) {
                Quest& q = it->second;
                q.described = true;
                const uint32_t map = in.Byte();
                q.description = QuestDescription{Coded(Pieces(in, 3)), Coded(Pieces(in, 12)),
                                                 in.Byte() & 1 ? std::u16string() : Coded(Pieces(in, 2)),
                                                 map < 128 ? map * 7 : (map < 250 ? QUEST_MAP_NONE : in.Int())};
            }
            BroadcastQuest(CHAR_MSG_QUEST_DESC, id, in);
            break;
        }
        case 4: {  // a quest leaves the log (or one the log never had)
            const uint32_t id = QuestId(in);
            w.quests.erase(id);
            if (w.hasActive && w.active == id)
                w.hasActive = false;
            Broadcast(CHAR_MSG_QUEST_REMOVED, &id);
            break;
        }
        case 5: {  // the active quest moves (the client tells of quests of the log only), or a marker
            const uint32_t id = QuestId(in);
            if (Known(id) && in.Byte() & 1) {
                w.hasActive = true;
                w.active = id;
                w.activeHasMarker = in.Byte() & 1;
                BroadcastQuest(CHAR_MSG_QUEST_CURRENT, id, in);
            } else {
                BroadcastQuest(CHAR_MSG_QUEST_MARKER_SET, id, in);
            }
            break;
        }
        case 6: {  // the mission's objectives: one added, marked or renamed
            const uint32_t key = in.Byte() % 6;
            const uint32_t kind = in.Byte() % 3;
            QuestObjective* found = nullptr;
            for (QuestObjective& o : w.objectives)
                if (o.id == key)
                    found = &o;
            if (kind == 0) {
                if (!found && w.objectives.size() < 8)
                    found = &w.objectives.emplace_back(QuestObjective{key, {}, 0});
                if (found) {
                    found->text = Coded(Pieces(in, 3));
                    found->flags = in.Byte() & 3;
                }
                const std::u16string text = found ? found->text : std::u16string();
                const CharMsgJournalAdd m{key, found ? text.c_str() : nullptr, found ? found->flags : 0};
                Broadcast(CHAR_MSG_JOURNAL_ADD, &m);
            } else {
                if (found && kind == 1)
                    found->flags |= OBJECTIVE_FLAG_COMPLETED;
                if (found && kind == 2)
                    found->text = Coded(Pieces(in, 3));
                const CharMsgKey m{key};
                Broadcast(kind == 1 ? CHAR_MSG_JOURNAL_MARK : CHAR_MSG_JOURNAL_TEXT, &m);
            }
            break;
        }
        case 7:
        case 8:  // the player chooses an entry
            if (const FrameId entry = Pick(Entries(*window), in))
                FrameNotify(entry, CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT, 0, nullptr);
            break;
        case 9:  // a group folds or opens
            if (const FrameId group = Pick(Groups(*window), in))
                FrameNotify(Child(group, QUEST_GROUP_CODE_HEADER), UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED, 0, nullptr);
            break;
        case 10:  // abandon, and the answer
            if (in.Byte() & 1)
                FrameNotify(Child(*window, QUEST_LOG_CODE_ABANDON), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
            else if (const FrameId confirm = Child(*window, QUEST_LOG_CODE_CONFIRM))
                FrameNotify(confirm, in.Byte() & 1 ? DLG_MSG_NOTIFY_OK : DLG_MSG_NOTIFY_CANCEL, 0, nullptr);
            break;
        case 11:  // the player walks between an outpost and an explorable map
            w.outpost = in.Byte() & 1;
            w.mapName = in.Byte() & 1 ? 0 : 9000 + in.Byte();
            break;
        case 12: {  // the window is resized, down to nothing
            const float width = float(in.Byte() * 3), height = float(in.Byte() * 3);
            FrameSetRect(*window, {float(in.Byte()), float(in.Byte())}, {width, height});
            // The tracker moves too, across the screen's middle or not.
            FrameMoveTo(s_tracker, {float(in.Byte() * 3), float(in.Byte() * 2)});
            break;
        }
        case 13:  // the window closes and opens again
            FrameDestroy(*window);
            *window = Open(host);
            break;
        case 14:  // the texts arrive, the window lays out and ticks
            Pump();
            FrameRectPass();
            FrameTimerTick(0.016f);
            break;
        default:
            FrameRectPass();
            break;
    }
}

// The target's language: string 1 is its first literal parameter; the
// window's own texts are not in it and stay waiting for their file.
bool InstallTexts() {
    ContentStringTable table;
    table[1] = {u"%str1%", 0};
    const std::string folder = FuzzTempFolder("hm-questfuzz");
    if (folder.empty())
        return false;
    std::vector<std::string> paths;
    std::string error;
    if (!ContentWriteStringFiles(table, folder, "q", TEXT_STRINGS_PER_FILE, &paths, &error) || paths.empty())
        return false;
    static std::vector<std::u16string> s_paths;
    static std::vector<const char16_t*> s_pointers;
    for (const std::string& path : paths) {
        FuzzTempRemember(path);
        s_paths.emplace_back(path.begin(), path.end());
    }
    for (const std::u16string& path : s_paths)
        s_pointers.push_back(path.c_str());
    TextSetDownloadFunc([](uint32_t) {}, TEXT_STRINGS_PER_FILE);
    TextSetLanguageFiles(6, unsigned(s_pointers.size()), s_pointers.data());
    return true;
}

}  // namespace

bool QuestLogFuzzOneInput(const uint8_t* data, size_t size) {
    static const bool s_texts = [] {
        FrameInputInstall();
        FrameDrawRegister();
        FrameTextInstall();
        return InstallTexts();
    }();
    if (!s_texts)
        return false;
    // Other tests of the same program may have chosen another language.
    TextSetLanguage(6);
    // The tracker reads the window preferences as the client loads them.
    PrefResetForTest();
    ParamResetForTest();
    ParamParseText(u"");
    PrefSetHooks(PrefHooks{});
    PrefLoad();
    World world;
    s_world = &world;
    QuestWorldSet(&kWorld);
    QuestGroupForgetAll();
    FrameRootCreate();
    FrameApplyScreenSize(1000, 800, 1);
    Reader in = {data, data + size};
    const FrameId host = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    FrameSetRect(host, {0, 0}, {1000, 800});
    // The log opens on a client that may already have quests.
    for (unsigned i = in.Byte() % 4; i > 0; --i) {
        Quest& q = world.quests[QuestId(in)];
        q.info = QuestInfo{Area(in), Coded(Pieces(in, 3)), in.Byte()};
    }
    world.hasActive = in.Byte() & 1;
    world.active = QuestId(in);
    FrameId window = Open(host);
    s_tracker = FrameCreate(host, 0, 123, QuestTaskTrackerProc, 0, u"TaskTracker");
    FrameSetRect(s_tracker, {700, 10}, {275, 300});
    for (unsigned steps = 0; steps < 300 && in.More() && world.ok; ++steps) {
        Step(in, host, &window);
        TextRecycleBuffers();
    }
    FrameDestroy(host);
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    TextRecycleBuffers();
    QuestGroupForgetAll();
    QuestWorldSet(nullptr);
    PrefResetForTest();
    s_tracker = 0;
    s_world = nullptr;
    return world.ok;
}
