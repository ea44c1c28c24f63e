/*
 * Lends render textures out and takes them back, keeping one entry per texture with its in-use
 * flag and the frames it was taken and released in. Get prefers a free entry that matches in every
 * requested property and creates a texture otherwise; Release just marks the entry free. EndFrame
 * compares those frame numbers with the current one to report temporaries still held and to
 * destroy free ones that have waited too long, so it has to run before the frame count moves on.
 */
#include "engine/render/RenderTexturePool.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDriver.h"

#include <algorithm>

namespace Engine {

namespace {

// Free temporaries live this many frames after their last release.
constexpr int kKeepFrames = 8;

RenderTexturePool::Report report;

} // namespace

RenderTexture* RenderTexturePool::Get(int w, int h, int depthBits, RenderTextureFormat format,
                                      RenderTextureReadWrite readWrite, int antiAliasing) {
    RenderDriver::EnsureSystems();
    // Textures destroyed elsewhere are dropped first, so the search below cannot hand one out.
    std::erase_if(entries, [](const Entry& e) { return e.rt->WasDestroyed(); });
    for (Entry& e : entries) {
        RenderTexture& rt = *e.rt;
        // Default and sRGB count as the same here, since just Linear is told apart.
        if (!e.inUse && rt.Width() == w && rt.Height() == h && rt.Depth() == depthBits &&
            rt.Format() == format && rt.IsLinear() == (readWrite == RenderTextureReadWrite::Linear) &&
            rt.antiAliasing == antiAliasing) {
            e.inUse = true;
            e.takenFrame = Time::FrameCount();
            // Does nothing for a texture that still exists, so the last user's texels remain; one
            // released by a device change is created again.
            rt.Create();
            return &rt;
        }
    }
    auto rt = std::make_shared<RenderTexture>(w, h, depthBits, format, readWrite);
    rt->antiAliasing = antiAliasing;
    rt->SetName("TempBuffer " + std::to_string(nextTempId++) + " " + std::to_string(w) + "x" +
                std::to_string(h));
    // A texture that fails here has not entered the pool, and the local shared pointer frees it on
    // return.
    if (!rt->Create()) {
        return nullptr;
    }
    entries.push_back({rt, true, Time::FrameCount(), 0});
    return rt.get();
}

void RenderTexturePool::Release(RenderTexture* rt) {
    if (rt == nullptr) {
        return;
    }
    auto it = std::ranges::find_if(entries, [rt](const Entry& e) { return e.rt.get() == rt; });
    if (it == entries.end()) {
        ++report.foreignReleases;
        Log::Error("ReleaseTemporary: \"" + rt->Name() + "\" is not a temporary render texture");
        return;
    }
    if (!it->inUse) {
        ++report.doubleReleases;
        Log::Error("ReleaseTemporary: \"" + rt->Name() + "\" was already released");
        return;
    }
    it->inUse = false;
    it->releasedFrame = Time::FrameCount();
}

const RenderTexturePool::Report& RenderTexturePool::GetReport() {
    return report;
}

int RenderTexturePool::Outstanding() {
    return static_cast<int>(std::ranges::count_if(entries, [](const Entry& e) { return e.inUse; }));
}

void RenderTexturePool::EndFrame() {
    const int frame = Time::FrameCount();
    std::vector<std::string> leaked;
    for (const Entry& e : entries) {
        // A temporary held over several frames is reported once, at the end of the frame that took
        // it.
        if (e.inUse && e.takenFrame == frame) {
            leaked.push_back(e.rt->Name());
        }
    }
    if (!leaked.empty()) {
        ++report.leakFrames;
        std::string names;
        for (const auto& n : leaked) {
            names += (names.empty() ? "" : ", ") + n;
        }
        Log::Warning(std::to_string(leaked.size()) + " temporary render textures taken in frame " +
                     std::to_string(frame) + " are still held at its end: " + names);
        report.leaked = std::move(leaked);
    }
    std::erase_if(entries, [frame](const Entry& e) {
        // Released in frame 10, a texture is kept through frame 18 and destroyed at the end of
        // frame 19.
        if (e.inUse || frame - e.releasedFrame <= kKeepFrames) {
            return false;
        }
        Object::DestroyImmediate(e.rt.get());
        return true;
    });
}

void RenderTexturePool::Reset() {
    // The name counter is not reset, so later temporaries still get new numbers.
    entries.clear();
    report = {};
}

} // namespace Engine
