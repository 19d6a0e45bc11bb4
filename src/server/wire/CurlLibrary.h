#pragma once

#include <curl/curl.h>

namespace solbargo {

// libcurl's functions that the HTTP client calls, from the library opened on the first
// request rather than with the program: libcurl and the thirty libraries it needs (TLS,
// Kerberos, LDAP, SSH...) then cost nothing to a window that has not talked to a server yet.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
};

// Opened and initialised once for the process; throws TransportError when it cannot be.
const CurlLibrary &curlLibrary();

// Thrown when libcurl is there but will not start, globally or for one transfer.
[[noreturn]] void throwCurlWillNotStart();

} // namespace solbargo
