# zentrik_delay_imports(TARGET DLL FUNCTION... [DLL FUNCTION...]): the
# program calls these functions through delay-import stubs, so each DLL is
# loaded at its first call instead of at the start.  A DLL is a word ending
# in ".dll".  The stubs of every function listed are linked whole, so no
# ordinary import of a listed function is taken from the toolchain's
# libraries.  delay-imports/TARGET.list beside the program lists "dll
# function" for the import-table check, and the test
# TARGET_delay_import_pointers checks that every function's import pointer
# starts at its stub.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(zentrik_delay_imports target)
  set(dll "")
  set(functions "")
  set(libraries "")
  set(lists "")
  set(keeps "")
  set(arguments ${ARGN} "end.dll")
  foreach(word IN LISTS arguments)
    if(word MATCHES "\\.dll$")
      if(dll)
        string(REGEX REPLACE "\\.dll$" "" stem "${dll}")
        set(out ${CMAKE_CURRENT_BINARY_DIR}/delay-imports/${target}-${stem})
        find_library(import_library_${stem} NAMES ${stem} REQUIRED)
        add_custom_command(
          OUTPUT ${out}.a ${out}.list ${out}.keep
          COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/delay-imports
          COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/delay_import_lib.py ${CMAKE_DLLTOOL} ${CMAKE_NM}
                  ${import_library_${stem}} ${dll} ${out}.a ${out}.list ${out}.keep ${functions}
          DEPENDS ${CMAKE_SOURCE_DIR}/cmake/delay_import_lib.py
          COMMENT "Delay-import stubs of ${dll} for ${target}"
          VERBATIM)
        list(APPEND libraries ${out}.a)
        list(APPEND lists ${out}.list)
        list(APPEND keeps ${out}.keep)
      endif()
      set(dll "${word}")
      set(functions "")
    else()
      list(APPEND functions ${word})
    endif()
  endforeach()
  # All of them in one list beside the program's own folder, for the check.
  set(all ${CMAKE_CURRENT_BINARY_DIR}/delay-imports/${target}.list)
  add_custom_command(
    OUTPUT ${all}
    COMMAND Python3::Interpreter -c "import sys; open(sys.argv[1], 'w').write(''.join(open(f).read() for f in sys.argv[2:]))"
            ${all} ${lists}
    DEPENDS ${lists}
    VERBATIM)
  add_custom_target(${target}_delay_imports DEPENDS ${libraries} ${lists} ${keeps} ${all})
  add_dependencies(${target} ${target}_delay_imports)
  list(JOIN libraries " " joined)
  target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive ${joined} -Wl,--no-whole-archive")
  # The stubs are named by nothing but the import pointers' first values:
  # keep them through the removal of unused sections.
  foreach(keep IN LISTS keeps)
    target_link_options(${target} PRIVATE "-Wl,@${keep}")
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${libraries} ${keeps})
  # Each function's import pointer must start at its stub.
  add_test(NAME ${target}_delay_import_pointers
           COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/testing/check_delay_imports.py ${CMAKE_OBJDUMP} ${CMAKE_NM}
                   $<TARGET_FILE:${target}> ${all})
endfunction()
