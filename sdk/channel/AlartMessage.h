#pragma once

#include <string_view>

// Message box of the channel layer; shows nothing.
class AlartMessage {
public:
    static void ShowMessage(std::string_view, std::string_view) {}
};
