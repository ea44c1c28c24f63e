/*
 * Turns a failed check into a thrown AssertException with a fixed prefix and the filled message.
 */
#include "foundation/log/Debuger.h"

#include "engine/core/TextFormat.h"

namespace Quern {

void Debuger::Assert(bool result, std::string_view msg, std::initializer_list<Engine::FormatArg> args) {
    if (result) {
        return;
    }
    std::string text = "Assert Failed! ";
    // The overloads without a message pass an empty one, leaving just the prefix.
    if (!msg.empty()) {
        text +=
            Engine::TextFormat::Format(msg, std::span<const Engine::FormatArg>(args.begin(), args.size()));
    }
    throw AssertException(text);
}

} // namespace Quern
