# Script mode: writes OUTPUT, a C++ source defining Tools::RuntimeScripts() over the files in SCRIPTS (a
# ;-separated list), each stored under its file name.
set(body "")
foreach(script IN LISTS SCRIPTS)
  get_filename_component(name "${script}" NAME)
  file(READ "${script}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(MAKE_C_IDENTIFIER "${name}" id)
  string(APPEND arrays "constexpr char ${id}[] = {${bytes}};\n")
  string(APPEND body "    {\"${name}\", std::string_view(${id}, sizeof ${id})},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the run time's bootstrap scripts.
#include \"tools/pack/RuntimeScripts.h\"

#include <iterator>

namespace Tools {

namespace {
${arrays}
const RuntimeScript scripts[] = {
${body}    {{}, {}},
};
} // namespace

std::span<const RuntimeScript> RuntimeScripts() {
    return {scripts, std::size(scripts) - 1};
}

} // namespace Tools
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
