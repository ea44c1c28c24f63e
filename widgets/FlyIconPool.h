#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/script/LuaTable.h"

#include <deque>
#include <utility>
#include <vector>

namespace Quern::UI {

class BaseFlyCell;

enum class FLY_ITEM_TYPE { Effect = 0, Icon = 1 };

// Plays queued fly items one after another on cells pooled from one template; an item starts once the
// previous one gave its go-ahead and a cell is free.
class FlyIconPool : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "FlyIconPool"; }

    bool readyForNext = false;
    bool poolHasCell = false;
    Engine::Ref<Engine::Transform> contentRoot;
    Engine::Ref<Engine::GameObject> cellSample;
    FLY_ITEM_TYPE flyType = FLY_ITEM_TYPE::Effect;
    int MaxPoolSize = 10;

    void Init(int type) { flyType = static_cast<FLY_ITEM_TYPE>(type); }
    void ShowFlyItem(Engine::LuaTable table) { flyDataList.push_back(std::move(table)); }
    void revertCell(BaseFlyCell* cell);

    int WaitingCount() const { return static_cast<int>(flyDataList.size()); }
    int CellCount() const { return static_cast<int>(cellPool.size()); }
    int FreeCellCount() const;

    static void RegisterFields();

protected:
    void Start() override;
    void Update() override;

private:
    template <class Cell> BaseFlyCell* getOneCell();

    std::deque<Engine::LuaTable> flyDataList;
    std::vector<std::pair<Engine::Ref<BaseFlyCell>, bool>> cellPool;
};

} // namespace Quern::UI
