# Checks the include structure of src/: the core never includes the GUI or a
# Qt GUI module, the geometry nothing but itself and the standard library, no
# folder reaches itself through the folders it includes, and no GUI file
# casts its way into the acquisition state. Run with -DSOURCE_DIR=<src>.
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)

set(faults "")
set(edges "")
set(folders "")
foreach(source IN LISTS sources)
    get_filename_component(from ${source} DIRECTORY)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include [\"<]")
    # The acquisition state is the thread's and Acquisition's: the window has
    # only its read-only view, and no cast or test door around it.
    if(from MATCHES "^gui")
        file(STRINGS ${SOURCE_DIR}/${source} escapes REGEX "const_cast|AcquisitionTestAccess")
        if(escapes)
            list(APPEND faults "${source}: writes around Acquisition into its state")
        endif()
    endif()
    foreach(line IN LISTS includes)
        if(from MATCHES "^core" AND line MATCHES "^#include (\"gui/|<Qt(Gui|Widgets|Svg)[/>])")
            list(APPEND faults "${source}: ${line}: the core includes no GUI")
        endif()
        # The geometry is plain C++: the standard library and itself.
        if(from STREQUAL "core/geometry" AND
           (line MATCHES "^#include <Q" OR (line MATCHES "^#include \"" AND NOT line MATCHES "^#include \"core/geometry/")))
            list(APPEND faults "${source}: ${line}: the geometry includes only itself and the standard library")
        endif()
        if(NOT from OR NOT line MATCHES "^#include \"(.+)/[^/]+\"")
            continue()
        endif()
        set(to ${CMAKE_MATCH_1})
        if(NOT to STREQUAL from)
            list(APPEND edges "${from}>${to}")
            list(APPEND folders ${from} ${to})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES edges)
list(REMOVE_DUPLICATES folders)

# Take away, round by round, the folders that include no folder still left;
# what cannot be taken away lies on a circle or leads into one.
set(changed TRUE)
while(changed)
    set(changed FALSE)
    foreach(folder IN LISTS folders)
        set(leaf TRUE)
        foreach(edge IN LISTS edges)
            if(edge MATCHES "^${folder}>(.+)$" AND CMAKE_MATCH_1 IN_LIST folders)
                set(leaf FALSE)
                break()
            endif()
        endforeach()
        if(leaf)
            list(REMOVE_ITEM folders ${folder})
            set(changed TRUE)
        endif()
    endforeach()
endwhile()
foreach(edge IN LISTS edges)
    if(edge MATCHES "^(.+)>(.+)$" AND CMAKE_MATCH_1 IN_LIST folders AND CMAKE_MATCH_2 IN_LIST folders)
        list(APPEND faults "${CMAKE_MATCH_1} includes ${CMAKE_MATCH_2}, on an include circle")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "no GUI in the core, no Qt in the geometry, no include circle between folders, no write into the acquisition state from the window")
