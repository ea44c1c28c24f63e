#pragma once

#include "render/postfx/PostProcessingComponentBase.h"
#include "render/postfx/PostProcessingContext.h"

namespace Engine {
class Material;
}

namespace PostProcessing {

// An effect component over its model type T; active while the model is and the context is not interrupted.
template <class T> class PostProcessingComponentRenderTexture : public PostProcessingComponentBase {
public:
    T& model() const { return *m_Model; }
    void Init(PostProcessingContext& ctx, T& m) {
        context = &ctx;
        m_Model = &m;
    }
    bool active() const override { return m_Model != nullptr && m_Model->active() && !context->interrupted; }
    bool activeIfEnabled() const override {
        return m_Model != nullptr && m_Model->activeIfEnabled() && !context->interrupted;
    }
    PostProcessingModel* GetModel() const override { return m_Model; }
    virtual void Prepare(Engine::Material& /*uberMaterial*/) {}

private:
    // The model of the profile applied last; the behaviour keeps that profile alive.
    T* m_Model = nullptr;
};

} // namespace PostProcessing
