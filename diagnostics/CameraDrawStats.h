#pragma once

namespace Engine {
class Camera;
}

// What a camera drew in its latest render: the draws and the vertices of their meshes. Meshes keep no
// triangle counts, so triangles stay 0.
struct CameraDrawStats {
    int batches = 0;
    float triangles = 0;
    float vertices = 0;

    static CameraDrawStats Of(const Engine::Camera* camera);
};
