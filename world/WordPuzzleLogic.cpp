/*
 * Sets a short word as a puzzle and judges what the cells spell. SetQuestion checks the word,
 * collects the accepted answers, shuffles the characters and writes them to the cells that Awake
 * gathered, so Awake has to come first. CheckResult reads the cells back through GetCurrWord and
 * compares the text with the answers. Drag events reach OnItemDrag only between OnEnable and
 * OnDisable.
 */
#include "world/WordPuzzleLogic.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "ui/UIModule.h"
#include "widgets/DragAndDropItem.h"

#include <algorithm>
#include <optional>

namespace GamePlay {

namespace {

// The characters of UTF-8 text, one string each; none when one lies outside the basic plane (two 16-bit
// units, which the puzzle would split into halves) or the text is not UTF-8.
std::optional<std::vector<std::string>> BasicPlaneCharacters(std::string_view text) {
    // Empty text gives an empty list, not a refusal; SetQuestion turns it down by its length.
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three. A
        // four-byte lead or a stray continuation byte gives 0 and is refused. The lead 0xE6 of 来
        // shifts to 0xE, so three bytes are taken.
        const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 0;
        // The length check comes before the loop below reads the following bytes, so a character
        // cut off at the end is refused and not read past.
        if (n == 0 || i + n > text.size()) {
            return std::nullopt;
        }
        for (size_t k = 1; k < n; ++k) {
            // Every byte after the lead must have the form 10xxxxxx.
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) {
                return std::nullopt;
            }
        }
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// The Unicode white-space characters, UTF-8 encoded: the ASCII controls and space, next line, no-break
// space, the Ogham space, the typographic spaces, the line and paragraph separators, the narrow no-break
// and mathematical spaces, and the ideographic space that surrounds answers typed in Chinese.
constexpr std::string_view kWhiteSpace[] = {
    "\t",     "\n",     "\v",     "\f",     "\r",     " ",      "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
    "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

std::string Trim(std::string_view s) {
    // Removes one white-space character, with all its bytes, from the chosen end and tells whether
    // it found one; the loops below repeat it until none is left. Text of nothing but white space
    // becomes empty.
    const auto strip = [&s](bool front) {
        for (std::string_view w : kWhiteSpace) {
            if (front ? s.starts_with(w) : s.ends_with(w)) {
                front ? s.remove_prefix(w.size()) : s.remove_suffix(w.size());
                return true;
            }
        }
        return false;
    };
    while (strip(true)) {
    }
    while (strip(false)) {
    }
    return std::string(s);
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) {
        s += p;
    }
    return s;
}

} // namespace

void WordPuzzleLogic::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    auto& type = R::RegisterType<WordPuzzleLogic>("WordPuzzleLogic");
    // A second call finds the fields in place and does not add them twice.
    if (type.fields.empty()) {
        R::AddField(type, "MaxRandomCount", &WordPuzzleLogic::MaxRandomCount);
        R::AddReference(type, "hintText", &WordPuzzleLogic::hintText);
        R::AddField(type, "NormalSortingOrder", &WordPuzzleLogic::NormalSortingOrder);
        R::AddField(type, "SelectedSortingOrder", &WordPuzzleLogic::SelectedSortingOrder);
        R::AddField(type, "ItemSelectedEffect", &WordPuzzleLogic::ItemSelectedEffect);
        R::AddField(type, "ItemPutDownEffect", &WordPuzzleLogic::ItemPutDownEffect);
        R::AddField(type, "CellSelectedEffect", &WordPuzzleLogic::CellSelectedEffect);
    }
}

void WordPuzzleLogic::Awake() {
    // A cell's index in items is also its character's place in the word, so the hierarchy order
    // must be the reading order. Inactive cells count too, as SetQuestion switches them on when a
    // word needs them.
    for (Quern::UI::DragAndDropCell* cell :
         GetGameObject().GetComponentsInChildren<Quern::UI::DragAndDropCell>(true)) {
        cell->SelectedEffect = CellSelectedEffect;
        items.emplace_back(cell);
    }
    auto groups = GetGameObject().GetComponentsInChildren<Engine::HorizontalLayoutGroup>(true);
    hGroup = groups.empty() ? nullptr : groups.front();
}

void WordPuzzleLogic::OnEnable() {
    using Quern::UI::DragAndDropItem;
    // The events are shared by all items and may outlive this puzzle; the Ref reads null once it
    // is destroyed. Effect and order are read at each event, so later changes to the fields take
    // hold.
    Engine::Ref<WordPuzzleLogic> self(this);
    startListener = DragAndDropItem::OnItemDragStartEvent.Add([self](DragAndDropItem* item) {
        if (WordPuzzleLogic* puzzle = self.Get()) {
            puzzle->OnItemDrag(item, puzzle->ItemSelectedEffect, puzzle->SelectedSortingOrder);
        }
    });
    endListener = DragAndDropItem::OnItemDragEndEvent.Add([self](DragAndDropItem* item) {
        if (WordPuzzleLogic* puzzle = self.Get()) {
            puzzle->OnItemDrag(item, puzzle->ItemPutDownEffect, puzzle->NormalSortingOrder);
        }
    });
}

