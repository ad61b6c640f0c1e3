// Art on demand (see MainArt.h).
#include "Game/Main/Program/MainArt.h"

#include "Engine/Gr/GrTextureFile.h"
#include "Game/Download/Download.h"

namespace {

// Passes the texture loader's requests for files to the download front end and translates its
// answers, through one callback set at install and cleared at removal.
GrFetchState FetchArt(uint32_t fileId) {
    switch (DownloadFetchFile(fileId)) {
        case DOWNLOAD_FETCH_WAITING:
            return GR_FETCH_WAITING;
        case DOWNLOAD_FETCH_ENDED:
            return GR_FETCH_ENDED;
        // Any answer other than waiting or ended counts as off.
        default:
            return GR_FETCH_OFF;
    }
}

}  // namespace

void MainArtInstall() {
    GrTextureSetFetcher(FetchArt);
}

void MainArtRemove() {
    GrTextureSetFetcher(nullptr);
}
