#pragma once

#include "engine/core/PendingWork.h"
#include "engine/net/WebRequest.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <curl/curl.h>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// One transfer as the worker runs it. The request fills the settings before submission and reads the
// results only after the worker has handed the transfer back (after its finished work, which runs on a
// worker thread), so only the progress counters are shared while it runs.
struct WebTransfer {
    // Settings.
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::uint8_t> body;
    bool hasBody = false;
    bool toMemory = false;
    std::filesystem::path filePath; // empty: no file download
    int redirectLimit = 32;
    bool useHttpContinue = true;
    long timeoutSeconds = 0;
    std::uint64_t maxBody = 0; // 0: no bound
    bool maxBodySet = false;
    long lowSpeedBytes = 0;
    long lowSpeedSeconds = 0;
    WebRequest::FinishedWork finishedWork;
    WebRequest::PieceWork pieceWork;
    std::shared_ptr<WebRequestQueue> queue;

    // Worker side.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::FILE* file = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Network while it runs, local while its finished work runs; ended once handed back or dropped.
    PendingWork::Token pending;

    // Results, complete once the worker hands the transfer back.
    std::vector<std::uint8_t> received;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    long status = 0;
    std::string error;
    bool failed = false;
    // Body bytes accepted, and whether the body went past its bound.
    std::uint64_t bodyBytes = 0;
    bool overLimit = false;

    std::atomic<std::uint64_t> downloaded{0};
    std::atomic<std::uint64_t> downloadTotal{0};
    std::atomic<std::uint64_t> uploaded{0};
    std::atomic<std::uint64_t> uploadTotal{0};

    // Pieces: the one being filled (worker thread), those waiting for a finisher (under the worker's
    // lock), whether a finisher is on them, whether the body is complete and the finished work waits for
    // them, and whether the piece work refused one (finisher threads, one at a time).
    std::vector<std::uint8_t> piece;
    std::deque<std::vector<std::uint8_t>> pieces;
    bool piecesRunning = false;
    bool finishAfterPieces = false;
    bool pieceRefused = false;

    // Main thread only.
    bool done = false;

    std::filesystem::path PartPath() const { return std::filesystem::path(filePath) += ".part"; }
};

} // namespace Engine
