/*
 * Loads the mesh bytes on enable and keeps the handle, where 0 means nothing is loaded, so that
 * disabling removes that same mesh.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

namespace Engine {

void NavMeshSurface::OnEnable() {
    if (handle != 0 || !data) {
        return;
    }
    std::string error;
    handle = NavMesh::AddNavMeshData(data->Bytes(), error);
    if (handle == 0) {
        Log::Error("navigation mesh '" + data->Name() + "': " + error);
    }
}

void NavMeshSurface::OnDisable() {
    NavMesh::RemoveNavMeshData(handle);
    handle = 0;
}

} // namespace Engine
