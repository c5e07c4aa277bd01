/*
 * Draws the UI canvases into ImGui's background draw list and loads the fonts they use. Draw
 * gathers the canvases from the engine and paints them all. Take and DrawTaken split that work:
 * Take sorts the given canvases and looks for a backdrop, an Image covering the whole screen,
 * which the caller may show itself, and DrawTaken then paints just what lies on it. DrawTaken
 * relies on the canvases and backdrop Take stored, so Take comes first and those objects must
 * still exist. The search and the drawing share Enters, so both visit the same objects in the same
 * order.
 */
#include "engine/render/WidgetPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kWidgetFontPixels = 40.0f;    // rasterised size of the widget fonts; drawn scaled
constexpr float kInspectorFontPixels = 16.0f;
const Vector3 kButtonColour{0.91f, 0.55f, 0.18f};  // a warm amber when the button has no Image
const Vector3 kDisabledColour{0.55f, 0.55f, 0.55f};
const Vector3 kFocusColour{0.95f, 0.76f, 0.16f};  // the keyboard's and gamepad's focus ring
const Vector3 kTrackColour{0.12f, 0.13f, 0.16f};
const Vector3 kSliderFillColour{0.36f, 0.74f, 0.42f};

ImU32 Colour(const Vector3& rgb, float alpha)
{
    auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(channel(rgb.x), channel(rgb.y), channel(rgb.z), channel(alpha));
}

Vector3 Shade(const Vector3& rgb, float factor)
{
    return factor >= 1.0f ? rgb + (Vector3(1.0f) - rgb) * (factor - 1.0f) : rgb * factor;
}

// Does no bounds check, so the caller must know that `bytes` bytes, at most 4, are there to read.
std::uint32_t ReadBigEndian(const unsigned char* at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | at[i];
    return value;
}

// Reads a TrueType file and checks its table directory: every table inside the file and the tables
// a glyph rasteriser needs present. Empty `error` on success; the data is then ImGui-owned memory.
void* ReadFont(const std::string& path, int& size, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file too short for the 12-byte header gets version 0 and is turned away below, before
    // anything else is read from it.
    const std::uint32_t version = bytes.size() >= 12 ? ReadBigEndian(bytes.data(), 4) : 0;
    if (version != 0x00010000u && version != 0x74727565u /* 'true' */) {
        error = bytes.empty() ? "is empty" : "is not a TrueType font";
        return nullptr;
    }
    const std::uint32_t tables = ReadBigEndian(bytes.data() + 4, 2);
    // Must pass before the loop reads any record. The directory takes 12 bytes plus 16 per table,
    // so 10 tables need 172; the 16-bit count keeps the product far from overflow.
    if (12 + tables * 16 > bytes.size()) {
        error = "is truncated (its table directory ends past the end of the file)";
        return nullptr;
    }
    int found = 0;
    const char* needed[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"};
    for (std::uint32_t i = 0; i < tables; ++i) {
        const unsigned char* record = bytes.data() + 12 + i * 16;
        // Widened to 64 bits so that the sum of two 32-bit values from the file cannot wrap and
        // slip past the size check.
        const std::uint64_t offset = ReadBigEndian(record + 8, 4);
        const std::uint64_t length = ReadBigEndian(record + 12, 4);
        const std::string tag(reinterpret_cast<const char*>(record), 4);
        if (offset + length > bytes.size()) {
            error = "is truncated (table '" + tag + "' ends past the end of the file)";
            return nullptr;
        }
        found += std::count(std::begin(needed), std::end(needed), tag) > 0 ? 1 : 0;
    }
    if (found != static_cast<int>(std::size(needed))) {
        error = "is malformed (a glyph table is missing)";
        return nullptr;
    }
    size = static_cast<int>(bytes.size());
    // Comes from ImGui's allocator because the atlas later releases it with the matching free; the
    // vector's own memory could not be handed over.
    void* data = ImGui::MemAlloc(bytes.size());
    std::memcpy(data, bytes.data(), bytes.size());
    return data;
}

ImFont* AddFont(ImFontAtlas& atlas, const std::string& path, float pixels, Debug& debug)
{
    int size = 0;
    std::string error;
    void* data = ReadFont(path, size, error);
    if (!data) {
        debug.LogError("font " + path + " " + error + "; using the built-in font");
        return nullptr;
    }
    ImFontConfig config;
    // The small font is rasterised at twice its horizontal resolution for sharper text; the large
    // one is not, which keeps the atlas texture smaller.
    config.OversampleH = pixels >= kWidgetFontPixels ? 1 : 2;
    config.OversampleV = 1;
    return atlas.AddFontFromMemoryTTF(data, size, pixels, &config);  // the atlas frees `data`
}

}  // namespace

