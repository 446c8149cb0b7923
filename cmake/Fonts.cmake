# Fonts of the interface come from the Debian font packages that scripts/install-deps.sh installs and
# are copied into the packaged tree's Font/ folder, where texts find them by resource path.
set(UMBRA_FONT_FILES
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf      # fonts-dejavu-core: Latin, the default
  /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf  # fonts-noto-core: Latin
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)      # fonts-wqy-microhei: Chinese with Latin
foreach(font ${UMBRA_FONT_FILES})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Font ${font} is missing; run scripts/install-deps.sh")
  endif()
endforeach()
add_custom_command(TARGET umbra_assets POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${UMBRA_ASSET_DIR}/Font
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${UMBRA_FONT_FILES} ${UMBRA_ASSET_DIR}/Font
  COMMENT "Copying fonts into the packaged resource tree")
