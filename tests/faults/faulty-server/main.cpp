// A loopback server for fault tests: it stands between the application and the real demo
// server and, on command, damages the answers of chosen remote methods or stops taking
// connections.
//
//   solbargo-faulty-server --upstream <port>
//
// It prints "listening on <port>" and then reads one command per line on its standard
// input, answering "ok" or "error: <why>" to each:
//   fault <method> <kind>   damage every later answer of that method (kinds: ReplyFaults.h)
//   clear                   pass everything on unchanged again
//   refuse / accept         stop / start taking connections on the same port
//   drop                    close the open connections, as a restarted server does
// It ends at the end of its input.

#include "FaultyProxy.h"
#include "tests/support/ScriptedServer.h"

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

using namespace solbargo::testing;

namespace {

std::string run(const std::string &line, FaultyProxy &proxy, ScriptedServer &server)
{
    std::istringstream words(line);
    std::string command, method, kind;
    words >> command >> method >> kind;
    if (command == "fault") {
        const auto fault = faultNamed(kind);
        if (method.empty() || !fault)
            return "error: fault <method> <kind>";
        proxy.setFault(method, *fault);
    } else if (command == "clear") {
        proxy.clearFaults();
    } else if (command == "refuse" || command == "accept") {
        server.setRefusing(command == "refuse");
    } else if (command == "drop") {
        server.dropConnections();
    } else {
        return "error: unknown command " + command;
    }
    return "ok";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--upstream") != 0) {
        std::cerr << "usage: solbargo-faulty-server --upstream <port>\n";
        return 2;
    }
    FaultyProxy proxy(std::stoi(argv[2]));
    ScriptedServer server([&proxy](const RecordedRequest &request) { return proxy.handle(request); });
    std::cout << "listening on " << server.port() << std::endl;
    for (std::string line; std::getline(std::cin, line);)
        if (!line.empty())
            std::cout << run(line, proxy, server) << std::endl;
    return 0;
}
