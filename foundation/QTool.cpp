#include "foundation/QTool.h"

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"

#include <fstream>
#include <memory>
#include <openssl/evp.h>
#include <stdexcept>
#include <vector>

namespace Quern {

void QTool::DestroyGameObjectChildren(Engine::GameObject* go) {
    if (go == nullptr) {
        return;
    }
    Engine::Transform& t = go->GetTransform();
    while (t.ChildCount() > 0) {
        Engine::Transform& child = t.GetChild(0);
        Engine::Object::Destroy(&child.GetGameObject());
        child.SetParent(nullptr);
    }
}

std::string QTool::MD5_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return MD5_Stream(in);
}

std::string QTool::MD5_Stream(std::istream& stream) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr);
    std::vector<char> chunk(1 << 16);
    while (stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || stream.gcount() > 0) {
        EVP_DigestUpdate(ctx.get(), chunk.data(), static_cast<size_t>(stream.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xF];
    }
    return out;
}

Engine::Shader* QTool::FindShader(std::string_view name) {
    if (auto it = shaderCache.find(name); it != shaderCache.end()) {
        return it->second.Get();
    }
    Engine::Shader* shader = Engine::Shader::Find(name);
    shaderCache.emplace(std::string(name), shader);
    return shader;
}

} // namespace Quern
