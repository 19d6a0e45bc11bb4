#pragma once

#include "DemoServerProcess.h"
#include "server/proxy/TClientModule2.h"

#include <string_view>

namespace solbargo::demo::test {

// The demo accounts, as the README lists them.
struct DemoAccount {
    const char *login;
    const char *password;
    const char *ctNum;
};
inline constexpr DemoAccount kDemoAccounts[] = {
    {"rbs-achats", "Fibre2024", "CLT001"},
    {"dupont", "Volt-42", "CLT002"},
    {"riviera", "Soleil06", "CLT003"},
    {kGuestLogin, kGuestPassword, "INVITE"},
};

// Signs the module's session in with the demo account of that number, as the application
// does; false when there is no such account or the server refuses it.
inline bool signInAs(TClientModule2 &module, std::string_view ctNum)
{
    for (const DemoAccount &a : kDemoAccounts)
        if (ctNum == a.ctNum)
            return module.ServerMethods1Client()
                       ->Get_ClientArticlesUserNames(QString::fromLatin1(a.login), QString::fromLatin1(a.password))
                       ->dataSet(0)
                       .rowCount()
                   == 1;
    return false;
}

} // namespace solbargo::demo::test
