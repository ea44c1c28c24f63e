/*
 * Rewrites rich text for display, builds its mesh and answers clicks on its links.
 * SetVerticesDirty leads to UpdateOutputText, which fills outputText, emojiDic and hrefs;
 * OnPopulateMesh turns these into quads and pictures and ends in CalcBoundsInfo, whose boxes
 * OnPointerClick tests. One index joins the steps: UTF-16 units of outputText, times four for
 * corners. A change that adds or drops units in one step must be matched in the others. The emoji
 * table is shared by the instances and loaded on first need.
 */
#include "ui/EmojiText.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/events/PointerEventData.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/tables/TabLineReader.h"
#include "ui/EmojiTextScanner.h"

#include <algorithm>
#include <charconv>

namespace Quern::UI {

std::map<std::string, EmojiText::EmojiInfo, std::less<>> EmojiText::emojiIndex;
// Scratch for one mesh build, shared by the instances; OnPopulateMesh clears it first, so its
// contents must not be relied on afterwards.
std::vector<Engine::Vector3> EmojiText::listVertsPos;

namespace {

// Accepts a cell only if all of it is a number once outer blanks are gone: " 0.25\r" gives 0.25,
// while "0.5x" and an empty cell give nothing. The trimming is needed because from_chars skips no
// leading blanks.
std::optional<float> ParseFloat(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && space(s.back())) {
        s.remove_suffix(1);
    }
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// Positions count UTF-16 units, not bytes, to match the four corners per unit from CharacterQuads:
// "é" is two bytes in UTF-8 but one unit.
int CodeUnits(std::string_view text) {
    return static_cast<int>(EmojiTextScanner::Utf16Length(text));
}

} // namespace

void EmojiText::InitEmojiInfo() {
    emojiIndex.clear();
    std::string text;
    if (auto loader = LoaderFactory::LoadFile(SettingPath, LoaderMode::Sync)) {
        if (auto* asset = loader->ResultAs<Engine::TextAsset>()) {
            // Copied before the loader is released; the reader and its cells are views into this
            // string, so it has to outlive them.
            text = asset->Text();
        }
        LoaderFactory::ReleaseLoader(loader, true);
    }
    Table::TabLineReader reader{std::string_view(text)};
    std::vector<std::string_view> cells;
    bool header = true;
    while (true) {
        cells.clear();
        if (!reader.ReadCells("\t", cells)) {
            break;
        }
        if (cells.size() == 1 && cells[0].empty()) {
            continue;
        }
        // The first line that isn't blank is the header; blank lines are skipped above and don't
        // count as it.
        if (std::exchange(header, false)) {
            continue;
        }
        std::optional<float> x, y, size;
        if (cells.size() >= 6) {
            x = ParseFloat(cells[3]);
            y = ParseFloat(cells[4]);
            size = ParseFloat(cells[5]);
        }
        // With fewer than six cells the numbers stay empty, so cells[1] is looked up only when it
        // exists. A bad or repeated row ends the load but keeps the rows before it.
        if (!x || !y || !size || emojiIndex.contains(cells[1])) {
            Engine::Log::Error(std::string("Bad line in the emoji table: ") +
                               std::string(cells.empty() ? std::string_view() : cells[0]));
            return;
        }
        emojiIndex.emplace(std::string(cells[1]), EmojiInfo{*x, *y, *size, 0});
    }
}

void EmojiText::SetVerticesDirty() {
    Text::SetVerticesDirty();
    UpdateOutputText();
}

void EmojiText::UpdateOutputText() {
    // A load that yields no rows leaves the index empty, so it is tried again on the next call.
    if (emojiIndex.empty()) {
        InitEmojiInfo();
    }
    const std::string& text = GetText();
    // processedText starts without a value, so even an empty text is processed the first time.
    if (processedText == text) {
        return;
    }
    emojiDic.clear();
    hrefs.clear();
    if (!SupportRichText()) {
        outputText = text;
        processedText = text;
        return;
    }
    // Links: the tag becomes its content; a kind other than -1 drops the whole tag.
    std::string linked;
    int linkedUnits = 0;
    size_t cursor = 0;
    const auto append = [](std::string& out, int& units, std::string_view piece) {
        out.append(piece);
        units += CodeUnits(piece);
    };
    for (const EmojiTextScanner::LinkTag& tag : EmojiTextScanner::LinkTags(text)) {
        append(linked, linkedUnits, std::string_view(text).substr(cursor, tag.whole.begin - cursor));
        int kind = 0;
        if (EmojiTextScanner::ParseKind(tag.kind.Of(text), kind) && kind == -1) {
            int start = linkedUnits;
            append(linked, linkedUnits, tag.content.Of(text));
            // For "ab[-1#x#cd]" the content "cd" starts at unit 2 and ends at 4, so the corner
            // range is 8 up to, but not including, 14.
            hrefs.push_back({4 * start,
                             4 * linkedUnits - 2,
                             std::string(tag.content.Of(text)),
                             std::string(tag.info.Of(text)),
                             {}});
        }
        cursor = tag.whole.begin + tag.whole.length;
    }
    // The tail needs no unit count, as no link starts after it.
    linked.append(std::string_view(text).substr(cursor));

    // Emoji: each known code becomes as many '[' as it has characters, so link indices stay valid.
    std::string out;
    int outUnits = 0;
    cursor = 0;
    for (const EmojiTextScanner::Span& code : EmojiTextScanner::EmojiCodes(linked)) {
        append(out, outUnits, std::string_view(linked).substr(cursor, code.begin - cursor));
        auto found = emojiIndex.find(code.Of(linked));
        if (found == emojiIndex.end()) {
            // An unknown code stays as typed: with the cursor back at its start, the next append
            // copies it.
            cursor = code.begin;
            continue;
        }
        EmojiInfo info = found->second;
        info.len = static_cast<int>(code.length);
        // The key is the run's first unit: in "hi[smile]" it is 2, with a len of 7. The entry is a
        // copy, so clearing the shared table later leaves it intact.
        emojiDic[outUnits] = info;
        append(out, outUnits, std::string(code.length, '['));
        cursor = code.begin + code.length;
    }
    out.append(std::string_view(linked).substr(cursor));
    outputText = std::move(out);
    processedText = text;
}

// The caller must have checked Face(), which is dereferenced here. If generation fails the result
// is empty, which also leaves the links without boxes.
std::vector<Engine::UIVertex> EmojiText::CharacterQuads() {
    std::vector<Engine::UIVertex> quads;
    const Engine::TextGenerationSettings settings = GenerationSettings(GetRectTransform().GetRect().Size());
    if (!meshGenerator.Populate(outputText, settings)) {
        return quads;
    }
    const Engine::UIFont& font = *Face();
    const int size = std::max(1, FontSize());
    const float ascent = font.Ascender(size);
    const std::u32string visible = Engine::TextGenerator::VisibleText(outputText, settings.richText);
    const auto& chars = meshGenerator.Characters();
    quads.reserve(chars.size() * 4);
    for (size_t k = 0; k < chars.size(); ++k) {
        // The glyph's box over the baseline: the line's top down to the baseline.
        const Engine::TextGenerator::CharInfo& c = chars[k];
        const float top = c.cursorPos.y, bottom = top - ascent;
        const float left = c.cursorPos.x, right = left + c.charWidth;
        const Engine::Color colour = settings.color;
        const Engine::UIVertex corners[4] = {{{left, top, 0}, colour, {}, {}},
                                             {{right, top, 0}, colour, {}, {}},
                                             {{right, bottom, 0}, colour, {}, {}},
                                             {{left, bottom, 0}, colour, {}, {}}};
        // A character outside the basic plane is two UTF-16 units and so takes two slots.
        for (int unit = 0; unit < (k < visible.size() && visible[k] >= 0x10000 ? 2 : 1); ++unit) {
            quads.insert(quads.end(), std::begin(corners), std::end(corners));
        }
    }
    return quads;
}

void EmojiText::OnPopulateMesh(Engine::VertexHelper& vh) {
    vh.Clear();
    listVertsPos.clear();
    if (Face() == nullptr) {
        return;
    }
    const std::vector<Engine::UIVertex> verts = CharacterQuads();
    const int n = static_cast<int>(verts.size());
    if (listVertsPos.capacity() < verts.size()) {
        listVertsPos.reserve(verts.size());
    }
    Engine::UIVertex quad[4];
    float lineBottom = n > 0 ? verts[3].position.y : 0;
    float shift = 0, pending = 0;
    const auto newLineTest = [&](int first) {
        // A character whose top lies below the current line's bottom starts a new line. The old
        // line's shift ends there, and the one left by a wrapped run takes its place.
        if (verts[static_cast<size_t>(first)].position.y < lineBottom) {
            lineBottom = verts[static_cast<size_t>(first) + 3].position.y;
            shift = pending;
            pending = 0;
        }
    };
    for (int i = 0; i < n;) {
        auto found = emojiDic.find(i / 4);
        if (found == emojiDic.end() || i % 4 != 0) {
            if (i % 4 == 0) {
                newLineTest(i);
            }
            Engine::UIVertex v = verts[static_cast<size_t>(i)];
            v.position.x -= shift;
            quad[i % 4] = v;
            if (i % 4 == 3) {
                vh.AddUIVertexQuad(quad);
            }
            listVertsPos.push_back(v.position);
            ++i;
            continue;
        }
        const EmojiInfo& e = found->second;
        const auto at = [&](int index) -> const Engine::UIVertex& {
            return verts[static_cast<size_t>(index)];
        };
        const Engine::UIVertex &tl = at(i), &tr = at(i + 1), &br = at(i + 2), &bl = at(i + 3);
        // The picture's side is four placeholder widths less 1: a "[" 6 wide gives 23. The square
        // stands on the glyph's bottom edge and grows upwards.
        const float w = 4 * (tr.position.x - tl.position.x) - 1;
        Engine::UIVertex c[4] = {bl, br, tr, tl};
        c[1].position.x = c[0].position.x + w;
        c[2].position.x = c[0].position.x + w;
        c[2].position.y = c[1].position.y + w;
        c[3].position.y = c[1].position.y + w;
        newLineTest(i);
        // Where the run's last placeholder on this line ends sets how far later characters move left.
        float nextShift = shift;
        int firstWrapped = -1;
        // Walks back from the run's end to its last placeholder on this line. Seven placeholders 6
        // wide from x = 0 end at 42, the picture at 23, so later characters move left by 19. This
        // must come before the corners are shifted below, since both ends are compared in
        // unshifted positions.
        for (int j = e.len - 1; j >= 1; --j) {
            const int first = i + 4 * j;
            if (first + 1 >= n) {
                continue;
            }
            if (at(first).position.y >= bl.position.y) {
                nextShift = shift + (at(first + 1).position.x - c[2].position.x);
                break;
            }
            firstWrapped = first;
        }
        const int after = i + 4 * e.len;
        if (firstWrapped >= 0 && after < n) {
            // The walk leaves firstWrapped at the first placeholder of the wrapped part. If three
            // of width 6 wrapped, the next character sits 18 further right, and that gap becomes
            // the next line's shift.
            pending = at(after).position.x - at(firstWrapped).position.x;
        }
        for (Engine::UIVertex& corner : c) {
            corner.position.x -= shift;
        }
        // Trims half of a 64th of the picture's cell from each side, which keeps texture filtering
        // away from neighbouring pictures: a size of 0.125 gives about 0.00098.
        const float inset = e.size / EmojiSize * 0.5f;
        c[0].uv1 = {e.x + inset, e.y + inset};
        c[1].uv1 = {e.x + e.size - inset, e.y + inset};
        c[2].uv1 = {e.x + e.size - inset, e.y + e.size - inset};
        c[3].uv1 = {e.x + inset, e.y + e.size - inset};
        vh.AddUIVertexQuad(c);
        // The picture's corners stand for the run's characters, so the link boxes keep 4 per character.
        for (const Engine::UIVertex* v : {&c[3], &c[2], &c[1], &c[0]}) {
            listVertsPos.push_back(v->position);
        }
        // The remaining placeholders repeat the bottom-left corner: the list keeps its length, and
        // the link box doesn't grow.
        for (int k = 4; k < 4 * e.len && i + k < n; ++k) {
            listVertsPos.push_back(c[0].position);
        }
        shift = nextShift;
        i = std::min(after, n);
    }
    CalcBoundsInfo(listVertsPos);
}

void EmojiText::CalcBoundsInfo(const std::vector<Engine::Vector3>& positions) {
    const int count = static_cast<int>(positions.size());
    for (HrefInfo& href : hrefs) {
        href.boxes.clear();
        if (href.startIndex >= count) {
            continue;
        }
        Engine::Vector3 lo = positions[static_cast<size_t>(href.startIndex)], hi = lo;
        const auto close = [&] { href.boxes.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}); };
        for (int i = href.startIndex; i < href.endIndex && i < count; ++i) {
            const Engine::Vector3 p = positions[static_cast<size_t>(i)];
            // Characters run left to right, so a corner left of the box so far means the link has
            // continued on another line; the box is closed and a new one begun.
            if (p.x < lo.x) {
                close();
                lo = hi = p;
            } else {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
            }
        }
        close();
    }
}

