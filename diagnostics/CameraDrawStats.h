#pragma once

namespace Engine {
class Camera;
}

// What a camera drew in its latest render, from the render log: the draws, and the triangles and
// vertices of their meshes.
struct CameraDrawStats {
    int batches = 0;
    float triangles = 0;
    float vertices = 0;

    static CameraDrawStats Of(const Engine::Camera* camera);
};
