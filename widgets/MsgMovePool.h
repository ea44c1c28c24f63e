/*
 * Declares the queue of waiting messages, the list of shown cells and the stack of idle ones,
 * between which each tip's cell circulates.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Quern::UI {

class MsgMoveCell;

// Floating message tips shown one per rise, in arrival order, stacked above the newest; at most
// msgMaxCount stay on screen.
class MsgMovePool : public Engine::Behaviour {
public:
    struct MsgObject {
        std::string msg, iconPath, spriteName, sfxPath;
    };

    std::string_view TypeName() const override { return "MsgMovePool"; }

    // The sample that is cloned when no idle cell is left.
    Engine::Ref<Engine::GameObject> Cell;
    // A positive count queues that many numbered tips at the next update, which then resets it to
    // 0.
    int testMsgCount = 0;
    int msgMaxCount = 5;
    int cellHeight = 30;
    // Public because the cell's rise tween sets it back to true.
    bool CanNext = true;

    void ShowMsg(std::string_view msg, std::string_view iconPath, std::string_view spriteName,
                 std::string_view sfxPath);
    void ReturnCell(MsgMoveCell* cell);

    const std::deque<MsgObject>& WaitList() const { return msgWaitList; }
    std::vector<MsgMoveCell*> Cells() const;
    int PooledCount() const { return static_cast<int>(poolStack.size()); }

    static void RegisterFields();

protected:
    void Update() override;

private:
    MsgMoveCell* TakeCell();

    std::deque<MsgObject> msgWaitList;
    // Oldest first; the last entry is the newest tip, from whose height the others are placed.
    std::vector<Engine::Ref<MsgMoveCell>> cells;
    std::vector<Engine::Ref<MsgMoveCell>> poolStack;
    Engine::Ref<Engine::GameObject> poolRoot;
};

} // namespace Quern::UI
