# Common compile settings for every Zelto target.

add_library(zelto_options INTERFACE)
target_compile_options(zelto_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
target_include_directories(zelto_options INTERFACE ${PROJECT_SOURCE_DIR})

if(ZELTO_WINDOWS)
  # 32-bit Unicode Win32, nothing beyond the platform's own DLLs at run time.
  target_compile_definitions(zelto_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                             _WIN32_WINNT=0x0601 WINVER=0x0601)
  target_link_options(zelto_options INTERFACE -static -static-libgcc -static-libstdc++)
elseif(ZELTO_SANITIZE)
  target_compile_options(zelto_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                         -fno-omit-frame-pointer)
  target_link_options(zelto_options INTERFACE -fsanitize=address,undefined)
endif()

# The fuzz build instruments the libraries too, so that coverage guides the fuzzers into them.
if(ZELTO_FUZZ AND NOT ZELTO_WINDOWS)
  target_compile_options(zelto_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                         -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(zelto_options INTERFACE -fsanitize=address,undefined)
endif()

if(ZELTO_WINDOWS)
  include(ZeltoDelayedImports)
endif()

if(ZELTO_FAULT_INJECTION)
  target_compile_definitions(zelto_options INTERFACE ZELTO_FAULT_INJECTION=1)
endif()

# zelto_library(name SOURCES ... [WIN32_SOURCES ...] [DEPS ...])
# A subsystem library: portable sources build everywhere, Win32 adapters only in the Windows build.
function(zelto_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;WIN32_SOURCES;DEPS;WIN32_LIBS" ${ARGN})
  set(srcs ${ARG_SOURCES})
  if(ZELTO_WINDOWS)
    list(APPEND srcs ${ARG_WIN32_SOURCES})
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC zelto_options ${ARG_DEPS})
    if(ZELTO_WINDOWS AND ARG_WIN32_LIBS)
      target_link_libraries(${name} PUBLIC ${ARG_WIN32_LIBS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE zelto_options ${ARG_DEPS})
  endif()
endfunction()
