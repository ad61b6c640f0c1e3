// A file client for the tests of code that fetches files through the download
// front end: it records every request and reports each as running until the
// test finishes them all. One at a time (the front end holds one client).
#pragma once

#include <cstdint>
#include <vector>

class DownloadTestFileClient {
public:
    // Puts the fake in the real client's place, with downloads on and no
    // fetch remembered.
    DownloadTestFileClient();
    // Forgets every fetch and puts the real client back, downloads on or off
    // as they were.
    ~DownloadTestFileClient();
    DownloadTestFileClient(const DownloadTestFileClient&) = delete;
    DownloadTestFileClient& operator=(const DownloadTestFileClient&) = delete;

    // The file ids of each request, in the order they were asked.
    const std::vector<std::vector<uint32_t>>& Requests() const;
    // From now on every request has finished (whether its files came is up
    // to what the test puts in the archive).
    void FinishAll();
};
