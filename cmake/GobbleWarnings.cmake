# Warnings and sanitizers shared by every Gobble target.
add_library(gobble_options INTERFACE)
target_compile_features(gobble_options INTERFACE cxx_std_20)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(gobble_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endif()
# CI's builds (scripts/test, scripts/sanitize) turn this on so that the build stays free of
# warnings; it stays off for people building the game, whose newer compiler may warn of more.
option(GOBBLE_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" OFF)
if(GOBBLE_WARNINGS_AS_ERRORS AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(gobble_options INTERFACE -Werror)
endif()
# The programming-error assertions (engine/core/Assert.h). AUTO checks them in every build but a
# release one (Release, MinSizeRel), and always under the sanitizers; ON and OFF force them.
set(GOBBLE_ASSERTS AUTO CACHE STRING "Check GOBBLE_ASSERT: AUTO (all but release builds), ON or OFF")
set_property(CACHE GOBBLE_ASSERTS PROPERTY STRINGS AUTO ON OFF)
if(GOBBLE_ASSERTS STREQUAL "AUTO")
  if(GOBBLE_SANITIZE)
    target_compile_definitions(gobble_options INTERFACE GOBBLE_ASSERTS=1)
  else()
    target_compile_definitions(gobble_options INTERFACE $<$<NOT:$<CONFIG:Release,MinSizeRel>>:GOBBLE_ASSERTS=1>)
  endif()
elseif(GOBBLE_ASSERTS)
  target_compile_definitions(gobble_options INTERFACE GOBBLE_ASSERTS=1)
endif()
if(GOBBLE_SANITIZE)
  target_compile_options(gobble_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(gobble_options INTERFACE -fsanitize=address,undefined)
endif()
if(GOBBLE_DEBUG_LOG)
  target_compile_definitions(gobble_options INTERFACE GOBBLE_DEBUG_LOG=1)
endif()
if(GOBBLE_BT_DEBUG)
  target_compile_definitions(gobble_options INTERFACE GOBBLE_BT_DEBUG=1)
endif()

# gobble_module(NAME SOURCES... [DEPS ...]): one static library per engine or game folder, so a
# folder's tests link only what that folder needs.
function(gobble_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC gobble_options ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()
