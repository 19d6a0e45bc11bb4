// Generates the proxy of the business server's remote methods from their table:
//   proxygen METHODS_FILE OUTPUT_DIR
// writes TServerMethods1Client.h, TServerMethods1Client.cpp and ServerMethods1Table.cpp.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Param {
    std::string name;
    int direction = 1; // 1 in, 2 out, 3 in-out, 4 return
    int code = 26;
    std::string type;
};

enum class Result { None, Scalar, DataSets, JsonObject, Stream, CachedDataSets, CachedJsonObject, CachedStream };

struct Function {
    std::string name; // proxy function name
    std::string method; // server method name
    bool post = false;
    std::vector<Param> params; // return value last
    Result result = Result::None;
    bool filter = false;
};

[[noreturn]] void die(const std::string &where, const std::string &what)
{
    std::cerr << "proxygen: " << where << ": " << what << "\n";
    std::exit(1);
}

Param parseParam(const std::string &token, const std::string &where)
{
    std::vector<std::string> parts;
    std::stringstream ss(token);
    for (std::string part; std::getline(ss, part, ':');)
        parts.push_back(part);
    if (parts.size() < 3 || parts.size() > 4)
        die(where, "parameter '" + token + "' is not name:code:type[:out|:inout]");
    Param p{parts[0], 1, std::atoi(parts[1].c_str()), parts[2]};
    if (parts.size() == 4)
        p.direction = parts[3] == "out" ? 2 : parts[3] == "inout" ? 3 : (die(where, "bad direction " + parts[3]), 0);
    return p;
}

Param returnParam(int code, const std::string &type)
{
    return Param{"", 4, code, type};
}

Function make(std::string name, std::string method, std::vector<Param> params, Result result, bool post = false)
{
    Function f{std::move(name), std::move(method), post, std::move(params), result, false};
    for (const Param &p : f.params)
        if (p.direction != 1)
            f.filter = true;
    return f;
}

std::vector<Function> readTable(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        die(path, "cannot open");
    std::vector<Function> functions;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path + ":" + std::to_string(number);
        std::stringstream ss(line);
        std::string kind;
        if (!(ss >> kind) || kind[0] == '#')
            continue;
        std::vector<std::string> tokens;
        for (std::string t; ss >> t;)
            tokens.push_back(t);
        if (tokens.empty())
            die(where, "no method name");
        if (kind == "call" || kind == "post" || kind == "photo") {
            std::vector<Param> params;
            std::string name = tokens[0];
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                if (tokens[i] == "->") {
                    if (i + 1 >= tokens.size())
                        die(where, "no result after ->");
                    Param r = parseParam(":" + tokens[i + 1], where);
                    params.push_back(returnParam(r.code, r.type));
                    break;
                }
                params.push_back(parseParam(tokens[i], where));
            }
            const bool hasReturn = !params.empty() && params.back().direction == 4;
            if (kind == "photo") {
                functions.push_back(make(name, name, params, Result::Stream));
                params.back() = returnParam(26, "String");
                functions.push_back(make(name + "_Cache", name, params, Result::CachedStream));
            } else {
                functions.push_back(
                    make(name, name, params, hasReturn ? Result::Scalar : Result::None, kind == "post"));
            }
        } else if (kind == "family") {
            if (tokens.size() < 2)
                die(where, "a family needs two names");
            std::vector<Param> xParams, yParams;
            bool ownY = false;
            for (std::size_t i = 2; i < tokens.size(); ++i) {
                if (tokens[i] == ";") {
                    ownY = true;
                    continue;
                }
                (ownY ? yParams : xParams).push_back(parseParam(tokens[i], where));
            }
            if (!ownY)
                yParams = xParams;
            auto with = [](std::vector<Param> params, Param r) {
                params.push_back(std::move(r));
                return params;
            };
            const std::string &x = tokens[0], &y = tokens[1];
            functions.push_back(make(x, x, with(xParams, returnParam(37, "TFDJSONDataSets")), Result::DataSets));
            functions.push_back(
                make(x + "_Cache", x, with(xParams, returnParam(26, "String")), Result::CachedDataSets));
            functions.push_back(make(y, y, with(yParams, returnParam(37, "TJSONObject")), Result::JsonObject));
            functions.push_back(
                make(y + "_Cache", y, with(yParams, returnParam(26, "String")), Result::CachedJsonObject));
        } else {
            die(where, "unknown kind '" + kind + "'");
        }
    }
    return functions;
}

