# The Mac edition of the plug-in, built against GNUstep (TESSARINE_COCOA):
# the engine and its editor over the widget kit's Cocoa backend and the Mac
# platform body, behind the VST entry point, as one loadable module. Its
# factory data comes out of the bundle it is loaded from.
get_target_property(mac_engine_sources tessarine_engine SOURCES)
get_target_property(mac_editor_sources tessarine_editor SOURCES)
get_target_property(mac_engine_includes tessarine_engine INCLUDE_DIRECTORIES)
get_target_property(mac_editor_includes tessarine_editor INCLUDE_DIRECTORIES)
add_library(tessarine_mac MODULE vst/so.cpp ${mac_engine_sources} ${mac_editor_sources})
target_include_directories(tessarine_mac PRIVATE ${mac_engine_includes} ${mac_editor_includes})
target_link_libraries(tessarine_mac PRIVATE tessarine_preset_file tessarine_vst tessarine_gui_cocoa
  tessarine_platform_mac_build m)
set_target_properties(tessarine_mac PROPERTIES PREFIX "" OUTPUT_NAME tessarine
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/mac)
# GNUstep: its Objective-C runtime cannot unload classes, so the module
# stays loaded once a host closed it (a host that loads it again gets the
# same one), as Mac hosts keep a plug-in's bundle loaded.
target_link_options(tessarine_mac PRIVATE -Wl,--no-undefined -Wl,-z,nodelete)
