# Installation and the Debian packages: `orvane` (the client with libcore beside it, its
# desktop entry, icon and licences) and `orvane-backend` (the reference backend).
include(GNUInstallDirs)

set(ORVANE_CORE_BINARY "${CMAKE_SOURCE_DIR}/build/bin/libcore" CACHE FILEPATH
    "The libcore executable the package ships beside the client")
set(ORVANE_CORE_VERSION "1.12" CACHE STRING "The sing-box release of that libcore")

# The client finds libcore beside its own executable, so both live in one private folder and
# /usr/bin holds a link to the client.
install(TARGETS orvane RUNTIME DESTINATION "lib/orvane" COMPONENT client)
install(PROGRAMS "${ORVANE_CORE_BINARY}" DESTINATION "lib/orvane" COMPONENT client)
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/packaging/bin")
file(CREATE_LINK "../lib/orvane/orvane" "${CMAKE_BINARY_DIR}/packaging/bin/orvane" SYMBOLIC)
install(FILES "${CMAKE_BINARY_DIR}/packaging/bin/orvane" DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT client)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/linux/orvane.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT client)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/linux/orvane.lintian-overrides" RENAME orvane
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" COMPONENT client)
install(FILES "${CMAKE_SOURCE_DIR}/src/assets/images/icon.svg" RENAME orvane.svg
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" COMPONENT client)
if(TARGET orvane-backend)
  install(TARGETS orvane-backend RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT backend)
endif()

# Debian wants a copyright file in its own format and a compressed changelog in each package.
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" mit)
string(REGEX REPLACE "\n\n" "\n.\n" mit "${mit}")
string(REGEX REPLACE "\n+$" "" mit "${mit}")
string(REPLACE "\n" "\n " mit "${mit}")
set(ORVANE_MIT_TEXT " ${mit}")
string(TIMESTAMP ORVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(component client backend)
  if(component STREQUAL client)
    set(ORVANE_PACKAGE_NAME orvane)
  else()
    set(ORVANE_PACKAGE_NAME orvane-backend)
  endif()
  set(doc "${CMAKE_BINARY_DIR}/packaging/doc/${ORVANE_PACKAGE_NAME}")
  configure_file("${CMAKE_SOURCE_DIR}/packaging/linux/copyright.in" "${doc}/copyright" @ONLY)
  # a native package: its changelog is changelog.gz
  configure_file("${CMAKE_SOURCE_DIR}/packaging/linux/changelog.in" "${doc}/changelog" @ONLY)
  execute_process(COMMAND gzip -9nf "${doc}/changelog")
  install(FILES "${doc}/copyright" "${doc}/changelog.gz"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${ORVANE_PACKAGE_NAME}" COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "The Orvane developers")
set(CPACK_PACKAGE_CONTACT "The Orvane developers <support@orvane.net>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL client backend)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvane.net")
set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME orvane)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION net)
# The QML modules the window loads at run time (no library links them).
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtqml-workerscript, qml6-module-qtquick-shapes, qml6-module-qtqml, qml6-module-qtquick-dialogs, fonts-noto-color-emoji")
# The desktop proxy: GNOME settings through GSettings (kept by dconf), KDE settings through
# kwriteconfig5.
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "gsettings-desktop-schemas, dconf-gsettings-backend")
set(CPACK_DEBIAN_CLIENT_PACKAGE_SUGGESTS "libkf5config-bin")
set(CPACK_DEBIAN_CLIENT_DESCRIPTION
    "desktop VPN client\nOrvane signs the device in to its provider's backend, fetches the provider's\nproxy configuration, runs the sing-box core beside it and points the desktop's\nsystem proxy (GNOME or KDE settings) at it.")
set(CPACK_DEBIAN_BACKEND_PACKAGE_NAME orvane-backend)
set(CPACK_DEBIAN_BACKEND_PACKAGE_SECTION net)
set(CPACK_DEBIAN_BACKEND_DESCRIPTION
    "reference backend for the Orvane VPN client\nA small HTTP server that answers every call the Orvane client makes, for\ndevelopment, tests and providers who host their own.")
set(CPACK_COMPONENT_CLIENT_DESCRIPTION "${CPACK_DEBIAN_CLIENT_DESCRIPTION}")
set(CPACK_COMPONENT_BACKEND_DESCRIPTION "${CPACK_DEBIAN_BACKEND_DESCRIPTION}")
include(CPack)
