# Debian packages, one per install component (built by scripts/package):
#   libcorvane-dev  Development: static library, headers, CMake package, pkg-config file
#   libcorvane      Runtime: the shared library (only when BUILD_SHARED_LIBS is on)
#   corvane         Tool: the command, its manual page, and the shared fetch library
#                   when built shared (its static archive is in libcorvane-dev)
# The shared libraries' Depends are computed by dpkg-shlibdeps; what a linker
# or an installed CMake package needs besides is stated below.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane developers")
set(CPACK_PACKAGE_CONTACT "Corvane developers <developers@corvane.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://corvane.example.org/")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The command of a shared build needs the shared library of this build, which
# no installed package provides yet: dpkg-shlibdeps finds it here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_COMPONENTS_ALL Development Tool)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libcorvane-dev)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libcorvane)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME corvane)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)

# The first line of each is the package's synopsis (so no common summary).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CORVANE_ABOUT "Corvane is a C++20 library that holds one RSS 2.0 feed in memory as a tree
of objects, writes it as RSS 2.0 and reads it back.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "RSS 2.0 feeds as a tree of objects (development files)
${CORVANE_ABOUT}

This package holds the headers, the static library, the CMake package
(find_package(corvane)) and the pkg-config file.")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "RSS 2.0 feeds as a tree of objects (shared library)
${CORVANE_ABOUT}

This package holds the shared library.")
set(CPACK_DEBIAN_TOOL_DESCRIPTION "check, convert and lint RSS 2.0 feeds
The corvane command loads RSS 2.0 feeds from files, standard input or http
and https URLs with the Corvane library, summarises them, writes them again
and lists what is wrong with them, by line.
${CORVANE_ABOUT}")

# A static Corvane is linked together with pugixml (and libcurl and SQLite
# for the fetch library), so the development package brings their
# development files.
set(CORVANE_DEV_DEPENDS "libpugixml-dev")
if(TARGET corvane_fetch AND NOT BUILD_SHARED_LIBS)
  string(APPEND CORVANE_DEV_DEPENDS ", libcurl4-openssl-dev | libcurl-dev, libsqlite3-dev")
endif()
if(BUILD_SHARED_LIBS)
  list(APPEND CPACK_COMPONENTS_ALL Runtime)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CORVANE_RUNTIME_DEPENDS "libcorvane (= ${PROJECT_VERSION})")
  string(APPEND CORVANE_DEV_DEPENDS ", ${CORVANE_RUNTIME_DEPENDS}")
  set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "${CORVANE_RUNTIME_DEPENDS}")
  # The CMake package names every library it exports, the shared fetch
  # library in the corvane package too.
  if(TARGET corvane_fetch)
    string(APPEND CORVANE_DEV_DEPENDS ", corvane (= ${PROJECT_VERSION})")
  endif()
endif()
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${CORVANE_DEV_DEPENDS}")

include(CPack)