void WordPuzzleLogic::OnDisable() {
    Quern::UI::DragAndDropItem::OnItemDragStartEvent.Remove(startListener);
    Quern::UI::DragAndDropItem::OnItemDragEndEvent.Remove(endListener);
}

void WordPuzzleLogic::OnItemDrag(Quern::UI::DragAndDropItem* item, const std::string& effect, int order) {
    if (item == nullptr) {
        return;
    }
    // An empty effect name turns off the effect only; the sorting order is still set.
    if (!effect.empty()) {
        Quern::UI::UIModule::PlayUIEffect(&item->GetGameObject(), effect);
    }
    item->SetSortingOrder(order);
}

Engine::Text* WordPuzzleLogic::CellText(const Engine::GameObject& cell) {
    auto texts = cell.GetComponentsInChildren<Engine::Text>(true);
    return texts.empty() ? nullptr : texts.front();
}

bool WordPuzzleLogic::SetQuestion(const std::string& ques, const std::string& answer) {
    if (Engine::Text* hint = hintText.Get()) {
        hint->SetText(HintPrompt);
    }
    // Checked before any member changes, so a refused word leaves the previous question and its
    // answers as they were.
    const auto chars = BasicPlaneCharacters(ques);
    if (!chars || chars->size() < 3 || chars->size() > 5) {
        return false;
    }
    // The word itself is always accepted, even when the answer list does not name it.
    answers = {ques};
    if (!answer.empty()) {
        std::string text = answer;
        // Full-width commas count as separators too. "，ab， cd," becomes ",ab, cd,", loses its
        // outer commas to give "ab, cd", and yields "ab" and "cd".
        for (size_t at; (at = text.find("，")) != std::string::npos;) {
            text.replace(at, std::string_view("，").size(), ",");
        }
        const size_t b = text.find_first_not_of(',');
        text = b == std::string::npos ? std::string() : text.substr(b, text.find_last_not_of(',') - b + 1);
        for (size_t start = 0;;) {
            const size_t comma = text.find(',', start);
            // For the last part comma is npos, and the huge count that results makes substr run to
            // the end.
            answers.push_back(Trim(std::string_view(text).substr(start, comma - start)));
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    question = *chars;
    const size_t length = question.size();
    // Taken before the shuffle, while question is still in order: one character of a
    // three-character word, two of a longer one.
    tipsText = length == 3 ? question[0] : question[0] + question[1];

    // Compares with all answers, so an order that happens to spell another accepted word counts as
    // not shuffled.
    const auto spellsAnswer = [this] {
        return std::find(answers.begin(), answers.end(), Joined(question)) != answers.end();
    };
    bool shuffled = false;
    for (int attempt = 0; attempt < MaxRandomCount && !shuffled; ++attempt) {
        for (size_t i = 0; i < length; ++i) {
            // Each place swaps with itself or a later one: for three characters, place 0 draws
            // from 0 to 2 and place 1 from 1 to 2. The upper bound must be exclusive, as length is
            // no valid index. A further attempt goes on from the order the last one left.
            std::swap(question[i], question[static_cast<size_t>(Engine::Random::Range(
                                       static_cast<int>(i), static_cast<int>(length)))]);
        }
        shuffled = !spellsAnswer();
    }
    // When no attempt succeeds, the first character trades places with a later one; the draw
    // starts at 1, so it never picks itself.
    if (!shuffled) {
        std::swap(question[0],
                  question[static_cast<size_t>(Engine::Random::Range(1, static_cast<int>(length)))]);
    }

    for (size_t i = 0; i < items.size(); ++i) {
        Quern::UI::DragAndDropCell* cell = items[i].Get();
        if (cell == nullptr) {
            continue;
        }
        // Cells beyond the word are hidden, and those hidden by a shorter word come back.
        cell->GetGameObject().SetActive(i < length);
        if (i < length) {
            if (Engine::Text* text = CellText(cell->GetGameObject())) {
                text->SetText(question[i]);
            }
        }
    }
    if (Engine::HorizontalLayoutGroup* group = hGroup.Get()) {
        // Longer words sit closer: 3 characters give 120, 4 give 60, 5 give 20. The length check
        // above keeps the index within 0 to 2.
        group->spacing = static_cast<float>(SpacingValues[length - 3]);
    }
    return true;
}

void WordPuzzleLogic::onShowTips() {
    if (Engine::Text* hint = hintText.Get()) {
        hint->SetText(std::string(TipsPrefix) + tipsText);
    }
}

// Reads the texts on the cells, in cell order; question only tells how many cells to read. A cell
// that is gone or has no text adds nothing.
std::string WordPuzzleLogic::GetCurrWord() const {
    std::string word;
    for (size_t i = 0; i < question.size() && i < items.size(); ++i) {
        const Quern::UI::DragAndDropCell* cell = items[i].Get();
        if (const Engine::Text* text = cell != nullptr ? CellText(cell->GetGameObject()) : nullptr) {
            word += text->GetText();
        }
    }
    return word;
}

bool WordPuzzleLogic::CheckResult() const {
    return std::find(answers.begin(), answers.end(), GetCurrWord()) != answers.end();
}

} // namespace GamePlay
