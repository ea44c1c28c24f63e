#pragma once

#include "engine/render/Light.h"
#include "support/GpuFixture.h"

// A white ground slab (12 x 0.2 x 12, its top at y = 0.1) under a camera 10 units above looking straight
// down, lit by the built-in lit program with a black ambient light: a pixel reads back what the lights add.
// At the ground the view spans about 0.18 units a pixel; screen right is +x, screen up is +z.
class LitSceneFixture : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        Engine::RenderSettings::ambientSkyColor = Engine::Color::Black();
        cube = Cube(1);
        white = Lit({1, 1, 1, 1});
        Engine::MeshRenderer& g = Place("Ground", cube, white, {0, 0, 0});
        g.GetTransform().SetLocalScale({12, 0.2f, 12});
        g.localBounds = cube->bounds;
        ground = &g;
        Engine::Camera& cam = MakeCamera({0, 10, 0});
        cam.GetTransform().SetEulerAngles({90, 0, 0});
        cam.fieldOfView = 60;
    }

    static std::shared_ptr<Engine::Material> Lit(Engine::Color color) {
        static const auto shader = [] {
            auto s = std::make_shared<Engine::Shader>();
            s->SetName("Standard");
            return s;
        }();
        auto m = std::make_shared<Engine::Material>(shader.get());
        m->SetMainColor(color);
        return m;
    }

    static Engine::Light& AddLight(Engine::LightType type, Engine::Vector3 at, Engine::Vector3 euler = {}) {
        Engine::GameObject& go = Engine::GameObject::Create("Light");
        go.GetTransform().SetPosition(at);
        go.GetTransform().SetEulerAngles(euler);
        auto& l = go.AddComponent<Engine::Light>();
        l.type = type;
        return l;
    }

    std::shared_ptr<Engine::Mesh> cube;
    std::shared_ptr<Engine::Material> white;
    Engine::MeshRenderer* ground = nullptr;
};
