# Every external library comes from a Debian package (scripts/setup); each gets one imported target here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(dep_minizip REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(dep_zlib REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(dep_curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(dep_sdl2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(dep_sdl2_mixer REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(dep_gles REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(dep_egl REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(dep_freetype REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(dep_stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(dep_pugixml REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(dep_gumbo REQUIRED IMPORTED_TARGET gumbo)

# HTML and CSS layout of the web view (Debian's liblitehtml-dev, with gumbo for parsing).
find_package(litehtml REQUIRED CONFIG)

add_library(dep::rapidjson INTERFACE IMPORTED)
target_compile_definitions(dep::rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)

add_library(dep::minizip ALIAS PkgConfig::dep_minizip)
add_library(dep::zlib ALIAS PkgConfig::dep_zlib)
add_library(dep::curl ALIAS PkgConfig::dep_curl)
add_library(dep::sdl2 ALIAS PkgConfig::dep_sdl2)
add_library(dep::sdl2_mixer ALIAS PkgConfig::dep_sdl2_mixer)
add_library(dep::gles ALIAS PkgConfig::dep_gles)
add_library(dep::egl ALIAS PkgConfig::dep_egl)
add_library(dep::freetype ALIAS PkgConfig::dep_freetype)
add_library(dep::stb ALIAS PkgConfig::dep_stb)
add_library(dep::pugixml ALIAS PkgConfig::dep_pugixml)
add_library(dep::gumbo ALIAS PkgConfig::dep_gumbo)
add_library(dep::litehtml ALIAS litehtml)

# The host VM: Debian's default JDK, so a fresh machine and this one agree.
if(EXISTS /usr/lib/jvm/default-java)
  set(JAVA_HOME /usr/lib/jvm/default-java)
  set(ENV{JAVA_HOME} /usr/lib/jvm/default-java)
endif()
find_package(Java 17 REQUIRED COMPONENTS Development)
find_package(JNI REQUIRED)
include(UseJava)

find_package(GTest REQUIRED)
include(GoogleTest)
