/*
 * Reads and rewrites the opening tag of an SVG's root element by plain text search, without an XML
 * parser. SvgDeclaredFrame takes the tag's width, height and viewBox and fills in what is left out
 * from what is there; SvgDeclaredSize rounds that frame up to whole pixels. SvgReframed finds the
 * same attributes, puts new ones in their place and copies the rest of the document. The helpers
 * pass views into the text they were given, so that text must outlive them.
 */
#include "engine/render/SvgSize.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace umbra {
namespace {

// The root element's opening tag: the first "<svg" that is not inside a comment or declaration.
std::optional<std::string_view> RootTag(std::string_view document) {
    size_t at = 0;
    while ((at = document.find('<', at)) != std::string_view::npos) {
        std::string_view rest = document.substr(at);
        if (rest.starts_with("<!--")) {
            size_t end = document.find("-->", at);
            if (end == std::string_view::npos) return std::nullopt;
            // A comment is skipped as a whole, since it may itself contain "<svg" or other tags.
            at = end + 3;
            continue;
        }
        // The character after "<svg" must end the name, so an element whose name merely begins
        // with svg is not taken. The size check keeps rest[4] in range.
        if (rest.starts_with("<svg") && rest.size() > 4 &&
            (std::isspace(static_cast<unsigned char>(rest[4])) || rest[4] == '>' || rest[4] == '/')) {
            size_t end = rest.find('>');
            if (end == std::string_view::npos) return std::nullopt;
            // The closing '>' is left out, so SvgReframed finds it still in place at the start of
            // the text after the tag.
            return rest.substr(0, end);
        }
        if (rest.starts_with("<?") || rest.starts_with("<!")) {
            at = document.find('>', at);
            if (at == std::string_view::npos) return std::nullopt;
            continue;
        }
        return std::nullopt; // another element comes first: not an SVG document
    }
    return std::nullopt;
}

// Where an attribute's name="value" lies in the tag: its first and one-past-last characters.
std::optional<std::pair<size_t, size_t>> AttributeSpan(std::string_view tag, std::string_view name) {
    // The tag begins with '<', so a match is never at 0 and tag[at - 1] is in range.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (!std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue; // "stroke-width" is not "width"
        size_t equals = at + name.size();
        while (equals < tag.size() && std::isspace(static_cast<unsigned char>(tag[equals])))
            ++equals;
        // Without an '=' this is a longer name or a word inside another value, so the search goes
        // on.
        if (equals >= tag.size() || tag[equals] != '=') continue;
        size_t quote = tag.find_first_of("\"'", equals);
        if (quote == std::string_view::npos) return std::nullopt;
        // The value ends at the same kind of quote that opened it; the other kind may stand
        // inside.
        size_t end = tag.find(tag[quote], quote + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return std::pair<size_t, size_t>(at, end + 1);
    }
    return std::nullopt;
}

std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    auto span = AttributeSpan(tag, name);
    if (!span) return std::nullopt;
    size_t quote = tag.find_first_of("\"'", span->first);
    // The span ends past the closing quote, hence the 2 taken off. In <svg width="10" the span is
    // 5 to 15 and the opening quote is at 11, which leaves 15 - 11 - 2 = 2 characters from 12 on:
    // 10.
    return tag.substr(quote + 1, span->second - quote - 2);
}

// A length in pixels: a number alone or followed by "px".
std::optional<float> PixelLength(std::string_view text) {
    // strtof needs a terminated string, which a view does not promise, so the text is copied.
    std::string value(text);
    char* end = nullptr;
    float length = std::strtof(value.c_str(), &end);
    if (end == value.c_str()) return std::nullopt;
    std::string_view unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back())))
        unit.remove_suffix(1);
    // "24" and "24px" pass; "50%" and "2em" give none, as their size in pixels cannot be told from
    // the number.
    if (!unit.empty() && unit != "px") return std::nullopt;
    return length;
}

// The viewBox's four numbers: left, top, width and height.
std::optional<SDL_FRect> ViewBox(std::string_view text) {
    std::string value(text);
    // strtof skips leading spaces but stops at a comma, so "0,0,24,24" has to become "0 0 24 24"
    // first.
    for (char& c : value)
        if (c == ',') c = ' ';
    float numbers[4];
    const char* at = value.c_str();
    for (float& number : numbers) {
        char* end = nullptr;
        number = std::strtof(at, &end);
        if (end == at) return std::nullopt;
        at = end;
    }
    return SDL_FRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::string Number(float value) {
    char text[32];
    // Nine significant digits are enough for a float to read back as the same value.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

} // namespace

std::optional<SvgFrame> SvgDeclaredFrame(std::string_view document) {
    auto tag = RootTag(document);
    if (!tag) return std::nullopt;
    std::optional<float> width, height;
    if (auto text = Attribute(*tag, "width")) {
        // A size that is present but unreadable ends the attempt; only an absent one may be taken
        // from the view box.
        if (!(width = PixelLength(*text))) return std::nullopt;
    }
    if (auto text = Attribute(*tag, "height")) {
        if (!(height = PixelLength(*text))) return std::nullopt;
    }
    auto text = Attribute(*tag, "viewBox");
    std::optional<SDL_FRect> box = text ? ViewBox(*text) : std::nullopt;
    // Each missing side comes from the view box on its own, without keeping proportions: width 50
    // with a box of 24 × 12 gives 50 × 12.
    if (!width || !height) {
        if (!box) return std::nullopt;
        if (!width) width = box->w;
        if (!height) height = box->h;
    }
    // RasteriseSvg divides by these sizes, so a frame that is handed out has both above zero.
    if (*width <= 0 || *height <= 0) return std::nullopt;
    return SvgFrame{*width, *height, box.value_or(SDL_FRect{0, 0, *width, *height})};
}

std::optional<SDL_Point> SvgDeclaredSize(std::string_view document) {
    auto frame = SvgDeclaredFrame(document);
    if (!frame) return std::nullopt;
    return SDL_Point{static_cast<int>(std::ceil(frame->width)), static_cast<int>(std::ceil(frame->height))};
}

std::string SvgReframed(std::string_view document, float width, float height, const SDL_FRect& viewBox) {
    auto tag = RootTag(document);
    if (!tag) return std::string(document);
    std::string root(*tag);
    // Each span is looked up anew, because erasing one attribute moves those behind it.
    for (const char* name : {"width", "height", "viewBox"})
        if (auto span = AttributeSpan(root, name)) root.erase(span->first, span->second - span->first);
    // Index 4 is just behind "<svg"; the leading space separates the new attributes from the name.
    root.insert(4, " width=\"" + Number(width) + "\" height=\"" + Number(height) + "\" viewBox=\"" +
                       Number(viewBox.x) + " " + Number(viewBox.y) + " " + Number(viewBox.w) + " " +
                       Number(viewBox.h) + "\"");
    // The tag is a view into the document, so the difference of the two pointers is its offset
    // there.
    const size_t at = static_cast<size_t>(tag->data() - document.data());
    return std::string(document.substr(0, at)) + root + std::string(document.substr(at + tag->size()));
}

} // namespace umbra
