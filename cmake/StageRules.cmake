# The stage rules (battle/Stage*.h, battle/TankReachability.h): the map's fixed places, its layers,
# the layout validator and the map file. They are part of the battle layer, but free of the engine,
# so the stage tools (tools/mapgen) link them without the game. Included by the top-level project
# and by tools/mapgen built on its own; the battle library leaves these files to this one.
if(NOT TARGET ironmoor_stagerules)
  get_filename_component(IRONMOOR_STAGERULES_SRC "${CMAKE_CURRENT_LIST_DIR}/../src" ABSOLUTE)
  set(IRONMOOR_STAGERULES_SOURCES)
  foreach(name StageMap StageFault TankReachability StageValidator StageDocument StageCode StageEditor)
    list(APPEND IRONMOOR_STAGERULES_SOURCES "${IRONMOOR_STAGERULES_SRC}/battle/${name}.cpp")
  endforeach()
  add_library(ironmoor_stagerules STATIC ${IRONMOOR_STAGERULES_SOURCES})
  target_include_directories(ironmoor_stagerules PUBLIC "${IRONMOOR_STAGERULES_SRC}")
  target_compile_features(ironmoor_stagerules PUBLIC cxx_std_20)
  target_link_libraries(ironmoor_stagerules PUBLIC nlohmann_json::nlohmann_json)
endif()

# The wave table (combat/MapConfig.cpp): plain text, free of the engine, so the stage generator
# keys each stage's shelter to the strength of its wave row from the table the battle plays.
if(NOT TARGET ironmoor_wavetable)
  get_filename_component(IRONMOOR_WAVETABLE_SRC "${CMAKE_CURRENT_LIST_DIR}/../src" ABSOLUTE)
  set(IRONMOOR_WAVETABLE_SOURCES "${IRONMOOR_WAVETABLE_SRC}/combat/MapConfig.cpp")
  add_library(ironmoor_wavetable STATIC ${IRONMOOR_WAVETABLE_SOURCES})
  target_include_directories(ironmoor_wavetable PUBLIC "${IRONMOOR_WAVETABLE_SRC}")
  target_compile_features(ironmoor_wavetable PUBLIC cxx_std_20)
endif()
