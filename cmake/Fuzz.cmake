# A fuzz target: a libFuzzer binary under clang; elsewhere a program, built with `replayDefine`, that replays
# the files named on its command line. Either way CTest replays the corpus folder beside its source.
function(saltmarch_fuzz_target name source library replayDefine)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${library})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_compile_definitions(${name} PRIVATE ${replayDefine})
  endif()
  file(GLOB corpus CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/*)
  add_test(NAME ${name}_corpus COMMAND ${name} ${corpus})
endfunction()
