/*
 * Turns the per-level figures into one picture and saves it as a PNG. WriteChart derives the
 * picture size from the number of levels, starts SDL_ttf, opens the fonts and has DrawPanel paint
 * one panel below the other, then writes the level numbers and guard counts under the last. All
 * painting goes through Canvas, which borrows the surface and fonts that WriteChart owns. The
 * panels share one left margin and one slot width, so a level's bars stand in a column above its
 * number.
 */
#include "tools/difficulty/DifficultyChart.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>

namespace umbra::difficulty {
namespace {

// The palette of the game's own pictures, so the chart sits well beside the screenshots in the docs.
constexpr SDL_Color kNight{20, 26, 46, 255};
constexpr SDL_Color kPanel{27, 34, 56, 255};
constexpr SDL_Color kGrid{52, 64, 98, 255};
constexpr SDL_Color kInk{244, 241, 232, 255};
constexpr SDL_Color kMuted{160, 170, 196, 255};
constexpr SDL_Color kTeal{79, 195, 201, 255};
constexpr SDL_Color kGold{242, 179, 61, 255};
constexpr SDL_Color kAlarm{232, 72, 58, 255};

// Pixels. kTop holds the heading, subtitle and legend, kPanelGap holds the title of the panel
// below it, and kBottom holds the two rows of axis text, so moving any of those texts means
// checking these sizes.
constexpr int kLeft = 70, kRight = 20, kTop = 112, kPanelHeight = 150, kPanelGap = 60, kBottom = 62;
constexpr int kMinSlot = 18, kMaxSlot = 44;

struct Panel {
    const char* title;
    // Picks the figure out of a level; DrawPanel calls it once to find the scale and again to draw
    // each bar.
    std::function<double(const LevelFigures&)> value;
    int decimals;
    double fixedTop; // 0: scaled to the largest value
};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Font = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;

// to_chars ignores the locale, so the decimal mark is a point wherever the tool runs. A number too
// long for the buffer becomes "?".
std::string Fixed(double value, int decimals) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// The smallest 1, 2 or 5 times a power of ten at or above the value, so the axis reads in round numbers.
double RoundTop(double value) {
    // With all bars at zero there is no logarithm to take; a top of 1 also keeps DrawPanel from
    // dividing by zero.
    if (value <= 0) return 1;
    // For 37 the power is 10 and the steps tried are 10, 20 and 50, so the axis ends at 50. The
    // small slack in the test lets a value that is a round number but for rounding error keep that
    // number as its top.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= value - 1e-9) return step * power;
    return 10 * power;
}

// Owns nothing: the surface and both fonts must outlive it.
class Canvas {
public:
    Canvas(SDL_Surface* surface, TTF_Font* font, TTF_Font* small) : surface_(surface), font_(font), small_(small) {}

    void Fill(int x, int y, int w, int h, SDL_Color colour) {
        SDL_Rect rect{x, y, w, h};
        SDL_FillRect(surface_, &rect, SDL_MapRGBA(surface_->format, colour.r, colour.g, colour.b, colour.a));
    }

