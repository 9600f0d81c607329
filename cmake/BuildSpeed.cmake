# What keeps the build short, given once to every target by what it links:
#
#     ulmarika_build_speed()   # at the end of the top-level CMakeLists.txt
#
# Precompiled headers: GoogleTest's and Qt's headers are much of the compile time of a small
# test's source. The test programs have one to four sources each, so a header of their own
# would be compiled as often as it saves: they share one per kind instead (REUSE_FROM the first
# program of the kind, which has the same flags). A library with several Qt sources gets its
# own.
#
# The tests' own sources (not the code under test, which keeps the build type's flags) get
# line tables only (-g1) instead of full debug information, half the compile time of an
# optimised test source: a failure or a crash still names file and line. For a debugger's look
# at a test's variables, configure with -DULMARIKA_TEST_DEBUG_INFO=ON.
option(ULMARIKA_TEST_DEBUG_INFO "Full debug information in the tests' own sources" OFF)

set(ULMARIKA_PCH_GTEST <gtest/gtest.h> <chrono> <filesystem> <fstream> <optional> <string>
    <vector>)
set(ULMARIKA_PCH_QTEST <QtTest> <QApplication> <QLabel> <QMessageBox> <QPushButton>
    <QRadioButton> <QTabWidget> <QWidget>)
set(ULMARIKA_PCH_QT <QApplication> <QEvent> <QLabel> <QMessageBox> <QPushButton> <QString>
    <QWidget>)

# A library with fewer sources than this compiles its Qt headers in less time than their own
# precompiled header takes.
set(ULMARIKA_PCH_QT_MIN_SOURCES 4)

function(ulmarika_collect_targets dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        ulmarika_collect_targets("${subdir}" more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# What a target is, by what it links: QTEST (a window test), GTEST (a GoogleTest program or the
# tests' support), QT (a library of several Qt sources), or "" for none of them.
function(ulmarika_target_kind target out)
    set(kind "")
    get_target_property(type ${target} TYPE)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    set(gtest_links GTest::gtest GTest::gtest_main gtest gtest_main ulmarika_test_support
        ulmarika_windows_test_support)
    set(qt_links Qt6::Widgets ulmarika_ui)
    if("Qt6::Test" IN_LIST links)
        set(kind QTEST)
    else()
        foreach(link IN LISTS gtest_links)
            if(link IN_LIST links)
                set(kind GTEST)
            endif()
        endforeach()
        if(NOT kind AND count GREATER_EQUAL ULMARIKA_PCH_QT_MIN_SOURCES)
            foreach(link IN LISTS qt_links)
                if(link IN_LIST links)
                    set(kind QT)
                endif()
            endforeach()
        endif()
    endif()
    set(${out} ${kind} PARENT_SCOPE)
endfunction()

function(ulmarika_build_speed)
    ulmarika_collect_targets("${PROJECT_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        ulmarika_target_kind(${target} kind)
        if(NOT kind)
            continue()
        endif()
        get_target_property(type ${target} TYPE)
        if(kind STREQUAL "QT")
            target_precompile_headers(${target} PRIVATE ${ULMARIKA_PCH_QT})
            continue()
        endif()
        if(NOT ULMARIKA_TEST_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
        endif()
        if(NOT DEFINED holder_${kind}_${type})
            set(holder_${kind}_${type} ${target})
            target_precompile_headers(${target} PRIVATE ${ULMARIKA_PCH_${kind}})
        else()
            target_precompile_headers(${target} REUSE_FROM ${holder_${kind}_${type}})
        endif()
    endforeach()
endfunction()
