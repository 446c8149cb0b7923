// umbra-synth: renders the game's sounds into 16-bit mono WAV files.
//   umbra-synth --out DIR [NAME...]   writes DIR/NAME.wav for the named sounds, or for all of them
//   umbra-synth --list                prints every sound's name, length in seconds and whether it loops
#include "tools/common/AtomicFile.h"
#include "tools/synth/Sounds.h"
#include "tools/synth/Wav.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// For a sound file that could not be written; a wrong command line or an unknown sound name gives
// UsageError.
constexpr int WriteError = 1;
constexpr int UsageError = 2;

int Usage(const std::string& problem) {
    std::cerr << "umbra-synth: " << problem << "\n"
              << "usage: umbra-synth --out DIR [NAME...]\n"
              << "       umbra-synth --list\n";
    return UsageError;
}

int List() {
    // The tune prints as "BGM 19.2 loop", a plain effect as "Click 0.06".
    for (const synth::SoundRecipe& recipe : synth::Recipes())
        std::cout << recipe.name << " " << recipe.seconds << (recipe.loop ? " loop" : "") << "\n";
    return 0;
}

// Renders and writes one sound at a time and stops at the first failure; files already written
// stay.
int Write(const fs::path& outDir, const std::vector<const synth::SoundRecipe*>& recipes) {
    std::error_code error;
    fs::create_directories(outDir, error);
    for (const synth::SoundRecipe* recipe : recipes) {
        const fs::path file = outDir / (std::string(recipe->name) + ".wav");
        if (!umbra::tools::WriteFileAtomically(
                file, synth::EncodeWav(synth::RenderRecipe(*recipe), synth::kSampleRate))) {
            std::cerr << "umbra-synth: cannot write " << file.string() << "\n";
            return WriteError;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // --list counts only when it stands alone; with anything after it the usage is printed.
    if (args.size() == 1 && args[0] == "--list") return List();
    if (args.size() < 2 || args[0] != "--out") return Usage("expected --out DIR or --list");
    std::vector<const synth::SoundRecipe*> recipes;
    for (size_t i = 2; i < args.size(); ++i) {
        // All names are looked up before the first write, so a misspelt one leaves the folder
        // untouched. The pointers lead into the static list behind Recipes(), which lasts as long
        // as the program.
        const synth::SoundRecipe* recipe = synth::FindRecipe(args[i]);
        if (!recipe) return Usage("no sound named '" + args[i] + "'");
        recipes.push_back(recipe);
    }
    // Only --out and DIR were given, so every sound is rendered. The loop variable must stay a
    // reference, because its address is kept.
    if (args.size() == 2)
        for (const synth::SoundRecipe& recipe : synth::Recipes())
            recipes.push_back(&recipe);
    return Write(args[1], recipes);
}