std::string slotName(const Function &f)
{
    const std::string suffix = "_Cache";
    if (f.name.size() > suffix.size() && f.name.compare(f.name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return "F" + f.name.substr(0, f.name.size() - suffix.size()) + "Command_Cache";
    return "F" + f.name + "Command";
}

std::string argType(const Param &p)
{
    const bool ref = p.direction == 3;
    switch (p.code) {
    case 4: return ref ? "bool &" : "bool ";
    case 6: return ref ? "qint32 &" : "qint32 ";
    case 7:
    case 25: return ref ? "double &" : "double ";
    case 18: return ref ? "qint64 &" : "qint64 ";
    case 33: return ref ? "QByteArray &" : "const QByteArray &";
    case 37: return ref ? "json::Value &" : "const json::Value &";
    default: return ref ? "QString &" : "const QString &";
    }
}

std::string outType(int code)
{
    switch (code) {
    case 4: return "bool";
    case 6: return "qint32";
    case 7:
    case 25: return "double";
    case 18: return "qint64";
    case 33: return "QByteArray";
    default: return "QString";
    }
}

std::string reader(int code)
{
    switch (code) {
    case 4: return "boolean";
    case 6: return "int32";
    case 7:
    case 25: return "real";
    case 18: return "int64";
    case 33: return "stream";
    default: return "text";
    }
}

std::string returnType(const Function &f)
{
    switch (f.result) {
    case Result::None: return "void";
    case Result::Scalar: return outType(f.params.back().code);
    case Result::DataSets: return "std::shared_ptr<const TFDJSONDataSets>";
    case Result::JsonObject: return "std::shared_ptr<const TJSONObject>";
    case Result::Stream: return "TStream";
    case Result::CachedDataSets: return "IDSRestCachedTFDJSONDataSets";
    case Result::CachedJsonObject: return "IDSRestCachedJSONObject";
    case Result::CachedStream: return "IDSRestCachedStream";
    }
    return "void";
}

const char *resultEnum(Result r)
{
    switch (r) {
    case Result::None: return "None";
    case Result::Scalar: return "Scalar";
    case Result::DataSets: return "DataSets";
    case Result::JsonObject: return "JsonObject";
    case Result::Stream: return "Stream";
    case Result::CachedDataSets: return "CachedDataSets";
    case Result::CachedJsonObject: return "CachedJsonObject";
    case Result::CachedStream: return "CachedStream";
    }
    return "None";
}

std::string signature(const Function &f, const std::string &qualifier, bool defaults)
{
    std::string s = returnType(f) + " " + qualifier + f.name + "(";
    bool first = true;
    for (const Param &p : f.params) {
        if (p.direction == 4)
            continue;
        s += (first ? "" : ", ") + (p.direction == 2 ? outType(p.code) + " &" : argType(p)) + p.name;
        first = false;
    }
    if (f.filter)
        s += std::string(first ? "" : ", ") + "const QString &ARequestFilter" + (defaults ? " = {}" : "");
    return s + ")";
}

std::string commandText(const Function &f)
{
    return f.post ? "TServerMethods1.\\\"" + f.method + "\\\"" : "TServerMethods1." + f.method;
}

void writeFile(const std::string &path, const std::string &text)
{
    std::ifstream old(path);
    std::stringstream current;
    current << old.rdbuf();
    if (old && current.str() == text)
        return; // unchanged: keep the time stamp, avoid rebuilding
    std::ofstream out(path);
    out << text;
    if (!out)
        die(path, "cannot write");
}

std::string header(const std::vector<Function> &functions)
{
    std::ostringstream o;
    o << "// Generated by proxygen from ServerMethods1.methods. Do not edit.\n#pragma once\n\n"
         "#include \"server/proxy/DSRestProxy.h\"\n\nnamespace solbargo {\n\n"
         "class TServerMethods1Client final : public DSRestProxy {\npublic:\n"
         "    explicit TServerMethods1Client(TDSRestConnection &ARestConnection, bool AInstanceOwner = true);\n"
         "    ~TServerMethods1Client() override;\n\n";
    for (const Function &f : functions)
        o << "    " << signature(f, "", true) << ";\n";
    o << "\nprivate:\n    std::unique_ptr<TDSRestCommand> &slot(int function) override;\n\n";
    for (const Function &f : functions)
        o << "    std::unique_ptr<TDSRestCommand> " << slotName(f) << ";\n";
    o << "};\n\n} // namespace solbargo\n";
    return o.str();
}

std::string source(const std::vector<Function> &functions)
{
    std::ostringstream o;
    o << "// Generated by proxygen from ServerMethods1.methods. Do not edit.\n"
         "#include \"server/proxy/TServerMethods1Client.h\"\n\nnamespace solbargo {\n\n"
         "TServerMethods1Client::TServerMethods1Client(TDSRestConnection &ARestConnection, bool AInstanceOwner)\n"
         "    : DSRestProxy(ARestConnection, AInstanceOwner, serverMethods1Functions())\n{}\n\n"
         "TServerMethods1Client::~TServerMethods1Client() = default;\n\n"
         "std::unique_ptr<TDSRestCommand> &TServerMethods1Client::slot(int function)\n{\n"
         "    using Slot = std::unique_ptr<TDSRestCommand> TServerMethods1Client::*;\n"
         "    static constexpr Slot kSlots[] = {\n";
    for (const Function &f : functions)
        o << "        &TServerMethods1Client::" << slotName(f) << ",\n";
    o << "    };\n    return this->*kSlots[function];\n}\n";
    for (std::size_t index = 0; index < functions.size(); ++index) {
        const Function &f = functions[index];
        o << "\n" << signature(f, "TServerMethods1Client::", false) << "\n{\n    Call call(*this, " << index << ");\n";
        for (std::size_t i = 0; i < f.params.size(); ++i) {
            const Param &p = f.params[i];
            if (p.direction == 1 || p.direction == 3)
                o << "    call.set(" << i << ", " << p.name << ");\n";
        }
        o << "    call.run(" << (f.filter ? "ARequestFilter" : "QString()") << ");\n";
        for (std::size_t i = 0; i < f.params.size(); ++i) {
            const Param &p = f.params[i];
            if (p.direction == 2 || p.direction == 3) {
                if (p.code == 37)
                    o << "    " << p.name << " = *call.json(" << i << ");\n";
                else
                    o << "    " << p.name << " = call." << reader(p.code) << "(" << i << ");\n";
            }
        }
        const std::size_t r = f.params.size() - 1;
        switch (f.result) {
        case Result::None: break;
        case Result::Scalar: o << "    return call." << reader(f.params.back().code) << "(" << r << ");\n"; break;
        case Result::DataSets: o << "    return call.dataSets(" << r << ");\n"; break;
        case Result::JsonObject: o << "    return call.json(" << r << ");\n"; break;
        case Result::Stream: o << "    return call.stream(" << r << ");\n"; break;
        case Result::CachedDataSets: o << "    return call.cachedDataSets(" << r << ");\n"; break;
        case Result::CachedJsonObject: o << "    return call.cachedJsonObject(" << r << ");\n"; break;
        case Result::CachedStream: o << "    return call.cachedStream(" << r << ");\n"; break;
        }
        o << "}\n";
    }
    o << "\n} // namespace solbargo\n";
    return o.str();
}

std::string table(const std::vector<Function> &functions)
{
    std::ostringstream o;
    o << "// Generated by proxygen from ServerMethods1.methods. Do not edit.\n"
         "#include \"server/proxy/ProxyFunction.h\"\n\nnamespace solbargo {\nnamespace {\n\n";
    for (const Function &f : functions) {
        o << "constexpr TDSRestParameterMetaData TServerMethods1_" << f.name << "[] = {\n";
        for (const Param &p : f.params)
            o << "    {\"" << p.name << "\", " << p.direction << ", " << p.code << ", \"" << p.type << "\"},\n";
        if (f.params.empty())
            o << "    {\"\", 0, 0, \"\"}, // no parameter: the span below is empty\n";
        o << "};\n";
    }
    o << "\nconstexpr ProxyFunction kFunctions[] = {\n";
    for (const Function &f : functions) {
        o << "    {\"" << f.name << "\", \"" << commandText(f) << "\", \"" << (f.post ? "POST" : "GET") << "\", \""
          << slotName(f) << "\", std::span<const TDSRestParameterMetaData>(TServerMethods1_" << f.name << ", "
          << f.params.size() << "), ProxyResult::" << resultEnum(f.result) << ", " << (f.filter ? "true" : "false")
          << "},\n";
    }
    o << "};\n\n} // namespace\n\n"
         "std::span<const ProxyFunction> serverMethods1Functions()\n{\n    return kFunctions;\n}\n\n"
         "const ProxyFunction *findServerMethods1Function(QStringView name)\n{\n"
         "    for (const ProxyFunction &f : kFunctions)\n"
         "        if (name == QLatin1String(f.Name))\n            return &f;\n    return nullptr;\n}\n\n"
         "} // namespace solbargo\n";
    return o.str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: proxygen METHODS_FILE OUTPUT_DIR\n";
        return 2;
    }
    const std::vector<Function> functions = readTable(argv[1]);
    std::map<std::string, int> seen;
    for (const Function &f : functions)
        if (seen[f.name]++)
            die(argv[1], "function " + f.name + " defined twice");
    const std::string dir = argv[2];
    writeFile(dir + "/TServerMethods1Client.h", header(functions));
    writeFile(dir + "/TServerMethods1Client.cpp", source(functions));
    writeFile(dir + "/ServerMethods1Table.cpp", table(functions));
    return 0;
}
