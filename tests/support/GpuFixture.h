#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/device/RenderDevice.h"
#include "engine/render/device/gles/GlesRenderDevice.h"
#include "support/EngineFixture.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Real renders on the OpenGL ES device (llvmpipe headless) into a 64 x 64 screen, with a white ambient
// light and no fog, so an unlit colour reads back as itself.
class GpuFixture : public EngineFixture {
public:
    // Installs the OpenGL ES device, headless; empty when it is in, else why it is not.
    static std::string InstallDevice() {
        std::string why;
        auto device = Engine::GlesRenderDevice::CreateHeadless(why);
        if (device == nullptr) {
            return why.empty() ? "no headless device" : why;
        }
        Engine::RenderDevice::Install(std::move(device));
        return {};
    }
    // The device for the length of one test of another fixture.
    struct ScopedDevice {
        ScopedDevice() : why(InstallDevice()) {}
        ~ScopedDevice() {
            if (why.empty()) {
                Engine::RenderDevice::Install(nullptr);
            }
        }
        ScopedDevice(const ScopedDevice&) = delete;
        ScopedDevice& operator=(const ScopedDevice&) = delete;
        // Why the device is not in, or empty.
        std::string why;
    };
    // A colour in 0..255 steps.
    static std::array<int, 4> Bytes(Engine::Color c) {
        auto b = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
        return {b(c.r), b(c.g), b(c.b), b(c.a)};
    }

protected:
    static constexpr int kSide = 64;
    // Per channel, in 0..255 steps: rasterisation and 8-bit targets round.
    static constexpr int kTolerance = 3;

    void SetUp() override {
        EngineFixture::SetUp();
        const std::string why = InstallDevice();
        ASSERT_TRUE(why.empty()) << why;
        Engine::Screen::SetResolution(kSide, kSide);
        Engine::RenderSettings::ambientSkyColor = Engine::Color::White();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::RenderDevice::Install(nullptr);
    }

    // The screen's texel at (x, y), read back from the device, in 0..255 steps.
    static std::array<int, 4> ScreenAt(int x, int y) {
        return Bytes(Engine::Graphics::BackBuffer().Texel(x, y));
    }
    static void ExpectColor(std::array<int, 4> actual, std::array<int, 4> expected,
                            const std::string& where) {
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(actual[i], expected[i], kTolerance) << where << " channel " << i;
        }
    }

    // A cube of side `side` around the origin; faces wind clockwise seen from outside, each face's texture
    // coordinates run 0..1.
    static std::shared_ptr<Engine::Mesh> Cube(float side = 1) {
        using Engine::Vector3;
        auto mesh = std::make_shared<Engine::Mesh>();
        std::vector<Vector3> positions;
        std::vector<std::uint32_t> triangles;
        const float h = side / 2;
        const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (const Vector3& n : normals) {
            const Vector3 forward = n * -1.0f;
            const Vector3 up = std::abs(n.y) > 0.5f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
            const Vector3 right = Vector3::Cross(up, forward);
            const auto base = static_cast<std::uint32_t>(positions.size());
            const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            for (const auto& c : corners) {
                positions.push_back((n + right * c[0] + up * c[1]) * h);
                mesh->normals.push_back(n);
                mesh->uv.push_back({(c[0] + 1) / 2, (c[1] + 1) / 2});
            }
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
                triangles.push_back(base + i);
            }
        }
        mesh->SetGeometry(std::move(positions), {std::move(triangles)});
        return mesh;
    }

    // A material of the built-in unlit family with a colour.
    static std::shared_ptr<Engine::Material> Unlit(Engine::Color color) {
        static const auto shader = [] {
            auto s = std::make_shared<Engine::Shader>();
            s->SetName("Unlit/Color");
            return s;
        }();
        auto m = std::make_shared<Engine::Material>(shader.get());
        m->SetMainColor(color);
        return m;
    }

    static Engine::MeshRenderer& Place(std::string_view name, const std::shared_ptr<Engine::Mesh>& mesh,
                                       const std::shared_ptr<Engine::Material>& material,
                                       Engine::Vector3 at) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        go.AddComponent<Engine::MeshFilter>().sharedMesh = mesh.get();
        auto& r = go.AddComponent<Engine::MeshRenderer>();
        r.SetSharedMaterial(material.get());
        return r;
    }

    static Engine::Camera& MakeCamera(Engine::Vector3 at, Engine::Color background = {0, 0, 0, 1}) {
        Engine::GameObject& go = Engine::GameObject::Create("Camera");
        go.GetTransform().SetPosition(at);
        auto& cam = go.AddComponent<Engine::Camera>();
        cam.clearFlags = Engine::CameraClearFlags::SolidColor;
        cam.backgroundColor = background;
        return cam;
    }
};
