/*
 * Fetches a signed, encrypted settings object from the patch server and writes its values into the
 * global GameConst settings. Check is the entry: it tries the special address first when a head
 * mark is set, then the general one, and a reply must pass FetchSigned before FromText decrypts it
 * and Apply stores it. AESKey is shared static state and starts empty, so SetKey has to run before
 * Check. Standard exceptions raised while a reply is read are caught in Check and reported.
 */
#include "startup/HeadCode.h"

#include "engine/core/AsciiCase.h"
#include "engine/core/Log.h"
#include "foundation/crypto/AES.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/settings/GameConst.h"
#include "sdk/agents/BugReportAgent.h"
#include "sdk/channel/PylonSDK.h"
#include "startup/ByteText.h"
#include "startup/Game.h"
#include "startup/PatchRequest.h"

#include <algorithm>
#include <stdexcept>

void HeadCode::SetKey(std::string_view key) {
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // the test below 128.
    if (key.size() != 16 ||
        !std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 128; })) {
        throw std::invalid_argument("the head-code key must be 16 ASCII characters");
    }
    AESKey.assign(key.begin(), key.end());
}

std::string HeadCode::ValueText(const nlohmann::json& value) {
    // `get` returns the bare text, while `dump` would put quotes around it. The string "0" and the
    // number 0 therefore both give the text 0, which Apply compares with.
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        throw std::runtime_error("value is null");
    }
    return value.dump();
}

std::optional<nlohmann::json> HeadCode::FromText(std::span<const std::uint8_t> bytes) {
    const std::string plain = BrixFramework::AES::AESDecryptStringFromBase64(ByteText::Of(bytes), AESKey);
    nlohmann::json parsed = nlohmann::json::parse(plain);
    if (!parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

void HeadCode::Apply(const std::optional<nlohmann::json>& config) {
    if (!config) {
        throw std::invalid_argument("head code is no JSON object");
    }
    // An absent key leaves its setting as it was. Values are stored one by one in this order, so a
    // null luaCode throws after PatchEnable and IsPub have been set.
    if (auto it = config->find("PatchEnable"); it != config->end()) {
        LuaEngine::GameConst::HeadCodePatchEnable = ValueText(*it) != "0";
    }
    if (auto it = config->find("IsPub"); it != config->end()) {
        LuaEngine::GameConst::IsPublishVersion = ValueText(*it) != "0";
    }
    if (auto it = config->find("luaCode"); it != config->end()) {
        LuaEngine::GameConst::LuaHeadCode = ValueText(*it);
    }
    if (auto it = config->find("SPMark"); it != config->end()) {
        LuaEngine::GameConst::PatchSPMark = ValueText(*it);
    }
}

void HeadCode::ReportGeneralError(const std::string& url, const std::string& error) {
    Engine::Log::Write(Engine::LogType::Warning, "HeadCode_Error: " + url, error);
    // The step never stops start-up, not even when the chosen crash reporter is missing on this device.
    try {
        RillSDK::BugReportAgent::ReportException("HeadCode_Error", url, error);
    } catch (const std::exception& e) {
        Engine::Log::Write(Engine::LogType::Warning, std::string("HeadCode_Error not reported: ") + e.what());
    }
}

Engine::Routine HeadCode::FetchSigned(Game& game, std::unique_ptr<Engine::WebRequest>& request,
                                      std::string url) {
    co_await PatchRequest::Fetch(request, url, 5);
    if (!request || !PatchRequest::Succeeded(*request)) {
        request.reset();
        co_return;
    }
    std::string signatureFault;
    // The signature covers the bytes as downloaded, so it is checked before anything is decrypted.
    // A refused reply is dropped, and the caller needs only a null test.
    co_await PatchRequest::CheckSigned(url, game.pkgPv.publisherKey, request->DownloadedData(),
                                       signatureFault);
    if (!signatureFault.empty()) {
        Engine::Log::Error("head code " + Engine::WebRequest::RedactedUrl(url) +
                           " refused: " + signatureFault);
        request.reset();
    }
}

Engine::Routine HeadCode::Check(Game& game) {
    const Quern::VersionFile& local = game.localPatchVersion;
    std::string url = local.download + "/head_code_" +
                      Engine::AsciiCase::Lower(Quern::QResourceModule::GetBuildPlatformName());
    // With download D, platform Android, mark b and head mark x, the general address is
    // D/head_code_android_b and the special one D/head_code_android_b_x. Both are built before
    // Apply, so a new SPMark counts from the next Check on.
    if (!LuaEngine::GameConst::PatchSPMark.empty()) {
        url += "_" + LuaEngine::GameConst::PatchSPMark;
    }
    if (!local.headMark.empty()) {
        const std::string special = url + "_" + local.headMark;
        std::unique_ptr<Engine::WebRequest> request;
        co_await FetchSigned(game, request, special);
        if (!request) {
            co_return;
        }
        try {
            const auto body = request->DownloadedData();
            if (!body.empty()) {
                const auto config = FromText(body);
                if (!config) {
                    throw std::runtime_error("head code is no JSON object");
                }
                const int headVersion = std::stoi(ValueText(config->at("HeadVersion")));
                // With package revision 120 a HeadVersion of 118 or 120 is applied and ends the
                // routine; 121 is left alone and the general head code is fetched below. An empty
                // body or an exception leads there too.
                if (headVersion <= game.pkgPv.rvn) {
                    Apply(config);
                    co_return;
                }
            }
        } catch (const std::exception& e) {
            PylonSDK::SendException("Sp_HeadCode_Error" + special + e.what());
        }
    }
    std::unique_ptr<Engine::WebRequest> request;
    co_await FetchSigned(game, request, url);
    if (!request) {
        co_return;
    }
    try {
        const auto body = request->DownloadedData();
        if (!body.empty()) {
            Apply(FromText(body));
        }
    } catch (const std::exception& e) {
        ReportGeneralError(url, e.what());
    }
}