bool WidgetPainter::LoadFonts(Debug& debug)
{
    return LoadFonts(debug, kRegularFontFile, kBoldFontFile);
}

bool WidgetPainter::LoadFonts(Debug& debug, const std::string& regularFile, const std::string& boldFile)
{
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas& atlas = *io.Fonts;
    // Frees the fonts of an earlier call; regular_ and bold_ are both assigned again below.
    atlas.Clear();
    ImFont* small = AddFont(atlas, regularFile, kInspectorFontPixels, debug);
    // Tried only when the same file already loaded at the small size, so an unreadable file is
    // logged once, not twice.
    regular_ = small ? AddFont(atlas, regularFile, kWidgetFontPixels, debug) : nullptr;
    bold_ = AddFont(atlas, boldFile, kWidgetFontPixels, debug);
    // Settled before the fallbacks fill the pointers in, so the result tells whether the requested
    // files themselves were used.
    bool ok = small && regular_ && bold_;
    if (!atlas.Build()) {
        debug.LogError("font " + regularFile + " cannot be rasterised; using the built-in font");
        // Clearing destroys the fonts, so the pointers go null with it, and a null `small` leads
        // into the built-in branch below.
        atlas.Clear();
        small = regular_ = bold_ = nullptr;
        ok = false;
    }
    if (!small) {
        atlas.Clear();
        small = atlas.AddFontDefault();
        atlas.Build();
    }
    io.FontDefault = small;
    // A missing bold face falls back to the regular one, a missing regular face to the built-in one.
    if (!regular_)
        regular_ = small;
    if (!bold_)
        bold_ = regular_;
    return ok;
}

void WidgetPainter::Draw(Engine& engine, Vector2 screenSize)
{
    WidgetHitTest::SortedCanvases(engine, canvases_);
    DrawSorted(screenSize);
}

const WidgetPainter::Backdrop& WidgetPainter::Take(const std::vector<Canvas*>& canvases, Vector2 screenSize)
{
    canvases_.assign(canvases.begin(), canvases.end());
    WidgetHitTest::SortByOrder(canvases_);
    // The caller gets a reference to this member, so its contents change with the next Take.
    backdrop_ = Backdrop{};
    // Carried across all the canvases, not reset for each, because what an earlier canvas draws
    // lies beneath the later ones.
    anyDrawn_ = false;
    for (const Canvas* canvas : canvases_)
        FindBackdrop(canvas->gameObject(), *canvas, Group{}, screenSize);
    return backdrop_;
}

void WidgetPainter::DrawTaken(Vector2 screenSize, bool backdropShown)
{
    // Skips only if the caller did show the backdrop and Take found one; otherwise the full set is
    // drawn.
    skipping_ = backdropShown && backdrop_.object;
    DrawSorted(screenSize);
    // DrawTree clears this on reaching the backdrop. It is cleared here too, so that a walk that
    // did not meet the object leaves nothing behind for the next Draw.
    skipping_ = false;
}

