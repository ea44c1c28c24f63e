/*
 * Steps through a list of sprites and shows the current one on the Image found on the same object.
 * The play methods only set flags and the frame index; Update does the timing, moves the index and
 * either wraps or stops at the ends. Frames come from the registered template field or from
 * InitSprits, which also keeps the atlas loader until the next InitSprits or the component's
 * destruction. Every sprite change goes through SetSprite, which ignores a missing image or an
 * index out of range.
 */
#include "ui/FrameAnimation.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/ui/widgets/Image.h"
#include "foundation/loaders/LoaderAtlas.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/log/Debug.h"

void FrameAnimation::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("FrameAnimation") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<FrameAnimation>("FrameAnimation");
    R::AddField(type, "FPS", &FrameAnimation::FPS);
    // Written by hand because the list is optional: no list is stored as null and an empty list as
    // an empty array, so the two stay distinct after loading.
    type.fields.push_back(
        {"SpriteFrames",
         [](const Engine::Component& c, const Engine::ObjectReferenceMap& refs) {
             const auto& frames = static_cast<const FrameAnimation&>(c).SpriteFrames;
             if (!frames) {
                 return nlohmann::json();
             }
             nlohmann::json list = nlohmann::json::array();
             for (const auto& sprite : *frames) {
                 list.push_back(refs.Store(sprite.Get()));
             }
             return list;
         },
         [](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap& refs) {
             auto& frames = static_cast<FrameAnimation&>(c).SpriteFrames;
             if (!v.is_array()) {
                 frames.reset();
                 return;
             }
             frames.emplace();
             for (const auto& stored : v) {
                 // A reference that resolves to something other than a sprite becomes an empty
                 // entry, so the frames after it keep their index.
                 frames->emplace_back(dynamic_cast<Engine::Sprite*>(refs.Resolve(stored)));
             }
         }});
    R::AddField(type, "IsPlaying", &FrameAnimation::IsPlaying);
    R::AddField(type, "Foward", &FrameAnimation::Foward);
    R::AddField(type, "AutoPlay", &FrameAnimation::AutoPlay);
    R::AddField(type, "Loop", &FrameAnimation::Loop);
}

void FrameAnimation::Awake() {
    ImageSource = GetGameObject().GetComponent<Engine::Image>();
}

// AutoPlay decides the state here and overwrites IsPlaying, so a loaded IsPlaying value or a Play
// made before Start does not count.
void FrameAnimation::Start() {
    if (AutoPlay) {
        IsPlaying = true;
        Foward = true;
    } else {
        IsPlaying = false;
    }
}

void FrameAnimation::Play() {
    IsPlaying = true;
    Foward = true;
}

void FrameAnimation::PlayReverse() {
    IsPlaying = true;
    Foward = false;
}

void FrameAnimation::Pause() {
    IsPlaying = false;
}

void FrameAnimation::Resume() {
    if (!IsPlaying) {
        IsPlaying = true;
    }
}

// Only the index goes back to 0; the image keeps the sprite it shows. Rewind is the one that also
// shows frame 0 and plays on.
void FrameAnimation::Stop() {
    mCurFrame = 0;
    IsPlaying = false;
}

void FrameAnimation::Rewind() {
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = true;
    Foward = true;
}

void FrameAnimation::Update() {
    if (!IsPlaying || FrameCount() == 0) {
        return;
    }
    mDelta += Engine::Time::DeltaTime();
    // A rate of 0 never reaches the next frame.
    if (FPS == 0 || mDelta <= 1 / FPS) {
        return;
    }
    // The index moves first and is checked afterwards. With 4 frames, going forward from 3 gives
    // 4, which wraps to 0 when looping or stops; going backward from 0 gives -1, which wraps to 3
    // or stops.
    mCurFrame += Foward ? 1 : -1;
    // Time beyond the threshold is dropped, so one update moves by at most one frame: at 5 FPS the
    // threshold is 0.2 s, and a 0.5 s update still advances once.
    mDelta = 0;
    if (mCurFrame >= 0 && mCurFrame < FrameCount()) {
        SetSprite(mCurFrame);
    } else if (mCurFrame >= FrameCount()) {
        if (Loop) {
            mCurFrame = 0;
            SetSprite(0);
        } else {
            IsPlaying = false;
        }
    } else if (Loop) {
        mCurFrame = FrameCount() - 1;
        SetSprite(mCurFrame);
    } else {
        IsPlaying = false;
    }
}

void FrameAnimation::SetSprite(int idx) {
    Engine::Image* image = ImageSource.Get();
    if (image == nullptr || idx < 0 || idx >= FrameCount()) {
        return;
    }
    image->SetSprite((*SpriteFrames)[static_cast<size_t>(idx)].Get());
}

void FrameAnimation::InitSprits(const std::string& filePath, const std::vector<std::string>& spriteNames) {
    if (SpriteFrames) {
        SpriteFrames->clear();
    } else {
        SpriteFrames.emplace();
    }
    // The atlas of an earlier call is given back before its loader pointer is overwritten,
    // otherwise that loader would never be released.
    ReleaseAtlas();
    const std::string url = Engine::TextFormat::Format("UI/GUIRes/{0}.{1}", filePath, "png");
    mAtlasLoader = Quern::LoaderFactory::LoadAtlas(url, Quern::LoaderMode::Sync);
    for (const std::string& name : spriteNames) {
        Engine::Sprite* sprite = mAtlasLoader ? mAtlasLoader->GetSprite(name) : nullptr;
        if (sprite == nullptr) {
            Debug::LogWarningFormat("图片名:{0}在图集{1}中找不到", name, filePath);
        }
        // A name that was not found still adds an empty entry, so frame numbers keep matching
        // positions in spriteNames.
        SpriteFrames->emplace_back(sprite);
    }
}

void FrameAnimation::ReleaseAtlas() {
    if (mAtlasLoader) {
        Quern::LoaderFactory::ReleaseLoader(mAtlasLoader, false);
        mAtlasLoader.reset();
    }
}

void FrameAnimation::OnDestroy() {
    ReleaseAtlas();
}
