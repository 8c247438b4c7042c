# The installed layout (cmake --install, and the Debian package cpack -G DEB makes of it):
#   bin/ptl                  the program
#   lib/ptl/                 the import filters and their helper, Penlink.so, Penwork.so (both
#                            builds) with the plotter font and device tables they read beside
#                            themselves
#   share/ptl/               languages, data tables and the settings a new installation
#                            starts with (data/), start pages, icons, the system library SysLib
#   share/applications/, share/mime/packages/, share/icons/hicolor/   the desktop's files
#   share/metainfo/          the AppStream metadata
#   share/man/man1/ptl.1.gz  the manual page
#   share/doc/ptl/           copyright and changelog; share/lintian/overrides/ptl
# The program finds share/ptl and lib/ptl from its own folder (platform/files/program_folder.h).

set(PTL_INSTALL_LIB lib/ptl)
set(PTL_INSTALL_DATA share/ptl)

install(TARGETS ptl RUNTIME DESTINATION bin)
install(TARGETS penlink_module penwork_module penwork_older_module textfilter gridfilter
        LIBRARY DESTINATION ${PTL_INSTALL_LIB})
install(TARGETS impgrid_xls RUNTIME DESTINATION ${PTL_INSTALL_LIB})
# A stripped installation (the package's) also drops what Debian's stripping drops: the
# compilers' notes of the sections .comment and .note.
set(ptl_binaries bin/$<TARGET_FILE_NAME:ptl>)
foreach(target penlink_module penwork_module penwork_older_module textfilter gridfilter impgrid_xls)
  list(APPEND ptl_binaries ${PTL_INSTALL_LIB}/$<TARGET_FILE_NAME:${target}>)
endforeach()
install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
  foreach(file ${ptl_binaries})
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()")
install(FILES ${PROJECT_BINARY_DIR}/hp2.bin ${PROJECT_SOURCE_DIR}/data/penwork/plotter_devices.txt
        DESTINATION ${PTL_INSTALL_LIB})

install(FILES ${PROJECT_SOURCE_DIR}/data/languages/lqs_de.lng
              ${PROJECT_SOURCE_DIR}/data/languages/lqs_en.lng
        DESTINATION ${PTL_INSTALL_DATA}/languages)
install(FILES ${PROJECT_SOURCE_DIR}/data/tables/010_de.dat ${PROJECT_SOURCE_DIR}/data/tables/010_en.dat
              ${PROJECT_SOURCE_DIR}/data/tables/020.dat
              ${PROJECT_SOURCE_DIR}/data/settings/registry_defaults.txt
        DESTINATION ${PTL_INSTALL_DATA}/data)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/pages/de ${PROJECT_SOURCE_DIR}/pages/en
        DESTINATION ${PTL_INSTALL_DATA}/pages)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons DESTINATION ${PTL_INSTALL_DATA}
        FILES_MATCHING PATTERN "*.svg")
install(DIRECTORY ${PROJECT_BINARY_DIR}/SysLib DESTINATION ${PTL_INSTALL_DATA})
install(DIRECTORY ${PROJECT_BINARY_DIR}/desktop/ DESTINATION share)
set(packaging ${PROJECT_BINARY_DIR}/packaging)
install(FILES ${packaging}/${PTL_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${packaging}/ptl.1.gz DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${packaging}/changelog.gz
        DESTINATION share/doc/ptl)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
        RENAME ptl)

# The Debian package: its dependencies are those of the libraries the binaries link
# (dpkg-shlibdeps) and what the program loads without linking it: the display's platform plug-in,
# the SVG picture plug-ins, the print system's client library and the faces standing in for
# Arial, Times New Roman and Courier New. Its binaries are stripped; it has no maintainer scripts
# (packaging/drop_maintainer_scripts.cmake).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ptl)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PTL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Design and production of markings, labels and strips")
set(CPACK_PACKAGE_DESCRIPTION "\
Lays out marking cards, label sheets, label and continuous strips and
engraved plates for terminal blocks, wires and devices, from templates of
the shipped library or of the user's own.

Texts are numbered and imported from text files and spreadsheets; the
markings are printed on any printer or to a PDF file, plotted, engraved or
sent to the label printer over USB.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libcups2, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n") # Qt's dialogs translated
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/drop_maintainer_scripts.cmake)
include(CPack)
