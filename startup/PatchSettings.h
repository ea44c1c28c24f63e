#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Configuration values of the patch source, with their built-in defaults. Time-outs are in whole seconds.
struct PatchSettings {
    std::string IntranetKeyword = "QUERNNET";
    std::string BackDoorConfirmText = "quern-opened";
    std::string IntranetServerA = "http://192.168.10.20:8080";
    std::string IntranetServerB = "http://192.168.10.21:8080";
    // Schemes a store address from the package source list may use.
    std::vector<std::string> StoreSchemes{"https", "market", "itms-apps"};
    // Refuses plain-HTTP patch and head-code addresses.
    bool RequireHttps = false;
    int VersionTimeout = 15;
    int ListTimeout = 30;
    int FileTimeout = 120;
    // A patch list larger than MaxListBytes or with more than MaxListEntries files is refused.
    std::uint64_t MaxListBytes = 32ull << 20;
    std::size_t MaxListEntries = 250000;
    // A file transfer slower than LowSpeedBytes a second for LowSpeedSeconds ends its try.
    long LowSpeedBytes = 1024;
    long LowSpeedSeconds = 10;
};
