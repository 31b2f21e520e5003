# The two Windows plug-in DLLs, built from the same sources as the Linux
# plug-in with the edition switch of engine/Edition.h:
#   tessarine_vst.dll      two outputs, reloads program 0 on every resume;
#   tessarine_vst_alt.dll  a third output with half the sum of left and
#                          right, keeps the program across suspend and resume.
# Both land in <build>/Tessarine/ beside the factory data, laid out as the
# folder a user unpacks into the host's VST folder: the DLL finds its data
# in its own folder because that folder's path holds the product's name.
set(TESSARINE_WIN_FOLDER ${PROJECT_BINARY_DIR}/Tessarine)

foreach(edition IN ITEMS vst:2 vst_alt:3)
  string(REPLACE ":" ";" pair ${edition})
  list(GET pair 0 name)
  list(GET pair 1 number)
  set(target tessarine_${name}_dll)
  add_library(${target} MODULE vst/dll.cpp vst/dll.def platform/win/DllMain.cpp engine/CPlectrane.cpp)
  target_compile_definitions(${target} PRIVATE TESSARINE_EDITION=${number})
  target_link_libraries(${target} PRIVATE tessarine_editor)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME tessarine_${name}
    LIBRARY_OUTPUT_DIRECTORY ${TESSARINE_WIN_FOLDER})
endforeach()

# The factory data: the data folder's files at the top, the presets in
# Presets/.
set(factory ${PROJECT_SOURCE_DIR}/resources/factory)
file(GLOB_RECURSE factory_files CONFIGURE_DEPENDS ${factory}/*)
set(stamp ${PROJECT_BINARY_DIR}/factory-folder.stamp)
add_custom_command(OUTPUT ${stamp}
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${factory}/Kestrune Data/Tessarine" ${TESSARINE_WIN_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${factory}/Presets/Tessarine" ${TESSARINE_WIN_FOLDER}/Presets
  COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
  DEPENDS ${factory_files}
  COMMENT "Laying out the Tessarine folder"
  VERBATIM)
add_custom_target(tessarine_win_folder ALL DEPENDS ${stamp})
