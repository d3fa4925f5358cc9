# `cmake --install build --prefix P` and `cpack -G DEB`: the program folder
# under P/lib/ostrel (programs, libraries and the files they read, as the
# build's program folder holds them), the launcher P/bin/lanmoor, and the
# desktop entry that also registers the zwlive:// scheme, with its icon.
set(OSTREL_INSTALL_DIR lib/ostrel)

# The programs and libraries of the program folder: every target outside
# tests/ that the build puts there.
function(ostrel_program_folder_targets out)
    set(found "")
    set(folders ${CMAKE_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        if(folder MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)")
            continue()
        endif()
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "EXECUTABLE")
                get_target_property(where ${target} RUNTIME_OUTPUT_DIRECTORY)
            elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
                get_target_property(where ${target} LIBRARY_OUTPUT_DIRECTORY)
            else()
                continue()
            endif()
            if(NOT where OR where STREQUAL OSTREL_PROGRAM_DIR)
                list(APPEND found ${target})
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

ostrel_program_folder_targets(_ostrel_targets)
install(TARGETS ${_ostrel_targets}
    RUNTIME DESTINATION ${OSTREL_INSTALL_DIR}
    LIBRARY DESTINATION ${OSTREL_INSTALL_DIR})

# Everything else of the build's program folder, as it stands after the build
# (no run writes there); the libraries the tests load there stay behind.
set(_ostrel_skipped PATTERN "*.so" EXCLUDE)
foreach(target IN LISTS _ostrel_targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        get_target_property(name ${target} OUTPUT_NAME)
        if(NOT name)
            set(name ${target})
        endif()
        list(APPEND _ostrel_skipped PATTERN "${name}" EXCLUDE)
    endif()
endforeach()
install(DIRECTORY ${OSTREL_PROGRAM_DIR}/ DESTINATION ${OSTREL_INSTALL_DIR} USE_SOURCE_PERMISSIONS
    ${_ostrel_skipped})

install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/lanmoor DESTINATION bin)
install(FILES ${OSTREL_PROGRAM_DIR}/Skins/CorvixClient/Main/logo.png
    DESTINATION share/icons/hicolor/36x36/apps RENAME lanmoor.png)

# The desktop entry names the launcher by the prefix the install goes to
# (known only then); an install staged for a package (DESTDIR set, as cpack
# and distribution packaging do) also marks the program folder as the
# package manager's, so that the updater leaves the programs alone.
install(CODE "set(OSTREL_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
    set(OSTREL_STAGED_DIR \"${CMAKE_BINARY_DIR}/packaging\")
    set(OSTREL_INSTALL_DIR \"${OSTREL_INSTALL_DIR}\")")
install(CODE [[
    set(launcher "${CMAKE_INSTALL_PREFIX}/bin/lanmoor")
    if(NOT launcher MATCHES "^[A-Za-z0-9/._+-]+$")
        string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" launcher "${launcher}")
        set(launcher "\"${launcher}\"")
    endif()
    string(REPLACE "%" "%%" LAUNCHER "${launcher}")
    set(staged "${OSTREL_STAGED_DIR}")
    configure_file("${OSTREL_SOURCE_DIR}/packaging/lanmoor.desktop.in" "${staged}/lanmoor.desktop" @ONLY)
    file(INSTALL "${staged}/lanmoor.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
        file(WRITE "${staged}/packaged" "The package manager installs and updates these programs.\n")
        file(INSTALL "${staged}/packaged" DESTINATION "${CMAKE_INSTALL_PREFIX}/${OSTREL_INSTALL_DIR}")
    endif()
]])

# cpack -G DEB: the package "ostrel" installs under /usr; dpkg-shlibdeps finds
# the libraries the programs link, the rest is named here (the web engine's
# process, the window system's and media plugins, the fonts, the openers).
set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VENDOR "Ostrel")
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lanmoor, the community's video chat room client")
set(CPACK_PACKAGE_CONTACT "Ostrel developers <developers@ostrel.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${OSTREL_PROGRAM_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6webenginecore6-bin, qt6-qpa-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, libasound2-plugins, fonts-wqy-microhei, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils")
include(CPack)
