# The browser build's libraries, under the names the desktop build finds them by. scripts/web
# compiles SDL2 (with its image, font and sound libraries), FreeType and Box2D into
# GOBBLE_WEB_PREFIX; the header-only libraries come from the host's Debian packages, reached
# through links to their folders alone (the host's C library headers must stay out of sight).
set(GOBBLE_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the browser build's libraries")
if(NOT EXISTS "${GOBBLE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "GOBBLE_WEB_PREFIX ('${GOBBLE_WEB_PREFIX}') holds no browser build of SDL2: "
                      "build through scripts/web")
endif()
set(GOBBLE_HOST_INCLUDE "/usr/include" CACHE PATH "Where the header-only libraries are installed")

set(_web_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_web_headers})
foreach(dir glm nlohmann CLI)
  if(NOT EXISTS ${GOBBLE_HOST_INCLUDE}/${dir})
    message(FATAL_ERROR "no ${GOBBLE_HOST_INCLUDE}/${dir}: run scripts/install-deps")
  endif()
  file(CREATE_LINK ${GOBBLE_HOST_INCLUDE}/${dir} ${_web_headers}/${dir} SYMBOLIC)
endforeach()

function(gobble_web_headers target)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${_web_headers})
endfunction()
gobble_web_headers(glm::glm)
gobble_web_headers(nlohmann_json::nlohmann_json)
gobble_web_headers(CLI11::CLI11)

set(_lib ${GOBBLE_WEB_PREFIX}/lib)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
# Not a system folder: it must come before the compiler's own SDL 1 headers.
target_include_directories(PkgConfig::SDL2 INTERFACE ${GOBBLE_WEB_PREFIX}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${_lib}/libSDL2_mixer.a ${_lib}/libSDL2_ttf.a
                      ${_lib}/libfreetype.a ${_lib}/libSDL2_image.a ${_lib}/libSDL2.a)

add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d SYSTEM INTERFACE ${GOBBLE_WEB_PREFIX}/include)
target_link_libraries(box2d::box2d INTERFACE ${_lib}/libbox2d.a)

# One thread: the work the desktop hands to threads runs in steps on the page's main thread.
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions are caught (content errors from the JSON parser, the command line), as on the desktop,
# with the WebAssembly exception instructions: no call goes through a JavaScript trampoline. The
# page's JavaScript blocks (EM_ASM) name their arguments $0, $1, ...
add_compile_options(-fwasm-exceptions -Wno-dollar-in-identifier-extension)
add_link_options(-fwasm-exceptions)
add_compile_definitions(GOBBLE_WEB=1)
