// The web portal's game-accounts reply (its body from the input) read as
// the portal client reads it, then used as the login screens use it: the
// login asks for a choice when there is more than one account, and the
// choose-account dialog lists every alias, selects the first in alias
// order and hands that alias up on confirm. The reader gives at most the
// maximum of terminated aliases; the dialog lists each of them and its
// choice is one of them, whatever the reply holds.
#include "FuzzSeeds.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Net/Cli/GcPortal.h"
#include "Game/Ui/Account/ActDlgChooseAccount.h"
#include "Game/Ui/Account/ActShell.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        abort();
}

std::vector<std::u16string> s_aliases;
std::u16string s_current;  // the account logged in now
std::vector<std::u16string> s_chosen;

int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == 7 && rec->param)
            s_chosen.emplace_back(reinterpret_cast<const char16_t*>(rec->param));
    }
    return FrameCallBase(hdr, data, out);
}

ActShell MakeShell() {
    ActShell shell = ActShellGame();
    shell.accountAliases = [](std::vector<std::u16string>* aliases) { *aliases = s_aliases; };
    shell.accountName = [](char16_t out[], unsigned chars) {
        const size_t n = std::min<size_t>(s_current.size(), chars - 1);
        std::copy_n(s_current.data(), n, out);
        out[n] = 0;
    };
    shell.openUrl = [](uint32_t) {};
    return shell;
}

std::vector<uint8_t> Bytes(const char* text) {
    return std::vector<uint8_t>(text, text + strlen(text));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FrameInputInstall();
    FrameDrawRegister();
    static const ActShell s_shell = MakeShell();
    ActShellSet(&s_shell);
    FuzzWriteSeeds(*argc, *argv,
                   {Bytes("<Rows><Row><Alias>marsh-warden</Alias><Created>2021</Created></Row>"
                          "<Row><Alias>Reedcutter</Alias></Row><row><ALIAS>\xc3\xa9l\xc3\xa9</ALIAS></row></Rows>"),
                    Bytes("<Rows/>"), Bytes("<Error code=\"16\" server=\"3\"/>"),
                    Bytes("<Rows><Row><Alias>only-one</Alias></Row></Rows>")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<PortalAlias> read;
    if (!PortalReadAccountsReply(body, &read)) {
        Check(read.empty());
        return 0;
    }
    Check(read.size() <= PORTAL_MAX_ALIASES);
    // As the portal client keeps them for the screens.
    s_aliases.clear();
    for (const PortalAlias& alias : read) {
        Check(alias[PORTAL_ALIAS_CHARS - 1] == 0);
        s_aliases.emplace_back(alias.data(), std::char_traits<char16_t>::length(alias.data()));
    }
    // The first byte picks the account logged in now: none or one of them.
    s_current = data[0] % 2 || s_aliases.empty() ? u"" : s_aliases[data[0] / 2 % s_aliases.size()];

    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);
    const FrameId parent = FrameCreate(0, 0, 1, ParentProc, 0, nullptr);
    FrameSetRect(parent, {0, 0}, {800, 600});
    const FrameId dlg = FrameCreate(parent, 0, 2, ActDlgChooseAccountProc, 0, nullptr);
    FrameRectPass();
    const FrameId list = FrameGetChild(dlg, ACT_DLG_CHOOSE_CHILD_LIST);
    std::vector<std::u16string> listed;
    for (uint32_t code = 0; code < s_aliases.size(); ++code) {
        const FrameId item = CtlFrameListGetItemFrameId(list, code);
        Check(item != 0);
        std::u16string alias;
        FrameSend(item, ACT_CHOOSE_ITEM_MSG_GET_ALIAS, &alias, nullptr);
        listed.push_back(alias);
    }
    Check(listed == s_aliases);
    uint32_t selected = 0;
    const bool hasSelection = CtlFrameListGetSelection(list, &selected);
    Check(hasSelection == !s_aliases.empty());
    if (hasSelection)
        Check(s_aliases[selected] == *std::min_element(s_aliases.begin(), s_aliases.end()));

    s_chosen.clear();
    const FrameId confirm = FrameGetChild(dlg, ACT_DLG_CHOOSE_CHILD_CONFIRM);
    const bool enabled = FrameIsEnabled(confirm);
    Check(enabled == (hasSelection && (s_current.empty() || s_aliases[selected] != s_current)));
    CtlBtnClick(confirm);
    CtlBtnClick(confirm);  // one choice per dialog
    Check(s_chosen.size() == (enabled ? 1u : 0u));
    if (enabled)
        Check(s_chosen[0] == s_aliases[selected]);

    FrameRootDestroy();
    // The end of a frame: the text system's pooled buffers go back (without
    // this they pile up input after input, as they would in a game that
    // never ended a frame).
    TextPump(16);
    TextRecycleBuffers();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    return 0;
}