void WidgetPainter::DrawSorted(Vector2 screenSize)
{
    const ImGuiIO& io = ImGui::GetIO();
    list_ = ImGui::GetBackgroundDrawList();
    const Vector2 mouse(io.MousePos.x, io.MousePos.y);
    // One hit test for all canvases before drawing starts, so at most one button looks hovered.
    // With no valid mouse position there is none.
    hovered_ = ImGui::IsMousePosValid() ? WidgetHitTest::In(canvases_, mouse, screenSize).button : nullptr;
    mouseHeld_ = io.MouseDown[0];
    for (const Canvas* canvas : canvases_)
        DrawTree(canvas->gameObject(), *canvas, Group{}, screenSize);
    pictures_.Sweep();
    // The list belongs to the current ImGui frame, so the pointer is not kept past it.
    list_ = nullptr;
}

// --- helpers ---

void WidgetPainter::FindBackdrop(const GameObject& object, const Canvas& canvas, Group group, Vector2 screenSize)
{
    // The same walk as DrawTree, drawing nothing.
    if (!Enters(object, canvas, group))
        return;
    // The canvas object's own widgets are left out, since DrawTree does not draw them either.
    if (&object != &canvas.gameObject()) {
        const Image* image = object.GetComponent<Image>();
        const Button* button = object.GetComponent<Button>();
        // Only a flat, full rectangle can stand for a plain colour. An enabled button draws a
        // rounded face instead, a picture has its own pixels, and a partial fill leaves some of
        // the screen uncovered.
        const bool plain = image && image->enabled() && !(button && button->enabled()) &&
                           !(image->picture && image->picture->texture) && image->fillAmount >= 1.0f;
        if (plain) {
            const Rect rect = RectTransform::ScreenRect(object, screenSize);
            const float alpha = std::clamp(image->colorAlpha, 0.0f, 1.0f) * group.alpha;
            // An opaque cover hides everything before it, so it replaces any earlier find and the
            // last one wins. A translucent cover qualifies only while nothing has been drawn
            // beneath it, since otherwise skipping the earlier widgets would lose what shows
            // through.
            const bool whole = rect.min.x <= 0.0f && rect.min.y <= 0.0f && rect.max.x >= screenSize.x &&
                               rect.max.y >= screenSize.y;
            // Opaque as ImGui draws it: the colour's alpha byte is 255.
            if (whole && alpha >= 254.5f / 255.0f)
                backdrop_ = {&object, image->color, 1.0f};
            else if (whole && !anyDrawn_)
                backdrop_ = {&object, image->color, alpha};
        }
        // Updated after the test, so that the object's own Image does not count as something
        // beneath it.
        anyDrawn_ = anyDrawn_ || DrawsAnything(object);
    }
    for (int i = 0; i < object.childCount(); ++i)
        FindBackdrop(object.GetChild(i), canvas, group, screenSize);
}

// Errs on the side of yes: an enabled widget counts even if it is transparent or its text is
// empty. That can cost a translucent backdrop, but not a widget that should show through.
bool WidgetPainter::DrawsAnything(const GameObject& object)
{
    auto enabled = [](const auto* c) { return c && c->enabled(); };
    return enabled(object.GetComponent<Image>()) || enabled(object.GetComponent<Button>()) ||
           enabled(object.GetComponent<Slider>()) || enabled(object.GetComponent<Text>());
}

// On success `group` holds the state combined with this object's, which the walkers hand to the
// children by value, so siblings do not affect each other. False cuts off the whole subtree,
// because both walkers return at once.
bool WidgetPainter::Enters(const GameObject& object, const Canvas& canvas, Group& group)
{
    if (!object.activeInHierarchy())
        return false;
    if (&object != &canvas.gameObject() && object.GetComponent<Canvas>())
        return false;  // another canvas draws it
    group = WidgetHitTest::Enter(object, group);
    return group.alpha >= WidgetHitTest::kVisibleAlpha;
}

