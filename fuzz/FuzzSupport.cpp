/*
 * Sets up a harness process and gives it files to work on. The temporary folder and the tree of
 * links inside it are function-local statics, so each is built on first use and later calls return
 * the same path. Resource files and plain files both go through WriteScratchFile, which places
 * them below that folder.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace umbra::fuzz {
namespace {

constexpr const char* kPackagedTreeName = "assets";

class ProcessFolder {
public:
    ProcessFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "umbra-fuzz-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable string, and the
        // folder's name is known only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("umbra-fuzz: cannot make a scratch folder");
            std::abort();
        }
        path_ = pattern;
    }
    ~ProcessFolder() {
        // With an error_code a failed removal is reported there instead of thrown; an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

void PrepareProcess() {
    // The final 0 keeps a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    log::SetEchoToPlatform(false);
}

const std::filesystem::path& PackagedTree() {
    static const std::filesystem::path tree = UMBRA_ASSET_DIR;
    return tree;
}

const std::filesystem::path& ScratchFolder() {
    static const ProcessFolder folder;
    return folder.Path();
}

const std::filesystem::path& UseScratchPackagedTree() {
    static const std::filesystem::path tree = [] {
        const std::filesystem::path root = ScratchFolder() / kPackagedTreeName;
        std::filesystem::create_directories(root);
        // Only the top level is linked: a resource path inside a linked folder would lead into the
        // packaged tree itself, so harness resources need top-level names of their own.
        for (const auto& entry : std::filesystem::directory_iterator(PackagedTree()))
            std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
        return root;
    }();
    // Stands outside the initialiser, so the root is set again on every call, not only when the
    // tree is built.
    Resources::SetRoot(tree);
    return tree;
}

void WriteScratchResource(std::string_view resourcePath, std::string_view text) {
    // The suffix is appended to the whole path, so "FuzzScene" becomes assets/FuzzScene.json.
    WriteScratchFile(std::filesystem::path(kPackagedTreeName) / (std::string(resourcePath) + ".json"), text);
}

std::filesystem::path WriteScratchFile(const std::filesystem::path& name, std::string_view bytes) {
    const std::filesystem::path file = ScratchFolder() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
    return file;
}

void Require(bool holds, std::string_view property) {
    if (holds) return;
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "umbra-fuzz: property broken: %.*s\n", int(property.size()), property.data());
    std::abort();
}

} // namespace umbra::fuzz
