// Preloaded into the tests of the sanitizer build. Mesa's EGL vendor library and its software driver are
// unloaded when SDL shuts video down, which leaves their one-time allocations to the leak checker as
// leaks of an unknown module: kept mapped for the life of the process, they stay reachable and are not
// reported, while leaks of our own code still are.
#include <dlfcn.h>

#include <string>

namespace {

std::string FolderOf(void* symbol) {
    Dl_info info{};
    if (dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string path = info.dli_fname;
    return path.substr(0, path.rfind('/'));
}

__attribute__((constructor)) void KeepGraphicsDriverLoaded() {
    void* vendor = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    if (vendor == nullptr) return;
    void* entry = dlsym(vendor, "__egl_Main");
    if (entry == nullptr) return;
    const std::string drivers = FolderOf(entry) + "/dri/";
    for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"})
        dlopen((drivers + driver).c_str(), RTLD_NOW | RTLD_NODELETE);
}

} // namespace
