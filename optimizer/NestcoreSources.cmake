# The library's sources: every .cpp and .h under <folder>/src, at any depth.
# Any other file there (a .cc, an .inc, ...) would be neither compiled nor
# read by the guards of the check mode's stops, so it stops the build; a
# README.md is the one other kind a folder may hold.
#   nestcore_sources(<folder> <out-var>)
function(nestcore_sources folder out)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(depends "")
  else()
    set(depends CONFIGURE_DEPENDS)
  endif()
  file(GLOB_RECURSE all ${depends} LIST_DIRECTORIES false "${folder}/src/*")
  set(sources "")
  foreach(path IN LISTS all)
    if(path MATCHES "\\.(cpp|h)$")
      list(APPEND sources "${path}")
    elseif(NOT path MATCHES "/README\\.md$")
      file(RELATIVE_PATH rel "${folder}" "${path}")
      message(FATAL_ERROR "${rel}: only .cpp and .h files (and a README.md) stand under src/; this one would be neither built nor checked")
    endif()
  endforeach()
  set(${out} "${sources}" PARENT_SCOPE)
endfunction()
