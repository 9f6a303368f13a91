# Libraries that are not the system's known DLLs are linked with delayed loading: the first
# call loads each through Zelto.exe's hook (app/delay_load_win32.cpp), from the system folder
# only, so a DLL of the same name planted beside the program is never loaded. With an ordinary
# import the loader would look in the program's folder first, before any code of ours runs.
# Only functions declared without dllimport can be delayed this way (their calls go through the
# delayed library's thunks); others are looked up at run time after loadSystemLibrary.
#
# zelto_delayed_import(<target> <dll> <import library>): an interface target to link instead of
# the import library. Data the import library also carries (DirectInput's formats) still links
# from it, after the delayed functions.
find_program(ZELTO_DLLTOOL i686-w64-mingw32-dlltool REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delayed)

function(zelto_delayed_import target dll import_name)
  find_file(ZELTO_IMPORT_${import_name} lib${import_name}.a PATHS ${CMAKE_FIND_ROOT_PATH}/lib NO_DEFAULT_PATH
            REQUIRED)
  set(import ${ZELTO_IMPORT_${import_name}})
  set(delayed ${CMAKE_BINARY_DIR}/delayed/lib${import_name}_delayed.a)
  add_custom_command(OUTPUT ${delayed}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${ZELTO_DLLTOOL}
            -DIMPORT_LIBRARY=${import} -DDLL=${dll} -DOUTPUT=${delayed}
            -P ${PROJECT_SOURCE_DIR}/cmake/delay_import.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/delay_import.cmake ${import}
    VERBATIM)
  add_custom_target(${target}_import DEPENDS ${delayed})
  add_library(${target} INTERFACE)
  add_dependencies(${target} ${target}_import)
  target_link_libraries(${target} INTERFACE ${delayed} ${import_name})
endfunction()

zelto_delayed_import(zelto_delayed_gdiplus gdiplus.dll gdiplus)
zelto_delayed_import(zelto_delayed_dinput8 dinput8.dll dinput8)
