#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "widgets/BulletsCache.h"
#include "widgets/CircularStringQueue.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quern::UI {
class EmojiText;
}

namespace BrixFramework {

// Chat lines flying across the screen in rows, each row taking one entering line at a time; lines that
// find no free row wait in a ring queue. The item's shader does the flight; the component only times
// when a row frees up and when an item goes back to the pool.
class BulletScreen : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "BulletScreen"; }

    int TotalRowCount = 12;
    float DefaultDuartion = 15;
    float SpeedRandomRatio = 0.2f;
    int TextQueueCapacity = 100;
    float MaxTextLength = 40;
    float HeightScale = 0.9f;
    Engine::Ref<Engine::GameObject> BulletTemplate;

    void AddBullet(std::string_view text, int type);
    void ClearByType(int type);
    void ClearAll();
    void TestBullet();

    const std::vector<float>& RowSpeeds() const { return rowSpeeds; }
    const std::vector<int>& RowPosY() const { return rowPosY; }
    const std::vector<bool>& RowAvailable() const { return rowAvailable; }
    int AvailableRowNum() const { return availableRowNum; }
    const CircularStringQueue* TextQueue() const { return textQueue.get(); }
    const BulletsCache* Cache() const { return bCache.get(); }

    static void RegisterFields();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    int DrawRow();
    void Show(std::string_view text, int row);
    Engine::Routine Release(float rowTime, float rest, Engine::Ref<Quern::UI::EmojiText> item, int row);
    Engine::Routine RunTest();

    std::vector<float> rowSpeeds;
    std::vector<int> rowPosY;
    std::vector<bool> rowAvailable;
    int availableRowNum = 0;
    std::unique_ptr<BulletsCache> bCache;
    std::unique_ptr<CircularStringQueue> textQueue;
    int testIndex = 0;

    static inline int StartTimeID = -1;
    static inline int UVSpeedID = -1;
    static const std::array<std::string_view, 20> BulletsTest;
};

} // namespace BrixFramework
