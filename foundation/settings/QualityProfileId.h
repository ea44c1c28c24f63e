#pragma once

// The scene kinds that select a quality profile.
enum class QualityProfileId { World = 0, Town = 1, Battle = 2, Pub = 3 };
