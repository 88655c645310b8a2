# The web build's libraries: the static SDL2 family from scripts/web-deps.sh (WEB_DEPS is
# its prefix) and the header-only libraries of the host, seen through a folder of their own
# so that no other host header reaches the WebAssembly compiler.
if(NOT WEB_DEPS)
  message(FATAL_ERROR "the web build needs -DWEB_DEPS=<prefix printed by scripts/web-deps.sh>")
endif()

set(WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${WEB_HOST_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the packages scripts/test.sh --deps-only installs")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${WEB_HOST_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${WEB_HOST_INCLUDE})

# The game throws and catches; its coroutines need std names for the library's experimental ones.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/include)

# By full path: a plain -lSDL2_mixer makes the compiler reach for a download of its own.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::SDL2 INTERFACE ${WEB_DEPS}/include/SDL2 ${WEB_DEPS}/include)
foreach(lib SDL2_ttf freetype SDL2_mixer SDL2_image webpdemux webp SDL2)
  target_link_libraries(PkgConfig::SDL2 INTERFACE ${WEB_DEPS}/lib/lib${lib}.a)
endforeach()
