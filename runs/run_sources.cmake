# The runs' code (record, codec, the recording and playing platform table, the frame
# hash), shared by every build that records or plays runs: the desktop, the page and
# Windows. It is not the game's: game_sources.cmake stays as it is.
# quarvix_add_run_sources(TARGET) adds the sources and the generated build identity.
include(${CMAKE_CURRENT_LIST_DIR}/build_tag.cmake)
set(QUARVIX_RUN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/run_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/build_identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crc32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/base64url.cpp
  ${CMAKE_CURRENT_LIST_DIR}/range_coder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_packing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_bytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_hash.cpp
)
function(quarvix_add_run_sources target)
  target_sources(${target} PRIVATE ${QUARVIX_RUN_SOURCES})
  target_include_directories(${target} PRIVATE ${QUARVIX_RUN_GENERATED_DIR})
endfunction()