void EmojiText::OnPointerClick(Engine::PointerEventData& eventData) {
    // An event that went through no raycast carries no camera: the press would have come through this
    // text's canvas.
    const Engine::Camera* camera = eventData.PressEventCamera();
    if (camera == nullptr && eventData.pointerPressRaycast.gameObject.Get() == nullptr &&
        GetCanvas() != nullptr) {
        camera = GetCanvas()->EventCamera();
    }
    std::optional<Engine::Vector2> local = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        GetRectTransform(), eventData.position, camera);
    if (local) {
        for (const HrefInfo& href : hrefs) {
            for (const Engine::Rect& box : href.boxes) {
                if (local->x >= box.x && local->x < box.x + box.width && local->y >= box.y &&
                    local->y < box.y + box.height) {
                    // The first box hit takes the click, and returning here keeps it from being
                    // passed to the objects beneath.
                    RaiseHrefClick(href.content, href.info);
                    return;
                }
            }
        }
    }
    if (NeedTouchPenerate) {
        PassClick(eventData);
    }
}

void EmojiText::RaiseHrefClick(std::string_view content, std::string_view info) {
    // The strings are built before the listeners run, so they stay valid even if a listener
    // changes this text and hrefs is cleared.
    OnHrefClick.Invoke(std::string(content), std::string(info));
}

