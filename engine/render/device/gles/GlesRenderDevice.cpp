/*
 * Implements the render device on OpenGL ES 3.0. Creating calls store GL names in maps under
 * handles from one counter, so textures, targets and depth buffers share a number space and a
 * sampler can name any of them. Later calls look the handle up, and an unknown one makes them do
 * nothing or return zero or false. Drawing goes from SetTarget through Clear and Draw to
 * ReadPixels or Present. The framebuffer binding is cached, so code that binds one without Bind
 * must update `bound` or call Forget.
 */
#include "engine/render/device/gles/GlesRenderDevice.h"

#include "engine/render/device/gles/HeadlessEglContext.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstddef>

namespace Engine {

namespace {

// Names in location order: CreateProgram binds name i to location i and CreateMesh feeds location
// i from its i-th offset, so the order must match the tables there.
constexpr const char* kAttributes[] = {"a_position", "a_normal",    "a_uv0",       "a_uv1",
                                       "a_color",    "a_boneIndex", "a_boneWeight"};

GLenum Compare(DeviceCompare c) {
    switch (c) {
    case DeviceCompare::Never:
        return GL_NEVER;
    case DeviceCompare::Less:
        return GL_LESS;
    case DeviceCompare::Equal:
        return GL_EQUAL;
    case DeviceCompare::LessEqual:
        return GL_LEQUAL;
    case DeviceCompare::Greater:
        return GL_GREATER;
    case DeviceCompare::NotEqual:
        return GL_NOTEQUAL;
    case DeviceCompare::GreaterEqual:
        return GL_GEQUAL;
    case DeviceCompare::Always:
        break;
    }
    return GL_ALWAYS;
}

// GL_INCR and GL_DECR clamp at the ends of the stencil range; the wrapping variants of GL would
// roll over instead.
GLenum StencilOp(DeviceStencilOp op) {
    switch (op) {
    case DeviceStencilOp::Zero:
        return GL_ZERO;
    case DeviceStencilOp::Replace:
        return GL_REPLACE;
    case DeviceStencilOp::IncrementSaturate:
        return GL_INCR;
    case DeviceStencilOp::DecrementSaturate:
        return GL_DECR;
    case DeviceStencilOp::Invert:
        return GL_INVERT;
    case DeviceStencilOp::Keep:
        break;
    }
    return GL_KEEP;
}

// Works on the texture bound to the active unit, so callers bind first. The minification filter
// must be one without mipmaps: these textures have level 0 alone, and GL's default filter would
// leave them incomplete.
void Sampling(DeviceSampling s) {
    const GLint filter = s.bilinear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Returns a shader the caller must delete, or zero with the stage and the driver's log in `error`.
GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed because a string_view need not end in a null character.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint size = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
        // The reported size counts the terminator and may be zero; one byte at least keeps the
        // buffer a valid string, and c_str() below cuts it at the terminator.
        std::string log(static_cast<size_t>(std::max(size, 1)), '\0');
        glGetShaderInfoLog(shader, size, nullptr, log.data());
        error = (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(log.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// The context must be current before the first GL call. Apart from the destructor, the other
// methods do not make it current themselves, so they rely on it staying so on the calling thread.
GlesRenderDevice::GlesRenderDevice(std::shared_ptr<GlesContext> ctx) : context(std::move(ctx)) {
    context->MakeCurrent();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

GlesRenderDevice::~GlesRenderDevice() {
    context->MakeCurrent();
    for (auto& [h, t] : textures) {
        glDeleteTextures(1, &t);
    }
    for (auto& [h, t] : targets) {
        FreeTarget(t);
    }
    for (auto& [h, m] : meshes) {
        glDeleteVertexArrays(1, &m.vertexArray);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (auto& [h, p] : programs) {
        glDeleteProgram(p.id);
    }
    // Waits for the deletions to finish while this device still holds its reference to the
    // context.
    glFinish();
}

std::unique_ptr<GlesRenderDevice> GlesRenderDevice::CreateHeadless(std::string& error) {
    std::shared_ptr<HeadlessEglContext> context = HeadlessEglContext::Create(error);
    if (context == nullptr) {
        return nullptr;
    }
    return std::make_unique<GlesRenderDevice>(std::move(context));
}

// glGetString gives null when it fails, as without a current context, and a string cannot be built
// from null.
std::string GlesRenderDevice::Description() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer != nullptr ? renderer : "?") + ", " + (version != nullptr ? version : "?");
}

RenderDevice::Handle GlesRenderDevice::CreateTexture(int width, int height,
                                                     std::span<const std::uint8_t> rgba,
                                                     DeviceSampling sampling) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    Sampling(sampling);
    const Handle h = ++next;
    // Registered before the upload, because UpdateTexture finds the texture by its handle.
    textures[h] = id;
    UpdateTexture(h, width, height, rgba);
    return h;
}

void GlesRenderDevice::UpdateTexture(Handle texture, int width, int height,
                                     std::span<const std::uint8_t> rgba) {
    // Four bytes a texel, so 64 x 32 needs 8192. The factors are widened first to keep the product
    // out of int range limits.
    const bool complete = rgba.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (auto t = targets.find(texture); t != targets.end()) {
        // A target's texture is attached to framebuffers, so it is rewritten in place, and only at
        // its exact size; another size or too few bytes leaves it as it was.
        if (complete && width == t->second.width && height == t->second.height) {
            glBindTexture(GL_TEXTURE_2D, t->second.color);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        }
        return;
    }
    auto it = textures.find(texture);
    if (it == textures.end()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, it->second);
    // The storage is allocated anew, so a plain texture may change size. With too few bytes it
    // still gets the new size but no texels, as GL would otherwise read past the end of the span.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 complete ? rgba.data() : nullptr);
}

// Accepts plain textures and the colour of targets. Handles of depth textures are ignored, so
// these keep the unfiltered sampling they were made with; ES 3.0 cannot sample them filtered
// without a comparison mode.
void GlesRenderDevice::SetSampling(Handle texture, DeviceSampling sampling) {
    GLuint id = 0;
    if (auto it = textures.find(texture); it != textures.end()) {
        id = it->second;
    } else if (auto t = targets.find(texture); t != targets.end()) {
        id = t->second.color;
    } else {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, id);
    Sampling(sampling);
}

// A target's handle is not in this map, so passing one here does nothing; its textures go with
// DestroyTarget.
void GlesRenderDevice::DestroyTexture(Handle texture) {
    if (auto it = textures.find(texture); it != textures.end()) {
        glDeleteTextures(1, &it->second);
        textures.erase(it);
    }
}

// Makes the GL objects of a target; CreateTarget gives them a handle.
GlesRenderDevice::Target GlesRenderDevice::MakeTarget(int width, int height, bool depth) {
    Target t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    Sampling({true, false});
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenTextures(1, &t.depthStencil);
        glBindTexture(GL_TEXTURE_2D, t.depthStencil);
        // Depth textures sample unfiltered.
        Sampling({false, false});
        // Depth and stencil share one texture, so a single attachment serves both.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, t.depthStencil, 0);
    }
    // A new target reads as transparent black, as a new render texture does.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the write masks and the scissor, which an earlier draw may have left partial;
    // without opening them, parts of the target would keep undefined contents.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 0);
    glClearDepthf(1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    // The new framebuffer was bound without Bind, so the cache is stale. Whoever creates a target
    // in the middle of drawing must call SetTarget again before the next clear or draw.
    Forget();
    return t;
}

// Deletes what the target itself owns. Framebuffers that join it with another target live in
// `pairs` and are dropped by DestroyTarget.
void GlesRenderDevice::FreeTarget(Target& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    if (t.colorOnly != 0) {
        glDeleteFramebuffers(1, &t.colorOnly);
    }
    glDeleteTextures(1, &t.color);
    if (t.depthStencil != 0) {
        glDeleteTextures(1, &t.depthStencil);
    }
    t = {};
}

RenderDevice::Handle GlesRenderDevice::CreateTarget(int width, int height, bool depth) {
    const Handle h = ++next;
    Target& t = targets[h] = MakeTarget(width, height, depth);
    if (depth) {
        // The depth buffer gets its own handle, mapped back to the target, so that samplers can
        // tell depth from colour. If the last handle was 4, the target becomes 5 and its depth 6.
        t.depthTexture = ++next;
        depthTextures[t.depthTexture] = h;
    }
    return h;
}

RenderDevice::Handle GlesRenderDevice::TargetTexture(Handle target) const {
    // Target handles sample as their colour texture (see Draw).
    return targets.contains(target) ? target : 0;
}

RenderDevice::Handle GlesRenderDevice::TargetDepthTexture(Handle target) const {
    auto it = targets.find(target);
    return it != targets.end() ? it->second.depthTexture : 0;
}

void GlesRenderDevice::DestroyTarget(Handle target) {
    auto it = targets.find(target);
    if (it == targets.end()) {
        return;
    }
    // A pair framebuffer attaches textures of two targets, so it goes when either one does.
    // Erasing yields the next iterator, hence the step forward in the else branch alone.
    for (auto p = pairs.begin(); p != pairs.end();) {
        if (p->first.first == target || p->first.second == target) {
            glDeleteFramebuffers(1, &p->second);
            p = pairs.erase(p);
        } else {
            ++p;
        }
    }
    depthTextures.erase(it->second.depthTexture);
    FreeTarget(it->second);
    targets.erase(it);
    // GL unbinds a deleted framebuffer and may give its name to a new one. A cached name could
    // then match by chance and make Bind skip a bind that is needed.
    if (boundColor == target || boundDepth == target) {
        Forget();
    }
}

RenderDevice::Handle GlesRenderDevice::CreateMesh(std::span<const DeviceVertex> vertices,
                                                  std::span<const std::uint32_t> indices) {
    MeshBuffers m;
    glGenVertexArrays(1, &m.vertexArray);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindVertexArray(m.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    // The vertex array records this binding, and with each attribute pointer the buffer it reads,
    // so Draw needs to bind the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    const auto stride = static_cast<GLsizei>(sizeof(DeviceVertex));
    const size_t offsets[] = {offsetof(DeviceVertex, position),  offsetof(DeviceVertex, normal),
                              offsetof(DeviceVertex, uv0),       offsetof(DeviceVertex, uv1),
                              offsetof(DeviceVertex, color),     offsetof(DeviceVertex, boneIndex),
                              offsetof(DeviceVertex, boneWeight)};
    const GLint sizes[] = {3, 3, 2, 2, 4, 4, 4};
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        // The offset is in bytes within one interleaved vertex: position at 0, normal at 12, uv0
        // at 24, and so on up to the stride of 88 (22 floats).
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsets[i])); // NOLINT: buffer offset
    }
    glBindVertexArray(0);
    const Handle h = ++next;
    meshes[h] = m;
    UpdateMesh(h, vertices, indices);
    return h;
}

void GlesRenderDevice::UpdateMesh(Handle mesh, std::span<const DeviceVertex> vertices,
                                  std::span<const std::uint32_t> indices) {
    auto it = meshes.find(mesh);
    if (it == meshes.end()) {
        return;
    }
    glBindVertexArray(it->second.vertexArray);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    // Draw checks its index range against this count, so it must change together with the index
    // data.
    it->second.indexCount = static_cast<int>(indices.size());
}

void GlesRenderDevice::DestroyMesh(Handle mesh) {
    if (auto it = meshes.find(mesh); it != meshes.end()) {
        glDeleteVertexArrays(1, &it->second.vertexArray);
        glDeleteBuffers(1, &it->second.vertices);
        glDeleteBuffers(1, &it->second.indices);
        meshes.erase(it);
    }
}

// Each failure frees what the earlier steps made and returns zero, leaving the message of the step
// that failed in `error`.
RenderDevice::Handle GlesRenderDevice::CreateProgram(std::string_view vertex, std::string_view fragment,
                                                     std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) {
        return 0;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Attribute locations take effect at link time, so they are set before it. A name the shader
    // does not declare is harmless, which lets simple shaders use a part of the layout.
    for (GLuint i = 0; i < 7; ++i) {
        glBindAttribLocation(id, i, kAttributes[i]);
    }
    glLinkProgram(id);
    // Attached shaders are merely marked here and live as long as the program, so neither outcome
    // of the link has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint size = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &size);
        std::string log(static_cast<size_t>(std::max(size, 1)), '\0');
        glGetProgramInfoLog(id, size, nullptr, log.data());
        error = "link: " + std::string(log.c_str());
        glDeleteProgram(id);
        return 0;
    }
    const Handle h = ++next;
    programs[h].id = id;
    return h;
}

void GlesRenderDevice::DestroyProgram(Handle program) {
    if (auto it = programs.find(program); it != programs.end()) {
        glDeleteProgram(it->second.id);
        programs.erase(it);
    }
}

// Skips the GL call when the framebuffer is bound already, but stores the handles regardless:
// PairFramebuffer and DetachSampledDepth set `bound` themselves when they make a framebuffer, and
// the handles would otherwise still name the previous target.
void GlesRenderDevice::Bind(unsigned framebuffer, Handle color, Handle depth) {
    if (bound != framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        bound = framebuffer;
    }
    boundColor = color;
    boundDepth = depth;
}

// Makes the next Bind reach GL. Zero would not do as the "unknown" value, since it names the
// default framebuffer.
void GlesRenderDevice::Forget() {
    bound = ~0u;
    boundColor = 0;
    boundDepth = 0;
}

// Returns the framebuffer that joins one target's colour with another's depth, made at first use
// and kept until either is destroyed. A new map entry starts at zero, a name GL never generates,
// so zero means not made yet. Both handles must exist, because the lookups below would insert
// empty targets for unknown ones.
unsigned GlesRenderDevice::PairFramebuffer(Handle color, Handle depth) {
    unsigned& fb = pairs[{color, depth}];
    if (fb == 0) {
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets[color].color, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                               targets[depth].depthStencil, 0);
        bound = fb;
    }
    return fb;
}

