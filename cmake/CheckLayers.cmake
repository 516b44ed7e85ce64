# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the program's includes point down the layers only. Run by the build (cmake -P)
# with SOURCE_DIR, and INPUT naming a file that sets LAYERED_FILES (every file of the layered
# folders) and ENGINE_FILES (the engine library's files). Fails the build with the list of
# includes that break a rule:
#  - a file includes files of its own folder or of a lower layer only;
#  - an engine file includes engine files only.

cmake_minimum_required(VERSION 3.25)
include(${INPUT})

# The layers, lowest first; folders on one line share a layer and do not include each other.
set(LAYER_platform 0)
set(LAYER_settings 1)
set(LAYER_tail 2)
set(LAYER_gui 3)
set(LAYER_pane 4)
set(LAYER_dialogs 5)
set(LAYER_widgets 5)
set(LAYER_commands 5)
set(LAYER_mainform 6)
set(LAYER_app 7)

set(Errors "")
foreach(File IN LISTS LAYERED_FILES)
    file(RELATIVE_PATH Rel ${SOURCE_DIR} ${File})
    string(REGEX MATCH "^[^/]+" Folder ${Rel})
    file(STRINGS ${File} Lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(Line IN LISTS Lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" Included "${Line}")
        string(REGEX MATCH "^[^/]+" IncludedFolder ${Included})
        if(NOT DEFINED LAYER_${IncludedFolder})
            continue() # generated (.moc) or outside the layers
        endif()
        if(NOT IncludedFolder STREQUAL Folder
           AND NOT LAYER_${IncludedFolder} LESS LAYER_${Folder})
            string(APPEND Errors "  ${Rel}: ${Included} (${IncludedFolder}/ is not below ${Folder}/)\n")
        elseif("${File}" IN_LIST ENGINE_FILES
               AND NOT "${SOURCE_DIR}/${Included}" IN_LIST ENGINE_FILES)
            string(APPEND Errors "  ${Rel}: ${Included} (the engine includes engine files only)\n")
        endif()
    endforeach()
endforeach()

if(Errors)
    message(FATAL_ERROR "Includes that point up the layers:\n${Errors}")
endif()
