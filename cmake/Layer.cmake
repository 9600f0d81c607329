# Headers are included with their layer's folder: #include "log/ResultLog.h". No target has the
# repository's root on its include path; instead each target that owns headers names its folder:
#
#     ulmarika_layer(<target> [<folder>...] [AS <name>])
#
# <folder> is relative to the repository's root and defaults to the folder of the calling
# CMakeLists.txt. The target gets an include root of its own in the build tree holding a link
# to each folder and nothing else, PUBLIC for a library, so a target sees its own layer and the
# layers of what it links. Including a layer that is not linked fails at the compiler.
#
# AS links the one folder under another name: the libraries of results/ keep their headers in
# a folder each (results/report, results/class, ...) and are all included as "results/...",
# so each library's root shows only its own headers, and a header included where its library
# is not linked is not found.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH ULMARIKA_SOURCE_ROOT)

function(ulmarika_layer target)
    cmake_parse_arguments(ARG "" "AS" "" ${ARGN})
    set(folders ${ARG_UNPARSED_ARGUMENTS})
    if(NOT folders)
        cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY "${ULMARIKA_SOURCE_ROOT}"
                   OUTPUT_VARIABLE folders)
    endif()
    list(LENGTH folders count)
    if(ARG_AS AND NOT count EQUAL 1)
        message(FATAL_ERROR "ulmarika_layer(${target}): AS names one folder")
    endif()
    set(root "${CMAKE_BINARY_DIR}/layers/${target}")
    foreach(folder IN LISTS folders)
        if(NOT IS_DIRECTORY "${ULMARIKA_SOURCE_ROOT}/${folder}")
            message(FATAL_ERROR "ulmarika_layer(${target}): no folder ${folder}")
        endif()
        set(name "${folder}")
        if(ARG_AS)
            set(name "${ARG_AS}")
        endif()
        cmake_path(GET name PARENT_PATH parent)
        file(MAKE_DIRECTORY "${root}/${parent}")
        file(CREATE_LINK "${ULMARIKA_SOURCE_ROOT}/${folder}" "${root}/${name}" SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "${root}")
    elseif(type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE "${root}")
    else()
        target_include_directories(${target} PUBLIC "${root}")
    endif()
endfunction()
