// SharedLibrary: a system library opened when it is first needed instead of at start-up.
//
// A library the executable links is loaded, with every library it links in turn, before main():
// SDL and libcurl bring a hundred others (X11, Wayland, PulseAudio, the codecs, TLS, Kerberos,
// LDAP), a third of what a whole headless battle of a minute costs. Opened here, a run that never
// shows a picture or goes online never loads them.
// Guarantees: a library, once opened, stays loaded until the process ends (its threads and its
// callbacks may outlive any one caller); a failure names the library and says why.
#pragma once

#include <string>

namespace platform {

class SharedLibrary {
public:
    // Opens `file` (a soname, looked up as the loader does, or a path); with `onlyIfLoaded`, only
    // when the process has already loaded it, so that asking never loads it.
    explicit SharedLibrary(const std::string& file, bool onlyIfLoaded = false);

    bool Loaded() const { return _handle != nullptr; }
    // Why the library or one of its functions could not be had; empty while all is well.
    const std::string& Problem() const { return _problem; }

    // Points `function` at the library's function `name`; false (and Problem() says which) when
    // the library lacks it.
    template <class Function>
    bool Bind(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(Find(name));
        return function != nullptr;
    }

private:
    void* Find(const char* name);

    std::string _file;
    void* _handle = nullptr;
    std::string _problem;
};

}  // namespace platform
