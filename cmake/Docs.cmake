# The API reference (scripts/docs): Doxygen over exactly the headers that are
# installed, so it documents what a user of the package can include.
set(CORVANE_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
set(CORVANE_DOCS_HEADERS ${CORVANE_PUBLIC_HEADERS} include/corvane/corvane.h)
if(TARGET corvane_fetch)
  get_directory_property(CORVANE_DOCS_FETCH_HEADERS DIRECTORY fetch DEFINITION CORVANE_FETCH_PUBLIC_HEADERS)
  list(TRANSFORM CORVANE_DOCS_FETCH_HEADERS PREPEND fetch/)
  list(APPEND CORVANE_DOCS_HEADERS ${CORVANE_DOCS_FETCH_HEADERS})
endif()
list(FILTER CORVANE_DOCS_HEADERS INCLUDE REGEX "\\.h$")
set(CORVANE_DOCS_INPUT "")
foreach(header ${CORVANE_DOCS_HEADERS})
  string(APPEND CORVANE_DOCS_INPUT " \\\n    \"${PROJECT_SOURCE_DIR}/${header}\"")
endforeach()
string(APPEND CORVANE_DOCS_INPUT " \\\n    \"${PROJECT_BINARY_DIR}/generated/corvane/component/CorvaneVersion.h\"")
string(APPEND CORVANE_DOCS_INPUT " \\\n    \"${PROJECT_SOURCE_DIR}/docs/mainpage.md\"")
configure_file(docs/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)

find_program(DOXYGEN_EXECUTABLE doxygen)
if(DOXYGEN_EXECUTABLE)
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CORVANE_DOCS_OUTPUT}
    COMMAND ${DOXYGEN_EXECUTABLE} ${PROJECT_BINARY_DIR}/Doxyfile
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "API reference in ${CORVANE_DOCS_OUTPUT}/html"
    VERBATIM)
endif()
