// The program's own chat filter word list and the tree in use: the own
// list's until a word-list file replaces it. Levels rise in strictness: a
// word masked only inside whole words at level 1 may be masked as a word's
// beginning or across spaces at level 3.
#include <memory>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TextFile.h"
#include "Net/GameLib/ChatFilter.h"

namespace {

const char16_t s_ownWords[] =
    u"\uFEFF"
    u"[Words]\n"
    u"fuck = 1, 2, 2\n"
    u"fuk = 4, 3, 3\n"
    u"shit = 1, 1, 2\n"
    u"cunt = 1, 2, 2\n"
    u"bitch = 3, 1, 2\n"
    u"bastard = 3, 3, 1\n"
    u"whore = 1, 1, 2\n"
    u"slut = 3, 1, 2\n"
    u"asshole = 1, 1, 2\n"
    u"ass = 4, 4, 4\n"
    u"dick = 4, 4, 3\n"
    u"cock = 4, 4, 3\n"
    u"piss = 3, 3, 1\n"
    u"wanker = 1, 1, 2\n"
    u"twat = 4, 1, 1\n"
    u"damn = 0, 4, 3\n"
    u"crap = 0, 4, 3\n"
    u"\u3070\u304B = 0, 4, 4\n"                     // baka
    u"\u304F\u305D = 0, 4, 4\n"                     // kuso
    u"\u3061\u304F\u3057\u3087\u3046 = 1, 1, 1\n";  // chikushou

std::unique_ptr<ChatFilterTree> s_loaded;

const ChatFilterTree& OwnTree() {
    static const ChatFilterTree tree = [] {
        ChatFilterTree own;
        const bool parsed = ChatFilterTreeParse(s_ownWords, StrLen(s_ownWords), u"(built in)", &own);
        ASSERTMSG(parsed, "the program's own chat filter words");
        return own;
    }();
    return tree;
}

}  // namespace

void ChatFilterBuiltIn(char16_t text[], unsigned level) {
    ChatFilterApply(s_loaded ? *s_loaded : OwnTree(), text, level);
}

bool ChatFilterLoadWords(const char16_t path[]) {
    TArray<char16_t> text;
    if (!TextFileRead(path, &text)) {
        LogWrite(LOG_ERROR, u"Chat filter: cannot read the word list %s", path);
        return false;
    }
    auto tree = std::make_unique<ChatFilterTree>();
    if (!ChatFilterTreeParse(text.Ptr(), text.Count(), path, tree.get()))
        return false;
    s_loaded = std::move(tree);
    return true;
}

void ChatFilterResetWords() {
    s_loaded.reset();
}
