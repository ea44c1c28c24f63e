#pragma once

namespace Engine {

// How an agent would avoid other agents; kept as data, agents do not avoid each other.
enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4
};

} // namespace Engine
