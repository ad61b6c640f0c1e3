// Building the chat filter's word tree from a word list, and reading word
// lists written as profile texts. Lists come from files, so every word and
// value is checked and a bad list is refused whole.
#include "Net/GameLib/ChatFilter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TextFile.h"
#include "Base/Services/Profile.h"

namespace {

// Turns a word list into a tree of characters in one flat node array, so that words with the same
// beginning share nodes. A profile text is first read into keys and action digits, and the words
// then go through the same builder that takes a plain array. The builder checks and sorts them,
// grows a tree linked by indices and copies it out level by level. The caller's tree is written in
// the builder's last steps, so a refused list leaves it untouched.
const char16_t WORDS_SECTION[] = u"Words";

// The action pointer reaches into the caller's list, which has to stay in place until the build is
// done.
struct ListedWord {
    std::u16string text;  // normalised
    const uint8_t* action;
    unsigned index;  // in the caller's list, for log lines
};

// Children are indices, not pointers, because the vector holding the nodes moves them as it grows.
// Node 0 is the root, and its character is not used.
struct BuildNode {
    char16_t ch;
    uint8_t action[CHAT_FILTER_LEVELS];
    std::vector<unsigned> children;  // in character order
};

// Appends to out->text, so out must come in fresh; a refusal can leave part of the word in it.
bool CheckWord(const ChatFilterWord& word, ListedWord* out) {
    unsigned chars = 0;
    bool acts = false;
    for (unsigned level = 0; level < CHAT_FILTER_LEVELS; ++level) {
        if (word.action[level] >= CHAT_FILTER_ACTION_COUNT) {
            LogWrite(LOG_ERROR, u"Chat filter: the word \"%s\" has action %u at level %u (0 to 4 allowed)",
                     word.text, unsigned(word.action[level]), level + 1);
            return false;
        }
        acts |= word.action[level] != CHAT_FILTER_NONE;
    }
    if (!acts) {
        LogWrite(LOG_ERROR, u"Chat filter: the word \"%s\" is masked at no level", word.text);
        return false;
    }
    for (; word.text[chars]; ++chars) {
        // Reached only with another character waiting, so a word of exactly the maximum length
        // passes.
        if (chars == CHAT_FILTER_MAX_WORD_CHARS) {
            LogWrite(LOG_ERROR, u"Chat filter: the word \"%s\" is longer than %u characters", word.text,
                     CHAT_FILTER_MAX_WORD_CHARS);
            return false;
        }
        const char16_t ch = ChatFilterNormalize(word.text[chars]);
        if (ch == u' ') {
            LogWrite(LOG_ERROR, u"Chat filter: the word \"%s\" holds a space or punctuation", word.text);
            return false;
        }
        out->text += ch;
    }
    if (!chars) {
        LogWrite(LOG_ERROR, u"Chat filter: an empty word is listed");
        return false;
    }
    out->action = word.action;
    return true;
}

}  // namespace

bool ChatFilterTreeBuild(const ChatFilterWord words[], unsigned count, ChatFilterTree* tree) {
    std::vector<ListedWord> listed(count);
    for (unsigned i = 0; i < count; ++i) {
        if (!CheckWord(words[i], &listed[i]))
            return false;
        listed[i].index = i;
    }
    // Sorting puts equal words side by side for the next check and words with a common beginning
    // in one run, which the insertion below relies on.
    std::sort(listed.begin(), listed.end(),
              [](const ListedWord& a, const ListedWord& b) { return a.text < b.text; });
    for (unsigned i = 1; i < count; ++i) {
        if (listed[i].text == listed[i - 1].text) {
            LogWrite(LOG_ERROR, u"Chat filter: the words \"%s\" and \"%s\" are the same word",
                     words[listed[i - 1].index].text, words[listed[i].index].text);
            return false;
        }
    }

    // Inserted in sorted order, every node's children arrive in character order.
    std::vector<BuildNode> build(1);
    size_t longest = 0;
    for (const ListedWord& word : listed) {
        unsigned at = 0;
        for (char16_t ch : word.text) {
            std::vector<unsigned>& children = build[at].children;
            // The last child is enough to look at, since in sorted order an earlier child's
            // character does not come back. With "ab", "ac", "b", the second word reuses the node
            // for "a" and adds "c" beneath it.
            if (children.empty() || build[children.back()].ch != ch) {
                // The root is in build but does not count towards the limit, hence > and not >=.
                if (build.size() > CHAT_FILTER_MAX_NODES) {
                    LogWrite(LOG_ERROR, u"Chat filter: the words need more than %u tree nodes",
                             CHAT_FILTER_MAX_NODES);
                    return false;
                }
                build[at].children.push_back(unsigned(build.size()));
                build.push_back({ch, {}, {}});
            }
            // Looked up afresh, because push_back may have moved the nodes and left the children
            // reference dangling.
            at = build[at].children.back();
        }
        // Only a word's last node gets its actions; nodes that are mere steps on the way keep
        // zeros.
        std::copy(word.action, word.action + CHAT_FILTER_LEVELS, build[at].action);
        longest = std::max(longest, word.text.size());
    }

    // Breadth first: the root's children first, then each node's children
    // together, in the order their parents were laid out.
    TArray<ChatFilterNode> nodes;
    nodes.SetCount(unsigned(build.size() - 1));
    std::vector<unsigned> order(build[0].children);
    for (size_t i = 0; i < order.size(); ++i) {
        const BuildNode& from = build[order[i]];
        ChatFilterNode& node = nodes[unsigned(i)];
        node.ch = from.ch;
        // The children are appended below, so the present length of order is where the first one
        // will land. For "ab", "ac", "b", order starts with the root's "a" and "b", so "a" gets
        // firstChild 2 and childCount 2. Position 0 belongs to a root child, which leaves 0 free
        // to mean no children.
        node.firstChild = from.children.empty() ? 0 : uint16_t(order.size());
        node.childCount = uint16_t(from.children.size());
        std::copy(from.action, from.action + CHAT_FILTER_LEVELS, node.action);
        node.unused = 0;
        order.insert(order.end(), from.children.begin(), from.children.end());
    }
    tree->nodes = std::move(nodes);
    tree->rootCount = unsigned(build[0].children.size());
    tree->ringSize = std::max(CHAT_FILTER_MIN_RING, unsigned(longest) + 1);
    return true;
}

