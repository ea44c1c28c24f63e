/*
 * Records method names with their arguments in a growing list that can be read in full or as names
 * alone.
 */
#pragma once

#include "engine/platform/JavaValue.h"

#include <string>
#include <vector>

namespace Kits {

// The Java calls a vendor shell received, in order.
class JavaCallLog {
public:
    struct Call {
        std::string method;
        std::vector<Engine::JavaValue> args;
    };

    // Copies the arguments, since a span does not own what it views.
    void Add(std::string method, std::span<const Engine::JavaValue> args) {
        calls.push_back({std::move(method), {args.begin(), args.end()}});
    }
    const std::vector<Call>& Calls() const { return calls; }
    // Builds a separate list, which stays valid after Clear, unlike the reference from Calls.
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const Call& call : calls)
            out.push_back(call.method);
        return out;
    }
    void Clear() { calls.clear(); }

private:
    std::vector<Call> calls;
};

} // namespace Kits
