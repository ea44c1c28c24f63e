#pragma once

#include <curl/curl.h>

namespace Engine {

// libcurl, loaded on its first call rather than at start: the library and the two dozen libraries it needs
// (TLS, HTTP/2, Kerberos, LDAP, ...) make up half the dynamic loading of a client start, and a start that
// makes no request never needs them. This file defines the libcurl functions the engine calls; each
// forwards to the library opened by its soname. A client that cannot open it stops with exit code 127, as
// it did when the dynamic loader could not find it.
class CurlLibrary {
public:
    static const CurlLibrary& Get();

    CURLcode (*globalInit)(long flags);
    void (*globalCleanup)();
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL* handle);
    CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easyGetinfo)(CURL* handle, CURLINFO info, ...);
    CURLcode (*easyPerform)(CURL* handle);
    const char* (*easyStrerror)(CURLcode code);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM* multi);
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* handle);
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* handle);
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* queued);
    CURLMcode (*multiPerform)(CURLM* multi, int* running);
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs, int* ready);
    CURLMcode (*multiWakeup)(CURLM* multi);
    curl_slist* (*slistAppend)(curl_slist* list, const char* text);
    void (*slistFreeAll)(curl_slist* list);

private:
    CurlLibrary();
};

} // namespace Engine
