# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules, the Debian package (CPack) and the tests of what gets installed.
#
# `cmake --install` puts the program under bin/, its desktop entry, AppStream data, the glob that
# types rotated logs, icons in the hicolor theme, manual page and copyright notice under share/.
# Both Debian packages are made from the same rules: the quick local one by CPack
# (scripts/package.sh), the source package's through debhelper (debian/, scripts/debian-package.sh).

include(GNUInstallDirs)

# Installing and packaging need the program and its data only, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# The AppStream component ID; the metainfo file is named after it. example.org is a placeholder
# until the project has a home of its own (see the comment in the metainfo file).
set(VANTREL_APP_ID org.example.vantrel)
set(VANTREL_DATA_DIR ${CMAKE_SOURCE_DIR}/data)
# The changelog and the copyright notice (GPL-3+, machine-readable) are the Debian source
# package's own, shared by every way of installing.
set(VANTREL_DEBIAN_DIR ${CMAKE_SOURCE_DIR}/debian)
# Debian keeps a package's documents under share/doc/<package>, in lower case.
set(VANTREL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vantrel)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The manual page and the changelog are installed compressed, as Debian wants them; built with
# the program so that building the program's target alone is enough to install or package.
find_program(VANTREL_GZIP gzip REQUIRED)
set(VANTREL_COMPRESSED)
foreach(source ${VANTREL_DATA_DIR}/vantrel.1 ${VANTREL_DEBIAN_DIR}/changelog)
    get_filename_component(doc ${source} NAME)
    set(out ${CMAKE_BINARY_DIR}/data/${doc}.gz)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_BINARY_DIR}/data/${doc}
        COMMAND ${VANTREL_GZIP} -9nf ${CMAKE_BINARY_DIR}/data/${doc}
        DEPENDS ${source}
        COMMENT "Compressing ${doc}" VERBATIM)
    list(APPEND VANTREL_COMPRESSED ${out})
endforeach()
add_custom_target(vantrel_data ALL DEPENDS ${VANTREL_COMPRESSED})
add_dependencies(vantrel vantrel_data)

install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VANTREL_DATA_DIR}/vantrel.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VANTREL_DATA_DIR}/${VANTREL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/icons/hicolor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# Rotated logs (app.log.1) are typed as logs, which the desktop entry opens.
install(FILES ${VANTREL_DATA_DIR}/vantrel.mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vantrel.xml)
install(FILES ${CMAKE_BINARY_DIR}/data/vantrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VANTREL_DEBIAN_DIR}/copyright ${CMAKE_BINARY_DIR}/data/changelog.gz
    DESTINATION ${VANTREL_DOC_DIR})

# ---- Debian package (CPack) ----
# The fields both packages share are read from debian/control, so that they describe themselves
# alike: the value of FIELD, its continuation lines joined by newlines without their first blank.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/debian/control)
file(READ ${CMAKE_SOURCE_DIR}/debian/control VANTREL_CONTROL)
function(vantrel_control_field field out)
    if(NOT VANTREL_CONTROL MATCHES "\n${field}:[ \t]*([^\n]*(\n[ \t][^\n]*)*)")
        message(FATAL_ERROR "debian/control has no field ${field}")
    endif()
    string(REGEX REPLACE "\n[ \t]" "\n" value "${CMAKE_MATCH_1}")
    string(STRIP "${value}" value)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
# A relation list: one line, without the trailing comma.
function(vantrel_control_list field out)
    vantrel_control_field(${field} value)
    string(REPLACE "\n" " " value "${value}")
    string(REGEX REPLACE "[ ]*,$" "" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantrel team")
vantrel_control_field(Maintainer CPACK_PACKAGE_CONTACT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
vantrel_control_field(Section CPACK_DEBIAN_PACKAGE_SECTION)
vantrel_control_field(Priority CPACK_DEBIAN_PACKAGE_PRIORITY)
# Library dependencies come from dpkg-shlibdeps; what it cannot see (fonts for the Japanese
# interface, Qt's own Japanese texts) is recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
vantrel_control_list(Recommends CPACK_DEBIAN_PACKAGE_RECOMMENDS)
vantrel_control_field(Description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
# The archive's times are SOURCE_DATE_EPOCH when it is set (scripts/check-package.sh sets it
# from the changelog), so that two builds of one source give the same package.
include(CPack)

# ---- Tests of the installed data and of the package ----
# A test whose tool is missing is skipped with the reason instead of failing; scripts/setup.sh
# installs every one of them.
function(vantrel_tool_test name tool)
    find_program(VANTREL_TOOL_${tool} ${tool})
    if(VANTREL_TOOL_${tool})
        add_test(NAME ${name} COMMAND ${VANTREL_TOOL_${tool}} ${ARGN})
    else()
        add_test(NAME ${name} COMMAND sh -c
            "echo 'SKIP: ${tool} is not installed (scripts/setup.sh installs it)'; exit 77")
    endif()
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS install TIMEOUT 300
        ENVIRONMENT "LC_ALL=C.UTF-8")
endfunction()

vantrel_tool_test(install_desktop_entry desktop-file-validate ${VANTREL_DATA_DIR}/vantrel.desktop)
vantrel_tool_test(install_appstream appstreamcli validate --no-net --strict --explain
    ${VANTREL_DATA_DIR}/${VANTREL_APP_ID}.metainfo.xml)
# The committed icons and tool bar images are what scripts/make-images.py draws.
vantrel_tool_test(install_images python3 ${CMAKE_SOURCE_DIR}/scripts/make-images.py --check)
# Rotated logs are typed as logs and offered to Vantrel, as the desktop's own MIME lookup sees it.
vantrel_tool_test(install_mime bash ${CMAKE_SOURCE_DIR}/scripts/check-mime.sh
    ${VANTREL_DATA_DIR}/vantrel.mime.xml ${VANTREL_DATA_DIR}/vantrel.desktop)
# The Debian source package: its build dependencies installed, its version the program's, and
# lintian content with it (the full build is scripts/debian-package.sh).
vantrel_tool_test(install_debian_source bash ${CMAKE_SOURCE_DIR}/scripts/check-debian-source.sh
    ${PROJECT_VERSION})
# Makes the .deb from this build, unpacks it with dpkg -x, checks its files and runs lintian.
vantrel_tool_test(install_package bash ${CMAKE_SOURCE_DIR}/scripts/check-package.sh
    ${CMAKE_BINARY_DIR})
