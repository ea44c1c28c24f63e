#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Image;
}

namespace Quern {
class LoaderAtlas;
}

// Plays a list of sprites on an image at a fixed frame rate, forwards or backwards, once or looping.
class FrameAnimation : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "FrameAnimation"; }

    Engine::Ref<Engine::Image> ImageSource;
    float FPS = 5;
    // None until set on the template or filled by InitSprits; a missing sprite is an empty frame.
    std::optional<std::vector<Engine::Ref<Engine::Sprite>>> SpriteFrames;
    bool IsPlaying = false;
    bool Foward = true;
    bool AutoPlay = false;
    bool Loop = false;

    int FrameCount() const { return SpriteFrames ? static_cast<int>(SpriteFrames->size()) : 0; }
    int CurFrame() const { return mCurFrame; }

    void Play();
    void PlayReverse();
    // Fills the frames from the atlas "UI/GUIRes/<filePath>.png" by sprite name, holding the atlas.
    void InitSprits(const std::string& filePath, const std::vector<std::string>& spriteNames);
    void Pause();
    void Resume();
    void Stop();
    void Rewind();

    // Registers the type's template fields; safe to call more than once.
    static void RegisterFields();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetSprite(int idx);
    void ReleaseAtlas();

    int mCurFrame = 0;
    float mDelta = 0;
    std::shared_ptr<Quern::LoaderAtlas> mAtlasLoader;
};
