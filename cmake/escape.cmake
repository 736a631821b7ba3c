# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A text as each kind of file the build writes it into must hold it, so that
# it reads back as the same text there.

# Between the quotes of a C or C++ string literal.
function(escape_for_c out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# As one argument of a manual page's macro (roff), in double quotes: a
# backslash as \e, a quote as \(dq, a hyphen-minus as \- (a plain - may be
# typeset as a hyphen), and a leading . or ' after a \&, which is no request.
function(escape_for_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "\"" "\\(dq" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    string(PREPEND text "\\&")
  endif()
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# As XML character data or an attribute's value.
function(escape_for_xml out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  string(REPLACE "'" "&apos;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
