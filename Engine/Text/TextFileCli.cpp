// The string cache's download function over the file client: a string file
// that is not in the archive yet is asked for at the most urgent priority,
// since a text on screen waits for it.
#include "Engine/Text/Text.h"
#include "Net/FileCli/FcApi.h"

void TextDownloadThroughFileCli(uint32_t fileId) {
    FileCliRequestFiles(&fileId, 1, FILECLI_NUM_PRIORITY - 1);
}
