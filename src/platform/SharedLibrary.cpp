#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const std::string& file, bool onlyIfLoaded) : _file(file) {
    _handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | (onlyIfLoaded ? RTLD_NOLOAD : 0));
    if (_handle) return;
    // The loader's own reason names the file ("<file>: cannot open shared object file: ...").
    const char* why = ::dlerror();
    _problem = onlyIfLoaded ? file + " is not loaded" : why ? why : "cannot load " + file;
}

void* SharedLibrary::Find(const char* name) {
    if (!_handle) return nullptr;
    void* symbol = ::dlsym(_handle, name);
    if (!symbol && _problem.empty()) _problem = _file + " has no " + name;
    return symbol;
}

}  // namespace platform
