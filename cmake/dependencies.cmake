# Every third-party library, as one imported target each (dep::name).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(OGRE 1.12 REQUIRED COMPONENTS Bites RTShaderSystem Overlay)
add_library(dep_ogre INTERFACE)
target_link_libraries(dep_ogre INTERFACE OgreMain OgreRTShaderSystem OgreOverlay OgreBites)
target_include_directories(dep_ogre SYSTEM INTERFACE /usr/include/imgui)
target_compile_definitions(dep_ogre INTERFACE
  TELVIRA_OGRE_PLUGIN_DIR="${OGRE_PLUGIN_DIR}" TELVIRA_OGRE_MEDIA_DIR="${OGRE_MEDIA_DIR}")
add_library(dep::ogre ALIAS dep_ogre)

find_package(SDL2 REQUIRED)
add_library(dep_sdl2 INTERFACE)
target_link_libraries(dep_sdl2 INTERFACE SDL2::SDL2)
add_library(dep::sdl2 ALIAS dep_sdl2)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(dep_bullet INTERFACE)
target_link_libraries(dep_bullet INTERFACE PkgConfig::BULLET)
add_library(dep::bullet ALIAS dep_bullet)

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(dep_imgui INTERFACE)
target_link_libraries(dep_imgui INTERFACE PkgConfig::IMGUI)
add_library(dep::imgui ALIAS dep_imgui)

# stb's implementations are compiled into Debian's libstb.
add_library(dep_stb INTERFACE)
target_include_directories(dep_stb SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(dep_stb INTERFACE stb)
add_library(dep::stb ALIAS dep_stb)

find_package(TinyGLTF REQUIRED)
add_library(dep_tinygltf INTERFACE)
target_link_libraries(dep_tinygltf INTERFACE dep_stb)
target_compile_definitions(dep_tinygltf INTERFACE TINYGLTF_NO_INCLUDE_STB_IMAGE TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE TINYGLTF_NO_INCLUDE_JSON)
add_library(dep::tinygltf ALIAS dep_tinygltf)

find_package(Freetype REQUIRED)
add_library(dep_freetype INTERFACE)
target_link_libraries(dep_freetype INTERFACE Freetype::Freetype)
add_library(dep::freetype ALIAS dep_freetype)

find_package(nlohmann_json 3.10 REQUIRED)
add_library(dep_json INTERFACE)
target_link_libraries(dep_json INTERFACE nlohmann_json::nlohmann_json)
add_library(dep::json ALIAS dep_json)

find_package(Boost 1.74 REQUIRED COMPONENTS system)
find_package(OpenSSL REQUIRED)
add_library(dep_asio INTERFACE)
target_link_libraries(dep_asio INTERFACE Boost::system OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
# Boost 1.74 with GCC 12 needs <utility> before any Asio header: every Asio user includes mesin/inti/asio.hpp.
target_compile_definitions(dep_asio INTERFACE BOOST_ASIO_NO_DEPRECATED BOOST_BEAST_USE_STD_STRING_VIEW)
add_library(dep::asio ALIAS dep_asio)

find_package(SQLite3 REQUIRED)
add_library(dep_sqlite INTERFACE)
target_link_libraries(dep_sqlite INTERFACE SQLite::SQLite3)
add_library(dep::sqlite ALIAS dep_sqlite)

# PostgreSQL's client library: the shared account store of a cluster of servers.
find_package(PostgreSQL REQUIRED)
add_library(dep_pq INTERFACE)
target_link_libraries(dep_pq INTERFACE PostgreSQL::PostgreSQL)
add_library(dep::pq ALIAS dep_pq)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
