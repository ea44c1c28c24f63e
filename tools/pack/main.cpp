#include "tools/pack/Packer.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view usage = "usage: saltmarch-pack SRC OUT [--platform desktop|android]\n";
    if (argc != 3 && argc != 5) {
        std::cerr << usage;
        return 2;
    }
    Tools::Packer::Platform platform = Tools::Packer::Platform::Desktop;
    if (argc == 5) {
        const std::string_view flag = argv[3];
        const std::string_view value = argv[4];
        if (flag != "--platform" || (value != "desktop" && value != "android")) {
            std::cerr << usage;
            return 2;
        }
        platform = value == "android" ? Tools::Packer::Platform::Android : Tools::Packer::Platform::Desktop;
    }
    try {
        Tools::Packer(argv[1], argv[2], platform).Run();
    } catch (const std::exception& e) {
        std::cerr << "saltmarch-pack: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
