/*
 * Binds field names to members of the two navigation components in ComponentFieldRegistry, filling
 * a type's field list only while it is empty.
 */
#include "engine/nav/NavFieldRegistration.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace Engine {

void NavFieldRegistration::Register() {
    using R = ComponentFieldRegistry;
    auto& surface = R::RegisterType<NavMeshSurface>("NavMeshSurface");
    // A repeated call can get an entry that already has its fields; the check keeps them from
    // being added twice.
    if (surface.fields.empty()) {
        R::AddReference(surface, "data", &NavMeshSurface::data);
    }
    auto& agent = R::RegisterType<NavMeshAgent>("NavMeshAgent");
    if (agent.fields.empty()) {
        // Bound to the getter and setter instead of a member, so writing the field goes through
        // SetEnabled.
        R::AddAccessors(agent, "enabled", &NavMeshAgent::IsEnabled, &NavMeshAgent::SetEnabled);
        R::AddField(agent, "speed", &NavMeshAgent::speed);
        R::AddField(agent, "acceleration", &NavMeshAgent::acceleration);
        R::AddField(agent, "angularSpeed", &NavMeshAgent::angularSpeed);
        R::AddField(agent, "stoppingDistance", &NavMeshAgent::stoppingDistance);
        R::AddField(agent, "radius", &NavMeshAgent::radius);
        R::AddField(agent, "height", &NavMeshAgent::height);
        R::AddField(agent, "areaMask", &NavMeshAgent::areaMask);
    }
}

} // namespace Engine
