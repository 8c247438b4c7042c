# What every target of the project shares, and the helpers that make libraries.

# Warnings, warnings as errors, sanitizers and Qt without its keyword macros (Q_SIGNALS, Q_SLOTS,
# Q_EMIT instead), for every target: each links this privately.
add_library(ptl_build_options INTERFACE)
target_compile_options(ptl_build_options INTERFACE -Wall -Wextra $<$<BOOL:${PTL_WERROR}>:-Werror>)
target_compile_definitions(ptl_build_options INTERFACE QT_NO_KEYWORDS)
if(PTL_SANITIZE)
  target_compile_options(ptl_build_options INTERFACE
                         -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(ptl_build_options INTERFACE -fsanitize=address,undefined)
  # The sanitizers' data and the debug information make each test program a few hundred MB: the
  # debug sections are compressed and the relative relocations packed, which takes about 40 % off
  # the checked tree (the disk a clean build needs) and changes nothing at run time.
  target_compile_options(ptl_build_options INTERFACE -gz)
  target_link_options(ptl_build_options INTERFACE -gz -Wl,-z,pack-relative-relocs)
endif()
if(PTL_FUZZ)
  target_compile_options(ptl_build_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
# The hardening Debian builds its packages with, for every tree the sanitizers leave alone:
# fortified string and memory calls (they need the optimizer, so not in a Debug tree), stack
# protectors, read-only relocations bound at start, position-independent executables.
if(NOT PTL_SANITIZE AND NOT PTL_FUZZ)
  target_compile_options(ptl_build_options INTERFACE
                         $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>
                         -fstack-protector-strong -Wformat -Werror=format-security)
  target_link_options(ptl_build_options INTERFACE -Wl,-z,relro -Wl,-z,now)
  include(CheckPIESupported)
  check_pie_supported()
endif()
# Source names (__FILE__, debug information) relative to the repository, so no binary holds the
# folder it was built in; generated sources are named below "build".
target_compile_options(ptl_build_options INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                       -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/)

# ptl_add_library(<name> [SHARED|MODULE] [MODEL_LEVEL] SOURCES <files...> [PUBLIC <links...>]
#                 [PRIVATE <links...>]): the library <name> (static unless SHARED or MODULE is given)
# from the sources listed (relative to the calling folder), with the project's folder as its public
# include folder and the links given. A model-level library links Qt Core and Gui only: a Qt
# Widgets header in it fails to compile, and linking Qt Widgets fails the configuration.
function(ptl_add_library name)
  cmake_parse_arguments(arg "SHARED;MODULE;MODEL_LEVEL" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "ptl_add_library(${name}): no SOURCES")
  endif()
  set(type STATIC)
  if(arg_SHARED)
    set(type SHARED)
  elseif(arg_MODULE)
    set(type MODULE)
  endif()
  add_library(${name} ${type} ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE} ptl_build_options)
  if(arg_MODEL_LEVEL)
    target_include_directories(${name} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/no_widgets)
    # Checked once every library is declared, so that later links count too.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL ptl_check_model_level ${name})")
  endif()
endfunction()

# Refuses a model-level library that links Qt Widgets, also through the libraries it links.
function(ptl_check_model_level name)
  set(pending ${name})
  set(seen)
  while(pending)
    list(POP_FRONT pending target)
    if(target IN_LIST seen OR NOT TARGET ${target})
      continue()
    endif()
    list(APPEND seen ${target})
    if(target STREQUAL "Qt6::Widgets")
      message(FATAL_ERROR "${name} is a model-level library but links Qt Widgets")
    endif()
    get_target_property(type ${target} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      list(APPEND pending ${link})
    endforeach()
  endwhile()
endfunction()