void WidgetPainter::DrawTree(const GameObject& object, const Canvas& canvas, Group group, Vector2 screenSize)
{
    if (!Enters(object, canvas, group))
        return;
    // Everything met before this object lies under the backdrop and was skipped. From here on
    // drawing is normal, beginning with the object's own slider and text.
    if (skipping_ && &object == backdrop_.object) {
        // The world's picture shows the backdrop's fill already; what lies on it is drawn.
        skipping_ = false;
        DrawWidgets(object, group, RectTransform::ScreenRect(object, screenSize), canvas.ScaleFor(screenSize), false);
    } else if (!skipping_ && &object != &canvas.gameObject()) {
        DrawWidgets(object, group, RectTransform::ScreenRect(object, screenSize), canvas.ScaleFor(screenSize), true);
    }
    // Children come after their parent, so they are painted on top of it, and later siblings on
    // top of earlier ones.
    for (int i = 0; i < object.childCount(); ++i)
        DrawTree(object.GetChild(i), canvas, group, screenSize);
}

void WidgetPainter::DrawWidgets(const GameObject& object, Group group, const Rect& rect, float scale, bool withFill)
{
    const ImVec2 min(rect.min.x, rect.min.y);
    const ImVec2 max(rect.max.x, rect.max.y);
    const Image* image = object.GetComponent<Image>();
    // One face at most: an enabled button wins over a picture, and a picture over a plain fill.
    // `withFill` affects the plain fill alone; slider and text follow in any case.
    if (const Button* button = object.GetComponent<Button>(); button && button->enabled()) {
        DrawButton(object, *button, group, rect, scale);
    } else if (image && image->enabled() && image->picture && image->picture->texture) {
        DrawPicture(*image, group, rect);
    } else if (image && image->enabled() && withFill) {
        // The fill grows from the left edge: 0.25 of a rectangle 200 pixels wide paints the first
        // 50.
        const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
        const ImVec2 fillMax(min.x + (max.x - min.x) * fill, max.y);
        list_->AddRectFilled(min, fillMax, Colour(image->color, image->colorAlpha * group.alpha));
    }
    if (const Slider* slider = object.GetComponent<Slider>(); slider && slider->enabled()) {
        const float range = slider->maxValue - slider->minValue;
        // An empty or reversed range puts the knob at the left end instead of dividing by zero.
        // From 0 to 10, a value of 2.5 gives 0.25.
        const float t = range > 0.0f ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
        const float height = max.y - min.y;
        const float rounding = height * 0.5f;
        const bool live = slider->interactable && group.interactable;
        const ImVec2 fillMax(min.x + (max.x - min.x) * t, max.y);
        list_->AddRectFilled(min, max, Colour(kTrackColour, 0.85f * group.alpha), rounding);
        list_->AddRectFilled(min, fillMax, Colour(live ? kSliderFillColour : kDisabledColour, group.alpha), rounding);
        // The knob is thicker than the track: at a height of 20 its radius is 13, so it stands out
        // 3 pixels above and below, outside the rectangle.
        list_->AddCircleFilled(ImVec2(fillMax.x, (min.y + max.y) * 0.5f), height * 0.65f,
                               Colour(Vector3(0.96f), group.alpha));
    }
    if (const Text* text = object.GetComponent<Text>(); text && text->enabled())
        DrawText(object, group, rect, scale);
}

