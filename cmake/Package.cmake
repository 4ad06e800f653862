# The Debian package of an installation under /usr (`cpack` in the build folder, or the
# `package` target): the install rules of cmake/InstallLayout.cmake, with dependencies computed
# by dpkg-shlibdeps from the libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME peltrano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slide shows with 108 bitmap transition effects")
set(CPACK_PACKAGE_DESCRIPTION "Peltrano plays slide shows of bitmaps, metafiles and photos, each brought in by one of 108\nclassic transition effects or a crossfade, lets a show be put together in its options\ndialog, and renders transitions and whole shows to frames, GIF or video.")
set(CPACK_PACKAGE_CONTACT "Peltrano maintainers <maintainers@peltrano.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The build keeps its debugging symbols; the package carries none.
set(CPACK_STRIP_FILES TRUE)
# ffmpeg makes the renderer's videos; the desktop file tools refresh the menu.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
include(CPack)
