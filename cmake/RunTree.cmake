# The ready-to-run tree: every relative path the programs use (../Release,
# ../dataTarnel, ../data) holds inside it.
set(TARNEL_TREE ${CMAKE_BINARY_DIR}/tree)

# Puts a target's output into one folder of the tree, e.g. tarnel_place(Tarnel Release).
function(tarnel_place target folder)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TARNEL_TREE}/${folder}
    LIBRARY_OUTPUT_DIRECTORY ${TARNEL_TREE}/${folder})
endfunction()
