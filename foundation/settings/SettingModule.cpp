/*
 * Supplies settings text and the shared module instance. A request goes to the custom loader if
 * one is set, otherwise to the default path, which picks a package reader and then filters the
 * bytes.
 */
#include "foundation/settings/SettingModule.h"

#include "engine/core/ResetRegistry.h"
#include "foundation/loaders/PackageText.h"
#include "foundation/settings/EngineConfigs.h"

#include <stdexcept>

namespace Quern::Modules {

SettingModule& SettingModule::Instance() {
    // Created on first use; a reference kept across ResetForTests would dangle.
    if (!_instance) {
        _instance = std::make_unique<SettingModule>();
    }
    return *_instance;
}

std::string SettingModule::LoadSetting(std::string_view path) {
    // A custom loader replaces the whole default path, so the bytes filter does not run unless
    // that loader calls DefaultLoadSetting.
    return CustomLoadSetting ? CustomLoadSetting(path) : DefaultLoadSetting(path);
}

std::string SettingModule::DefaultLoadSetting(std::string_view path) {
    // Without a configured folder, "Test.q" is read from "Setting/Test.q".
    std::string folder = EngineConfigs::Get("Quern.Setting", "SettingResourcesPath").value_or("Setting");
    std::string packagePath = folder + "/" + std::string(path);
    std::string bytes;
    // With this hook set, PackageText is not tried.
    if (ReadPackageFile) {
        bytes = ReadPackageFile(packagePath);
    } else if (auto text = PackageText::Read(packagePath)) {
        bytes = std::move(*text);
    } else {
        throw std::runtime_error("setting not found: " + packagePath);
    }
    return SettingBytesFilter ? SettingBytesFilter(std::move(bytes)) : bytes;
}

void SettingModule::ResetForTests() {
    _instance.reset();
    SettingBytesFilter = nullptr;
    CustomLoadSetting = nullptr;
    ReadPackageFile = nullptr;
}

} // namespace Quern::Modules

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add(
    "Quern::Modules::SettingModule", [] { Quern::Modules::SettingModule::ResetForTests(); });

} // namespace
