/*
 * Gives the recorder tests a known world: one scene, a 32 x 18 screen and a clock that stands
 * still, so folder names built from the time can be written out in full. Tests that need scripts
 * also call StartScriptModule, and CloseScripts then shuts that module down. Read and Listing turn
 * what a recorder wrote to disk into strings to compare.
 */
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "foundation/LuaFileUtils.h"
#include "foundation/loaders/QResourceModule.h"
#include "scripthost/LuaModule.h"
#include "support/FrameworkFixture.h"
#include "support/SuiteLayer.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

// A scene, a small screen and the wall clock fixed at a chosen local time.
class DiagnosticsFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Quern::QResourceModule::CreateQResourceModule();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        Engine::Screen::SetResolution(32, 18);
        SetLocalTime(2026, 3, 1, 14, 5, 9);
    }
    void CloseScripts() override {
        // Tests that never start a module leave this null, and nothing is closed or disposed for
        // them.
        if (module) {
            module->Close();
            LuaFileUtils::Instance()->Dispose();
        }
    }

    // The process's script module, bound and ready for chunks, over a fresh loose-file lookup.
    void StartScriptModule() {
        if (auto old = LuaFileUtils::Instance()) {
            old->Dispose();
        }
        LuaFileUtils::Instance()->BeZip = false;
        module = std::make_shared<Quernkit::LuaModule>();
        Quernkit::LuaModule::binder = &SuiteBindings::Bind;
        module->PreInit(false);
        Quernkit::LuaModule::Instance = module;
    }

    static void SetLocalTime(int year, int month, int day, int hour, int minute, int second) {
        std::tm t{};
        // tm counts years from 1900 and months from 0, so 2026 and 3 become 126 and 2.
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        // A negative value lets mktime work out daylight saving for that date itself.
        t.tm_isdst = -1;
        const auto at = std::chrono::system_clock::from_time_t(std::mktime(&t));
        // The instant is captured by value, so the clock gives the same time however many frames
        // run.
        Engine::SystemClock::SetSource([at] { return at; });
    }

    std::shared_ptr<Quernkit::LuaModule> module;

    std::filesystem::path DataFolder() const { return Quern::QResourceModule::GetAppDataPath(); }

    static std::string Read(const std::filesystem::path& file) {
        // A file that can't be opened reads as an empty string.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Every file under `folder`, relative to it, sorted.
    static std::string Listing(const std::filesystem::path& folder) {
        // Directory order is unspecified; the set sorts names as text, which puts
        // 10SecondScreen.png before 5SecondScreen.png.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                names.insert(std::filesystem::relative(entry.path(), folder).generic_string());
            }
        }
        std::string out;
        for (const auto& name : names) {
            out += name + "\n";
        }
        return out;
    }
};
