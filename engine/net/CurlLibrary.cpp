// The definitions below take the names that curl.h otherwise turns into type-checking macros.
#define CURL_DISABLE_TYPECHECK
#include "engine/net/CurlLibrary.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace Engine {

namespace {

// The name carries the ABI number. A system with only the run-time package has this file, while
// the plain libcurl.so usually comes with the development files.
constexpr const char* kSoname = "libcurl.so.4";

// Leaves at once, without atexit handlers or static destructors, which might call back into the
// library that did not load. stderr is unbuffered, so the message is out although _Exit need not
// flush streams.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "cannot load %s: %s\n", kSoname, what);
    std::_Exit(127);
}

// F is deduced from the member passed in, so the cast takes its signature from the header. dlsym
// returns an untyped pointer: nothing checks that the name belongs to the member, and a mismatched
// pair would compile and go wrong at the call.
template <class F> void Bind(void* library, F& fn, const char* name) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        // dlerror gives the latest failure and clears it, so it is read once, before another dl
        // call.
        Fail(dlerror());
    }
    fn = reinterpret_cast<F>(symbol);
}

} // namespace

// Either every pointer is bound or the process has ended, so the forwarders below call through
// them without a null test.
CurlLibrary::CurlLibrary() {
    // RTLD_NOW resolves the library's own symbols here, so a missing one fails at this point and
    // not in the middle of a transfer. RTLD_LOCAL keeps its names out of the global scope, where
    // this program defines the same ones. Lookups through the handle still find libcurl's
    // functions and not the forwarders, which would call themselves.
    void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        Fail(dlerror());
    }
    Bind(library, globalInit, "curl_global_init");
    Bind(library, globalCleanup, "curl_global_cleanup");
    Bind(library, easyInit, "curl_easy_init");
    Bind(library, easyCleanup, "curl_easy_cleanup");
    Bind(library, easySetopt, "curl_easy_setopt");
    Bind(library, easyGetinfo, "curl_easy_getinfo");
    Bind(library, easyPerform, "curl_easy_perform");
    Bind(library, easyStrerror, "curl_easy_strerror");
    Bind(library, multiInit, "curl_multi_init");
    Bind(library, multiCleanup, "curl_multi_cleanup");
    Bind(library, multiAddHandle, "curl_multi_add_handle");
    Bind(library, multiRemoveHandle, "curl_multi_remove_handle");
    Bind(library, multiInfoRead, "curl_multi_info_read");
    Bind(library, multiPerform, "curl_multi_perform");
    Bind(library, multiPoll, "curl_multi_poll");
    Bind(library, multiWakeup, "curl_multi_wakeup");
    Bind(library, slistAppend, "curl_slist_append");
    Bind(library, slistFreeAll, "curl_slist_free_all");
}

const CurlLibrary& CurlLibrary::Get() {
    // Opened once, on the first call from any thread; never closed, as libcurl keeps global state.
    static const CurlLibrary library;
    return library;
}

} // namespace Engine

using Engine::CurlLibrary;

extern "C" {

// Engine code that includes curl.h links to these definitions by their plain C names. Whichever is
// called first loads the library.
CURLcode curl_global_init(long flags) {
    return CurlLibrary::Get().globalInit(flags);
}
void curl_global_cleanup() {
    // The library stays loaded afterwards, so the pointers remain valid and a later
    // curl_global_init works.
    CurlLibrary::Get().globalCleanup();
}
CURL* curl_easy_init() {
    return CurlLibrary::Get().easyInit();
}
void curl_easy_cleanup(CURL* handle) {
    CurlLibrary::Get().easyCleanup(handle);
}

// libcurl's header fixes these signatures: an enumeration before the variable arguments. Its values fit an
// int, so it is passed unpromoted and va_start is well defined; clang warns about the type all the same.
static_assert(sizeof(CURLoption) == sizeof(int) && sizeof(CURLINFO) == sizeof(int));
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The value's type follows from the option's range, as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    std::va_list args;
    va_start(args, option);
    const auto set = CurlLibrary::Get().easySetopt;
    CURLcode result;
    // The option number encodes the argument type in steps of 10000, so the tests must run in
    // ascending order. CURLOPT_TIMEOUT (13) is below 10000 and reads a long; CURLOPT_URL (10002)
    // falls in the next range and reads a pointer.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        // Callers must pass a real long, such as 1L. A plain int would be read back as the wrong
        // type.
        result = set(handle, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = set(handle, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        // The callback travels as a generic function pointer; libcurl converts it back to the
        // option's own signature before calling it.
        result = set(handle, option, va_arg(args, void (*)()));
    } else if (option < CURLOPTTYPE_BLOB) {
        // curl_off_t is 64 bits wide even where long has 32, so it needs a branch of its own.
        result = set(handle, option, va_arg(args, curl_off_t));
    } else {
        result = set(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return result;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    std::va_list args;
    va_start(args, info);
    // One void* read serves long*, double* and char** alike, since these pointers are passed the
    // same way here. libcurl picks the real type from the bits of `info`.
    CURLcode result = CurlLibrary::Get().easyGetinfo(handle, info, va_arg(args, void*));
    va_end(args);
    return result;
}

#ifdef __clang__
#pragma clang diagnostic pop
#endif

CURLcode curl_easy_perform(CURL* handle) {
    return CurlLibrary::Get().easyPerform(handle);
}
const char* curl_easy_strerror(CURLcode code) {
    return CurlLibrary::Get().easyStrerror(code);
}
CURLM* curl_multi_init() {
    return CurlLibrary::Get().multiInit();
}
CURLMcode curl_multi_cleanup(CURLM* multi) {
    return CurlLibrary::Get().multiCleanup(multi);
}
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    return CurlLibrary::Get().multiAddHandle(multi, handle);
}
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    return CurlLibrary::Get().multiRemoveHandle(multi, handle);
}
// The returned message belongs to the multi handle: callers copy what they need before removing
// the easy handle, and never free it.
CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
    return CurlLibrary::Get().multiInfoRead(multi, queued);
}
CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return CurlLibrary::Get().multiPerform(multi, running);
}
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs, int* ready) {
    return CurlLibrary::Get().multiPoll(multi, extra, count, timeoutMs, ready);
}
// Unlike the other multi calls, this one may come from another thread while curl_multi_poll waits.
CURLMcode curl_multi_wakeup(CURLM* multi) {
    return CurlLibrary::Get().multiWakeup(multi);
}
// Callers keep the returned head. Null means failure and leaves the old list intact, still to be
// freed.
curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return CurlLibrary::Get().slistAppend(list, text);
}
void curl_slist_free_all(curl_slist* list) {
    CurlLibrary::Get().slistFreeAll(list);
}

} // extern "C"