    // align: 0 left, 1 centred, 2 right of x.
    void Text(const std::string& text, int x, int y, SDL_Color colour, int align = 0, bool smallText = false) {
        // Each text gets a surface of its own, freed on return. Text that cannot be rendered is
        // left out and the rest of the chart is still drawn.
        Surface rendered(TTF_RenderUTF8_Blended(smallText ? small_ : font_, text.c_str(), colour), SDL_FreeSurface);
        if (!rendered) return;
        // A text 40 pixels wide at x 100 starts at 100, 80 or 60 for align 0, 1 or 2; y is its
        // upper edge in each case.
        SDL_Rect at{x - (align == 1 ? rendered->w / 2 : align == 2 ? rendered->w : 0), y, rendered->w, rendered->h};
        SDL_BlitSurface(rendered.get(), nullptr, surface_, &at);
    }

private:
    SDL_Surface* surface_;
    TTF_Font* font_;
    TTF_Font* small_;
};

// Paints back to front: background, title, grid lines, then bars over the lines. The zero line
// lies at top + kPanelHeight, and bars grow upwards from it.
void DrawPanel(Canvas& canvas, const Panel& panel, const std::vector<LevelFigures>& levels, int top, int slot) {
    const int width = slot * int(levels.size());
    canvas.Fill(kLeft, top, width, kPanelHeight, kPanel);
    canvas.Text(panel.title, kLeft, top - 44, kInk);
    double largest = 0;
    for (const LevelFigures& level : levels)
        largest = std::max(largest, panel.value(level));
    // A fixed top makes a panel comparable between charts, as with the win rate, which ends at 1;
    // the other panels fit their own largest value.
    const double axisTop = panel.fixedTop > 0 ? panel.fixedTop : RoundTop(largest);
    for (int step = 0; step <= 4; ++step) {
        // Multiplying before dividing spreads the rounding: the five lines lie 0, 37, 75, 112 and
        // 150 pixels above the zero line.
        const int y = top + kPanelHeight - step * kPanelHeight / 4;
        canvas.Fill(kLeft, y, width, 1, kGrid);
        // Quarters of a small top need the second decimal: a top of 1 gives 0.25 and 0.75.
        canvas.Text(Fixed(axisTop * step / 4, axisTop < 4 ? 2 : 1), kLeft - 6, y - 8, kMuted, 2,
                    true);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& level = levels[i];
        const double value = panel.value(level);
        const int x = kLeft + int(i) * slot;
        // A value of 12 on an axis up to 20 gives a bar of 90 of the 150 pixels. The cap keeps a
        // bar inside its panel even if the value exceeds the top.
        const int height = int(std::lround(std::min(value / axisTop, 1.0) * kPanelHeight));
        // A sixth of the slot stays free on both sides: a slot of 44 leaves 7 pixels each side of
        // a bar 30 wide.
        canvas.Fill(x + slot / 6, top + kPanelHeight - height, slot - 2 * (slot / 6), height,
                    level.reward ? kGold : kTeal);
        // In narrower slots the numbers of neighbouring bars would run into each other, and a zero
        // has no bar to label.
        if (slot >= 24 && value > 0)
            canvas.Text(Fixed(value, panel.decimals), x + slot / 2, top + kPanelHeight - height - 14, kInk, 1, true);
    }
}

} // namespace

bool WriteChart(const std::vector<LevelFigures>& levels, const std::string& subtitle,
                const std::filesystem::path& fontFile, const std::filesystem::path& png, std::string& problem) {
    // The comma expression sets the reason and returns false. Returning here also keeps the slot
    // width below from dividing by zero.
    if (levels.empty()) return problem = "no levels to draw", false;
    const std::vector<Panel> panels = {
        {"First-attempt win rate", [](const LevelFigures& l) { return l.firstWinRate(); }, 1, 1.0},
        {"Mean time to win (s, lost attempts included)", [](const LevelFigures& l) { return l.timeToWin; }, 1, 0},
        {"Mean hits taken", [](const LevelFigures& l) { return l.hits; }, 1, 0},
        {"Mean lost attempts", [](const LevelFigures& l) { return l.lostAttempts; }, 1, 0},
    };
    // 10 levels would get 110 pixels each and are held to 44; 40 levels get 27; 100 levels would
    // get 11 and are raised to 18, so from there on the picture grows wider instead.
    const int slot = std::clamp(1100 / int(levels.size()), kMinSlot, kMaxSlot);
    const int width = kLeft + slot * int(levels.size()) + kRight;
    // The gap after the last panel is taken off again, as no title follows it: four panels give
    // 112 + 840 - 60 + 62 = 954.
    const int height = kTop + int(panels.size()) * (kPanelHeight + kPanelGap) - kPanelGap + kBottom;

    if (TTF_Init() != 0) return problem = std::string("SDL_ttf did not start: ") + TTF_GetError(), false;
    bool saved = false;
    {
        // The fonts live in this inner block so that they are closed before TTF_Quit; a font must
        // not be closed after the library has shut down. For the same reason failures below set
        // the problem and fall through instead of returning.
        Font font(TTF_OpenFont(fontFile.string().c_str(), 15), TTF_CloseFont);
        Font small(TTF_OpenFont(fontFile.string().c_str(), 11), TTF_CloseFont);
        // The minimum width leaves room for the heading and legend when only a few levels are
        // drawn.
        Surface surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 660), height, 32, SDL_PIXELFORMAT_RGBA32),
                        SDL_FreeSurface);
        if (!font || !small) problem = "the font " + fontFile.string() + " cannot be opened: " + TTF_GetError();
        else if (!surface) problem = std::string("no picture: ") + SDL_GetError();
        else {
            Canvas canvas(surface.get(), font.get(), small.get());
            canvas.Fill(0, 0, surface->w, surface->h, kNight);
            canvas.Text("Difficulty: the built-in player per level", kLeft, 12, kInk);
            canvas.Text(subtitle, kLeft, 34, kMuted, 0, true);
            canvas.Fill(kLeft, 60, 12, 12, kTeal);
            canvas.Text("level", kLeft + 18, 58, kInk, 0, true);
            canvas.Fill(kLeft + 70, 60, 12, 12, kGold);
            canvas.Text("reward level", kLeft + 88, 58, kInk, 0, true);
            // A sample digit for the legend: level numbers on the axis take this colour when some
            // seed did not win.
            canvas.Text("7", kLeft + 190, 58, kAlarm, 0, true);
            canvas.Text("level not won on every seed", kLeft + 204, 58, kInk, 0, true);
            for (size_t p = 0; p < panels.size(); ++p)
                DrawPanel(canvas, panels[p], levels, kTop + int(p) * (kPanelHeight + kPanelGap) + 10, slot);
            // With four panels this is 908, just under the last panel, which ends at 902.
            const int axis = height - kBottom + 16;
            canvas.Text("level", kLeft - 6, axis, kMuted, 2, true);
            canvas.Text("guards", kLeft - 6, axis + 18, kMuted, 2, true);
            for (size_t i = 0; i < levels.size(); ++i) {
                const int centre = kLeft + int(i) * slot + slot / 2;
                const bool unsure = levels[i].wins < levels[i].seeds; // a seed lost it three times
                canvas.Text(std::to_string(levels[i].level), centre, axis, unsure ? kAlarm : kInk, 1, true);
                canvas.Text(std::to_string(levels[i].guards), centre, axis + 18, kMuted, 1, true);
            }
            // IMG_SavePNG answers 0 on success, so `saved` turns true only here, and every other
            // path leaves it false with a problem set.
            saved = IMG_SavePNG(surface.get(), png.string().c_str()) == 0;
            if (!saved) problem = "cannot write " + png.string() + ": " + IMG_GetError();
        }
    }
    TTF_Quit();
    return saved;
}

} // namespace umbra::difficulty
