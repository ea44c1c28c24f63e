/*
 * Publishes ClientDataRecorder to Lua as a Behaviour subclass, with its methods bound directly
 * except for RecordPeriodicity, which goes through a local adapter.
 */
#include "diagnostics/BrixFramework_ClientDataRecorderWrap.h"

#include "diagnostics/ClientDataRecorder.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaRoutine.h"

#include <memory>

namespace {

using BrixFramework::ClientDataRecorder;

std::shared_ptr<Engine::LuaRoutine> RecordPeriodicity(ClientDataRecorder* self, float period) {
    // The member returns a routine by value; moving it into a shared LuaRoutine gives the script
    // an object it can hold. Nothing here starts it.
    return std::make_shared<Engine::LuaRoutine>(self->RecordPeriodicity(period));
}

} // namespace

void BrixFramework_ClientDataRecorderWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<ClientDataRecorder, Behaviour>("ClientDataRecorder");
    r.Function("Init", &LuaFunctionOf<&ClientDataRecorder::Init>);
    r.Function("StartRecord", &LuaFunctionOf<&ClientDataRecorder::StartRecord>);
    r.Function("StopRecord", &LuaFunctionOf<&ClientDataRecorder::StopRecord>);
    r.Function("RecordPeriodicity", &LuaFunctionOf<&RecordPeriodicity>);
    r.Function("RecordOnce", &LuaFunctionOf<&ClientDataRecorder::RecordOnce>);
    r.Function("SaveDataToFile", &LuaFunctionOf<&ClientDataRecorder::SaveDataToFile>);
    r.EndClass();
}
