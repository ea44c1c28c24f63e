#include "engine/anim/Animator.h"

#include <zlib.h>

namespace Engine {

int Animator::StringToHash(std::string_view name) {
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    return static_cast<int>(static_cast<unsigned>(crc));
}

} // namespace Engine
