# The game's own sources, shared by the desktop build and the browser build (web/).
set(QUARVIX_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/shell/platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/checked_bmp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/shell_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/main_loop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell/title.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/ship.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/enemies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/collisions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/explosion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/load_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/play_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/starfield.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display/hud.cpp
)
