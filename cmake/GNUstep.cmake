# GNUstep for the Cocoa body of the Mac services (TESSARINE_COCOA): its
# Foundation and AppKit compiled with clang as Objective-C++. Debian's
# GNUstep is built on GCC's Objective-C runtime, whose headers and libobjc
# lie in GCC's own folders.
find_program(TESSARINE_GNUSTEP_CONFIG gnustep-config REQUIRED)
find_program(TESSARINE_GCC gcc REQUIRED)

execute_process(COMMAND ${TESSARINE_GNUSTEP_CONFIG} --objc-flags
  OUTPUT_VARIABLE gnustep_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${TESSARINE_GNUSTEP_CONFIG} --gui-libs
  OUTPUT_VARIABLE gnustep_libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${TESSARINE_GCC} -print-file-name=include
  OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${TESSARINE_GCC} -print-file-name=libobjc.so
  OUTPUT_VARIABLE gcc_libobjc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS ${gcc_include}/objc/objc.h OR NOT EXISTS ${gcc_libobjc})
  message(FATAL_ERROR "GCC's Objective-C runtime (headers and libobjc.so) was not found")
endif()

# The build's own settings (optimisation, warnings, dependency files) stay.
separate_arguments(gnustep_flags UNIX_COMMAND "${gnustep_flags}")
list(FILTER gnustep_flags EXCLUDE REGEX "^(-MMD|-MP|-g|-O[0-9s]?|-Wall|-I\\.)$")
separate_arguments(gnustep_libs UNIX_COMMAND "${gnustep_libs}")

add_library(tessarine_gnustep INTERFACE)
target_compile_options(tessarine_gnustep INTERFACE
  $<$<COMPILE_LANGUAGE:OBJCXX>:-fobjc-runtime=gcc ${gnustep_flags} -idirafter ${gcc_include}>)
get_filename_component(gcc_libdir ${gcc_libobjc} DIRECTORY)
target_link_options(tessarine_gnustep INTERFACE -L${gcc_libdir})
target_link_libraries(tessarine_gnustep INTERFACE ${gnustep_libs})
