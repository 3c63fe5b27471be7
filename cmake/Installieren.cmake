# Installing like a desktop program: `cmake --install` and the Debian package (CPack).
#   bin/                  Kalvora, kalvora-cli, kalvora-erinnerung (the programs a user starts)
#   libexec/kalvora/      Frischler2 (a helper started by the update program, not on the PATH)
#   share/kalvora/        the files the program ships with (its program folder when installed)
#   share/doc/kalvora/    copyright (machine-readable) and changelog
#   share/applications/, share/metainfo/, share/icons/, share/mime/packages/, share/man/man1/
include(GNUInstallDirs)

set(KALVORA_DATEN_ORDNER ${CMAKE_INSTALL_DATADIR}/kalvora)
# The program finds its files through this path from its own folder.
file(RELATIVE_PATH KALVORA_DATEN_RELATIV ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/kalvora)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/Programmordner.cpp
    TARGET_DIRECTORY kalvora_platform
    PROPERTIES COMPILE_DEFINITIONS KALVORA_DATEN_RELATIV="${KALVORA_DATEN_RELATIV}")

# A new program a user starts is one more name in this list (and answers --version, has a
# manual page below, and is named in tests/paket/installiert.sh).
set(KALVORA_PROGRAMME Kalvora kalvora-cli kalvora-erinnerung)
install(TARGETS ${KALVORA_PROGRAMME} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS Frischler2 RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kalvora)

# The Debian documentation: the copyright file (with the name-day data's licence) and the
# changelog, compressed as Debian installs it.
set(KALVORA_DEBIAN ${CMAKE_SOURCE_DIR}/resources/debian)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND gzip -9 -n -c ${KALVORA_DEBIAN}/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
    DEPENDS ${KALVORA_DEBIAN}/changelog)
add_custom_target(kalvora_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${KALVORA_DEBIAN}/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kalvora)

# Delivered data, as the build puts it next to the program. Files still missing from a build
# are left out (OPTIONAL); a new file that ships with the program is one line here.
install(FILES ${KALVORA_PROGRAM_DIR}/Namenstage.dat ${KALVORA_PROGRAM_DIR}/Namenstage-LICENSE.txt
              ${KALVORA_PROGRAM_DIR}/Kalvora.ss
        DESTINATION ${KALVORA_DATEN_ORDNER})
# The help texts: KV-Hilfe.txt and History.txt from resources/, Kurztasten.txt made from the
# menus by tools/kurztasten.
install(FILES ${KALVORA_PROGRAM_DIR}/KV-Hilfe.txt ${KALVORA_PROGRAM_DIR}/History.txt
              ${KALVORA_PROGRAM_DIR}/Kurztasten.txt
        DESTINATION ${KALVORA_DATEN_ORDNER})
install(DIRECTORY ${KALVORA_PROGRAM_DIR}/Kalenderdateien DESTINATION ${KALVORA_DATEN_ORDNER})
install(DIRECTORY ${KALVORA_PROGRAM_DIR}/Sounddateien DESTINATION ${KALVORA_DATEN_ORDNER} OPTIONAL)

# The desktop: menu entry, icon, AppStream metainfo, the calendar files' MIME types.
set(KALVORA_DESKTOP ${CMAKE_SOURCE_DIR}/resources/desktop)
install(FILES ${KALVORA_DESKTOP}/at.kalvora.Kalvora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KALVORA_DESKTOP}/at.kalvora.Kalvora.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KALVORA_DESKTOP}/at.kalvora.Kalvora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KALVORA_DESKTOP}/at.kalvora.Kalvora.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME at.kalvora.Kalvora.xml)

# Manual pages, compressed as Debian installs them: kalvora-cli's from its table of verbs.
set(KALVORA_HANDBUECHER ${KALVORA_MAN_DIR}/kalvora-cli.1.gz)
foreach(Seite Kalvora.1 Frischler2.1 kalvora-erinnerung.1)
    add_custom_command(OUTPUT ${KALVORA_MAN_DIR}/${Seite}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KALVORA_MAN_DIR}
        COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/resources/man/${Seite} > ${KALVORA_MAN_DIR}/${Seite}.gz
        DEPENDS ${CMAKE_SOURCE_DIR}/resources/man/${Seite})
    list(APPEND KALVORA_HANDBUECHER ${KALVORA_MAN_DIR}/${Seite}.gz)
endforeach()
add_custom_target(kalvora_handbuecher ALL DEPENDS ${KALVORA_MAN_DIR}/Kalvora.1.gz
                                                  ${KALVORA_MAN_DIR}/Frischler2.1.gz
                                                  ${KALVORA_MAN_DIR}/kalvora-erinnerung.1.gz)
install(FILES ${KALVORA_HANDBUECHER} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package (scripts/package.sh). Packing installs what is built; it does not build
# everything first (the scripts and tests build before they pack).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kalvora")
set(CPACK_PACKAGE_CONTACT "Kalvora <info@kalvora.at>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Terminkalender für Bildschirmleser und Tastatur")
# The description's lines stay within 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Kalvora ist ein Terminkalender für blinde und sehbehinderte Menschen,\n\
die mit einem Bildschirmleser und allein mit der Tastatur arbeiten.\n\
Alles, was er zeigt, ist Text. Mit kalvora-cli, dem Kalender als Text\n\
für Terminal, Braillezeile und Skripte.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.kalvora.at")
# The libraries come from the programs themselves; Qt's platform plugins are no library
# they link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libsecret is loaded when the secret store is first used (dlopen), so shlibdeps does not see
# it.
# The system sounds are the freedesktop sound theme's (Ogg Vorbis), played by Qt Multimedia
# through GStreamer, whose base plugins read them; the good plugins add MP3 for the sound
# files of entries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libsecret-1-0, sound-theme-freedesktop, gstreamer1.0-plugins-base")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "orca, qt6-translations-l10n, gstreamer1.0-plugins-good")
# The password of the calendar synchronisation is kept by the desktop's secret store, which
# KDE and GNOME bring.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring")
include(CPack)
