# zentrik_add_version_dll(target [VERSION a.b.c.d]): a small DLL, target.dll
# in ${ZENTRIK_TEST_DLL_DIR}, for tests that compare or read file versions.
# With VERSION it carries a version resource (VERSIONINFO, compiled by
# windres) whose file and product version are a.b.c.d; without, it has none.
set(ZENTRIK_TEST_DLL_DIR ${CMAKE_BINARY_DIR}/testing/test_dlls/bin CACHE INTERNAL "")
set(ZENTRIK_VERSION_DLL_SOURCES ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

function(zentrik_add_version_dll target)
  cmake_parse_arguments(ARG "" "VERSION" "" ${ARGN})
  set(sources ${ZENTRIK_VERSION_DLL_SOURCES}/version_dll.c)
  if(DEFINED ARG_VERSION)
    if(NOT ARG_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
      message(FATAL_ERROR "zentrik_add_version_dll(${target}): VERSION must be four numbers a.b.c.d")
    endif()
    set(VERSION_TEXT ${ARG_VERSION})
    string(REPLACE "." "," VERSION_COMMAS ${ARG_VERSION})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${ZENTRIK_VERSION_DLL_SOURCES}/version.rc.in ${rc} @ONLY)
    list(APPEND sources ${rc})
  endif()
  add_library(${target} SHARED ${sources})
  set_target_properties(${target} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${ZENTRIK_TEST_DLL_DIR})
endfunction()
