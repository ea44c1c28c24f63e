// Frame cost of lit meshes on the OpenGL ES device (llvmpipe headless) at 1280x720: 100 cubes on a ground
// seen by one camera, drawn with the built-in lit program, plain (sun only), with four point lights
// reaching every cube, and with the sun's shadow map on top. "ms_per_frame" is the wall time of one whole
// frame (render and read-back of one texel, so the device finishes its work inside the frame).

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/render/device/gles/GlesRenderDevice.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// Renders one fixed scene through full player-loop frames and averages their wall time. Cube makes
// a single mesh that Place reuses for the ground and the 100 cubes, all with one material, so the
// runs differ just in lamps and sun shadows. The device must be installed before the scene is
// built, and it is taken away after everything else is reset. The mesh, material and shader are
// owned by locals of BM_LitFrame and passed on as raw pointers, so they must live until that
// reset.
constexpr int kFrames = 60;

std::shared_ptr<Engine::Mesh> Cube() {
    using Engine::Vector3;
    auto mesh = std::make_shared<Engine::Mesh>();
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> triangles;
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    // Each face gets its own four vertices, 24 in all, because a corner shared between faces could
    // hold only one normal.
    for (const Vector3& n : normals) {
        // The up vector must not be parallel to the normal, or the cross product would be zero;
        // the top and bottom faces therefore use z.
        const Vector3 up = std::abs(n.y) > 0.5f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
        // For the normal (0, 0, -1) this gives (1, 0, 0), and the first corner lands at (-0.5,
        // -0.5, -0.5).
        const Vector3 right = Vector3::Cross(up, n * -1.0f);
        const auto base = static_cast<std::uint32_t>(positions.size());
        // With right and up as screen axes the corners run clockwise from the lower left. The two
        // triangles below share the diagonal from 0 to 2 and keep that winding.
        for (const auto& c : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
            positions.push_back((n + right * c.first + up * c.second) * 0.5f);
            mesh->normals.push_back(n);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            triangles.push_back(base + i);
        }
    }
    mesh->SetGeometry(std::move(positions), {std::move(triangles)});
    return mesh;
}

// Stores bare pointers to the mesh and the material, so the caller has to keep both alive while
// the object exists.
void Place(const std::shared_ptr<Engine::Mesh>& mesh, Engine::Material& m, Engine::Vector3 at,
           Engine::Vector3 scale) {
    Engine::GameObject& go = Engine::GameObject::Create("Cube");
    go.GetTransform().SetPosition(at);
    go.GetTransform().SetLocalScale(scale);
    go.AddComponent<Engine::MeshFilter>().sharedMesh = mesh.get();
    auto& r = go.AddComponent<Engine::MeshRenderer>();
    r.SetSharedMaterial(&m);
    r.localBounds = mesh->bounds;
}

// Arguments: point lights (0 or 4), shadows (0 or 1).
void BM_LitFrame(benchmark::State& state) {
    Engine::MainThread::Bind();
    Engine::PlayerLoop::Reset();
    std::string why;
    auto device = Engine::GlesRenderDevice::CreateHeadless(why);
    if (device == nullptr) {
        state.SkipWithError(why.c_str());
        return;
    }
    Engine::RenderDevice::Install(std::move(device));
    Engine::Screen::SetResolution(1280, 720);
    Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    auto shader = std::make_shared<Engine::Shader>();
    shader->SetName("Standard");
    auto white = std::make_shared<Engine::Material>(shader.get());
    auto cube = Cube();
    // The ground is the same cube stretched to 40 by 1 by 40; its centre at -0.5 puts its top at
    // height 0.
    Place(cube, *white, {0, -0.5f, 10}, {40, 1, 40});
    for (int i = 0; i < 100; ++i) {
        // Ten columns by ten rows, two units apart and resting on the ground: cube 37 has x = 7 *
        // 2 - 9 = 5 and z = 3 * 2 + 1 = 7.
        Place(cube, *white, {static_cast<float>(i % 10) * 2 - 9, 0.5f, static_cast<float>(i / 10) * 2 + 1},
              {1, 1, 1});
    }
    Engine::GameObject& eye = Engine::GameObject::Create("Main");
    eye.GetTransform().SetPosition({0, 12, -8});
    eye.GetTransform().SetEulerAngles({45, 0, 0});
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.clearFlags = Engine::CameraClearFlags::SolidColor;
    Engine::GameObject& sunObject = Engine::GameObject::Create("Sun");
    sunObject.GetTransform().SetEulerAngles({50, 30, 0});
    auto& sun = sunObject.AddComponent<Engine::Light>();
    sun.type = Engine::LightType::Directional;
    sun.shadows = state.range(1) != 0 ? Engine::LightShadows::Hard : Engine::LightShadows::None;
    // Set for all runs, so the sun's own setting is what turns shadows on or off.
    Engine::QualitySettings::shadows = Engine::ShadowQuality::All;
    for (int i = 0; i < state.range(0); ++i) {
        Engine::GameObject& go = Engine::GameObject::Create("Lamp");
        // The four lamps stand at x -5 or 5 and z 5 or 15. The cube farthest from a lamp is about
        // 20 units away, well inside the range of 30.
        go.GetTransform().SetPosition(
            {static_cast<float>(i % 2) * 10 - 5, 3, static_cast<float>(i / 2) * 10 + 5});
        auto& l = go.AddComponent<Engine::Light>();
        l.type = Engine::LightType::Point;
        l.range = 30;
    }
    // One frame before the clock starts keeps first-frame work out of the average.
    Engine::PlayerLoop::RunFrame();
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            Engine::PlayerLoop::RunFrame();
            // The texel is the middle of the 1280x720 picture.
            benchmark::DoNotOptimize(Engine::Graphics::BackBuffer().Texel(640, 360));
        }
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // One iteration is 60 frames, so 900 ms would report 15.
    state.counters["ms_per_frame"] = ms / (static_cast<double>(state.iterations()) * kFrames);
    Engine::ResetRegistry::ResetAll();
    Engine::RenderDevice::Install(nullptr);
}

// The runs build on each other: the second less the first is the cost of the lamps, the third less
// the second that of the shadow map.
BENCHMARK(BM_LitFrame)
    ->ArgNames({"lights", "shadows"})
    ->Args({0, 0})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
