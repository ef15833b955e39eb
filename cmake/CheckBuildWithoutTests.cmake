# Configures the project with the tests switched off into a folder of its own
# and builds the libraries whose folders also declare tests: a build for
# installing must never need the test frameworks or the test helpers.
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... [-DGENERATOR=...] [-DMAKE_PROGRAM=...]
#         [-DBUILD_TYPE=...] [-DLAUNCHER=...] -P CheckBuildWithoutTests.cmake
# The folder is configured once and then built as any build folder is: its
# build configures itself again when a CMakeLists.txt or a cmake/ file has
# changed. A check that fails removes the folder, so that the next one starts
# afresh and finds the fault again until it is mended.
foreach(required SOURCE_DIR BINARY_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

# Runs a step quietly; on failure shows what it said and fails the check.
function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result)
    file(REMOVE_RECURSE "${BINARY_DIR}")
    message(FATAL_ERROR "${output}\n${what} with the tests switched off failed: ${result}")
  endif()
endfunction()

if(NOT EXISTS "${BINARY_DIR}/CMakeCache.txt")
  set(options -DKWL_BUILD_TESTS=OFF)
  if(GENERATOR)
    list(APPEND options -G "${GENERATOR}")
  endif()
  if(MAKE_PROGRAM)
    list(APPEND options "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
  endif()
  if(BUILD_TYPE)
    list(APPEND options "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
  endif()
  if(LAUNCHER)
    list(APPEND options "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
  endif()
  file(REMOVE_RECURSE "${BINARY_DIR}")
  run_step("Configuring" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BINARY_DIR}" ${options})
endif()

run_step("Building" "${CMAKE_COMMAND}" --build "${BINARY_DIR}" --target Shareguard qzXmlUtility -j 2)

# Nothing of the tests was declared.
file(GLOB_RECURSE test_files "${BINARY_DIR}/CTestTestfile.cmake")
if(test_files)
  file(REMOVE_RECURSE "${BINARY_DIR}")
  message(FATAL_ERROR "Tests were declared although switched off: ${test_files}")
endif()
