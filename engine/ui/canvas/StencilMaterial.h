#pragma once

namespace Engine {

class Material;

// The shared cache of stencil variants of UI materials. Each variant is counted by its users and dropped
// when the last one removes it.
class StencilMaterial {
public:
    enum class Op {
        Keep = 0,
        Zero = 1,
        Replace = 2,
        IncrementSaturate = 3,
        DecrementSaturate = 4,
        Invert = 5
    };
    enum class Compare {
        Disabled = 0,
        Never = 1,
        Less = 2,
        Equal = 3,
        LessEqual = 4,
        Greater = 5,
        NotEqual = 6,
        GreaterEqual = 7,
        Always = 8
    };
    static constexpr int kColorWriteAll = 15;

    // The variant of `base` with these stencil settings, or `base` itself when its shader has no stencil.
    static Material& Add(Material& base, int stencilId, Op op, Compare compare, int colorWriteMask,
                         int readMask = 255, int writeMask = 255);
    // Gives back one use of a variant; anything else is ignored.
    static void Remove(Material* material);
    static void ClearAll();
    // Uses of a variant, 0 when it is not in the cache.
    static int UseCount(const Material& material);
    static int CacheSize();
};

} // namespace Engine
