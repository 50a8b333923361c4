# Build-time assets: hand-written SVG sprites rasterised to PNG, and sound recipes synthesised
# to WAV. Both land under ${LINEFALL_ASSET_DIR}; nothing binary is committed.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

file(GLOB LF_SPRITE_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/sprites/*.svg")
# Art with nothing finer than two pixels (gradients, soft light) looks the same drawn from half
# its density at any size, for a quarter of the memory: a full-screen background is 8 MB at 1x
# and 2 MB at half. These ship at half density only.
set(LF_SOFT_SPRITES bg_candy bg_default bg_mint bg_sky bg_sunset level_end_burst)
set(LF_SPRITE_OUTPUTS "")
foreach(svg IN LISTS LF_SPRITE_SOURCES)
  get_filename_component(name "${svg}" NAME_WE)
  # 100 SVG pixels are one world unit at the reference density (1x); 2x serves dense screens,
  # half density small windows (the default 540x960 one).
  set(png1 "${LINEFALL_ASSET_DIR}/sprites/${name}.png")
  set(png2 "${LINEFALL_ASSET_DIR}/sprites@2x/${name}.png")
  set(pnghalf "${LINEFALL_ASSET_DIR}/sprites@0.5x/${name}.png")
  if(name IN_LIST LF_SOFT_SPRITES)
    # A build folder from before the sprite turned soft would still hold, and draw, its 1x file.
    file(REMOVE "${png1}" "${png2}")
    add_custom_command(
      OUTPUT "${pnghalf}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${LINEFALL_ASSET_DIR}/sprites@0.5x"
      COMMAND "${RSVG_CONVERT}" -z 0.5 -o "${pnghalf}" "${svg}"
      DEPENDS "${svg}"
      COMMENT "Rasterising sprite ${name} (half density only)"
      VERBATIM)
    list(APPEND LF_SPRITE_OUTPUTS "${pnghalf}")
    continue()
  endif()
  add_custom_command(
    OUTPUT "${png1}" "${png2}" "${pnghalf}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${LINEFALL_ASSET_DIR}/sprites"
            "${LINEFALL_ASSET_DIR}/sprites@2x" "${LINEFALL_ASSET_DIR}/sprites@0.5x"
    COMMAND "${RSVG_CONVERT}" -z 1 -o "${png1}" "${svg}"
    COMMAND "${RSVG_CONVERT}" -z 2 -o "${png2}" "${svg}"
    COMMAND "${RSVG_CONVERT}" -z 0.5 -o "${pnghalf}" "${svg}"
    DEPENDS "${svg}"
    COMMENT "Rasterising sprite ${name}"
    VERBATIM)
  list(APPEND LF_SPRITE_OUTPUTS "${png1}" "${png2}" "${pnghalf}")
endforeach()

# Every picture's size in one index beside them (platform/render/SpriteIndex.h), written once
# the pictures are, so that the game does not open each picture to learn its size. The tool is
# made in tools/sprite_index, with the engine it reads the pictures with.
set(LF_SPRITE_INDEX "${LINEFALL_ASSET_DIR}/sprites.index")
add_custom_command(
  OUTPUT "${LF_SPRITE_INDEX}"
  COMMAND lf_sprite_index "${LINEFALL_ASSET_DIR}"
  DEPENDS ${LF_SPRITE_OUTPUTS} lf_sprite_index
  COMMENT "Indexing the sprites' sizes"
  VERBATIM)

file(GLOB LF_SYNTH_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/synth/*.cpp")
set(LF_SOUND_OUTPUTS "")
if(LF_SYNTH_SOURCES)
  add_executable(lf_synth ${LF_SYNTH_SOURCES})
  target_compile_options(lf_synth PRIVATE ${LINEFALL_WARNINGS})
  file(GLOB LF_SOUND_RECIPES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/sounds/*.recipe")
  foreach(recipe IN LISTS LF_SOUND_RECIPES)
    get_filename_component(name "${recipe}" NAME_WE)
    set(wav "${LINEFALL_ASSET_DIR}/sounds/${name}.wav")
    add_custom_command(
      OUTPUT "${wav}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${LINEFALL_ASSET_DIR}/sounds"
      COMMAND lf_synth "${recipe}" "${wav}"
      DEPENDS "${recipe}" lf_synth
      COMMENT "Synthesising sound ${name}"
      VERBATIM)
    list(APPEND LF_SOUND_OUTPUTS "${wav}")
  endforeach()
endif()

add_custom_target(linefall_assets ALL DEPENDS ${LF_SPRITE_OUTPUTS} "${LF_SPRITE_INDEX}"
                                               ${LF_SOUND_OUTPUTS})
