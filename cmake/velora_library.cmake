# velora_expose(<target> <PUBLIC|INTERFACE> <folder> [<entries>...])
#
# Gives <target> and its users an include folder of its own in the build tree that holds only
# <folder> (relative to the repository's root: the folder of the calling CMakeLists.txt), or,
# with entries, only those files and subfolders of it. Headers are included as
# "<folder>/<file>.h". A target therefore sees the folders of what it links and nothing else:
# an include of a layer it does not link finds no file, and the build fails.
function(velora_expose target scope folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  if(ARGN)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(entry IN LISTS ARGN)
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${entry} ${root}/${folder}/${entry} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# velora_library(<name> <folder> [LINKS <targets>...] [EXPOSE <entries>...])
#
# A static library made of one folder, seen by its users through velora_expose. Its sources
# are added by the folder's own CMakeLists.txt and those of its subfolders, each listing its
# files.
function(velora_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LINKS;EXPOSE")
  add_library(${name} STATIC)
  velora_expose(${name} PUBLIC ${folder} ${arg_EXPOSE})
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
endfunction()
