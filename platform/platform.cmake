# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Which system's objects behind the platform's face (platform/platform.h) are
# built: sets TICKER_PLATFORM_SOURCES and TICKER_PLATFORM_LIBRARIES.
set(here ${CMAKE_CURRENT_LIST_DIR})
set(TICKER_PLATFORM_SOURCES
  ${here}/platform.cpp
  ${here}/frame_pacer.cpp
  ${here}/links.cpp
  ${here}/lock_folder.cpp
  ${here}/qt/qt_file.cpp
  ${here}/qt/qt_window.cpp
  ${here}/window_system.cpp
  # Qt's calls alone: built everywhere, so that its rules are tested on
  # every system.
  ${here}/win/win_files.cpp
)
set(TICKER_PLATFORM_LIBRARIES)
if(WIN32)
  list(APPEND TICKER_PLATFORM_SOURCES
    ${here}/win/platform_win.cpp
    ${here}/win/desktop_compositor.cpp
    ${here}/win/openkj_places_win.cpp
    ${here}/win/win_system.cpp
  )
elseif(UNIX AND NOT APPLE)
  # Asks the X server where a window really is, and for its frame clock.
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
  pkg_check_modules(XCB_PRESENT REQUIRED IMPORTED_TARGET xcb-present)
  list(APPEND TICKER_PLATFORM_SOURCES
    ${here}/posix/platform_posix.cpp
    ${here}/posix/end_signals.cpp
    ${here}/posix/posix_system.cpp
    ${here}/posix/posix_files.cpp
    ${here}/posix/openkj_places_posix.cpp
    ${here}/x11/x11_window.cpp
    ${here}/x11/x_present.cpp
  )
  list(APPEND TICKER_PLATFORM_LIBRARIES PkgConfig::XCB PkgConfig::XCB_PRESENT)
else()
  message(FATAL_ERROR "No platform for ${CMAKE_SYSTEM_NAME} in platform/platform.cmake")
endif()
