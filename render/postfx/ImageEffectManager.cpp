/*
 * Turns script calls into changes on the post-processing behaviour of the rig's main camera.
 * Instant effects go through Start, which writes the settings and enables the model. Fades go
 * through FadeIn or FadeOut, which take a blend record from the component, set its end values and
 * let a tween drive its factor to 1. LUT effects load their texture first and finish the work in
 * the load's callback, while depth of field runs its own fades. Without a main camera the calls on
 * the behaviour do nothing.
 */
#include "render/postfx/ImageEffectManager.h"

#include "engine/render/CameraList.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderTexture.h"
#include "kits/Tween.h"
#include "render/postfx/PostProcessingBehaviour.h"

#include <memory>

namespace LuaFacade {

namespace {

using namespace PostProcessing;

// Passing false keeps EnsureOn from hinting, so starts and fades hint for themselves and a stop
// does not wake a stack that is switched off.
PostProcessingBehaviour* Behaviour() {
    return PostProcessingBehaviour::EnsureOn(Engine::CameraList::RigMain(), false);
}

void Hint(PostProcessingBehaviour& b) {
    b.HintEnableAndScheduleChecker();
}

// The blend factor from 0 to 1 over `duration`; the transition ends when the tween completes.
void StartBlendTween(const std::shared_ptr<PostProcessing::BlendParams>& bp, float duration) {
    // Both lambdas share ownership of the record, so it outlives the calling function for as long
    // as the tween keeps them.
    auto tween = Kits::Tween::To(bp->BlendFactor, 1.0f, duration, [bp](float v) { bp->Update(v); });
    tween->OnComplete([bp] { bp->IsBlending = false; });
}

// Null when the behaviour has no such component or the component has no model, so callers can use
// model() on the result without another check.
template <class T> T* WithExclusion(PostProcessingBehaviour& b, bool excludeActors) {
    T* c = b.SetEffectComponentExcludeActors<T>(excludeActors);
    return c != nullptr && c->GetModel() != nullptr ? c : nullptr;
}

// Hints, writes the settings of the component (with its exclusion) and switches its model on.
template <class T> void Start(bool excludeActors, auto apply) {
    PostProcessingBehaviour* b = Behaviour();
    if (b == nullptr) {
        return;
    }
    Hint(*b);
    if (T* c = WithExclusion<T>(*b, excludeActors)) {
        // The lambda edits the model's settings in place, and it runs before Start returns, so it
        // may capture the caller's arguments by reference.
        apply(c->model().settings());
        c->model().set_enabled(true);
    }
}

// The depth-of-field component after a hint, for its own fades.
void WithDoF(auto fade) {
    PostProcessingBehaviour* b = Behaviour();
    if (b == nullptr) {
        return;
    }
    DepthOfFieldComponent* c = b->GetEffectComponent<DepthOfFieldComponent>();
    Hint(*b);
    // No exclusion is set on this path, since the depth-of-field calls take no excludeActors
    // argument.
    if (c != nullptr && c->GetModel() != nullptr) {
        fade(*c);
    }
}

// Loads a 2D texture and hands it (or null) to `done`; the loader is kept.
void LoadLut(const std::string& path, std::function<void(Engine::Texture2D*)> done) {
    // The load is asynchronous, so `done` can run after the caller has returned; it must capture
    // by value and hold objects through a Ref.
    Quern::LoaderFactory::LoadTexture(path, Quern::LoaderMode::Async,
                                      [done = std::move(done)](bool isOk, Quern::LoaderBase& loader) {
                                          auto* texture = dynamic_cast<Quern::LoaderTexture*>(&loader);
                                          // A failed load or a loader of another type still calls
                                          // `done`, with null, so each callback has to cope with a
                                          // null texture.
                                          done(isOk && texture != nullptr ? texture->Asset() : nullptr);
                                      });
}

// Fades a showing effect towards the values setEnd writes. An effect that is not active has
// nothing to fade from, so the call ends without a hint, with only the exclusion passed on. With
// switchOn false the model's enabled flag stays as it is.
template <class T> void FadeOut(float duration, bool excludeActors, auto setEnd, bool switchOn = true) {
    PostProcessingBehaviour* b = Behaviour();
    if (b == nullptr) {
        return;
    }
    T* c = WithExclusion<T>(*b, excludeActors);
    if (c == nullptr || !c->model().active()) {
        return;
    }
    Hint(*b);
    auto bp = c->CreateBlendParams();
    bp->AutoDisable = true;
    setEnd(*bp);
    if (switchOn) {
        c->model().set_enabled(true);
    }
    // The component gets the finished record before the tween begins to move its factor, so setEnd
    // has to run earlier.
    c->StartBlending(bp);
    StartBlendTween(bp, duration);
}

// Fixes a transition's start for an effect that was not showing, switches it on and starts it.
template <class T> void FadeIn(float duration, bool excludeActors, auto setEnd, auto fixStart) {
    PostProcessingBehaviour* b = Behaviour();
    if (b == nullptr) {
        return;
    }
    Hint(*b);
    T* c = WithExclusion<T>(*b, excludeActors);
    if (c == nullptr) {
        return;
    }
    // The record comes with begin and end values of its own; setEnd replaces only some of them, so
    // a value the script left out keeps what CreateBlendParams gave it.
    auto bp = c->CreateBlendParams();
    setEnd(*bp);
    // An effect already showing skips this and blends on from the record's own begin values, which
    // avoids a jump back to the start.
    if (!c->model().active()) {
        fixStart(*bp);
        // Applies the corrected begin values at factor 0 before the model is switched on, so the
        // effect does not first appear with the values from before the correction.
        bp->Update(0);
    }
    c->model().set_enabled(true);
    c->StartBlending(bp);
    StartBlendTween(bp, duration);
}

} // namespace

// A missing key gives nullopt and not 0, so a fade can tell "leave this end value alone" from
// "fade to 0".
std::optional<float> ImageEffectManager::FadeConfig::Get(std::string_view key) const {
    // The map's std::less<> lets find compare a string_view directly, without building a
    // std::string.
    if (auto it = values.find(key); it != values.end()) {
        return it->second;
    }
    return std::nullopt;
}

// The bodies of this and the next two templates are here and not in the header, so a call from
// another source file links only if this one instantiates them for that type.
template <class T> T* ImageEffectManager::getPostFx() {
    PostProcessingBehaviour* b = Behaviour();
    return b != nullptr ? b->GetEffectComponent<T>() : nullptr;
}

template <class T> T* ImageEffectManager::setPostFxExcludeActors(bool excludeActors) {
    PostProcessingBehaviour* b = Behaviour();
    return b != nullptr ? b->SetEffectComponentExcludeActors<T>(excludeActors) : nullptr;
}

template <class T> T* ImageEffectManager::stopPostFx() {
    T* c = setPostFxExcludeActors<T>(false);
    // The component is returned even without a model, so the stop functions can still end its
    // blend or fade.
    if (c != nullptr && c->GetModel() != nullptr) {
        c->GetModel()->set_enabled(false);
    }
    return c;
}

void ImageEffectManager::clearAllImageEffect() {
    if (PostProcessingBehaviour* b = Behaviour()) {
        // Only the behaviour is switched off; the models' enabled flags are not written here, and
        // a later Hint enables the checker again.
        b->SetEnabled(false);
    }
}

void ImageEffectManager::SetForceDisabled(bool doDisable) {
    if (PostProcessingBehaviour* b = Behaviour()) {
        b->SetForceDisabled(doDisable);
    }
}

bool ImageEffectManager::applyScenePostFxProfile(const std::string& postFxProfileName) {
    PostProcessingBehaviour* b = Behaviour();
    if (b == nullptr) {
        return false;
    }
    // An unset hook and an unknown name are treated alike: the empty profile replaces the current
    // one, so the previous scene's effects do not carry on.
    if (auto profile = scenePostFxProfile != nullptr ? scenePostFxProfile(postFxProfileName) : nullptr) {
        b->SetProfile(std::move(profile));
        return true;
    }
    b->UseEmptyProfile();
    return false;
}

void ImageEffectManager::clearActorExclusion() {
    if (PostProcessingBehaviour* b = Behaviour()) {
        b->ClearActorExclusion();
    }
}

void ImageEffectManager::startSceneOcclusion(Engine::Color backColor) {
    if (sceneOcclusion != nullptr) {
        sceneOcclusion(true, backColor);
    }
}

void ImageEffectManager::stopSceneOcclusion() {
    if (sceneOcclusion != nullptr) {
        sceneOcclusion(false, Engine::Color::Black());
    }
}

void ImageEffectManager::startLUT(const std::string& lutTexture, bool excludeActors) {
    PostProcessingBehaviour* b = Behaviour();
    if (b == nullptr) {
        return;
    }
    Hint(*b);
    if (WithExclusion<UserLutComponent>(*b, excludeActors) == nullptr) {
        return;
    }
    // The behaviour may be destroyed before the load ends, so the callback holds a Ref and looks
    // the component up again instead of keeping raw pointers.
    LoadLut(lutTexture, [behaviour = Engine::Ref<PostProcessingBehaviour>(b)](Engine::Texture2D* texture) {
        UserLutComponent* c = behaviour ? behaviour->GetEffectComponent<UserLutComponent>() : nullptr;
        if (c != nullptr && c->GetModel() != nullptr) {
            // After a failed load this stores null, replacing the LUT that was set before.
            c->model().settings().lut = texture;
            c->model().set_enabled(true);
        }
    });
}

void ImageEffectManager::fadeInLUT(const FadeConfig& config, float duration, bool excludeActors) {
    // Only a missing key ends the call here; a value of another type arrives as a present string
    // and goes on to the load.
    if (!config.LutTexture) {
        return;
    }
    PostProcessingBehaviour* b = Behaviour();
    if (b == nullptr) {
        return;
    }
    Hint(*b);
    UserLutComponent* c = WithExclusion<UserLutComponent>(*b, excludeActors);
    if (c == nullptr) {
        return;
    }
    // An effect that is not showing would otherwise blend from whatever LUT an earlier use left in
    // the settings. The default set here is also the one fadeOutLUT ends on.
    if (!c->model().active()) {
        c->model().settings().lut = UserLutComponent::GetDefaultLut();
    }
    LoadLut(*config.LutTexture,
            [behaviour = Engine::Ref<PostProcessingBehaviour>(b), duration](Engine::Texture2D* texture) {
                UserLutComponent* c = behaviour ? behaviour->GetEffectComponent<UserLutComponent>() : nullptr;
                if (c == nullptr || c->GetModel() == nullptr) {
                    return;
                }
                // The record is made when the texture arrives and not when the fade is asked for,
                // so it starts from the state of that moment and the loading time does not eat
                // into `duration`.
                auto bp = c->CreateBlendParams();
                bp->LutTexture = texture;
                c->StartBlending(bp);
                StartBlendTween(bp, duration);
                c->model().set_enabled(true);
            });
}

void ImageEffectManager::fadeOutLUT(float duration, bool excludeActors) {
    // The only fade-out that passes false for switchOn, so the LUT model's enabled flag is not
    // touched.
    FadeOut<UserLutComponent>(
        duration, excludeActors,
        [](UserLutComponent::BlendParams& bp) { bp.LutTexture = UserLutComponent::GetDefaultLut(); }, false);
}

void ImageEffectManager::stopLUT() {
    if (UserLutComponent* c = stopPostFx<UserLutComponent>()) {
        // Switching the model off leaves a running blend in place, so it is ended separately.
        c->StopBlending();
    }
}

void ImageEffectManager::startRadialBlur(float blurStrength, float sampleDist, float blurCenterU,
                                         float blurCenterV, bool excludeActors) {
    Start<RadialBlurComponent>(excludeActors, [&](RadialBlurModel::Settings& s) {
        s.blurCenterU = blurCenterU;
        s.blurCenterV = blurCenterV;
        s.sampleDist = sampleDist;
        s.blurStrength = blurStrength;
    });
}

void ImageEffectManager::fadeInRadialBlur(const FadeConfig& config, float duration, bool excludeActors) {
    using BP = RadialBlurComponent::BlendParams;
    FadeIn<RadialBlurComponent>(
        duration, excludeActors,
        [&](BP& bp) {
            // Pairs each script key with the field it sets; keys missing from the table leave
            // their field's end value unchanged.
            const std::pair<const char*, BlendFloat*> keys[] = {{"BlurCenterU", &bp.BlurCenterU},
                                                                {"BlurCenterV", &bp.BlurCenterV},
                                                                {"SampleDist", &bp.SampleDist},
                                                                {"BlurStrength", &bp.BlurStrength}};
            for (auto [key, value] : keys) {
                if (std::optional<float> v = config.Get(key)) {
                    value->end = *v;
                }
            }
        },
        [](BP& bp) {
            // The centre and the sample distance begin at their end values, so only the strength
            // moves. With a BlurCenterU of 0.5 and a BlurStrength of 2, the centre stays at 0.5
            // while the strength rises from 0 to 2.
            bp.BlurCenterU.begin = bp.BlurCenterU.end;
            bp.BlurCenterV.begin = bp.BlurCenterV.end;
            bp.SampleDist.begin = bp.SampleDist.end;
            bp.BlurStrength.begin = 0;
        });
}

void ImageEffectManager::fadeOutRadialBlur(float duration, bool excludeActors) {
    // Only the strength goes to 0; the other end values stay as the record came, so the blur fades
    // in place.
    FadeOut<RadialBlurComponent>(duration, excludeActors,
                                 [](RadialBlurComponent::BlendParams& bp) { bp.BlurStrength.end = 0; });
}

void ImageEffectManager::stopRadialBlur() {
    if (RadialBlurComponent* c = stopPostFx<RadialBlurComponent>()) {
        c->StopBlending();
    }
}

void ImageEffectManager::startTiltShift(float blurArea, float maxBlurSize, bool excludeActors) {
    Start<TiltShiftBlurComponent>(excludeActors, [&](TiltShiftBlurModel::Settings& s) {
        s.blurArea = blurArea;
        s.maxBlurSize = maxBlurSize;
    });
}

void ImageEffectManager::fadeInTiltShift(const FadeConfig& config, float duration, bool excludeActors) {
    using BP = TiltShiftBlurComponent::BlendParams;
    FadeIn<TiltShiftBlurComponent>(
        duration, excludeActors,
        [&](BP& bp) {
            if (std::optional<float> v = config.Get("BlurArea")) {
                bp.BlurArea.end = *v;
            }
            if (std::optional<float> v = config.Get("MaxBlurSize")) {
                bp.MaxBlurSize.end = *v;
            }
        },
        [](BP& bp) {
            // The blur area grows from 0 while the blur size holds its final value from the start,
            // the reverse of fadeOutTiltShift, which shrinks the area to 0.
            bp.BlurArea.begin = 0;
            bp.MaxBlurSize.begin = bp.MaxBlurSize.end;
        });
}

void ImageEffectManager::fadeOutTiltShift(float duration, bool excludeActors) {
    FadeOut<TiltShiftBlurComponent>(duration, excludeActors,
                                    [](TiltShiftBlurComponent::BlendParams& bp) { bp.BlurArea.end = 0; });
}

void ImageEffectManager::stopTiltShift() {
    if (TiltShiftBlurComponent* c = stopPostFx<TiltShiftBlurComponent>()) {
        c->StopBlending();
    }
}

void ImageEffectManager::fadeInDoF(float endFD, float endApt, float endFL, float duration) {
    WithDoF([&](DepthOfFieldComponent& c) { c.FadeInDoF(endFD, endApt, endFL, duration); });
}

void ImageEffectManager::fadeOutDoF(float endFD, float endApt, float endFL, float duration) {
    WithDoF([&](DepthOfFieldComponent& c) { c.FadeOutDoF(endFD, endApt, endFL, duration); });
}

void ImageEffectManager::stopDoF() {
    if (DepthOfFieldComponent* c = stopPostFx<DepthOfFieldComponent>()) {
        c->CancelFading();
    }
}

void ImageEffectManager::startTintColor(Engine::Color tintColor, bool excludeActors) {
    Start<ColorTintComponent>(excludeActors, [&](ColorTintModel::Settings& s) { s.tintColor = tintColor; });
}

void ImageEffectManager::fadeInTintColor(Engine::Color tintColor, float duration, bool excludeActors) {
    // The empty start step leaves the begin colour as CreateBlendParams set it, even for a tint
    // that was not showing.
    FadeIn<ColorTintComponent>(
        duration, excludeActors, [&](ColorTintComponent::BlendParams& bp) { bp.TintColor.end = tintColor; },
        [](ColorTintComponent::BlendParams&) {});
}

void ImageEffectManager::fadeOutTintColor(float duration, bool excludeActors) {
    FadeOut<ColorTintComponent>(duration, excludeActors, [](ColorTintComponent::BlendParams& bp) {
        bp.TintColor.end = Engine::Color::White();
    });
}

void ImageEffectManager::stopTintColor() {
    if (ColorTintComponent* c = stopPostFx<ColorTintComponent>()) {
        c->StopBlending();
    }
}

} // namespace LuaFacade
