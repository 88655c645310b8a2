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

# What every program for the page links with: no threads, a growing heap, WebGL, the
# file system the content package is loaded into, SDL's audio helpers.
set(ESCAPE_ROOM_WEB_LINK_OPTIONS
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
  -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=[ccall,FS,IDBFS,addRunDependency,removeRunDependency,FS_createPath,FS_createDataFile,FS_createPreloadedFile]"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/platform/web/library_funcs.json)
