/*
 * Runs blits, mesh draws, command buffers and pixel reads at once, and logs blits and mesh draws
 * whether or not they drew anything. Null stands for the screen: a blit without a destination goes
 * to the current camera's colour target, or to the back buffer when there is none. Blit makes its
 * destination the active target, which is what ReadPixels reads, so a read straight after a blit
 * sees its result. Drawing goes to DeviceDrawer while that is active; otherwise blits run on the
 * CPU and meshes are only logged.
 */
#include "engine/render/Graphics.h"

#include "engine/assets/Texture2D.h"
#include "engine/core/Time.h"
#include "engine/render/BlitPasses.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/DeviceDrawer.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderLog.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <memory>

namespace Engine {

namespace {

RenderTexture* DefaultTarget() {
    if (Camera* current = Camera::Current()) {
        if (RenderTexture* t = current->ColorTarget()) {
            return t;
        }
    }
    return nullptr;
}

} // namespace

// The texture is built on first use and stays the same object, so the reference remains valid,
// while its size is compared with the screen's at each call. After a resize the old storage is
// released before the new size is set.
RenderTexture& Graphics::BackBuffer() {
    static const std::shared_ptr<RenderTexture> screen = [] {
        auto rt = std::make_shared<RenderTexture>(Screen::Width(), Screen::Height(), 24);
        rt->SetName("Screen");
        return rt;
    }();
    if (screen->Width() != Screen::Width() || screen->Height() != Screen::Height()) {
        screen->Release();
        screen->SetSize(Screen::Width(), Screen::Height());
    }
    screen->Create();
    return *screen;
}

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material, int pass) {
    if (destination == nullptr) {
        destination = DefaultTarget();
    }
    RenderTexture& dst = destination != nullptr ? *destination : BackBuffer();
    RenderLog::Blit record;
    record.frame = Time::FrameCount();
    record.source = source;
    // This is the pointer after the camera lookup, so null in the log means the screen, not an
    // omitted argument.
    record.destination = destination;
    record.material = RenderLog::MaterialState::Of(material);
    record.pass = pass;
    record.destinationWidth = dst.Width();
    record.destinationHeight = dst.Height();
    if (source != nullptr) {
        record.sourceWidth = source->Width();
        record.sourceHeight = source->Height();
        // Shader passes on a device that draws; the CPU passes on the null device.
        const bool device = DeviceDrawer::Active();
        auto run = [&](const Texture& from, RenderTexture& to, const Material* m, int p) {
            if (device) {
                return DeviceDrawer::Blit(from, to, m, p);
            }
            const Shader* s = m != nullptr ? m->GetShader() : nullptr;
            return BlitPasses::Run(s == nullptr ? std::string_view("Copy") : s->PassName(p), from, to, m);
        };
        // A blit onto its own source reads a copy.
        std::unique_ptr<RenderTexture> copy;
        const Texture* from = source;
        // The copy is taken once, before the first pass, so each pass of a blit onto itself reads
        // the original pixels and not what an earlier pass wrote.
        if (source == &dst) {
            copy = std::make_unique<RenderTexture>(dst.Width(), dst.Height(), 0);
            run(dst, *copy, nullptr, 0);
            from = copy.get();
        }
        const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
        // Without a shader there is no pass list to walk, so -1 becomes pass 0.
        if (shader == nullptr || pass >= 0) {
            record.computed = run(*from, dst, material, std::max(pass, 0));
        } else {
            record.computed = true;
            for (int p = 0; p < shader->PassCount(); ++p) {
                // The call stands left of &&, so a failed pass does not stop the later ones; the
                // record counts as computed only when all passes succeeded.
                record.computed = run(*from, dst, material, p) && record.computed;
            }
        }
    }
    RenderLog::Blits().push_back(std::move(record));
    RenderTexture::SetActive(destination);
}

void Graphics::DrawMesh(Mesh* mesh, Vector3 position, Quaternion rotation, Material* material, int layer,
                        Camera* camera) {
    // Logged before the checks below, so a draw with no mesh, no camera or a hidden layer still
    // leaves a record.
    RenderLog::MeshDraws().push_back({Time::FrameCount(), mesh, position, rotation,
                                      RenderLog::MaterialState::Of(material), layer, camera, material});
    // On the device it draws at once, into the view of the camera given or rendering now.
    Camera* view = camera != nullptr ? camera : Camera::Current();
    if (mesh != nullptr && view != nullptr && DeviceDrawer::Active() && view->SeesLayer(layer)) {
        RenderTexture& target = view->ColorTarget() != nullptr ? *view->ColorTarget() : BackBuffer();
        DeviceDrawer::DrawMesh(DeviceDrawer::ViewOf(*view, target), *mesh,
                               Matrix4x4::TRS(position, rotation, Vector3::One()), material);
    }
}

void Graphics::ExecuteCommandBuffer(CommandBuffer& buffer) {
    RenderDriver::Execute(buffer, nullptr);
}

void Graphics::ReadPixels(Texture2D& into, int x, int y, int w, int h, int destX, int destY) {
    RenderTexture* active = RenderTexture::Active();
    into.ReadPixels(active != nullptr ? static_cast<const Texture&>(*active) : BackBuffer(), x, y, w, h,
                    destX, destY);
}

} // namespace Engine
