#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Rect.h"
#include "engine/ui/canvas/UIVertex.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/text/Text.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quern::UI {

// Rich text with inline emoji and clickable links. "[-1#info#content]" shows its content as a link;
// a code of the emoji table ("[smile]") lays out as that many "[" placeholders, drawn as one square
// picture through the second texture coordinates.
class EmojiText : public Engine::Text, public Engine::IPointerClickHandler {
public:
    struct EmojiInfo {
        float x = 0;
        float y = 0;
        float size = 0;
        int len = 0;
    };
    struct HrefInfo {
        int startIndex = 0; // 4 x the first character's index
        int endIndex = 0;   // 4 x the index past the last character, minus 2
        std::string content;
        std::string info;
        std::vector<Engine::Rect> boxes; // local rectangles, one per line the link spans
    };

    static constexpr const char* SettingPath = "UI/GUIRes/Emoji/emoji.txt";
    static constexpr int EmojiSize = 64;

    std::string_view TypeName() const override { return "EmojiText"; }

    // A click that hits no link goes on to the controls beneath; to the first of them only.
    bool NeedTouchPenerate = false;
    bool PenerateOnlyOnce = true;

    // A link was clicked: its content, then its info.
    Engine::Event<const std::string&, const std::string&> OnHrefClick;

    // Raises OnHrefClick for the link with `content` and `info`.
    void RaiseHrefClick(std::string_view content, std::string_view info);

    void SetVerticesDirty() override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    const std::string& OutputText() const { return outputText; }
    const std::map<int, EmojiInfo>& Emojis() const { return emojiDic; }
    const std::vector<HrefInfo>& Hrefs() const { return hrefs; }

    // The shared emoji table, keyed by code; empty until the first rewrite finds the table.
    static const std::map<std::string, EmojiInfo, std::less<>>& EmojiIndex() { return emojiIndex; }
    static void ResetEmojiIndex() { emojiIndex.clear(); }

    // Registers the type with the text's fields (the text's own registration must have run).
    static void RegisterFields();

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;

private:
    static void InitEmojiInfo();
    void UpdateOutputText();
    // Four corners per UTF-16 unit of the output text, top-left, top-right, bottom-right, bottom-left.
    std::vector<Engine::UIVertex> CharacterQuads();
    void CalcBoundsInfo(const std::vector<Engine::Vector3>& positions);
    void PassClick(Engine::PointerEventData& eventData);

    std::string outputText;
    std::optional<std::string> processedText;
    std::map<int, EmojiInfo> emojiDic;
    std::vector<HrefInfo> hrefs;
    Engine::TextGenerator meshGenerator;
    mutable Engine::TextGenerator layoutGenerator;

    static std::map<std::string, EmojiInfo, std::less<>> emojiIndex;
    static std::vector<Engine::Vector3> listVertsPos;
};

} // namespace Quern::UI
