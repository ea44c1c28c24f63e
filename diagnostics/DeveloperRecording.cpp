/*
 * Adds both recorders to its own object on Awake.
 */
#include "diagnostics/DeveloperRecording.h"

#include "diagnostics/CheckLuaMemoryProfile.h"
#include "diagnostics/ClientDataRecorder.h"
#include "engine/core/GameObject.h"

void DeveloperRecording::Awake() {
    auto& recorder = GetGameObject().AddComponent<BrixFramework::ClientDataRecorder>();
    // Init has to precede StartRecord: it sets the counter that receives the period and clears
    // isRecording, which would end a loop already started.
    recorder.Init();
    recorder.StartRecord(1.0f, Tag);
    GetGameObject().AddComponent<CheckLuaMemoryProfile>();
}

void DeveloperRecording::OnApplicationQuit() {
    if (auto* recorder = GetGameObject().GetComponent<BrixFramework::ClientDataRecorder>()) {
        recorder->StopRecord();
    }
}
