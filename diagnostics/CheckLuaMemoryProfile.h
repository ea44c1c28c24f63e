#pragma once

#include "diagnostics/ProfileInfoPerTime.h"
#include "engine/core/Behaviour.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Samples the script state's memory once per whole second of game time, with a screenshot per sample, and
// writes the samples as a table when destroyed.
class CheckLuaMemoryProfile : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "CheckLuaMemoryProfile"; }

    // Seconds between samples; below 1 counts as 1.
    int recordPerTime = 1;
    float recordTimer = 0;
    // Samples by second, in order of recording.
    std::vector<std::pair<int, ProfileInfoPerTime>> dataDic;
    std::string currentTime;

    std::filesystem::path Folder() const;
    std::string TableText() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool HasSample(int second) const;
};
