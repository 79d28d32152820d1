# The per-layer link check: for a layer's static library, a program that links every object of
# the library (whole archive) and, for what those objects need, only the libraries the layer links:
# the layers below it. A call from the layer into a layer above it, even from code nothing calls
# yet, is then an undefined reference and the build stops at that program
# ("<layer>_links"). The include check (scripts/check-includes) holds the headers to the same
# direction; this holds the symbols, which an include written any way at all cannot get round.
# The programs do nothing when run; each is a CTest test too, so the suite lists them.
# Used by the top-level CMakeLists.txt and by tests/tools/LayerLinks_test.cpp on a scratch project.
function(ironmoor_layer_links layer)
  get_target_property(type ${layer} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    return()  # an interface layer has no objects of its own to check
  endif()
  set(main "${CMAKE_BINARY_DIR}/layer-links/main.cpp")
  if(NOT EXISTS "${main}")
    file(WRITE "${main}" "int main() { return 0; }\n")
  endif()
  add_executable(${layer}_links "${main}")
  target_link_libraries(${layer}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  set_target_properties(${layer}_links PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/layer-links")
  add_test(NAME LayerLinks.${layer} COMMAND ${layer}_links)
endfunction()
