# cmake -P script: a delay-load import library for one system DLL, made from the toolchain's own
# import library of that DLL (its exported names) with dlltool.
#   NM, DLLTOOL      the toolchain's tools
#   IMPORT_LIBRARY   the toolchain's import library (libgdiplus.a)
#   DLL              the DLL's file name (gdiplus.dll)
#   OUTPUT           the delay-load import library to write
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${IMPORT_LIBRARY}")
endif()
# Functions appear as "00000000 T _Name@N" (stdcall, with the leading underscore of i686).
string(REGEX MATCHALL "[0-9a-f]+ T _[A-Za-z0-9_]+@[0-9]+" functions "${symbols}")
set(def "LIBRARY ${DLL}\nEXPORTS\n")
foreach(line ${functions})
  string(REGEX REPLACE "^[0-9a-f]+ T _" "" name "${line}")
  string(APPEND def "${name}\n")
endforeach()
set(def_file ${OUTPUT}.def)
file(WRITE ${def_file} "${def}")
execute_process(COMMAND ${DLLTOOL} --kill-at --input-def ${def_file} --dllname ${DLL}
                        --output-delaylib ${OUTPUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUTPUT}")
endif()
