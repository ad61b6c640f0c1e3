/*
 * Collects what the download front end asks of its file client in a static table of callbacks. The
 * callbacks capture nothing, so they share the request log and the finished flag through file
 * statics, which the constructor resets before installing the table and the destructor clears
 * after removing it.
 */
#include "Game/Download/DownloadTestUtil.h"

#include "Game/Download/Download.h"

namespace {

std::vector<std::vector<uint32_t>> s_requests;
bool s_finished = false;
bool s_wasEnabled = false;

const DownloadFileClient kClient = {
    [](const uint32_t* ids, unsigned count, uint32_t) {
        s_requests.emplace_back(ids, ids + count);
        // The result is the request's index in the log: 0 for the first, 1 for the second.
        return uint32_t(s_requests.size() - 1);
    },
    [](uint32_t) -> unsigned { return s_finished ? FILECLI_STATE_FINISHED : FILECLI_STATE_CONNECTED; },
    [](FileCliProgress* progress) -> unsigned {
        *progress = {};
        return FILECLI_STATE_CONNECTED;
    },
    [](uint32_t) {},
    [](uint32_t) {},
    []() -> unsigned { return 0; },
    [](bool) {},
    []() -> uint32_t { return 1000; },
};

}  // namespace

DownloadTestFileClient::DownloadTestFileClient() {
    s_requests.clear();
    s_finished = false;
    // Read before the calls below change it.
    s_wasEnabled = DownloadIsEnabled();
    DownloadSetFileClient(&kClient);
    DownloadClose();
    DownloadEnable(true);
}

DownloadTestFileClient::~DownloadTestFileClient() {
    DownloadClose();
    DownloadSetFileClient(nullptr);
    DownloadEnable(s_wasEnabled);
    s_requests.clear();
    s_finished = false;
}

const std::vector<std::vector<uint32_t>>& DownloadTestFileClient::Requests() const {
    return s_requests;
}

void DownloadTestFileClient::FinishAll() {
    s_finished = true;
}
