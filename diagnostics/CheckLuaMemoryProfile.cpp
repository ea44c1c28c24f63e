/*
 * Samples Lua memory by calling a script function at whole-second intervals and keeps the results
 * until the object is destroyed. Start prepares the script side and fixes the folder stamp, Update
 * decides when a sample is due, and OnDestroy writes the table. CallScript and Kilobytes turn
 * missing functions, script errors and unusable values into empty results, so Update has just one
 * kind of failure to handle at each step.
 */
#include "diagnostics/CheckLuaMemoryProfile.h"

#include "diagnostics/DiagnosticsFile.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "scripthost/LuaModule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

namespace {

// The first result of the script function `name`; none while the script state is not up, when there is
// no such function or it gives nothing. A script error is logged and gives none.
std::optional<Engine::LuaValue> CallScript(std::string_view name) {
    const auto& module = Quernkit::LuaModule::Instance;
    if (!module || !module->State() || !module->HasLuaBindDone()) {
        return std::nullopt;
    }
    // Looks the function up before calling it, so a missing one gives a quiet empty result. The
    // reference from the lookup is released at once, as the call below goes by name.
    if (auto fn = module->State()->GetFunction(name, false)) {
        fn->Release();
    } else {
        return std::nullopt;
    }
    try {
        auto results = module->CallFunction(name, {});
        if (results && !results->empty()) {
            return results->front();
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(name) + ": " + e.what());
    }
    return std::nullopt;
}

// Kilobytes from a number or its text.
std::optional<double> Kilobytes(const Engine::LuaValue& value) {
    if (const double* number = value.AsNumber()) {
        return *number;
    }
    if (const std::string* text = value.AsString()) {
        double parsed = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), parsed);
        // The whole text must be a number: "2048" is accepted, "2048KB" is not.
        if (error == std::errc() && end == text->data() + text->size()) {
            return parsed;
        }
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path CheckLuaMemoryProfile::Folder() const {
    return DiagnosticsFile::DataFolder() / "LuaMemoryProfile" / ("LuaMemoryProfileInfo" + currentTime);
}

void CheckLuaMemoryProfile::Start() {
    CallScript("Game.initCheckLuaMemoryEnvironment");
    currentTime = DiagnosticsFile::RunStamp(Engine::LocalTime::Now());
}

bool CheckLuaMemoryProfile::HasSample(int second) const {
    return std::any_of(dataDic.begin(), dataDic.end(),
                       [&](const auto& entry) { return entry.first == second; });
}

void CheckLuaMemoryProfile::Update() {
    recordTimer += Engine::Time::DeltaTime();
    const int second = static_cast<int>(recordTimer);
    // The truncated time stays the same for many frames, so HasSample stops a second sample in one
    // second. With recordPerTime 5, samples fall due at 0, 5, 10 and so on; the max keeps the
    // divisor from being zero.
    if (second % std::max(1, recordPerTime) != 0 || HasSample(second)) {
        return;
    }
    // Until the scripts provide the function, each frame tries again without a shot.
    const auto result = CallScript("Game.checkLuaMemorySize");
    if (!result) {
        const auto& module = Quernkit::LuaModule::Instance;
        // Warns only once initialisation is complete, since before that the function may simply
        // not be loaded yet. If it exists but failed or returned nothing, this warning does not
        // apply.
        if (module && module->HasInitCompleted() && module->State()) {
            if (auto fn = module->State()->GetFunction("Game.checkLuaMemorySize", false)) {
                fn->Release();
            } else {
                Engine::Log::WarningOnce("Game.checkLuaMemorySize",
                                         "the scripts define no Game.checkLuaMemorySize: the script memory "
                                         "recording stays empty");
            }
        }
        return;
    }
    DiagnosticsFile::CaptureScreen(Folder() / (std::to_string(second) + "SecondScreen.png"));
    const auto kilobytes = Kilobytes(*result);
    // Text such as "inf" or "nan" parses as a number, so finiteness needs its own check.
    if (!kilobytes || !std::isfinite(*kilobytes)) {
        Engine::Log::Error("Game.checkLuaMemorySize gave no number of kilobytes");
        return;
    }
    // Fractions of a kilobyte are cut off before the division: 2560.9 becomes 2560 and then 2.5
    // megabytes.
    const float megabytes = static_cast<float>(std::trunc(*kilobytes)) / 1024.0f;
    dataDic.emplace_back(second,
                         ProfileInfoPerTime{static_cast<float>(second), DiagnosticsFile::Number(megabytes)});
}

std::string CheckLuaMemoryProfile::TableText() const {
    std::string text = "运行时间,lua内存占用\n";
    for (const auto& [second, info] : dataDic) {
        text += std::to_string(second) + "," + info.LuaMemory + "\n";
    }
    return text;
}

void CheckLuaMemoryProfile::OnDestroy() {
    // The samples exist only in memory until this point. With none taken, the table still gets its
    // heading row.
    DiagnosticsFile::WriteText(Folder() / "Lua内存占用Profile.csv", TableText(), false);
}