void WidgetPainter::DrawButton(const GameObject& object, const Button& button, Group group, const Rect& rect,
                               float scale)
{
    const Image* image = object.GetComponent<Image>();
    if (image && !image->enabled())
        return;  // its image switched off: no face at all; only labels below it show
    const bool withImage = image != nullptr;
    const Vector3 base = withImage ? image->color : kButtonColour;
    const float alpha = (withImage ? image->colorAlpha : 1.0f) * group.alpha;
    const bool pressable = button.interactable && group.interactable;
    // Requires `pressable`, so a disabled button shows neither the hover nor the held shade,
    // wherever the mouse is.
    const bool hovered = pressable && hovered_ == &button;
    const bool held = hovered && mouseHeld_;

    Vector3 fill = pressable ? base : kDisabledColour;
    if (held)
        fill = Shade(fill, 0.75f);
    else if (hovered)
        fill = Shade(fill, 1.18f);
    const float height = rect.max.y - rect.min.y;
    const float rounding = std::min(12.0f * scale, height * 0.5f);
    // At scale 1 in a rectangle 40 high, the face is 36 high and the darker base peeks out 4 below
    // it. Holding the button moves the face down by 3, leaving 1 pixel of base, while the base
    // stays put.
    const float drop = std::max(1.0f, 4.0f * scale);  // the button's thickness below its face
    const float push = held ? drop * 0.75f : 0.0f;
    const ImVec2 min(rect.min.x, rect.min.y + push);
    const ImVec2 max(rect.max.x, rect.max.y - drop + push);
    list_->AddRectFilled(ImVec2(rect.min.x, rect.min.y + drop), ImVec2(rect.max.x, rect.max.y),
                         Colour(Shade(fill, 0.55f), alpha * (pressable ? 1.0f : 0.6f)), rounding);
    list_->AddRectFilled(min, max, Colour(fill, alpha * (pressable ? 1.0f : 0.6f)), rounding);
    // A soft highlight across the top half, and a thin rim.
    list_->AddRectFilled(min, ImVec2(max.x, min.y + (max.y - min.y) * 0.5f),
                         Colour(Vector3(1.0f), 0.16f * alpha), rounding, ImDrawFlags_RoundCornersTop);
    list_->AddRect(min, max, Colour(Shade(fill, 0.6f), alpha), rounding, 0, std::max(1.0f, 1.5f * scale));
    // The ring lies outside the rectangle and fades with the group only, so a button whose image
    // is transparent still shows that it has focus.
    if (&button == focus_) {
        const float gap = std::max(2.0f, 4.0f * scale);
        list_->AddRect(ImVec2(rect.min.x - gap, rect.min.y - gap), ImVec2(rect.max.x + gap, rect.max.y + gap),
                       Colour(kFocusColour, group.alpha), rounding + gap, 0, std::max(2.0f, 3.5f * scale));
    }
}

void WidgetPainter::DrawPicture(const Image& image, Group group, const Rect& rect)
{
    const Sprite& sprite = *image.picture;
    const float width = static_cast<float>(sprite.texture->width());
    const float height = static_cast<float>(sprite.texture->height());
    // An empty sprite rectangle would make the fit below divide by zero.
    if (sprite.rectSize.x <= 0.0f || sprite.rectSize.y <= 0.0f)
        return;
    // Fitted inside the rectangle, centred, keeping the picture's shape.
    const float boxWidth = rect.max.x - rect.min.x;
    const float boxHeight = rect.max.y - rect.min.y;
    // The smaller ratio lets both sides fit: a 50 x 50 sprite in a 200 x 100 box is scaled by 2,
    // not 4, and leaves 50 pixels free on the left and right.
    const float fit = std::min(boxWidth / sprite.rectSize.x, boxHeight / sprite.rectSize.y);
    const ImVec2 size(sprite.rectSize.x * fit, sprite.rectSize.y * fit);
    const ImVec2 min(rect.min.x + (boxWidth - size.x) * 0.5f, rect.min.y + (boxHeight - size.y) * 0.5f);
    // Pixels are stored top row first; the sprite's rectangle counts from the bottom.
    const ImVec2 uv0(sprite.rectMin.x / width, 1.0f - (sprite.rectMin.y + sprite.rectSize.y) / height);
    // For the lower 32 rows of a picture 64 high, v runs from 0.5 at the top to 1 at the bottom.
    const ImVec2 uv1((sprite.rectMin.x + sprite.rectSize.x) / width, 1.0f - sprite.rectMin.y / height);
    const unsigned int texture = pictures_.Find(sprite.texture);
    // This records only the texture's id; ImGui renders the list later, so the texture must
    // outlive this call.
    list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), min,
                    ImVec2(min.x + size.x, min.y + size.y), uv0, uv1,
                    Colour(image.color, image.colorAlpha * group.alpha));
}

