// Error texts of failed server operations: any context and a result record
// of any length and content. Every field and literal is read within the
// record (ASan sees a read past it), and the text, with the code suffix a
// box adds, is always a valid coded string.
#include "Engine/Text/Text.h"
#include "Game/Ui/UiError.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The contexts the client uses, and a few it does not.
const uint32_t kContexts[] = {0, 13, 14, 16, 18, 22, 29, 30, 31, 35, 37, 55, 59, 203, 209, 0xFFFFFFFF};

void Check(const std::u16string& coded, const char* what) {
    if (!TextValidateCoded(coded.c_str())) {
        fprintf(stderr, "invalid coded text from %s\n", what);
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint32_t context = kContexts[data[0] % (sizeof(kContexts) / sizeof(kContexts[0]))];
    // The record in its own allocation, exactly as long as the input says,
    // so that a read past its end is caught.
    std::vector<uint8_t> record(data + 1, data + size);
    const UiErrorText text =
        UiErrorGetText(context, record.empty() ? nullptr : record.data(), record.size());
    Check(text.coded, "UiErrorGetText");
    Check(UiErrorAddCodeSuffix(text.coded, text.shownCode), "UiErrorAddCodeSuffix");
    if (record.size() >= 8) {
        uint32_t a, b;
        memcpy(&a, record.data(), 4);
        memcpy(&b, record.data() + 4, 4);
        Check(UiErrorGetCodeText(a), "UiErrorGetCodeText");
        Check(UiErrorGetBanText(a, b), "UiErrorGetBanText");
    }
    TextRecycleBuffers();
    return 0;
}
