# `cmake --install` lays the game out as Linux desktop games are: the program in
# bin/, its generated placeholders and fonts in share/nuvelorima/assets (the program
# finds them beside itself), a desktop entry, an icon and AppStream metadata; and
# `cpack -G DEB` packs that into a Debian package whose Depends are the runtime
# libraries the program links (dpkg-shlibdeps).
include(GNUInstallDirs)

set(NUVELORIMA_APP_ID org.nuvelorima.Nuvelorima)

if(TARGET nuvelorima)
  install(TARGETS nuvelorima RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${NUVELORIMA_PLACEHOLDER_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvelorima/assets
          PATTERN ".assetgen-state" EXCLUDE
          PATTERN "*.part" EXCLUDE)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/data/${NUVELORIMA_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/data/${NUVELORIMA_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${NUVELORIMA_PLACEHOLDER_DIR}/${NUVELORIMA_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/data/CREDITS.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nuvelorima)
endif()

set(CPACK_PACKAGE_NAME nuvelorima)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_CONTACT "Nuvelorima developers <nuvelorima@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A children's game about a daily routine")
set(CPACK_PACKAGE_INSTALL_DIRECTORY nuvelorima)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
