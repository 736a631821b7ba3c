# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The notices of the libraries the Windows ZIP ships beside the programs, one
# file in licences/ for each library, its first line naming the files it
# covers. The texts come from where the libraries come from: Qt's from the
# Debian source package it is built from, the MinGW runtime's from the Debian
# packages that hold the DLLs, inih's from its own source.
set(TICKER_QT_DEBIAN_TARBALL "" CACHE FILEPATH "The Debian part (.debian.tar.xz) of the qt6-base source the Windows Qt is built from")
# libinih-0.dll is built from the release kept in the source.
set(TICKER_INIH_SOURCE ${PROJECT_SOURCE_DIR}/third_party/inih-r55)

# licence_notices(DEPLOYED): DEPLOYED is the list of folder:path pairs the ZIP
# ships.
function(licence_notices deployed)
  if(NOT EXISTS "${TICKER_QT_DEBIAN_TARBALL}")
    message(FATAL_ERROR "TICKER_QT_DEBIAN_TARBALL is needed for the ZIP's licence notices (./check windows sets it)")
  endif()
  set(notices ${CMAKE_CURRENT_BINARY_DIR}/licences)
  file(MAKE_DIRECTORY ${notices})
  set(groups)
  foreach(entry ${deployed})
    string(REGEX REPLACE ":.*" "" folder "${entry}")
    string(REGEX REPLACE "^[^:]*:" "" path "${entry}")
    get_filename_component(name "${path}" NAME)
    if(NOT folder STREQUAL ".")
      set(name "${folder}/${name}")
    endif()
    if(name MATCHES "^((platforms|styles|sqldrivers)/q|Qt6)")
      set(group Qt)
    elseif(name STREQUAL "libinih-0.dll")
      set(group inih)
    else()
      get_filename_component(real "${path}" REALPATH)
      execute_process(COMMAND dpkg-query -S "${real}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(failed)
        message(FATAL_ERROR "No Debian package holds ${real}: its licence is unknown")
      endif()
      string(REGEX REPLACE "[:,].*" "" group "${owner}")
    endif()
    list(APPEND groups ${group})
    list(APPEND files_${group} ${name})
  endforeach()
  list(REMOVE_DUPLICATES groups)

  foreach(group ${groups})
    list(JOIN files_${group} " " covered)
    set(out ${notices}/${group}.txt)
    if(group STREQUAL Qt)
      string(REGEX REPLACE ".*/qt6-base_(.*)\\.debian\\.tar\\.xz$" "\\1" version "${TICKER_QT_DEBIAN_TARBALL}")
      execute_process(COMMAND tar -xOJf "${TICKER_QT_DEBIAN_TARBALL}" debian/copyright
                      OUTPUT_FILE ${notices}/qt6-base.copyright COMMAND_ERROR_IS_FATAL ANY)
      windows_text(${out} "Files: ${covered}

These files are Qt ${Qt6_VERSION}, built for these programs from Debian's
source package qt6-base, version ${version}, with Debian's patches, as
scripts/windows/deps.sh in the programs' source builds it.

Qt is used here under the GNU Lesser General Public License version 3,
whose text follows Qt's copyright notices below; it adds to the GNU General
Public License version 3 in LICENSE.txt. You may replace these files with
another build of Qt ${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR}, changed or not: the programs load them from
this folder.

The source of this Qt: on Debian, \"apt-get source qt6-base=${version}\";
or https://snapshot.debian.org/package/qt6-base/${version}/

sqldrivers/qsqlite.dll also holds SQLite, built from Debian's source
package sqlite3. Its authors have dedicated SQLite to the public domain.
" ${notices}/qt6-base.copyright /usr/share/common-licenses/LGPL-3)
    elseif(group STREQUAL inih)
      get_filename_component(release "${TICKER_INIH_SOURCE}" NAME)
      windows_text(${out} "Files: ${covered}

This file is the INI parser library inih, built for these programs from
its release ${release}, kept unmodified in the programs' source as
third_party/${release}/.
Its licence, the BSD 3-Clause licence:
" ${TICKER_INIH_SOURCE}/LICENSE.txt)
    else()
      execute_process(COMMAND dpkg-query -W "-f=\${Version} \${source:Package} \${source:Version}" ${group}
                      OUTPUT_VARIABLE package COMMAND_ERROR_IS_FATAL ANY)
      string(REPLACE " " ";" package "${package}")
      list(GET package 0 version)
      list(GET package 1 source)
      list(GET package 2 source_version)
      windows_text(${out} "Files: ${covered}

These files are the runtime of the MinGW-w64 compiler the programs are
built with, from Debian's package
  ${group}, version ${version}.
Their copyright and licences follow, as Debian gives them in
/usr/share/doc/${group}/copyright.
Their source is Debian's source package ${source}, version ${source_version}:
on Debian, \"apt-get source ${source}=${source_version}\".
" /usr/share/doc/${group}/copyright)
    endif()
    install(FILES ${out} DESTINATION licences)
  endforeach()
endfunction()