void GlesRenderDevice::SetTarget(Handle target, DeviceRect viewport, Handle depth) {
    auto it = targets.find(target);
    if (it == targets.end()) {
        return;
    }
    // Another target's depth is used only if that target exists and has a depth buffer. Zero, an
    // unknown handle or the target itself falls back to the target's own depth, if it has one.
    auto d = depth != target ? targets.find(depth) : targets.end();
    if (d != targets.end() && d->second.depthStencil != 0) {
        Bind(PairFramebuffer(target, depth), target, depth);
    } else {
        Bind(it->second.framebuffer, target, it->second.depthStencil != 0 ? target : 0);
    }
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

// GL leaves the result undefined when a draw samples a texture attached to its own framebuffer. A
// draw that samples the bound depth buffer is therefore moved to a framebuffer with the same
// colour and no depth.
void GlesRenderDevice::DetachSampledDepth(const DeviceDraw& draw) {
    // A sampler holds the handle of a depth texture, while `boundDepth` is the handle of the
    // target that owns it, so the two are compared through the map.
    if (boundDepth == 0 || !std::ranges::any_of(draw.samplers, [&](const DeviceSampler& s) {
            auto d = depthTextures.find(s.texture);
            return d != depthTextures.end() && d->second == boundDepth;
        })) {
        return;
    }
    Target& t = targets[boundColor];
    unsigned fb = t.framebuffer;
    // If target 3 has no depth and borrows that of 5, its own framebuffer is already colour only.
    // If 3 has a depth buffer, its own framebuffer would attach that one, so a separate
    // `colorOnly` is made once and reused.
    if (t.depthStencil != 0) {
        if (t.colorOnly == 0) {
            glGenFramebuffers(1, &t.colorOnly);
            glBindFramebuffer(GL_FRAMEBUFFER, t.colorOnly);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
            bound = t.colorOnly;
        }
        fb = t.colorOnly;
    }
    // With `boundDepth` at zero, further draws return early above and stay on this framebuffer
    // until the next Bind.
    Bind(fb, boundColor, 0);
}

// glClear ignores the viewport but obeys the scissor and the write masks. The area is therefore
// set as the scissor, and the mask of each buffer to clear is opened, since the last draw may have
// closed it. Apply sets the masks again for the next draw.
void GlesRenderDevice::Clear(std::optional<Color> color, bool depth, bool stencil, DeviceRect area) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color->r, color->g, color->b, color->a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepthf(1);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (stencil) {
        glStencilMask(0xFF);
        glClearStencil(0);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

// Remembers -1 as well, so a name the program does not use is asked of the driver once and not at
// each draw.
int GlesRenderDevice::Location(Program& program, const std::string& name) {
    auto it = program.locations.find(name);
    if (it == program.locations.end()) {
        it = program.locations.emplace(name, glGetUniformLocation(program.id, name.c_str())).first;
    }
    return it->second;
}

// Sets the state in full for each draw, so none of it depends on the draw before.
void GlesRenderDevice::Apply(const DeviceState& s) {
    switch (s.blend) {
    case DeviceBlend::Off:
        glDisable(GL_BLEND);
        break;
    case DeviceBlend::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own source factor of one, so that coverage adds up: 0.5 over 0.5 gives 0.5
        // + 0.5 * 0.5 = 0.75. With the colour factors it would stay at 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case DeviceBlend::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case DeviceBlend::Premultiplied:
        glEnable(GL_BLEND);
        // The source colour is already multiplied by its alpha, so it is added whole.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
    // GL takes counter-clockwise faces as front by default, which would turn the culling below
    // around.
    glFrontFace(GL_CW);
    if (s.cull == DeviceCull::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == DeviceCull::Back ? GL_BACK : GL_FRONT);
    }
    // Stays on even for a comparison that passes everything, because GL writes no depth while the
    // test is disabled.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(Compare(s.depthTest));
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    // Red is bit 3 and alpha bit 0, so a mask of 14 writes the colour and keeps the target's
    // alpha.
    glColorMask((s.colorMask & 8) != 0, (s.colorMask & 4) != 0, (s.colorMask & 2) != 0,
                (s.colorMask & 1) != 0);
    if (s.stencil) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(Compare(s.stencilCompare), s.stencilRef, static_cast<GLuint>(s.stencilReadMask));
        glStencilMask(static_cast<GLuint>(s.stencilWriteMask));
        // The operation applies where both the stencil and the depth test pass; a failure of
        // either keeps the stored value.
        glStencilOp(GL_KEEP, GL_KEEP, StencilOp(s.stencilPass));
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    if (s.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(s.scissor->x, s.scissor->y, s.scissor->width, s.scissor->height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlesRenderDevice::Draw(const DeviceDraw& d) {
    auto mesh = meshes.find(d.mesh);
    auto program = programs.find(d.program);
    if (mesh == meshes.end() || program == programs.end()) {
        return;
    }
    // A negative count means the rest of the mesh: with 36 indices and a first index of 30, it
    // becomes 6. A range that is empty or leaves the mesh draws nothing, so the GPU does not read
    // beyond the index buffer.
    const int count = d.indexCount < 0 ? mesh->second.indexCount - d.firstIndex : d.indexCount;
    if (count <= 0 || d.firstIndex < 0 || d.firstIndex + count > mesh->second.indexCount) {
        return;
    }
    Program& p = program->second;
    // glUniform calls write to the program in use, so this comes before them.
    glUseProgram(p.id);
    for (const DeviceUniform& u : d.uniforms) {
        const int at = Location(p, u.name);
        // A skipped uniform keeps the value an earlier draw gave this program. For the rest,
        // `values` must hold `count` whole elements, as GL reads that many without knowing the
        // vector's size.
        if (at < 0 || u.values.empty()) {
            continue;
        }
        const float* v = u.values.data();
        switch (u.type) {
        case DeviceUniform::Type::Float:
            glUniform1fv(at, u.count, v);
            break;
        case DeviceUniform::Type::Vec2:
            glUniform2fv(at, u.count, v);
            break;
        case DeviceUniform::Type::Vec3:
            glUniform3fv(at, u.count, v);
            break;
        case DeviceUniform::Type::Vec4:
            glUniform4fv(at, u.count, v);
            break;
        case DeviceUniform::Type::Mat4:
            // GL stores matrices by column, so the row-major values are transposed on upload,
            // which ES allows from 3.0 on.
            glUniformMatrix4fv(at, u.count, GL_TRUE, v);
            break;
        }
    }
    GLint unit = 0;
    for (const DeviceSampler& s : d.samplers) {
        const int at = Location(p, s.name);
        if (at < 0) {
            continue;
        }
        // An unknown handle binds texture zero, so the unit does not keep a texture from an
        // earlier draw.
        GLuint id = 0;
        if (auto t = textures.find(s.texture); t != textures.end()) {
            id = t->second;
        } else if (auto rt = targets.find(s.texture); rt != targets.end()) {
            id = rt->second.color;
        } else if (auto d = depthTextures.find(s.texture); d != depthTextures.end()) {
            id = targets[d->second].depthStencil;
        }
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, id);
        glUniform1i(at, unit);
        // The unit advances only for samplers the program uses, so skipped ones take up none of
        // the limited units.
        ++unit;
    }
    glActiveTexture(GL_TEXTURE0);
    DetachSampledDepth(d);
    Apply(d.state);
    glBindVertexArray(mesh->second.vertexArray);
    // The start is a byte offset into the element buffer of the bound vertex array, at four bytes
    // an index: first index 30 begins at byte 120.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(d.firstIndex) * 4)); // NOLINT: offset
    glBindVertexArray(0);
    // Indices are drawn as separate triangles, so 36 of them count as 12.
    Count(count / 3);
}

bool GlesRenderDevice::ReadPixels(Handle target, DeviceRect area, std::span<std::uint8_t> rgba) {
    auto it = targets.find(target);
    if (it == targets.end()) {
        return false;
    }
    const Target* t = &it->second;
    // GL leaves the bytes for pixels outside the framebuffer undefined, so an area that is not
    // wholly inside is refused.
    if (area.x < 0 || area.y < 0 || area.width <= 0 || area.height <= 0 || area.x + area.width > t->width ||
        area.y + area.height > t->height) {
        return false;
    }
    if (rgba.size() < static_cast<size_t>(area.width) * static_cast<size_t>(area.height) * 4) {
        return false;
    }
    // Reading makes this the current target, with its own depth. A caller that goes on drawing
    // elsewhere must call SetTarget again.
    Bind(t->framebuffer, target, t->depthStencil != 0 ? target : 0);
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

void GlesRenderDevice::Present(Handle target) {
    auto it = targets.find(target);
    if (it == targets.end()) {
        return;
    }
    context->Present(it->second.framebuffer, it->second.width, it->second.height);
    // The context may bind framebuffers of its own while presenting, so the cached binding no
    // longer counts and the next frame has to start with SetTarget.
    Forget();
}

} // namespace Engine
