#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/text/Text.h"
#include "widgets/DragAndDropCell.h"

#include <array>
#include <string>
#include <vector>

namespace GamePlay {

// A word puzzle: the characters of a 3- to 5-character word shuffled onto the drag-and-drop cells of a
// row, and whether the cells now spell one of the accepted answers. While enabled it plays the pick-up and
// put-down effects of every dragged item and raises the dragged item above the others.
class WordPuzzleLogic : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "WordPuzzleLogic"; }

    static constexpr std::array<int, 3> SpacingValues{120, 60, 20};
    static constexpr std::string_view HintPrompt = "来点提示吧";
    static constexpr std::string_view TipsPrefix = "词组的开头为：";

    int MaxRandomCount = 3;
    Engine::Ref<Engine::Text> hintText;
    int NormalSortingOrder = 41;
    int SelectedSortingOrder = 43;
    std::string ItemSelectedEffect = "UI/Effects/Common/efx_PuzzleOutside_01.prefab";
    std::string ItemPutDownEffect = "UI/Effects/Common/efx_PuzzleOutside_03.prefab";
    std::string CellSelectedEffect = "UI/Effects/Common/efx_PuzzleOutside_02.prefab";

    static void RegisterFields();

    // False for a word that is not 3 to 5 characters of the basic plane (the hint text is reset anyway).
    bool SetQuestion(const std::string& ques, const std::string& answer);
    void onShowTips();
    std::string GetCurrWord() const;
    bool CheckResult() const;

    const std::vector<std::string>& Answers() const { return answers; }
    const std::vector<std::string>& Question() const { return question; }
    const std::string& TipsText() const { return tipsText; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A drag start or end of any item: its effect and sorting order.
    void OnItemDrag(Quern::UI::DragAndDropItem* item, const std::string& effect, int order);

    // The text control of a cell: the first one on it or below it.
    static Engine::Text* CellText(const Engine::GameObject& cell);

    std::string tipsText;
    std::vector<std::string> question;
    std::vector<std::string> answers;
    // Every drag-and-drop cell under the puzzle, inactive ones included, in hierarchy order.
    std::vector<Engine::Ref<Quern::UI::DragAndDropCell>> items;
    Engine::Ref<Engine::HorizontalLayoutGroup> hGroup;
    int startListener = 0;
    int endListener = 0;
};

} // namespace GamePlay
