# Debian packages, one per install component (built by scripts/package, from a
# shared build with static archives and the API reference):
#   libcorvaneX.Y        Runtime: the shared library, named by its soname
#   libcorvane-fetchX.Y  FetchRuntime: the shared fetch library (libcurl)
#   libcorvane-dev       Development: headers, the .so links, the static
#                        archives, the CMake package, the pkg-config files
#   corvane              Tool: the command and its manual page
#   libcorvane-doc       Doc: the API reference, /usr/share/doc/libcorvane-doc/html
# Every package has its copyright (machine-readable) and changelog.Debian.gz
# under /usr/share/doc/<package>. The shared libraries' Depends are computed by
# dpkg-shlibdeps; what a linker or an installed CMake package needs besides is
# stated below.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane developers")
set(CPACK_PACKAGE_CONTACT "Corvane developers <developers@corvane.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://corvane.example.org/")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CORVANE_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The command of a shared build needs the shared libraries of this build,
# which no installed package provides yet: dpkg-shlibdeps finds them here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/fetch)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE corvane)

set(CORVANE_RUNTIME_PACKAGE libcorvane${CORVANE_ABI_VERSION})
set(CORVANE_FETCH_PACKAGE libcorvane-fetch${CORVANE_ABI_VERSION})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libcorvane-dev)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${CORVANE_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_FETCHRUNTIME_PACKAGE_NAME ${CORVANE_FETCH_PACKAGE})
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME corvane)
set(CPACK_DEBIAN_DOC_PACKAGE_NAME libcorvane-doc)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_FETCHRUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DOC_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOC_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DOC_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_FETCHRUNTIME_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_DOC_PACKAGE_MULTIARCH foreign)

# The first line of each is the package's synopsis (so no common summary).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CORVANE_ABOUT "Corvane is a C++20 library that holds one RSS 2.0 feed in memory as a tree
of objects, writes it as RSS 2.0 and reads it back.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "RSS 2.0 feeds as a tree of objects (development files)
${CORVANE_ABOUT}

This package holds the headers, the links to the shared libraries, the
static archives, the CMake package (find_package(corvane)) and the
pkg-config files.")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "RSS 2.0 feeds as a tree of objects (shared library)
${CORVANE_ABOUT}

This package holds the shared library.")
set(CPACK_DEBIAN_FETCHRUNTIME_DESCRIPTION "RSS 2.0 feeds as a tree of objects (fetching, shared library)
${CORVANE_ABOUT}

This package holds the shared library that loads feeds from http and https
URLs with libcurl.")
set(CPACK_DEBIAN_TOOL_DESCRIPTION "check, convert and lint RSS 2.0 feeds
The corvane command loads RSS 2.0 feeds from files, standard input or http
and https URLs with the Corvane library, summarises them, writes them again
and lists what is wrong with them, by line.
${CORVANE_ABOUT}")
set(CPACK_DEBIAN_DOC_DESCRIPTION "RSS 2.0 feeds as a tree of objects (API reference)
${CORVANE_ABOUT}

This package holds the API reference in HTML.")

set(CPACK_COMPONENTS_ALL Development Tool)
if(CORVANE_PACKAGE_DOCS)
  list(APPEND CPACK_COMPONENTS_ALL Doc)
endif()
# A static Corvane is linked together with pugixml (and libcurl and SQLite
# for the fetch library), so the development package brings their
# development files.
set(CORVANE_DEV_DEPENDS "libpugixml-dev, liburiparser-dev")
if(TARGET corvane_fetch)
  string(APPEND CORVANE_DEV_DEPENDS ", libcurl4-openssl-dev | libcurl-dev, libsqlite3-dev")
endif()
# Each shared library package says which package provides its soname
# (shlibs) and has the dynamic linker's cache rebuilt through dpkg's ldconfig
# trigger, as Debian's own library packages do, rather than by calling
# ldconfig from maintainer scripts.
function(corvane_library_control component library package)
  set(dir ${PROJECT_BINARY_DIR}/debian/${component})
  file(WRITE ${dir}/shlibs "${library} ${CORVANE_ABI_VERSION} ${package} (>= ${CORVANE_DEBIAN_VERSION})\n")
  file(WRITE ${dir}/triggers "activate-noawait ldconfig\n")
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA "${dir}/shlibs;${dir}/triggers" PARENT_SCOPE)
endfunction()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(BUILD_SHARED_LIBS)
  list(APPEND CPACK_COMPONENTS_ALL Runtime)
  corvane_library_control(Runtime libcorvane ${CORVANE_RUNTIME_PACKAGE})
  # The links and the CMake package name exactly the libraries of this
  # version; dpkg-shlibdeps cannot yet tell which package holds a library
  # of this build.
  set(CORVANE_RUNTIME_DEPENDS "${CORVANE_RUNTIME_PACKAGE} (= ${CORVANE_DEBIAN_VERSION})")
  string(APPEND CORVANE_DEV_DEPENDS ", ${CORVANE_RUNTIME_DEPENDS}")
  set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "${CORVANE_RUNTIME_DEPENDS}")
  if(TARGET corvane_fetch)
    list(APPEND CPACK_COMPONENTS_ALL FetchRuntime)
    corvane_library_control(FetchRuntime libcorvane_fetch ${CORVANE_FETCH_PACKAGE})
    set(CPACK_DEBIAN_FETCHRUNTIME_PACKAGE_DEPENDS "${CORVANE_RUNTIME_DEPENDS}")
    string(APPEND CORVANE_DEV_DEPENDS ", ${CORVANE_FETCH_PACKAGE} (= ${CORVANE_DEBIAN_VERSION})")
    string(APPEND CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS ", ${CORVANE_FETCH_PACKAGE} (= ${CORVANE_DEBIAN_VERSION})")
  endif()
endif()
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${CORVANE_DEV_DEPENDS}")

# /usr/share/doc/<package>: copyright and changelog.Debian.gz for each.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND gzip -9 -n -k -f changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/debian
  VERBATIM)
add_custom_target(corvane_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
foreach(component ${CPACK_COMPONENTS_ALL})
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
if(CORVANE_PACKAGE_DOCS)
  install(DIRECTORY ${CORVANE_DOCS_OUTPUT}/html DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libcorvane-doc COMPONENT Doc)
endif()

include(CPack)
