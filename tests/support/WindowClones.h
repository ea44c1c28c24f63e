#pragma once

#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Loaders a test keeps until it releases them all at once: clones of packed window templates, each with a
// window controller, and any other loader held alive.
class WindowClones {
public:
    // Keeps `loader` until Release().
    const std::shared_ptr<Quern::LoaderBase>& Hold(std::shared_ptr<Quern::LoaderBase> loader) {
        loaders.push_back(std::move(loader));
        return loaders.back();
    }

    // A clone of the template "ui/<name>.prefab", active, with a controller.
    Quern::UI::UIController& Clone(const std::string& name) {
        auto loader = Quern::LoaderFactory::LoadObject("ui/" + name + ".prefab", Quern::LoaderMode::Sync);
        Hold(loader);
        Engine::GameObject* clone = loader->GetClone();
        EXPECT_NE(clone, nullptr);
        return clone->GetOrAddComponent<Quern::UI::UIController>();
    }

    // Releases every loader held, in the order they came.
    void Release() {
        for (auto& loader : loaders) {
            Quern::LoaderFactory::ReleaseLoader(loader, true);
        }
        loaders.clear();
    }

private:
    std::vector<std::shared_ptr<Quern::LoaderBase>> loaders;
};