void WidgetPainter::DrawText(const GameObject& object, Group group, const Rect& rect, float scale)
{
    const Text& label = *object.GetComponent<Text>();
    // Points into plain_, which the next PlainText call overwrites, so it is used up within this
    // method.
    const char* text = PlainText(label.text);
    const char* end = text + plain_.size();
    if (text == end)
        return;
    // Bold on buttons, and for a label that is bold as a whole ("<b>Title</b>").
    bool bold = label.text.rfind("<b>", 0) == 0;
    // Starts at the object itself and climbs to the root, so a label nested anywhere under a
    // button is bold. The button's enabled state plays no part.
    for (const GameObject* at = &object; at && !bold; at = at->parent())
        bold = at->GetComponent<Button>() != nullptr;
    ImFont* font = bold ? bold_ : regular_;
    if (!font)
        font = ImGui::GetFont();
    const float size = std::max(1.0f, label.fontSize * scale);
    const float width = std::max(1.0f, rect.max.x - rect.min.x);
    // Word wrapping below takes a scale, not a size: a font rasterised at 40 pixels and drawn at
    // 20 has scale 0.5.
    const float fontScale = size / font->FontSize;

    // The alignment counts row by row in threes: 5 gives column 2 and row 1, so right and middle.
    const int column = static_cast<int>(label.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(label.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    // Measured with the same wrap width as the lines below, so middle and lower alignment place
    // the whole block, not its first line.
    const float blockHeight = font->CalcTextSizeA(size, width, width, text, end).y;
    float y = rect.min.y;
    if (row == 1)
        y = (rect.min.y + rect.max.y - blockHeight) * 0.5f;
    else if (row == 2)
        y = rect.max.y - blockHeight;
    const ImU32 colour = Colour(Vector3(1.0f), group.alpha);
    const ImU32 shadow = Colour(Vector3(0.0f), 0.55f * group.alpha);
    const float offset = std::max(1.0f, size * 0.06f);
    // Line by line, so that each line is placed by the alignment on its own.
    for (const char* line = text; line < end;) {
        const char* lineEnd = font->CalcWordWrapPositionA(fontScale, line, end, width);
        if (lineEnd == line)
            lineEnd = line + 1;  // a glyph wider than the rectangle still moves on
        // The wrap position can lie past a line break, so the first one in the stretch ends the
        // line earlier.
        const char* newline = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(lineEnd - line)));
        const char* drawEnd = newline ? newline : lineEnd;
        const float lineWidth = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line, drawEnd).x;
        float x = rect.min.x;
        if (column == 1)
            x = (rect.min.x + rect.max.x - lineWidth) * 0.5f;
        else if (column == 2)
            x = rect.max.x - lineWidth;
        // The shadow goes first, so the text covers it where they overlap. At size 30 it is offset
        // by 1.8 pixels.
        list_->AddText(font, size, ImVec2(x + offset, y + offset), shadow, line, drawEnd);
        list_->AddText(font, size, ImVec2(x, y), colour, line, drawEnd);
        y += size;
        // Steps over the line break itself. Two breaks in a row draw an empty line, and y still
        // advances.
        line = newline ? newline + 1 : lineEnd;
        // Spaces are dropped after a wrap only; those following an explicit line break stay as
        // indentation.
        while (!newline && line < end && *line == ' ')
            ++line;  // a wrapped line does not start with the space it broke at
    }
}

// Builds into the member buffer, so repeated calls can reuse its storage. The result is valid
// until the next call.
const char* WidgetPainter::PlainText(const std::string& text)
{
    // Rich-text tags (<b>, </color>, <size=30>...) are left out; a '<' that opens no tag stays.
    plain_.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            // "<b>Hi</b>" becomes "Hi", while "a < b" and "<3" stay whole, because a space or
            // digit opens no tag. Without a closing '>' the '<' is kept as well.
            if (close != std::string::npos && (next == '/' || std::isalpha(static_cast<unsigned char>(next)))) {
                // The loop's own increment then moves past the '>'.
                i = close;
                continue;
            }
        }
        plain_.push_back(text[i]);
    }
    return plain_.c_str();
}

}  // namespace engine
