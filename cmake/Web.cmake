# The browser build (emcmake cmake): the libraries come from build/web-deps, where scripts/web
# builds them from Debian's source packages. They are named by path on purpose: emscripten turns
# -lSDL2 and the like into requests for its "ports", which would be downloaded.
set(IRONMOOR_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries built for the browser")
set(web_prefix "${IRONMOOR_WEB_DEPS}/prefix")

function(ironmoor_web_library target file)
  if(NOT EXISTS "${web_prefix}/lib/${file}")
    message(FATAL_ERROR "${web_prefix}/lib/${file} is missing: run scripts/web, which builds it")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include;${web_prefix}/include/SDL2")
  if(ARGN)
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
  endif()
endfunction()

ironmoor_web_library(SDL2::SDL2 libSDL2.a)
ironmoor_web_library(web::freetype libfreetype.a)
ironmoor_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 web::freetype)
ironmoor_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
ironmoor_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
ironmoor_web_library(pugixml::pugixml libpugixml.a)

# Header-only libraries, from the Debian packages' headers (scripts/web links their folders into
# one include folder, so the compiler never sees the host's system headers).
add_library(ironmoor_web_headers INTERFACE)
target_include_directories(ironmoor_web_headers SYSTEM INTERFACE "${IRONMOOR_WEB_DEPS}/include")
target_compile_definitions(ironmoor_web_headers INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json ALIAS ironmoor_web_headers)
add_library(spdlog::spdlog ALIAS ironmoor_web_headers)
add_library(CLI11::CLI11 ALIAS ironmoor_web_headers)

# The game throws and catches (bad documents, the app's last-resort handler): exceptions on, at
# compile and at link time.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Its libc++ has coroutines only as std::experimental (platform/Compat.h), which it warns about.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# GoogleTest for the tests built for node (scripts/web-unit), from Debian's googletest sources.
if(IRONMOOR_TESTS)
  ironmoor_web_library(GTest::gtest libgtest.a)
  ironmoor_web_library(GTest::gmock libgmock.a GTest::gtest)
endif()
