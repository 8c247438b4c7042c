# Run by CPack once it wrote the package (CPACK_POST_BUILD_SCRIPTS): CPack gives a package with
# shared objects below /usr/lib maintainer scripts that run ldconfig, which the program's private
# plug-ins in /usr/lib/ptl never need, and has no switch to leave them out. The package is
# unpacked, the two scripts removed, and the package built again with the files owned by root.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip -b ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
