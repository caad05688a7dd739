# The build's identity for runs, computed when CMake configures: the game's version
# from the top CMakeLists.txt, and a tag hashed over every file that decides how a
# run plays (the game's sources and headers, the shared port code, the pictures).
# Every platform's build of one tree reads the same files and gets the same tag; a
# changed file configures anew.
get_filename_component(quarvix_run_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(READ ${quarvix_run_root}/CMakeLists.txt quarvix_run_top)
string(REGEX MATCH "project\\(quarvix VERSION ([0-9A-Za-z.+~-]+)" quarvix_run_match
       "${quarvix_run_top}")
set(QUARVIX_RUN_VERSION ${CMAKE_MATCH_1})

file(GLOB quarvix_run_files CONFIGURE_DEPENDS RELATIVE ${quarvix_run_root}
     ${quarvix_run_root}/shell/*.cpp ${quarvix_run_root}/shell/*.h
     ${quarvix_run_root}/shell/picture_check/*.cpp ${quarvix_run_root}/shell/picture_check/*.h
     ${quarvix_run_root}/play/*.cpp ${quarvix_run_root}/play/*.h
     ${quarvix_run_root}/display/*.cpp ${quarvix_run_root}/display/*.h
     ${quarvix_run_root}/ports_shared/*.cpp ${quarvix_run_root}/images/*.bmp)
list(SORT quarvix_run_files)
set(quarvix_run_sums "")
foreach(file ${quarvix_run_files})
  file(SHA256 ${quarvix_run_root}/${file} sum)
  string(APPEND quarvix_run_sums "${file} ${sum}\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quarvix_run_root}/${file})
endforeach()
string(SHA256 quarvix_run_sum "${quarvix_run_sums}")
string(SUBSTRING ${quarvix_run_sum} 0 16 QUARVIX_RUN_TAG)

set(QUARVIX_RUN_GENERATED_DIR ${CMAKE_BINARY_DIR}/runs_generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_identity_values.h.in
               ${QUARVIX_RUN_GENERATED_DIR}/build_identity_values.h @ONLY)
