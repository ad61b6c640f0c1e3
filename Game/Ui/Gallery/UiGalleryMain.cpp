// The UiGallery program: the game window showing the control gallery in
// its plain look until the window is closed or the program is asked to end
// (SIGTERM, SIGINT, SIGHUP). It logs "Ui: first frame shown" once the
// gallery is drawn. The controls' screenshot tests run it under a virtual X
// display; with --edit it shows the edit page (UiGalleryEdit.h) instead,
// which the text entry tests type into.
//   UiGallery [--edit] [--help]
#include "Base/Os/Io.h"
#include "Base/Os/QuitSignal.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/File.h"
#include "Engine/Event/Event.h"
#include "Game/Ui/Gallery/UiGalleryEdit.h"
#include "Game/Ui/UiGallery.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool s_editPage;

void OnQuit(const EventInfo&, const void*) {
    UiGalleryEditDestroy();
    UiGalleryShutdown();
}

void OnStart(const EventInfo&, const void*) {
    EventAddHandler(EVENT_QUIT, OnQuit, 0);
    if (!UiGalleryStart(s_editPage ? UiGalleryEditCreate : UiGalleryCreate)) {
        fprintf(stderr, "UiGallery: no graphics device could be created\n");
        EventContextEnd();
        return;
    }
    EventSetRate(60);
}

// The UI looks for its forms and glyph files in the default archive; the
// gallery needs none of them, so an empty archive in a folder of its own
// serves, removed again at the end.
struct ScratchArchive {
    std::string folder;
    std::string path;
    bool Open() {
        char name[] = "/tmp/hm-ui-gallery-XXXXXX";
        if (!mkdtemp(name))
            return false;
        folder = name;
        path = folder + "/UiGallery.dat";
        const std::u16string wide(path.begin(), path.end());
        HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        if (!archive)
            return false;
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));  // the registry keeps it open
        return true;
    }
    ~ScratchArchive() {
        if (folder.empty())
            return;
        FileSetDefaultArchive(nullptr);
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    s_editPage = argc == 2 && !strcmp(argv[1], "--edit");
    if (argc > 1 && !s_editPage) {
        const bool help = !strcmp(argv[1], "--help") || !strcmp(argv[1], "-h");
        fprintf(help ? stdout : stderr,
                "usage: UiGallery [--edit] [--help]\nShows the control gallery in a window; --edit shows its edit "
                "page.\n");
        return help ? 0 : 2;
    }
    OsQuitSignalBlock();
    ScratchArchive archive;
    if (!archive.Open()) {
        fprintf(stderr, "UiGallery: no scratch archive could be made in /tmp\n");
        return 1;
    }
    OsQuitSignalInstall(EventQuit);
    if (!EventContextCreateLive(OnStart, nullptr, 0)) {
        fprintf(stderr, "UiGallery: the event context could not start\n");
        return 1;
    }
    IoRun();
    OsQuitSignalRemove();
    return 0;
}
