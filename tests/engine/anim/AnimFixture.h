/*
 * Lets animation tests go through the real content route: Source writes a file, Pack runs the
 * packer on the sources in a child process, and Load opens the resulting bundle and hands back the
 * typed asset. These have to be called in that order. All of it lives in one temporary folder per
 * process and test, which is removed at both ends. EventLog is a component that notes which named
 * events reached its object.
 */
#pragma once

#include "engine/anim/AnimFieldRegistration.h"
#include "engine/anim/NamedHandlers.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/Behaviour.h"
#include "engine/render/RenderFieldRegistration.h"
#include "support/ChildProcess.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Content sources written by a test, packed by our packer and loaded from the packed bundles.
class AnimFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::RenderFieldRegistration::Register();
        Engine::AnimFieldRegistration::Register();
        root = std::filesystem::temp_directory_path() /
               ("saltmarch-anim-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override {
        // Bundles go first, while the engine is still up; the files they came from are deleted
        // last.
        Engine::AssetBundle::UnloadAllAssetBundles(true);
        EngineFixture::TearDown();
        std::filesystem::remove_all(root);
    }

    void Source(const std::string& assetPath, std::string_view text) const {
        const auto path = root / "src" / "assets" / assetPath;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Pack starts.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Runs the packer on the sources; its exit code. Its messages go to `PackOutput()`.
    int Pack() const {
        return RunProcess(std::filesystem::path(SALTMARCH_BINARY_DIR) / "tools" / "saltmarch-pack",
                          {(root / "src").string(), (root / "package").string()}, root / "pack.log");
    }
    std::string PackOutput() const {
        std::ifstream in(root / "pack.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The packed asset, loading its bundle (named after the asset) first.
    template <class T> T* Load(const std::string& assetPath) const {
        // Only the bundle's file name is lower case: "anim/Ui.anim" is found in "anim/ui.anim.q"
        // but asked for as written. The result is null if the bundle doesn't open or the asset is
        // of another type.
        const std::string lower = Engine::AsciiCase::Lower(assetPath);
        const auto bundle = root / "package" / "StreamingAssets" / "bundles" / "Linux" / (lower + ".q");
        Engine::AssetBundle* b = Engine::AssetBundle::LoadFromFile(bundle.string());
        return b != nullptr ? dynamic_cast<T*>(b->LoadAsset(assetPath)) : nullptr;
    }

    std::filesystem::path root;
};

// Counts the clip events and IK calls its object receives, by method name, with their arguments.
class EventLog : public Engine::Behaviour, public Engine::NamedHandlers {
public:
    std::string_view TypeName() const override { return "EventLog"; }
    std::vector<std::string> calls;

    void Listen(const std::vector<std::string>& names) {
        for (const auto& n : names) {
            SetHandler(n, [this, n](const Engine::AnimationEvent& e) {
                // Parameters are added only when set: name "Step", text "left" and number 3 give
                // "Step:left:3", while an empty text and 0 give plain "Step".
                calls.push_back(n + (e.stringParameter.empty() ? "" : ":" + e.stringParameter) +
                                (e.intParameter != 0 ? ":" + std::to_string(e.intParameter) : ""));
            });
        }
    }
    // Matches the whole entry, so "Step" doesn't count "Step:3".
    int Count(const std::string& call) const { return static_cast<int>(std::ranges::count(calls, call)); }
};
