/*
 * Draws the dialog that ModalDialogs holds as current and reports which button was clicked during
 * this same draw. Nothing is kept between calls: each draw looks up the dialog, dims the screen,
 * computes the panel size from the text, then lays out title, message and buttons inside one ImGui
 * window. Draw must run inside an ImGui frame, and it pops each style, colour and font it pushes,
 * so other widgets keep their look. The answer is not applied here; the caller gets the label and
 * passes it on.
 */
#include "engine/render/DialogPainter.h"

#include <algorithm>
#include <string>

#include <imgui.h>

#include "engine/core/Engine.h"
#include "engine/dialogs/ModalDialogs.h"

namespace engine {

namespace {

// The largest font of the atlas (the widgets' rasterised one), drawn scaled: sharper than the
// small default font blown up.
ImFont* DialogPainterFont()
{
    // Starting from the current font gives a result even if no other is larger, and the strict
    // comparison keeps it on a tie.
    ImFont* best = ImGui::GetFont();
    for (ImFont* font : ImGui::GetIO().Fonts->Fonts) {
        if (font->FontSize > best->FontSize)
            best = font;
    }
    return best;
}

}  // namespace

std::string DialogPainter::Draw(const Engine& engine, Vector2 screenSize, int focused)
{
    const auto* dialogs = engine.GetSystem<ModalDialogs>();
    const ModalDialogs::Dialog* dialog = dialogs ? dialogs->current() : nullptr;
    if (!dialog)
        return {};
    // The background list lies behind ImGui's windows, so the dimming does not darken the panel
    // itself.
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(screenSize.x, screenSize.y),
                                                  IM_COL32(0, 0, 0, 140));
    ImFont* font = DialogPainterFont();
    // ImGui scales text relative to the font's own size: a 48 pixel font gets 0.5 here to come out
    // at 24.
    const float scale = kTextPixels / font->FontSize;
    // A 1000 pixel wide screen gives a 450 pixel panel; at 1920 the 864 is cut to 640, and at 600
    // the 270 is raised to 320.
    const float width = std::clamp(screenSize.x * 0.45f, 320.0f, 640.0f);
    const float padding = 24.0f;
    const float wrap = width - 2.0f * padding;
    const float lineHeight = kTextPixels * 1.25f;
    // Measured with the same size and wrap width as the message is drawn with below; if they
    // differed, the wrapped lines would no longer match the height reserved for them.
    const ImVec2 message = font->CalcTextSizeA(kTextPixels, wrap, wrap, dialog->message.c_str());
    const float buttonHeight = kTextPixels * 1.8f;
    // The window cannot scroll or resize to its content, so the height is summed beforehand from
    // the items laid out below. A one-line message 24 pixels high gives 48 + 39 + 12 + 24 + 20 +
    // 43.2 = 186.2. A change to a gap or a text scale below belongs here too.
    const float height = padding * 2.0f + lineHeight * 1.3f + 12.0f + message.y + 20.0f + buttonHeight;

    ImGui::SetNextWindowPos(ImVec2(screenSize.x * 0.5f, screenSize.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(padding, padding));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 12.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 8.0f);
    // These five colours and the three style variables above are popped by count after End, so
    // adding one means raising that count.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(250, 248, 242, 255));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(40, 40, 44, 255));
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(58, 118, 74, 255));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(72, 142, 90, 255));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(46, 98, 60, 255));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse;
    std::string pressed;
    if (ImGui::Begin("##QuillmossDialog", nullptr, flags)) {
        ImGui::PushFont(font);
        ImGui::SetWindowFontScale(scale * 1.3f);
        ImGui::TextUnformatted(dialog->title.c_str());
        ImGui::SetWindowFontScale(scale);
        ImGui::Dummy(ImVec2(0.0f, 12.0f));
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
        ImGui::TextUnformatted(dialog->message.c_str());
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0.0f, 20.0f));
        // Buttons on the right, in the order given.
        const ImGuiStyle& style = ImGui::GetStyle();
        // The row is measured before any button is placed, so that it can end at the right
        // padding.
        float row = 0.0f;
        for (const std::string& label : dialog->buttons) {
            if (!label.empty())
                row += ImGui::CalcTextSize(label.c_str()).x + style.FramePadding.x * 2.0f + 24.0f + style.ItemSpacing.x;
        }
        // Each button added one spacing, but the last has none after it, so one is given back. Two
        // 100 pixel buttons with spacing 8 make a row of 216; in a 640 panel they start at 408 and
        // end at 616, which is 640 less the padding. A row too wide for the panel starts at the
        // left padding.
        ImGui::SetCursorPosX(std::max(padding, width - padding - row + style.ItemSpacing.x));
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
        // Counts only the buttons drawn: with labels "Yes", "" and "No", "No" has index 1,
        // matching how `focused` counts.
        int index = 0;
        for (const std::string& label : dialog->buttons) {
            if (label.empty())
                continue;
            if (index > 0)
                ImGui::SameLine();
            // Has to stay the same formula as in the measuring loop, or the row no longer ends at
            // the padding.
            const float w = ImGui::CalcTextSize(label.c_str()).x + style.FramePadding.x * 2.0f + 24.0f;
            if (ImGui::Button(label.c_str(), ImVec2(w, buttonHeight)))
                pressed = label;
            if (index++ == focused) {
                // The keyboard's and the gamepad's focus: a ring around the button.
                const ImVec2 min = ImGui::GetItemRectMin();
                const ImVec2 max = ImGui::GetItemRectMax();
                ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - 4.0f, min.y - 4.0f), ImVec2(max.x + 4.0f, max.y + 4.0f),
                                                    IM_COL32(240, 190, 40, 255), 10.0f, 0, 3.0f);
            }
        }
        ImGui::PopStyleColor();
        ImGui::SetWindowFontScale(1.0f);
        ImGui::PopFont();
    }
    // ImGui requires End even when Begin returned false, so it stands outside the block, as do the
    // pops of what was pushed before Begin.
    ImGui::End();
    ImGui::PopStyleColor(5);
    ImGui::PopStyleVar(3);
    return pressed;
}

}  // namespace engine
