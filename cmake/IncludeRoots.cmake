# Each library sees only its own folder and those of the libraries it is built on. A library's
# include root is a folder in the build tree holding one link per source folder it owns, so that
# an include keeps its spelling ("platform/...", "game/...") while a folder of a layer above is
# not there to be found: the compiler refuses `#include "game/..."` in the engine, whatever the
# brackets. The headers CMake writes for a library lie in a generated root of the library's own.
set(LF_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include-roots")

# The root named NAME, holding a link to each source folder in FOLDERS (relative to the source
# tree); sets LF_ROOT_<NAME> to its path.
function(lf_include_root name)
  set(root "${LF_INCLUDE_ROOTS}/${name}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${root}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  set(LF_ROOT_${name} "${root}" PARENT_SCOPE)
endfunction()
