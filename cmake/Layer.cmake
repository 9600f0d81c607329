# Headers are included with their layer's folder: #include "log/ResultLog.h". No target has the
# repository's root on its include path; instead each target that owns headers names its folder:
#
#     ulmarika_layer(<target> [<folder>...])
#
# <folder> is relative to the repository's root and defaults to the folder of the calling
# CMakeLists.txt. The target gets an include root of its own in the build tree holding a link
# to each folder and nothing else, PUBLIC for a library, so a target sees its own layer and the
# layers of what it links. Including a layer that is not linked fails at the compiler.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH ULMARIKA_SOURCE_ROOT)

function(ulmarika_layer target)
    set(folders ${ARGN})
    if(NOT folders)
        cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY "${ULMARIKA_SOURCE_ROOT}"
                   OUTPUT_VARIABLE folders)
    endif()
    set(root "${CMAKE_BINARY_DIR}/layers/${target}")
    foreach(folder IN LISTS folders)
        if(NOT IS_DIRECTORY "${ULMARIKA_SOURCE_ROOT}/${folder}")
            message(FATAL_ERROR "ulmarika_layer(${target}): no folder ${folder}")
        endif()
        cmake_path(GET folder PARENT_PATH parent)
        file(MAKE_DIRECTORY "${root}/${parent}")
        file(CREATE_LINK "${ULMARIKA_SOURCE_ROOT}/${folder}" "${root}/${folder}" SYMBOLIC)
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
