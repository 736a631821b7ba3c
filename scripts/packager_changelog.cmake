# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once the files are staged: the packaged changelog's entries are
# signed by the contact cpack was given, which may be another than the one the
# build was configured with.
set(PROJECT_VERSION "${CPACK_TICKER_VERSION}")
set(TICKER_RELEASE_DATE_RFC "${CPACK_TICKER_RELEASE_DATE_RFC}")
set(TICKER_CHANGELOG_BY "${CPACK_PACKAGE_CONTACT}")
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_TICKER_CHANGELOG}")
if(NOT EXISTS "${staged}")
  message(FATAL_ERROR "No changelog staged at ${staged}")
endif()
string(REGEX REPLACE "\\.gz$" "" plain "${staged}")
configure_file("${CPACK_TICKER_CHANGELOG_IN}" "${plain}" @ONLY)
execute_process(COMMAND "${CPACK_TICKER_GZIP}" -9nf "${plain}" COMMAND_ERROR_IS_FATAL ANY)