void EmojiText::PassClick(Engine::PointerEventData& eventData) {
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (events == nullptr) {
        return;
    }
    Engine::GameObject* current = eventData.pointerCurrentRaycast.gameObject.Get();
    Engine::Ref<Engine::GameObject> self(&GetGameObject());
    for (const Engine::RaycastResult& hit : events->RaycastAll(eventData.position)) {
        Engine::GameObject* go = hit.gameObject.Get();
        // Skips the event's own hit and this object; sending the click back here would start
        // PassClick again.
        if (go == nullptr || go == current || go == self.Get()) {
            continue;
        }
        Engine::ExecuteEvents::Execute<Engine::IPointerClickHandler>(
            go, eventData, &Engine::IPointerClickHandler::OnPointerClick);
        if (PenerateOnlyOnce || !self) {
            break;
        }
    }
}

float EmojiText::PreferredWidth() const {
    // Measures the rewritten text, so a code counts as its placeholders and not as the narrower
    // picture. The separate generator leaves the mesh's characters untouched.
    return layoutGenerator.GetPreferredWidth(outputText, GenerationSettings({}));
}

float EmojiText::PreferredHeight() const {
    Engine::TextGenerationSettings s = GenerationSettings({GetRectTransform().GetRect().width, 0});
    // The height passed in is 0, so lines must be allowed to overflow it to be measured.
    s.verticalOverflow = Engine::VerticalWrapMode::Overflow;
    return layoutGenerator.GetPreferredHeight(outputText, s);
}

void EmojiText::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("EmojiText") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<EmojiText>("EmojiText");
    if (const R::Type* text = R::Find("Text")) {
        // Replaces the whole field list, so it has to come before the two additions below. If Text
        // isn't registered yet, only those two are present.
        type.fields = text->fields;
    }
    R::AddField(type, "NeedTouchPenerate", &EmojiText::NeedTouchPenerate);
    R::AddField(type, "PenerateOnlyOnce", &EmojiText::PenerateOnlyOnce);
}

} // namespace Quern::UI

namespace {

// Initialised at program start just to register the reset. After a reset, the next
// UpdateOutputText loads the table again.
const bool resetRegistered =
    Engine::ResetRegistry::Add("Quern::UI::EmojiText", [] { Quern::UI::EmojiText::ResetEmojiIndex(); });

} // namespace
