# Copies the bundled fonts (prepared by scripts/setup, never committed) into the run folder.
set(VELMORA_FONT_SOURCE "${CMAKE_SOURCE_DIR}/assets/fonts")
set(VELMORA_FONT_TARGET "${VELMORA_DATA_DIR_OUT}/assets/fonts")
file(GLOB VELMORA_FONT_FILES CONFIGURE_DEPENDS "${VELMORA_FONT_SOURCE}/*.ttf")
# Without them the program draws in fallback faces and the view tests compare against the wrong
# glyphs, so a tree without them is not built at all.
set(missing_fonts "")
foreach(face IN ITEMS JetBrainsMono IBMPlexMono)
  foreach(weight IN ITEMS Regular Medium SemiBold Bold)
    if(NOT EXISTS "${VELMORA_FONT_SOURCE}/${face}-${weight}.ttf")
      list(APPEND missing_fonts "${face}-${weight}.ttf")
    endif()
  endforeach()
endforeach()
if(NOT EXISTS "${VELMORA_FONT_SOURCE}/lucide.ttf")
  list(APPEND missing_fonts "lucide.ttf")
endif()
if(missing_fonts)
  list(JOIN missing_fonts ", " missing_text)
  message(FATAL_ERROR "assets/fonts lacks ${missing_text}: run scripts/setup first")
endif()
set(copied_fonts "")
foreach(font IN LISTS VELMORA_FONT_FILES)
  get_filename_component(font_name "${font}" NAME)
  add_custom_command(OUTPUT "${VELMORA_FONT_TARGET}/${font_name}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${VELMORA_FONT_TARGET}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${font}" "${VELMORA_FONT_TARGET}/${font_name}"
    DEPENDS "${font}" VERBATIM)
  list(APPEND copied_fonts "${VELMORA_FONT_TARGET}/${font_name}")
endforeach()
add_custom_target(velmora_assets ALL DEPENDS ${copied_fonts})

# The program's own pictures (committed under assets/, unlike the fonts).
file(GLOB VELMORA_PICTURE_FILES CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/assets" "${CMAKE_SOURCE_DIR}/assets/empty/*.png")
set(copied_pictures "")
foreach(picture IN LISTS VELMORA_PICTURE_FILES)
  get_filename_component(picture_dir "${VELMORA_DATA_DIR_OUT}/assets/${picture}" DIRECTORY)
  add_custom_command(OUTPUT "${VELMORA_DATA_DIR_OUT}/assets/${picture}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${picture_dir}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/assets/${picture}"
            "${VELMORA_DATA_DIR_OUT}/assets/${picture}"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/${picture}" VERBATIM)
  list(APPEND copied_pictures "${VELMORA_DATA_DIR_OUT}/assets/${picture}")
endforeach()
add_custom_target(velmora_pictures ALL DEPENDS ${copied_pictures})
