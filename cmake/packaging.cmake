# Installation and the Debian package: `cpack -G DEB` in the build folder
# makes lumora_<version>_amd64.deb. Installed (bin/ with no data folder
# beside it), the program keeps each user's files in the user's data folder
# and takes the fresh data file and the manual from share/lumora
# (logic::ProgramPaths::locate, logic/userfolder).
set(pkg ${CMAKE_BINARY_DIR}/package)
set(lumora_id example.lumora.Lumora)

# A fresh data file of the program's schema, with the default key and
# initial password; the first start of each user copies it.
add_custom_command(OUTPUT ${pkg}/car.cld
  COMMAND ${CMAKE_COMMAND} -E rm -f ${pkg}/car.cld
  COMMAND mkdatafile ${pkg}/car.cld
  DEPENDS mkdatafile
  COMMENT "Writing the package's fresh data file")

# The icon as PNG for the desktops and tools that take no SVG.
find_program(RSVG_CONVERT rsvg-convert)
set(icon_svg ${PROJECT_SOURCE_DIR}/src/resources/lumora.svg)
set(icon_pngs)
if(RSVG_CONVERT)
  foreach(size 48 256)
    set(png ${pkg}/icons/${size}x${size}/lumora.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
      DEPENDS ${icon_svg}
      COMMENT "Rendering the icon at ${size} pixels")
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: the package gets no PNG icons; "
                  "run scripts/install-deps.sh")
endif()

configure_file(${PROJECT_SOURCE_DIR}/packaging/${lumora_id}.metainfo.xml
               ${pkg}/${lumora_id}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lumora.1 ${pkg}/lumora.1 @ONLY)
add_custom_command(OUTPUT ${pkg}/lumora.1.gz
  COMMAND gzip -9nf -k ${pkg}/lumora.1
  DEPENDS ${pkg}/lumora.1
  COMMENT "Compressing the man page")

add_custom_target(package_files ALL DEPENDS ${pkg}/car.cld ${pkg}/lumora.1.gz ${icon_pngs})

install(TARGETS lumora mkdatafile RUNTIME DESTINATION bin)
install(FILES ${pkg}/car.cld ${PROJECT_SOURCE_DIR}/docs/readme.htm DESTINATION share/lumora)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${lumora_id}.desktop DESTINATION share/applications)
install(FILES ${pkg}/${lumora_id}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${pkg}/lumora.1.gz DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/lumora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumora软件工作室")
set(CPACK_PACKAGE_CONTACT "Lumora软件工作室 <support@lumora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lumora车辆管理系统: records of an organisation's vehicles")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "A single-user desktop program (interface in Chinese) for the vehicle and\n"
       "driver archives, mileage, dispatch and return, repairs, violations,\n"
       "accidents, running costs, dated warnings with daily reminders, printed\n"
       "reports and operators with permissions, over one encrypted data file.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/COPYING)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://lumora.example)
# The libraries it links; the fonts and translations it loads at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
