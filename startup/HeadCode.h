#pragma once

#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Game;

// The head code: an encrypted JSON object on the patch server whose values switch start-up settings
// before the patch step.
class HeadCode {
public:
    // The key: the ASCII codes of a 16-character text.
    static inline std::vector<std::uint8_t> AESKey;
    static inline const std::string DefaultKey = "Qn7rSaltM4rchHc1";
    // Throws std::invalid_argument unless `key` is 16 ASCII characters.
    static void SetKey(std::string_view key);

    // Fetches the special head code (with the local head mark) and then the general one, and applies the
    // first that fits the package.
    static Engine::Routine Check(Game& game);
    // Decryption and parse errors reach the caller.
    static std::optional<nlohmann::json> FromText(std::span<const std::uint8_t> bytes);
    // Throws for a none map or a value that has no text (JSON null).
    static void Apply(const std::optional<nlohmann::json>& config);
    // The text a head-code or package-source value stands for: a string unchanged, a number in decimal.
    static std::string ValueText(const nlohmann::json& value);

private:
    // Fetches a head code and checks its signature; `request` is null unless both succeeded (a refused
    // signature is logged).
    static Engine::Routine FetchSigned(Game& game, std::unique_ptr<Engine::WebRequest>& request,
                                       std::string url);
    // To the crash reporter as the exception "HeadCode_Error" (message: the address, stack: the error).
    static void ReportGeneralError(const std::string& url, const std::string& error);
};
