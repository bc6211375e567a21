#include "engine/ui/RichTextMarkup.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct Token {
    std::string_view raw;
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Bold;
    Vec4 color{1.0f};
    float size = 0.0f;
    // Whether the tag found its partner; text tokens are always shown.
    bool matched = false;
};

struct NamedColor {
    std::string_view name;
    Vec4 value;
};

constexpr float C(int v) {
    return static_cast<float>(v) / 255.0f;
}

const std::array<NamedColor, 22> NAMED = {{
    {"aqua", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {C(165), C(42), C(42), 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, C(160), 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"green", {0, C(128), 0, 1}},
    {"grey", {C(128), C(128), C(128), 1}},
    {"gray", {C(128), C(128), C(128), 1}},
    {"lightblue", {C(173), C(216), C(230), 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {C(128), 0, 0, 1}},
    {"navy", {0, 0, C(128), 1}},
    {"olive", {C(128), C(128), 0, 1}},
    {"orange", {1, C(165), 0, 1}},
    {"purple", {C(128), 0, C(128), 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {C(192), C(192), C(192), 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
}};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<float> ParseSize(std::string_view value) {
    float size = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    if (error != std::errc{} || end != value.data() + value.size() || !std::isfinite(size))
        return std::nullopt;
    if (size < RichTextMarkup::MIN_SIZE || size > RichTextMarkup::MAX_SIZE) return std::nullopt;
    return size;
}

// The tag that `inner` (the text between '<' and '>') names, or nothing when it is no tag of ours.
std::optional<Token> ReadTag(std::string_view inner) {
    Token t;
    t.isTag = true;
    if (!inner.empty() && inner.front() == '/') {
        t.closing = true;
        inner.remove_prefix(1);
    }
    const auto eq = inner.find('=');
    const std::string_view name = inner.substr(0, eq);
    const bool hasValue = eq != std::string_view::npos;
    const std::string_view value = hasValue ? inner.substr(eq + 1) : std::string_view{};
    if (SameLetters(name, "b") || SameLetters(name, "i")) {
        if (hasValue) return std::nullopt;
        t.kind = SameLetters(name, "b") ? TagKind::Bold : TagKind::Italic;
        return t;
    }
    if (SameLetters(name, "color") || SameLetters(name, "size")) {
        t.kind = SameLetters(name, "color") ? TagKind::Color : TagKind::Size;
        if (t.closing) return hasValue ? std::nullopt : std::optional<Token>(t);
        if (t.kind == TagKind::Color) {
            const auto color = RichTextMarkup::ParseColor(value);
            if (!color) return std::nullopt;
            t.color = *color;
        } else {
            const auto size = ParseSize(value);
            if (!size) return std::nullopt;
            t.size = *size;
        }
        return t;
    }
    return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t textStart = 0;
    auto flushText = [&](std::size_t end) {
        if (end > textStart) tokens.push_back({text.substr(textStart, end - textStart)});
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const auto close = text.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || text[close] != '>') continue;
        auto tag = ReadTag(text.substr(i + 1, close - i - 1));
        if (!tag) continue;
        flushText(i);
        tag->raw = text.substr(i, close - i + 1);
        tokens.push_back(*tag);
        i = close;
        textStart = close + 1;
    }
    flushText(text.size());
    return tokens;
}

// A closing tag takes effect only against the innermost open tag, and of the same kind; the rest show.
void MatchTags(std::vector<Token>& tokens) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
        } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
            tokens[open.back()].matched = true;
            t.matched = true;
            open.pop_back();
        }
    }
}

void Append(std::vector<RichTextRun>& runs, std::string_view text, const RichTextStyle& style) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().style == style)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), style});
}

}  // namespace

std::vector<RichTextRun> RichTextMarkup::Parse(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);
    std::vector<RichTextRun> runs;
    std::vector<RichTextStyle> styles{RichTextStyle{}};
    for (const Token& t : tokens) {
        if (!t.isTag || !t.matched) {
            Append(runs, t.raw, styles.back());
            continue;
        }
        if (t.closing) {
            styles.pop_back();
            continue;
        }
        RichTextStyle next = styles.back();
        switch (t.kind) {
            case TagKind::Bold:
                next.bold = true;
                break;
            case TagKind::Italic:
                next.italic = true;
                break;
            case TagKind::Color:
                next.color = t.color;
                break;
            case TagKind::Size:
                next.size = t.size;
                break;
        }
        styles.push_back(next);
    }
    return runs;
}

std::optional<Vec4> RichTextMarkup::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        Vec4 color{1.0f};
        for (std::size_t k = 0; k < hex.size() / 2; ++k) {
            const int high = HexDigit(hex[2 * k]), low = HexDigit(hex[2 * k + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            color[static_cast<int>(k)] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return color;
    }
    for (const NamedColor& named : NAMED)
        if (SameLetters(value, named.name)) return named.value;
    return std::nullopt;
}

std::string RichTextMarkup::PlainText(const std::vector<RichTextRun>& runs) {
    std::string text;
    for (const RichTextRun& run : runs) text += run.text;
    return text;
}

}  // namespace engine
