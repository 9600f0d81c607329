# libxlsxwriter (Debian: libxlsxwriter-dev; for Windows a static build over MinGW's zlib,
# scripts/build-xlsxwriter-mingw). Gives Xlsxwriter_FOUND and the target Xlsxwriter::xlsxwriter.
find_path(XLSXWRITER_INCLUDE_DIR xlsxwriter.h)
find_library(XLSXWRITER_LIBRARY xlsxwriter)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Xlsxwriter REQUIRED_VARS XLSXWRITER_LIBRARY XLSXWRITER_INCLUDE_DIR)

if(Xlsxwriter_FOUND AND NOT TARGET Xlsxwriter::xlsxwriter)
    add_library(Xlsxwriter::xlsxwriter UNKNOWN IMPORTED)
    set_target_properties(Xlsxwriter::xlsxwriter PROPERTIES
        IMPORTED_LOCATION "${XLSXWRITER_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${XLSXWRITER_INCLUDE_DIR}")
    # For Windows it is a static library over MinGW's zlib, which is linked in whole too: the
    # teacher's programs run as they are, with no zlib1.dll beside them.
    if(WIN32)
        find_library(XLSXWRITER_ZLIB_STATIC NAMES libz.a REQUIRED)
        set_property(TARGET Xlsxwriter::xlsxwriter APPEND PROPERTY
            INTERFACE_LINK_LIBRARIES ${XLSXWRITER_ZLIB_STATIC})
    endif()
endif()
