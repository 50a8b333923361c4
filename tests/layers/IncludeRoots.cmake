# Each library's include folders find its own headers and those of the libraries below it, and
# not one header of a layer above (nor, for the game, of a library the engine keeps to itself):
# the preprocessor is run on a file that includes one header, with exactly the include flags the
# library's sources are built with.
#   cmake -DCXX=<compiler> -DCASES=<file> -DWORK=<scratch folder> -P IncludeRoots.cmake
# CASES sets, for each LIBRARY in LIBRARIES, <LIBRARY>_DIRS (its include folders),
# <LIBRARY>_SEES (headers it must find) and <LIBRARY>_BARRED (headers it must not).

include("${CASES}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")

foreach(library IN LISTS LIBRARIES)
  set(flags "")
  foreach(dir IN LISTS ${library}_DIRS)
    list(APPEND flags "-I${dir}")
  endforeach()
  foreach(expect IN ITEMS SEES BARRED)
    foreach(header IN LISTS ${library}_${expect})
      string(MAKE_C_IDENTIFIER "${library}_${header}" probe)
      set(probe "${WORK}/${probe}.cpp")
      file(WRITE "${probe}" "#include \"${header}\"\n")
      execute_process(COMMAND "${CXX}" -std=c++20 -E -o /dev/null ${flags} "${probe}"
        RESULT_VARIABLE status ERROR_VARIABLE errors)
      string(REGEX REPLACE "[.+]" "\\\\\\0" pattern "${header}")
      string(REGEX MATCH "${pattern}: No such file or directory|'${pattern}' file not found" missing
        "${errors}")
      if(expect STREQUAL "SEES" AND NOT status EQUAL 0)
        string(APPEND failures "${library} cannot read ${header}, which it may:\n${errors}\n")
      elseif(expect STREQUAL "BARRED" AND status EQUAL 0)
        string(APPEND failures "${library} can read ${header}, which it may not\n")
      elseif(expect STREQUAL "BARRED" AND NOT missing)
        string(APPEND failures "${library} fails on ${header} for another reason than not finding it:\n${errors}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
