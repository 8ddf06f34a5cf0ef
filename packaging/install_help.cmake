# Installs the help document Fondix.html from FONDIX_HELP_FROM into FONDIX_HELP_TO, with every
# local file and folder its page refers to (src="...", href="..." and url(...) that are relative
# paths). Run at install time, so a help document built after configuration is picked up.
set(page "${FONDIX_HELP_FROM}/Fondix.html")
if(NOT EXISTS "${page}")
    message(FATAL_ERROR "The help document is missing: ${page}")
endif()
file(INSTALL "${page}" DESTINATION "${FONDIX_HELP_TO}")

file(READ "${page}" html)
string(REGEX MATCHALL "(src|href)=\"[^\"]*\"|(src|href)='[^']*'|url\\([^)]*\\)" refs "${html}")
set(tops)
foreach(ref IN LISTS refs)
    string(REGEX REPLACE "^(src|href)=[\"']|^url\\([\"']?|[\"']?\\)$|[\"']$" "" path "${ref}")
    string(REGEX REPLACE "[?#].*$" "" path "${path}")
    # Only relative paths to local files: no scheme, no absolute path, no parent folder.
    if(path STREQUAL "" OR path MATCHES "^[A-Za-z][A-Za-z0-9+.-]*:" OR path MATCHES "^/"
       OR path MATCHES "(^|/)\\.\\.(/|$)")
        continue()
    endif()
    string(REGEX REPLACE "^\\./" "" path "${path}")
    # The first component of the path: the whole folder is installed.
    string(REGEX REPLACE "/.*$" "" top "${path}")
    list(APPEND tops "${top}")
endforeach()
list(REMOVE_DUPLICATES tops)
foreach(top IN LISTS tops)
    if(EXISTS "${FONDIX_HELP_FROM}/${top}")
        file(INSTALL "${FONDIX_HELP_FROM}/${top}" DESTINATION "${FONDIX_HELP_TO}")
    else()
        message(WARNING "Fondix.html refers to ${top}, which is not beside it")
    endif()
endforeach()
