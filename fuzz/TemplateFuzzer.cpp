// Templates: any text as a template file, loaded by resource path as the game loads its prefabs (so a
// template may include itself or the packaged ones), then cloned and written back. A clone writes as its
// original does, and what is written reads back to a tree that writes the same again.
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateIO.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The input's resource path below the scratch tree; seeds that include themselves name it.
constexpr const char* kResource = "FuzzTemplate";

void ReadCloneWriteBack(const umbra::GameObject& loaded, umbra::Engine& engine) {
    const nlohmann::json written = umbra::templates::Write(&loaded);
    const umbra::GameObject* clone = umbra::templates::Clone(&loaded);
    umbra::fuzz::Require(clone != nullptr, "a loaded template clones");
    umbra::fuzz::Require(umbra::templates::Write(clone) == written, "a clone writes as its original");
    const umbra::GameObject* reread = umbra::templates::Read(written, engine.TemplateScene(), "written back");
    umbra::fuzz::Require(reread != nullptr, "a written template reads back");
    umbra::fuzz::Require(umbra::templates::Write(reread) == written,
                         "a written template reads back the same");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umbra::fuzz::PrepareProcess();
    umbra::fuzz::UseScratchPackagedTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    umbra::fuzz::WriteScratchResource(kResource, umbra::fuzz::AsText(data, size));
    umbra::Engine engine;
    if (const umbra::GameObject* loaded = umbra::Resources::LoadTemplate(kResource))
        ReadCloneWriteBack(*loaded, engine);
    return 0;
}
