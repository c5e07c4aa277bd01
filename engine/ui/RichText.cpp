/*
 * Turns marked-up text into runs of equal style and caches them. runs() compares the current text,
 * size and colour with those of the last parse and calls Parse on a difference. Parse works from
 * the stored copies and keeps a stack of styles that grows with an opening tag and shrinks with
 * its closing one. The helpers before it read tag values and report failure, in which case the tag
 * stays as text. plainText() joins the same runs, so it shares the cache.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/registry/TypeBuilder.h"

namespace engine {

namespace {

struct Named {
    const char* name;
    Vector3 rgb;
};
// Names are matched exactly, so "Red" is not found.
constexpr Named kColours[] = {
    {"black", {0.0f, 0.0f, 0.0f}},  {"blue", {0.0f, 0.0f, 1.0f}},   {"green", {0.0f, 0.5f, 0.0f}},
    {"orange", {1.0f, 0.647f, 0.0f}}, {"purple", {0.5f, 0.0f, 0.5f}}, {"red", {1.0f, 0.0f, 0.0f}},
    {"white", {1.0f, 1.0f, 1.0f}},  {"yellow", {1.0f, 1.0f, 0.0f}},
};

std::string_view Unquote(std::string_view value)
{
    // Two characters are the least that can hold a pair; a lone quote would otherwise match itself
    // as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#RRGGBB", "#RRGGBBAA" or a colour name; `alpha` is left alone without an alpha pair.
bool ReadColour(std::string_view value, Vector3& rgb, float& alpha)
{
    value = Unquote(value);
    for (const Named& named : kColours) {
        if (value == named.name) {
            rgb = named.rgb;
            return true;
        }
    }
    if ((value.size() != 7 && value.size() != 9) || value[0] != '#')
        return false;
    // Starts from the caller's alpha, so six digits hand it back unchanged. The outputs are
    // written after the last pair has been read, so a bad digit leaves them alone. "#FF000080"
    // gives red 1 and alpha 128/255, about 0.5.
    float channels[4] = {0.0f, 0.0f, 0.0f, alpha};
    for (std::size_t i = 1, c = 0; i < value.size(); i += 2, ++c) {
        const int high = HexDigit(value[i]);
        const int low = HexDigit(value[i + 1]);
        if (high < 0 || low < 0)
            return false;
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    rgb = Vector3(channels[0], channels[1], channels[2]);
    alpha = channels[3];
    return true;
}

// "32" (points) or "150%" of `current`.
std::optional<float> ReadSize(std::string_view value, float current)
{
    value = Unquote(value);
    const bool percent = !value.empty() && value.back() == '%';
    if (percent)
        value.remove_suffix(1);
    float number = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The number must fill the whole value: "32px" stops at the p and is refused, as are zero and
    // negative sizes.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || number <= 0.0f)
        return std::nullopt;
    // A percentage builds on the enclosing size: 150% inside 32 gives 48.
    return percent ? current * number / 100.0f : number;
}

}  // namespace

const std::vector<RichText::Run>& RichText::runs() const
{
    Run base;
    base.color = color;
    base.alpha = alpha;
    base.size = fontSize;
    if (!parsed_ || parsedText_ != text || !(parsedBase_ == base)) {
        parsedBase_ = base;
        parsedText_ = text;
        parsed_ = true;
        Parse();
    }
    // This refers to the cache itself, so a later call that parses again changes what an earlier
    // caller holds.
    return runs_;
}

std::string RichText::plainText() const
{
    std::string plain;
    for (const Run& run : runs())
        plain += run.text;
    return plain;
}

void RichText::Parse() const
{
    runs_.clear();
    // Holds one entry more than `opened`: both grow and shrink together, so the base style stays
    // and back() is valid.
    std::vector<Run> styles{parsedBase_};  // the style stack; back() is the current style
    std::vector<char> opened;              // 'b', 'c' or 's' for each open tag, innermost last
    auto append = [this, &styles](std::string_view piece) {
        if (piece.empty())
            return;
        const Run& style = styles.back();
        // Text in the style of the last run joins it, so a tag kept as text does not split a run.
        if (runs_.empty() || !(runs_.back().bold == style.bold && runs_.back().color == style.color &&
                               runs_.back().alpha == style.alpha && runs_.back().size == style.size)) {
            runs_.push_back(style);
            runs_.back().text.clear();
        }
        runs_.back().text += piece;
    };
    const std::string_view all = parsedText_;
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t open = richText ? all.find('<', at) : std::string_view::npos;
        if (open == std::string_view::npos) {
            append(all.substr(at));
            break;
        }
        append(all.substr(at, open - at));
        const std::size_t close = all.find('>', open);
        if (close == std::string_view::npos) {
            append(all.substr(open));
            break;
        }
        const std::string_view tag = all.substr(open + 1, close - open - 1);
        // Starts from the enclosing style, so nested tags add up.
        Run next = styles.back();
        bool understood = true;
        if (tag == "b") {
            next.bold = true;
            opened.push_back('b');
        } else if (tag.substr(0, 6) == "color=" && ReadColour(tag.substr(6), next.color, next.alpha)) {
            opened.push_back('c');
        } else if (auto size = tag.substr(0, 5) == "size=" ? ReadSize(tag.substr(5), next.size) : std::nullopt) {
            next.size = *size;
            opened.push_back('s');
        } else if ((tag == "/b" || tag == "/color" || tag == "/size") && !opened.empty() &&
                   opened.back() == (tag == "/b" ? 'b' : tag == "/color" ? 'c' : 's')) {
            opened.pop_back();
            styles.pop_back();
            at = close + 1;
            continue;
        } else {
            understood = false;
        }
        if (understood) {
            styles.push_back(next);
        } else {
            append(all.substr(open, close - open + 1));
        }
        at = close + 1;
    }
}

void RichText::describe(TypeBuilder<RichText>& type)
{
    // text and fontSize belong to Text: named with their types so they convert to RichText members.
    type.field<std::string>("text", &RichText::text)
        .field<float>("fontSize", &RichText::fontSize)
        .field("color", &RichText::color)
        .field("alpha", &RichText::alpha)
        .field("richText", &RichText::richText);
    // SetText is inherited, so its address is a pointer to a Text member; the cast makes it one of
    // RichText.
    type.operation("SetText", static_cast<void (RichText::*)(const std::string&)>(&Text::SetText));
}

}  // namespace engine
