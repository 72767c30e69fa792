# Installation as a desktop program (GNUInstallDirs, so CMAKE_INSTALL_PREFIX and DESTDIR hold) and
# the Debian package built from it by CPack.
include(GNUInstallDirs)

set(BRIVANE_APP_ID com.varnelstudio.Brivane)
# The date of this release, written into the manual pages and the AppStream release entry.
set(RELEASE_DATE 2026-12-13)

install(TARGETS brivane brivanectl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(WIN32)
    return() # the rest is the Linux desktop's; Windows gets the zip of scripts/build-windows.sh
endif()

set(data ${CMAKE_SOURCE_DIR}/data)
set(generated ${CMAKE_BINARY_DIR}/data)
configure_file(${data}/${BRIVANE_APP_ID}.metainfo.xml.in ${generated}/${BRIVANE_APP_ID}.metainfo.xml @ONLY)
configure_file(${data}/brivane.1.in ${generated}/brivane.1 @ONLY)
configure_file(${data}/brivanectl.1.in ${generated}/brivanectl.1 @ONLY)

install(FILES ${data}/${BRIVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${BRIVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/brivane.1 ${generated}/brivanectl.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${data}/brivanectl.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME brivanectl)

# The icon: the picture source as the scalable icon, and PNG sizes drawn from it at build time.
set(icon_svg ${CMAKE_SOURCE_DIR}/src/ui/images/svg/icon.svg)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${BRIVANE_APP_ID}.svg)
add_executable(brivane-render-icon ${data}/icons/RenderIcon.cpp)
target_link_libraries(brivane-render-icon PRIVATE Qt6::Gui Qt6::Svg)
set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
    set(png ${generated}/icons/${size}/${BRIVANE_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}
        COMMAND brivane-render-icon ${icon_svg} ${size} ${png}
        DEPENDS brivane-render-icon ${icon_svg}
        COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(brivane-icons ALL DEPENDS ${icon_pngs})

# ---- Debian package: cpack -G DEB in the build folder ----------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brivane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varnel Studio")
set(CPACK_PACKAGE_CONTACT "Varnel Studio <brivane@varnelstudio.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop window organiser: snapshots, tiling, snapping, placement hotkeys")
set(CPACK_PACKAGE_DESCRIPTION
    "Brivane takes snapshots of the arrangement of an X11 desktop's windows and restores them,\n"
    "starting closed applications again; it tiles all windows, snaps a window dragged with\n"
    "Ctrl+Alt into layout cells, and sends the active window to nine screen positions or the\n"
    "next monitor with global hotkeys. brivanectl drives it all from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.varnelstudio.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its X11 platform plugin at run time, where dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
set(CPACK_STRIP_FILES ON)
include(CPack)