bool ChatFilterTreeParse(const char16_t text[], unsigned chars, const char16_t source[],
                         ChatFilterTree* tree) {
    if (!chars || text[0] != UNICODE_BOM) {
        LogWrite(LOG_ERROR, u"Chat filter: the word list %s is not a profile text", source);
        return false;
    }
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text, chars);

    bool ok = false;
    bool found = false;
    HProfSectionEnum sections = ProfileEnumSections(profile);
    while (const char16_t* name = ProfileEnumNextSection(sections))
        found |= !StrCmpI(name, WORDS_SECTION);
    ProfileEnumClose(sections);

    std::vector<std::u16string> keys;
    std::vector<ChatFilterWord> words;
    std::vector<uint8_t> actions;
    if (!found) {
        LogWrite(LOG_ERROR, u"Chat filter: the word list %s has no [%s] section", source, WORDS_SECTION);
    } else {
        ok = true;
        HProfKeyEnum enumerator = ProfileEnumKeys(profile, WORDS_SECTION);
        while (const char16_t* key = ProfileEnumNextKey(enumerator))
            keys.emplace_back(key);
        ProfileEnumClose(enumerator);
        actions.resize(keys.size() * CHAT_FILTER_LEVELS);
        for (size_t i = 0; ok && i < keys.size(); ++i) {
            const char16_t* key = keys[i].c_str();
            if (ProfileGetValueCount(profile, WORDS_SECTION, key) != CHAT_FILTER_LEVELS) {
                LogWrite(LOG_ERROR, u"Chat filter: the word list %s gives \"%s\" not exactly %u actions",
                         source, key, CHAT_FILTER_LEVELS);
                ok = false;
                break;
            }
            for (unsigned level = 0; level < CHAT_FILTER_LEVELS; ++level) {
                const char16_t* value = ProfileGetString(profile, WORDS_SECTION, key, u"", level);
                // Exactly one digit passes: "3" gives 3, "5" fails the range and "04" fails on its
                // second character.
                if (value[0] < u'0' || value[0] > u'4' || value[1]) {
                    LogWrite(LOG_ERROR,
                             u"Chat filter: the word list %s gives \"%s\" the action \"%s\" (0 to 4 allowed)",
                             source, key, value);
                    ok = false;
                    // Leaves only the level loop; the outer loop then stops on ok.
                    break;
                }
                actions[i * CHAT_FILTER_LEVELS + level] = uint8_t(value[0] - u'0');
            }
        }
    }
    ProfileClose(profile);
    if (!ok)
        return false;

    words.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        // Points into keys, which no longer grows and outlives the build; the profile is already
        // closed here.
        words[i].text = keys[i].c_str();
        std::copy_n(&actions[i * CHAT_FILTER_LEVELS], CHAT_FILTER_LEVELS, words[i].action);
    }
    if (!ChatFilterTreeBuild(words.data(), unsigned(words.size()), tree)) {
        LogWrite(LOG_ERROR, u"Chat filter: the word list %s is refused", source);
        return false;
    }
    return true;
}
