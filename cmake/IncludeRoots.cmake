# kwad_include_root(TARGET FOLDER): TARGET's headers are included as
# "FOLDER/name.h" from a folder of the build that holds FOLDER alone, so a
# library and those that link it see only the folders they depend on, and an
# include that crosses an arrow the wrong way fails to build.
function(kwad_include_root target folder)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
