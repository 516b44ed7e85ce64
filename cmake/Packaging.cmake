# Install rules, the Debian package (CPack) and the tests of what gets installed.
#
# `cmake --install` puts the program under bin/, its desktop entry, AppStream data, icons in the
# hicolor theme, manual page and copyright notice under share/. The Debian package is made
# from the same rules (scripts/package.sh).

include(GNUInstallDirs)

# Installing and packaging need the program and its data only, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# The AppStream component ID; the metainfo file is named after it. example.org is a placeholder
# until the project has a home of its own (see the comment in the metainfo file).
set(VANTREL_APP_ID org.example.vantrel)
set(VANTREL_DATA_DIR ${CMAKE_SOURCE_DIR}/data)
# Debian keeps a package's documents under share/doc/<package>, in lower case.
set(VANTREL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vantrel)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The manual page and the changelog are installed compressed, as Debian wants them; built with
# the program so that building the program's target alone is enough to install or package.
find_program(VANTREL_GZIP gzip REQUIRED)
set(VANTREL_COMPRESSED)
foreach(doc vantrel.1 changelog)
    set(out ${CMAKE_BINARY_DIR}/data/${doc}.gz)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${VANTREL_DATA_DIR}/${doc} ${CMAKE_BINARY_DIR}/data/${doc}
        COMMAND ${VANTREL_GZIP} -9nf ${CMAKE_BINARY_DIR}/data/${doc}
        DEPENDS ${VANTREL_DATA_DIR}/${doc}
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
install(FILES ${CMAKE_BINARY_DIR}/data/vantrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VANTREL_DATA_DIR}/copyright ${CMAKE_BINARY_DIR}/data/changelog.gz
    DESTINATION ${VANTREL_DOC_DIR})

# ---- Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantrel team")
set(CPACK_PACKAGE_CONTACT "Vantrel team <vantrel@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from dpkg-shlibdeps; what it cannot see (fonts for the Japanese
# interface, Qt's own Japanese texts) is recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-ipafont-gothic | fonts-japanese-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "follow a growing log file and show its new lines as they arrive
Vantrel follows a text file that another program keeps appending to,
typically a log, and shows its new lines as they arrive, optionally with
line numbers and time stamps. A filter hides the lines that contain chosen
words; highlight keywords are coloured in place and their lines are also
copied to a second pane.
.
Both panes are rich-text editors: search, formatting, saving as plain text
or RTF, and printing. The user interface is Japanese.")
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
# Makes the .deb from this build, unpacks it with dpkg -x, checks its files and runs lintian.
vantrel_tool_test(install_package bash ${CMAKE_SOURCE_DIR}/scripts/check-package.sh
    ${CMAKE_BINARY_DIR})
