# Runs the skin art tool into OUT and compares what it writes with the
# committed skins in DATA: each skin's skin.xml byte for byte and its list
# of files (the bitmaps themselves depend on cairo's and the font's version).
#   cmake -DTOOL=<make_skin_art> -DDATA=<data folder> -DOUT=<scratch folder> -P CheckSkins.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
# The tool leaves cairo's font caches to the end of the process, as the
# plug-in does: the sanitizer build's leak checker is not asked about them.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 "${TOOL}" "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the skin art tool failed: ${status}")
endif()
file(GLOB skins RELATIVE "${OUT}" LIST_DIRECTORIES true "${OUT}/*")
if(NOT skins)
  message(FATAL_ERROR "the skin art tool wrote no skin")
endif()
set(stale "")
foreach(skin IN LISTS skins)
  file(GLOB written RELATIVE "${OUT}/${skin}" "${OUT}/${skin}/*")
  file(GLOB committed RELATIVE "${DATA}/${skin}" "${DATA}/${skin}/*")
  list(SORT written)
  list(SORT committed)
  if(NOT written STREQUAL committed)
    string(REPLACE ";" ", " written_text "${written}")
    string(REPLACE ";" ", " committed_text "${committed}")
    string(APPEND stale "${skin} holds ${committed_text}; the tool writes ${written_text}\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${skin}/skin.xml" "${DATA}/${skin}/skin.xml"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    string(APPEND stale "${skin}/skin.xml differs from what the tool writes\n")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "Stale factory skins (run bash tools/make-skin-art.sh):\n${stale}")
endif()
message(STATUS "factory skins current: ${skins}")
