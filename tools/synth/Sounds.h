#pragma once
// The game's sounds as recipes: change a tone here and the next build plays the new sound.
#include "tools/synth/Synth.h"

#include <string_view>
#include <vector>

namespace synth {

struct SoundRecipe {
    const char* name; // the clip's file name in the packaged sound folder, without ".wav"
    float seconds;    // length of the clip
    bool loop;        // a music loop: tails wrap to the start so the clip repeats without a seam
    std::vector<Tone> (*tones)();
};

/// Every sound the game plays.
const std::vector<SoundRecipe>& Recipes();
/// The recipe of a name; nullptr when there is none.
const SoundRecipe* FindRecipe(std::string_view name);
/// The 16-bit samples of a recipe.
std::vector<int16_t> RenderRecipe(const SoundRecipe& recipe);

} // namespace synth
