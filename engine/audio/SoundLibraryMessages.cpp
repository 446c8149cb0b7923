#include "engine/audio/SoundLibraryMessages.h"

#include <dlfcn.h>

namespace umbra {
namespace {

// ALSA's error handler type; declared here because SDL loads ALSA at run time and the engine does not link
// it, so its headers need not be installed.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void DiscardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void SilenceSoundLibraryMessages() {
    // The library stays loaded on purpose: SDL opens the same one later, and the handler must outlive it.
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (!alsa) return;
    auto* setHandler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&DiscardAlsaMessage);
}

} // namespace umbra
