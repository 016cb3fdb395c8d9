# Static archives of the libraries of a shared build (libcorvane.a,
# libcorvane_fetch.a), from the same objects, for the development package:
# the shared libraries stay what the CMake package imports, and the archives
# are there for links that ask for them (pkg-config --static, -l:libcorvane.a).
add_library(corvane_static STATIC $<TARGET_OBJECTS:corvane>)
set_target_properties(corvane_static PROPERTIES OUTPUT_NAME corvane)
install(TARGETS corvane_static ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
if(TARGET corvane_fetch)
  add_library(corvane_fetch_static STATIC $<TARGET_OBJECTS:corvane_fetch>)
  set_target_properties(corvane_fetch_static PROPERTIES OUTPUT_NAME corvane_fetch)
  install(TARGETS corvane_fetch_static ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
endif()
