// libFuzzer target for the error dialog's hand-off file: the input is the
// file's text as the crash reporter leaves it. An accepted file is laid out
// in the dialog with its details shown and painted, as the dialog program
// shows it to the player.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Game/Download/Window/DnErrDialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ErrDialogReport report;
    std::string reply;
    if (!DnErrDialogParseHandoff(std::string(reinterpret_cast<const char*>(data), size), &report, &reply))
        return 0;
    report.caption = "Hm";
    CErrDialog dialog(report, ErrMailDefaults());
    CDnDlgWindow window(DN_ERR_WIDTH, DnErrDialogHeight(true), DN_ERR_WIDTH, DnErrDialogHeight(true));
    DnErrDialogLayout(&window, dialog, true);
    window.Paint();
    return 0;
}
