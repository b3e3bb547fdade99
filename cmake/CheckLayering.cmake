# The game is written against the runtime only: no source under game/ may include a header of
# SDL, OpenGL ES / EGL or Bullet. The engine libraries link those privately, and this check, run
# on every build of the game, names the file and line of any include that reaches past them.
#   cmake -DROOT=<folder> -P CheckLayering.cmake
file(GLOB_RECURSE sources "${ROOT}/*.h" "${ROOT}/*.hpp" "${ROOT}/*.cpp" "${ROOT}/*.cc")
set(forbidden "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[^>\"]*|GLES[0-9]*/[^>\"]*|GL/[^>\"]*|EGL/[^>\"]*|KHR/[^>\"]*|bullet/[^>\"]*|bt[A-Z][^>\"]*|LinearMath/[^>\"]*|BulletCollision/[^>\"]*|BulletDynamics/[^>\"]*)[>\"]")
set(failures 0)
foreach(source IN LISTS sources)
  file(READ "${source}" text)
  if(NOT text MATCHES "#[ \t]*include[ \t]*[<\"](SDL|GL|EGL|KHR|bullet|bt|LinearMath|Bullet)")
    continue()
  endif()
  # One list element per line: semicolons and brackets would split or join CMake list items.
  string(REGEX REPLACE "[;\\[\\]]" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${forbidden}")
      message(NOTICE "${source}:${number}: error: the game includes ${CMAKE_MATCH_1}; reach it through engine/ instead")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) under ${ROOT} cross the runtime's layer")
endif()
