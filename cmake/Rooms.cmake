# A room is a folder of headers that only the libraries linking its target can include: each
# target gets an include folder of its own in the build tree, holding links to its folders'
# headers under their paths ("logconv/files/LineFile.h"), and never the source tree itself. An
# include of a room that is not on the link line is then a build error, not a quiet arrow
# against the floors.
function(quillbeck_room target)
  set(root ${PROJECT_BINARY_DIR}/rooms/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${ARGN})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
