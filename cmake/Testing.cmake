# GoogleTest is built from Debian's sources, so the same version serves the
# native build and both Windows targets.
enable_testing()
include(GoogleTest)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

if(CMAKE_CROSSCOMPILING AND WIN32)
  # Windows programs run under Wine, in a prefix of this build's own (never
  # the user's ~/.wine); the wrapper script sets the environment.  Both
  # builds start Wine through its 64-bit loader, not the "wine" wrapper:
  # once 32-bit Wine is installed (for the i686 scenarios) the wrapper picks
  # the 32-bit loader, emulated where the kernel runs no 32-bit code, which
  # makes every start slow or fail.  The 64-bit loader hands a 32-bit
  # program to the 32-bit one.
  find_program(WINE64_PROGRAM wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(WINE64_PROGRAM wine64 REQUIRED)
  set(WINE_PROGRAM ${WINE64_PROGRAM})
  find_program(WINESERVER_PROGRAM wineserver REQUIRED)
  set(ZENTRIK_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(ZENTRIK_QEMU_RESERVED_VA 0xffff0000)
  else()
    set(ZENTRIK_QEMU_RESERVED_VA none)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE
                 @ONLY)
  add_custom_command(
    OUTPUT ${ZENTRIK_WINE_PREFIX}/.test-settings-1
    COMMAND ${CMAKE_BINARY_DIR}/wine-run.sh --init
    COMMENT "Creating the Wine prefix for the Windows tests"
    VERBATIM)
endif()

if(CMAKE_CROSSCOMPILING AND WIN32 AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  # Every test program runs under Wine; the build creates the prefix.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
  add_custom_target(wineprefix ALL DEPENDS ${ZENTRIK_WINE_PREFIX}/.test-settings-1)
  set(ZENTRIK_RUNS_TESTS ON)
elseif(CMAKE_CROSSCOMPILING)
  # The i686 build's tests are the x86-64 build's: they are not run again.
  # A few scenarios of its real programs run under 32-bit Wine (make
  # test-i686, testing/i686), in a prefix made only for them.
  add_custom_target(i686_wineprefix DEPENDS ${ZENTRIK_WINE_PREFIX}/.test-settings-1)
  set(ZENTRIK_RUNS_TESTS OFF)
else()
  set(ZENTRIK_RUNS_TESTS ON)
endif()

# zentrik_add_test(name [SERIAL] SOURCES ... LIBS ...): a GoogleTest program
# whose cases CTest lists one by one.  Under Wine the listing happens at test
# time (the program cannot run while the build writes the test list).
# SERIAL: the cases run alone, e.g. because they read the screen.
# ENVIRONMENT VAR=value: one variable the cases run with (such as TZ, the
# time zone a Windows program sees under Wine).
function(zentrik_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "ENVIRONMENT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(TARGET wineprefix)
    add_dependencies(${name} wineprefix)
  endif()
  if(ZENTRIK_RUNS_TESTS)
    set(serial FALSE)
    if(ARG_SERIAL)
      set(serial TRUE)
    endif()
    set(environment)
    if(ARG_ENVIRONMENT)
      set(environment ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS "${ZENTRIK_TEST_LABEL}" RUN_SERIAL ${serial} ${environment})
  endif()
endfunction()

if(CMAKE_CROSSCOMPILING)
  set(ZENTRIK_TEST_LABEL windows)
else()
  set(ZENTRIK_TEST_LABEL native)
endif()

# zentrik_manifest(target name level description): embeds the application
# manifest (cmake/Program.manifest.in) in a Windows program as resource 24/1,
# asking to run `level` (asInvoker or requireAdministrator).
function(zentrik_manifest target name level description)
  set(ZENTRIK_MANIFEST_PROGRAM ${name})
  set(ZENTRIK_MANIFEST_LEVEL ${level})
  set(ZENTRIK_MANIFEST_DESCRIPTION ${description})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(ZENTRIK_MANIFEST_ARCHITECTURE amd64)
  else()
    set(ZENTRIK_MANIFEST_ARCHITECTURE x86)
  endif()
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/Program.manifest.in ${manifest}.in @ONLY)
  # The comments are for the reader of the template, not worth their bytes
  # in every program.
  file(READ ${manifest}.in text)
  string(REGEX REPLACE "[ ]*<!--[^>]*-->\n" "" text "${text}")
  file(GENERATE OUTPUT ${manifest} CONTENT "${text}")
  # 1 is CREATEPROCESS_MANIFEST_RESOURCE_ID, 24 RT_MANIFEST.
  # Written only when it changes: a new date on every configure would build
  # the resource and link the program again each time.
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc CONTENT "1 24 \"${manifest}\"\n" @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc PROPERTIES OBJECT_DEPENDS ${manifest})
endfunction()
